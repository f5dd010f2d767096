// Display texts of values: decimal in normal, scientific or fixed notation, and
// hexadecimal, octal or binary words of the engine's word size.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// Turns extended-precision values into display text along two paths chosen by RadixOfBase. Radix
// 10 goes through FormatDecimal, which picks positional or scientific text and can split off the
// exponent; the other bases go through WordOfQ, which makes a two's complement word, and
// WordDigits, which spells it. FormatRegister and FormatPositional are the entries that choose the
// path. Decimal text also depends on the engine's typing state, and register words on its word
// size, so the same value can show differently. Output buffers must hold kFormatTextSize
// characters.
constexpr int kMaxDigits = 99;
constexpr std::size_t kMaxText = kFormatTextSize - 1;

// Writes text into a kFormatTextSize buffer; the formatters keep their texts
// short enough, the cut only guards the buffer.
void WriteText(char* out, const std::string& text) {
    const std::size_t n = std::min(text.size(), kMaxText);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void Trim(std::string& s) {
    const std::size_t begin = s.find_first_not_of(' ');
    if (begin == std::string::npos) {
        s.clear();
        return;
    }
    // The tail goes first, while begin still indexes the right character.
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, begin);
}

const QNumber& SmallLimit() {
    // Parsed once, on the first call, then shared by later ones.
    static const QNumber limit = [] {
        QNumber q;
        asctoq("1e-12", &q);
        return q;
    }();
    return limit;
}

const QNumber& LargeLimit() {
    static const QNumber limit = [] {
        QNumber q;
        asctoq("1e12", &q);
        return q;
    }();
    return limit;
}

// Rounds a positional text to fixDigits decimals, half up on its digits, or
// pads it with zeros.
void ApplyFixedDecimals(std::string& t, int fixDigits) {
    std::size_t point = t.find('.');
    if (point == std::string::npos) {
        if (fixDigits > 0) t += '.' + std::string(static_cast<std::size_t>(fixDigits), '0');
        return;
    }
    // Index of the first dropped digit, which alone decides the rounding. "9.996" to 2 decimals:
    // the 6 turns every 9 into 0, the leftover carry puts a 1 in front, and the cut leaves
    // "10.00".
    const std::size_t decide = point + static_cast<std::size_t>(fixDigits) + 1;
    if (decide < t.size()) {
        if (t[decide] > '4') {
            bool carry = true;
            for (std::size_t k = decide; k-- > 0;) {
                if (t[k] == '.' || t[k] == '-') continue;
                if (t[k] <= '8') {
                    ++t[k];
                    carry = false;
                    break;
                }
                t[k] = '0';
            }
            if (carry) {
                t.insert(t[0] == '-' ? 1 : 0, 1, '1');
                // The inserted 1 moved the point one place right, and the cut below counts from
                // it.
                ++point;
            }
        }
        t.erase(point + static_cast<std::size_t>(fixDigits) + 1);
    } else {
        t.append(decide - t.size(), '0');
    }
    // With 0 decimals the cut leaves a bare point: "2.5" becomes "3." and then "3".
    if (!t.empty() && t.back() == '.') t.pop_back();
}

int EffectiveWordSize(int wordSize) {
    // Sizes other than 8, 16 and 32 count as 64, so later shifts and widths see only these four.
    return wordSize == 8 || wordSize == 16 || wordSize == 32 ? wordSize : 64;
}

// Number of digits a full word shows in the radix.
int WordWidth(int radix, int wordSize) {
    if (radix == 16) return wordSize / 4;
    // Three bits a digit, rounded up: 8, 16, 32 and 64 bits take 3, 6, 11 and 22 digits.
    if (radix == 8) return wordSize / 3 + 1;
    return wordSize;
}

int RadixOfBase(int baseId) {
    switch (baseId) {
        case kBaseHexadecimal: return 16;
        case kBaseOctal: return 8;
        case kBaseBinary: return 2;
        default: return 10;
    }
}

// Digits of a word, most significant first; the word 0 gives no digits.
std::string WordDigits(std::uint64_t word, int radix, int wordSize) {
    std::string digits;
    if (word != 0) {
        char text[kUInt64TextSize];
        digits = UInt64ToText(word, text, radix);
    }
    const std::size_t width = static_cast<std::size_t>(WordWidth(radix, wordSize));
    if (digits.size() > width) digits.erase(0, digits.size() - width);
    return digits;
}

}  // namespace

std::uint64_t ZorvexCore::WordOfQ(const QNumber* value, int wordSize) {
    const int size = EffectiveWordSize(wordSize);
    // Shifting a 64-bit one by 64 is undefined, so the full mask is written out.
    const std::uint64_t mask = size == 64 ? UINT64_MAX : (std::uint64_t{1} << size) - 1;
    if (value->w[1] == 0) return 0;
    const bool negative = value->w[0] != 0;
    const int exponent = static_cast<int>(value->w[1]) - kQExponentBias;
    std::uint64_t magnitude = 0;
    if (exponent >= 64) {
        // 2^64 or more: saturate (at -2^63 for negative values).
        return (negative ? std::uint64_t{1} << 63 : UINT64_MAX) & mask;
    }
    // Below 1 in magnitude the exponent is negative and the word stays 0; fractions are cut toward
    // zero.
    if (exponent >= 0) {
        // The integer part is the top exponent + 1 bits of the significand.
        std::uint64_t top = 0;
        for (int k = 3; k < 7; ++k) top = (top << 16) | value->w[k];
        // The value 5 has exponent 2, so a shift by 61 leaves its top three bits, 101. The
        // exponent is 0 to 63 here, which keeps the shift in range.
        magnitude = top >> (63 - exponent);
    }
    // Unsigned wraparound gives the two's complement: -5 in 8 bits becomes 251, hexadecimal FB.
    const std::uint64_t word = negative ? std::uint64_t{0} - magnitude : magnitude;
    return word & mask;
}

void ZorvexCore::FormatIntegerInRadix(char* out, double value, int radix, int wordSize) {
    const QNumber q = QFromDouble(value);
    const int size = EffectiveWordSize(wordSize);
    // No zero padding here, unlike FormatRegister, so a value of 0 writes an empty text.
    WriteText(out, WordDigits(WordOfQ(&q, size), radix, size));
}

void ZorvexCore::FormatDecimal(char* mantissaOut, char* exponentOut, const QNumber* value, int notation,
                               int digits, int fixDigits, bool allowScientific) {
    fixDigits = std::clamp(fixDigits, 0, kMaxDigits);
    QNumber magnitude = *value;
    qabsolute(&magnitude);
    // Zero is excluded first, since it would otherwise count as tiny and turn scientific. Both
    // comparisons are strict: exactly 1e-12 or 1e12 stays positional in normal notation.
    const bool tiny = !qiszero(value) && qcompare(&magnitude, &SmallLimit()) < 0;
    const bool huge = qcompare(&magnitude, &LargeLimit()) > 0;
    const bool scientific = tiny || huge || notation == kNotationScientific;

    std::string mantissa;
    std::string exponent;
    if (allowScientific && scientific) {
        char text[kMaxDigits + 32];
        qtoasc(value, text, std::clamp(digits, 0, kMaxDigits));
        mantissa = text;
        const std::size_t e = mantissa.find('E');
        if (e != std::string::npos) {
            // The exponent text keeps its leading E.
            exponent = mantissa.substr(e);
            mantissa.erase(e);
        }
    } else {
        char text[kFormatTextSize];
        if (!qtodecimal(value, text, sizeof text, std::clamp(digits, 1, kMaxDigits))) {
            // Too long to show positionally: the scientific text in one piece.
            char scientificText[kMaxDigits + 32];
            qtoasc(value, scientificText, std::clamp(digits, 0, kMaxDigits));
            std::strcpy(text, scientificText);
        }
        mantissa = text;
        Trim(mantissa);
        // A text with an exponent is left alone, because cutting after the decimals would drop the
        // exponent with them.
        if (notation == kNotationFixed && mantissa.find('E') == std::string::npos) {
            ApplyFixedDecimals(mantissa, fixDigits);
        }
    }

    // While decimals are being typed, trailing zeros the user typed stay shown.
    if (m_nInputState == 2 && m_dFractionScale > 0) {
        std::size_t point = mantissa.find('.');
        if (point == std::string::npos) {
            mantissa += '.';
            point = mantissa.size() - 1;
        }
        // Limited while still a double, so a huge scale cannot overflow the conversion to an
        // integer.
        const std::size_t wanted = static_cast<std::size_t>(std::min<double>(m_dFractionScale, kMaxDigits));
        while (mantissa.size() - point - 1 < wanted && mantissa.size() < kMaxText) mantissa += '0';
    }
    for (char& c : mantissa) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    WriteText(mantissaOut, mantissa);
    // The one caller that passes null also forbids scientific notation, so the exponent is empty
    // then and nothing is lost.
    if (exponentOut != nullptr) WriteText(exponentOut, exponent);
}

void ZorvexCore::FormatRegister(char* mantissaOut, char* exponentOut, int baseId, int /*bitWidthId*/,
                                const QNumber* value, int notation, int digits, int fixDigits) {
    // Emptied up front because the word path below never writes an exponent.
    if (exponentOut != nullptr) exponentOut[0] = '\0';
    const int radix = RadixOfBase(baseId);
    if (radix == 10) {
        FormatDecimal(mantissaOut, exponentOut, value, notation, digits, fixDigits, true);
        return;
    }
    const int size = EffectiveWordSize(m_nWordSize);
    std::string digitsText = WordDigits(WordOfQ(value, size), radix, size);
    // WordDigits never returns more than the width, so the subtraction cannot wrap. In 8-bit
    // binary, 5 becomes "00000101" and 0 becomes eight zeros.
    digitsText.insert(0, static_cast<std::size_t>(WordWidth(radix, size)) - digitsText.size(), '0');
    WriteText(mantissaOut, digitsText);
}

void ZorvexCore::FormatPositional(char* out, int baseId, int bitWidthId, const QNumber* value, int notation,
                                  int digits, int fixDigits) {
    if (RadixOfBase(baseId) == 10) {
        FormatDecimal(out, nullptr, value, notation, digits, fixDigits, false);
        return;
    }
    // Only a scratch buffer: the word path leaves it empty, and it is dropped.
    char exponent[kFormatTextSize];
    FormatRegister(out, exponent, baseId, bitWidthId, value, notation, digits, fixDigits);
}
