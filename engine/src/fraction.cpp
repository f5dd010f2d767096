// Fraction texts by continued-fraction approximation.
#include "engine/fraction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kTolerance = 1e-14;
// Whole parts must fit a signed 64-bit integer.
constexpr double kLargestWhole = 9.2e18;

double RoundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

double ApproximateFraction(double x, std::int64_t* whole, std::int64_t* numerator, std::int64_t* denominator,
                           std::int64_t maxDenominator) {
    *whole = 0;
    *numerator = 0;
    *denominator = 0;
    if (!(x >= 0) || x >= kLargestWhole) return x;  // NaN, negative or too large
    const double maxDen = static_cast<double>(maxDenominator < 1 ? 1 : maxDenominator);

    const double w = std::trunc(x + kTolerance);
    const double f = std::fabs(x - w);
    double n = 1;
    double d = 0;
    double error = f;
    if (f > kTolerance) {
        // Numerators follow the continued-fraction recurrence; each
        // denominator is the one that best fits its numerator.
        double remainder = f;
        double epsilon = kTolerance;
        double previous = 0;  // numerator of the term before
        bool firstTerm = true;
        while (true) {
            const double a = std::floor(1 / remainder + epsilon);
            const double nextN = firstTerm ? 1 : a * n + previous;
            const double nextD = RoundHalfUp(nextN / f);
            if (nextD > maxDen) {
                if (!firstTerm) {
                    d = RoundHalfUp(n / f);
                    error = std::fabs(n / d - f);
                } else if (std::fabs(1 / maxDen - f) <= f) {
                    n = 1;
                    d = maxDen;
                    error = std::fabs(1 / maxDen - f);
                } else {
                    n = 0;
                    d = 1;
                    error = f;
                }
                break;
            }
            previous = firstTerm ? 0 : n;
            n = nextN;
            d = nextD;
            error = std::fabs(n / d - f);
            firstTerm = false;
            if (error <= kTolerance) break;
            remainder = 1 / remainder - a;
            if (remainder < epsilon) break;
            epsilon = kTolerance / error;
        }
    }
    *whole = static_cast<std::int64_t>(w);
    *numerator = static_cast<std::int64_t>(n);
    *denominator = static_cast<std::int64_t>(d);
    if (*numerator == *denominator) {  // rounds to a whole number
        ++*whole;
        *numerator = 0;
        *denominator = 0;
    }
    if (*denominator == 0) *numerator = 0;
    return error;
}

char* FormatInt64(std::int64_t value, char* out) {
    std::snprintf(out, 21, "%lld", static_cast<long long>(value));
    return out;
}

namespace {

// The fraction text of x >= 0 (at most 41 characters: a 19-digit whole part,
// a blank and two terms of up to 10 digits).
std::string FractionText(double x, int maxDenominator) {
    std::int64_t whole, numerator, denominator;
    ApproximateFraction(x, &whole, &numerator, &denominator, maxDenominator);
    std::string text;
    if (whole != 0) text = std::to_string(whole);
    if (numerator != 0 && denominator != 0) {
        if (!text.empty()) text += ' ';
        text += std::to_string(numerator) + '/' + std::to_string(denominator);
    }
    return text.empty() ? "0" : text;
}

char* CopyText(const std::string& text, char* out) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kFractionTextSize - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return out;
}

}  // namespace

char* FormatFraction(double x, char* out, int maxDenominator) {
    return CopyText(FractionText(x, maxDenominator), out);
}

char* CFraction::ToString(char* out, int maxDenominator) const {
    if (m_value < 0) {
        const std::string magnitude = FractionText(-m_value, maxDenominator);
        // A magnitude that shows as 0 carries no sign.
        return CopyText(magnitude == "0" ? magnitude : "-" + magnitude, out);
    }
    return FormatFraction(m_value, out, maxDenominator);
}

char* CFraction::NewString(int maxDenominator) const {
    char* text = static_cast<char*>(std::calloc(kFractionTextSize, 1));
    if (text != nullptr) ToString(text, maxDenominator);
    return text;
}

namespace {

// whole * d + n (or - n), saturated at the 64-bit limits so that absurd texts
// give an absurd but defined fraction.
std::int64_t CombineParts(std::int64_t whole, std::int64_t d, std::int64_t n, bool subtract) {
    std::int64_t product, result;
    const bool negativeProduct = (whole < 0) != (d < 0);
    if (__builtin_mul_overflow(whole, d, &product)) return negativeProduct ? INT64_MIN : INT64_MAX;
    const bool overflow = subtract ? __builtin_sub_overflow(product, n, &result) : __builtin_add_overflow(product, n, &result);
    if (overflow) return (subtract ? n > 0 : n < 0) ? INT64_MIN : INT64_MAX;
    return result;
}

}  // namespace

void ParseFractionText(const char* text, std::int64_t* numerator, std::int64_t* denominator) {
    *numerator = 0;
    *denominator = 1;
    if (text == nullptr) return;
    std::int64_t whole = 0;
    const char* fraction = text;
    const char* blank = std::strchr(text, ' ');
    if (blank != nullptr) {
        whole = std::strtoll(text, nullptr, 10);
        fraction = blank + 1;
    }
    char* end = nullptr;
    const std::int64_t n = std::strtoll(fraction, &end, 10);
    std::int64_t d = 1;
    if (end != nullptr && *end == '/') d = std::strtoll(end + 1, nullptr, 10);
    // With a whole part the sign belongs to the whole number: -2 1/2 is -5/2.
    *numerator = CombineParts(whole, d, n, blank != nullptr && text[0] == '-');
    *denominator = d;
}

void FractionOfDouble(double x, std::int64_t* numerator, std::int64_t* denominator) {
    char text[kFractionTextSize];
    CFraction(x).ToString(text, 1000000000);
    ParseFractionText(text, numerator, denominator);
}
