// Shifts, rotations and bitwise operations by word size, and the shared steps
// of the integer rows that compute on doubles.
#include <cmath>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "word_value.h"

using namespace engine_detail;

namespace {

// Moves the word pattern by count bits (left when toLeft); vacated bits are 0
// and a count of the pattern's width or more clears it.
double ShiftWord(double x, double count, bool toLeft, int wordSize) {
    const int width = PatternBits(wordSize);
    const std::uint64_t pattern = WordPattern(x, wordSize);
    const std::uint64_t bits = width == 32 ? SaturateToUInt32(count) : SaturateToUInt64(count);
    std::uint64_t shifted = 0;
    if (bits < static_cast<std::uint64_t>(width)) {
        shifted = toLeft ? pattern << bits : pattern >> bits;
        if (width == 32) shifted &= 0xFFFFFFFFu;
    }
    return static_cast<double>(shifted & WordMask(wordSize));
}

// Rotates the low word bits of x; the count is taken modulo the word width,
// so the work does not depend on how large it is.
double RotateWord(double x, double count, bool toLeft, int wordSize) {
    const int width = WordBits(wordSize);
    const std::uint64_t mask = WordMask(wordSize);
    const std::uint64_t word = WordPattern(x, wordSize) & mask;
    int steps = static_cast<int>(std::fmod(count, width));
    if (steps < 0) {
        steps = -steps;
        toLeft = !toLeft;
    }
    if (steps == 0) return static_cast<double>(word);
    const int back = width - steps;
    const std::uint64_t rotated = toLeft ? (word << steps) | (word >> back) : (word >> steps) | (word << back);
    return static_cast<double>(rotated & mask);
}

}  // namespace

double ZorvexCore::ShiftLeft(double x, double n) {
    if (!IsWhole64(x) || !IsWhole64(n)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    return n > 0 ? ShiftWord(x, n, true, m_nWordSize) : ShiftWord(x, -n, false, m_nWordSize);
}

double ZorvexCore::ShiftRight(double x, double n) {
    if (!IsWhole64(x) || !IsWhole64(n)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    return n > 0 ? ShiftWord(x, n, false, m_nWordSize) : ShiftWord(x, -n, true, m_nWordSize);
}

double ZorvexCore::RotateLeft(double x, double n) {
    if (!IsWhole64(x) || !IsWhole64(n)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    return RotateWord(x, n, true, m_nWordSize);
}

double ZorvexCore::RotateRight(double x, double n) {
    if (!IsWhole64(x) || !IsWhole64(n)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    return RotateWord(x, n, false, m_nWordSize);
}

// and, or and xor work on the two's-complement patterns of whole numbers of
// the signed 64-bit range (the callers test that), so a word with its top bit
// set (FFFFFFFF in 32 bits) or beyond 32 bits is an operand like any other,
// and a negative number brings its ones, as in the word shown for it.
double ZorvexCore::AndD(double x, double y) {
    return static_cast<double>(static_cast<std::int64_t>(x) & static_cast<std::int64_t>(y));
}

double ZorvexCore::OrD(double x, double y) {
    return static_cast<double>(static_cast<std::int64_t>(x) | static_cast<std::int64_t>(y));
}

double ZorvexCore::XorD(double x, double y) {
    return static_cast<double>(static_cast<std::int64_t>(x) ^ static_cast<std::int64_t>(y));
}

double ZorvexCore::NandD(double x, double y) {
    std::uint64_t r = ~(WordPattern(x, m_nWordSize) & WordPattern(y, m_nWordSize));
    return static_cast<double>(r & WordMask(m_nWordSize));
}

double ZorvexCore::NorD(double x, double y) {
    std::uint64_t r = ~(WordPattern(x, m_nWordSize) | WordPattern(y, m_nWordSize));
    return static_cast<double>(r & WordMask(m_nWordSize));
}

int ZorvexCore::IntegerBinaryEntry(ComplexQ* operands, int* count, int first, WholeTest test,
                                   double (ZorvexCore::*compute)(double, double)) {
    if (!HasOperands(count, first, 2)) return 0;
    const ComplexQ& x = operands[*count - 2];
    const ComplexQ& y = operands[*count - 1];
    if (!IsRealQ(x) || !IsRealQ(y)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    const double dx = DoubleFromQ(x.r);
    const double dy = DoubleFromQ(y.r);
    const bool whole = test == WholeTest::k32   ? IsWhole32(dx) && IsWhole32(dy)
                       : test == WholeTest::k64 ? IsWhole64(dx) && IsWhole64(dy)
                                                : true;
    if (!whole) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    m_pendingOperand = ComplexFromDouble(dy);
    *count -= 2;
    // A failing routine (-53, -5) still replaces the operands by its 0.
    operands[(*count)++] = ComplexFromDouble((this->*compute)(dx, dy));
    return 1;
}

int ZorvexCore::IntegerBinaryEntryD(ComplexD* operands, int* count, int first,
                                    double (ZorvexCore::*compute)(double, double)) {
    if (!HasOperands(count, first, 2)) return 0;
    const ComplexD x = operands[*count - 2];
    const ComplexD y = operands[*count - 1];
    if (y.y != 0 || x.y != 0) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    *count -= 2;
    operands[(*count)++] = ComplexD{(this->*compute)(x.x, y.x), 0};
    return 1;
}

int ZorvexCore::WordUnaryEntry(ComplexQ* operands, int* count, int first, bool complement) {
    if (!HasOperands(count, first, 1)) return 0;
    ComplexQ& z = operands[*count - 1];
    if (!IsRealQ(z)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    const std::uint64_t word = WordPattern(DoubleFromQ(z.r), m_nWordSize);
    const std::uint64_t result = complement ? std::uint64_t{0} - word : ~word;
    z = ComplexFromDouble(static_cast<double>(result & WordMask(m_nWordSize)));
    return 1;
}

int ZorvexCore::EntryShiftLeft(ComplexQ* o, int* c, int f) {
    return IntegerBinaryEntry(o, c, f, WholeTest::kNone, &ZorvexCore::ShiftLeft);
}
int ZorvexCore::EntryShiftRight(ComplexQ* o, int* c, int f) {
    return IntegerBinaryEntry(o, c, f, WholeTest::kNone, &ZorvexCore::ShiftRight);
}
int ZorvexCore::EntryRotateLeft(ComplexQ* o, int* c, int f) {
    return IntegerBinaryEntry(o, c, f, WholeTest::kNone, &ZorvexCore::RotateLeft);
}
int ZorvexCore::EntryRotateRight(ComplexQ* o, int* c, int f) {
    return IntegerBinaryEntry(o, c, f, WholeTest::kNone, &ZorvexCore::RotateRight);
}
int ZorvexCore::EntryAnd(ComplexQ* o, int* c, int f) { return IntegerBinaryEntry(o, c, f, WholeTest::k64, &ZorvexCore::AndD); }
int ZorvexCore::EntryOr(ComplexQ* o, int* c, int f) { return IntegerBinaryEntry(o, c, f, WholeTest::k64, &ZorvexCore::OrD); }
int ZorvexCore::EntryXor(ComplexQ* o, int* c, int f) { return IntegerBinaryEntry(o, c, f, WholeTest::k64, &ZorvexCore::XorD); }
int ZorvexCore::EntryNand(ComplexQ* o, int* c, int f) { return IntegerBinaryEntry(o, c, f, WholeTest::k64, &ZorvexCore::NandD); }
int ZorvexCore::EntryNor(ComplexQ* o, int* c, int f) { return IntegerBinaryEntry(o, c, f, WholeTest::k64, &ZorvexCore::NorD); }
int ZorvexCore::EntryNot(ComplexQ* o, int* c, int f) { return WordUnaryEntry(o, c, f, false); }
int ZorvexCore::EntryComplement(ComplexQ* o, int* c, int f) { return WordUnaryEntry(o, c, f, true); }

int ZorvexCore::EntryShiftLeftD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::ShiftLeft); }
int ZorvexCore::EntryShiftRightD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::ShiftRight); }
int ZorvexCore::EntryRotateLeftD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::RotateLeft); }
int ZorvexCore::EntryRotateRightD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::RotateRight); }
