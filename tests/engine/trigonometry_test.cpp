// Circular and hyperbolic rows in the three angle modes, the right-angle test
// of the tangent and the switch to radians on complex values.
#include "test_support.h"

using namespace engine_test;

namespace {

class EngineTrigonometry : public EngineTest {};

struct AngleCase {
    int mode;
    const char* text;
    Outcome expected;
};

TEST_F(EngineTrigonometry, AngleModes) {
    const AngleCase cases[] = {
        {kAngleDegrees, "sin 30", Value("0.5")},
        {kAngleDegrees, "cos 60", Value("0.5")},
        {kAngleDegrees, "tan 45", Value("1")},
        {kAngleDegrees, "asin 0.5", Value("30")},
        {kAngleDegrees, "atan 1", Value("45")},
        {kAngleDegrees, "acos 0", Value("90")},
        {kAngleDegrees, "sec 60", Value("2")},
        {kAngleDegrees, "csc 30", Value("2")},
        {kAngleDegrees, "asec 2", Value("60")},
        {kAngleDegrees, "acsc 2", Value("30")},
        {kAngleDegrees, "tan 90", Error(kErrInvalidParameter)},
        {kAngleDegrees, "tan(0-90)", Error(kErrInvalidParameter)},
        {kAngleDegrees, "tan 180", Value("0")},
        {kAngleGrads, "sin 100", Value("1")},
        {kAngleGrads, "acos 0", Value("100")},
        {kAngleGrads, "tan 100", Error(kErrInvalidParameter)},
        {kAngleGrads, "tan 50", Value("1")},
        {kAngleRadians, "sin(pi/6)", Value("0.5")},
        {kAngleRadians, "asin 1", Value("1.57079632679489661923132169164")},
        {kAngleRadians, "tan(pi/2)", Error(kErrInvalidParameter)},
        {kAngleRadians, "tan(pi/4)", Value("1")},
        {kAngleRadians, "csc 0", Error(kErrInvalidParameter)},
        // Whole quarter turns are exact: no residue of the rounded pi.
        {kAngleDegrees, "sin 180", Value("0")},
        {kAngleDegrees, "cos 90", Value("0")},
        {kAngleDegrees, "sin(0-90)", Value("-1")},
        {kAngleDegrees, "cos 540", Value("-1")},
        {kAngleDegrees, "tan 270", Error(kErrInvalidParameter)},
        {kAngleDegrees, "tan(0-180)", Value("0")},
        {kAngleDegrees, "sec 90", Error(kErrInvalidParameter)},
        {kAngleDegrees, "csc 180", Error(kErrInvalidParameter)},
        {kAngleDegrees, "csc 90", Value("1")},
        {kAngleDegrees, "sin 9e30", Value("0")},
        {kAngleGrads, "sin 200", Value("0")},
        {kAngleGrads, "cos 300", Value("0")},
        {kAngleRadians, "sin pi", Value("0")},
        {kAngleRadians, "cos(pi/2)", Value("0")},
        {kAngleRadians, "sin(3*pi/2)", Value("-1")},
        {kAngleRadians, "sin 3.14159", Value("0.00000265358979323534841747262980242")},
    };
    for (const AngleCase& c : cases) {
        engine->SetAngleMode(c.mode);
        EXPECT_EQ(Eval(c.text), c.expected) << c.text << " in mode " << c.mode;
        EXPECT_EQ(engine->m_nAngleMode, c.mode) << c.text;  // real values keep the mode
    }
}

// A huge angle is the decimal typed: whole turns come off it exactly in
// degrees and grads (10^k mod 360 = 280 for k >= 3, 10^k mod 400 = 0 for
// k >= 4) and with enough bits of pi in radians, not from what its rounding
// to 336 bits leaves (cos 1E150 was 1 in DEG, sin 1E150 0 in RAD). mpmath at
// 17000 bits, 30 digits: e.g. cos(mpf(10)**150 * pi / 180),
// sin(mpf(10)**150).
TEST_F(EngineTrigonometry, HugeAnglesAreTheDecimalsTyped) {
    const AngleCase cases[] = {
        {kAngleDegrees, "cos 1e150", Value("0.173648177666930348851716626769")},
        {kAngleDegrees, "cos 1e100", Value("0.173648177666930348851716626769")},
        {kAngleDegrees, "cos 3.5e19", Value("0.173648177666930348851716626769")},  // 35 * 280 = 80 (mod 360)
        {kAngleDegrees, "sin(0-1e150)", Value("0.98480775301220805936674302459")},
        {kAngleDegrees, "tan 1e150", Value("-5.67128181961770953099441843986")},
        {kAngleDegrees, "sin 9e150", Value("0")},                         // 9 * 280 = 0 (mod 360)
        {kAngleDegrees, "tan 100000000000000000170", Error(kErrInvalidParameter)},  // 280 + 170 = 90
        {kAngleDegrees, "sin 100000000000000000170", Value("1")},
        {kAngleGrads, "cos 1e150", Value("1")},
        {kAngleGrads, "sin 1e150", Value("0")},
        {kAngleRadians, "sin 1e150", Value("-0.950743876833045976871927200457")},
        {kAngleRadians, "cos 1e150", Value("-0.309977548645817091588371813827")},
        {kAngleRadians, "sin 1e4800", Value("-0.963006474342636963483137321193")},
        {kAngleRadians, "sin 12345678901234567890123", Value("-0.420582859106572470277694336825")},
    };
    for (const AngleCase& c : cases) {
        engine->SetAngleMode(c.mode);
        EXPECT_EQ(Eval(c.text), c.expected) << c.text << " in mode " << c.mode;
    }
}

TEST_F(EngineTrigonometry, TangentAtARightAngleRemovesItsOperand) {
    Applied a = Apply("tan", {C("7"), C("90")});
    EXPECT_EQ(a.error, kErrInvalidParameter);
    ASSERT_EQ(a.operands.size(), 1u);
    EXPECT_EQ(Text(a.operands[0].r), "7");
}

// A complex result is in the mode's unit, both parts (mpmath: asin(2)*180/pi
// = 90 - 75.4561292902168920041001258078i; the engine's side of the cut
// gives +75.456...i).
TEST_F(EngineTrigonometry, ComplexResultIsInTheModesUnitAndTheModeStays) {
    engine->SetAngleMode(kAngleDegrees);
    Outcome asin2 = Eval("asin 2");
    EXPECT_EQ(asin2.error, 0);
    EXPECT_EQ(asin2.re, "90");
    EXPECT_EQ(asin2.im, "75.4561292902168920041001258078");
    EXPECT_NE(asin2.im, "0");
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);
    EXPECT_EQ(Eval("sin 30"), Value("0.5"));  // still degrees
}

// A complex argument is in the mode's unit, both parts (mpmath:
// sin((1+1j)*pi/180) = 0.0174550646583 + 0.0174515202736j to 12 digits).
TEST_F(EngineTrigonometry, ComplexArgumentIsInTheModesUnit) {
    engine->SetAngleMode(kAngleDegrees);
    EXPECT_EQ(Eval("sin(1+i)", 10, 12), Value("0.0174550646583", "0.0174515202736"));
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);
    EXPECT_EQ(Eval("sin(1+i)+sin(30)", 10, 12), Value("0.517455064658", "0.0174515202736"));
}

// An imaginary part negligible against the real part at the working
// precision (336 bits) is rounding residue: the argument is real, in the
// angle mode.
TEST_F(EngineTrigonometry, NegligibleImaginaryPartCountsAsReal) {
    engine->SetAngleMode(kAngleDegrees);
    Applied a = Apply("sin", {C("30", "1e-100")});
    EXPECT_EQ(a.error, 0);
    EXPECT_EQ(Text(a.operands[0].r), "0.5");
    EXPECT_TRUE(qiszero(&a.operands[0].i));
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);
}

// A tiny imaginary part beside a real part that is 0 or comparably tiny is a
// value: sin(1E-70 i) is i sinh(1E-70), not 0. Expected values from mpmath
// at 40 digits: sin(1e-70j), sinh(1e-70j), tan(2e-70j), csc(1e-70j),
// cosh(1e-70j), sin(1e-70+1e-70j), in degrees sin(1e-70j*pi/180) and
// sin((30+1e-70j)*pi/180) (a complex argument is in the mode's unit too),
// asinh(1e-70)*180/pi for asin(1e-70j) in degrees, asinh(1e-70j).
TEST_F(EngineTrigonometry, TinyImaginaryPartOfATinyValueIsKept) {
    // mpmath's decimals as the kit writes them out at 30 digits.
    auto mp = [](const char* re, const char* im = "0") { return Value(Text(Q(re), 30), Text(Q(im), 30)); };
    struct Case {
        int mode;
        const char* text;
        Outcome expected;
    } cases[] = {
        {kAngleRadians, "sin(1e-70*i)", mp("0", "1e-70")},
        {kAngleDegrees, "sin(1e-70*i)", mp("0", "1.745329251994329576923690768488612713443e-72")},
        {kAngleGrads, "sinh(1e-70*i)", mp("0", "1e-70")},
        {kAngleRadians, "tan(2e-70*i)", mp("0", "2e-70")},
        {kAngleRadians, "csc(1e-70*i)", mp("0", "-1e70")},
        {kAngleRadians, "cosh(1e-70*i)", mp("1")},
        {kAngleRadians, "sin(1e-70+1e-70*i)", mp("1e-70", "1e-70")},
        {kAngleDegrees, "sin(30+1e-70*i)", mp("0.5", "1.511499470195181542161731881368463110237e-72")},
        {kAngleDegrees, "asin(1e-70*i)", mp("0", "5.729577951308232087679815481410517033241e-69")},
        {kAngleRadians, "asinh(1e-70*i)", mp("0", "1e-70")},
    };
    for (const Case& c : cases) {
        engine->SetAngleMode(c.mode);
        EXPECT_EQ(Eval(c.text), c.expected) << c.text << " in mode " << c.mode;
        EXPECT_EQ(engine->m_nAngleMode, c.mode) << c.text;
    }
}

TEST_F(EngineTrigonometry, HyperbolicRowsIgnoreTheAngleMode) {
    for (int mode : {kAngleDegrees, kAngleRadians, kAngleGrads}) {
        engine->SetAngleMode(mode);
        EXPECT_EQ(Eval("sinh 1", 10, 20), Value("1.1752011936438014569")) << mode;
        EXPECT_EQ(Eval("asinh(sinh 1)"), Value("1")) << mode;
        EXPECT_EQ(Eval("csch 1*sinh 1"), Value("1")) << mode;
        EXPECT_EQ(Eval("acsch(csch 1)"), Value("1")) << mode;
        EXPECT_EQ(Eval("sech 0"), Value("1")) << mode;
        EXPECT_EQ(Eval("asech 1"), Value("0")) << mode;
        EXPECT_EQ(Eval("tanh 0+cosh 0"), Value("1")) << mode;
        EXPECT_EQ(engine->m_nAngleMode, mode);
    }
}

TEST_F(EngineTrigonometry, InverseHyperbolicOutsideTheRealDomainIsComplex) {
    Outcome acosh = Eval("acosh 0");
    EXPECT_EQ(acosh.error, 0);
    EXPECT_EQ(acosh.re, "0");
    EXPECT_EQ(acosh.im, "1.57079632679489661923132169164");
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);
}

TEST_F(EngineTrigonometry, NoOperand) {
    Applied a = Apply("cos", {});
    EXPECT_EQ(a.error, kErrSyntax);
}

}  // namespace
