// Integrals, derivatives, roots, evaluation at a point, sums and products of
// expressions in a free variable.
#include <string>
#include <vector>

#include "special_test_support.h"

using namespace engine_test;

namespace {

class Calculus : public SpecialTest {};

struct CalculusCase {
    const char* text;
    Expected expected;
};

TEST_F(Calculus, Table) {
    engine->SetAngleMode(kAngleRadians);  // fnRoot and fnEval follow the angle mode
    const CalculusCase cases[] = {
        // fnInt: the tanh-sinh rule in the kit's precision (the digits are
        // checked in FullPrecisionTable).
        {"fnInt(x^2;x;0;1)", Near(1.0 / 3, 1e-6)},
        {"fnInt(x^2;x;1;0)", Near(-1.0 / 3, 1e-6)},
        {"fnInt(x;x;2;2)", Near(0)},
        {"fnInt(x-x;x;0;1)", Near(0)},                 // nothing to integrate is 0, not an error
        {"fnInt(sin(x);x;0;pi)", Near(2, 1e-6)},
        {"fnInt(x^2; x; 0; 1)", Near(1.0 / 3, 1e-6)},  // blanks around the variable are layout
        {"fnInt(sin(x)^2;x;0;pi)", Near(1.5707963267948966, 1e-9)},
        {"fnInt(cos(x);x;0;pi)", Near(0, 1e-9)},       // an integral of 0 converges too
        {"fnInt(x^3;x;0-1;1)", Near(0, 1e-9)},
        {"fnInt(gcd(4;6)*x;x;0;1)", Near(1, 1e-6)},    // calls in the integrand go first
        {"fnInt(1/x;x;0-1;1)", Fails(kErrDivision)},  // the integrand's own error, as fnEval(1/x;x;0)
        {"fnInt(x;x;0)", Fails(kErrParenthesis)},
        {"fnInt(x;x;0;i)", Fails(kErrComplexNotSupported)},
        {"fnInt(x)", Fails(kErrParenthesis)},
        {"fnInt(x; ;0;1)", Fails(kErrParenthesis)},    // no variable name
        // fnDeriv: rules down to extrapolated differences.
        {"fnDeriv(x^3;x;2)", Near(12, 1e-9)},
        {"fnDeriv(x*x+1;x;3)", Near(6, 1e-9)},
        {"fnDeriv((x^2);x;3)", Near(6, 1e-9)},
        {"fnDeriv(sin(x);x;0)", Near(1, 1e-9)},
        {"fnDeriv(sqrt(x);x;0)", Fails(kErrInfiniteResult)},  // one-sided, and the slope is infinite
        {"fnDeriv(sqrt(x);x;1e-9)", Near(0.5 / std::sqrt(1e-9), 1e-12)},  // the step shrinks to fit
        {"fnDeriv(x/(x+1);x;1)", Near(0.25, 1e-9)},
        {"fnDeriv(2^x;x;1)", Near(2 * 0.6931471805599453, 1e-9)},
        {"fnDeriv(x;x)", Fails(kErrParenthesis)},
        // fnEval.
        {"fnEval(x^2+1;x;3)", Near(10)},
        {"fnEval(X^2+1;x;3)", Near(10)},               // names are read in any case
        {"fnEval(sqrt(x);x;0-4)", Fails(kErrComplexNotSupported)},
        // fnRoot: Brent's method in the kit's precision.
        {"fnRoot(x^2-2;x;0;2)", Near(1.4142135623730951)},
        {"fnRoot(x^2+1;x;0-1;1)", Fails(kErrRootNotFound)},
        {"fnRoot(x-1;x;1;5)", Near(1)},                // an end point that is a root
        {"fnRoot(cos(x)-x;x;0;1)", Near(0.7390851332151607, 1e-6)},
        // fnSum and fnProduct.
        {"fnSum(x;x;1;10)", Near(55)},
        {"fnSum(x;x;10;1;0-1)", Near(55)},
        {"fnSum(x;x;1;10;0)", Fails(kErrSummationStep)},
        {"fnSum(x;x;1;10;20)", Fails(kErrSummationStep)},
        {"fnSum(x;x;1;10;0-1)", Fails(kErrSummationStep)},
        {"fnSum(x;x;10;1)", Fails(kErrSummationStep)},
        {"fnSum(x;x;3;3)", Near(3)},
        {"fnSum(x;x;3;3;0)", Near(3)},                 // one term: the step is not looked at
        {"fnSum(x;x;1;2;0.25)", Near(7.5)},
        {"fnProduct(x;x;1;5)", Near(120)},
        {"fnProduct(x;x;5;1;0-1)", Near(120)},
        {"fnSum(fnSum(x*y;x;1;2);y;1;3)", Near(18)},   // terms may hold calls
        {"fnSum(x;x;1;1e9)", Fails(kErrSummationStep)},  // far too many terms
        {"fnSum(x;x;1;2;1e-200)", Fails(kErrSummationStep)},
        {"fnSum(fnSum(x;x;1;1000);y;1;1000)", Fails(kErrSummationStep)},  // nested: 10^6 terms
        {"fnSum(fnSum(x;x;1;100);y;1;100)", Near(505000)},  // 10^4 terms in all
        {"fnSum(sqrt(x);x;0-1;1)", Fails(kErrComplexNotSupported)},
        {"fnProduct(10^300;x;1;20)", Fails(kErrOverflow)},  // beyond the kit's range
    };
    for (const CalculusCase& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
}

TEST_F(Calculus, SumsPasteTheValueAsAWholeOperand) {
    // The value text replaces whole names only and stands in parentheses:
    // (-2)^2 is 4, 1-(-2) has no "--", and the "n" of sin and ln stays.
    const CalculusCase cases[] = {
        {"fnSum(x^2;x;0-2;2)", Near(10)},
        {"fnSum(1-x;x;0-2;2)", Near(5)},
        {"fnSum(n;n;1;3)", Near(6)},
        {"fnSum(ln(n)+n;n;1;2)", Near(3 + 0.6931471805599453)},
        {"fnSum(x exp 1;x;1;2)", Near(30)},    // "x" inside "exp" stays
        {"fnSum(e*x;x;1;1)", Near(2.718281828459045)},
        {"fnSum(x+[VX];x;1;2)", Near(3)},      // the register VX is not the variable
    };
    for (const CalculusCase& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
}

// A long term computes as long as its text with the values put in fits the
// work text: 751 x's summed over x = 1 and 2 are 751 * 3 = 2253 (by hand);
// one whose text outgrows it is refused.
TEST_F(Calculus, TermsThatOutgrowTheWorkTextAreRefused) {
    std::string expr;
    while (expr.size() < 1500) expr += "x+";
    expr += "x";
    EXPECT_TRUE(Matches(Calc("fnSum(" + expr + ";x;1;2)"), Near(2253)));
    while (expr.size() < 4000) expr += "+x";
    EXPECT_EQ(Calc("fnSum(" + expr + ";x;1;2)").error, kErrSyntax);
}

TEST_F(Calculus, DerivativeRulesMatchThePrecedenceOfTheEvaluator) {
    const CalculusCase cases[] = {
        {"fnDeriv(x/2/2;x;1)", Near(0.25, 1e-9)},      // (x/2)/2, not x/(2/2)
        {"fnDeriv(0-x^2;x;0-3)", Near(6, 1e-9)},
        {"fnDeriv(-x^2;x;0-3)", Near(6, 1e-9)},         // -(x^2), not (-x)^2
        {"fnDeriv(2^x^2;x;1)", Near(8 * 0.6931471805599453, 1e-6)},  // (2^x)^2 = 4^x
        {"fnDeriv(2 root x;x;4)", Near(0.25, 1e-9)},     // the root rule
        {"fnDeriv(sqrt(x)*x;x;4)", Near(3, 1e-6)},      // "r" of sqrt is no root operator
        {"fnDeriv(3 root x;x;8)", Near(1.0 / 12, 1e-9)},
        {"fnDeriv(x root 8;x;3)", Near(-2 * 0.6931471805599453 / 3, 1e-6)},
        {"fnDeriv(2e-3*x;x;1)", Near(0.002, 1e-9)},     // the exponent's sign is no minus
        {"fnDeriv(x*sqrt(x-5);x;1)", Fails(kErrComplexNotSupported)},
        {"fnDeriv(sqrt(x-5)*x;x;1)", Fails(kErrComplexNotSupported)},
        {"fnDeriv(x^2;x;sqrt(0-1))", Fails(kErrComplexNotSupported)},
    };
    for (const CalculusCase& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
}

TEST_F(Calculus, LongDerivativeTextsStayShallow) {
    // Hundreds of terms, each split off by the sum rule; the token text of
    // the whole still fits a work text.
    std::string expr = "x";
    while (expr.size() < 1900) expr += "+x";
    const double terms = static_cast<double>(expr.size() + 1) / 2;
    EXPECT_TRUE(Matches(Calc("fnDeriv(" + expr + ";x;2)"), Near(terms, 1e-6)));
}

TEST_F(Calculus, CalculusLeavesTheAngleModeAsItWas) {
    // Integrals and derivatives work in radians whatever the mode, and the
    // user's mode is what it was before the call.
    struct ModeCase {
        int mode;
        const char* text;
        Expected expected;
    };
    const ModeCase cases[] = {
        {kAngleDegrees, "fnInt(sin(x);x;0;pi)", Near(2, 1e-15)},
        {kAngleGrads, "fnDeriv(sin(x);x;0)", Near(1, 1e-15)},
        {kAngleDegrees, "fnDeriv(sin(x)*x;x;0)", Near(0, 1e-15)},  // through the product rule
        {kAngleGrads, "fnInt(1/x;x;0-1;1)", Fails(kErrDivision)},  // and after an error
        {kAngleDegrees, "fnEval(sin(x);x;30)", Near(0.5, 1e-12)},  // evaluation follows the mode
    };
    for (const ModeCase& c : cases) {
        engine->SetAngleMode(c.mode);
        EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
        EXPECT_EQ(engine->m_nAngleMode, c.mode) << c.text;
    }
    engine->SetAngleMode(kAngleDegrees);
    Calc("fnInt(sin(x);x;0;pi)");
    EXPECT_TRUE(Matches(Calc("sin(30)"), Near(0.5, 1e-15)));
}

TEST_F(Calculus, AnIntegralThatDoesNotConvergeIsAnIntegrationError) {
    EXPECT_TRUE(Matches(Calc("fnInt(1/sqrt(abs(x-0.3));x;0;1)"), Fails(kErrIntegration)));
}

TEST_F(Calculus, NevilleExtrapolatesAPolynomialExactly) {
    // y = 1 + 2t + 3t^2 through five points: the value at 0 is 1.
    const double xa[] = {0, 1, 0.5, 0.25, 0.125, 0.0625};
    double ya[6];
    for (int i = 1; i <= 5; ++i) ya[i] = 1 + 2 * xa[i] + 3 * xa[i] * xa[i];
    double y = 0;
    double dy = 0;
    ZorvexCore::NevilleExtrapolate(xa, ya, 5, 0.0, &y, &dy);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_NEAR(dy, 0, 1e-12);
}

TEST_F(Calculus, TheFieldsNoLongerPointAtTheCallsTexts) {
    Calc("fnInt(x;x;0;1)");
    EXPECT_EQ(engine->m_pszCachedExpression, nullptr);
    EXPECT_EQ(engine->m_pszVariableName, nullptr);
}

}  // namespace
