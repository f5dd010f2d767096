// Decimal text conversions.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "work.h"

using namespace qlib_detail;

namespace {

constexpr int kMaxDigits = 99;

int clampDigits(int digits, int low) {
    if (digits < low) return low;
    if (digits > kMaxDigits) return kMaxDigits;
    return digits;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Checks the accepted form: blanks, sign, digits with at most one ".", at
// least one digit, an optional exponent with its own sign and digits, blanks.
// Returns the span of the number without the surrounding blanks.
bool scanNumber(const char* text, const char** begin, std::size_t* length, bool* allZero) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    *begin = p;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    bool point = false;
    *allZero = true;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            ++digits;
            if (*p != '0') *allZero = false;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!(*p >= '0' && *p <= '9')) return false;
        while (*p >= '0' && *p <= '9') ++p;
    }
    *length = std::size_t(p - *begin);
    while (isBlank(*p)) ++p;
    return *p == '\0';
}

constexpr std::uint64_t kPowersOfTen[] = {1ull,
                                          10ull,
                                          100ull,
                                          1000ull,
                                          10000ull,
                                          100000ull,
                                          1000000ull,
                                          10000000ull,
                                          100000000ull,
                                          1000000000ull,
                                          10000000000ull,
                                          100000000000ull,
                                          1000000000000ull,
                                          10000000000000ull,
                                          100000000000000ull,
                                          1000000000000000ull,
                                          10000000000000000ull,
                                          100000000000000000ull,
                                          1000000000000000000ull,
                                          10000000000000000000ull};
constexpr int kShortDigits = 19;  // every 19-digit number fits 64 bits

// A number text of at most 19 digits and no exponent, as the integer m and the
// count of digits after the point: its value is m / 10^scale. Most typed
// numbers have this form, and for them the general conversion is the
// costliest step of an evaluation.
bool shortDecimal(const char* text, std::size_t length, std::uint64_t* m, int* scale, bool* negative) {
    const char* p = text;
    const char* end = text + length;
    *negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    std::uint64_t value = 0;
    int digits = 0;
    int after = -1;  // digits after the point, once there is one
    for (; p < end; ++p) {
        if (*p == '.') {
            after = 0;
            continue;
        }
        if (*p < '0' || *p > '9') return false;  // an exponent
        if (value == 0 && *p == '0') {
            if (after >= 0) ++after;  // leading zeros count only as places
            continue;
        }
        if (++digits > kShortDigits) return false;
        value = value * 10 + std::uint64_t(*p - '0');
        if (after >= 0) ++after;
    }
    if (after > kShortDigits) return false;
    *m = value;
    *scale = after < 0 ? 0 : after;
    return true;
}

// Writes a non-zero 64-bit integer into q exactly, in the kit's layout.
void storeInteger(std::uint64_t m, bool negative, QNumber* q) {
    std::memset(q, 0, sizeof *q);
    const int shift = __builtin_clzll(m);
    const std::uint64_t top = m << shift;
    q->w[0] = negative ? 0xFFFF : 0;
    q->w[1] = static_cast<std::uint16_t>(kQExponentBias + (63 - shift));
    for (int k = 0; k < 4; ++k) q->w[3 + k] = static_cast<std::uint16_t>(top >> (48 - 16 * k));
}

// The magnitude of an integer-valued q below 2^64, if it is one.
bool integerValue(const QNumber* q, std::uint64_t* magnitude) {
    const int exponent = int(q->w[1]) - int(kQExponentBias);
    if (q->w[1] == 0 || exponent < 0 || exponent > 63) return false;
    for (int k = 7; k < kQWords; ++k)
        if (q->w[k] != 0) return false;
    std::uint64_t top = 0;
    for (int k = 3; k < 7; ++k) top = (top << 16) | q->w[k];
    if (exponent < 63 && (top << (exponent + 1)) != 0) return false;  // a fraction
    *magnitude = top >> (63 - exponent);
    return true;
}

int decimalLength(std::uint64_t m) {
    int n = 1;
    while (n < 20 && m >= kPowersOfTen[n]) ++n;
    return n;
}

// Digits of a non-zero value: ndigits significant digits into buf (no sign),
// returns the decimal exponent e with value = 0.d1d2... * 10^e.
long decimalDigits(mpfr_srcptr v, char* buf, int ndigits, bool* negative) {
    char raw[kMaxDigits + 16];
    mpfr_exp_t e = 0;
    mpfr_get_str(raw, &e, 10, std::size_t(ndigits), v, MPFR_RNDN);
    *negative = raw[0] == '-';
    std::strcpy(buf, raw + (*negative ? 1 : 0));
    return long(e);
}

}  // namespace

void asctoq(const char* text, QNumber* x) {
    const char* begin = nullptr;
    std::size_t length = 0;
    bool allZero = true;
    if (text == nullptr || !scanNumber(text, &begin, &length, &allZero)) {
        std::fprintf(stderr, "asctoq: not a number: \"%.60s\"\n", text ? text : "(null)");
        qzero(x);
        return;
    }
    if (allZero) {
        qzero(x);
        return;
    }
    std::uint64_t m = 0;
    int scale = 0;
    bool negative = false;
    if (shortDecimal(begin, length, &m, &scale, &negative)) {
        if (scale == 0) {
            storeInteger(m, negative, x);
            return;
        }
        // Both m and 10^scale are exact, so one rounded division gives the
        // same correctly rounded value as reading the text digit by digit.
        mpfr_ptr r = scratch(2);
        mpfr_set_ui(r, static_cast<unsigned long>(m), MPFR_RNDN);
        mpfr_div_ui(r, r, kPowersOfTen[scale], MPFR_RNDN);
        if (negative) mpfr_neg(r, r, MPFR_RNDN);
        store(r, x);
        return;
    }
    // mpfr_strtofr stops at the first character outside the number, so the
    // trailing blanks need no copy.
    mpfr_ptr r = scratch(2);
    mpfr_clear_flags();
    mpfr_strtofr(r, begin, nullptr, 10, MPFR_RNDN);
    if (mpfr_zero_p(r)) {  // non-zero digits that fell below even MPFR's range
        qzero(x);
        qseterror(kQUnderflow);
        return;
    }
    store(r, x, /*reportUnderflow=*/true);
}

void qtoasc(const QNumber* x, char* out, int digits) {
    const int n = clampDigits(digits, 0) + 1;  // significant digits
    if (qiszero(x)) {
        char* p = out;
        *p++ = ' ';
        *p++ = '0';
        *p++ = '.';
        for (int i = 1; i < n; ++i) *p++ = '0';
        std::strcpy(p, "E0");
        return;
    }
    char d[kMaxDigits + 8];
    bool negative = false;
    const long e = decimalDigits(load(0, x), d, n, &negative);
    char* p = out;
    *p++ = negative ? '-' : ' ';
    *p++ = d[0];
    *p++ = '.';
    std::memcpy(p, d + 1, std::size_t(n - 1));
    p += n - 1;
    std::sprintf(p, "E%ld", e - 1);
}

bool qtodecimal(const QNumber* x, char* out, std::size_t size, int digits) {
    if (size == 0) return false;
    const int n = clampDigits(digits, 1);
    if (qiszero(x)) {
        if (size < 2) {
            out[0] = '\0';
            return false;
        }
        std::strcpy(out, "0");
        return true;
    }
    std::uint64_t magnitude = 0;
    if (integerValue(x, &magnitude) && decimalLength(magnitude) <= n) {
        // An integer shown whole: its own digits, no rounding to do.
        const bool minus = x->w[0] != 0;
        if (std::size_t(decimalLength(magnitude) + (minus ? 2 : 1)) > size) {
            out[0] = '\0';
            return false;
        }
        std::snprintf(out, size, "%s%llu", minus ? "-" : "", static_cast<unsigned long long>(magnitude));
        return true;
    }
    char d[kMaxDigits + 8];
    bool negative = false;
    const long e = decimalDigits(load(0, x), d, n, &negative);
    long kept = n;
    while (kept > 1 && d[kept - 1] == '0') --kept;

    // Length of the positional text, before writing anything.
    long length;
    if (e <= 0)
        length = 2 + (-e) + kept;  // "0." zeros digits
    else if (e >= kept)
        length = e;  // digits then zeros, no point
    else
        length = kept + 1;
    length += negative ? 1 : 0;
    if (length + 1 > long(size)) {
        out[0] = '\0';
        return false;
    }

    char* p = out;
    if (negative) *p++ = '-';
    if (e <= 0) {
        *p++ = '0';
        *p++ = '.';
        for (long i = 0; i < -e; ++i) *p++ = '0';
        std::memcpy(p, d, std::size_t(kept));
        p += kept;
    } else if (e >= kept) {
        std::memcpy(p, d, std::size_t(kept));
        p += kept;
        for (long i = kept; i < e; ++i) *p++ = '0';
    } else {
        std::memcpy(p, d, std::size_t(e));
        p += e;
        *p++ = '.';
        std::memcpy(p, d + e, std::size_t(kept - e));
        p += kept - e;
    }
    *p = '\0';
    return true;
}

void qtodecimal(const QNumber* x, char* out, int digits) {
    qtodecimal(x, out, kQDecimalTextMax, digits);
}
