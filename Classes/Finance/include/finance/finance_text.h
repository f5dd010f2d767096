// Number texts of the finance screens.
#pragma once

#include <string>

namespace finance {

// The loan and mortgage rounding: digits places, halves away from zero.
double RoundToDigits(double value, int digits);

// printf's "%.<digits>f" of value, except that a value that shows as zero
// never carries a minus sign ("-0.00" is "0.00").
std::string FixedText(double value, int digits);

}  // namespace finance
