// Rounding to a number of decimals without text must agree with printing the
// value with "%.Nf" and reading it back, ties and huge values included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "engine/decimal_rounding.h"

namespace {

using engine_detail::RoundToDecimalPlaces;

double ThroughText(double v, int places) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return std::strtod(text, nullptr);
}

void ExpectSameAsText(double v, int places) {
    const double expected = ThroughText(v, places);
    const double actual = RoundToDecimalPlaces(v, places);
    EXPECT_EQ(actual, expected) << "v = " << v << " places " << places;
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "v = " << v;
}

TEST(DecimalRounding, MatchesPrintingAndReadingBack) {
    const double cases[] = {
        0.5, 0.1 + 0.2, 1.0 / 3, -2.0 / 3, 1e-13, -1e-13, 4e-13, 5e-13, -5e-13, 6e-13,
        std::ldexp(1.0, -13),           // an exact tie at 12 decimals: stays even
        std::ldexp(3.0, -13),           // a tie that rounds up to even
        -std::ldexp(1.0, -13),
        0.49999999999949996, 9007.199254740991, 9007.199254740993, 123456.789012345678,
        1e15 + 0.3, 4503599627370497.0, 1.7976931348623157e308, -1e300, 2.4492935982947064e-16,
        -2.4492935982947064e-16, 0.0, -0.0,
    };
    for (double v : cases) {
        ExpectSameAsText(v, 12);
        ExpectSameAsText(v, 13);
    }
}

TEST(DecimalRounding, RandomValuesOfEveryMagnitude) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-45, 30);
    for (int k = 0; k < 20000; ++k) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        ExpectSameAsText(v, 12);
        ExpectSameAsText(v, 13);
    }
}

TEST(DecimalRounding, SpecialValuesPassUnchanged) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundToDecimalPlaces(inf, 12), inf);
    EXPECT_EQ(RoundToDecimalPlaces(-inf, 12), -inf);
    EXPECT_TRUE(std::isnan(RoundToDecimalPlaces(std::nan(""), 12)));
}

}  // namespace
