// Extended-precision complex wrappers, the complex tangent and the counting
// operations.
#include <complex>
#include <functional>

#include "test_support.h"

using namespace engine_test;

namespace {

class EngineComplexQ : public EngineTest {};

TEST_F(EngineComplexQ, OperandOrderOfSubtractionAndDivision) {
    EXPECT_EQ(Text(engine->ComplexSubQ(C("5"), C("3")).r), "2");
    EXPECT_EQ(Text(engine->ComplexDivQ(C("6"), C("3")).r), "2");
    EXPECT_EQ(Text(engine->ComplexPowQ(C("0"), C("0")).r), "1");
    EXPECT_EQ(engine->GetError(), 0);
}

// A division by zero says so, not that the parameters were invalid.
TEST_F(EngineComplexQ, DivisionByZeroReportsAndReturnsTheKitValue) {
    ComplexQ r = engine->ComplexDivQ(C("1"), C("0"));
    EXPECT_EQ(engine->GetError(), kErrDivision);
    EXPECT_EQ(r.r.w[1], kQExponentMax);  // the largest value
    engine->ClearError();
    engine->ComplexReciprocalQ(C("0"));
    EXPECT_EQ(engine->GetError(), kErrDivision);
}

TEST_F(EngineComplexQ, LeftoverKitFaultTaintsLaterWrappers) {
    qseterror(kQOverflow);
    ComplexQ r = engine->ComplexAddQ(C("1"), C("1"));
    EXPECT_EQ(Text(r.r), "2");
    EXPECT_EQ(engine->m_nError, kErrOverflow);
    engine->ClearError();
    qseterror(kQDomain);
    engine->ComplexAddQ(C("1"), C("1"));
    EXPECT_EQ(engine->m_nError, kErrInvalidParameter);
}

// One overflow, one message: every operation whose result passes the
// largest number the kit holds (about 1.19E4855) says "Overflow error", as
// a typed 1E4900 does; a pole's infinite value (ln 0, csc 0) has no value.
TEST_F(EngineComplexQ, OverflowIsOneErrorAndAPoleAnother) {
    struct Case {
        const char* name;
        std::function<ComplexQ(ZorvexCore&)> run;
        int error;
    };
    const Case cases[] = {
        {"1E4855 * 10", [](ZorvexCore& e) { return e.ComplexMulQ(C("1E4855"), C("10")); }, kErrOverflow},
        {"1E4855 + 1E4855", [](ZorvexCore& e) { return e.ComplexAddQ(C("1E4855"), C("1E4855")); }, kErrOverflow},
        {"-1E4855 - 1E4855", [](ZorvexCore& e) { return e.ComplexSubQ(C("-1E4855"), C("1E4855")); }, kErrOverflow},
        {"10 ^ 4856", [](ZorvexCore& e) { return e.ComplexPowQ(C("10"), C("4856")); }, kErrOverflow},
        {"1E4855 / 0.1", [](ZorvexCore& e) { return e.ComplexDivQ(C("1E4855"), C("0.1")); }, kErrOverflow},
        {"cosh 20000", [](ZorvexCore& e) { return e.ComplexCoshQ(C("20000")); }, kErrOverflow},
        {"|1E4855 + 1E4855 i|", [](ZorvexCore& e) { return e.ComplexAbsQ(C("1E4855", "1E4855")); }, kErrOverflow},
        {"ln 0", [](ZorvexCore& e) { return e.ComplexLogQ(C("0")); }, kErrInvalidParameter},
        {"csc 0", [](ZorvexCore& e) { return e.ComplexCscQ(C("0")); }, kErrInvalidParameter},
        {"acsc 0", [](ZorvexCore& e) { return e.ComplexAcscQ(C("0")); }, kErrInvalidParameter},
        {"0 ^ -1", [](ZorvexCore& e) { return e.ComplexPowQ(C("0"), C("-1")); }, kErrInvalidParameter},
        {"1 / 0", [](ZorvexCore& e) { return e.ComplexDivQ(C("1"), C("0")); }, kErrDivision},
        {"0 / 0", [](ZorvexCore& e) { return e.ComplexDivQ(C("0"), C("0")); }, kErrDivision},
    };
    for (const Case& c : cases) {
        engine->ClearError();
        c.run(*engine);
        EXPECT_EQ(engine->GetError(), c.error) << c.name;
    }
}

TEST_F(EngineComplexQ, ReciprocalFunctions) {
    ComplexQ r = engine->ComplexReciprocalQ(C("0", "2"));
    EXPECT_EQ(Text(r.r), "0");
    EXPECT_EQ(Text(r.i), "-0.5");
    engine->ComplexCscQ(C("0"));
    EXPECT_EQ(engine->GetError(), kErrInvalidParameter);
    engine->ClearError();
    engine->ComplexCschQ(C("0"));
    EXPECT_EQ(engine->GetError(), kErrInvalidParameter);
    engine->ClearError();
    EXPECT_EQ(Text(engine->ComplexAcschQ(C("2")).r), Text(engine->ComplexAsinhQ(C("0.5")).r));
    EXPECT_EQ(engine->GetError(), 0);
}

struct TanCase {
    const char* re;
    const char* im;
};

TEST_F(EngineComplexQ, TangentAgreesWithTheTextbookValue) {
    // Both branches: |Im z| < 1 and |Im z| >= 1, above and below the axis.
    const TanCase cases[] = {{"1", "0.5"}, {"1", "1"}, {"1", "-1"}, {"-2.5", "3"}, {"0.3", "-0.2"}, {"0.7", "0"}};
    for (const TanCase& c : cases) {
        ComplexQ z = C(c.re, c.im);
        ComplexQ t = engine->ComplexTanQ(z);
        std::complex<long double> expected = std::tan(std::complex<long double>(std::stold(c.re), std::stold(c.im)));
        EXPECT_NEAR(ToDouble(t.r), static_cast<double>(expected.real()), 1e-15) << c.re << " " << c.im;
        EXPECT_NEAR(ToDouble(t.i), static_cast<double>(expected.imag()), 1e-15) << c.re << " " << c.im;
    }
    EXPECT_EQ(engine->GetError(), 0);
}

TEST_F(EngineComplexQ, TangentFarBelowTheAxisDoesNotOverflow) {
    // tan(x - iy) tends to -i; forming 1/sinh y from exp(+y) would overflow.
    ComplexQ t = engine->ComplexTanQ(C("1", "-20000"));
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_EQ(Text(t.r), "0");
    EXPECT_EQ(Text(t.i), "-1");
}

// Far from the imaginary axis tanh(x + iy) is +-1 plus an imaginary part of
// about e^(-2|x|). The kit's complex tanh spent minutes hunting for that
// part's digits at |x| = 1e6 (the differential run met tanh((-3.936e22) root
// pi)); the engine gives it at once. Expected values from mpmath at 50
// digits, tanh(mpc(x, y)); below the kit's range (2^-16639) the part is 0.
TEST_F(EngineComplexQ, HyperbolicTangentFarFromTheAxisIsPlusOrMinusOne) {
    struct TanhCase {
        const char *re, *im;
        const char* real;
        double imag;
    };
    const TanhCase cases[] = {
        {"70", "2", "1", -2.3921316904995533200829398913781e-61},
        {"65", "-1", "1", -6.3307229840605396822199301579376e-57},
        {"-300", "0.5", "-1", 4.4604635951759833905647365745776e-261},
        {"1E6", "3", "1", 0},
        {"-8411360.27267899911175432", "13099917.4635256379934105", "-1", 0},
    };
    for (const TanhCase& c : cases) {
        const ComplexQ t = engine->ComplexTanhQ(C(c.re, c.im));
        EXPECT_EQ(engine->GetError(), 0) << c.re;
        EXPECT_EQ(Text(t.r), c.real) << c.re;
        EXPECT_NEAR(ToDouble(t.i) / (c.imag == 0 ? 1 : c.imag), c.imag == 0 ? 0 : 1, 1e-14) << c.re << " " << Text(t.i);
    }
    // Near the axis the values are the kit's own: tanh(1 + 2i) by mpmath,
    // 1.1667362572409199... - 0.24345820118572525...i.
    const ComplexQ near = engine->ComplexTanhQ(C("1", "2"));
    EXPECT_NEAR(ToDouble(near.r), 1.1667362572409199, 1e-15);
    EXPECT_NEAR(ToDouble(near.i), -0.24345820118572525, 1e-15);
}

struct FactorialCase {
    const char* n;
    const char* expected;
};

TEST_F(EngineComplexQ, Factorial) {
    const FactorialCase cases[] = {{"5", "120"}, {"5.7", "120"}, {"0", "1"}, {"0.5", "1"}, {"-3", "1"},
                                   {"20", "2432902008176640000"}};
    for (const FactorialCase& c : cases) {
        ComplexQ out;
        const QNumber n = Q(c.n);
        engine->FactorialQ(&out, &n);
        EXPECT_EQ(Text(out.r), c.expected) << c.n;
        EXPECT_EQ(Text(out.i), "0");
    }
    EXPECT_EQ(engine->GetError(), 0);
}

TEST_F(EngineComplexQ, FactorialRefusesHugeArguments) {
    // The product runs once per unit: an argument of 10^9 would never finish.
    ComplexQ out;
    const QNumber n = Q("1e9");
    engine->FactorialQ(&out, &n);
    EXPECT_EQ(engine->GetError(), kErrInvalidParameter);
    EXPECT_EQ(Text(out.r), "0");
    engine->ClearError();
    const QNumber limit = Q("1500");
    engine->FactorialQ(&out, &limit);
    EXPECT_EQ(engine->GetError(), 0);
    const std::string digits = Text(out.r, 6);  // 1500! = 4.81199...e4114
    EXPECT_EQ(digits.substr(0, 6), "481200");
    EXPECT_EQ(digits.size(), 4115u);
}

TEST_F(EngineComplexQ, PermutationsAndCombinations) {
    ComplexQ out;
    const QNumber five = Q("5"), two = Q("2");
    engine->PermutationsQ(&out, &five, &two);
    EXPECT_EQ(Text(out.r), "20");
    engine->CombinationsQ(&out, &five, &two);
    EXPECT_EQ(Text(out.r), "10");
    const QNumber big = Q("2000"), small = Q("-1000");
    engine->CombinationsQ(&out, &big, &two);
    EXPECT_EQ(engine->GetError(), kErrInvalidParameter);
    engine->ClearError();
    const QNumber thousand = Q("1000");
    engine->PermutationsQ(&out, &thousand, &small);  // n - r = 2000
    EXPECT_EQ(engine->GetError(), kErrInvalidParameter);
}

}  // namespace
