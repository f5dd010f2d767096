// Tokenizer, infix-to-postfix conversion and the expression evaluator.
#include <cstring>
#include <string>

#include "test_support.h"

using namespace engine_test;

namespace {

class EngineExpression : public EngineTest {};

struct ExpressionCase {
    const char* text;
    int radix;
    Outcome expected;
};

TEST_F(EngineExpression, ValuesAndErrors) {
    const ExpressionCase cases[] = {
        {"1+2", 10, Value("3")},
        {"2*i", 10, Value("0", "2")},
        {"i*i", 10, Value("-1")},
        {"pi", 10, Value("3.14159265358979323846264338328")},
        {"e", 10, Value("2.71828182845904523536028747135")},
        {"PI/2", 10, Value("1.57079632679489661923132169164")},
        {"2^3^2", 10, Value("64")},             // left-associative
        {"2+3*4", 10, Value("14")},
        {"(2+3)*4", 10, Value("20")},
        {"-3+5", 10, Value("2")},
        {"2*(-3)", 10, Value("-6")},
        {"2*-3", 10, Error(kErrSyntax)},         // two operators in a row
        {"1+", 10, Error(kErrSyntax)},
        {"1--2", 10, Error(kErrSyntax)},
        {"(1+2", 10, Error(kErrSyntax)},
        {"1)+(2", 10, Error(kErrSyntax)},
        {"", 10, Error(kErrSyntax)},
        {"   ", 10, Error(kErrSyntax)},
        {"abs(-2)+1", 10, Value("3")},           // abs binds like any prefix function
        {"abs(0-3)*2", 10, Value("6")},
        {"sqrt 16 + 1", 10, Value("5")},
        {"sin(30)+1", 10, Value("1.5")},
        {"50%", 10, Value("0.5")},
        {"5!", 10, Value("120")},
        {"2+%", 10, Error(kErrSyntax)},
        {"5 exp 3", 10, Value("5000")},
        {"3 root 8", 10, Value("2")},
        {"1E3+1e-3", 10, Value("1000.001")},
        {"2.5e+2", 10, Value("250")},
        {".5+1", 10, Value("1.5")},              // a leading point starts a number
        {"1.2.3", 10, Error(kErrSyntax)},
        {"12 and 10", 10, Value("8")},
        {"17 mod 5", 10, Value("2")},
        {"2 \xE2\x88\x86% 3", 10, Value("0.5")},
        {"foo+1", 10, Error(kErrSyntax)},
        {"ctan 1", 10, Error(kErrSyntax)},       // accepted word without a table row
        {"log 10", 10, Value("1")},  // log is the base-10 logarithm, as lg
        // A postfix sign after a function's parentheses acts on its value.
        {"sqrt(9)!", 10, Value("6")},
        {"abs(0-3)!+sqrt(16)%", 10, Value("6.04")},
        {"2^3!", 10, Value("64")},     // 2^(3!): the sign binds to its operand
        // Residue is judged part by part: the i beside a huge real part stays.
        {"(1e120+i)-1e120", 10, Value("0", "1")},
        {"1#2", 10, Error(kErrSyntax)},
        {"FF+1", 16, Value("256")},
        {"ff+1", 16, Value("256")},
        {"A*B", 16, Value("110")},
        {"101+1", 2, Value("6")},
        {"12", 2, Error(kErrSyntax)},
        {"17+1", 8, Value("16")},
        {"8", 8, Error(kErrSyntax)},
        {"1.1", 2, Error(kErrSyntax)},           // radix words are whole words; "." separates two
        {"1+1", 7, Error(kErrSyntax)},
        {"1e99999+1", 10, Error(kErrOverflow)},  // out of the kit's range
        {"1e-99999+1", 10, Value("1")},
        {"10^400", 10, Value("1" + std::string(400, '0'))},  // a power reaches the kit's range, as a product does
        {"10^5000", 10, Error(kErrOverflow)},  // and fails beyond it as a product and a typed number do
        {"1e4000*1e1000", 10, Error(kErrOverflow)},
    };
    for (const ExpressionCase& c : cases) {
        EXPECT_EQ(Eval(c.text, c.radix), c.expected) << "'" << c.text << "' radix " << c.radix;
    }
}

TEST_F(EngineExpression, RadixWordsAreCutToTheWordSizeAndCarriedExactly) {
    const std::pair<int, const char*> cases[] = {
        {8, "255"}, {16, "65535"}, {32, "4294967295"}, {64, "18446744073709551615"}};
    for (auto [word, expected] : cases) {
        engine->m_nWordSize = word;
        EXPECT_EQ(Eval("FFFFFFFFFFFFFFFF", 16), Value(expected)) << word;
    }
    engine->m_nWordSize = 8;
    EXPECT_EQ(Eval("1FF", 16), Value("255"));
    engine->m_nWordSize = 64;
    EXPECT_EQ(Eval("1111111111111111111111111111111111111111111111111111111111111110", 2),
              Value("18446744073709551614"));
    EXPECT_EQ(Eval("1777777777777777777777", 8), Value("18446744073709551615"));
}

TEST_F(EngineExpression, Registers) {
    engine->m_registers[2].dblVal = Q("5");  // VA
    engine->m_registers[13].dblVal = Q("2");  // V
    engine->m_registers[13].imgVal = Q("1");
    engine->m_registers[13].nType = kValueComplex;
    EXPECT_EQ(Eval("[VA]*2"), Value("10"));
    EXPECT_EQ(Eval("va+1"), Value("6"));
    EXPECT_EQ(Eval("[V]*[VA]"), Value("10", "5"));
    EXPECT_EQ(Eval("FF+VA", 16), Value("260"));
    engine->m_registers[3].nType = kValueMatrix;  // VB, without data: never read
    EXPECT_EQ(Eval("[VB]+1"), Error(kErrSyntax));
    engine->m_registers[3].nType = kValueReal;
}

TEST_F(EngineExpression, Variable) {
    int status = 0;
    const ComplexQ two = C("2", "7");  // only the real part is used
    ComplexQ v = engine->EvaluateExpression("x^2+1", &status, "x", &two, 10);
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Text(v.r), "5");
    v = engine->EvaluateExpression("3*X", &status, "x", &two, 10);
    EXPECT_EQ(Text(v.r), "6");
    v = engine->EvaluateExpression("x", &status, nullptr, &two, 10);
    EXPECT_EQ(engine->GetError(), kErrSyntax);
}

TEST_F(EngineExpression, PendingErrorStopsEverything) {
    engine->m_nError = kErrDivision;
    int status = 7;
    ComplexQ v = engine->EvaluateExpression("1+2", &status, nullptr, nullptr, 10);
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(qiszero(&v.r));
    EXPECT_EQ(engine->GetError(), kErrDivision);
    char text[kTokenTextSize] = "1+2";
    EXPECT_EQ(engine->Tokenize(text, 10, nullptr), 0);
    EXPECT_EQ(engine->CheckSyntax(text), 0);
}

TEST_F(EngineExpression, FailureLeavesStatusAndGivesZero) {
    int status = 7;
    ComplexQ v = engine->EvaluateExpression("1+", &status, nullptr, nullptr, 10);
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(qiszero(&v.r));
    EXPECT_TRUE(qiszero(&v.i));
}

TEST_F(EngineExpression, TokenizerOutput) {
    const std::pair<const char*, const char*> cases[] = {
        {"2*(3+4)", "2 * ( 3 + 4 )"},
        {"SIN(X)+1E-5", "sin ( x ) + 1e-5"},
        {"[VA] \xE2\x88\x86% 2", "va \xE2\x88\x86% 2"},
        {"5!+50%", "5 ! + 50 %"},
    };
    for (auto [input, expected] : cases) {
        char text[kTokenTextSize] = {};
        std::strcpy(text, input);
        ASSERT_EQ(engine->Tokenize(text, 10, "x"), 1) << input;
        EXPECT_STREQ(text, expected);
    }
    char hex[kTokenTextSize] = "FF AND VA";
    ASSERT_EQ(engine->Tokenize(hex, 16, nullptr), 1);
    EXPECT_STREQ(hex, "255 and va");
}

TEST_F(EngineExpression, PostfixOrderKeepsParentheses) {
    const std::pair<const char*, const char*> cases[] = {
        {"2 * ( 3 + 4 )", "2 ( 3 4 + ) * "},
        {"sin ( x ) + 1", "( x ) sin 1 + "},
        {"abs ( - 2 ) + 1", "( 2 - ) abs 1 + "},
        {"2 ^ 3 ^ 2", "2 3 ^ 2 ^ "},
        {"1 + 2 * 3", "1 2 3 * + "},
    };
    for (auto [input, expected] : cases) {
        char text[kTokenTextSize] = {};
        std::strcpy(text, input);
        ASSERT_EQ(engine->CheckSyntax(text), 1) << input;
        EXPECT_STREQ(text, expected);
    }
}

TEST_F(EngineExpression, OperatorPriority) {
    const std::pair<const char*, int> cases[] = {
        {"(", 0}, {"and", 1}, {"xor", 1}, {"+", 2}, {"shl", 3}, {"/", 4}, {"^", 5}, {"root", 5},
        {"exp", 6}, {"sin", 7}, {"abs", 7}, {"eigl", 7}, {"ncr", 8}, {"\xE2\x88\x86%", 8}, {"2", 8},
    };
    for (auto [token, level] : cases) EXPECT_EQ(ZorvexCore::OperatorPriority(token), level) << token;
}

TEST_F(EngineExpression, OverlongTextsAreRefused) {
    const std::string longNumber(kWorkTextSize - 1, '1');
    EXPECT_EQ(Eval(longNumber).error, 0);  // 4095 characters fit
    EXPECT_EQ(Eval(longNumber + "1"), Error(kErrSyntax));
    EXPECT_EQ(Eval(std::string(100000, '9')), Error(kErrSyntax));
    // Its tokens take more room than the text, and still fit: 1501 ones.
    std::string sum = "1";
    while (sum.size() < 3000) sum += "+1";
    EXPECT_EQ(Eval(sum), Value("1501"));
}

// A text must be read whole. Values side by side, or a group with nothing
// for its function, left an operand unused and gave the first value instead.
TEST_F(EngineExpression, TextNotReadWholeIsASyntaxError) {
    const ExpressionCase cases[] = {
        {"2(5)", 10, Error(kErrSyntax)},
        {"(2)(3)", 10, Error(kErrSyntax)},
        {"2 3", 10, Error(kErrSyntax)},
        {"2(5)+1", 10, Error(kErrSyntax)},
        {"pi(2)", 10, Error(kErrSyntax)},
        {"1 . 2", 10, Error(kErrSyntax)},
        {"2.(3)", 10, Error(kErrSyntax)},
        {"sin(30)2", 10, Error(kErrSyntax)},
        {"sin()2", 10, Error(kErrSyntax)},       // the empty group gave sin(2)
        {"()", 10, Error(kErrSyntax)},
        {"(3-)+1", 10, Error(kErrSyntax)},
        {"e pi", 10, Error(kErrSyntax)},
        {"F F", 16, Error(kErrSyntax)},
        {"5!3", 10, Error(kErrSyntax)},
        {"50%2", 10, Error(kErrSyntax)},
        // What stays valid around the check.
        {"2*(5)", 10, Value("10")},
        {"(2)*(3)", 10, Value("6")},
        {"-(2)+(-3)", 10, Value("-5")},
        {"sin 30*2", 10, Value("1")},
        {"((2))", 10, Value("2")},
        {"2^(-1)", 10, Value("0.5")},
        {"5!*2", 10, Value("240")},
    };
    for (const ExpressionCase& c : cases) {
        EXPECT_EQ(Eval(c.text, c.radix), c.expected) << "'" << c.text << "' radix " << c.radix;
    }
}

// The deepest chain of pending operands whose text fits the work text:
// 1024 ones, each but the last with "+(" and ")", 4093 characters in all.
TEST_F(EngineExpression, ManyPendingOperandsAtOnce) {
    constexpr int kDepth = 1024;
    std::string nested;
    for (int k = 1; k < kDepth; ++k) nested += "1+(";
    nested += "1";
    nested += std::string(kDepth - 1, ')');
    EXPECT_EQ(Eval(nested), Value(std::to_string(kDepth).c_str()));
    EXPECT_EQ(Eval("1+(" + nested + ")"), Error(kErrSyntax));  // the text no longer fits
}

TEST_F(EngineExpression, NestingAndLongChainsStayWithinLimits) {
    std::string nested;
    for (int k = 0; k < 600; ++k) nested += "(";
    nested += "2";
    for (int k = 0; k < 600; ++k) nested += ")";
    EXPECT_EQ(Eval(nested), Value("2"));
    std::string chain = "1";
    for (int k = 0; k < 900; ++k) chain += "*1";
    EXPECT_EQ(Eval(chain), Value("1"));
}

}  // namespace

namespace {

// Every text shorter than the work size computes, however many tokens its
// tokenized and postfix forms take (worked by hand: n ones summed are n).
TEST_F(EngineExpression, EveryTextOfTheWorkSizeComputes) {
    auto sumOf = [](int terms, const std::string& term) {
        std::string text = term;
        for (int k = 1; k < terms; ++k) text += "+" + term;
        return text;
    };
    struct Case {
        std::string text;
        const char* value;
    } cases[] = {
        {sumOf(410, "1234567"), "506172470"},  // 410 * 1234567
        {sumOf(1025, "1"), "1025"},
        {sumOf(2048, "1"), "2048"},  // 4095 characters
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.text.size(), static_cast<std::size_t>(kWorkTextSize));
        int status = 0;
        const ComplexQ v = engine->EvaluateExpression(c.text.c_str(), &status, nullptr, nullptr, 10);
        EXPECT_EQ(engine->GetError(), 0) << c.text.size() << " characters";
        EXPECT_EQ(Text(v.r), c.value) << c.text.size() << " characters";
        engine->ClearError();
    }
    // Operands piled up to the end: 1-(1-(1-(...))) with 1023 ones, 1 for an
    // odd count; and in hexadecimal, where each F is written out as 15.
    std::string nested = "1";
    for (int k = 1; k < 1023; ++k) nested = "1-(" + nested + ")";
    ASSERT_LT(nested.size(), static_cast<std::size_t>(kWorkTextSize));
    int status = 0;
    ComplexQ v = engine->EvaluateExpression(nested.c_str(), &status, nullptr, nullptr, 10);
    EXPECT_EQ(Text(v.r), "1");
    engine->ClearError();
    v = engine->EvaluateExpression(sumOf(2048, "F").c_str(), &status, nullptr, nullptr, 16);
    EXPECT_EQ(Text(v.r), "30720");  // 2048 * 15
}

}  // namespace
