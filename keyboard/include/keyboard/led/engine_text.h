// The shown expression as the engine reads it. No view, no files: the
// engine's harness links it as the pages do.
#pragma once

#include <string>
#include <string_view>

// The one converter from a shown expression to engine text, shared by the
// LED calculator and the compact editor. The line is read into tokens (a
// number with its point and exponent, a name, a sign); blanks between them
// mean nothing, and a blank inside a number is kept, so that the engine
// refuses it. Both write the signs as the engine's operators and names
// ("[ans]" as "[VRE]"), put "0" before a bare decimal point ("." or the
// editor's U+00B8), write roots as RT(index;radicand) (the operand before the
// sign is the index, else 2), and write every product shown side by side
// with "*". The options hold what only one of them does, and the radix the
// line is in (in radix 16 "1E" is a number and no exponent).
struct EngineTextOptions {
    bool closeBrackets;   // the LED closes brackets left open
    bool percentOfSums;   // the LED reads "a+b%" as (a)*(1+b%)
    int radix = 10;
};
inline constexpr EngineTextOptions kLEDEngineText{true, true};
inline constexpr EngineTextOptions kCompactEditorEngineText{false, false};
// The LED's reading of a line in its radix (2, 8, 10 or 16).
constexpr EngineTextOptions LEDEngineText(int radix) { return {true, true, radix}; }

// Empty for an empty text.
std::string ConvertExpressionToEngineText(std::string_view expression,
                                          const EngineTextOptions& options = kLEDEngineText);

std::u32string ToUtf32(std::string_view utf8);
