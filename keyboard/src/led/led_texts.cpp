/*
 * Tests and rewrites the number texts of the LED with plain functions that keep no state between
 * calls. Some recognise a bracketed long number and shorten its look, some move exponents between
 * the e and exp spellings, and others work on strings of binary digits padded to the word size.
 * IsLongNumberItem decides what ShownExpressionItem may shorten, and rests on IsLongNumber for the
 * digit count and IsSingleNumberText for the syntax.
 */
#include "keyboard/led/led_texts.h"

#include <algorithm>
#include <cctype>

#include "foundation/utf8.h"

namespace {
using U = std::u32string;
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
}  // namespace

std::string ToUtf8(std::u32string_view in) { return foundation::encodeUtf8(in); }

std::vector<std::string> SplitCharacters(std::string_view utf8) {
    std::vector<std::string> items;
    for (char32_t c : ToUtf32(utf8)) items.push_back(ToUtf8(std::u32string(1, c)));
    return items;
}

bool IsLongNumber(std::string_view number) {
    // Exponent digits do not count towards the length. Without an exponent find_first_of gives
    // npos, and substr then takes the whole text.
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    const auto digits = std::count_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '0' && c <= '9'; });
    return static_cast<std::size_t>(digits) > kLongNumberDigits;
}

std::string LongNumberItem(std::string_view number) { return "(" + std::string(number) + ")"; }

bool IsLongNumberItem(std::string_view item) {
    // Three characters is the least that leaves something between the brackets.
    if (item.size() < 3 || item.front() != '(' || item.back() != ')') return false;
    const std::string_view number = item.substr(1, item.size() - 2);
    return IsLongNumber(number) && IsSingleNumberText(number, 10);
}

std::string ShownExpressionItem(const std::string& item, char decimalMark) {
    if (!IsLongNumberItem(item)) return item;
    const std::string number = item.substr(1, item.size() - 2);
    // The min turns npos into the text's length, so the substr(exponent) below gives an empty tail
    // when there is no exponent.
    const std::size_t exponent = std::min(number.find_first_of("eE"), number.size());
    std::string shown = "(";
    std::size_t digits = 0;
    // Only digits use up the allowance; a sign or the point is copied free of charge. The exponent
    // follows the ellipsis whole, so the magnitude stays readable.
    for (std::size_t i = 0; i < exponent && digits < kShownLongNumberDigits; ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') ++digits;
        shown += c == '.' ? decimalMark : c;
    }
    return shown + "\xE2\x80\xA6" + number.substr(exponent) + ")";  // U+2026
}

// With hexadecimal set the text passes unchanged, since e is a digit there. Otherwise 1e+5 becomes
// 1exp5 and 1e-5 becomes 1exp(-5).
std::string EToExp(std::string_view text, bool hexadecimal) {
    if (hexadecimal) return std::string(text);
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t p = s.find("e+"); p != std::string::npos; p = s.find("e+", p)) s.replace(p, 2, "exp");
    for (size_t p = s.find("e-"); p != std::string::npos; p = s.find("e-")) {
        s.erase(p, 2);
        size_t end = p;
        while (end < s.size() && std::string_view(".0123456789").find(s[end]) != std::string_view::npos) ++end;
        // The closing bracket goes in first: inserting at p before that would shift end. For 1e-5
        // the text runs 15, 15), 1exp(-5).
        s.insert(end, ")");
        s.insert(p, "exp(-");
    }
    return s;
}

// Brackets, > and + are dropped anywhere in the text, not just around the exponent, so 1exp(-5)
// comes back as 1e-5.
std::string ExpToE(std::string_view text, bool hexadecimal) {
    if (hexadecimal) return std::string(text);
    std::string s;
    for (char c : text) {
        if (c == '(' || c == '>' || c == '+' || c == ')') continue;
        s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (size_t p = s.find("exp"); p != std::string::npos; p = s.find("exp", p)) s.replace(p, 3, "e");
    return s;
}

// The whole text must be one number: 1.5e-3 passes in radix 10, while 1.2.3 stops at its second
// point and 1e lacks exponent digits. Both the ASCII hyphen and U+2212 count as a minus.
bool IsSingleNumberText(std::string_view text, int radix) {
    U s = ToUtf32(text);
    size_t i = 0;
    if (i < s.size() && (s[i] == U'-' || s[i] == U'\u2212')) ++i;
    if (radix == 16 && s.size() >= i + 2 && s[i] == U'0' && (s[i + 1] == U'x' || s[i + 1] == U'X')) i += 2;
    auto digitOfRadix = [radix](char32_t c) {
        int v = -1;
        if (c >= U'0' && c <= U'9') v = static_cast<int>(c - U'0');
        else if (c >= U'A' && c <= U'F') v = static_cast<int>(c - U'A') + 10;
        else if (c >= U'a' && c <= U'f') v = static_cast<int>(c - U'a') + 10;
        return v >= 0 && v < radix;
    };
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (digitOfRadix(s[i]) && !(radix == 10 && (s[i] == U'e' || s[i] == U'E'))) ++digits;
        else if (s[i] == U'.' && !point) point = true;
        else break;
    }
    if (digits == 0) return false;
    if (i < s.size() && radix == 10 && (s[i] == U'e' || s[i] == U'E')) {
        ++i;
        if (i < s.size() && (s[i] == U'-' || s[i] == U'+' || s[i] == U'\u2212')) ++i;
        int expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

namespace {

std::string padded(std::string_view bits, int w) {
    std::string s(bits);
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<size_t>(w) - s.size(), '0');
    return s;
}

bool hasOne(std::string_view s) { return s.find('1') != std::string_view::npos; }

}  // namespace

std::string OneComplement(std::string_view bits, int wordSize) {
    std::string s = padded(bits, wordSize);
    for (char& c : s) c = c == '0' ? '1' : '0';
    return s;
}

// Inverts the bits, then adds one from the right: 0110 inverts to 1001, the last 1 carries, and
// the result is 1010. An all-zero input carries out of every place and ends as zeros.
std::string TwoComplement(std::string_view bits, int wordSize) {
    std::string s = OneComplement(bits, wordSize);
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == '1') {
            s[i] = '0';
        } else {
            s[i] = '1';
            return s;
        }
    }
    return std::string(static_cast<size_t>(wordSize), '0');
}

std::string WordFlip(std::string_view bits, int wordSize) {
    std::string s = padded(bits, wordSize);
    if (wordSize <= 16 || s.size() < static_cast<size_t>(wordSize)) return s;
    // The 16-bit words from the first non-zero one are put in reverse order;
    // leading zero words stay where they are.
    const int words = wordSize / 16;
    int first = 0;
    while (first < words && !hasOne(std::string_view(s).substr(static_cast<size_t>(first) * 16, 16))) ++first;
    // With at most the last word holding a one, there is nothing to swap.
    if (first >= words - 1) return s;
    std::string out = s.substr(0, static_cast<size_t>(first) * 16);
    for (int w = words - 1; w >= first; --w) out += s.substr(static_cast<size_t>(w) * 16, 16);
    return out;
}

// Leading zero bytes keep their place as in WordFlip: in 32 bits, the bytes 00 12 34 56 become 00
// 56 34 12.
std::string ByteFlip(std::string_view bits, int wordSize) {
    std::string s = padded(bits, wordSize);
    if (wordSize <= 8 || s.size() < static_cast<size_t>(wordSize)) return s;
    const int bytes = wordSize / 8;
    int first = 0;
    while (first < bytes && !hasOne(std::string_view(s).substr(static_cast<size_t>(first) * 8, 8))) ++first;
    if (first >= bytes - 1) return s;
    std::string out = s.substr(0, static_cast<size_t>(first) * 8);
    for (int b = bytes - 1; b >= first; --b) out += s.substr(static_cast<size_t>(b) * 8, 8);
    return out;
}

// Judges by the first character after blanks alone; an empty or blank text is no result.
bool IsResultText(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\n");
    return first != std::string_view::npos && std::string_view("-0123456789i").find(text[first]) != std::string_view::npos;
}
