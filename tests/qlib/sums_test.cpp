// Sums over whole arrays: rounded once from the exact value whatever the
// cancellation, and deviations about the exact mean. Expected values by
// hand and by Python's fractions (the mean of 1, 2, 4 is 7/3; the squared
// deviations of 1, 2, 4 are 14/3; their mean absolute deviation is 10/9).
#include <gtest/gtest.h>

#include <vector>

#include "qtest_util.h"

namespace {

std::vector<QNumber> Values(std::initializer_list<const char*> texts) {
    std::vector<QNumber> values;
    for (const char* text : texts) values.push_back(Qs(text));
    return values;
}

QNumber Of(void (*f)(const QNumber*, std::size_t, QNumber*), const std::vector<QNumber>& x) {
    QNumber r;
    f(x.data(), x.size(), &r);
    return r;
}

bool IsZero(const QNumber& q) { return qiszero(&q) != 0; }

TEST(Sums, CancellationLeavesTheSmallTermsWhole) {
    std::vector<QNumber> x;
    for (int i = 0; i < 3000; ++i)
        for (const char* t : {"1e-100", "1", "1e-100", "-1"}) x.push_back(Qs(t));
    // 6000 times the kit's 1e-100, rounded once: 6E-97 to every digit shown.
    EXPECT_EQ(Text(Of(qsum, x)), " 6.00000000000000000000E-97");
    EXPECT_EQ(Text(Of(qmean, x)), " 5.00000000000000000000E-101");
    EXPECT_EQ(Text(Of(qsum, Values({"1e100", "1", "3", "-1e100"}))), " 4.00000000000000000000E0");
}

TEST(Sums, EqualValuesHaveNoSpread) {
    for (const char* t : {"7.2", "0.1", "0.001", "62.4802", "8.1e15", "0.123456789012345", "1e-400"}) {
        for (std::size_t n : {2u, 3u, 5u, 15u, 500u}) {
            const std::vector<QNumber> x(n, Qs(t));
            EXPECT_TRUE(IsZero(Of(qsquareddeviations, x))) << t << " x " << n;
            EXPECT_TRUE(IsZero(Of(qmeanabsolutedeviation, x))) << t << " x " << n;
            const QNumber mean = Of(qmean, x);
            EXPECT_EQ(qcompare(&mean, &x[0]), 0) << t << " x " << n;
        }
    }
}

TEST(Sums, MomentsOfASmallSet) {
    const std::vector<QNumber> x = Values({"1", "2", "4"});
    EXPECT_EQ(Text(Of(qsum, x)), " 7.00000000000000000000E0");
    EXPECT_EQ(Text(Of(qsumsquares, x)), " 2.10000000000000000000E1");
    EXPECT_EQ(Text(Of(qmean, x)), " 2.33333333333333333333E0");
    EXPECT_EQ(Text(Of(qsquareddeviations, x)), " 4.66666666666666666667E0");
    EXPECT_EQ(Text(Of(qmeanabsolutedeviation, x)), " 1.11111111111111111111E0");
    const std::vector<QNumber> none;
    EXPECT_TRUE(IsZero(Of(qsum, none)));
    EXPECT_TRUE(IsZero(Of(qmean, none)));
    EXPECT_TRUE(IsZero(Of(qsquareddeviations, none)));
}

TEST(Sums, ValuesFarApartKeepEveryBit) {
    // 1e2000 and 1e-2000 with their negatives: every sum is 0 and the
    // squared deviations are 2e4000 + 2e-4000, rounded: 2E4000.
    const std::vector<QNumber> x = Values({"1e2000", "1e-2000", "-1e2000", "-1e-2000"});
    EXPECT_TRUE(IsZero(Of(qsum, x)));
    EXPECT_TRUE(IsZero(Of(qmean, x)));
    EXPECT_EQ(Text(Of(qsquareddeviations, x)), " 2.00000000000000000000E4000");
}

}  // namespace
