// Whole-number tests and word values of doubles, shared by the integer and
// bitwise operations. All integer work is done on doubles, exact up to 2^53.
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

// The bit pattern an operation works on for a word of wordSize bits: words of
// 8 and 16 bits use the signed 32-bit pattern (so a negative value brings its
// ones), words of 32 and 64 bits the unsigned value (a negative value counts 0).
inline std::uint64_t WordPattern(double v, int wordSize) {
    switch (wordSize) {
        case 8:
        case 16: return static_cast<std::uint32_t>(SaturateToInt32(v));
        case 32: return SaturateToUInt32(v);
        default: return SaturateToUInt64(v);
    }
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

// Width of the pattern the shifts move: 32 bits for words up to 32 bits.
inline int PatternBits(int wordSize) { return wordSize == 8 || wordSize == 16 || wordSize == 32 ? 32 : 64; }

// Bits of the word itself (the rotation width).
inline int WordBits(int wordSize) { return wordSize == 8 || wordSize == 16 || wordSize == 32 ? wordSize : 64; }

}  // namespace engine_detail
