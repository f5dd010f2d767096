// Fraction texts: a number written as "whole numerator/denominator", found by
// continued-fraction approximation with a bounded denominator.
#pragma once

#include <cstdint>

#include "qlib/qlib.h"

// Every fraction text fits in this many chars, NUL included: a sign, a 19-digit
// whole part, a blank and two 10-digit terms with their "/".
constexpr int kFractionTextSize = 48;

class CFraction {
public:
    explicit CFraction(long double value) : m_value(static_cast<double>(value)) {}

    // Writes the fraction text of the value into out (kFractionTextSize chars):
    // "-" first for a negative value, then the text of its magnitude.
    char* ToString(char* out, int maxDenominator) const;
    // The same text in a new zero-filled buffer that the caller frees with free().
    char* NewString(int maxDenominator) const;

    double Value() const { return m_value; }

private:
    double m_value;
};

// Best fraction whole + numerator/denominator of x >= 0 with a denominator of at
// most maxDenominator; returns the remaining error. Values of 2^63 and above
// (and NaN) are outside the supported range and give whole = 0, 0/0.
double ApproximateFraction(double x, std::int64_t* whole, std::int64_t* numerator,
                           std::int64_t* denominator, std::int64_t maxDenominator);

// The fraction text of x >= 0: "2 1/2", "3/4", "3" or "0". out holds
// kFractionTextSize chars.
char* FormatFraction(double x, char* out, int maxDenominator);

// The fraction text of an extended-precision value, signed as CFraction
// writes it: the continued fraction of the value itself, so a decimal the
// user typed (123456.789) is the exact fraction it is (123456 789/1000), not
// the fraction of its nearest double. The last convergent with a denominator
// of at most maxDenominator when none equals the value to the working
// precision. Whole parts beyond 9.2E18 are outside the range and give "0".
char* FormatFractionQ(const QNumber& x, char* out, int maxDenominator);

// Decimal text of a signed 64-bit integer; out holds 21 chars.
char* FormatInt64(std::int64_t value, char* out);

// The improper fraction of x, through its fraction text with denominators up to
// 10^9. The terms are 64-bit: with such denominators a numerator soon leaves
// the 32-bit range.
void FractionOfDouble(double x, std::int64_t* numerator, std::int64_t* denominator);

// Reads "w n/d", "n/d" or "n" (decimal integers) as the improper fraction
// numerator/denominator.
void ParseFractionText(const char* text, std::int64_t* numerator, std::int64_t* denominator);
