// Polynomial roots: decimal and exact roots of degrees 1 and 2, the square
// root simplification and the printed sign forms, and the closed-form roots
// of degrees 3 and 4.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

using namespace engine_test;

namespace {

class PolynomialRoots : public EngineTest {
protected:
    // GetExactText's result as a string ("<null>" for none).
    std::string Exact(const char* coefficients, int rootIndex, int* count = nullptr) {
        int ignored = -1;
        char* text = engine->GetExactText(coefficients, rootIndex, count != nullptr ? count : &ignored);
        if (text == nullptr) return "<null>";
        std::string s = text;
        std::free(text);
        return s;
    }
};

TEST_F(PolynomialRoots, SolveQuadratic) {
    double x1 = 99, x2 = 99;
    EXPECT_EQ(engine->SolveQuadratic("1 -3 2", &x1, &x2), 1);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(x2, 1);
    EXPECT_EQ(engine->SolveQuadratic("2  0   -8", &x1, &x2), 1);  // blanks repeat
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(x2, -2);
    EXPECT_EQ(engine->SolveQuadratic("1 2 1", &x1, &x2), 1);
    EXPECT_EQ(x1, -1);
    EXPECT_EQ(x2, -1);
    EXPECT_EQ(engine->SolveQuadratic("1 sqrt(16) 2^2", &x1, &x2), 1);  // coefficients are expressions
    EXPECT_EQ(x1, -2);

    x1 = x2 = 99;
    for (const char* refused : {"1 0 1", "1 2", "1 2 3 4", "", "1 (2 3", "0 2 3"}) {
        EXPECT_EQ(engine->SolveQuadratic(refused, &x1, &x2), 0) << refused;
        EXPECT_EQ(x1, 99) << refused;  // untouched
    }
    const std::string longToken = "1 " + std::string(200, '1') + " 1";
    EXPECT_EQ(engine->SolveQuadratic(longToken.c_str(), &x1, &x2), 0);
}

struct ExactCase {
    const char* coefficients;
    int rootIndex;
    const char* expected;
    int count;
};

TEST_F(PolynomialRoots, GetExactText) {
    const ExactCase cases[] = {
        {"1 -3 2", 0, "1", 3},
        {"1 -3 2", 1, "2", 3},
        {"1 0 -2", 1, "(sqrt(2))", 3},
        {"1 0 -2", 0, "(-sqrt(2))", 3},
        {"2 -2 -1", 1, "(1+sqrt(3))/(2)", 3},
        {"2 -2 -1", 0, "(1-sqrt(3))/(2)", 3},
        {"4 0 -1", 1, "1/2", 3},          // marked rational: (1)/(2) written as a fraction
        {"4 0 -1", 0, "-1/2", 3},
        {"0 2 -3", 0, "3/2", 2},          // linear after all
        {"3 1", 0, "-1/3", 2},
        {"2 -4", 0, "2", 2},
        {"3 1.1", 0, "-11/30", 2},
        {"1 0 1", 1, "<null>", 3},        // negative discriminant
        {"1 200000 1", 1, "<null>", 3},   // discriminant above 1e10
        {"1 2 3 4", 0, "", 4},            // no exact form asked for this count
        {"1 0 0", 1, "0", 3},
        {"1 -1 -1", 1, "(1+sqrt(5))/(2)", 3},
        {"1 -2 -2", 0, "(1-sqrt(3))", 3},
        {"1 1/2 -1/2", 1, "1/2", 3},      // fractional coefficients
        {"1 0 -8/9", 1, "(2*sqrt(2))/(3)", 3},
    };
    for (const ExactCase& c : cases) {
        int count = -1;
        EXPECT_EQ(Exact(c.coefficients, c.rootIndex, &count), c.expected) << c.coefficients << " #" << c.rootIndex;
        EXPECT_EQ(count, c.count) << c.coefficients;
    }
}

TEST_F(PolynomialRoots, ExactTextLeavesNoStaleExpression) {
    // The function-of-x cache keeps its own copy of what it compiled, so the
    // texts a solve evaluated (freed when it returns) are never referred to.
    char roots[4][256];
    const auto solves = {
        +[](ZorvexCore& e, char (*)[256]) { int n; std::free(e.GetExactText("2 -2 -1", 1, &n)); },
        +[](ZorvexCore& e, char (*)[256]) { double a, b; e.SolveQuadratic("1 -3 2", &a, &b); },
        +[](ZorvexCore& e, char (*r)[256]) { e.SolveCubic("1 -6 11 -6", r[0], r[1], r[2]); },
        +[](ZorvexCore& e, char (*r)[256]) { e.SolveQuartic("1 -10 35 -50 24", r[0], r[1], r[2], r[3]); },
    };
    for (auto solve : solves) {
        solve(*engine, roots);
        engine->ClearError();
        if (engine->m_pszCachedExpression != nullptr) {
            // Reading it must be safe: the sanitizer reports a freed text.
            EXPECT_GT(std::strlen(engine->m_pszCachedExpression), 0u);
            engine->EvaluateStored(0);
        }
    }
    char buffer[64] = "x+1";
    engine->m_pszVariableName = "x";
    engine->ClearError();
    EXPECT_EQ(engine->EvaluateAt(2, buffer), 3);
    std::strcpy(buffer, "x*10");  // same buffer, new contents: recompiled
    EXPECT_EQ(engine->EvaluateAt(2, buffer), 20);
    engine->m_pszVariableName = nullptr;
}

TEST_F(PolynomialRoots, SimplifySquareRoot) {
    struct Case {
        const char* fraction;
        int numerator;
        int denominator;
        const char* root;
    };
    const Case cases[] = {
        {"12", 2, 1, "sqrt(3)"},       {"18", 3, 1, "sqrt(2)"},     {"7", 1, 1, "sqrt(7)"},
        {"4/9", 2, 3, "sqrt(1)"},      {"8 1/3", 5, 1, "sqrt(1/3)"}, {"0", 1, 1, "0"},
        {"1/2", 1, 1, "sqrt(1/2)"},    {"8", 2, 1, "sqrt(2)"},      {"1", 1, 1, "sqrt(1)"},
        {"50/8", 5, 2, "sqrt(2/2)"},   {"3/4", 1, 2, "sqrt(3)"},    {"72/5", 6, 1, "sqrt(2/5)"},
        {"4294967291", 1, 1, "sqrt(4294967291)"},  // a prime past the trial bound
        {"5000000000", 1, 1, "sqrt(5000000000)"},  // beyond 32 bits: left as it is
    };
    for (const Case& c : cases) {
        char text[kWorkTextSize] = {};
        std::strcpy(text, c.fraction);
        int n = 0, d = 0;
        engine->SimplifySquareRoot(text, &n, &d);
        EXPECT_EQ(n, c.numerator) << c.fraction;
        EXPECT_EQ(d, c.denominator) << c.fraction;
        EXPECT_STREQ(text, c.root) << c.fraction;
    }
}

TEST_F(PolynomialRoots, FactorizeInteger) {
    unsigned n = 360;  // 2^3 * 3^2 * 5
    int exponents[1024], primes[1024], count = 0;
    ZorvexCore::FactorizeInteger(&n, exponents, primes, &count);
    ASSERT_EQ(count, 2);  // the trial bound shrinks with n: 5 is left as the cofactor
    EXPECT_EQ(primes[0], 2);
    EXPECT_EQ(exponents[0], 3);
    EXPECT_EQ(primes[1], 3);
    EXPECT_EQ(exponents[1], 2);
    EXPECT_EQ(n, 5u);

    n = 2 * 1000003u;  // the cofactor is a prime above the bound
    count = 0;
    ZorvexCore::FactorizeInteger(&n, exponents, primes, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(n, 1000003u);
}

TEST_F(PolynomialRoots, ExactRootSignForms) {
    // One case per row of the printed forms, in the table's order.
    struct Case {
        int p, q, s;
        const char* expected;
    };
    const Case cases[] = {
        {1, 2, 3, "(1+2*sqrt(5))/(3)"},    {1, -2, -3, "(1-2*sqrt(5))/(-3)"},
        {1, 2, 1, "(1+2*sqrt(5))"},        {-1, -2, 1, "(-1-2*sqrt(5))"},
        {-1, 2, -1, "1-2*sqrt(5)"},        {-1, -2, -1, "1+2*sqrt(5)"},
        {1, 2, -1, "-1-2*sqrt(5)"},        {1, -2, -1, "-1+2*sqrt(5)"},
        {1, 1, 3, "(1+sqrt(5))/(3)"},      {1, -1, 3, "(1-sqrt(5))/(3)"},
        {1, 1, 1, "(1+sqrt(5))"},          {-1, -1, 1, "(-1-sqrt(5))"},
        {-1, 1, -1, "1-sqrt(5)"},          {1, -1, -1, "-1+sqrt(5)"},
        {0, 2, 3, "(2*sqrt(5))/(3)"},      {0, -2, 3, "(-2*sqrt(5))/(3)"},
        {0, 2, 1, "(2*sqrt(5))"},          {0, 2, -1, "(-2*sqrt(5))"},
        {0, 1, -3, "(sqrt(5))/(-3)"},      {0, -1, -3, "(sqrt(5))/(3)"},   {0, -1, 3, "(-sqrt(5))/(3)"},
        {0, 1, 1, "(sqrt(5))"},            {0, -1, 1, "(-sqrt(5))"},        {0, 1, -1, "(-sqrt(5))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZorvexCore::ExactRootText(c.p, c.q, c.s, "sqrt(5)"), c.expected) << c.p << " " << c.q << " " << c.s;
    }
}

// Root texts of a set mask, sorted, with the mask.
struct Solved {
    int mask = 0;
    std::vector<std::string> roots;
};

std::multiset<std::string> RealRoots(const Solved& s) {
    std::multiset<std::string> set;
    for (const std::string& r : s.roots) {
        if (r != "-") set.insert(r);
    }
    return set;
}

class ClosedFormRoots : public PolynomialRoots {
protected:
    Solved Cubic(const char* coefficients) {
        char r[3][256] = {};
        Solved s;
        s.mask = engine->SolveCubic(coefficients, r[0], r[1], r[2]);
        for (int k = 0; k < 3; ++k) s.roots.emplace_back((s.mask & (1 << k)) ? r[k] : "-");
        return s;
    }
    Solved Quartic(const char* coefficients) {
        char r[4][256] = {};
        Solved s;
        s.mask = engine->SolveQuartic(coefficients, r[0], r[1], r[2], r[3]);
        for (int k = 0; k < 4; ++k) s.roots.emplace_back((s.mask & (1 << k)) ? r[k] : "-");
        return s;
    }
};

TEST_F(ClosedFormRoots, Cubic) {
    struct Case {
        const char* coefficients;
        int mask;
        std::vector<std::string> roots;
    };
    const Case cases[] = {
        {"1 -6 11 -6", 7, {"3.0000000000", "1.0000000000", "2.0000000000"}},
        {"1 0 0 -8", 1, {"2.0000000000", "-", "-"}},   // A4 = 0 exactly
        {"1 -3 3 -1", 7, {"1.0000000000", "1.0000000000", "1.0000000000"}},  // a triple root, three times
        {"1 0 0 8", 1, {"-2.0000000000", "-", "-"}},   // the real cube root of -216
        {"0 1 2 3", 0, {"-", "-", "-"}},
        {"1 -6 11 -6 99", 7, {"3.0000000000", "1.0000000000", "2.0000000000"}},  // a fifth is ignored
        {"1 2", 0, {"-", "-", "-"}},
    };
    for (const Case& c : cases) {
        const Solved s = Cubic(c.coefficients);
        EXPECT_EQ(s.mask, c.mask) << c.coefficients;
        EXPECT_EQ(s.roots, c.roots) << c.coefficients;
        EXPECT_EQ(engine->GetError(), 0) << c.coefficients;  // never reported
    }
}

TEST_F(ClosedFormRoots, CubicScaled) {
    // 2 (x - 1)(x + 3)(x - 4)
    const Solved s = Cubic("2 -4 -22 24");
    EXPECT_EQ(s.mask, 7);
    EXPECT_EQ(RealRoots(s), (std::multiset<std::string>{"-3.0000000000", "1.0000000000", "4.0000000000"}));
}

TEST_F(ClosedFormRoots, CubicWithOneRealRoot) {
    // x^3 + x + 10 = (x + 2)(x^2 - 2x + 5): the complex pair fails the ladder's
    // first tolerances, and the search stops at the first real root.
    const Solved s = Cubic("1 0 1 10");
    ASSERT_NE(s.mask, 0);
    for (int k = 0; k < 3; ++k) {
        if (s.mask & (1 << k)) {
            EXPECT_EQ(s.roots[k], "-2.0000000000");
        }
    }
}

TEST_F(ClosedFormRoots, Quartic) {
    struct Case {
        const char* coefficients;
        int mask;
        std::vector<std::string> roots;
    };
    const Case cases[] = {
        {"1 0 -5 0 4", 15, {"2.0000000000", "1.0000000000", "-2.0000000000", "-1.0000000000"}},  // biquadratic
        {"1 -6 11 -6 0", 15, {"0.0000000000", "3.0000000000", "1.0000000000", "2.0000000000"}},  // e = 0
        {"1 0 0 0 -1", 5, {"1.0000000000", "-", "-1.0000000000", "-"}},  // two real, two imaginary
        {"0 1 2 3 4", 0, {"-", "-", "-", "-"}},
        {"1 2 3 4", 0, {"-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        const Solved s = Quartic(c.coefficients);
        EXPECT_EQ(s.mask, c.mask) << c.coefficients;
        EXPECT_EQ(s.roots, c.roots) << c.coefficients;
    }
}

TEST_F(ClosedFormRoots, QuarticGeneralCase) {
    // (x-1)(x-2)(x-3)(x-4): four real roots through Ferrari's formula.
    Solved s = Quartic("1 -10 35 -50 24");
    EXPECT_EQ(s.mask, 15);
    EXPECT_EQ(RealRoots(s),
              (std::multiset<std::string>{"1.0000000000", "2.0000000000", "3.0000000000", "4.0000000000"}));

    // (x-1)(x-2)(x^2+1): two real roots.
    s = Quartic("1 -3 3 -3 2");
    EXPECT_EQ(RealRoots(s), (std::multiset<std::string>{"1.0000000000", "2.0000000000"}));
}

// The distinct values of the reported roots.
std::set<std::string> DistinctRoots(const Solved& s) {
    std::set<std::string> set;
    for (const std::string& r : s.roots) {
        if (r != "-") set.insert(r);
    }
    return set;
}

// Quartics with a triple or quadruple root: B1 is 0 and B8 divides 0 by 0.
// That failure used to discard every root.
TEST_F(ClosedFormRoots, QuarticsWithRepeatedRoots) {
    struct Case {
        const char* coefficients;
        std::set<std::string> roots;
    };
    const Case cases[] = {
        {"1 -4 6 -4 1", {"1.0000000000"}},                   // (x-1)^4
        {"1 4 6 4 1", {"-1.0000000000"}},                    // (x+1)^4
        {"1 -8 24 -32 16", {"2.0000000000"}},                // (x-2)^4
        {"1 -2 0 2 -1", {"-1.0000000000", "1.0000000000"}},  // (x-1)^3 (x+1)
        {"1 0 -6 8 -3", {"-3.0000000000", "1.0000000000"}},  // (x-1)^3 (x+3)
    };
    for (const Case& c : cases) {
        const Solved s = Quartic(c.coefficients);
        EXPECT_NE(s.mask, 0) << c.coefficients;
        EXPECT_EQ(DistinctRoots(s), c.roots) << c.coefficients;
        EXPECT_EQ(engine->GetError(), 0) << c.coefficients;
    }
}

// Reported roots are checked against the polynomial: wrong ones are dropped
// and real roots the closed form lost are found numerically. Values from the
// factored forms, to 10 decimals.
TEST_F(ClosedFormRoots, RootsAreCheckedAgainstThePolynomial) {
    struct Case {
        const char* coefficients;
        std::set<std::string> roots;
    };
    const Case quartics[] = {
        // (x^2+x)^2 - (x^2+x) - 1/2: x^2 + x = (1 +- sqrt 3)/2, two real roots.
        {"1 2 0 -1 -0.5", {"-1.7712298784", "0.7712298784"}},
        {"2 4 0 -2 -1", {"-1.7712298784", "0.7712298784"}},
        // (x-1)^2 (x-2)^2 and (x-1)^2 (x^2+1): double roots.
        {"1 -6 13 -12 4", {"1.0000000000", "2.0000000000"}},
        {"1 -2 2 -2 1", {"1.0000000000"}},
        // No real root at all: x^4 + 1, (x^2+1)(x^2+4).
        {"1 0 0 0 1", {}},
        {"1 0 5 0 4", {}},
    };
    for (const Case& c : quartics) {
        const Solved s = Quartic(c.coefficients);
        EXPECT_EQ(DistinctRoots(s), c.roots) << c.coefficients;
        EXPECT_EQ(s.mask == 0, c.roots.empty()) << c.coefficients;
    }
    const Case cubics[] = {
        {"1 -3 0 2", {"-0.7320508076", "1.0000000000", "2.7320508076"}},  // (x-1)(x^2-2x-2)
        {"1 -5 8 -4", {"1.0000000000", "2.0000000000"}},                  // (x-1)(x-2)^2
        {"1 0 -3 2", {"-2.0000000000", "1.0000000000"}},                  // (x-1)^2 (x+2)
    };
    for (const Case& c : cubics) {
        EXPECT_EQ(DistinctRoots(Cubic(c.coefficients)), c.roots) << c.coefficients;
    }
}

// Every real root as often as it divides the polynomial, x = 0 included:
// a zero constant term used to lose the root 0 (2x^3 + 3x^2 gave only -1.5).
// Roots by hand from the factored forms.
TEST_F(ClosedFormRoots, EveryRealRootAtItsMultiplicity) {
    struct Case {
        const char* coefficients;
        std::multiset<std::string> roots;
    };
    const std::string zero = "0.0000000000";
    const Case cubics[] = {
        {"2 3 0 0", {"-1.5000000000", zero, zero}},        // x^2 (2x + 3)
        {"4 1 0 0", {"-0.2500000000", zero, zero}},        // x^2 (4x + 1)
        {"3 12 0 0", {"-4.0000000000", zero, zero}},       // 3 x^2 (x + 4)
        {"1 0 0 0", {zero, zero, zero}},                   // x^3
        {"1 -1 -2 0", {"-1.0000000000", zero, "2.0000000000"}},  // x (x + 1)(x - 2)
        {"1 -4 4 0", {zero, "2.0000000000", "2.0000000000"}},    // x (x - 2)^2
        {"1 0 1 0", {zero}},                               // x (x^2 + 1)
    };
    for (const Case& c : cubics) EXPECT_EQ(RealRoots(Cubic(c.coefficients)), c.roots) << c.coefficients;
    const Case quartics[] = {
        {"1 -3 2 0 0", {zero, zero, "1.0000000000", "2.0000000000"}},    // x^2 (x - 1)(x - 2)
        {"1 1 -2 0 0", {"-2.0000000000", zero, zero, "1.0000000000"}},   // x^2 (x + 2)(x - 1)
        {"3 -6 3 0 0", {zero, zero, "1.0000000000", "1.0000000000"}},    // 3 x^2 (x - 1)^2
        {"2 3 0 0 0", {"-1.5000000000", zero, zero, zero}},              // x^3 (2x + 3)
        {"1 0 0 0 0", {zero, zero, zero, zero}},                         // x^4
        {"1 0 1 0 0", {zero, zero}},                                     // x^2 (x^2 + 1)
        {"1 -4 6 -4 1", {"1.0000000000", "1.0000000000", "1.0000000000", "1.0000000000"}},  // (x - 1)^4
        {"1 0 -6 8 -3", {"-3.0000000000", "1.0000000000", "1.0000000000", "1.0000000000"}},  // (x - 1)^3 (x + 3)
        {"4 -4 -11 6 9", {"-1.0000000000", "-1.0000000000", "1.5000000000", "1.5000000000"}},  // (x + 1)^2 (2x - 3)^2
    };
    for (const Case& c : quartics) EXPECT_EQ(RealRoots(Quartic(c.coefficients)), c.roots) << c.coefficients;
}

TEST_F(ClosedFormRoots, CoefficientsWithLetters) {
    // Each coefficient is pasted once: the "e" of Euler's number or the "c"
    // of "cos" is not taken for a coefficient letter afterwards.
    const Solved s = Cubic("cos(0) -6 11 -6");
    EXPECT_EQ(s.mask, 7);
    const Solved q = Quartic("e 0 -5*e 0 4*e");
    EXPECT_EQ(q.mask, 15);
    EXPECT_EQ(q.roots, (std::vector<std::string>{"2.0000000000", "1.0000000000", "-2.0000000000", "-1.0000000000"}));
}

TEST_F(ClosedFormRoots, OverLongFormulasFallBackOnTheNumericRoots) {
    // Coefficients long enough that the pasted formulas outgrow the
    // evaluator's texts: the closed form gives up, and the real roots come
    // from the numeric search alone.
    // Coefficient tokens of 125 chars, the most a slot holds.
    const auto token = [](const std::string& factor, std::size_t length) {
        return factor + "*(" + std::string(length - factor.size() - 4, '0') + "1)";
    };
    const auto coefficients = [&](std::size_t length) {
        return token("1", length) + " " + token("-10", length) + " " + token("35", length) + " " + token("-50", length) + " " +
               token("24", length);
    };
    const std::string text = coefficients(125);
    const Solved s = Quartic(text.c_str());
    EXPECT_EQ(s.mask, 15);
    EXPECT_EQ(RealRoots(s),
              (std::multiset<std::string>{"1.0000000000", "2.0000000000", "3.0000000000", "4.0000000000"}));
    EXPECT_EQ(engine->GetError(), 0);
    // Shorter texts of the same values fit and solve.
    const std::string fits = coefficients(20);
    EXPECT_EQ(Quartic(fits.c_str()).mask, 15);
}

TEST_F(ClosedFormRoots, ReplaceAllInPlace) {
    char text[16] = "a+b+a";
    EXPECT_TRUE(ZorvexCore::ReplaceAllInPlace(text, sizeof text, "a", "xy"));
    EXPECT_STREQ(text, "xy+b+xy");
    EXPECT_TRUE(ZorvexCore::ReplaceAllInPlace(text, sizeof text, "xyx", "!"));  // no overlap found
    EXPECT_STREQ(text, "xy+b+xy");
    EXPECT_FALSE(ZorvexCore::ReplaceAllInPlace(text, sizeof text, "xy", "0123456"));  // would not fit
    EXPECT_STREQ(text, "xy+b+xy");
    EXPECT_TRUE(ZorvexCore::ReplaceAllInPlace(text, sizeof text, "xy", "012345"));  // exactly fits
    EXPECT_STREQ(text, "012345+b+012345");
}

}  // namespace
