#include "exact_value_text.h"

#include <cstdio>

namespace {

constexpr size_t kPartDigits = 4 * kQWords;

void appendPart(std::string& out, const QNumber& q) {
    char word[5];
    for (std::uint16_t w : q.w) {
        std::snprintf(word, sizeof word, "%04X", static_cast<unsigned>(w));
        out += word;
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The words of one part, checked against the kit's layout: a sign word of 0
// or all ones, a guard word of 0 and the significand's leading bit set; an
// exponent of 0 is the value 0, whatever the other words hold.
std::optional<QNumber> partOf(const std::string& text, size_t at) {
    QNumber q{};
    for (int k = 0; k < kQWords; ++k) {
        unsigned w = 0;
        for (int d = 0; d < 4; ++d) {
            const int v = hexDigit(text[at + 4 * k + d]);
            if (v < 0) return std::nullopt;
            w = w * 16 + static_cast<unsigned>(v);
        }
        q.w[k] = static_cast<std::uint16_t>(w);
    }
    if (q.w[1] == 0) return QNumber{};
    if ((q.w[0] != 0 && q.w[0] != 0xFFFF) || q.w[2] != 0 || (q.w[3] & 0x8000) == 0 || q.w[1] > kQExponentMax)
        return std::nullopt;
    return q;
}

}  // namespace

std::string ExactValueText(const ComplexQ& value) {
    std::string out;
    out.reserve(2 * kPartDigits);
    appendPart(out, value.r);
    if (!qiszero(&value.i)) appendPart(out, value.i);
    return out;
}

std::optional<ComplexQ> ValueOfExactText(const std::string& text) {
    if (text.size() != kPartDigits && text.size() != 2 * kPartDigits) return std::nullopt;
    ComplexQ value{};
    const std::optional<QNumber> r = partOf(text, 0);
    if (!r) return std::nullopt;
    value.r = *r;
    if (text.size() == 2 * kPartDigits) {
        const std::optional<QNumber> i = partOf(text, kPartDigits);
        if (!i) return std::nullopt;
        value.i = *i;
    }
    return value;
}
