// Rows of the complex double table: angle modes and the switch to radians,
// rounding to 12 decimals, the pole table, "^" through "root", the real-only
// rows and what each failure leaves in the operand array.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"

namespace {

constexpr double kEntryPi = 3.141592653589793;

class ComplexDoubleEntries : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ZorvexCore>();
        engine->ClearError();
    }
    void TearDown() override { engine->ClearError(); }

    struct Applied {
        int error = 0;
        std::vector<ComplexD> operands;
    };

    Applied Apply(const char* row, std::vector<ComplexD> operands, int first = 0) {
        engine->ClearError();
        const ComplexFunctionEntry* entry = engine->FindComplexFunction(row);
        EXPECT_NE(entry, nullptr) << row;
        Applied applied;
        if (entry == nullptr || entry->operation == nullptr) return applied;
        int count = static_cast<int>(operands.size());
        (engine.get()->*entry->operation)(operands.data(), &count, first);
        applied.error = engine->GetError();
        operands.resize(static_cast<std::size_t>(count));
        applied.operands = operands;
        return applied;
    }

    // The single result of a row, or NaN parts when it failed or left more.
    ComplexD Result(const char* row, std::vector<ComplexD> operands) {
        Applied a = Apply(row, std::move(operands));
        if (a.error != 0 || a.operands.size() != 1) return {std::nan(""), std::nan("")};
        return a.operands[0];
    }

    std::unique_ptr<ZorvexCore> engine;
};

TEST_F(ComplexDoubleEntries, EveryRowHasAnOperation) {
    for (const ComplexFunctionEntry& row : ComplexFunctionTable) {
        EXPECT_NE(row.operation, nullptr) << row.name;
    }
}

TEST_F(ComplexDoubleEntries, RoundingToTwelveDecimalsInDegrees) {
    struct Case {
        const char* row;
        double argument;
        double expected;  // compared exactly
    };
    const Case cases[] = {
        {"sin", 30, 0.5},    {"sin", 180, 0},   {"cos", 90, 0},    {"cos", 60, 0.5},
        {"tan", 45, 1},      {"tan", 180, 0},   {"csc", 90, 1},    {"sec", 60, 2},
        {"sin", -30, -0.5},  {"cos", 180, -1},  {"sin", 150, 0.5}, {"ln", 1, 0},
    };
    for (const Case& c : cases) {
        engine->SetAngleMode(kAngleDegrees);
        const ComplexD r = Result(c.row, {{c.argument, 0}});
        EXPECT_EQ(r.x, c.expected) << c.row << " " << c.argument;
        EXPECT_EQ(r.y, 0) << c.row << " " << c.argument;
    }
    // sin 360 degrees rounds to zero from below: the sign of zero is kept.
    engine->SetAngleMode(kAngleDegrees);
    const ComplexD negativeZero = Result("sin", {{360, 0}});
    EXPECT_EQ(negativeZero.x, 0);
    EXPECT_TRUE(std::signbit(negativeZero.x));
    // The imaginary part is not rounded, and "lg" of 100 is exactly 2.
    EXPECT_EQ(Result("lg", {{100, 0}}).x, 2);
}

TEST_F(ComplexDoubleEntries, PoleTable) {
    struct Case {
        int mode;
        const char* row;
        double argument;
        int error;  // 0: no pole
    };
    const Case cases[] = {
        {kAngleDegrees, "tan", 90, kErrTan},      {kAngleDegrees, "tan", -90, kErrTan},
        {kAngleDegrees, "tan", 270, kErrTan},     {kAngleDegrees, "tan", 180, 0},
        {kAngleDegrees, "tan", 89.9999, 0},       {kAngleDegrees, "sec", 90, kErrSec},
        {kAngleDegrees, "sec", 180, 0},           {kAngleDegrees, "csc", 0, kErrCsc},
        {kAngleDegrees, "csc", 180, kErrCsc},     {kAngleDegrees, "csc", -360, kErrCsc},
        {kAngleDegrees, "csc", 90, 0},            {kAngleGrads, "tan", 100, kErrTan},
        {kAngleGrads, "tan", 50, 0},              {kAngleRadians, "tan", kEntryPi / 2, kErrTan},
        {kAngleRadians, "csc", kEntryPi, kErrCsc},     {kAngleRadians, "tan", 1e300, 0},
    };
    for (const Case& c : cases) {
        engine->SetAngleMode(c.mode);
        const Applied a = Apply(c.row, {{7, 0}, {c.argument, 0}});
        EXPECT_EQ(a.error, c.error) << c.row << " " << c.argument;
        // A pole removes the operand and stores nothing.
        EXPECT_EQ(a.operands.size(), c.error != 0 ? 1u : 2u) << c.row << " " << c.argument;
    }
    // "ctan" has no pole test: its pole at 0 gives NaN parts and its error.
    engine->SetAngleMode(kAngleDegrees);
    EXPECT_EQ(Apply("ctan", {{0, 0}}).error, kErrCotan);
}

TEST_F(ComplexDoubleEntries, ComplexArgumentsAreInRadiansAndTheModeStays) {
    engine->SetAngleMode(kAngleDegrees);
    const ComplexD r = Result("sin", {{1, 2}});
    EXPECT_NEAR(r.x, std::sin(1.0) * std::cosh(2.0), 1e-12);
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);
    // A following sine of 30 is still in degrees.
    EXPECT_EQ(Result("sin", {{30, 0}}).x, 0.5);

    // "asin" of 2 is complex: left in radians, and the mode stays.
    engine->SetAngleMode(kAngleDegrees);
    const ComplexD asin2 = Result("asin", {{2, 0}});
    EXPECT_NEAR(asin2.x, kEntryPi / 2, 1e-12);
    EXPECT_NE(asin2.y, 0);
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);
    // "acos" of 2 likewise: its real part 0 is not converted either, and
    // acos(-11.496) keeps its real part pi (mpmath.acos(-11.496)).
    EXPECT_NEAR(Result("acos", {{-11.496, 0}}).x, 3.141592653589793, 1e-12);
    engine->SetAngleMode(kAngleDegrees);
    const ComplexD acos2 = Result("acos", {{2, 0}});
    EXPECT_NE(acos2.y, 0);
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);

    engine->SetAngleMode(kAngleDegrees);
    EXPECT_NEAR(Result("asin", {{0.5, 0}}).x, 30, 1e-12);
    EXPECT_NEAR(Result("atan", {{1, 0}}).x, 45, 1e-12);
    EXPECT_NEAR(Result("acot", {{1, 0}}).x, 45, 1e-12);
    EXPECT_NEAR(Result("acot", {{0, 0}}).x, 90, 1e-12);
    EXPECT_NEAR(Result("asec", {{2, 0}}).x, 60, 1e-12);
    EXPECT_NEAR(Result("acsc", {{2, 0}}).x, 30, 1e-12);
    // A hyperbolic inverse has no angle: asinh(1/2) = 0.48121182505960344750
    // (mpmath) in every mode, as in the expression engine.
    EXPECT_NEAR(Result("acsch", {{2, 0}}).x, 0.4812118250596034, 1e-15);
    engine->SetAngleMode(kAngleGrads);
    EXPECT_NEAR(Result("acsch", {{2, 0}}).x, 0.4812118250596034, 1e-15);
    EXPECT_NEAR(Result("acos", {{0, 0}}).x, 100, 1e-12);
}

TEST_F(ComplexDoubleEntries, InverseCotangentRows) {
    engine->SetAngleMode(kAngleRadians);
    EXPECT_NEAR(Result("acot", {{2, 0}}).x, std::atan(0.5), 1e-15);
    EXPECT_NEAR(Result("acoth", {{2, 0}}).x, std::atanh(0.5), 1e-15);
    EXPECT_EQ(Apply("acoth", {{0, 0}}).error, kErrArccoth);
    EXPECT_EQ(Apply("acot", {{0, 1}}).error, kErrArccot);  // the pole z = i
}

TEST_F(ComplexDoubleEntries, PowerThroughRoot) {
    const ComplexD cube = Result("^", {{2, 0}, {3, 0}});
    EXPECT_EQ(cube.x, 8);
    EXPECT_EQ(cube.y, 0);
    const ComplexD tenth = Result("^", {{2, 0}, {10, 0}});
    EXPECT_EQ(tenth.x, 1024);  // the real exponent comes back as 10 exactly
    EXPECT_EQ(Result("^", {{0, 0}, {0, 0}}).x, 1);
    EXPECT_EQ(Result("^", {{5, 0}, {0, 0}}).x, 1);
    EXPECT_EQ(Result("^", {{std::nan(""), 0}, {0, 0}}).x, 1);
    EXPECT_EQ(Result("^", {{0, 0}, {2, 0}}).x, 0);
    // Up to the double range (ln of the largest double is 709.78).
    EXPECT_TRUE(std::isfinite(Result("^", {{10, 0}, {308, 0}}).x));
    const Applied tooBig = Apply("^", {{10, 0}, {309, 0}});
    EXPECT_EQ(tooBig.error, kErrOutOfRange);
    ASSERT_EQ(tooBig.operands.size(), 2u);  // the array is unchanged
    EXPECT_EQ(tooBig.operands[0].x, 10);
    EXPECT_EQ(tooBig.operands[1].x, 309);

    const ComplexD square = Result("^", {{-2, 0}, {2, 0}});
    EXPECT_NEAR(square.x, 4, 1e-14);
    EXPECT_EQ(square.y, 0);
    const ComplexD cubeOfNegative = Result("^", {{-2, 0}, {3, 0}});
    EXPECT_NEAR(cubeOfNegative.x, -8, 1e-14);
    EXPECT_EQ(cubeOfNegative.y, 0);

    EXPECT_NEAR(Result("root", {{3, 0}, {8, 0}}).x, 2, 1e-15);
    const ComplexD principal = Result("root", {{3, 0}, {-8, 0}});
    EXPECT_NEAR(principal.x, 1, 1e-12);
    EXPECT_NEAR(principal.y, 1.7320508075688772, 1e-12);
    EXPECT_NEAR(Result("iroot", {{8, 0}, {3, 0}}).x, 2, 1e-15);
    EXPECT_NEAR(Result("iexp", {{1.5, 0}, {3, 0}}).x, 1500, 1e-9);
}

TEST_F(ComplexDoubleEntries, ArithmeticRows) {
    EXPECT_EQ(Result("%", {{50, 0}}).x, 0.5);
    EXPECT_EQ(Apply("%", {{50, 1}}).error, kErrComplexNotSupported);
    EXPECT_NEAR(Result("\xE2\x88\x86%", {{5, 0}, {6, 0}}).x, 0.2, 1e-15);
    const Applied divided = Apply("/", {{1, 0}, {0, 0}});
    EXPECT_EQ(divided.error, kErrDivision);
    EXPECT_TRUE(divided.operands.empty());  // both operands were taken
    EXPECT_EQ(Result("abs", {{3, 4}}).x, 5);
    EXPECT_EQ(Result("abs", {{3, 4}}).y, 0);
    EXPECT_EQ(Apply("abs", {{std::nan(""), 0}}).error, kErrAbsolute);
    // "-" negates the lone operand of its group, older operands untouched.
    const Applied negated = Apply("-", {{9, 0}, {2, 3}}, 1);
    EXPECT_EQ(negated.error, 0);
    ASSERT_EQ(negated.operands.size(), 2u);
    EXPECT_EQ(negated.operands[1].x, -2);
    EXPECT_EQ(negated.operands[1].y, -3);
    // Too few operands: -1 and nothing changed.
    const Applied missing = Apply("+", {{9, 0}, {2, 0}}, 1);
    EXPECT_EQ(missing.error, kErrSyntax);
    EXPECT_EQ(missing.operands.size(), 2u);
    // "ln" of 0 stores a NaN real part and reports nothing.
    const Applied lnZero = Apply("ln", {{0, 0}});
    EXPECT_EQ(lnZero.error, 0);
    ASSERT_EQ(lnZero.operands.size(), 1u);
    EXPECT_TRUE(std::isnan(lnZero.operands[0].x));
}

TEST_F(ComplexDoubleEntries, Factorial) {
    EXPECT_EQ(Result("!", {{5, 0}}).x, 120);
    EXPECT_EQ(Result("!", {{0, 0}}).x, 1);
    EXPECT_NEAR(Result("!", {{170, 0}}).x / 7.257415615307994e306, 1, 1e-14);
    EXPECT_EQ(Apply("!", {{171, 0}}).error, kErrOutOfRange);
    EXPECT_EQ(Apply("!", {{-1, 0}}).error, kErrInvalidParameter);  // a pole of gamma(n + 1)
    // Between the whole numbers n! is gamma(n + 1), as in the expression
    // engine (mpmath.gamma(3.5) = 3.3233509704478425512).
    EXPECT_NEAR(Result("!", {{2.5, 0}}).x, 3.3233509704478425512, 1e-14);
    EXPECT_NEAR(Result("!", {{-0.5, 0}}).x, 1.7724538509055160273, 1e-14);
    EXPECT_EQ(Apply("!", {{1, 1}}).error, kErrComplexNotSupported);
    EXPECT_EQ(Apply("!", {{1e10, 0}}).operands.size(), 1u);  // refused before the operand is taken
}

TEST_F(ComplexDoubleEntries, BitwiseRowsByWordSize) {
    struct Case {
        int wordSize;
        const char* row;
        std::vector<ComplexD> operands;
        double expected;
        int error;
    };
    const std::vector<Case> cases = {
        {8, "and", {{6, 0}, {3, 0}}, 2, 0},
        {64, "and", {{6, 0}, {3, 0}}, 2, 0},
        {32, "and", {{-1, 0}, {255, 0}}, 255, 0},
        {8, "and", {{2.5, 0}, {1, 0}}, 0, kErrNotWholeNumber},
        {8, "or", {{1, 0}, {1, 1}}, 0, kErrComplexNotSupported},
        {8, "xor", {{12, 0}, {10, 0}}, 6, 0},
        {8, "nand", {{6, 0}, {3, 0}}, 253, 0},
        {8, "nor", {{0, 0}, {0, 0}}, 255, 0},
        {8, "nor", {{3000000000.0, 0}, {0, 0}}, 0, kErrNotWholeNumber},
        {64, "nand", {{3000000000.0, 0}, {1, 0}}, 18446744073709551615.0, 0},
        {8, "not", {{0, 0}}, 255, 0},
        {16, "not", {{0, 0}}, 65535, 0},
        {8, "not", {{-1, 0}}, 0, 0},
        {32, "not", {{-1, 0}}, 0, 0},  // -1 is all ones in every word
        {32, "not", {{-812, 0}}, 811, 0},
        {8, "cpl", {{1, 0}}, 255, 0},
        {8, "cpl", {{-1, 0}}, 1, 0},
        {32, "cpl", {{1, 0}}, 4294967295.0, 0},
        {32, "cpl", {{-1, 0}}, 1, 0},
        {8, "not", {{1, 1}}, 0, kErrComplexNotSupported},
    };
    for (const Case& c : cases) {
        engine->m_nWordSize = c.wordSize;
        const Applied a = Apply(c.row, c.operands);
        EXPECT_EQ(a.error, c.error) << c.row << " word " << c.wordSize;
        if (c.error == 0) {
            ASSERT_EQ(a.operands.size(), 1u) << c.row;
            EXPECT_EQ(a.operands[0].x, c.expected) << c.row << " word " << c.wordSize;
        } else {
            EXPECT_EQ(a.operands.size(), c.operands.size()) << c.row;  // nothing taken
        }
    }
}

TEST_F(ComplexDoubleEntries, NaNResultsBecomeTheRowsErrors) {
    engine->SetAngleMode(kAngleRadians);
    const Applied a = Apply("atan", {{4, 0}, {0, 1}});
    EXPECT_EQ(a.error, kErrArctan);
    EXPECT_EQ(a.operands.size(), 1u);  // the operand was removed, nothing stored
    EXPECT_EQ(Apply("asec", {{0, 0}}).error, kErrArcSec);
    EXPECT_EQ(Apply("csch", {{0, 0}}).error, kErrCsch);
    EXPECT_EQ(Apply("sqrt", {{std::nan(""), 0}}).error, kErrSquareRoot);
}

}  // namespace

namespace {

// Values the graphs read at the edges of the double range, worked by hand:
// csc of a tiny angle is its reciprocal, 10^200 is within the range, and
// 1/cosh 800 underflows to 0.
class ComplexDoubleEdges : public ComplexDoubleEntries {};

TEST_F(ComplexDoubleEdges, TinyAnglesLargePowersAndUnderflow) {
    engine->SetAngleMode(kAngleRadians);
    EXPECT_NEAR(Result("csc", {{1e-20, 0}}).x, 1e20, 1e6);
    EXPECT_EQ(Apply("csc", {{0, 0}}).error, kErrCsc);
    EXPECT_NEAR(Result("^", {{10, 0}, {200, 0}}).x / 1e200, 1, 1e-12);
    EXPECT_EQ(Result("sech", {{800, 0}}).x, 0);
    EXPECT_EQ(Result("csch", {{-800, 0}}).x, 0);
}

}  // namespace
