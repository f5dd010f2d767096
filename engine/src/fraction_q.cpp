// Fraction texts of extended-precision values, by the continued fraction of
// the value itself rather than of its nearest double.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/fraction.h"
#include "q_helpers.h"
#include "word_q.h"

using namespace engine_detail;

namespace {

// Binary places below the value at which a remainder is rounding residue:
// the kit holds 336 bits, and 16 of them are margin for the roundings the
// value has been through (the rule of the residue elsewhere).
constexpr int kExactPlaces = kNegligibleImaginaryPlaces;

// The whole part of x >= 0, and false when it does not fit 63 bits.
bool WholePart(const QNumber& x, std::int64_t* whole) {
    *whole = 0;
    if (x.w[1] == 0) return true;
    const int exponent = static_cast<int>(x.w[1]) - kQExponentBias;
    if (exponent < 0) return true;
    if (exponent >= 63) return false;
    std::uint64_t top = 0;
    for (int k = 3; k < 7; ++k) top = (top << 16) | x.w[k];
    *whole = static_cast<std::int64_t>(top >> (63 - exponent));
    return true;
}

QNumber QOfInt64(std::int64_t v) { return QFromWordInt(static_cast<WordInt>(v)); }

// r is 0, or negligible against the value `against`.
bool Negligible(const QNumber& r, const QNumber& against) {
    if (r.w[1] == 0) return true;
    if (against.w[1] == 0) return false;
    return static_cast<int>(r.w[1]) < static_cast<int>(against.w[1]) - kExactPlaces;
}

std::string MagnitudeText(const QNumber& x, std::int64_t maxDenominator) {
    std::int64_t whole = 0;
    if (!WholePart(x, &whole)) return "0";
    const QNumber f = QSubtract(x, QOfInt64(whole));
    // Convergents p/q of f; p1/q1 the latest, p0/q0 the one before.
    std::int64_t p0 = 1, q0 = 0, p1 = 0, q1 = 1;
    QNumber rest = f;  // the continued fraction's remainder
    bool exact = Negligible(f, x);
    while (!exact) {
        const QNumber inverse = QDivide(kQOne, rest);
        std::int64_t a = 0;
        if (!WholePart(inverse, &a)) break;
        // The next denominator a q1 + q0 must stay within the bound.
        if (a > (maxDenominator - q0) / q1) {
            if (q1 == 1 && p1 == 0) {
                // Not even 1/maxDenominator is reached: that or 0, the nearer.
                const QNumber least = QDivide(kQOne, QOfInt64(maxDenominator));
                QNumber gap = QSubtract(least, f);
                qabsolute(&gap);
                if (qcompare(&gap, &f) <= 0) {
                    p1 = 1;
                    q1 = maxDenominator;
                }
            }
            break;
        }
        const std::int64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        rest = QSubtract(inverse, QOfInt64(a));
        // Equal to the value to the working precision: the fraction is exact.
        QNumber gap = QSubtract(f, QDivide(QOfInt64(p1), QOfInt64(q1)));
        qabsolute(&gap);
        exact = Negligible(gap, x) || rest.w[1] == 0;
    }
    if (p1 == q1 && p1 != 0) {  // rounds to the next whole number
        ++whole;
        p1 = 0;
    }
    std::string text;
    if (whole != 0) text = std::to_string(whole);
    if (p1 != 0) {
        if (!text.empty()) text += ' ';
        text += std::to_string(p1) + '/' + std::to_string(q1);
    }
    return text.empty() ? "0" : text;
}

}  // namespace

char* FormatFractionQ(const QNumber& x, char* out, int maxDenominator) {
    QNumber magnitude = x;
    qabsolute(&magnitude);
    std::string text = MagnitudeText(magnitude, std::max(maxDenominator, 1));
    // A magnitude that shows as 0 carries no sign.
    if (IsNegative(x) && text != "0") text.insert(0, 1, '-');
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kFractionTextSize - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return out;
}
