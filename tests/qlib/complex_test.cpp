/*
 * Checks the kit's complex operations against hand-worked values, the standard library's complex
 * functions and identities. As in the real kit, subtraction and division take the second operand
 * and apply the first to it, and results go through the last pointer. The power and pole cases
 * also fix which error code is left behind, and in places it differs from the real functions'
 * code. Most comparisons go through doubles with a small tolerance; words are compared where a
 * result must be exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

#include "qtest_util.h"

namespace {

// The error state outlives a test, so it is cleared before and after each one.
class QComplex : public ::testing::Test {
protected:
    void SetUp() override { qclearerror(); }
    void TearDown() override { qclearerror(); }
};

// Gives p / q at full precision with a zero imaginary part; the divisor q goes first. A double 1/3
// is off by about 1.9e-17 and would be a different exponent from the kit's nearest value to one
// third.
ComplexQ Ratio(double p, double q) {
    QNumber a = Q(q), b = Q(p), r;
    qdiv(&a, &b, &r);
    return ComplexQ{r, kQZero};
}

void ExpectNear(const ComplexQ& z, double re, double im, const char* what) {
    // The bound is absolute near zero and relative for large values: 1e-12 for an expected 0,
    // 1.2e-11 for an expected 11.
    EXPECT_NEAR(D(z.r), re, 1e-12 * (1 + std::fabs(re))) << what;
    EXPECT_NEAR(D(z.i), im, 1e-12 * (1 + std::fabs(im))) << what;
}

TEST_F(QComplex, BinaryArgumentOrder) {
    const ComplexQ a = C(1, 2), b = C(3, -4);
    ComplexQ r;
    qcadd(&a, &b, &r);
    ExpectNear(r, 4, -2, "a + b");
    qcsub(&a, &b, &r);
    ExpectNear(r, 2, -6, "b - a");
    // (1+2i)(3-4i) = 3 - 4i + 6i + 8 = 11 + 2i.
    qcmul(&a, &b, &r);
    ExpectNear(r, 11, 2, "a * b");
    qcdiv(&a, &b, &r);
    ExpectNear(r, -1, -2, "b / a");  // (3-4i)/(1+2i) = -1 - 2i
    EXPECT_EQ(qerrorflag(), 0);
}

// The complex division reports kQOverflow where the real qdiv reports kQSingularity. The result is
// the largest real number with a zero imaginary part, whatever the direction of 3-4i.
TEST_F(QComplex, DivisionByZeroGivesLargest) {
    const ComplexQ zero = C(0, 0), b = C(3, -4);
    ComplexQ r;
    qcdiv(&zero, &b, &r);
    EXPECT_EQ(qerrorcode(), kQOverflow);
    EXPECT_EQ(std::memcmp(&r.r, &kQLargest, sizeof r.r), 0);
    EXPECT_EQ(qiszero(&r.i), 1);
}

TEST_F(QComplex, PowerRules) {
    const double r2 = std::sqrt(2.0);
    // A negative real base takes the real root when the exponent is a fraction with a small odd
    // denominator: (-8)^(2/3) = (-2)^2 = 4. Otherwise the principal value is given: (-16)^0.25 has
    // modulus 2 and angle pi/4, so both parts are sqrt(2). The denominator 1001 is odd but already
    // too large for the real root, and the result keeps its angle of pi/1001.
    struct Case {
        const char* name;
        ComplexQ a, b;
        double re, im;
        int code;
        bool exactlyReal;  // the imaginary part must be exactly zero
    } cases[] = {
        {"(-8)^(1/3)", C(-8, 0), Ratio(1, 3), -2, 0, 0, true},
        {"(-8)^(2/3)", C(-8, 0), Ratio(2, 3), 4, 0, 0, true},
        {"(-27)^(-1/3)", C(-27, 0), Ratio(-1, 3), -1.0 / 3, 0, 0, true},
        {"(-32)^(3/5)", C(-32, 0), Ratio(3, 5), -8, 0, 0, true},
        {"(-16)^0.25", C(-16, 0), C(0.25, 0), r2, r2, 0, false},
        {"(-4)^0.5", C(-4, 0), C(0.5, 0), 0, 2, 0, false},
        {"(-8)^(1/1001)", C(-8, 0), Ratio(1, 1001), std::pow(8, 1 / 1001.0) * std::cos(M_PI / 1001),
         std::pow(8, 1 / 1001.0) * std::sin(M_PI / 1001), 0, false},
        {"(-2)^3", C(-2, 0), C(3, 0), -8, 0, 0, true},
        {"(-2)^-2", C(-2, 0), C(-2, 0), 0.25, 0, 0, true},
        {"2^0.5", C(2, 0), C(0.5, 0), r2, 0, 0, true},
        {"i^2", C(0, 1), C(2, 0), -1, 0, 0, false},
        {"(1+i)^(1+i)", C(1, 1), C(1, 1), 0.2739572538301211, 0.5837007587586147, 0, false},
        {"0^0", C(0, 0), C(0, 0), 1, 0, 0, true},
        {"0^(2i)", C(0, 0), C(0, 2), 1, 0, kQDomain, true},
        {"0^(2+i)", C(0, 0), C(2, 1), 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        qclearerror();
        ComplexQ r;
        qcpow(&c.a, &c.b, &r);
        ExpectNear(r, c.re, c.im, c.name);
        EXPECT_EQ(qerrorcode(), c.code) << c.name;
        // ExpectNear would let an imaginary part of 1e-13 pass, so the exact zero is checked
        // separately.
        if (c.exactlyReal) {
            EXPECT_EQ(qiszero(&r.i), 1) << c.name;
        }
    }
}

TEST_F(QComplex, ZeroToNegativePowerIsLargest) {
    const ComplexQ zero = C(0, 0), b = C(-1, 0);
    ComplexQ r;
    qcpow(&zero, &b, &r);
    // The real qpow reports kQSingularity for 0^-1; the complex one reports kQDomain.
    EXPECT_EQ(qerrorcode(), kQDomain);
    EXPECT_EQ(std::memcmp(&r.r, &kQLargest, sizeof r.r), 0);
}

TEST_F(QComplex, FunctionValues) {
    using F = void (*)(const ComplexQ*, ComplexQ*);
    const std::complex<double> z(0.5, -0.75);
    struct Case {
        const char* name;
        F f;
        std::complex<double> expected;
    } cases[] = {
        {"log", qclog, std::log(z)},     {"sin", qcsin, std::sin(z)},
        {"cos", qccos, std::cos(z)},     {"sinh", qcsinh, std::sinh(z)},
        {"cosh", qccosh, std::cosh(z)},  {"tanh", qctanh, std::tanh(z)},
        {"asin", qcasin, std::asin(z)},  {"acos", qcacos, std::acos(z)},
        {"atan", qcatan, std::atan(z)},  {"asinh", qcasinh, std::asinh(z)},
        {"acosh", qcacosh, std::acosh(z)}, {"atanh", qcatanh, std::atanh(z)},
    };
    const ComplexQ arg = C(z.real(), z.imag());
    for (const auto& c : cases) {
        ComplexQ r;
        c.f(&arg, &r);
        ExpectNear(r, c.expected.real(), c.expected.imag(), c.name);
        ComplexQ alias = arg;
        c.f(&alias, &alias);
        // Running in place must give the same bits, not merely a close value.
        EXPECT_EQ(std::memcmp(&alias, &r, sizeof r), 0) << c.name << " aliased";
    }
    // Nothing clears the state inside the loop, so this covers each function called there.
    EXPECT_EQ(qerrorflag(), 0);
    QNumber m;
    qcabs(&arg, &m);
    EXPECT_NEAR(D(m), std::abs(z), 1e-15);
}

TEST_F(QComplex, AcosIsHalfPiMinusAsin) {
    const ComplexQ z = C(2, 0.5);
    ComplexQ s, c, sum;
    qcasin(&z, &s);
    qcacos(&z, &c);
    qcadd(&s, &c, &sum);
    QNumber halfPi;
    // Halving changes just the exponent, so this product adds no rounding of its own.
    qmul(&kQPi, &kQHalf, &halfPi);
    QNumber diff;
    qsub(&halfPi, &sum.r, &diff);
    EXPECT_LT(std::fabs(D(diff)), 1e-95);
    EXPECT_LT(std::fabs(D(sum.i)), 1e-95);
}

TEST_F(QComplex, Poles) {
    struct Case {
        const char* name;
        void (*f)(const ComplexQ*, ComplexQ*);
        ComplexQ z;
    } cases[] = {
        {"atan i", qcatan, C(0, 1)},   {"atan -i", qcatan, C(0, -1)},
        {"atanh 1", qcatanh, C(1, 0)}, {"atanh -1", qcatanh, C(-1, 0)},
        {"log 0", qclog, C(0, 0)},
    };
    for (const auto& c : cases) {
        qclearerror();
        ComplexQ r;
        c.f(&c.z, &r);
        EXPECT_EQ(qerrorcode(), kQSingularity) << c.name;
        // The pole shows up in different parts, the imaginary one for atan i and the real one for
        // atanh 1. Looking at the exponent word alone accepts either sign.
        const bool largest = r.r.w[1] == kQExponentMax || r.i.w[1] == kQExponentMax;
        EXPECT_TRUE(largest) << c.name;
    }
}

TEST_F(QComplex, OutputMayAliasInputs) {
    using Op = void (*)(const ComplexQ*, const ComplexQ*, ComplexQ*);
    for (Op op : {qcadd, qcsub, qcmul, qcdiv, qcpow}) {
        const ComplexQ a = C(1.5, -0.5), b = C(-2, 3);
        ComplexQ expected, x = a, y = b;
        op(&a, &b, &expected);
        op(&x, &y, &x);
        EXPECT_EQ(std::memcmp(&x, &expected, sizeof x), 0);
        // y was not written by the call above, so x is the one to restore.
        x = a;
        op(&x, &y, &y);
        EXPECT_EQ(std::memcmp(&y, &expected, sizeof y), 0);
    }
}

}  // namespace
