// Whole-number tests and word values, shared by the integer and bitwise
// operations. The bitwise operations work on exact whole numbers (WordInt);
// the other integer operations on doubles, exact up to 2^53.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine_detail {

// v has no fraction and lies in the signed 32-bit range.
inline bool IsWhole32(double v) {
    return v >= -2147483648.0 && v <= 2147483647.0 && v == std::trunc(v);
}

// v has no fraction and lies in [-2^63, 2^63).
inline bool IsWhole64(double v) {
    return v >= -9223372036854775808.0 && v < 9223372036854775808.0 && v == std::trunc(v);
}

// Truncation toward zero, saturating at the type's limits (NaN gives 0).
inline std::int32_t SaturateToInt32(double v) {
    if (!(v == v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(v);
}

inline std::uint32_t SaturateToUInt32(double v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967296.0) return UINT32_MAX;
    return static_cast<std::uint32_t>(v);
}

inline std::uint64_t SaturateToUInt64(double v) {
    if (!(v > 0)) return 0;
    if (v >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(v);
}

// Whole numbers of the bit operations: [-2^63, 2^64), the signed and the
// unsigned 64-bit words together, held exactly. Their bitwise and, or and
// xor are those of two's-complement patterns of unlimited width (a negative
// number brings its ones), which keeps every result in the same range.
__extension__ typedef __int128 WordInt;

inline constexpr WordInt kWordIntMin = -(static_cast<WordInt>(1) << 63);
inline constexpr WordInt kWordIntEnd = static_cast<WordInt>(1) << 64;  // one past the largest

inline bool InWordRange(WordInt v) { return v >= kWordIntMin && v < kWordIntEnd; }

// v as a whole number of that range; false for a fraction, NaN or a number
// outside it.
inline bool WordIntOfDouble(double v, WordInt* out) {
    if (!(v >= -9223372036854775808.0 && v < 18446744073709551616.0) || v != std::trunc(v)) return false;
    *out = v < 0 ? static_cast<WordInt>(static_cast<std::int64_t>(v)) : static_cast<WordInt>(static_cast<std::uint64_t>(v));
    return true;
}

// The bit pattern an operation works on for a word of wordSize bits: the
// value modulo 2^wordSize, so a negative value shows its two's complement
// in the word (-1 is all ones) at every word size.
inline std::uint64_t WordPatternOf(WordInt v, int wordSize);

// The pattern of a double: whole numbers of the word range as above, any
// other value saturated into it first (the double rows' old lenience).
inline std::uint64_t WordPattern(double v, int wordSize) {
    WordInt w = 0;
    if (!WordIntOfDouble(v, &w)) w = v != v ? 0 : v < 0 ? kWordIntMin : kWordIntEnd - 1;
    return WordPatternOf(w, wordSize);
}

// The bits of a word of that size.
inline std::uint64_t WordMask(int wordSize) {
    switch (wordSize) {
        case 8: return 0xFFu;
        case 16: return 0xFFFFu;
        case 32: return 0xFFFFFFFFu;
        default: return UINT64_MAX;
    }
}

// Bits of the word itself: the width shifts and rotations move within.
inline int WordBits(int wordSize) { return wordSize == 8 || wordSize == 16 || wordSize == 32 ? wordSize : 64; }

inline std::uint64_t WordPatternOf(WordInt v, int wordSize) {
    return static_cast<std::uint64_t>(v) & WordMask(wordSize);
}

// The operations of two whole numbers of the word range, in a word of
// wordSize bits. and, or and xor keep the sign of the patterns (-1 and 5 is
// 5, -1 and -2 is -2); the others give the word's bits as an unsigned number.
// A shift moves the word's pattern by y bits (a negative y the other way;
// vacated bits are 0, y of the width or more clears it); a rotation turns it
// by y modulo the width.
enum class WordOperation { kAnd, kOr, kXor, kNand, kNor, kShiftLeft, kShiftRight, kRotateLeft, kRotateRight };

inline WordInt ApplyWordOperation(WordOperation op, WordInt x, WordInt y, int wordSize) {
    const std::uint64_t mask = WordMask(wordSize);
    const int width = WordBits(wordSize);
    const std::uint64_t p = WordPatternOf(x, wordSize);
    auto shift = [&](WordInt count, bool toLeft) -> std::uint64_t {
        if (count < 0) {
            count = -count;
            toLeft = !toLeft;
        }
        if (count >= width) return 0;
        const int n = static_cast<int>(count);
        return (toLeft ? p << n : p >> n) & mask;
    };
    auto rotate = [&](WordInt count, bool toLeft) -> std::uint64_t {
        WordInt steps = count % width;
        if (steps < 0) steps += width;
        const int n = static_cast<int>(toLeft ? steps : (width - steps) % width);
        if (n == 0) return p;
        return ((p << n) | (p >> (width - n))) & mask;
    };
    switch (op) {
        case WordOperation::kAnd: return x & y;
        case WordOperation::kOr: return x | y;
        case WordOperation::kXor: return x ^ y;
        case WordOperation::kNand: return ~(p & WordPatternOf(y, wordSize)) & mask;
        case WordOperation::kNor: return ~(p | WordPatternOf(y, wordSize)) & mask;
        case WordOperation::kShiftLeft: return shift(y, true);
        case WordOperation::kShiftRight: return shift(y, false);
        case WordOperation::kRotateLeft: return rotate(y, true);
        case WordOperation::kRotateRight: return rotate(y, false);
    }
    return 0;
}

// not: every bit of the word's pattern turned; cpl: the two's complement
// (the negation) in the word. Both as the word's unsigned number.
inline WordInt WordNot(WordInt x, int wordSize) { return ~WordPatternOf(x, wordSize) & WordMask(wordSize); }
inline WordInt WordComplement(WordInt x, int wordSize) {
    return (std::uint64_t{0} - WordPatternOf(x, wordSize)) & WordMask(wordSize);
}

}  // namespace engine_detail
