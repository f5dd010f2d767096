// Extended-precision complex wrappers, the complex tangent and the counting
// operations.
#include <complex>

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

TEST_F(EngineComplexQ, DivisionByZeroReportsAndReturnsTheKitValue) {
    ComplexQ r = engine->ComplexDivQ(C("1"), C("0"));
    EXPECT_EQ(engine->GetError(), kErrInvalidParameter);
    EXPECT_EQ(r.r.w[1], kQExponentMax);  // the largest value
}

TEST_F(EngineComplexQ, LeftoverKitFaultTaintsLaterWrappers) {
    qseterror(kQOverflow);
    ComplexQ r = engine->ComplexAddQ(C("1"), C("1"));
    EXPECT_EQ(Text(r.r), "2");
    EXPECT_EQ(engine->m_nError, kErrInvalidParameter);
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
