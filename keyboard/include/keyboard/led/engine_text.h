// The shown expression as the engine reads it. No view, no files: the
// engine's harness links it as the pages do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one reader of a typed line, shared by every page that works one out
// (the calculator pages, the graph's inputs) and the engine's harness, so
// that a line means the same wherever it is typed. The line is read into
// tokens (a number with its point and exponent, a name, a sign); blanks
// between them mean nothing, and a blank inside a number is kept, so that
// the engine refuses it. It writes the signs as the engine's operators and
// names ("[ans]", and Ans spelt out, as "[VRE]"), a number as the engine reads one ("0" before a
// bare decimal point, "." or the editor's U+00B8, and no point after the
// last digit: 5. is 5), roots as RT(index;radicand) (the operand before the
// sign is the index, else 2), every product shown side by side with "*", a
// sign where an operand is awaited as that operand's, "a+b%" as (a)*(1+b%)
// where b% ends the sum's second operand, and closes the brackets left open.
// `radix` is the one the line is in (2, 8, 10 or 16: in radix 16 "1E" is a
// number and no exponent). Empty for an empty text.
std::string ConvertExpressionToEngineText(std::string_view expression, int radix = 10);

// A text that is one number as a line reads one, a sign before it allowed
// (-5., .5, 1E+2, -1.5e-3, blanks around it), written as the engine reads
// it ("-5", "0.5", "1E+2"): the one reading of a number for the boxes that
// hold one (a pasted coefficient of the equation solver, a pasted value of
// the unit converter). nullopt for any other text: a point alone, two
// points, a blank inside, a name, an operator (4!, 50%, 2*3).
std::optional<std::string> ReadNumberText(std::string_view text);

std::u32string ToUtf32(std::string_view utf8);
