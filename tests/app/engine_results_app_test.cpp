// Numbers at the edges of the engine, met on the scientific page as a user
// meets them: keys tapped where the keyboard shows them (else pressed as the
// desktop keyboard would), text typed one key event per character, choices
// made on the toolbar. Expected values are worked by hand or come from
// Python's mpmath (the call is given beside each).
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine_results_driver.h"
#include "keyboard/key_codes.h"
#include "shell/settings_store.h"
#include "ui/event.h"
#include "ui/label.h"

using namespace KeyCode;

// n! is gamma(n + 1) between the whole numbers; the poles have no value.
TEST_F(EngineResultsAppTest, FactorialOfAFractionIsTheGammaFunction) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"5.23!", "= 178.50732778544229114"},     // mpmath.gamma(6.23) = 178.507327785442291141852...
        {"3.5!", "= 11.631728396567448929"},      // mpmath.gamma(4.5) = 11.6317283965674489291442...
        {"0.5!", "= 0.8862269254527580136"},      // mpmath.gamma(1.5) = 0.886226925452758013649083...
        {"(-10.9)!", "= 0.0000035426845530808"},  // mpmath.gamma(-9.9) = 3.54268455308083426267e-6
        {"(-0.5)!", "= 1.7724538509055160273"},   // mpmath.gamma(0.5) = 1.77245385090551602729816...
        {"5!", "= 120"},
        {"(-3)!", "Invalid parameter(s)"},
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.shown) << c.text;
}

// The remainder keeps the divisor's sign and is smaller than it: a = q b + r
// with q = floor(a / b), worked by hand.
TEST_F(EngineResultsAppTest, ModWithANegativeDivisorLeavesTheFlooredRemainder) {
    struct Case {
        const char* a;
        const char* b;
        const char* shown;
    } cases[] = {
        {"(-21)", "(-9)", "= -3"}, {"(-7)", "(-3)", "= -1"}, {"(-1)", "(-7)", "= -1"},
        {"(-7)", "3", "= 2"},      {"7", "(-3)", "= -2"},    {"21", "(-7)", "= 0"},
        {"7", "3", "= 1"},
    };
    for (const Case& c : cases) {
        tapKey(KeyClear);
        typeText(c.a);
        tapKey(KeyMod);
        typeText(c.b);
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
        EXPECT_EQ(led().expressionView()->resultText(), c.shown) << c.a << " mod " << c.b;
    }
}

// Fault: a complex argument or result of a circular function was in
// radians under DEG (sin(i) gave sinh(1)i = 1.1752i). It is in the unit the
// strip shows, as a real one is. mpmath, 40 digits (the display shows ten):
//   sin(1j*pi/180)              = 0.01745417862959511118314819054877183277524j
//   cos((1+1j)*pi/180)          = 0.9999999845347045971648162697901212783338
//                                 - 0.0003046174194726420405104251593241864188245j
//   asin(mpc(1,1))*180/pi       = 38.17270762701224749346830133285023511433
//                                 + 60.80658194964371355690808058256698342626j
//   asin(2)*180/pi              = 90 - 75.45612929021689200410012580776119479962j
//     (the engine takes the other side of the cut: 90 + 75.456...i, as it
//     gave pi/2 + 1.3169...i in radians)
//   sin(1j*pi/200), in GRAD     = 0.01570860924001578188088537191656522673145j
//   sin(1j), in RAD             = 1.175201193643801456882381850595600815156j
TEST_F(EngineResultsAppTest, ComplexTrigonometryIsInTheUnitTheStripShows) {
    pick(1, 0);  // DEG
    ASSERT_EQ(angleShown(), "DEG");
    std::vector<std::pair<std::string, std::string>> shown;
    for (const char* text : {"sin(i)", "cos(1+i)", "asin(1+i)", "asin(2)"}) shown.emplace_back(text, typed(text));
    pick(1, 2);  // GRAD
    shown.emplace_back("sin(i) GRAD", typed("sin(i)"));
    pick(1, 1);  // RAD
    shown.emplace_back("sin(i) RAD", typed("sin(i)"));
    std::string all;
    for (const auto& [text, result] : shown) all += text + " " + result + "\n";
    EXPECT_EQ(all,
              "sin(i) = 0.017454179i\n"
              "cos(1+i) = 0.999999985-0.000304617i\n"
              "asin(1+i) = 38.17270763+60.80658195i\n"
              "asin(2) = 90+75.45612929i\n"
              "sin(i) GRAD = 0.015708609i\n"
              "sin(i) RAD = 1.175201194i\n");
}

// A complex trigonometric value is worked in radians for that one function;
// the user's DEG stays, in the engine and on the toolbar.
TEST_F(EngineResultsAppTest, ComplexTrigonometryLeavesTheAngleModeAlone) {
    pick(1, 0);  // DEG
    ASSERT_EQ(angleShown(), "DEG");
    for (const char* complexCall : {"sin(i*pi/4)", "asin(2)", "acos(3)", "atan(2i)"}) {
        SCOPED_TRACE(complexCall);
        typed(complexCall);
        EXPECT_EQ(typed("sin(30)"), "= 0.5");
        EXPECT_EQ(angleShown(), "DEG");
        EXPECT_EQ(SettingsDictionary->getInt(kSetting_ModeTrigonom), 144);
    }
    // RPN: asin 2 is refused, and 30 sin is still in degrees.
    pick(0, 2);
    tapKeys({KeyClear, 2, KeyAsin});
    tapKeys({KeyClear, 3, 0, KeySin});
    EXPECT_EQ(rpnTop(), "0.5");
    EXPECT_EQ(angleShown(), "DEG");
}

// "=" after an operator with no second number takes the first as the second,
// and a further "=" repeats the operation: worked by hand.
TEST_F(EngineResultsAppTest, EqualsAfterAnOperatorUsesTheFirstNumberTwice) {
    pick(0, 1);  // standard
    struct Case {
        int operatorKey;
        const char* first;
        const char* second;
    } cases[] = {
        {KeyMultiply, "4", "8"}, {KeyDivide, "1", "0.5"}, {KeyPlus, "4", "6"}, {KeyMinus, "0", "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operatorKey);
        tapKeys({KeyClear, KeyClear, 2, c.operatorKey, KeyEquals});
        EXPECT_EQ(standardShown(), c.first);
        tapKey(KeyEquals);
        EXPECT_EQ(standardShown(), c.second);
    }
}

// Rounding residue far below the working precision of the inputs is 0; a
// tiny value that is a value stays (mpmath: sin(1e-50) = 1e-50).
TEST_F(EngineResultsAppTest, ResidueOfTheWorkingPrecisionShowsAsZero) {
    pick(1, 1);  // RAD
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"sin(pi*11)", "= 0"}, {"tan(pi*100)", "= 0"}, {"e^(i*pi)", "= -1"}, {"cos(pi/2)", "= 0"},
        {"sin(pi)", "= 0"},    {"tan(7*pi)", "= 0"},   {"0.1+0.2-0.3", "= 0"},
        {"sin(1E-50)", "= 1E-50"}, {"1E-70+1E-70", "= 2E-70"},
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.shown) << c.text;
}

// A tiny imaginary part is rounding residue only when it is negligible
// against the real part: beside a real part that is 0 it is the value
// (mpmath: sin(1e-70j) = 1.0e-70j, sinh(1e-70j) = 1.0e-70j, tan(2e-70j) =
// 2.0e-70j, cos(pi + 1j) = -1.54308063481524377847790562075 + 0j). In DEG
// the complex argument is in degrees, as a real one is (mpmath:
// sin(1e-70j*pi/180) = 1.74532925199432957692369076849e-72j).
TEST_F(EngineResultsAppTest, TinyImaginaryPartOfATinyArgumentIsKept) {
    struct Case {
        int angleRow;  // 0 DEG, 1 RAD
        const char* text;
        const char* shown;
    } cases[] = {
        {1, "sin(1E-70*i)", "= 1E-70i"},  {1, "sinh(1E-70*i)", "= 1E-70i"},
        {1, "tan(2E-70*i)", "= 2E-70i"},  {0, "sin(1E-70*i)", "= 1.745329252E-72i"},
        {1, "cos(pi+i)", "= -1.5430806348152437785"}, {1, "sin(pi*11)", "= 0"},
    };
    for (const Case& c : cases) {
        pick(1, c.angleRow);
        EXPECT_EQ(typed(c.text), c.shown) << c.text;
    }
}

// A factorial within its rounding of a negative whole number is at a pole of
// the gamma function: pi/(-1)/pi% is -100 and 5-0.52071E7 is -5207095
// (worked by hand), no value.
TEST_F(EngineResultsAppTest, FactorialAtAPoleReachedThroughRoundingHasNoValue) {
    pick(1, 1);  // RAD
    EXPECT_EQ(typed("(pi/(-1)/pi%)!"), "Invalid parameter(s)");
    EXPECT_EQ(typed("(5-0.52071E7)!"), "Invalid parameter(s)");
}

// log typed or pasted is the base-10 logarithm; the e that the e^x key puts
// in is a factor, as pi is (mpmath: 2*e**3 = 40.17107384637533548185...).
TEST_F(EngineResultsAppTest, TypedLogAndTheEOfTheExponentialKey) {
    EXPECT_EQ(typed("log(100)"), "= 2");
    EXPECT_EQ(typed("log(1000)+lg(10)"), "= 4");
    tapKeys({KeyClear, 2, KeyEPower, 3, KeyEquals});
    EXPECT_EQ(led().expressionView()->resultText(), "= 40.171073846375335482");
}

// Mended: the RPN input line cut a long number at its end with "…", hiding
// the digits being typed; it shows their end now, as a typewriter would.
TEST_F(EngineResultsAppTest, TheRpnInputLineShowsTheDigitsBeingTyped) {
    pick(0, 2);
    const std::string digits = "123456789012345678901234567890123";
    typeText(digits);
    host->advance(0.1);
    host->snapshot();
    // Shown with its group marks: "12,345,678,901,234,567,890".
    const std::string shown = rpnTop();
    ASSERT_EQ(digitsOf(shown), digits);
    const ui::Label* row = nullptr;
    std::function<void(ui::View&)> find = [&](ui::View& v) {
        if (auto* label = dynamic_cast<ui::Label*>(&v); label && !label->isHidden() && label->text() == shown) row = label;
        for (const auto& sub : v.subviews()) find(*sub);
    };
    find(*led().rpnView());
    ASSERT_NE(row, nullptr);
    const auto lines = row->displayLayout().block.lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(digitsOf(lines.front()).ends_with("90123")) << lines.front();
}

// A power is as large as any other result may be: the calculator holds
// numbers up to about 1E4855, and "^" and e^x fail only beyond that, as
// products do. Expected values from Python's mpmath at 50 digits
// (mpmath.power(10, 384); power(mpf('9.964342'), mpf('326.5438')) =
// 1.08945214707969786650335728e326; exp(mpf('886.4952607')) =
// 9.99999897292416927497461392934e384; power(mpf('2.5E-500'), -2) = 1.6e999),
// rounded to the twenty digits the line shows.
TEST_F(EngineResultsAppTest, PowersReachTheCalculatorsWholeRange) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"10^384", "= 1E384"},
        {"1E200*1E184", "= 1E384"},  // a product already came this far
        {"9.964342^326.5438", "= 1.0894521470796978665E326"},
        {"e^886.4952607", "= 9.999998972924169275E384"},
        {"2.5E-500^(-2)", "= 1.6E999"},
        {"10^4000", "= 1E4000"},
        // Past the largest number, a power fails as a product does.
        {"10^5000", "Overflow error"},
        {"1E4000*1E1000", "Overflow error"},
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.shown) << c.text;
}

// Mended: the same overflow had two messages, "Invalid parameter(s)" for
// 10^4856 and 1E4855*10 and "Overflow error" for a typed 1E4900 and
// 1E4932*10; 1/0 said "Invalid parameter(s)" too. Every number past the
// largest the calculator holds (2^16128, about 1.0275E4855; by hand,
// log10(2^16128) = 4855.0118) says "Overflow error", whatever made it, and a
// division by zero says what it is.
TEST_F(EngineResultsAppTest, OneOverflowHasOneMessageAndADivisionByZeroSaysSo) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"10^4856", "Overflow error"},  {"1E4855*10", "Overflow error"},  {"1E4900", "Overflow error"},
        {"1E4932*10", "Overflow error"}, {"-10^4856", "Overflow error"},  {"1.03E4855", "Overflow error"},
        {"1E4855+1E4855", "Overflow error"},
        // ln(2^16128) = 11179.0777...: e^11180 lies past it.
        {"e^11180", "Overflow error"},
        {"1/0", "Division error"},      {"5/(2-2)", "Division error"},
        // Still in range: 1.02E4855 and e^11179.
        {"1.02E4855", "= 1.02E4855"},
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.text), c.shown) << c.text;
    // e^11179 still has its value: mpmath.exp(11179) = 9.50633679128737268882...E4854.
    EXPECT_EQ(typed("e^11179").rfind("= 9.5063367912873726888", 0), 0u) << typed("e^11179");
}

// Mended: circular functions of huge arguments showed wrong numbers without
// a word: cos(1E150) in DEG was 1 (right 0.173648..., as 10^k mod 360 = 280
// for k >= 3), cos(1E100) in DEG was wrong in the fourth digit, and in RAD
// sin(1E150) was 0 and cos(1E150) 1. The angle is the decimal typed. mpmath
// at 17000 bits, rounded to the digits shown: cos(radians(280)) =
// 0.1736481776669303488 517..., sin(mpf(10)**150) = -0.9507438768330459768 719...,
// cos(mpf(10)**150) = -0.3099775486458170915 884...; 10^150 grads are whole turns.
TEST_F(EngineResultsAppTest, HugeAnglesAreTheDecimalsTyped) {
    pick(1, 0);  // DEG
    ASSERT_EQ(angleShown(), "DEG");
    EXPECT_EQ(typed("cos(1E150)"), "= 0.1736481776669303489");
    EXPECT_EQ(typed("cos(1E100)"), "= 0.1736481776669303489");
    pick(1, 1);  // RAD
    ASSERT_EQ(angleShown(), "RAD");
    EXPECT_EQ(typed("sin(1E150)"), "= -0.9507438768330459769");
    EXPECT_EQ(typed("cos(1E150)"), "= -0.3099775486458170916");
    pick(1, 2);  // GRAD
    ASSERT_EQ(angleShown(), "GRA");
    EXPECT_EQ(typed("cos(1E150)"), "= 1");
    EXPECT_EQ(typed("sin(1E150)"), "= 0");
}

// A class of huge angles and of numbers near the largest rather than a few:
// circular functions of random decimals from 1E2 to 1E4850 in the three
// angle modes, and products, sums, quotients, powers, e^x and typed numbers
// around the largest number, made by engine_edges_check.py from a fixed
// seed, typed on the expression line one key event a character, and the
// result lines handed back to the same script, which works them exactly
// (fractions) and in mpmath with the bits the arguments need.
TEST_F(EngineResultsAppTest, RandomHugeAnglesAndOverflowsAgreeWithMpmath) {
    const std::string report = typedAndChecked(20261213, 60);
    std::cout << report;
    EXPECT_NE(report.find("checked 60 disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

// Mended: fnInt of f+f+f+f+f, f = sin(x)*cos(x)^2/(1+x^2), said
// "Integration error" where fnInt(5*(f)) gave the value: each evaluation was
// charged by the text's length, so the longer text ran out of evaluations
// the same integral needs. mpmath.quad(5*f, linspace(0, 100, 201)) at 40
// digits = 1.2812587397225402899 235...
TEST_F(EngineResultsAppTest, AnIntegrandWrittenOutLongIntegratesAsWrittenShort) {
    const std::string f = "sin(x)*cos(x)^2/(1+x^2)";
    pick(1, 1);  // RAD
    EXPECT_EQ(typed("fnInt(5*(" + f + ");x;0;100)"), "= 1.2812587397225402899");
    EXPECT_EQ(typed("fnInt(" + f + "+" + f + "+" + f + "+" + f + "+" + f + ";x;0;100)"), "= 1.2812587397225402899");
}

// The class: oscillating integrands written out as sums of one to seven
// copies of themselves, each typed again written short (k*(g)), made by
// engine_edges_check.py from a fixed seed: the long form shows what the short
// one shows, and a value is k times mpmath.quad of one copy (40 digits) to
// every digit shown, whatever the length of the text.
TEST_F(EngineResultsAppTest, IntegrandsWrittenOutLongAgreeWithMpmath) {
    const std::string report = typedAndChecked(20261213, 5, "integrals");
    std::cout << report;
    EXPECT_NE(report.find("checked 5 disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

// The calculus functions and the angle mode, as docs/calculation-rules.md
// states them: fnInt and fnDeriv work in radians in every mode and leave the
// mode as it was; fnRoot, fnEval and fnSum read their expression in the mode
// shown. mpmath, 30 digits:
//   1 - cos(90)                       = 1.44807361612917015236547731440
//   quad(sin, [0, pi])                = 2
//   diff(sin, 0)                      = 1
//   findroot(lambda x: cos(x*pi/180), 90) = 90
//   sin(30*pi/180)                    = 0.5
TEST_F(EngineResultsAppTest, CalculusWorksInRadiansAndTheOthersInTheModeShown) {
    pick(1, 0);  // DEG
    ASSERT_EQ(angleShown(), "DEG");
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"fnInt(sin(x);x;0;90)", "= 1.4480736161291701524"},
        {"fnInt(sin(x);x;0;pi)", "= 2"},
        {"fnDeriv(sin(x);x;0)", "= 1"},
        {"fnRoot(cos(x);x;0;100)", "= 90"},
        {"fnEval(sin(x);x;30)", "= 0.5"},
        {"fnSum(sin(x);x;30;30)", "= 0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typed(c.text), c.shown) << c.text;
        EXPECT_EQ(angleShown(), "DEG") << "after " << c.text;
    }
    // The mode is the one shown afterwards too: sin(30) is still a half.
    EXPECT_EQ(typed("sin(30)"), "= 0.5");
}

// Bitwise work on the scientific page is in 32-bit words (only the base
// conversion page picks a word), by hand: not(1) = 2^32 - 2, 1 shl 31 =
// 2^31, and the unsigned word of -1 xor 0 is 2^32 - 1.
TEST_F(EngineResultsAppTest, BitwiseWorkOnThisPageIsIn32BitWords) {
    EXPECT_EQ(typed("not(1)"), "= 4,294,967,294");
    EXPECT_EQ(typed("1 shl 31"), "= 2,147,483,648");
    EXPECT_EQ(typed("1 shl 32"), "= 0");
}
