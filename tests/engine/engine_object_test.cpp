// The engine object: construction, registers, radix digits, text utilities and
// the pending-operator list.
#include <cstdlib>
#include <cstring>

#include "test_support.h"

using namespace engine_test;

namespace {

// A new engine already holds kErrSyntax, so a caller must run ClearError before GetError can read
// 0. The -1 in m_nInputState is the same idle value that ResetStack puts back.
TEST(EngineObject, NewEngineStartsWithDocumentedState) {
    auto engine = std::make_unique<ZorvexCore>();
    EXPECT_EQ(engine->m_nError, kErrSyntax);
    EXPECT_EQ(engine->m_nWordSize, 8);
    EXPECT_EQ(engine->m_nAngleMode, kAngleDegrees);
    EXPECT_EQ(engine->m_nInputState, -1);
    EXPECT_EQ(engine->m_nStackCount, 0);
    EXPECT_EQ(engine->m_pPendingOperators, nullptr);
    EXPECT_STREQ(engine->m_szPendingFunction, "");
    for (const REG& reg : engine->m_registers) EXPECT_EQ(reg.nType, kValueReal);
    // The undo and redo stacks and the other rarely used areas wait for use.
    EXPECT_FALSE(engine->HasLazyStorage());
}

// The first accessor call allocates, and later calls hand back the same storage, so a reference
// such as undo stays usable.
TEST(EngineObject, LazyAreasAppearOnFirstUse) {
    auto engine = std::make_unique<ZorvexCore>();
    ZorvexCore::StackHistory& undo = engine->UndoHistory();
    EXPECT_TRUE(engine->HasLazyStorage());
    EXPECT_EQ(&undo, &engine->UndoHistory());  // allocated once
    ComplexQ* last = engine->LastStack();
    // Writing the very last element, here and in ExactTexts below, reaches the far end of each
    // area, where an allocation that is too short would show under a sanitizer.
    last[kStackCapacity - 1] = C("1");       // the whole area is usable
    engine->ExactTexts()[kExactTextCount - 1][kWorkTextSize - 1] = '\0';
}

TEST(EngineObject, CloseParenAtDepthZeroIsAnError) {
    auto engine = std::make_unique<ZorvexCore>();
    // Without this the starting kErrSyntax would still be set and the GetError check for 0 would
    // fail.
    engine->ClearError();
    engine->OpenParen();
    engine->CloseParen();
    EXPECT_TRUE(engine->IsParenBalanced());
    EXPECT_EQ(engine->GetError(), 0);
    // With no group open, the extra close records an error and leaves the depth at 0 instead of
    // taking it to -1, which would unbalance later groups.
    engine->CloseParen();
    EXPECT_EQ(engine->GetError(), kErrParenthesis);
    EXPECT_EQ(engine->m_nParenDepth, 0);
    engine->ClearError();
}

struct DigitCase {
    char c;
    int radix;
    bool digit;
};

// Hexadecimal digits count only in upper case, so text must be upper-cased before it gets here. A
// radix outside 2, 8, 10 and 16 has no digits: even '1' is refused in radix 3.
TEST(EngineObject, IsDigitInRadix) {
    const DigitCase cases[] = {
        {'1', 2, true},  {'2', 2, false}, {'7', 8, true},  {'8', 8, false}, {'9', 10, true},
        {'A', 10, false}, {'F', 16, true}, {'a', 16, false}, {'G', 16, false}, {'1', 3, false},
    };
    for (const DigitCase& c : cases) {
        EXPECT_EQ(ZorvexCore::IsDigitInRadix(c.c, c.radix), c.digit) << c.c << " in " << c.radix;
    }
}

// Nine F digits need 36 bits, so the result stops at 4294967295 instead of wrapping. Radix 7 gives
// 0, which the return value alone cannot tell from a real zero.
TEST(EngineObject, TextToNumberSaturatesAt32Bits) {
    EXPECT_EQ(ZorvexCore::TextToNumberInRadix("FF", 16), 255u);
    EXPECT_EQ(ZorvexCore::TextToNumberInRadix("777", 8), 511u);
    EXPECT_EQ(ZorvexCore::TextToNumberInRadix("FFFFFFFFF", 16), 4294967295u);
    EXPECT_EQ(ZorvexCore::TextToNumberInRadix("12", 7), 0u);
}

// Unlike TextToNumberInRadix, this conversion wraps. In octal, a leading 1 and 21 sevens make 1 +
// 21 * 3 = 64 bits, exactly a full word.
TEST(EngineObject, TextToWordKeepsAll64Bits) {
    EXPECT_EQ(ZorvexCore::TextToWordInRadix("FFFFFFFFFFFFFFFF", 16), UINT64_MAX);
    EXPECT_EQ(ZorvexCore::TextToWordInRadix("1777777777777777777777", 8), UINT64_MAX);
    // 17 hex digits: the low 64 bits survive.
    EXPECT_EQ(ZorvexCore::TextToWordInRadix("1FFFFFFFFFFFFFFFE", 16), UINT64_MAX - 1);
}

// The low m_nWordSize bits are kept, so 8 leaves EF of the final CDEF. Size 64 is the edge case:
// shifting a 64-bit value by 64 is undefined in C++, so a mask cannot be built that way.
TEST(EngineObject, CutToWordSize) {
    auto engine = std::make_unique<ZorvexCore>();
    const std::pair<int, std::uint64_t> cases[] = {
        {8, 0xEFu}, {16, 0xCDEFu}, {32, 0x89ABCDEFu}, {64, 0x0123456789ABCDEFu}};
    for (auto [word, expected] : cases) {
        engine->m_nWordSize = word;
        EXPECT_EQ(engine->CutToWordSize(0x0123456789ABCDEFu), expected) << word;
    }
}

// The index is the position in m_registers and does not simply follow the alphabet: VK is 12, V
// takes 13, VM is 14, and VL names no register.
TEST(EngineObject, FindRegisterByName) {
    const std::pair<const char*, int> cases[] = {
        {"VVV", 0}, {"vre", 1}, {"VA", 2}, {"VK", 12}, {"v", 13}, {"VM", 14}, {"VV", 23}, {"VX", 24},
        {"VW", 27}, {"vlre", 28}, {"LIST", 29}, {"VL", -1}, {"", -1}, {"VERYLONGNAME", -1},
    };
    for (auto [name, index] : cases) EXPECT_EQ(ZorvexCore::FindRegisterByName(name), index) << name;
    EXPECT_EQ(ZorvexCore::FindRegisterByName(nullptr), -1);
}

// Radix 10 writes a minus sign, while radix 2 and 16 write the 32-bit two's complement pattern, so
// -1 becomes eight F digits.
TEST(EngineTextUtils, IntegerTexts) {
    char text[kUInt64TextSize];
    EXPECT_STREQ(IntToText(-5, text, 10), "-5");
    EXPECT_STREQ(IntToText(255, text, 16), "FF");
    EXPECT_STREQ(IntToText(-1, text, 16), "FFFFFFFF");
    // The magnitude 2147483648 does not fit a 32-bit int, so negating the value before writing its
    // digits would overflow.
    EXPECT_STREQ(IntToText(INT32_MIN, text, 10), "-2147483648");
    EXPECT_STREQ(IntToText(-1, text, 2), "11111111111111111111111111111111");
    EXPECT_STREQ(UIntToText(4294967295u, text, 10), "4294967295");
    EXPECT_STREQ(UInt64ToText(UINT64_MAX, text, 16), "FFFFFFFFFFFFFFFF");
    // Zero must still give one digit; a loop that merely divides until nothing is left would write
    // none.
    EXPECT_STREQ(UInt64ToText(0, text, 2), "0");
}

TEST(EngineTextUtils, CaseConversionLeavesUtf8Alone) {
    // The % also ends the \x86 escape: a hexadecimal digit such as A directly after it would be
    // read as part of the escape.
    char text[] = "sin\xE2\x88\x86%Ab";
    ToUpperCase(text);
    EXPECT_STREQ(text, "SIN\xE2\x88\x86%AB");
    ToLowerCase(text);
    EXPECT_STREQ(text, "sin\xE2\x88\x86%ab");
}

TEST(EngineTextUtils, KitArgumentOrder) {
    QNumber c;
    const QNumber one = Q("1"), three = Q("3"), four = Q("4"), two = Q("2");
    // The first operand is subtracted from the second, 3 - 1 = 2. qdiv below likewise divides the
    // second by the first, 2 / 4 = 0.5.
    qsub(&one, &three, &c);
    EXPECT_EQ(Text(c), "2");
    qdiv(&four, &two, &c);
    EXPECT_EQ(Text(c), "0.5");
    EXPECT_DOUBLE_EQ(Abs(-2.5L), 2.5);
}

// The list is last in, first out. Push and pop both return the new head, which the caller must
// store, and a node may carry a null text.
TEST(EnginePendingList, PushPopAndFree) {
    stack* head = PushPendingNode(nullptr, "+");
    head = PushPendingNode(head, nullptr);
    head = PushPendingNode(head, "(");
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->text, "(");
    head = PopPendingNode(head);
    EXPECT_EQ(head->text, nullptr);
    head = PopPendingNode(head);
    EXPECT_STREQ(head->text, "+");
    FreePendingOperators(head);
    EXPECT_EQ(PopPendingNode(nullptr), nullptr);
}

TEST(EngineObject, ResetStackFreesPendingOperators) {
    auto engine = std::make_unique<ZorvexCore>();
    engine->m_pPendingOperators = PushPendingNode(PushPendingNode(nullptr, "+"), "*");
    engine->m_nStackCount = 3;
    engine->m_nInputState = 2;
    engine->ResetStack();
    EXPECT_EQ(engine->m_pPendingOperators, nullptr);
    EXPECT_EQ(engine->m_nStackCount, 0);
    EXPECT_EQ(engine->m_nInputState, -1);

    engine->m_pPendingOperators = PushPendingNode(nullptr, "-");
    const ComplexQ value = C("7", "1");
    // This reset also drops the pending operators, but leaves the given value, both parts
    // included, as the single stack entry.
    engine->ResetStackToValue(&value);
    EXPECT_EQ(engine->m_pPendingOperators, nullptr);
    ASSERT_EQ(engine->m_nStackCount, 1);
    EXPECT_EQ(Text(engine->m_stack[0].r), "7");
    EXPECT_EQ(Text(engine->m_stack[0].i), "1");
}

// There is no expectation here: the engine is destroyed at the closing brace, and the result lies
// in what the leak checker then reports.
TEST(EngineObject, DestructorReleasesOwnedData) {
    // Leak checking under the sanitizer build catches a missed release.
    auto engine = std::make_unique<ZorvexCore>();
    engine->m_pPendingOperators = PushPendingNode(nullptr, "+");
    REG& reg = engine->m_registers[29];
    reg.nType = kValueMatrix;
    // The 2 by 1 shape has to match the two doubles allocated below.
    reg.nsVal.m = 2;
    reg.nsVal.n = 1;
    reg.nsVal.pData = static_cast<double*>(std::calloc(2, sizeof(double)));
}

// Both forms must give identical bytes, not just close values, and 0.1 must come back from the
// wide format as exactly the same double.
TEST(EngineObject, DoubleConversionsAsMembersAndFreeFunctions) {
    const double d = 0.1;
    QNumber a, b;
    ZorvexCore::DoubleToQ(&d, &a);
    DoubleToQ(&d, &b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    double back = 0;
    ZorvexCore::QToDouble(&a, &back);
    EXPECT_EQ(back, 0.1);
}

}  // namespace
