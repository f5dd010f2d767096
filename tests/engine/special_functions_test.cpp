// The special-function evaluator: statistics of the data list, probability
// densities, divisors, counting and word-size functions.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "special_test_support.h"

using namespace engine_test;

namespace {

class SpecialFunctions : public SpecialTest {};

struct Case {
    const char* text;
    Expected expected;
};

class ListStatistics : public SpecialTest {
protected:
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
    }
};

TEST_F(ListStatistics, OfTheReferenceList) {
    SetList({2, 4, 4, 4, 5, 5, 7, 9});
    Check({
        {"sum(X)", Near(40)},
        {"ssq(X)", Near(232)},
        {"N(X)", Near(8)},
        {"avg(X)", Near(5)},
        {"sdv(X)", Near(2)},
        {"ssd(X)", Near(2.138089935299395)},
        {"min(X)", Near(2)},
        {"max(X)", Near(9)},
        {"avd(X)", Near(1.5)},
        {"median(X)", Near(4.5)},
        {"md(X)", Near(4)},
        {"dsq(X)", Near(32)},
        {"gm(X)", Near(4.6032155960467369)},  // 201600^(1/8)
        // A statistic of the data set takes the set's name and nothing else.
        {"avg()", Fails(kErrSyntax)},
        {"avg(5)", Fails(kErrSyntax)},
        {"avg(X)+sum(X)", Near(45)},
        {"N(X)*2", Near(16)},
    });
}

TEST_F(ListStatistics, SmallLists) {
    SetList({3, 1, 3, 1});
    Check({{"md(X)", Near(3)}, {"median(X)", Near(2)}});
    SetList({1, 2, 2, 1});
    Check({{"md(X)", Near(1)}});  // equally frequent: the first in the list
    SetList({5, 3, 3, 5, 7, 7, 7});
    Check({{"md(X)", Near(7)}});
    SetList({2, 0.0, -0.0, 1});
    Check({{"md(X)", Near(0)}});  // 0 and -0 are equal
    SetList({1, 2, 3});
    Check({{"median(X)", Near(2)}});
    SetList({2, 8, 3});
    Check({{"gm(X)", Near(3.634241185664279)}});
    SetList({-2, 8});
    Check({{"gm(X)", Fails(kErrSquareRoot)}});
    SetList({5});
    Check({{"ssd(X)", Fails(kErrDivision)}, {"sdv(X)", Near(0)}, {"median(X)", Near(5)}});
}

TEST_F(ListStatistics, EqualValuesHaveNoDeviation) {
    // m*S2 - S1^2 rounds a hair below zero here; the deviation is 0, not a
    // square root of a negative number.
    SetList({0.1, 0.1, 0.1});
    Check({{"sdv(X)", Near(0)}, {"ssd(X)", Near(0)}});
}

TEST_F(ListStatistics, NoListOrAnEmptyOne) {
    const char* const kAll[] = {"sum(X)", "ssq(X)",    "N(X)",  "avg(X)", "sdv(X)", "ssd(X)", "min(X)",
                                "max(X)", "avd(X)",    "median(X)", "md(X)", "dsq(X)", "gm(X)"};
    // Register 29 a real number, or a matrix of two columns: no list.
    for (const char* text : kAll) EXPECT_TRUE(Matches(Calc(text), Fails(kErrNoList))) << text;
    double cells[4] = {1, 2, 3, 4};
    engine->SetMatrixRegister(kStatisticsListRegister, 2, 2, cells);
    for (const char* text : kAll) EXPECT_TRUE(Matches(Calc(text), Fails(kErrNoList))) << text;

    // A list with no rows: sums are 0, everything that needs a value says
    // the data set is empty.
    SetList({});
    Check({
        {"sum(X)", Near(0)},
        {"ssq(X)", Near(0)},
        {"N(X)", Near(0)},
        {"dsq(X)", Near(0)},
        {"avg(X)", Fails(kErrEmptyDataSet)},
        {"sdv(X)", Fails(kErrEmptyDataSet)},
        {"ssd(X)", Fails(kErrEmptyDataSet)},
        {"avd(X)", Fails(kErrEmptyDataSet)},
        {"min(X)", Fails(kErrEmptyDataSet)},
        {"max(X)", Fails(kErrEmptyDataSet)},
        {"median(X)", Fails(kErrEmptyDataSet)},
        {"md(X)", Fails(kErrEmptyDataSet)},
        {"gm(X)", Fails(kErrEmptyDataSet)},
    });
}

TEST_F(ListStatistics, NonFiniteResultsAreInfinite) {
    // An odd count with a negative product has a real root: -(16^(1/3)).
    SetList({-2, 8, 1});
    Check({{"gm(X)", Near(-2.5198420997897464)}});
    SetList({1e300, 1e300});
    // A result past the double range is held as any other: 2E600.
    Check({{"sum(X)", Near(2e300)}, {"ssq(X)/1e600", Near(2)}});
    // A value beyond the double range has no place in the register.
    SetList({1, std::numeric_limits<double>::infinity()});
    Check({{"sum(X)", Fails(kErrInfiniteResult)}});
}

TEST_F(ListStatistics, TheLargestListTheEditorHolds) {
    // 0 to 999 over and over, then 999 for the last 535 places.
    std::vector<double> values(65535, 999);
    for (std::size_t i = 0; i < 65000; ++i) values[i] = static_cast<double>(i % 1000);
    SetList(values);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    Check({{"md(X)", Near(999)}, {"median(X)", Near(sorted[32767])}, {"N(X)", Near(65535)}, {"max(X)", Near(999)}});
}

TEST_F(ListStatistics, TheListIsReadNotChanged) {
    SetList({4, 1, 3});
    Calc("median(X)");
    const REG& list = engine->m_registers[kStatisticsListRegister];
    ASSERT_EQ(list.nsVal.m, 3);
    EXPECT_EQ(list.nsVal.pData[0], 4);
    EXPECT_EQ(list.nsVal.pData[1], 1);
    EXPECT_EQ(list.nsVal.pData[2], 3);
}

TEST_F(SpecialFunctions, Distributions) {
    const Case cases[] = {
        {"PoissonPDF(2;3)", Near(0.22404180765538775, 1e-15)},
        {"BinomialPDF(2;4;0.5)", Near(0.375, 1e-15)},
        {"GeoPDF(3;0.5)", Near(0.125, 1e-15)},
        {"RayPDF(1;1)", Near(0.6065306597126334, 1e-15)},
        {"GausPDF(0;0;1)", Near(0.3989422804014327, 1e-15)},
        {"GammaPDF(2;2;1)", Near(0.2706705664732254, 1e-15)},
        // A shape that is not whole divides by the gamma function (mpmath:
        // e^-1 / gamma(2.5)); a large one from logarithms (mpmath:
        // exp(999.5 ln 1000 - 1000 - ln gamma(1000.5))).
        {"GammaPDF(1;2.5;1)", Near(0.27673833161372980, 1e-15)},
        {"GammaPDF(1000;1000.5;1)", Near(0.012616188273630138, 1e-9)},
        {"PoissonPDF(0;2)", Near(0.1353352832366127, 1e-15)},
        {"BinomialPDF(0;3;0)", Near(1)},
        // Missing arguments: -56 for the discrete densities and GammaPDF,
        // a syntax error for RayPDF and GausPDF.
        {"PoissonPDF(2)", Fails(kErrInvalidParameter)},
        {"BinomialPDF(2;4)", Fails(kErrInvalidParameter)},
        {"GammaPDF(2;2)", Fails(kErrInvalidParameter)},
        {"GeoPDF(3)", Fails(kErrInvalidParameter)},
        {"RayPDF(1)", Fails(kErrParenthesis)},
        {"GausPDF(0;0)", Fails(kErrParenthesis)},
        // Parameter checks.
        {"PoissonPDF(0-1;3)", Fails(kErrInvalidParameter)},
        {"PoissonPDF(2;0)", Fails(kErrInvalidParameter)},
        {"BinomialPDF(5;4;0.5)", Fails(kErrInvalidParameter)},
        {"BinomialPDF(2;4;1.5)", Fails(kErrInvalidParameter)},
        {"GammaPDF(0-2;2;1)", Fails(kErrInvalidParameter)},
        {"GeoPDF(3;2)", Fails(kErrInvalidParameter)},
        {"RayPDF(1;0)", Fails(kErrInvalidParameter)},
        {"GausPDF(0;0;0)", Fails(kErrInvalidParameter)},
        // An argument beyond those the density takes is refused, never left
        // unread; one with no real value says so first.
        {"PoissonPDF(2;3;4)", Fails(kErrSyntax)},
        {"PoissonPDF(2;3;sqrt(0-1))", Fails(kErrComplexNotSupported)},
        // Large counts: the factor-by-factor products would overflow or
        // vanish; the densities are ordinary numbers.
        {"PoissonPDF(200;100)", Near(4.716970602793046e-19, 1e-9)},
        {"BinomialPDF(100;200;0.5)", Near(0.05634847900925642, 1e-9)},
        {"BinomialPDF(500;1000;0.5)", Near(0.0252250181783608, 1e-9)},
        // Huge counts end at once instead of looping for ever.
        {"PoissonPDF(1e18;1)", Near(0)},
        {"BinomialPDF(1e17;1e18;0.5)", Near(0)},
        // A density that is not finite.
        {"GammaPDF(0;0.5;1)", Fails(kErrInfiniteResult)},
        // The first success comes at trial 1 at the earliest.
        {"GeoPDF(0;1)", Fails(kErrInvalidParameter)},
    };
    for (const Case& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
}

TEST_F(SpecialFunctions, DivisorsCountingAndWords) {
    const Case cases[] = {
        {"gcd(12;18)+1", Near(7)},
        {"gcd(12;18;30)", Near(6)},
        {"gcd(12)", Fails(kErrParenthesis)},
        {"gcd(4;;6)", Fails(kErrParenthesis)},  // an empty argument ends the list
        {"gcd(4;6;;9)", Near(2)},
        {"gcd(2.5;5)", Fails(kErrInvalidType)},
        {"lcm(4;6;10)", Near(60)},
        {"lcm(2.5;3)", Fails(kErrLcm)},
        {"ncr(5;0)", Near(1)},
        {"ncr(5;5)", Near(1)},
        {"ncr(5;2)", Near(10)},
        {"ncr(2;3)", Fails(kErrInvalidArguments)},
        {"ncr(5;0-1)", Fails(kErrInvalidArguments)},
        {"ncr(5.5;2)", Fails(kErrInvalidType)},
        {"ncr(5;2.5)", Fails(kErrInvalidType)},
        {"ncr(5)", Fails(kErrParenthesis)},
        {"npr(5;2)", Near(20)},
        {"npr(2000;1)", Fails(kErrInvalidParameter)},  // the factorials' bound
        {"fib(10)", Near(55)},
        {"fib(1024)", Fails(kErrOutOfRange)},
        {"fib(2.5)", Fails(kErrNotWholeNumber)},
        {"fib(sqrt(0-1))", Fails(kErrComplexNotSupported)},
        {"fib()", Fails(kErrParenthesis)},
        {"ran(1;1)", Near(1)},
        {"ran(1)", Fails(kErrParenthesis)},
        {"module(3)", Near(0)},
        {"module()", Fails(kErrParenthesis)},
        {"gcd(gcd(8;12);6)", Near(2)},  // calls nest through the arguments
        {"gcd(2*3;9)", Near(3)},
    };
    for (const Case& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;

    const double r = Calc("ran(3;1)").re;
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 3);
}

// atan2(y; x), the angle of the point (x, y), in every quadrant, on both
// axes and at the origin, in each angle mode. Expected values from mpmath:
// atan2(y, x), degrees(atan2(y, x)) and atan2(y, x) * 200 / pi.
TEST_F(SpecialFunctions, TheAngleOfAPointInEveryQuadrantAndAngleMode) {
    struct AngleCase {
        const char* text;
        double radians, degrees, grads;
    };
    const AngleCase cases[] = {
        {"atan2(4;3)", 0.92729521800161223, 53.130102354155979, 59.03344706017331},
        {"atan2(4;0-3)", 2.214297435588181, 126.86989764584402, 140.96655293982669},
        {"atan2(0-4;0-3)", -2.214297435588181, -126.86989764584402, -140.96655293982669},
        {"atan2(0-4;3)", -0.92729521800161223, -53.130102354155979, -59.03344706017331},
        {"atan2(0;0-3)", 3.1415926535897932, 180, 200},  // the negative x axis
        {"atan2(0;3)", 0, 0, 0},
        {"atan2(5;0)", 1.5707963267948966, 90, 100},
        {"atan2(0-5;0)", -1.5707963267948966, -90, -100},
        {"atan2(0;0)", 0, 0, 0},  // the origin
        {"atan2(1;0-1E10)", 3.1415926534897932, 179.99999999427042, 199.9999999936338},
        {"atan2(0-1E-30;0-2)", -3.1415926535897932, -180, -200},  // just below the negative x axis
        {"atan2(0.5;0-0.25)+0", 2.0344439357957027, 116.56505117707799, 129.51672353008665},
    };
    for (const AngleCase& c : cases) {
        engine->SetAngleMode(kAngleRadians);
        EXPECT_TRUE(Matches(Calc(c.text), Near(c.radians, 1e-15))) << c.text << " in RAD";
        engine->SetAngleMode(kAngleDegrees);
        EXPECT_TRUE(Matches(Calc(c.text), Near(c.degrees, 1e-15))) << c.text << " in DEG";
        engine->SetAngleMode(kAngleGrads);
        EXPECT_TRUE(Matches(Calc(c.text), Near(c.grads, 1e-15))) << c.text << " in GRAD";
    }
    engine->SetAngleMode(kAngleDegrees);
    EXPECT_TRUE(Matches(Calc("atan2(4)"), Fails(kErrParenthesis)));
    EXPECT_TRUE(Matches(Calc("atan2(sqrt(0-1);1)"), Fails(kErrComplexNotSupported)));
    EXPECT_TRUE(Matches(Calc("2*atan2(4;3)"), Near(2 * 53.130102354155979, 1e-15)));
}

TEST_F(SpecialFunctions, WordSizeFunctions) {
    struct WordCase {
        int wordSize;
        const char* text;
        Expected expected;
    };
    const WordCase cases[] = {
        {8, "not(5)", Near(250)},
        {8, "cpl(5)", Near(251)},
        {8, "not(2.5)", Fails(kErrNotWholeNumber)},
        {8, "not(0-1)", Near(0)},
        {16, "cpl(1)", Near(65535)},
        {32, "not(0)", Near(4294967295.0)},
        {32, "cpl(0-1)", Near(1)},  // -1 is all ones in every word: its negation is 1
        {32, "not(0-812)", Near(811)},
        {64, "cpl(1)", Near(18446744073709551615.0)},
    };
    for (const WordCase& c : cases) {
        engine->m_nWordSize = c.wordSize;
        EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text << " in " << c.wordSize << " bits";
    }
    // Their argument is read in the radix of the expression.
    engine->m_nWordSize = 8;
    EXPECT_TRUE(Matches(Calc("not(0F)", 16), Near(240)));
}

TEST_F(SpecialFunctions, ACallWithAPendingErrorDoesNothing) {
    engine->m_nError = kErrDivision;
    const ComplexQ v = engine->EvaluateSpecialFunction(kSfGcd, "4;6", 10);
    EXPECT_TRUE(qiszero(&v.r));
    EXPECT_EQ(engine->GetError(), kErrDivision);
}

TEST_F(SpecialFunctions, ListsOfMoreThanTheLimitAreRefused) {
    std::string text = "NPV(10";
    for (int k = 0; k < kMaxSpecialArguments; ++k) text += ";1";
    text += ")";
    EXPECT_EQ(Calc(text).error, kErrParenthesis);
}

TEST_F(SpecialFunctions, TheGraphsVariableNameSurvivesACall) {
    engine->m_pszVariableName = "x";
    EXPECT_TRUE(Matches(Calc("gcd(4;6)+fnInt(x;x;0;1)"), Near(2.5, 1e-9)));
    EXPECT_STREQ(engine->m_pszVariableName, "x");
}

}  // namespace
