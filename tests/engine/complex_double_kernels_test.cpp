// The complex double kernels: special cases, branch cuts and the exact form of
// the zero, NaN and infinite results the table entries rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "engine/zorvex_core.h"

namespace {

using Z = ZorvexCore;

constexpr double kPi = 3.141592653589793;
// Halving is exact in binary, so this is the same double as kPi / 2. Many checks below compare
// with it by equality, and fewer digits here would make them fail.
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kInf = std::numeric_limits<double>::infinity();
// std::nan is not a constexpr function, hence the plain const.
const double kNaN = std::nan("");

// NaN is unequal to everything, itself included, so an equality check can't detect it. One NaN
// part is not enough here.
bool BothNaN(ComplexD z) { return std::isnan(z.x) && std::isnan(z.y); }

// The tolerance is absolute and applies to each part on its own. A NaN part fails at any
// tolerance, and a tolerance of 0 demands equal values.
void ExpectNear(ComplexD actual, ComplexD expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(ComplexDoubleKernels, ZeroDivisorsGiveNaNParts) {
    EXPECT_TRUE(BothNaN(Z::ComplexReciprocalD({0, 0})));
    EXPECT_TRUE(BothNaN(Z::ComplexDivD({3, 4}, {0, 0})));
    // The first argument is the base value and becomes the divisor, so a zero base ends like a
    // division by zero.
    EXPECT_TRUE(BothNaN(Z::RelativeChangeD({0, 0}, {5, 1})));
    // No scaling of a complex value: a part above about 1.34e154 makes the
    // reciprocal 0. A real value is inverted directly.
    const ComplexD tiny = Z::ComplexReciprocalD({1e160, 1});
    // The square of 1e160 would be 1e320, beyond the largest double of about 1.8e308. It becomes
    // infinity, and dividing by that gives 0 instead of 1e-160.
    EXPECT_EQ(tiny.x, 0);
    EXPECT_EQ(Z::ComplexReciprocalD({1e160, 0}).x, 1e-160);
}

TEST(ComplexDoubleKernels, Arithmetic) {
    // By hand: 1*3 - 2*4 = -5 and 1*4 + 2*3 = 10. The division on the next line undoes this
    // product.
    ExpectNear(Z::ComplexMulD({1, 2}, {3, 4}), {-5, 10});
    ExpectNear(Z::ComplexDivD({-5, 10}, {3, 4}), {1, 2});
    ExpectNear(Z::RelativeChangeD({5, 0}, {6, 0}), {0.2, 0});
    EXPECT_EQ(Z::ComplexAbsD({3, 4}), 5);
    EXPECT_EQ(Z::ComplexArgD({0, 0}), 0);
    // The negative real axis belongs to the upper side of the cut: a zero imaginary part gives
    // +pi, not -pi.
    EXPECT_EQ(Z::ComplexArgD({-1, 0}), kPi);
}

TEST(ComplexDoubleKernels, LogarithmsAndPowers) {
    const ComplexD lnZero = Z::ComplexLogD({0, 0});
    EXPECT_TRUE(std::isnan(lnZero.x));  // NaN, not -infinity
    EXPECT_EQ(lnZero.y, 0);
    const ComplexD lnMinusOne = Z::ComplexLogD({-1, 0});
    EXPECT_EQ(lnMinusOne.x, 0);
    EXPECT_EQ(lnMinusOne.y, kPi);
    ExpectNear(Z::ComplexLog10D({100, 0}), {2, 0});
    // 1 + 1e-17 rounds to 1 in a double, so a plain log(1 + x) would return 0. The tolerance of
    // 1e-30 is tight enough to catch that.
    EXPECT_NEAR(Z::LogOnePlusD(1e-17), 1e-17, 1e-30);

    // The kernel gives 0 for 0^0, while the table's "^" row is expected to give 1. The row
    // therefore can't simply hand on the kernel's value.
    const ComplexD zeroToZero = Z::ComplexPowD({0, 0}, {0, 0});
    EXPECT_EQ(zeroToZero.x, 0);
    EXPECT_EQ(zeroToZero.y, 0);
    const ComplexD root = Z::ComplexPowD({4, 0}, {0.5, 0});
    EXPECT_NEAR(root.x, 2, 1e-15);
    EXPECT_EQ(root.y, 0);  // a positive real base stays exactly real
    // A negative real base leaves a small imaginary residue.
    EXPECT_NE(Z::ComplexPowD({-2, 0}, {2, 0}).y, 0);
    ExpectNear(Z::ComplexExpD({0, kPi}), {-1, 0});
}

TEST(ComplexDoubleKernels, SquareRootBranch) {
    const ComplexD minusFour = Z::ComplexSqrtD({-4, 0});
    // Equality rules out the rounding residue of a polar formula, where 2 * cos(pi / 2) would
    // leave about 1e-16 in the real part.
    EXPECT_EQ(minusFour.x, 0);
    EXPECT_EQ(minusFour.y, 2);
    // Just below the cut the imaginary part turns negative while the real part stays positive, so
    // the result jumps from near 2i to near -2i.
    const ComplexD below = Z::ComplexSqrtD({-4, -0.5});
    EXPECT_GT(below.x, 0);
    EXPECT_LT(below.y, 0);
    const ComplexD zero = Z::ComplexSqrtD({0, 0});
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    ExpectNear(Z::ComplexSqrtD({3, 4}), {2, 1});
}

TEST(ComplexDoubleKernels, CircularAndHyperbolic) {
    for (double x : {0.3, -2.0, 10.0}) {
        // With a zero imaginary part the factors cosh 0 = 1 and sinh 0 = 0 drop out, so the real
        // results must match the library's to the last bit.
        EXPECT_EQ(Z::ComplexSinD({x, 0}).x, std::sin(x));
        EXPECT_EQ(Z::ComplexSinD({x, 0}).y, 0);
        EXPECT_EQ(Z::ComplexCosD({x, 0}).x, std::cos(x));
        EXPECT_EQ(Z::ComplexCosD({x, 0}).y, 0);
        EXPECT_EQ(Z::ComplexSinhD({x, 0}).x, std::sinh(x));
        EXPECT_EQ(Z::ComplexCoshD({x, 0}).x, std::cosh(x));
    }
    // Both tangent formulas agree with the library's complex tangent.
    for (double y : {0.5, 1.0, -1.0, 3.0}) {
        const std::complex<double> expected = std::tan(std::complex<double>(0.7, y));
        ExpectNear(Z::ComplexTanD({0.7, y}), {expected.real(), expected.imag()}, 1e-14);
    }
    const std::complex<double> sinh = std::sinh(std::complex<double>(0.4, 1.3));
    ExpectNear(Z::ComplexSinhD({0.4, 1.3}), {sinh.real(), sinh.imag()}, 1e-14);
    const std::complex<double> tanh = std::tanh(std::complex<double>(0.4, 1.3));
    ExpectNear(Z::ComplexTanhD({0.4, 1.3}), {tanh.real(), tanh.imag()}, 1e-14);

    // sinh 800 and cosh 800 both overflow, and their quotient would be NaN. The kernel has to
    // return the limit 1 itself.
    const ComplexD saturated = Z::ComplexTanhD({800, 0});
    EXPECT_EQ(saturated.x, 1);
    EXPECT_EQ(saturated.y, 0);
    const ComplexD negative = Z::ComplexTanhD({-701, 5e-13});
    EXPECT_EQ(negative.x, -1);
    EXPECT_EQ(negative.y, 0);
    EXPECT_TRUE(std::isnan(Z::ComplexTanD({0.3, -800}).x));
    // Reciprocal functions at a zero of the inner function.
    EXPECT_TRUE(BothNaN(Z::ComplexCscD({0, 0})));
    EXPECT_TRUE(BothNaN(Z::ComplexCothD({0, 0})));
}

// One row of the table of inverse functions. The kernel is a plain function pointer, which works
// because these members are static and need no engine object.
struct SpecialCase {
    const char* name;
    ComplexD (*kernel)(ComplexD);
    ComplexD argument;
    ComplexD expected;
};

TEST(ComplexDoubleKernels, InverseSpecialCases) {
    // For large |z| these inverse functions grow like ln(2|z|). With |z| = 1e8 that is ln(2e8),
    // about 19.11.
    const double ln2e8 = std::log(2e8);
    // The asin and acos rows keep acos z = pi/2 - asin z. For 1e8, asin is (pi/2, -ln 2e8) and
    // acos is (0, +ln 2e8). A sign changed in one group needs the matching change in the other.
    const SpecialCase cases[] = {
        {"asin +inf", Z::ComplexAsinD, {kInf, 0}, {kHalfPi, -kInf}},
        {"asin -inf", Z::ComplexAsinD, {-kInf, 1e-13}, {-kHalfPi, kInf}},
        {"asin 1e8", Z::ComplexAsinD, {1e8, 0}, {kHalfPi, -ln2e8}},
        {"asin -1e8", Z::ComplexAsinD, {-1e8, 0}, {-kHalfPi, ln2e8}},
        {"asin 1e8 i", Z::ComplexAsinD, {0, 1e8}, {0, ln2e8}},
        {"asin -1e8 i", Z::ComplexAsinD, {0, -1e8}, {0, -ln2e8}},
        {"acos +inf", Z::ComplexAcosD, {kInf, 0}, {0, kInf}},
        {"acos -inf", Z::ComplexAcosD, {-kInf, 0}, {kPi, -kInf}},
        {"acos 1e8", Z::ComplexAcosD, {1e8, 0}, {0, ln2e8}},
        {"acos -1e8", Z::ComplexAcosD, {-1e8, 0}, {kPi, -ln2e8}},
        {"acos 1e8 i", Z::ComplexAcosD, {0, 1e8}, {kHalfPi, -ln2e8}},
        {"acos -1e8 i", Z::ComplexAcosD, {0, -1e8}, {kHalfPi, ln2e8}},
        {"atan +inf", Z::ComplexAtanD, {kInf, 0}, {kHalfPi, 0}},
        {"atan -inf", Z::ComplexAtanD, {-kInf, 0}, {-kHalfPi, 0}},
        {"atan +inf i", Z::ComplexAtanD, {0, kInf}, {-kHalfPi, 0}},
        {"atan -inf i", Z::ComplexAtanD, {0, -kInf}, {kHalfPi, 0}},
        {"asinh +inf", Z::ComplexAsinhD, {kInf, 0}, {kInf, 0}},
        {"asinh -inf", Z::ComplexAsinhD, {-kInf, 0}, {-kInf, 0}},
        {"asinh +inf i", Z::ComplexAsinhD, {0, kInf}, {kInf, kHalfPi}},
        {"asinh -inf i", Z::ComplexAsinhD, {0, -kInf}, {kInf, -kHalfPi}},
        {"asinh -1e8", Z::ComplexAsinhD, {-1e8, 0}, {-ln2e8, 0}},
        {"acosh +inf", Z::ComplexAcoshD, {kInf, 0}, {kInf, 0}},
        {"acosh -inf", Z::ComplexAcoshD, {-kInf, 0}, {-kInf, kPi}},
        {"acosh +inf i", Z::ComplexAcoshD, {0, kInf}, {kInf, kHalfPi}},
        {"acosh -inf i", Z::ComplexAcoshD, {0, -kInf}, {-kInf, kHalfPi}},
        {"acosh -1e8", Z::ComplexAcoshD, {-1e8, 0}, {-ln2e8, kPi}},
        {"atanh +inf", Z::ComplexAtanhD, {kInf, 0}, {0, -kHalfPi}},
        {"atanh -inf", Z::ComplexAtanhD, {-kInf, 0}, {0, kHalfPi}},
        {"atanh +inf i", Z::ComplexAtanhD, {0, kInf}, {0, kHalfPi}},
        {"atanh -inf i", Z::ComplexAtanhD, {0, -kInf}, {0, -kHalfPi}},
    };
    for (const SpecialCase& c : cases) {
        const ComplexD r = c.kernel(c.argument);
        // Equality lets infinite parts match, where a difference of two infinities would be NaN.
        // It also takes -0 for +0, so the sign of zero is checked separately after the loop.
        EXPECT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_EQ(r.y, c.expected.y) << c.name;
    }
    // Snapped special cases give +0, never -0.
    EXPECT_FALSE(std::signbit(Z::ComplexAtanD({0, kInf}).y));
    EXPECT_FALSE(std::signbit(Z::ComplexAtanhD({kInf, 0}).x));
}

TEST(ComplexDoubleKernels, InverseFormulasAndBranchCuts) {
    // The pole z = i of atan.
    EXPECT_TRUE(std::isnan(Z::ComplexAtanD({0, 1}).x) || std::isnan(Z::ComplexAtanD({0, 1}).y));
    ExpectNear(Z::ComplexAsinD({0.5, 0}), {kPi / 6, 0});
    ExpectNear(Z::ComplexAcosD({0.5, 0}), {kPi / 3, 0});
    ExpectNear(Z::ComplexAtanD({1, 0}), {kPi / 4, 0});
    // Beyond the real domain the results turn complex.
    const ComplexD asin2 = Z::ComplexAsinD({2, 0});
    EXPECT_NEAR(asin2.x, kHalfPi, 1e-12);
    // Only the size is checked, so the sign of the imaginary part is left open here.
    EXPECT_NEAR(std::fabs(asin2.y), std::acosh(2.0), 1e-12);
    // acosh of a real number below -1 has a negative real part and +-pi.
    const ComplexD acoshMinus2 = Z::ComplexAcoshD({-2, 0});
    // cosh is even and cosh(t + i*pi) = -cosh t, so both signs of the real part solve cosh w = -2.
    // This pins the negative one, as the table does for -1e8.
    EXPECT_NEAR(acoshMinus2.x, -std::acosh(2.0), 1e-12);
    EXPECT_NEAR(std::fabs(acoshMinus2.y), kPi, 1e-12);
    // atan of a large positive imaginary number tends to -pi/2.
    EXPECT_NEAR(Z::ComplexAtanD({0, 1e6}).x, -kHalfPi, 1e-6);

    // Tolerance 0 works because 1/2 and 1/0.5 are exact in binary, so both sides start from the
    // same argument.
    ExpectNear(Z::ComplexAcschD({2, 0}), Z::ComplexAsinhD({0.5, 0}), 0);
    EXPECT_NEAR(Z::ComplexAcschD({2, 0}).x, 0.4812118250596034, 1e-15);
    ExpectNear(Z::ComplexAsechD({0.5, 0}), Z::ComplexAcoshD({2, 0}), 0);
    EXPECT_NEAR(Z::ComplexAsechD({0.5, 0}).x, 1.3169578969248166, 1e-15);
    EXPECT_TRUE(BothNaN(Z::ComplexAsecD({0, 0})));
}

TEST(ComplexDoubleKernels, InverseCotangentsAreComputed) {
    // Both used to give 0 for every argument.
    ExpectNear(Z::ComplexAcotD({1, 0}), {kPi / 4, 0});
    // acot z is atan(1/z), so it is odd: -1 gives -pi/4, not the 3*pi/4 of the convention with
    // range 0 to pi.
    ExpectNear(Z::ComplexAcotD({-1, 0}), {-kPi / 4, 0});
    // The reciprocal of 0 has NaN parts, so zero needs its own case. The value is the limit from
    // the positive side.
    const ComplexD atZero = Z::ComplexAcotD({0, 0});
    EXPECT_EQ(atZero.x, kHalfPi);
    EXPECT_EQ(atZero.y, 0);
    ExpectNear(Z::ComplexAcotD({std::sqrt(3.0), 0}), {kPi / 6, 0});
    const std::complex<double> acot = std::atan(1.0 / std::complex<double>(1, 2));
    ExpectNear(Z::ComplexAcotD({1, 2}), {acot.real(), acot.imag()});

    ExpectNear(Z::ComplexAcothD({2, 0}), {std::atanh(0.5), 0});
    ExpectNear(Z::ComplexAcothD({-3, 0}), {-std::atanh(1.0 / 3), 0});
    const std::complex<double> acoth = std::atanh(1.0 / std::complex<double>(0.5, 0.5));
    // 1/(0.5 + 0.5i) is 1 - i, which tests an argument off both axes.
    ExpectNear(Z::ComplexAcothD({0.5, 0.5}), {acoth.real(), acoth.imag()});
    // Unlike acot, acoth has no substitute value at zero, and the NaN parts come through.
    EXPECT_TRUE(BothNaN(Z::ComplexAcothD({0, 0})));
}

TEST(ComplexDoubleKernels, SnapTinyParts) {
    const ComplexD snapped = Z::SnapTinyPartsD({1, 1e-17});
    EXPECT_EQ(snapped.x, 1);
    EXPECT_EQ(snapped.y, 0);
    // The ratio of the parts is 1e-17 as in the first case, yet the small part is kept. Snapping
    // therefore can't depend on the ratio alone.
    const ComplexD large = Z::SnapTinyPartsD({1e11, 1e-6});
    EXPECT_EQ(large.x, 1e11);
    EXPECT_EQ(large.y, 1e-6);
    const ComplexD zero = Z::SnapTinyPartsD({0, 0});
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

TEST(ComplexDoubleKernels, ScalarHelpers) {
    EXPECT_EQ(Z::SignTransfer(3, -0.0), 3);
    // A negative second argument negates the first, whatever its sign: -3 becomes 3, where
    // std::copysign would give -3. A second argument of -0.0 or NaN is not below zero and leaves 3
    // as it is.
    EXPECT_EQ(Z::SignTransfer(-3, -1), 3);
    EXPECT_EQ(Z::SignTransfer(3, -1), -3);
    EXPECT_EQ(Z::SignTransfer(3, kNaN), 3);
    EXPECT_EQ(Z::InfinitySign(kInf), 1);
    EXPECT_EQ(Z::InfinitySign(-kInf), -1);
    EXPECT_EQ(Z::InfinitySign(kNaN), 0);
    // A finite value gives 0 even close to the largest double, and so does NaN above.
    EXPECT_EQ(Z::InfinitySign(1e308), 0);
}

}  // namespace
