// Shifts, rotations and bitwise operations by word size, exact on whole
// numbers of [-2^63, 2^64); and the shared steps of the integer rows that
// compute on doubles.
#include <cmath>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "word_q.h"
#include "word_value.h"

using namespace engine_detail;

namespace {

// The shifts and rotations of the double rows, on the same patterns as the
// exact ones.
double WordOperationD(WordOperation op, double x, double n, int wordSize, int* error) {
    // Either operand failing leaves the error code in *error and 0 as the value. On success *error
    // is not written, so an earlier code stays.
    WordInt wx = 0, wn = 0;
    if (!WordIntOfDouble(x, &wx) || !WordIntOfDouble(n, &wn)) {
        *error = kErrNotWholeNumber;
        return 0;
    }
    // A double holds 53 significant bits, so a longer result is rounded here. The exact rows avoid
    // this by going through QFromWordInt.
    return static_cast<double>(ApplyWordOperation(op, wx, wn, wordSize));
}

}  // namespace

namespace engine_detail {

// Reads the number's own layout: w[0] is the sign, w[1] the biased exponent, and w[3] to w[6] the
// top 64 bits of the significand, highest word first. A fraction returns before *out is written,
// while the later failures have already written it, so callers must use *out only on true.
bool WordIntOfQ(const QNumber& v, WordInt* out) {
    int quadrant = 0;
    // The shift below relies on this test: a nonzero whole number has an exponent of 0 or more,
    // which keeps 63 - exponent from passing 63.
    if (!WholeQuadrant(v, &quadrant)) return false;  // a fraction
    *out = 0;
    // A zero exponent word means the value 0. It has to leave here, since taking off the bias
    // would give a hugely negative exponent.
    if (v.w[1] == 0) return true;
    const int exponent = static_cast<int>(v.w[1]) - kQExponentBias;
    // From 2^64 up the integer needs more than the four words gathered below, and the shift count
    // would turn negative.
    if (exponent >= 64) return false;
    // The integer is the top exponent + 1 bits of the significand.
    std::uint64_t top = 0;
    for (int k = 3; k < 7; ++k) top = (top << 16) | v.w[k];
    // For 5 the exponent is 2 and top is binary 101 followed by 61 zeros, so the shift by 61 gives
    // 5 back.
    const WordInt magnitude = static_cast<WordInt>(top >> (63 - exponent));
    *out = v.w[0] != 0 ? -magnitude : magnitude;
    // The exponent test bounds only the magnitude. The signed value still has to be checked,
    // because the negative side of the range ends sooner, at -2^63.
    return InWordRange(*out);
}

QNumber QFromWordInt(WordInt v) {
    const bool negative = v < 0;
    // The negation is done on the unsigned type, where it wraps by definition: -5 becomes 2^128 -
    // 5, and negating that gives 5. No signed overflow can occur.
    const unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    // Two 32-bit halves and a 2^32 factor: each exact in a double, and the
    // sum exact in the kit's 336 bits.
    const QNumber high = QFromDouble(static_cast<double>(static_cast<std::uint64_t>(magnitude >> 32)));
    const QNumber low = QFromDouble(static_cast<double>(static_cast<std::uint64_t>(magnitude & 0xFFFFFFFFu)));
    // For 2^32 + 5 the halves are 1 and 5, and 1 * 4294967296 + 5 restores the value.
    QNumber q = QAdd(QMultiply(high, QFromDouble(4294967296.0)), low);
    if (negative) q = QSubtract(kQZero, q);
    return q;
}

}  // namespace engine_detail

double ZorvexCore::ShiftLeft(double x, double n) {
    return WordOperationD(WordOperation::kShiftLeft, x, n, m_nWordSize, &m_nError);
}

double ZorvexCore::ShiftRight(double x, double n) {
    return WordOperationD(WordOperation::kShiftRight, x, n, m_nWordSize, &m_nError);
}

double ZorvexCore::RotateLeft(double x, double n) {
    return WordOperationD(WordOperation::kRotateLeft, x, n, m_nWordSize, &m_nError);
}

double ZorvexCore::RotateRight(double x, double n) {
    return WordOperationD(WordOperation::kRotateRight, x, n, m_nWordSize, &m_nError);
}

// The double rows' and, or, xor, nand and nor, on the same patterns as the
// exact rows (the callers test that the operands are whole).
double ZorvexCore::AndD(double x, double y) { return WordOperationD(WordOperation::kAnd, x, y, m_nWordSize, &m_nError); }
double ZorvexCore::OrD(double x, double y) { return WordOperationD(WordOperation::kOr, x, y, m_nWordSize, &m_nError); }
double ZorvexCore::XorD(double x, double y) { return WordOperationD(WordOperation::kXor, x, y, m_nWordSize, &m_nError); }
double ZorvexCore::NandD(double x, double y) { return WordOperationD(WordOperation::kNand, x, y, m_nWordSize, &m_nError); }
double ZorvexCore::NorD(double x, double y) { return WordOperationD(WordOperation::kNor, x, y, m_nWordSize, &m_nError); }

// Every check comes before the operands are touched, so on a return of 0 they and *count are as
// they were.
int ZorvexCore::WordBinaryEntry(ComplexQ* operands, int* count, int first, WordOperation op) {
    if (!HasOperands(count, first, 2)) return 0;
    const ComplexQ& x = operands[*count - 2];
    const ComplexQ& y = operands[*count - 1];
    if (!IsRealQ(x) || !IsRealQ(y)) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    WordInt wx = 0, wy = 0;
    if (!WordIntOfQ(x.r, &wx) || !WordIntOfQ(y.r, &wy)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    // Keeps the right operand at full precision, and only once both operands have passed.
    m_pendingOperand = ComplexReal(y.r);
    *count -= 2;
    // With *count at 5 the operands are in slots 3 and 4; the result goes to slot 3 and *count
    // becomes 4. Overwriting x is harmless because wx already holds its value.
    operands[(*count)++] = ComplexReal(QFromWordInt(ApplyWordOperation(op, wx, wy, m_nWordSize)));
    return 1;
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
    // Both the whole test and the routine see these doubles, so digits beyond double precision are
    // gone before either looks.
    const double dx = DoubleFromQ(x.r);
    const double dy = DoubleFromQ(y.r);
    // Any other test value lets every real pair through, which leaves judging the operands to the
    // routine.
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
    // 1 says that the operands were replaced, not that the routine succeeded; that shows only in
    // m_nError.
    return 1;
}

// Has no whole test of its own and leaves m_pendingOperand alone. The shift and rotation routines
// passed in below find fractions themselves, through WordOperationD.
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
    // For 2.5 shifted left by 1, ShiftLeft sets kErrNotWholeNumber and returns 0; that 0 replaces
    // both operands and the row still returns 1.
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
    WordInt word = 0;
    if (!WordIntOfQ(z.r, &word)) {
        m_nError = kErrNotWholeNumber;
        return 0;
    }
    // z refers to the top slot itself, so the assignment replaces the operand and *count stays the
    // same.
    z = ComplexReal(QFromWordInt(complement ? WordComplement(word, m_nWordSize) : WordNot(word, m_nWordSize)));
    return 1;
}

int ZorvexCore::EntryShiftLeft(ComplexQ* o, int* c, int f) {
    return WordBinaryEntry(o, c, f, WordOperation::kShiftLeft);
}
int ZorvexCore::EntryShiftRight(ComplexQ* o, int* c, int f) {
    return WordBinaryEntry(o, c, f, WordOperation::kShiftRight);
}
int ZorvexCore::EntryRotateLeft(ComplexQ* o, int* c, int f) {
    return WordBinaryEntry(o, c, f, WordOperation::kRotateLeft);
}
int ZorvexCore::EntryRotateRight(ComplexQ* o, int* c, int f) {
    return WordBinaryEntry(o, c, f, WordOperation::kRotateRight);
}
int ZorvexCore::EntryAnd(ComplexQ* o, int* c, int f) { return WordBinaryEntry(o, c, f, WordOperation::kAnd); }
int ZorvexCore::EntryOr(ComplexQ* o, int* c, int f) { return WordBinaryEntry(o, c, f, WordOperation::kOr); }
int ZorvexCore::EntryXor(ComplexQ* o, int* c, int f) { return WordBinaryEntry(o, c, f, WordOperation::kXor); }
int ZorvexCore::EntryNand(ComplexQ* o, int* c, int f) { return WordBinaryEntry(o, c, f, WordOperation::kNand); }
int ZorvexCore::EntryNor(ComplexQ* o, int* c, int f) { return WordBinaryEntry(o, c, f, WordOperation::kNor); }
int ZorvexCore::EntryNot(ComplexQ* o, int* c, int f) { return WordUnaryEntry(o, c, f, false); }
int ZorvexCore::EntryComplement(ComplexQ* o, int* c, int f) { return WordUnaryEntry(o, c, f, true); }

// These rows differ from EntryAndD and its kin, whose BitwiseEntryD tests for whole operands first
// and leaves them in place when it refuses.
int ZorvexCore::EntryShiftLeftD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::ShiftLeft); }
int ZorvexCore::EntryShiftRightD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::ShiftRight); }
int ZorvexCore::EntryRotateLeftD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::RotateLeft); }
int ZorvexCore::EntryRotateRightD(ComplexD* o, int* c, int f) { return IntegerBinaryEntryD(o, c, f, &ZorvexCore::RotateRight); }
