// The vocabulary of the rasterizer: commands, symbols, delimiters, letter
// styles and size levels, as tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "ast.h"

namespace tex {

enum class CommandKind : std::uint8_t {
    kSymbol,      // cp with class cls
    kBigOp,       // cp; flags: limits default
    kOpName,      // upright operator name; flags: limits default or off
    kAccent,      // cp; flags: kAccentWide
    kFrac,        // flags: kFracDisplay / kFracText / kFracNoRule
    kBinom,       // flags as kFrac
    kSqrt,
    kLeft,
    kRight,
    kMiddle,
    kBigDelim,    // value: height in ems; cls: open, close or ord
    kSpace,       // value; flags: kSpaceMu or ems
    kHSpace,
    kStyle,       // value: 0 display .. 3 script-script
    kSize,        // value: size level
    kFont,        // value: a LetterStyle
    kText,        // value: a LetterStyle; switches to text mode
    kFramed,
    kBegin,
    kEnd,
    kLimits,
    kNoLimits,
    kOverline,
    kUnderline,
    kNot,
    kIgnore,      // accepted and dropped
};

struct CommandInfo {
    CommandKind kind;
    std::uint32_t cp;
    AtomClass cls;
    float value;
    std::uint8_t flags;
};

// Null for an unknown command name (given without its backslash).
const CommandInfo* FindCommand(std::string_view name);

enum LetterStyle : std::uint8_t {
    kLetterItalic,   // math letters
    kLetterUpright,  // \mathrm, text
    kLetterBold,
    kLetterBoldItalic,
    kLetterDoubleStruck,
    kLetterScript,
};

// The code point that shows `cp` in a letter style (Latin letters, Greek
// letters and, for bold, digits; everything else is returned unchanged).
std::uint32_t StyledCodepoint(std::uint32_t cp, LetterStyle style);

// How a character typed in math mode is drawn: the code point to draw and its
// atom class ("-" becomes a minus sign, "*" an asterisk operator, letters
// italic).
struct MathChar {
    std::uint32_t cp;
    AtomClass cls;
};
MathChar MathCharFor(std::uint32_t cp, LetterStyle style);

// A code point to try when the font lacks `cp` (a look-alike), or 0.
std::uint32_t FallbackCodepoint(std::uint32_t cp);

// Delimiter named by a character or a control symbol after \left, \right or
// \big: 0 for "." (no delimiter), kNotDelimiter when it names none.
constexpr std::uint32_t kNotDelimiter = 0xFFFFFFFF;
std::uint32_t DelimiterForChar(std::uint32_t cp);
std::uint32_t DelimiterForCommand(std::string_view name);

// Size levels from \tiny (0) up to \Huge; \normalsize is the default.
constexpr int kSizeLevels = 10;
constexpr int kNormalSizeLevel = 4;
// The em of a size level in points (one point is one pixel of the bitmap).
float SizeLevelEm(int level);

}  // namespace tex
