// Fraction texts and their reading back.
#include <cmath>
#include <cstdlib>
#include <string>

#include "test_support.h"

namespace {

struct FractionCase {
    double value;
    int maxDenominator;
    const char* expected;
};

// The bound on the denominator decides how far the approximation goes. For pi and 1000 it stops at
// 355/113, shown as 3 16/113, because the next convergent, 103993/33102, is over the bound. The
// double just below 1 must carry into the whole part and show "1". For 0.0009 the natural 1/1111
// is over the bound, and 1/1000 is still nearer than 0.
TEST(EngineFraction, Texts) {
    const FractionCase cases[] = {
        {0.333333333333, 1000, "1/3"},
        {-2.5, 1000, "-2 1/2"},
        {M_PI, 1000, "3 16/113"},
        {std::nextafter(1.0, 0.0), 1000, "1"},
        {2.5, 1000, "2 1/2"},
        {0.75, 1000, "3/4"},
        {3, 1000, "3"},
        {0, 1000, "0"},
        {0.0001, 1000, "0"},          // closer to 0 than to 1/1000
        {0.0009, 1000, "1/1000"},
        {-1e-20, 1000, "0"},          // no "-0"
        {0.1234, 1000000, "617/5000"},
        {M_PI, 1000000, "3 51669/364913"},
        {9e18, 1000, "9000000000000000000"},
    };
    char text[kFractionTextSize];
    for (const FractionCase& c : cases) {
        EXPECT_STREQ(CFraction(c.value).ToString(text, c.maxDenominator), c.expected) << c.value;
    }
}

TEST(EngineFraction, NewStringIsOwnedByTheCaller) {
    // With no whole part the minus sign goes on the numerator; in "-2 1/2" it stands before the
    // whole part.
    char* text = CFraction(-0.75L).NewString(1000);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "-3/4");
    std::free(text);
}

TEST(EngineFraction, ApproximateFractionReportsItsError) {
    std::int64_t whole, numerator, denominator;
    double error = ApproximateFraction(M_PI, &whole, &numerator, &denominator, 1000);
    EXPECT_EQ(whole, 3);
    EXPECT_EQ(numerator, 16);
    EXPECT_EQ(denominator, 113);
    // The returned error is the distance between 16/113 and the fractional part of pi, about
    // 2.7e-7, so a tolerance of 1e-15 clearly tells it from zero.
    EXPECT_NEAR(error, std::fabs(16.0 / 113 - (M_PI - 3)), 1e-15);
}

struct ParseCase {
    const char* text;
    std::int64_t numerator;
    std::int64_t denominator;
};

// A mixed text is read back as one improper fraction, and the sign covers both parts: "-2 1/2" is
// -(2*2 + 1)/2 = -5/2. A whole number gets the denominator 1. When the numerator saturates, the
// denominator keeps its value of 2.
TEST(EngineFraction, ParseFractionText) {
    const ParseCase cases[] = {
        {"-2 1/2", -5, 2}, {"3/4", 3, 4}, {"7", 7, 1}, {"-3/4", -3, 4}, {"2 1/2", 5, 2}, {"0", 0, 1},
        {"9223372036854775807 1/2", INT64_MAX, 2},  // saturates instead of overflowing
    };
    for (const ParseCase& c : cases) {
        std::int64_t n = 0, d = 0;
        ParseFractionText(c.text, &n, &d);
        EXPECT_EQ(n, c.numerator) << c.text;
        EXPECT_EQ(d, c.denominator) << c.text;
    }
}

TEST(EngineFraction, FractionOfDoubleKeepsNumeratorsBeyond32Bits) {
    std::int64_t n = 0, d = 0;
    // The numerator is near 5 * 999999937 + 1 = 4999999686, more than twice INT32_MAX. Doubles
    // near 5 are about 9e-16 apart, too coarse to fix a denominator of this size exactly, so the
    // checks below ask for its range and for the quotient.
    const double x = 5 + 1.0 / 999999937;  // about 5 1/999999937
    FractionOfDouble(x, &n, &d);
    EXPECT_GT(n, std::int64_t{INT32_MAX});
    EXPECT_GT(d, 999999000);
    EXPECT_NEAR(static_cast<double>(n) / static_cast<double>(d), x, 1e-15);
    FractionOfDouble(-2.5, &n, &d);
    EXPECT_EQ(n, -5);
    EXPECT_EQ(d, 2);
}

TEST(EngineFraction, FormatInt64) {
    // Twenty characters for INT64_MIN, a sign and 19 digits, plus the terminator.
    char text[21];
    // INT64_MIN has no positive counterpart in 64 bits, so it cannot be formatted by simply
    // negating it first.
    EXPECT_STREQ(FormatInt64(INT64_MIN, text), "-9223372036854775808");
    EXPECT_STREQ(FormatInt64(42, text), "42");
}

}  // namespace

namespace {

// The fraction of the extended-precision value itself: a decimal is the
// exact fraction it is (Python: Fraction("123456.789") = 123456789/1000),
// where its nearest double gave 123456 183173365/232158891; a value no
// fraction within the bound equals gets the last convergent that fits, as
// the double texts do (mpmath.identify aside, pi's convergents 355/113 and
// 1146408/364913 by hand).
TEST(EngineFraction, TextsOfExtendedPrecisionValues) {
    // The bound is inclusive: 0.999999999 needs the denominator 1000000000, equal to its limit,
    // and keeps it without rounding up to 1.
    const struct {
        const char* value;
        int maxDenominator;
        const char* expected;
    } cases[] = {
        {"123456.789", 1000000000, "123456 789/1000"},
        {"-123456.789", 1000000000, "-123456 789/1000"},
        {"1234.5", 1000, "1234 1/2"},
        {"-7.5", 1000, "-7 1/2"},
        {"0.999999999", 1000000000, "999999999/1000000000"},
        {"987654321.123456789", 1000000000, "987654321 123456789/1000000000"},
        {"0.1", 1000, "1/10"},
        {"3.14159265358979323846264338327950288", 1000, "3 16/113"},
        {"3.14159265358979323846264338327950288", 1000000, "3 51669/364913"},
        {"0.0001", 1000, "0"},
        {"0.0009", 1000, "1/1000"},
        {"-1E-20", 1000, "0"},
        {"0", 1000, "0"},
        {"1000000000000", 1000, "1000000000000"},
    };
    for (const auto& c : cases) {
        char text[kFractionTextSize] = {};
        const QNumber q = Q(c.value);
        EXPECT_STREQ(FormatFractionQ(q, text, c.maxDenominator), c.expected) << c.value;
    }
    // A third worked out in the kit is the fraction 1/3.
    QNumber third;
    const QNumber three = Q("3");
    // The divisor comes first in qdiv: this stores 1 divided by 3 in third. The quotient is
    // rounded, so the formatter has to find 1/3 from a value that is not exactly a third.
    qdiv(&three, &kQOne, &third);
    char text[kFractionTextSize] = {};
    EXPECT_STREQ(FormatFractionQ(third, text, 1000), "1/3");
}

}  // namespace
