// Calculate: special functions replaced, then the whole text evaluated into
// register 0.
#include <cstdlib>
#include <string>

#include "special_test_support.h"

using namespace engine_test;

namespace {

// Checks what Calculate returns and what it leaves in register 0, for plain texts, matrix texts,
// failures and refused input. Tests first store a known value or matrix where the old content
// matters, then run a second calculation and look at both the returned register and the engine's
// own.
class EngineCalculate : public SpecialTest {};

TEST_F(EngineCalculate, ResultsLandInRegisterZero) {
    Calculated c = Calc("1+2");
    EXPECT_TRUE(Matches(c, Near(3)));
    EXPECT_EQ(c.type, kValueReal);
    EXPECT_EQ(ToDouble(engine->m_registers[0].dblVal), 3);

    c = Calc("2*i");
    EXPECT_EQ(c.error, 0);
    EXPECT_EQ(c.re, 0);
    EXPECT_EQ(c.im, 2);
    EXPECT_EQ(c.type, kValueComplex);

    // The function's value takes its place in the text: gcd(12;18) is 6, plus 1 is 7. In base 16,
    // FF is 255 and gcd(4;6) is 2, so 257.
    EXPECT_TRUE(Matches(Calc("gcd(12;18)+1"), Near(7)));
    EXPECT_TRUE(Matches(Calc("FF+gcd(4;6)", 16), Near(257)));
}

TEST_F(EngineCalculate, FailuresLeaveRegisterZeroZero) {
    // A nonzero result goes in first, since a zero found later would otherwise prove nothing.
    Calc("5");
    Calculated c = Calc("1--2");
    EXPECT_EQ(c.error, kErrSyntax);
    EXPECT_EQ(c.re, 0);
    EXPECT_TRUE(qiszero(&engine->m_registers[0].dblVal));

    Calc("5");
    c = Calc("ncr(2;3)+1");  // the substitution fails
    EXPECT_EQ(c.error, kErrInvalidArguments);
    EXPECT_TRUE(qiszero(&engine->m_registers[0].dblVal));
}

TEST_F(EngineCalculate, APendingErrorReturnsRegisterZeroAsItWas) {
    Calc("42");
    // An error that stands before the call stops it at the start, so 42 survives, unlike a failure
    // during the call, which zeroes the register.
    engine->m_nError = kErrDivision;
    const REG r = engine->Calculate("1+2", 0, 10);
    EXPECT_EQ(ToDouble(r.dblVal), 42);
    EXPECT_EQ(engine->GetError(), kErrDivision);
}

TEST_F(EngineCalculate, OtherModesLeaveRegisterZeroZero) {
    Calc("42");
    engine->ClearError();
    // Mode 2 is neither the plain mode 0 nor the matrix mode 1: the text is not evaluated and no
    // error is raised, yet the old 42 is gone.
    const REG r = engine->Calculate("1+2", 2, 10);
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_TRUE(qiszero(&r.dblVal));
    EXPECT_EQ(r.nType, kValueReal);
}

TEST_F(EngineCalculate, MatrixModeHandsOverToTheMatrixEvaluator) {
    const double cells[4] = {1, 2, 3, 4};
    engine->SetMatrixRegister(2, 2, 2, cells);  // [VA]
    engine->ClearError();
    REG r = engine->Calculate("[VA]+[VA]", 1, 10);
    ASSERT_EQ(engine->GetError(), 0);
    ASSERT_EQ(r.nType, kValueMatrix);
    ASSERT_EQ(r.nsVal.m, 2);
    // The last cell of the sum: 4 + 4.
    EXPECT_EQ(r.nsVal.pData[3], 8);
    // The returned copy shares its cells with register 0, so the caller must not free them or use
    // them after the next result.
    EXPECT_EQ(engine->m_registers[0].nsVal.pData, r.nsVal.pData);  // register 0 owns it

    // A new result releases the matrix register 0 held (the sanitizer build
    // reports a leak otherwise).
    engine->ClearError();
    r = engine->Calculate("1+1", 0, 10);
    EXPECT_EQ(r.nType, kValueReal);
    EXPECT_EQ(ToDouble(r.dblVal), 2);
}

TEST_F(EngineCalculate, OverLongTextsAreRefused) {
    // The longest text accepted is one character shorter than kWorkTextSize; a null text gets the
    // same syntax error as one too long.
    EXPECT_EQ(Calc(std::string(kWorkTextSize, '1')).error, kErrSyntax);
    EXPECT_EQ(Calc(std::string(kWorkTextSize - 1, '1')).error, 0);
    engine->ClearError();
    engine->Calculate(nullptr, 0, 10);
    EXPECT_EQ(engine->GetError(), kErrSyntax);
}

}  // namespace
