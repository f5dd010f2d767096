// Arithmetic, power, root, logarithm, factorial and percent rows.
#include "test_support.h"

using namespace engine_test;

namespace {

class EngineArithmetic : public EngineTest {};

TEST_F(EngineArithmetic, DecimalSumsThatCancelAreExactlyZero) {
    Applied sum = Apply("+", {C("0.1"), C("0.2")});
    Applied difference = Apply("-", {sum.operands[0], C("0.3")});
    ASSERT_EQ(difference.operands.size(), 1u);
    EXPECT_TRUE(qiszero(&difference.operands[0].r));
    EXPECT_EQ(Eval("0.1+0.2-0.3"), Value("0"));
}

TEST_F(EngineArithmetic, PendingOperandOfBinaryRows) {
    engine->m_pendingOperand = C("42");
    Applied negation = Apply("-", {C("5")});
    EXPECT_EQ(Text(negation.operands[0].r), "-5");
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "42");  // unary use saves nothing

    Applied difference = Apply("-", {C("7"), C("2")});
    EXPECT_EQ(Text(difference.operands[0].r), "5");
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "2");

    Apply("root", {C("3"), C("8")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "3");  // "root" saves its degree, the left one
    Apply("iroot", {C("8"), C("3")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "3");

    engine->m_pendingOperand = C("42");
    Apply("exp", {C("5"), C("3")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "42");  // "exp" saves nothing
    Apply("iexp", {C("5"), C("3")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "3");

    Apply("\xE2\x88\x86%", {C("2"), C("3")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "2");
}

struct RowCase {
    const char* row;
    std::vector<const char*> operands;  // real parts
    Outcome expected;
};

TEST_F(EngineArithmetic, RowResults) {
    const RowCase cases[] = {
        {"^", {"2", "10"}, Value("1024")},
        {"^", {"-8", "0.333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333333"}, Value("-2")},
        {"^", {"-4", "0.5"}, Value("0", "2")},
        {"sqrt", {"-4"}, Value("0", "2")},
        {"root", {"3", "8"}, Value("2")},
        {"root", {"3", "-8"}, Value("-2")},
        {"iroot", {"8", "3"}, Value("2")},
        {"exp", {"5", "3"}, Value("5000")},
        {"iexp", {"5", "3"}, Value("5000")},
        {"/", {"1", "0"}, Error(kErrDivision)},
        {"/", {"7", "2"}, Value("3.5")},
        {"*", {"1.5", "4"}, Value("6")},
        {"!", {"0"}, Value("1")},
        // Between the whole numbers n! is gamma(n + 1) (mpmath.gamma(2.5), mpmath.gamma(4.7)).
        {"!", {"1.5"}, Value("1.32934038817913702047362561251")},
        {"!", {"3.7"}, Value("15.4314116000474317119563310949")},
        {"!", {"1500.5"}, Error(kErrInvalidParameter)},
        {"!", {"-1"}, Error(kErrInvalidParameter)},
        {"%", {"50"}, Value("0.5")},
        {"\xE2\x88\x86%", {"2", "3"}, Value("0.5")},
        {"\xE2\x88\x86%", {"0", "3"}, Error(kErrDivision)},  // a change from 0 divides by 0
        {"root", {"0", "8"}, Error(kErrDivision)},               // the 0th root is 8^(1/0)
        {"iroot", {"8", "0"}, Error(kErrDivision)},
        {"lg", {"1000"}, Value("3")},
        {"lg", {"0"}, Error(kErrInvalidParameter)},
        {"ln", {"-1"}, Value("0", "3.14159265358979323846264338328")},
        {"abs", {"-2.5"}, Value("2.5")},
    };
    for (const RowCase& c : cases) {
        engine->ClearError();
        std::vector<ComplexQ> operands;
        for (const char* v : c.operands) operands.push_back(C(v));
        Applied applied = Apply(c.row, operands);
        Outcome outcome = applied.error != 0 ? Error(applied.error)
                                             : Value(Text(applied.operands.back().r), Text(applied.operands.back().i));
        EXPECT_EQ(outcome, c.expected) << c.row << " " << c.operands.front();
    }
}

TEST_F(EngineArithmetic, AbsOfComplex) {
    Applied a = Apply("abs", {C("3", "4")});
    EXPECT_EQ(Text(a.operands[0].r), "5");
    EXPECT_EQ(Text(a.operands[0].i), "0");
}

TEST_F(EngineArithmetic, RefusedFactorialLeavesTheOperand) {
    Applied a = Apply("!", {C("7"), C("-1")});
    EXPECT_EQ(a.error, kErrInvalidParameter);
    ASSERT_EQ(a.operands.size(), 2u);
    EXPECT_EQ(Text(a.operands[1].r), "-1");
    engine->ClearError();
    Applied complexArgument = Apply("!", {C("3", "1")});
    EXPECT_EQ(complexArgument.error, kErrComplexNotSupported);
    EXPECT_EQ(complexArgument.operands.size(), 1u);
}

// The factorial and percent read an argument as real only when its imaginary
// part is negligible against its real part: 1E-70 i beside 5 is a value.
TEST_F(EngineArithmetic, FactorialAndPercentTakeATinyImaginaryPartAsAValue) {
    EXPECT_EQ(Apply("!", {C("5", "1e-100")}).error, 0);
    engine->ClearError();
    EXPECT_EQ(Apply("!", {C("5", "1e-70")}).error, kErrComplexNotSupported);
    engine->ClearError();
    EXPECT_EQ(Apply("!", {C("0", "1e-70")}).error, kErrComplexNotSupported);
    engine->ClearError();
    EXPECT_EQ(Apply("%", {C("0", "1e-70")}).error, kErrComplexNotSupported);
    engine->ClearError();
    Applied percent = Apply("%", {C("50", "1e-100")});
    EXPECT_EQ(percent.error, 0);
    EXPECT_EQ(Text(percent.operands[0].r), "0.5");
}

// A value within its rounding of a negative whole number is at a pole of the
// gamma function: beside it n! is 1/(n! e) with e nothing but the rounding
// (7.3E98 for acsc(csc(-5)) in grads, 7.0E-57 inside (-67.35) root
// (pi/(-1)/pi%)!). Worked by hand: each argument is a negative whole number.
TEST_F(EngineArithmetic, FactorialWithinRoundingOfANegativeWholeNumberHasNoValue) {
    const char* atPoles[] = {"(pi/(0-1)/pi%)!", "(5-0.52071*10^7)!", "((0-0.51119)*7.944e20)!",
                             "(1/3*(0-3))!", "(0-1-1e-100)!"};
    for (const char* text : atPoles) {
        EXPECT_EQ(Eval(text), Error(kErrInvalidParameter)) << text;
        engine->ClearError();
    }
    engine->SetAngleMode(kAngleGrads);
    EXPECT_EQ(Eval("acsc(csc(0-5))!"), Error(kErrInvalidParameter));
    engine->ClearError();
    // Beside the poles, at a distance the rounding does not make, the gamma
    // function is large but a value (mpmath: gamma(-1e-80) = -1.0e80,
    // gamma(-1e-30) = -1000000000000000000000000000000.577215665).
    EXPECT_EQ(Eval("(0-1-1e-80)!", 10, 12), Value(Text(Q("-1e80"), 12)));
    EXPECT_EQ(Eval("(0-1-1e-30)!", 10, 34), Value("-1000000000000000000000000000000.577"));
}

TEST_F(EngineArithmetic, LargestFactorialIsComputed) {
    Applied a = Apply("!", {C("1500")});
    EXPECT_EQ(a.error, 0);
    EXPECT_EQ(Text(a.operands[0].r, 6).substr(0, 6), "481200");
}

TEST_F(EngineArithmetic, PercentOfComplexIsRefused) {
    Applied a = Apply("%", {C("50", "1")});
    EXPECT_EQ(a.error, kErrComplexNotSupported);
    EXPECT_EQ(Text(a.operands[0].r), "50");
}

TEST_F(EngineArithmetic, ComplexPercentChangeDropsBothOperands) {
    Applied a = Apply("\xE2\x88\x86%", {C("1"), C("2"), C("0", "1")});
    EXPECT_EQ(a.error, kErrComplexNotSupported);
    EXPECT_EQ(a.operands.size(), 1u);
}

}  // namespace
