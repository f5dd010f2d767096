// The LED texts that need no engine: the engine form of an expression, the
// exponent forms, the check of an entered number, and the bit operations.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keyboard/led/led_texts.h"

namespace {

// One row of the conversion table: the text as the display shows it, and the exact string expected
// for the engine.
struct EngineCase {
    const char* shown;
    const char* engine;
};

}  // namespace

TEST(EngineText, ShownExpressionsBecomeWhatTheEngineReads) {
    // A hex escape in a C++ literal swallows every hex digit after it, so a sign followed by a
    // digit is split into two literals, as in "\xC3\x97" "3". A bracket after the sign needs no
    // split.
    const EngineCase cases[] = {
        {"", ""},
        {"sin(30", "sin(30)"},
        {".5", "0.5"},
        {"2+.5", "2+0.5"},
        {"2\xC3\x97" "3\xE2\x88\x92" "1\xC3\xB7" "2", "2*3-1/2"},
        // Products shown side by side get an explicit "*": the engine
        // refuses trailing input.
        {"2pi", "2*pi"},
        {"2sin(30)", "2*sin(30)"},
        {"(2)(3)", "(2)*(3)"},
        {"3(1+1)", "3*(1+1)"},
        {"2(3", "2*(3)"},
        {"2x", "2*x"},
        {"3i", "3*i"},
        {"5!i", "5!*i"},
        {"2i3", "2*i*3"},
        {"[ans][ans]", "[VRE]*[VRE]"},
        {"2[ans]", "2*[VRE]"},
        {"GausPDF(1;2;3)", "GausPDF(1;2;3)"},
        {"BinomialPDF(1;2;3)", "BinomialPDF(1;2;3)"},
        {"2E5", "2E5"},
        {"3^2", "3^2"},
        // Roots: the operand before the sign is the index.
        {"3\xE2\x88\x9A(8)", "RT(3;8)"},
        {"(1+2)\xE2\x88\x9A(8)", "RT((1+2);8)"},
        {"12.5\xE2\x88\x9A(8)", "RT(12.5;8)"},
        {"2\xE2\x88\x9A(16)", "RT(2;16)"},
        {"pi\xE2\x88\x9A(8)", "RT(pi;8)"},
        {"[ans]\xE2\x88\x9A(8)", "RT([VRE];8)"},
        // No operand: a square root, also at the very start.
        {"\xE2\x88\x9A(16)", "RT(2;16)"},
        {"2+\xE2\x88\x9A(16)", "2+RT(2;16)"},
        {"2+pi\xE2\x88\x9A(8)", "2+RT(pi;8)"},
        {"(\xE2\x88\x9A(4)", "(RT(2;4))"},
        {"sin(30)\xC3\x97" "2+2\xE2\x88\x9A(16)\xC3\xB7" "4", "sin(30)*2+RT(2;16)/4"},
        // Percent of a sum.
        {"100+5%", "(100)*(1+5%)"},
        {"2\xC3\x97(3+5%)", "2*((3)*(1+5%))"},
        {"50\xC3\x97" "5%", "50*5%"},
        {"100+10%\xE2\x88\x86%2", "100+10%\xE2\x88\x86%2"},
        {"\xE2\x88\xAB(x;0;1)", "fnInt(x;0;1)"},
        {"\xE2\x88\x91(x;1;3)", "fnSum(x;1;3)"},
    };
    // The shown text goes into the failure message, because the engine text alone would not name
    // the row.
    for (const auto& c : cases) EXPECT_EQ(ConvertExpressionToEngineText(c.shown), c.engine) << c.shown;
}

// The operand before the root sign ends in a bracket that nothing opens, so no index can be cut
// out. The text must come back unchanged, without an RT( call built from half an operand.
TEST(EngineText, ARootAfterAnUnmatchedBracketIsLeftForTheEngine) {
    EXPECT_EQ(ConvertExpressionToEngineText("1)\xE2\x88\x9A(8)"), "1)\xE2\x88\x9A(8)");
}

// With false, a negative exponent gets brackets and a plus sign is dropped; with true, the E form
// stays as it is. The way back gives a small e and no plus, so 2E+5 returns as 2e5 and not as the
// same text.
TEST(ExponentForms, ConvertBothWays) {
    EXPECT_EQ(EToExp("1.5e-7", false), "1.5exp(-7)");
    EXPECT_EQ(EToExp("2E+5", false), "2exp5");
    EXPECT_EQ(EToExp("1E5", true), "1E5");
    EXPECT_EQ(ExpToE("1.5exp(-7)", false), "1.5e-7");
    EXPECT_EQ(ExpToE("2exp5", false), "2e5");
}

// A minus, plain or as U+2212, counts as a sign at the front, and a plain one also right after the
// exponent letter: 1.5e-7 passes, while 12-3 is a calculation and fails. The radix decides which
// digits are valid, so 102 fails in base 2.
TEST(EnteredNumbers, OneNumberOnly) {
    struct Case {
        const char* text;
        int radix;
        bool ok;
    } cases[] = {
        {"12", 10, true},        {"-12.5", 10, true},   {"\xE2\x88\x92" "3", 10, true}, {"1.5e-7", 10, true},
        {"2E+5", 10, true},      {"12-3", 10, false},   {"1+2", 10, false},  {"", 10, false},
        {"-", 10, false},        {"1.2.3", 10, false},  {"1e", 10, false},   {"0x1F", 16, true},
        {"FF", 16, true},        {"1G", 16, false},     {"101", 2, true},    {"102", 2, false},
        {"abc", 10, false},      {"sin(3)", 10, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSingleNumberText(c.text, c.radix), c.ok) << c.text;
}

// Operands are strings of binary digits, shorter ones filled with zeros up to the width. ByteFlip
// reverses just the bytes from the first non-zero one on: 12 34 in 32 bits gives 00 00 34 12, not
// 34 12 00 00. WordFlip does the same with groups of 16 bits. TwoComplement adds one to the
// inverted bits, so 00000110 becomes 11111001 and then 11111010; for zero the carry out of the top
// bit is dropped and zero remains.
TEST(BitOperations, FlipAndComplementWords) {
    struct Case {
        const char* name;
        // The operations share one signature, so a plain function pointer lets a single loop run
        // them.
        std::string (*op)(std::string_view, int);
        const char* in;
        int w;
        const char* out;
    } cases[] = {
        {"byte 32 from the third byte", ByteFlip, "0001001000110100", 32, "00000000000000000011010000010010"},
        {"byte 32 whole", ByteFlip, "00010010001101000101011001111000", 32, "01111000010101100011010000010010"},
        {"byte 32 last only", ByteFlip, "11111111", 32, "00000000000000000000000011111111"},
        {"byte 8", ByteFlip, "1010", 8, "00001010"},
        {"byte 16", ByteFlip, "0000000100000010", 16, "0000001000000001"},
        {"byte 64 from the first non-zero", ByteFlip, "0000000100000010", 64,
         "0000000000000000000000000000000000000000000000000000001000000001"},
        {"word 32 swaps", WordFlip, "00010010001101000101011001111000", 32, "01010110011110000001001000110100"},
        {"word 32 upper zero", WordFlip, "0101011001111000", 32, "00000000000000000101011001111000"},
        {"word 64", WordFlip, "00000000000000010000000000000010", 64,
         "0000000000000000000000000000000000000000000000100000000000000001"},
        {"ones", OneComplement, "1010", 8, "11110101"},
        {"twos of zero", TwoComplement, "00000000", 8, "00000000"},
        {"twos", TwoComplement, "00000001", 8, "11111111"},
        {"twos of six", TwoComplement, "110", 8, "11111010"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(c.in, c.w), c.out) << c.name;
}
