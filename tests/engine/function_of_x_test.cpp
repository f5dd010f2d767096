// The function-of-x evaluator: values, errors, and the compiled-form cache,
// which must follow the text's contents, not the caller's buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/zorvex_core.h"

namespace {

class FunctionOfX : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<ZorvexCore>();
        engine->ClearError();
        engine->m_pszVariableName = "x";
        engine->SetAngleMode(kAngleRadians);
    }
    void TearDown() override { engine->ClearError(); }

    // The value at x, or the error code as a negative "value" tag.
    struct Sample {
        double value;
        int error;
    };
    Sample At(const char* expr, double x) {
        engine->ClearError();
        const double v = engine->EvaluateAt(x, expr);
        return {v, engine->GetError()};
    }

    std::unique_ptr<ZorvexCore> engine;
};

TEST_F(FunctionOfX, ValuesAndErrors) {
    struct Case {
        const char* expr;
        double x;
        double expected;
        int error;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"x^2+1", 2, 5, 0},
        {"X*3", 2, 6, 0},  // the variable name in any case
        {"2*(x-1)", 4, 6, 0},
        {"-x+1", 3, -2, 0},
        {"pi", 0, 3.141592653589793, 0},
        {"e", 0, 2.718281828459045, 0},
        {"i*i", 0, -1, 0},
        {"abs(0-x)+1", 2, 3, 0},
        {"1e-5*x", 2, 2e-5, 0},
        {"sqrt(x)", -1, 0, kErrComplexNotSupported},
        {"x+i", 1, 0, kErrComplexNotSupported},
        {"VA+x", 1, 0, kErrSyntax},     // registers are no operands here
        {"x+", 1, 0, kErrSyntax},
        {"2x", 1, 0, kErrSyntax},       // a product must be written with "*"
        {"2(x)", 1, 0, kErrSyntax},
        {"x(x+1)", 1, 0, kErrSyntax},
        {"1--x", 1, 0, kErrSyntax},
        {"y+1", 1, 0, kErrSyntax},      // not the variable
        {"x+1", nan, 0, kErrOutOfRange},
        {"1/(x-1)", 1, 0, kErrDivision},
        {"5!", 0, 120, 0},
        {"tan(x)", 3.141592653589793 / 2, 0, kErrTan},
    };
    for (const Case& c : cases) {
        const Sample s = At(c.expr, c.x);
        EXPECT_EQ(s.error, c.error) << c.expr;
        if (c.error == 0) {
            EXPECT_NEAR(s.value, c.expected, 1e-12) << c.expr;
        } else {
            EXPECT_EQ(s.value, 0) << c.expr;
        }
    }
}

TEST_F(FunctionOfX, EmptyTextChangesNothing) {
    engine->ClearError();
    engine->m_nError = kErrDivision;  // an error left pending stays untouched
    EXPECT_EQ(engine->EvaluateAt(1, ""), 0);
    EXPECT_EQ(engine->EvaluateAt(1, nullptr), 0);
    EXPECT_EQ(engine->GetError(), kErrDivision);
    engine->ClearError();
    EXPECT_EQ(engine->EvaluateAt(1, ""), 0);
    EXPECT_EQ(engine->GetError(), 0);
}

TEST_F(FunctionOfX, PendingErrorStopsEvaluation) {
    engine->m_nError = kErrSyntax;
    EXPECT_EQ(engine->EvaluateAt(2, "x+1"), 0);
    EXPECT_EQ(engine->GetError(), kErrSyntax);
}

TEST_F(FunctionOfX, ReusedBufferWithNewContentsRecompiles) {
    char buffer[64];
    std::strcpy(buffer, "x+1");
    EXPECT_EQ(At(buffer, 2).value, 3);
    std::strcpy(buffer, "x*10");  // same address, new text
    EXPECT_EQ(At(buffer, 2).value, 20);

    // A freed text whose storage comes back with other contents.
    auto text = std::make_unique<std::string>("x-1");
    EXPECT_EQ(At(text->c_str(), 5).value, 4);
    *text = "x*x";
    EXPECT_EQ(At(text->c_str(), 5).value, 25);
}

TEST_F(FunctionOfX, SameTextReusesTheCompiledForm) {
    EXPECT_EQ(At("x+1", 1).value, 2);
    const std::string compiled = engine->m_szCompiledText;
    EXPECT_EQ(compiled, "x 1 + ");
    // The cached text is the engine's own copy, not the caller's pointer.
    std::string caller = "x+1";
    EXPECT_EQ(At(caller.c_str(), 2).value, 3);
    EXPECT_NE(engine->m_pszCachedExpression, caller.c_str());
    EXPECT_STREQ(engine->m_pszCachedExpression, "x+1");

    // Another variable name compiles anew.
    engine->m_pszVariableName = "t";
    EXPECT_EQ(At("x+1", 1).error, kErrSyntax);
    EXPECT_EQ(At("t+1", 1).value, 2);
}

TEST_F(FunctionOfX, NoVariableName) {
    engine->m_pszVariableName = nullptr;
    EXPECT_EQ(At("x+1", 1).error, kErrSyntax);
    EXPECT_EQ(At("2+3", 1).value, 5);
}

TEST_F(FunctionOfX, StoredExpression) {
    std::string text = "x^2";
    engine->m_pszCachedExpression = text.c_str();
    engine->ClearError();
    EXPECT_NEAR(engine->EvaluateStored(3), 9, 1e-12);
    // The field now refers to the engine's own copy: the caller's text may go.
    text = "garbage";
    engine->ClearError();
    EXPECT_NEAR(engine->EvaluateStored(4), 16, 1e-12);
    // The tighter imaginary bound of the stored form.
    std::string complexText = "x+i*1e-12";
    engine->m_pszCachedExpression = complexText.c_str();
    engine->ClearError();
    EXPECT_EQ(engine->EvaluateStored(1), 0);
    EXPECT_EQ(engine->GetError(), kErrComplexNotSupported);
    engine->ClearError();
    EXPECT_NEAR(engine->EvaluateAt(1, "x+i*1e-12"), 1, 1e-15);  // within 1e-8
    EXPECT_EQ(engine->GetError(), 0);
}

TEST_F(FunctionOfX, DegreesRoundTheCircularRows) {
    engine->SetAngleMode(kAngleDegrees);
    EXPECT_EQ(At("sin(x)", 30).value, 0.5);
    EXPECT_EQ(At("sin(x)", 180).value, 0);
    EXPECT_EQ(At("cos x", 90).value, 0);
}

TEST_F(FunctionOfX, RecordsThePendingFunction) {
    At("sin(x)+2*x", 1);
    EXPECT_STREQ(engine->m_szPendingFunction, "+");
}

TEST_F(FunctionOfX, LimitsAreErrorsNotOverruns) {
    // As many open groups as a text of the work size holds: the evaluator
    // holds them all.
    const std::string deep = std::string(2047, '(') + "x" + std::string(2047, ')');
    EXPECT_EQ(At(deep.c_str(), 1).value, 1);
    // A text longer than the work text.
    std::string longText(5000, '1');
    EXPECT_EQ(At(longText.c_str(), 1).error, kErrSyntax);
}

}  // namespace
