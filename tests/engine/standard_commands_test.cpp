// The standard command engine, driven key by key as an algebraic keyboard
// would: what the display shows after each key.
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

using namespace engine_test;

namespace {

class StandardCommands : public EngineTest {
protected:
    // Runs blank-separated key words (each after ClearError, as the views do)
    // and returns what each one shows: the value, or "E<code>" on an error.
    std::vector<std::string> Keys(const std::string& words, int baseId = kBaseDecimal) {
        std::vector<std::string> shown;
        std::istringstream in(words);
        std::string word;
        while (in >> word) {
            engine->ClearError();
            const ComplexQ v = engine->RunStandardCommand(word.c_str(), baseId);
            if (int code = engine->GetError(); code != 0) {
                shown.push_back("E" + std::to_string(code));
            } else {
                std::string text = Text(v.r, 12);
                if (!qiszero(&v.i)) text += " " + Text(v.i, 12) + "i";
                shown.push_back(text);
            }
        }
        return shown;
    }

    std::string Last(const std::string& words, int baseId = kBaseDecimal) {
        const std::vector<std::string> shown = Keys(words, baseId);
        return shown.empty() ? "" : shown.back();
    }
};

using Shown = std::vector<std::string>;

TEST_F(StandardCommands, KeySequences) {
    struct Case {
        const char* keys;
        Shown expected;
    };
    const Case cases[] = {
        // The repeated "=" applies the last operator with its right operand.
        {"2 + 3 = =", {"2", "2", "3", "5", "8"}},
        {"3 * 4 = =", {"3", "3", "4", "12", "48"}},
        {"10 - 3 = = =", {"10", "10", "3", "7", "4", "1"}},
        // Precedence, and parentheses grouping.
        {"2 + 3 * 4 =", {"2", "2", "3", "3", "4", "14"}},
        {"2 * 3 + 4 =", {"2", "2", "3", "6", "4", "10"}},
        {"( 2 + 3 ) * 4 =", {"0", "2", "2", "3", "5", "5", "4", "20"}},
        {"2 * ( 3 + 4 ) =", {"2", "2", "2", "3", "3", "4", "7", "14"}},
        // The percentage of the left operand.
        {"200 + 10 % =", {"200", "200", "10", "20", "220"}},
        {"200 - 10 % =", {"200", "200", "10", "20", "180"}},
        {"50 %", {"50", "0.5"}},
        // A constant is replaced by the digit typed after it.
        {"PI 5", {"3.14159265359", "5"}},
        // Decimal entry.
        {"1 .. 0 5", {"1", "1", "1", "1.05"}},
        {".. 5", {"0", "0.5"}},
        {"2 + .. 5 =", {"2", "2", "0", "0.5", "2.5"}},
        // An operator typed right after another replaces it.
        {"2 + * 3 =", {"2", "2", "2", "3", "6"}},
        {"2 + 3 * - 1 =", {"2", "2", "3", "3", "5", "1", "4"}},
        // ")" with no "(" pending.
        {")", {"E-8"}},
        {"2 + 3 )", {"2", "2", "3", "E-8"}},
        // Functions apply at once.
        {"9 sqrt", {"9", "3"}},
        {"4 + 9 sqrt =", {"4", "4", "9", "3", "7"}},
        {"5 !", {"5", "120"}},
        {"2 NEG", {"2", "-2"}},
        // Digits typed after a sign change extend the number.
        {"1 NEG 2", {"1", "-1", "-12"}},
        {"1 NEG .. 5", {"1", "-1", "-1", "-1.5"}},
        // The imaginary unit, alone and after a number.
        {"i", {"0 1i"}},
        {"3 i", {"3", "0 3i"}},
        // Errors empty the stack.
        {"2 ncr 5 =", {"2", "2", "5", "E-50"}},
        // An error of an earlier operator is not lost to a later one.
        {"1 + 2 ncr 5 =", {"1", "1", "2", "2", "5", "E-50"}},
        {"4 + Pop", {"4", "4", "4"}},
        {"2 " "\xE2\x88\x86" "% 3 =", {"2", "2", "3", "0.5"}},
        {"dauam", {"0"}},
        {"+ 5 =", {"0", "5", "5"}},
    };
    for (const Case& c : cases) {
        engine = std::make_unique<ZorvexCore>();
        EXPECT_EQ(Keys(c.keys), c.expected) << c.keys;
    }
}

// "=" with nothing pending after a key that ended a value shows that value
// and makes it the last result; it repeated the previous operation on a stale
// last result instead.
TEST_F(StandardCommands, EqualsAfterACompletedValue) {
    struct Case {
        const char* keys;
        Shown expected;
    };
    const Case cases[] = {
        {"( 2 + 3 ) =", {"0", "2", "2", "3", "5", "5"}},
        {"( ( 2 + 3 ) * ( 4 + 1 ) ) =", {"0", "0", "2", "2", "3", "5", "5", "5", "4", "4", "1", "5", "25", "25"}},
        {"( 2 + 3 ) = =", {"0", "2", "2", "3", "5", "5", "8"}},
        {"5 =", {"5", "5"}},
        {"9 sqrt =", {"9", "3", "3"}},
        {"PI =", {"3.14159265359", "3.14159265359"}},
        // A number typed after ")" resolved everything is the new result;
        // "=" after "=" repeats the last operation with it.
        {"( 2 + 3 ) 7 = =", {"0", "2", "2", "3", "5", "7", "7", "10"}},
        {"2 + 3 = NEG =", {"2", "2", "3", "5", "-5", "-5"}},
        // A function key after "=" acts on the shown value; "=" keeps it.
        {"2 + 2 = sqrt = =", {"2", "2", "2", "4", "2", "2", "1.41421356237"}},
    };
    for (const Case& c : cases) {
        engine = std::make_unique<ZorvexCore>();
        EXPECT_EQ(Keys(c.keys), c.expected) << c.keys;
    }
    // The shown value is the last result the next calculation starts from.
    engine = std::make_unique<ZorvexCore>();
    Keys("( 2 + 3 ) =");
    EXPECT_EQ(Text(engine->m_lastResult.r, 12), "5");
}

TEST_F(StandardCommands, DecimalEntryState) {
    Keys("1 .. 0");
    EXPECT_EQ(engine->m_nInputState, 2);
    EXPECT_EQ(engine->m_dFractionScale, 1);
}

TEST_F(StandardCommands, RepeatUsesThePendingFunction) {
    // "=" with nothing pending repeats the last function found.
    EXPECT_EQ(Last("2 + 3 ="), "5");
    EXPECT_EQ(engine->m_szPendingFunction, std::string("+"));
    EXPECT_EQ(Last("="), "8");
    EXPECT_EQ(Last("="), "11");
}

TEST_F(StandardCommands, RadixDigits) {
    EXPECT_EQ(Last("F F", kBaseHexadecimal), "255");
    engine = std::make_unique<ZorvexCore>();
    EXPECT_EQ(Last("A", kBaseHexadecimal), "10");
    engine = std::make_unique<ZorvexCore>();
    EXPECT_EQ(Last("1 0 1", kBaseBinary), "5");
    engine = std::make_unique<ZorvexCore>();
    EXPECT_EQ(Last("7 7", kBaseOctal), "63");
}

TEST_F(StandardCommands, ClearKey) {
    Keys("1 + 2");
    ASSERT_EQ(engine->m_nStackCount, 2);
    EXPECT_EQ(Last("."), "0");  // only the number being typed goes
    EXPECT_EQ(engine->m_nStackCount, 1);
    EXPECT_EQ(Last("3 ="), "4");  // the "+" is still pending
    Keys(". .");                   // the result, then (stack empty) the repeat fields
    EXPECT_EQ(engine->m_nStackCount, 0);
    EXPECT_EQ(Last("="), "0");  // nothing left to repeat

    // When idle, the clear key empties the stack and the pending operators.
    Keys("5 + 6 Pop");
    ASSERT_EQ(engine->m_nInputState, -1);
    Keys(".");
    EXPECT_EQ(engine->m_nStackCount, 0);
    EXPECT_EQ(engine->m_pPendingOperators, nullptr);
}

TEST_F(StandardCommands, FailedKeyStartsAfresh) {
    Keys("2 + 1 ncr 5 =");
    EXPECT_EQ(engine->m_nStackCount, 0);
    EXPECT_EQ(engine->m_pPendingOperators, nullptr);
    EXPECT_EQ(engine->m_nInputState, -1);
    EXPECT_EQ(Last("4 + 1 ="), "5");
}

TEST_F(StandardCommands, ComplexPercentage) {
    EXPECT_EQ(Keys("200 + i %"), (Shown{"200", "200", "0 1i", "E-54"}));
    EXPECT_EQ(engine->m_nStackCount, 2);  // returned at once, not emptied
}

TEST_F(StandardCommands, FullStackIsAnErrorNotAnOverrun) {
    // Every "(" finishes the number, so each digit pushes a new entry.
    std::string keys;
    for (int k = 0; k < kStackCapacity; ++k) keys += "1 ( ";
    const Shown shown = Keys(keys);
    EXPECT_EQ(engine->m_nStackCount, kStackCapacity);
    EXPECT_EQ(shown.back(), "1");
    EXPECT_EQ(Last("1"), "E-1");
    EXPECT_EQ(engine->m_nStackCount, 0);
    engine->ClearError();
    Keys(keys);
    EXPECT_EQ(Last("PI"), "E-1");
    EXPECT_EQ(engine->m_nStackCount, 0);
}

}  // namespace
