// A value of the engine written as text that reads back to the very same
// value: the 24 words of each part in hexadecimal. The kept state of standard
// and RPN input stores its values so, because a decimal text of a few dozen
// digits would move the last of the 336 bits, and a result worked out after a
// restart would differ from the one worked out without it (1 / 3 x 3 - 1 is 0
// only on the exact third).
#pragma once

#include <optional>
#include <string>

#include "qlib/qlib.h"

std::string ExactValueText(const ComplexQ& value);
// The value of such a text; nullopt for a text of another form or one whose
// words make no value of the kit (a damaged file).
std::optional<ComplexQ> ValueOfExactText(const std::string& text);
