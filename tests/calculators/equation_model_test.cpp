// Solving against independent values: polynomials built from chosen roots,
// systems built from chosen solutions, and the texts of the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "equation/equation_solver_model.h"

namespace {

struct Rational {
    long long p;
    long long q;  // > 0
    double value() const { return static_cast<double>(p) / static_cast<double>(q); }
};

// The integer coefficients of the product of (q x - p) over the roots,
// highest power first.
std::string PolynomialWithRoots(const std::vector<Rational>& roots) {
    std::vector<long long> c{1};
    for (const Rational& r : roots) {
        std::vector<long long> next(c.size() + 1, 0);
        for (size_t i = 0; i < c.size(); ++i) {
            next[i] += c[i] * r.q;
            next[i + 1] -= c[i] * r.p;
        }
        c = next;
    }
    std::string text;
    for (long long v : c) text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

TEST(EquationPolynomial, RootsOfPolynomialsBuiltFromThem) {
    const std::vector<std::vector<Rational>> cases = {
        {{7, 1}},
        {{-3, 4}},
        {{2, 1}, {-5, 1}},
        {{1, 3}, {-1, 2}},
        {{1, 1}, {2, 1}, {3, 1}},
        {{-1, 2}, {3, 1}, {5, 4}},
        {{-2, 1}, {-1, 1}, {1, 1}, {4, 1}},
        {{1, 2}, {-3, 2}, {2, 3}, {5, 1}},
    };
    EquationSolverModel model;
    for (const std::vector<Rational>& roots : cases) {
        std::string text = PolynomialWithRoots(roots);
        SCOPED_TRACE(text);
        PolynomialSolution s = model.SolvePolynomial(text);
        std::vector<double> expected;
        for (const Rational& r : roots) expected.push_back(r.value());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(s.roots.size(), expected.size());
        ASSERT_EQ(s.lines.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(s.roots[i], expected[i], 1e-9);
        // Numbered in ascending order.
        if (expected.size() > 1) {
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(s.lines[i].rfind("X_" + std::to_string(i + 1) + "=", 0), 0u) << s.lines[i];
            }
        }
    }
}

// Every real root at its multiplicity, x = 0 among them: the closed-form
// cubic and quartic lost a zero root and the check behind them dropped it.
TEST(EquationPolynomial, EveryRealRootAtItsMultiplicityZeroIncluded) {
    struct Case {
        std::string text;
        std::vector<double> roots;  // ascending, each as often as it divides
    };
    std::vector<Case> cases;
    // The coefficient texts the user typed, with their roots by hand.
    cases.push_back({"2 3 0 0", {-1.5, 0, 0}});
    cases.push_back({"4 1 0 0", {-0.25, 0, 0}});
    cases.push_back({"3 12 0 0", {-4, 0, 0}});
    cases.push_back({"1 -3 2 0 0", {0, 0, 1, 2}});
    cases.push_back({"1 1 -2 0 0", {-2, 0, 0, 1}});
    cases.push_back({"3 -6 3 0 0", {0, 0, 1, 1}});
    // Polynomials built from chosen roots: degrees 2 to 4, multiplicities 1 to 4.
    const std::vector<std::vector<Rational>> chosen = {
        {{0, 1}, {3, 1}},
        {{0, 1}, {0, 1}},
        {{-5, 2}, {-5, 2}},
        {{0, 1}, {1, 3}, {-2, 1}},
        {{0, 1}, {0, 1}, {0, 1}},
        {{0, 1}, {0, 1}, {7, 4}},
        {{2, 1}, {2, 1}, {2, 1}},
        {{-1, 3}, {-1, 3}, {5, 1}},
        {{0, 1}, {0, 1}, {0, 1}, {-3, 2}},
        {{0, 1}, {0, 1}, {0, 1}, {0, 1}},
        {{0, 1}, {-1, 1}, {2, 1}, {5, 1}},
        {{0, 1}, {1, 2}, {1, 2}, {1, 2}},
        {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
        {{-3, 2}, {-3, 2}, {-3, 2}, {-3, 2}},
        {{-1, 2}, {-1, 2}, {3, 1}, {3, 1}},
        {{2, 1}, {2, 1}, {2, 1}, {-1, 1}},
        {{0, 1}, {0, 1}, {4, 3}, {4, 3}},
    };
    for (const std::vector<Rational>& roots : chosen) {
        Case c{PolynomialWithRoots(roots), {}};
        for (const Rational& r : roots) c.roots.push_back(r.value());
        std::sort(c.roots.begin(), c.roots.end());
        cases.push_back(c);
    }
    EquationSolverModel model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PolynomialSolution s = model.SolvePolynomial(c.text);
        ASSERT_EQ(s.roots.size(), c.roots.size());
        ASSERT_EQ(s.lines.size(), c.roots.size());
        // A root of multiplicity k is only known to about 1/k of the digits.
        for (size_t i = 0; i < c.roots.size(); ++i) EXPECT_NEAR(s.roots[i], c.roots[i], 1e-6);
    }
}

// Zero coefficients before a non-zero constant leave an equation such as
// 5 = 0, which no X solves; a lone coefficient c still reads c X = 0.
TEST(EquationPolynomial, ConstantAloneHasNoSolution) {
    EquationSolverModel model;
    for (const char* text : {"0 5", "0 0 5", "0 0 0 0 7", "0 -2.5"}) {
        PolynomialSolution s = model.SolvePolynomial(text);
        EXPECT_EQ(s.lines, std::vector<std::string>{kCannotSolveLine}) << text;
        EXPECT_TRUE(s.roots.empty()) << text;
    }
    PolynomialSolution s = model.SolvePolynomial("5");
    EXPECT_EQ(s.lines, std::vector<std::string>{"X=0=0"});
}

// A factor before a square root is written beside it: -2√2, not -2 * √2.
// Decimal values by hand: 2√2 = 2.828427124746..., -1 - 2√2 = -3.828427124746...
TEST(EquationPolynomial, ExactRootsShowNoMultiplicationStar) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;  // in the lines, in order
    };
    const Case cases[] = {
        {"1 0 -8", {"-2\\sqrt{2}", "-2.828427124746", "2\\sqrt{2}", "2.828427124746"}},
        {"1 2 -7", {"2\\sqrt{2}", "-3.828427124746", "2\\sqrt{2}", "1.828427124746"}},
        {"1 -0.000001 -2", {"\\sqrt", "-1.414213062373", "\\sqrt", "1.414214062373"}},
    };
    EquationSolverModel model;
    for (const Case& c : cases) {
        PolynomialSolution s = model.SolvePolynomial(c.text);
        ASSERT_EQ(s.lines.size(), 2u) << c.text;
        std::string all = s.lines[0] + "|" + s.lines[1];
        EXPECT_EQ(all.find('*'), std::string::npos) << all;
        EXPECT_EQ(model.EquationLatex(s.equation, s.lines, 1).find('*'), std::string::npos) << all;
        size_t at = 0;
        for (const std::string& part : c.parts) {
            at = all.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in " << all;
            at += part.size();
        }
    }
}

TEST(EquationPolynomial, ExactAndDecimalLines) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"2 -3 1", {"X_1={\\frac{1}{2}}=0.5", "X_2=1=1"}},
        {"1 0 -2", {"X_1={-\\sqrt{2}}=-1.414213562373", "X_2={\\sqrt{2}}=1.414213562373"}},
        {"-1 0 2", {"X_1={-\\sqrt{2}}=-1.414213562373", "X_2={\\sqrt{2}}=1.414213562373"}},
        {"3 1", {"X={-\\frac{1}{3}}=-0.333333333333"}},
        {"0 0 2 4", {"X=-2=-2"}},
        {"5", {"X=0=0"}},
        // x^2 + 1 and x^2 + 2x + 5: their complex pairs ±i and -1 ± 2i, by
        // hand, as x^4 + 1 below shows its own.
        {"1 0 1", {"X_1=((0)+(-1)*i)", "X_2=((0)+(1)*i)"}},
        {"1 2 5", {"X_1=((-1)+(-2)*i)", "X_2=((-1)+(2)*i)"}},
        // A constant after zero coefficients holds for no X at all.
        {"0 0 2", {kCannotSolveLine}},
        // x^4 + 1: the four roots ±√2/2 ± (√2/2) i.
        {"1 0 0 0 1",
         {"X_1=((-0.707106781187)+(-0.707106781187)*i)", "X_2=((-0.707106781187)+(0.707106781187)*i)",
          "X_3=((0.707106781187)+(-0.707106781187)*i)", "X_4=((0.707106781187)+(0.707106781187)*i)"}},
        {"0 0 0", {kAllZeroLine}},
        {"1 -6 11 -6", {"X_1=1", "X_2=2", "X_3=3"}},
    };
    EquationSolverModel model;
    for (const Case& c : cases) {
        PolynomialSolution s = model.SolvePolynomial(c.text);
        EXPECT_EQ(s.equation, c.text);
        EXPECT_EQ(s.lines, c.lines) << c.text;
    }
}

TEST(EquationPolynomial, CoefficientsThatFailAreInvalidNotZero) {
    EquationSolverModel model;
    // 1/0 used to count as zero and lower the degree; now nothing is solved.
    for (const char* text : {"1/0 2 3", "1 0/0", "1 2/", "1 2 3 4 5 6"}) {
        PolynomialSolution s = model.SolvePolynomial(text);
        EXPECT_EQ(s.equation, kInvalidInputLine) << text;
        EXPECT_TRUE(s.lines.empty()) << text;
        EXPECT_EQ(model.EquationLatex(s.equation, s.lines, 1), kInvalidInputLine);
    }
    EXPECT_FALSE(model.Compare("1/0", 0));
    EXPECT_TRUE(model.Compare("0/5", 0));
    // A trailing point is completed and its value used: 2X + 5.0 = 0.
    PolynomialSolution s = model.SolvePolynomial("2 5.");
    EXPECT_EQ(s.equation, "2 5.0");
    ASSERT_EQ(s.roots.size(), 1u);
    EXPECT_DOUBLE_EQ(s.roots[0], -2.5);
    EXPECT_EQ(s.graphText, "2*x + (5.0)");
}

TEST(EquationTexts, EquationsLeaveOutZeroTerms) {
    struct Case {
        const char* text;
        bool row;
        const char* equation;
    };
    const Case cases[] = {
        {"2 -3 1", false, "(2)X^2-(3)X+(1)*=*0"},
        {"1 0 -1 0", false, "X^3-X*=*0"},
        {"0 3 0", false, "(3)X*=*0"},
        {"0 0 0", false, "0*=*0"},
        {"5.", false, "(5.0)X*=*0"},
        {"1 2 5", true, "X_1+(2)X_2=(5)"},
        {"1 0 -2 5", true, "X_1-(2)X_3=(5)"},
        {"0 0 5", true, "0=(5)"},
        {"0 1 2.", true, "X_2=(2.0)"},
        // A row of one number is its right-hand side, as it is solved.
        {"5", true, "0=(5)"},
        {"1 1 1 1 1 1 1 1 1 1 -1 7", true, "X_1+X_2+X_3+X_4+X_5+X_6+X_7+X_8+X_9+X_{10}-X_{11}=(7)"},
        // A signed denominator stays inside its fraction.
        {"-1/-2 3 1", false, "(-1/(-2))X^2+(3)X+(1)*=*0"},
        {"1/-2 3", true, "(1/(-2))X_1=(3)"},
        {"2 -1/-4", true, "(2)X_1=(-1/(-4))"},
    };
    EquationSolverModel model;
    for (const Case& c : cases) {
        std::string text = c.text;
        if (c.row)
            model.toFunctionString(text);
        else
            model.toEquationString(text);
        EXPECT_EQ(text, c.equation) << c.text;
    }
}

TEST(EquationTexts, PicturesShowTheOutputModesDecimalSeparator) {
    EquationSolverModel model;
    PolynomialSolution s = model.SolvePolynomial("2 -3 1");
    EXPECT_EQ(model.EquationLatex(s.equation, s.lines, 0), "{2X}^{2}-3X+1=0\\\\X_1={\\frac{1}{2}}=0{,}5\\\\X_2=1=1");
    EXPECT_EQ(model.EquationLatex(s.equation, s.lines, 1), "{2X}^{2}-3X+1=0\\\\X_1={\\frac{1}{2}}=0.5\\\\X_2=1=1");
    EXPECT_EQ(model.EquationLatex("", {}, 1), "{aX}^{4}+{bX}^{3}+{cX}^{2}+dX+e=0");
    EXPECT_EQ(model.RowLatex("1/2 -1 3.", 2), "\\frac{1}{2}X_1-X_2=3{,}0");
    EXPECT_EQ(model.RowLatex("", 1), "\\text{Empty}");
    EXPECT_EQ(model.RowLatex(" ", 1), "\\text{Empty}");
    EXPECT_EQ(model.ResultLatex("X_1=\\frac{1}{5}=0.2", 0), "X_1=\\frac{1}{5}=0{,}2");
    EXPECT_EQ(model.ResultLatex(kCannotSolveLine, 0), kCannotSolveLine);
}

TEST(EquationTexts, GraphTextOfThePolynomial) {
    EXPECT_EQ(EquationSolverModel::MakePolynomialGraphText("2 -3 1"), "2*x^2 + (-3)*x + (1)");
    EXPECT_EQ(EquationSolverModel::MakePolynomialGraphText("1 2 3 4 5"),
              "1*x^4 + (2)*x^3 + (3)*x^2 + (4)*x + (5)");
    EXPECT_EQ(EquationSolverModel::MakePolynomialGraphText("4"), "4*x");
    EXPECT_EQ(EquationSolverModel::MakePolynomialGraphText(""), "");
    EXPECT_EQ(EquationSolverModel::MakePolynomialGraphText("1 2 3 4 5 6"), "");
}

// Rows "a_1 .. a_n b" with b = A x for a chosen solution x, b written as a
// fraction.
std::vector<std::string> SystemWithSolution(const std::vector<Rational>& x, unsigned seed) {
    long long common = 1;
    for (const Rational& r : x) common = std::lcm(common, r.q);
    std::vector<std::string> rows;
    size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        std::string row;
        long long numerator = 0;
        for (size_t j = 0; j < n; ++j) {
            seed = seed * 1103515245u + 12345u;
            long long a = static_cast<long long>((seed >> 16) % 19) - 9;
            if (i == j) a += 20;  // diagonally dominant: never singular
            row += std::to_string(a) + " ";
            numerator += a * x[j].p * (common / x[j].q);
        }
        rows.push_back(row + std::to_string(numerator) + "/" + std::to_string(common));
    }
    return rows;
}

TEST(EquationSystem, SolutionsOfSystemsBuiltFromThem) {
    const std::vector<std::vector<Rational>> cases = {
        {{2, 1}, {1, 1}},
        {{1, 2}, {-3, 4}},
        {{5, 1}, {-7, 3}, {0, 1}},
        {{1, 7}, {2, 9}, {-11, 5}, {4, 1}},
        {{3, 8}, {-1, 1}, {6, 5}, {2, 3}, {-9, 2}, {13, 7}},
    };
    EquationSolverModel model;
    unsigned seed = 7;
    for (const std::vector<Rational>& x : cases) {
        std::vector<std::string> rows = SystemWithSolution(x, seed++);
        SCOPED_TRACE(rows.front());
        SystemSolution s = model.SolveSystem(rows);
        ASSERT_EQ(s.outcome, SystemSolution::Outcome::Solved);
        ASSERT_EQ(s.lines.size(), x.size());
        for (size_t k = 0; k < x.size(); ++k) {
            EXPECT_NEAR(s.values[k], x[k].value(), 1e-9);
            // Fractions show as mixed numbers: -7/3 is -2 1/3.
            long long whole = std::llabs(x[k].p) / x[k].q;
            long long rest = std::llabs(x[k].p) % x[k].q;
            std::string fraction = x[k].p < 0 ? "-" : "";
            if (whole != 0 || rest == 0) fraction += std::to_string(whole);
            if (whole != 0 && rest != 0) fraction += " ";
            if (rest != 0) fraction += "\\frac{" + std::to_string(rest) + "}{" + std::to_string(x[k].q) + "}";
            std::string prefix = "X_" + std::to_string(k + 1) + "=" + fraction + "=";
            EXPECT_EQ(s.lines[k].rfind(prefix, 0), 0u) << s.lines[k] << " wanted " << prefix;
        }
    }
    SystemSolution two = model.SolveSystem({"1 1 3", "1 -1 1"});
    EXPECT_EQ(two.lines, (std::vector<std::string>{"X_1=2=2", "X_2=1=1"}));
}

// From the tenth unknown on the index goes in braces, as in the row
// pictures: X_{10}, not X_10 (drawn X₁0). The identity system x_k = k.
TEST(EquationSystem, TwoDigitIndicesGoInBraces) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 11; ++i) {
        std::string row;
        for (int j = 1; j <= 11; ++j) row += (i == j ? "1 " : "0 ");
        rows.push_back(row + std::to_string(i));
    }
    EquationSolverModel model;
    SystemSolution s = model.SolveSystem(rows);
    ASSERT_EQ(s.outcome, SystemSolution::Outcome::Solved);
    ASSERT_EQ(s.lines.size(), 11u);
    EXPECT_EQ(s.lines[8], "X_9=9=9");
    EXPECT_EQ(s.lines[9], "X_{10}=10=10");
    EXPECT_EQ(s.lines[10], "X_{11}=11=11");
}

TEST(EquationSystem, FailuresAndChecks) {
    EquationSolverModel model;
    SystemSolution singular = model.SolveSystem({"1 1 2", "2 2 4"});
    EXPECT_EQ(singular.outcome, SystemSolution::Outcome::Failed);
    EXPECT_EQ(singular.lines, std::vector<std::string>{kCannotSolveLine});

    EXPECT_EQ(model.SolveSystem({"1 2 3", "4 5 6", "7 8 9"}).outcome, SystemSolution::Outcome::NotSquare);
    EXPECT_EQ(model.SolveSystem({}).outcome, SystemSolution::Outcome::NotSquare);

    // A coefficient that fails to evaluate names its row; nothing is solved.
    SystemSolution bad = model.SolveSystem({"1 1 3", "1 1/0 1"});
    EXPECT_EQ(bad.outcome, SystemSolution::Outcome::Failed);
    EXPECT_EQ(bad.lines, std::vector<std::string>{"\\rightarrow\\text{Row 2: Invalid Parameters!}"});
    SystemSolution incomplete = model.SolveSystem({"1 1/ 3", "1 -1 1"});
    EXPECT_EQ(incomplete.lines, std::vector<std::string>{"\\rightarrow\\text{Row 1: Invalid Parameters!}"});

    // Trailing points are completed in every row and their values used;
    // short rows get zero coefficients before their right-hand side.
    SystemSolution completed = model.SolveSystem({"2 4.", "1 1 3."});
    ASSERT_EQ(completed.outcome, SystemSolution::Outcome::Solved);
    EXPECT_EQ(completed.rows, (std::vector<std::string>{"2 0 4.0", "1 1 3.0"}));
    EXPECT_DOUBLE_EQ(completed.values[0], 2);
    EXPECT_DOUBLE_EQ(completed.values[1], 1);
    // A value that prints as minus zero shows 0.
    SystemSolution zero = model.SolveSystem({"3 1 1", "1 2 2"});
    ASSERT_EQ(zero.outcome, SystemSolution::Outcome::Solved);
    EXPECT_EQ(zero.lines[0], "X_1=0=0");
}

}  // namespace

namespace {

// A linear equation whose root has no exact form is still solved, as a
// decimal (it used to show the value of an empty text: 0).
TEST(EquationPolynomial, LinearRootWithoutExactForm) {
    EquationSolverModel model;
    PolynomialSolution s = model.SolvePolynomial("pi 1");
    ASSERT_EQ(s.roots.size(), 1u);
    EXPECT_NEAR(s.roots[0], -1 / 3.141592653589793, 1e-12);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].rfind("X=", 0), 0u);
    EXPECT_NE(s.lines[0].find("-0.31830988618"), std::string::npos) << s.lines[0];
}

}  // namespace
