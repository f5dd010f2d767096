// Finding special-function keywords, splitting argument lists and replacing
// calls by the texts of their values.
#include <cstring>
#include <string>
#include <vector>

#include "special_test_support.h"

using namespace engine_test;

namespace {

class SpecialKeywords : public SpecialTest {
protected:
    // The id found and where, from offset.
    std::pair<int, int> Find(const char* text, int offset = 0) {
        const int id = engine->FindSpecialFunction(text, &offset);
        return {id, id < 0 ? -1 : offset};
    }
};

TEST_F(SpecialKeywords, TableHoldsTheKeywordsInPriorityOrder) {
    EXPECT_STREQ(SpecialFunctionNames[kSfRoot], "RT");
    EXPECT_STREQ(SpecialFunctionNames[kSfListSum], "sum");
    EXPECT_STREQ(SpecialFunctionNames[kSfNpv], "NPV");
    EXPECT_STREQ(SpecialFunctionNames[kSfListCount], "N");
    EXPECT_STREQ(SpecialFunctionNames[kSfGauss], "GausPDF");
}

struct FindCase {
    const char* text;
    int offset;
    int id;
    int at;
};

TEST_F(SpecialKeywords, FindsTheLowestIdFirstWithItsRules) {
    const FindCase cases[] = {
        {"1+2", 0, -1, -1},
        {"avg(X)+sum(X)", 0, kSfListSum, 7},      // "sum" (12) before "avg" (15)
        {"NPV(10;100)", 0, kSfNpv, 0},            // not the "N" inside it
        {"N(X)", 0, kSfListCount, 0},
        {"[VN]+N(X)", 0, kSfListCount, 5},        // the register name is no call
        {"[VN]+1", 0, -1, -1},
        {"2*gcd(4;6)", 0, kSfGcd, 2},             // an operator before a keyword is fine
        {"xgcd(4;6)", 0, -1, -1},                 // inside a longer word
        {"2gcd(4;6)+gcd(1;2)", 0, kSfGcd, 10},    // a digit before it: the next one counts
        {"\\gcd(4;6)", 0, -1, -1},                // a LaTeX command
        {"\\gcd+gcd(4;6)", 0, -1, -1},            // ... and the keyword is skipped altogether
        {"\\sum_{i}+sum(X)", 0, kSfListSum, 9},  // "sum_" is skipped, the later "sum" found
        {"avg(X)+\\sum_{i}", 0, kSfListMean, 0},  // a skipped "sum_" hides no other keyword
        {"sum_{i}", 0, kSfListSum, 0},            // "sum_" at the offset itself is taken
        {"x+sum_{i}", 2, kSfListSum, 2},
        {"x+sum_{i}", 0, -1, -1},
        {"gcd(1;2)+gcd(3;4)", 1, kSfGcd, 9},      // the search starts at the offset
        {"fnInt(x;x;0;1)", 0, kSfIntegral, 0},
        {"RT(2;9)", 0, kSfRoot, 0},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(Find(c.text, c.offset), std::make_pair(c.id, c.at)) << c.text << " from " << c.offset;
    }
}

// Every argument of a list, as NextArgument hands them out.
std::vector<std::string> Arguments(ZorvexCore& engine, const char* list) {
    std::vector<std::string> out;
    char argument[kWorkTextSize];
    int pos = 0;
    for (int guard = 0; guard < 16 && engine.NextArgument(list, argument, &pos); ++guard) out.emplace_back(argument);
    return out;
}

TEST_F(SpecialKeywords, NextArgumentSplitsAtTopLevelSemicolons) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Arguments(*engine, "1;(2;3);4"), (List{"1", "(2;3)", "4"}));
    EXPECT_EQ(Arguments(*engine, ";5"), List{});
    EXPECT_EQ(Arguments(*engine, "4;;6"), List{"4"});          // an empty argument ends the list
    EXPECT_EQ(Arguments(*engine, " a ; b "), (List{" a ", " b "}));  // taken as written
    EXPECT_EQ(Arguments(*engine, ""), List{});
    EXPECT_EQ(engine->GetError(), 0);
}

TEST_F(SpecialKeywords, NextArgumentStopsAtTheEndWithoutReadingPastIt) {
    const char text[] = "7";
    char argument[kWorkTextSize];
    int pos = 0;
    ASSERT_EQ(engine->NextArgument(text, argument, &pos), 1);
    EXPECT_EQ(pos, 1);  // on the terminator, not beyond it
    EXPECT_EQ(engine->NextArgument(text, argument, &pos), 0);
    EXPECT_EQ(pos, 1);
}

TEST_F(SpecialKeywords, NextArgumentReportsAStrayClosingParenthesis) {
    char argument[kWorkTextSize];
    int pos = 0;
    EXPECT_EQ(engine->NextArgument("1);2", argument, &pos), 1);
    EXPECT_STREQ(argument, "1)");
    EXPECT_EQ(engine->GetError(), kErrParenthesis);
}

TEST_F(SpecialKeywords, GetParenthesizedText) {
    char out[kWorkTextSize];
    int pos = 0;
    EXPECT_EQ(engine->GetParenthesizedText("gcd(4;(6))+1", out, &pos), 1);
    EXPECT_STREQ(out, "4;(6)");
    EXPECT_EQ(pos, 10);  // one past the ")"

    pos = 0;
    EXPECT_EQ(engine->GetParenthesizedText("f((1)", out, &pos), 0);  // never closed
    EXPECT_STREQ(out, "");
    EXPECT_EQ(pos, 5);

    pos = 0;
    EXPECT_EQ(engine->GetParenthesizedText("abc", out, &pos), 0);  // no "("
    EXPECT_EQ(pos, 3);

    pos = 0;
    EXPECT_EQ(engine->GetParenthesizedText("N ()", out, &pos), 1);  // whatever stands before the "("
    EXPECT_STREQ(out, "");
}

struct SubstitutionCase {
    const char* text;
    int radix;
    int wordSize;
    const char* expected;
};

TEST_F(SpecialKeywords, SubstitutionWritesValuesInTheRadix) {
    const SubstitutionCase cases[] = {
        {"1+2", 10, 8, "1+2"},
        // A whole value in its digits, read back exactly; any other as its
        // mantissa times a power of ten.
        {"gcd(24; 36)", 10, 8, "(12)"},
        {"gcd(24; 36)+1", 10, 8, "(12)+1"},
        {"fnEval(x;x;0-0.5)", 10, 8, "((-5.00000000000000000000000000000000)*10^(-1))"},
        {"gcd(24; 36)", 16, 8, "0C"},
        {"gcd(24; 36)", 16, 16, "000C"},
        {"gcd(24; 36)", 2, 8, "00001100"},
        {"gcd(24; 36)", 8, 8, "014"},
        {"RT(2;9)", 10, 8, "((2) root (9)) "},
        {"RT(3; 8)+1", 10, 8, "((3) root ( 8)) +1"},
        {"RT(3;8;5)", 10, 8, "error -1"},  // a further argument is refused, never dropped
        {"RT(3)", 10, 8, "error -8"},
        {"N+1", 10, 8, "error -8"},              // a keyword without "("
        {"gcd(4;6", 10, 8, "error -8"},
        {"gcd(4;6)+lcm(4;6)", 10, 8, "(2)+(12)"},
    };
    for (const SubstitutionCase& c : cases) {
        engine->m_nWordSize = c.wordSize;
        EXPECT_EQ(Substituted(c.text, c.radix), c.expected) << c.text << " radix " << c.radix;
    }
}

TEST_F(SpecialKeywords, ValueTextsEvaluateBackToTheValue) {
    EXPECT_TRUE(Matches(Calc("RT(2;9)"), Near(3)));
    EXPECT_TRUE(Matches(Calc("2-fnEval(x;x;0-3)"), Near(5)));  // no "--" is formed
    EXPECT_TRUE(Matches(Calc("gcd(24;36)*2", 16), Near(24)));
}

TEST_F(SpecialKeywords, AFailedCallLeavesTheCallsNotYetReached) {
    // Calls go by keyword id: gcd (4) and lcm (6) before ncr (25), and the
    // failing ncr stops the substitution before npr (26).
    char text[kWorkTextSize] = "gcd(4;6)+ncr(2;3)+lcm(4;6)+npr(3;2)";
    engine->ClearError();
    EXPECT_EQ(engine->SubstituteSpecialFunctions(text, 10), 0);
    EXPECT_EQ(engine->GetError(), kErrInvalidArguments);
    EXPECT_STREQ(text, "(2)+ncr(2;3)+(12)+npr(3;2)");
}

TEST_F(SpecialKeywords, NothingHappensWhileAnErrorIsPending) {
    char text[kWorkTextSize] = "gcd(4;6)";
    engine->m_nError = kErrDivision;
    EXPECT_EQ(engine->SubstituteSpecialFunctions(text, 10), 0);
    EXPECT_STREQ(text, "gcd(4;6)");
}

TEST_F(SpecialKeywords, TextsThatWouldOutgrowTheBufferAreRefused) {
    // Each call of 16 characters becomes a value text of about 48 (a value
    // that is not whole keeps its mantissa and power of ten).
    std::string text;
    while (text.size() < 1500) text += "fnEval(x;x;0.5)+";
    text += "1";
    EXPECT_EQ(Substituted(text), "error -1");

    // RT grows too; 4095 characters of input are the most a text can have.
    std::string roots;
    while (roots.size() < 4000) roots += "RT(2;9)+";
    roots += "1";
    EXPECT_EQ(Substituted(roots), "error -1");

    // A text longer than any work text, in a larger buffer of its caller.
    std::vector<char> large(2 * kWorkTextSize, '1');
    large.back() = '\0';
    engine->ClearError();
    EXPECT_EQ(engine->SubstituteSpecialFunctions(large.data(), 10), 0);
    EXPECT_EQ(engine->GetError(), kErrSyntax);
    EXPECT_EQ(Substituted(std::string(kWorkTextSize - 1, '1')), std::string(kWorkTextSize - 1, '1'));
}

TEST_F(SpecialKeywords, DeeplyNestedCallsAreRefusedNotRecursedWithoutEnd) {
    std::string text;
    for (int k = 0; k < 300; ++k) text += "gcd(2;";
    text += "4";
    for (int k = 0; k < 300; ++k) text += ")";
    EXPECT_EQ(Calc(text).error, kErrSyntax);

    std::string shallow = "gcd(6;gcd(4;gcd(8;12)))";
    EXPECT_TRUE(Matches(Calc(shallow), Near(2)));
}

}  // namespace
