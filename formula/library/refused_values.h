// Why a formula refuses the values typed into it, in the words of its
// parameters: the operand a "/" divides by, read from the formula as
// written, and that operand with each parameter's letter replaced by the
// name the calculate page shows for it.
//
//   DivisorsOf("a*o/(v-o)")                    // {"(v-o)"}
//   InParameterWords("(v-o)", shownNameOf)     // "Input voltage - Output voltage"
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The operands of every "/" of `formula`, left to right, as written: a
// bracketed group, a function with its brackets ("sqrt(x)"), or a number or
// letter (with a sign before it, if any).
std::vector<std::string> DivisorsOf(std::string_view formula);

// `operand` with each single letter that `nameOf` knows (a parameter's
// letter) replaced by what it gives, its outer brackets taken off, and the
// operators spaced; a function's name stays as it is.
std::string InParameterWords(std::string_view operand,
                             const std::function<std::optional<std::string>(char)>& nameOf);
