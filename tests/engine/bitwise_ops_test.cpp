// Shifts, rotations and bitwise rows at each word size.
#include <string>

#include "test_support.h"

using namespace engine_test;

namespace {

// Drives the shift, rotation and bitwise rows of the engine at word sizes of 8, 16, 32 and 64
// bits. A table of cases sets the word size, applies one row to operands given as text, and
// compares the last operand left, or the error, with the expected outcome. The later tests check
// that a refused row keeps its operands and that typed expressions obey the same word size. The
// engine's word size and its error are state shared between steps, so both are set or cleared
// before a result is judged.
class EngineBitwiseOps : public EngineTest {};

// One row to apply: the word size in bits, the operands from left to right, and either a value or
// an error code. Operands are decimal text because numbers such as 2^63 + 1 need 64 bits, more
// than a double's 53-bit significand can hold.
struct BitCase {
    int word;
    const char* row;
    std::vector<const char*> operands;
    Outcome expected;
};

// Shifted bits that leave the word are lost: 200 shl 1 is 400, less 256 in 8 bits, so 144. A
// negative count shifts the other way, as 1 shr -63 gives 2^63 in 64 bits. The count -2^63 is
// there because its negation does not fit a signed 64-bit integer. Rotations wrap instead: 9 steps
// in 8 bits are 1 step. For nand, 12 and 10 is 8, and 255 - 8 is 247; for nor, 12 or 10 is 14, and
// 255 - 14 is 241.
TEST_F(EngineBitwiseOps, ByWordSize) {
    const BitCase cases[] = {
        // shifts
        {8, "shl", {"1", "3"}, Value("8")},
        {8, "shl", {"200", "1"}, Value("144")},
        {8, "shl", {"1", "8"}, Value("0")},
        {8, "shl", {"1", "-1"}, Value("0")},
        {8, "shr", {"16", "2"}, Value("4")},
        // a negative value shifts its pattern in the word, as the word shows
        // it: -8 is F8 in 8 bits, F8 shr 1 = 7C (by hand)
        {8, "shr", {"-8", "1"}, Value("124")},
        {16, "shr", {"-8", "1"}, Value("32764")},
        {32, "shr", {"-8", "1"}, Value("2147483644")},
        {64, "shr", {"-8", "1"}, Value("9223372036854775804")},
        {32, "shl", {"1", "40"}, Value("0")},
        {32, "shl", {"1", "31"}, Value("2147483648")},
        {64, "shl", {"1", "40"}, Value("1099511627776")},
        {64, "shl", {"1", "64"}, Value("0")},
        {64, "shr", {"1", "-63"}, Value("9223372036854775808")},
        {64, "shl", {"1", "-9223372036854775808"}, Value("0")},
        {8, "shl", {"1.5", "1"}, Error(kErrNotWholeNumber)},
        // rotations, by the count modulo the word size
        {8, "rtl", {"128", "1"}, Value("1")},
        {8, "rtr", {"1", "1"}, Value("128")},
        {8, "rtl", {"1", "9"}, Value("2")},
        {8, "rtl", {"1", "-1"}, Value("128")},
        {16, "rtr", {"1", "1"}, Value("32768")},
        {32, "rtl", {"2147483648", "1"}, Value("1")},
        {64, "rtl", {"1", "63"}, Value("9223372036854775808")},
        {64, "rtr", {"1", "1"}, Value("9223372036854775808")},
        {64, "rtl", {"1", "4611686018427387904"}, Value("1")},   // 2^62 steps: no loop
        {64, "rtl", {"3", "-1"}, Value("9223372036854775809")},  // 2^63 + 1, exactly
        {8, "rtl", {"3.5", "1"}, Error(kErrNotWholeNumber)},
        // not and cpl of the two's-complement pattern in the word
        {8, "not", {"0"}, Value("255")},
        {16, "not", {"0"}, Value("65535")},
        {32, "not", {"0"}, Value("4294967295")},
        {64, "not", {"0"}, Value("18446744073709551615")},  // 2^64 - 1, exactly
        {64, "not", {"1"}, Value("18446744073709551614")},
        {64, "not", {"-1"}, Value("0")},
        {64, "not", {"-812"}, Value("811")},
        {64, "not", {"18446744073709551615"}, Value("0")},
        {8, "not", {"-1"}, Value("0")},
        {32, "not", {"-1"}, Value("0")},
        {32, "not", {"-812"}, Value("811")},
        {8, "not", {"2.7"}, Error(kErrNotWholeNumber)},
        {64, "not", {"18446744073709551616"}, Error(kErrNotWholeNumber)},  // 2^64: beyond every word
        {8, "cpl", {"1"}, Value("255")},
        {8, "cpl", {"-1"}, Value("1")},
        {32, "cpl", {"1"}, Value("4294967295")},
        {32, "cpl", {"-1"}, Value("1")},
        {64, "cpl", {"1"}, Value("18446744073709551615")},
        // and, or, xor: two's-complement whole numbers of [-2^63, 2^64),
        // whatever the word size (worked by hand)
        {8, "and", {"12", "10"}, Value("8")},
        {8, "and", {"-1", "255"}, Value("255")},
        {64, "and", {"-1", "255"}, Value("255")},
        {8, "or", {"-1", "0"}, Value("-1")},
        {64, "or", {"-1", "0"}, Value("-1")},
        {16, "xor", {"12", "10"}, Value("6")},
        {8, "and", {"3000000000", "1"}, Value("0")},
        {32, "and", {"4294967295", "255"}, Value("255")},  // FFFFFFFF and FF
        {32, "or", {"2147483648", "1"}, Value("2147483649")},  // 80000000 or 1
        {32, "xor", {"4042322160", "4294967295"}, Value("252645135")},  // F0F0F0F0 xor FFFFFFFF
        {64, "and", {"-1", "5000000000"}, Value("5000000000")},
        {64, "xor", {"1099511627775", "1"}, Value("1099511627774")},  // FFFFFFFFFF xor 1
        {64, "and", {"9223372036854775809", "1"}, Value("1")},  // 2^63 + 1, exactly
        {64, "and", {"18446744073709551615", "-2"}, Value("18446744073709551614")},
        {64, "and", {"18446744073709551616", "1"}, Error(kErrNotWholeNumber)},  // 2^64: beyond the range
        {64, "and", {"-9223372036854775809", "1"}, Error(kErrNotWholeNumber)},
        {8, "or", {"2.5", "1"}, Error(kErrNotWholeNumber)},
        // nand, nor: by word size
        {8, "nand", {"12", "10"}, Value("247")},
        {8, "nor", {"12", "10"}, Value("241")},
        {16, "nor", {"0", "0"}, Value("65535")},
        {32, "nand", {"-1", "-1"}, Value("0")},
        {32, "nand", {"0", "0"}, Value("4294967295")},
        {8, "nand", {"1.5", "1"}, Error(kErrNotWholeNumber)},
    };
    for (const BitCase& c : cases) {
        // Some rows are meant to fail, so the error is cleared first and cannot be taken for the
        // next row's outcome.
        engine->ClearError();
        // Each case brings its own word size, so the order of the table does not matter.
        engine->m_nWordSize = c.word;
        std::vector<ComplexQ> operands;
        for (const char* v : c.operands) operands.push_back(C(v));
        Applied a = Apply(c.row, operands);
        // On an error only the code is compared. Otherwise the result is the last operand, and its
        // imaginary part is compared as well as its real part.
        Outcome o = a.error != 0 ? Error(a.error) : Value(Text(a.operands.back().r), Text(a.operands.back().i));
        EXPECT_EQ(o, c.expected) << c.operands.front() << " " << c.row << " in " << c.word << " bits";
    }
}

// 2.5 is not whole, so both rows are refused, and the count of two shows that neither operand was
// consumed. A successful binary row would leave one result in their place.
TEST_F(EngineBitwiseOps, FailedWholeTestLeavesOperands) {
    Applied a = Apply("and", {C("2.5"), C("1")});
    EXPECT_EQ(a.error, kErrNotWholeNumber);
    EXPECT_EQ(a.operands.size(), 2u);
    // Without this the error of the first row could still stand when the second is checked.
    engine->ClearError();
    Applied shift = Apply("shl", {C("2.5"), C("1")});
    EXPECT_EQ(shift.error, kErrNotWholeNumber);
    EXPECT_EQ(shift.operands.size(), 2u);
}

TEST_F(EngineBitwiseOps, ExpressionsUseTheWordSize) {
    engine->m_nWordSize = 8;
    EXPECT_EQ(Eval("200 shl 1"), Value("144"));
    EXPECT_EQ(Eval("12 nand 10"), Value("247"));
    // The text is read in base 16, so 80 is 128, the top bit of an 8-bit word, which rotates round
    // to bit 0. Read as decimal 80 it would give 160.
    EXPECT_EQ(Eval("80 rtl 1", 16), Value("1"));
    // The new size must count from the next evaluation on: in 8 bits a 1 shifted by 63 would leave
    // the word and give 0.
    engine->m_nWordSize = 64;
    EXPECT_EQ(Eval("1 shl 63"), Value("9223372036854775808"));
}

}  // namespace
