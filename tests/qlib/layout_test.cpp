/*
 * Pins down how a number is stored and how it passes to and from a double. Word 0 is the sign,
 * word 1 the exponent, word 2 is zero in the simple values checked here, and the fraction starts
 * at word 3 with its leading bit set. The tests use plain TEST without a fixture, so those that
 * look at the error state clear it themselves. Other tests rely on this layout when they read sign
 * and exponent words or compare whole numbers by their bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "qtest_util.h"

namespace {

// The expected words 0, 1 and 3. An exponent of 0x4100 with top word 0x8000 is 1; 3 is binary 11,
// so its two leading bits give 0xC000 and the exponent is one higher, 0x4101.
struct LayoutCase {
    double value;
    std::uint16_t sign, exponent, top;
};

TEST(QLayout, WordsOfSimpleValues) {
    const LayoutCase cases[] = {
        {1.0, 0x0000, 0x4100, 0x8000},
        {-1.0, 0xFFFF, 0x4100, 0x8000},
        {0.5, 0x0000, 0x40FF, 0x8000},
        {std::ldexp(1.0, -1000), 0x0000, 0x4100 - 1000, 0x8000},
        {3.0, 0x0000, 0x4101, 0xC000},
    };
    for (const auto& c : cases) {
        const QNumber q = Q(c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(q.w[0], c.sign);
        EXPECT_EQ(q.w[1], c.exponent);
        EXPECT_EQ(q.w[2], 0);
        EXPECT_EQ(q.w[3], c.top);
        for (int i = 4; i < kQWords; ++i) EXPECT_EQ(q.w[i], 0) << "word " << i;
    }
}

TEST(QLayout, ZeroFilledValueIsZero) {
    QNumber z;
    std::memset(&z, 0, sizeof z);
    EXPECT_EQ(qiszero(&z), 1);
    EXPECT_EQ(D(z), 0.0);
    // Word 1 alone decides: garbage in the other words is still zero.
    z.w[0] = 0xFFFF;
    z.w[5] = 0x1234;
    EXPECT_EQ(qiszero(&z), 1);
    EXPECT_EQ(D(z), 0.0);
    EXPECT_EQ(qcompare(&z, &kQZero), 0);
    // Arithmetic results never hold a negative zero.
    QNumber one = Q(1.0), r;
    qsub(&one, &one, &r);
    // The byte comparison also covers the sign word, which qiszero ignores.
    EXPECT_EQ(std::memcmp(&r, &kQZero, sizeof r), 0);
}

TEST(QLayout, ConstantsMatchTheirValues) {
    EXPECT_EQ(D(kQZero), 0.0);
    EXPECT_EQ(D(kQHalf), 0.5);
    EXPECT_EQ(D(kQOne), 1.0);
    EXPECT_EQ(D(kQTwo), 2.0);
    EXPECT_EQ(D(kQPi), M_PI);
    EXPECT_EQ(D(kQE), M_E);
    // The comparisons with doubles reach about 17 digits; the texts check 61 digits of pi and 41
    // of e.
    EXPECT_EQ(Text(kQPi, 60), " 3.141592653589793238462643383279502884197169399375105820974945E0");
    EXPECT_EQ(Text(kQE, 40), " 2.7182818284590452353602874713526624977572E0");
    EXPECT_EQ(kQLargest.w[1], 0x7FFF);
}

// A double's 53 bits fit in the kit's 336, so widening is exact and narrowing must return the same
// value. Subnormal doubles such as 2^-1074 are ordinary numbers in the kit's wider exponent range,
// and coming back to them must not raise a code.
TEST(QLayout, DoubleRoundTrips) {
    const double values[] = {0.0,
                             1.0,
                             -2.5,
                             0.1,
                             1.0 / 3.0,
                             M_PI,
                             1e300,
                             -1e-300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min() * 3,
                             123456789012345678.0};
    for (double v : values) {
        qclearerror();
        EXPECT_EQ(D(Q(v)), v) << v;
        EXPECT_EQ(qerrorflag(), 0) << v;
    }
}

// The kit stores neither NaN nor infinity: the first becomes zero and the second the largest
// number of its sign, and the code tells that this happened.
TEST(QLayout, NonFiniteDoublesBecomeFiniteWithCodes) {
    struct Case {
        double value;
        int code;
        int sign;  // of the result: 0 zero, 1 largest, -1 -largest
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), kQDomain, 0},
        {std::numeric_limits<double>::infinity(), kQOverflow, 1},
        {-std::numeric_limits<double>::infinity(), kQOverflow, -1},
    };
    for (const auto& c : cases) {
        qclearerror();
        const QNumber q = Q(c.value);
        EXPECT_EQ(qerrorcode(), c.code);
        if (c.sign == 0) {
            EXPECT_EQ(qiszero(&q), 1);
        } else {
            QNumber mag = q;
            qabsolute(&mag);
            EXPECT_EQ(std::memcmp(&mag, &kQLargest, sizeof mag), 0);
            EXPECT_EQ(q.w[0], c.sign < 0 ? 0xFFFF : 0);
        }
    }
    // There is no fixture here, so the last row's code would otherwise stay for the next test.
    qclearerror();
}

TEST(QLayout, QtoeRoundsToNearestEven) {
    // 1 + 2^-53 is a tie between 1 and 1 + 2^-52: it goes to the even 1.
    QNumber one = Q(1.0), tiny = Q(std::ldexp(1.0, -53)), sum;
    qadd(&one, &tiny, &sum);
    EXPECT_EQ(D(sum), 1.0);
    // Just above the tie goes up.
    QNumber tinier = Q(std::ldexp(1.0, -80));
    // sum still holds 1 + 2^-53 in full, so adding 2^-80 lifts it past the tie. A double would
    // have lost both small terms.
    qadd(&sum, &tinier, &sum);
    EXPECT_EQ(D(sum), 1.0 + std::ldexp(1.0, -52));
}

TEST(QLayout, CompareOrdersSignedValues) {
    const double ordered[] = {-1e10, -2.0, -1.5, -std::ldexp(1.0, -900), 0.0, 1e-300, 0.5, 1.0, 1e10};
    const int n = sizeof ordered / sizeof *ordered;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const QNumber a = Q(ordered[i]), b = Q(ordered[j]);
            // The result must be exactly -1, 0 or 1, not just have the right sign.
            EXPECT_EQ(qcompare(&a, &b), i < j ? -1 : i > j ? 1 : 0) << ordered[i] << " vs " << ordered[j];
        }
}

TEST(QLayout, UnnormalisedInputIsRead) {
    // 1.0 written with its leading bit one place lower: 0x4000 at exponent 0x4101.
    QNumber q{};
    q.w[1] = 0x4101;
    q.w[3] = 0x4000;
    QNumber r;
    qadd(&q, &kQZero, &r);
    EXPECT_EQ(D(r), 1.0);
    // qcompare goes by value, so two different word patterns for 1 are equal; a byte comparison
    // would tell them apart.
    EXPECT_EQ(qcompare(&q, &kQOne), 0);
}

}  // namespace
