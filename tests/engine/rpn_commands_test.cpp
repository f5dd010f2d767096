// The RPN command engine: stack words, functions on the stack, and the
// rollback that leaves a failed command without a trace.
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

using namespace engine_test;

namespace {

using Entries = std::vector<std::string>;

// Feeds words to one engine through Run and compares the stack, read back as text by Stack, with
// hand-worked entries. Run also leaves the last word's result in shown and the input state from
// before it in stateBefore, which the failure checks need. The engine lives on between Run calls,
// so a later call goes on with the same stack and even the same half-typed number; a test that
// needs a clean start replaces the engine. The last tests also call the engine's stack methods and
// fill its undo history directly, without going through words.
class RpnCommands : public EngineTest {
protected:
    // Runs blank-separated words, each after ClearError as the views do; the
    // error of the last word (0 when it succeeded).
    int Run(const std::string& words, int baseId = kBaseDecimal) {
        std::istringstream in(words);
        std::string word;
        int error = 0;
        while (in >> word) {
            // Clearing before each word means an earlier failure is forgotten: only the last
            // word's error reaches the caller, and blank input returns 0.
            engine->ClearError();
            // Read before the command runs, since the command itself may change the state.
            stateBefore = engine->m_nInputState;
            shown = engine->RunRpnCommand(word.c_str(), baseId);
            error = engine->GetError();
        }
        return error;
    }

    // The stack, bottom first.
    Entries Stack() {
        Entries entries;
        for (int k = 0; k < engine->m_nStackCount; ++k) {
            std::string text = Text(engine->m_stack[k].r, 12);
            // The imaginary part is written only when nonzero, so the unit i reads "0 1i" and a
            // real entry is a bare number.
            if (!qiszero(&engine->m_stack[k].i)) text += " " + Text(engine->m_stack[k].i, 12) + "i";
            entries.push_back(text);
        }
        return entries;
    }

    ComplexQ shown{};
    int stateBefore = -1;  // the input state before the last word
};

TEST_F(RpnCommands, StackWords) {
    struct Case {
        const char* words;
        int error;
        Entries stack;
    };
    // The word ( ends the number being typed, so "3 ( 4" makes two entries while "1 2" types 12;
    // the word .. is the decimal point. Roll, pick and keep take their count from the top: in "1 (
    // 2 ( 3 ( 3 roll" the count 3 is removed, then the third entry from the top, 1, moves up,
    // giving 2 3 1. When they fail, the count is back on the stack too.
    const Case cases[] = {
        {"3 ( 4 +", 0, {"7"}},
        {"3 ( 4 + last", 0, {"7", "3"}},
        {"1 ( 2 ( 3 ( 3 roll", 0, {"2", "3", "1"}},
        {"1 ( 2 ( 3 ( 1 roll", 0, {"1", "2", "3"}},
        {"1 ( 2 ( 3 ( 2 pick", 0, {"1", "2", "3", "2"}},
        {"1 ( 2 ( 3 ( 1 keep", 0, {"3"}},
        {"1 ( 2 ( 3 ( 0 keep", 0, {}},
        {"1 ( 2 ( 3 depth", 0, {"1", "2", "3", "3"}},
        {"1 ( 2 swap", 0, {"2", "1"}},
        {"1 ( 2 over", 0, {"1", "2", "1"}},
        {"5 top", 0, {"5", "5"}},
        {"1 ( 2 drop", 0, {"1"}},
        {"1 ( 2 clear", 0, {}},
        {"200 ( 10 %", 0, {"200", "20"}},
        {"9 sqrt", 0, {"3"}},
        {"2 ( 3 ^", 0, {"8"}},
        {"7 ( 2 MOD", 0, {"1"}},
        {"PI", 0, {"3.14159265359"}},
        {"PI 5", 0, {"5"}},
        {"1 .. 2 5", 0, {"1.25"}},
        {"12 NEG", 0, {"-12"}},
        {"undo redo", 0, {}},
        {"5 undo", 0, {"5"}},
        // Failures leave the stack as it was.
        {"drop", kErrInvalidParameter, {}},
        {"4 swap", kErrSyntax, {"4"}},
        {"4 +", kErrSyntax, {"4"}},
        {"1 ( 2 ( 0 roll", kErrSyntax, {"1", "2", "0"}},
        {"1 ( 2 ( 0 pick", kErrSyntax, {"1", "2", "0"}},
        {"1 ( 2 ( 5 roll", kErrSyntax, {"1", "2", "5"}},
        {"1 ( 2 ( 5 pick", kErrSyntax, {"1", "2", "5"}},
        {"1 ( 2 ( 5 keep", kErrSyntax, {"1", "2", "5"}},
        {"1 ( 2 NEG roll", kErrSyntax, {"1", "-2"}},
        {"roll", kErrSyntax, {}},
        {"pick", kErrSyntax, {}},
        {"keep", kErrSyntax, {}},
        {"1 over", kErrSyntax, {"1"}},
        {"top", kErrSyntax, {}},
        {"last", kErrSyntax, {}},
        {"2 ( 5 ncr", kErrInvalidArguments, {"2", "5"}},
        {"200 ( i %", kErrComplexNotSupported, {"200", "0 1i"}},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the stack, the number being typed and the value for
        // last from leaking into the next one.
        engine = std::make_unique<ZorvexCore>();
        EXPECT_EQ(Run(c.words), c.error) << c.words;
        EXPECT_EQ(Stack(), c.stack) << c.words;
        if (c.error != 0) {
            EXPECT_TRUE(qiszero(&shown.r) && qiszero(&shown.i)) << c.words;
            EXPECT_EQ(engine->m_nInputState, stateBefore) << c.words;
        }
    }
}

TEST_F(RpnCommands, FailedCommandRestoresTheInputState) {
    // Two digits without a ( between them form the single entry 12, so swap has too few operands.
    Run("1 2");
    ASSERT_EQ(engine->m_nInputState, 0);
    EXPECT_EQ(Run("swap"), kErrSyntax);
    EXPECT_EQ(engine->m_nInputState, 0);
    // Typing goes on into the same number.
    Run("3");
    EXPECT_EQ(Stack(), (Entries{"123"}));

    Run(".. 5");
    ASSERT_EQ(engine->m_nInputState, 2);
    // The number was 123.5. The first drop empties the stack and ends typing; the second fails and
    // must restore the state it found, -1, not the 2 from before both.
    EXPECT_EQ(Run("drop drop"), kErrInvalidParameter);
    EXPECT_EQ(engine->m_nInputState, -1);  // the first drop succeeded
    EXPECT_TRUE(Stack().empty());
}

TEST_F(RpnCommands, LastRecallsTheWholeNumberTyped) {
    Run("12 .. 5 ( 3 + last");
    EXPECT_EQ(Stack(), (Entries{"15.5", "12.5"}));
    // Digits typed key by key count as one number.
    engine = std::make_unique<ZorvexCore>();
    Run("4 2 ( 1 - last");
    EXPECT_EQ(Stack(), (Entries{"41", "42"}));
}

TEST_F(RpnCommands, ClearKey) {
    Run("1 ( 2 3");
    EXPECT_EQ(Run("."), 0);
    EXPECT_EQ(Stack(), (Entries{"1"}));  // only the number being typed
    Run(".");                            // idle: the stack goes
    EXPECT_TRUE(Stack().empty());
}

TEST_F(RpnCommands, PopReturnsTheTop) {
    // Unlike drop, Pop hands back the removed value, and on an empty stack it gives 0 without an
    // error.
    Run("1 ( 2 Pop");
    EXPECT_EQ(Text(shown.r), "2");
    EXPECT_EQ(Stack(), (Entries{"1"}));
    Run("Pop Pop");
    EXPECT_TRUE(qiszero(&shown.r));
    EXPECT_EQ(engine->GetError(), 0);
}

TEST_F(RpnCommands, FullStackRefusesEveryPush) {
    std::string fill;
    // The ( after the last digit ends typing, so the word 7 below needs a new entry instead of
    // extending the top one.
    for (int k = 0; k < kStackCapacity; ++k) fill += std::to_string(k % 10) + " ( ";
    EXPECT_EQ(Run(fill), 0);
    ASSERT_EQ(engine->m_nStackCount, kStackCapacity);
    struct Case {
        const char* word;
        int error;
    };
    const Case cases[] = {
        {"depth", kErrInvalidParameter}, {"over", kErrInvalidParameter}, {"top", kErrInvalidParameter},
        {"last", kErrInvalidParameter},  {"PI", kErrSyntax},             {"7", kErrSyntax},
        {"i", kErrSyntax},               {"..", kErrSyntax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.word), c.error) << c.word;
        EXPECT_EQ(engine->m_nStackCount, kStackCapacity) << c.word;
        EXPECT_EQ(engine->m_nInputState, -1) << c.word;
    }
    // pick takes its count (here the top, 3) off the stack first, so it fits.
    EXPECT_EQ(Run("pick"), 0);
    // With the count 3 removed, the top entries are 0 1 2; the third from the top, 0, is pushed
    // into the freed place.
    EXPECT_EQ(engine->m_nStackCount, kStackCapacity);
    EXPECT_EQ(Text(engine->m_stack[kStackCapacity - 1].r), "0");
}

TEST_F(RpnCommands, CopyStack) {
    // A non-null start value, never dereferenced, shows that CopyStack itself writes null for an
    // empty stack.
    ComplexQ* copy = reinterpret_cast<ComplexQ*>(1);
    EXPECT_EQ(engine->CopyStack(&copy), 0);
    EXPECT_EQ(copy, nullptr);
    Run("1 ( 2 ( 3");
    ASSERT_EQ(engine->CopyStack(&copy), 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Text(copy[0].r), "1");
    EXPECT_EQ(Text(copy[2].r), "3");
    // The copy belongs to the caller and is released with free.
    std::free(copy);
}

TEST_F(RpnCommands, UndoAndRedoExchangeLevels) {
    Run("1 ( 2");
    // Nothing records levels; fill one by hand as a caller restoring history could.
    ZorvexCore::StackHistory& undo = engine->UndoHistory();
    undo.stacks[0][0] = C("9");
    undo.counts[0] = 1;
    undo.inputStates[0] = -1;
    engine->m_nUndoLevels = 1;

    // Undo trades the current stack 1 2 for the stored 9 and keeps 1 2 as a redo level; redo
    // trades them back.
    Run("undo");
    EXPECT_EQ(Stack(), (Entries{"9"}));
    EXPECT_EQ(engine->m_nUndoLevels, 0u);
    EXPECT_EQ(engine->m_nRedoLevels, 1u);
    Run("redo");
    EXPECT_EQ(Stack(), (Entries{"1", "2"}));
    EXPECT_EQ(engine->m_nRedoLevels, 0u);
    EXPECT_EQ(engine->m_nUndoLevels, 1u);

    // A level count beyond the 16 levels never reads past them.
    engine->m_nUndoLevels = 100;
    Run("undo");
    // Only the bounds are checked here, not which entries come back.
    EXPECT_LE(engine->m_nUndoLevels, 16u);
    EXPECT_LE(engine->m_nStackCount, kStackCapacity);
}

TEST_F(RpnCommands, PrimitivesOnTheirOwn) {
    Run("1 ( 2 ( 3 ( 4");
    EXPECT_FALSE(engine->Roll(0));
    EXPECT_FALSE(engine->Pick(0));
    EXPECT_FALSE(engine->Roll(5));
    EXPECT_FALSE(engine->Keep(5));
    EXPECT_EQ(Stack(), (Entries{"1", "2", "3", "4"}));
    // Here the count is an argument, not a stack entry. Roll(4) lifts the bottom 1 to the top,
    // Keep(2) leaves the top two, 4 1, and Swap then Drop removes the 4.
    EXPECT_TRUE(engine->Roll(4));
    EXPECT_EQ(Stack(), (Entries{"2", "3", "4", "1"}));
    EXPECT_TRUE(engine->Keep(2));
    EXPECT_EQ(Stack(), (Entries{"4", "1"}));
    EXPECT_TRUE(engine->Swap());
    EXPECT_TRUE(engine->Drop());
    EXPECT_EQ(Stack(), (Entries{"1"}));
    engine->Clear();
    EXPECT_FALSE(engine->Drop());
}

}  // namespace
