// The tokenizer: checks the characters of an expression text, splits it into
// blank-separated lower-case tokens and rewrites numbers typed in radix 2, 8 or
// 16 as decimal texts.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/zorvex_core.h"

// Words accepted besides numbers, register names and the variable name.
const char* const TokenizerWords[kTokenizerWordCount] = {
    "SQRT",  "SIN",   "COS",  "TAN",  "LG",   "LOG",  "LN",   "CTAN",  "ASIN",  "ACOS",  "ATAN",  "ACTAN",
    "AND",   "NAND",  "OR",   "NOR",  "XOR",  "EXP",  "SINH",  "COSH",  "TANH",  "CTANH", "SEC",
    "CSC",   "SECH",  "CSCH", "ACOT", "ASINH", "ACOSH", "ATANH", "ACOTH", "ASEC", "ACSC", "ASECH",
    "ACSCH", "INV",   "TRANS", "DET", "ROOT", "RANK", "EIGL",  "EIGV",  "DIAG",  "ORTH",  "TRI",
    "MOD",   "SHL",   "SHR",  "RTL",  "RTR",  "INV",  "CP",    "ABS",   "IEXP",
};

namespace {

constexpr char kOperatorChars[] = "()+-*/^!%";

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case changes of the expression's own letters, which are ASCII; bytes of
// other characters ("\xE2\x88\x86") pass unchanged, whatever the locale.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsOperatorChar(char c) { return c != '\0' && std::strchr(kOperatorChars, c) != nullptr; }

bool StartsWithPercentChange(const std::string& s, std::size_t at) {
    return s.compare(at, std::strlen(kPercentChangeName), kPercentChangeName) == 0;
}

bool IsTokenizerWord(const std::string& word) {
    static const std::unordered_set<std::string_view> words(std::begin(TokenizerWords), std::end(TokenizerWords));
    return words.count(word) != 0;
}

// A word of a decimal text made only of number characters: digits, the point,
// the exponent sign and the letters of the constants "E", "PI" and "I".
bool IsNumberLikeWord(const std::string& word) {
    return std::all_of(word.begin(), word.end(), [](char c) {
        return IsDigit(c) || c == '.' || c == 'E' || c == 'P' || c == 'I' || c == '+' || c == '-';
    });
}

// Digits with at most one point, then a lone "E" ("2E", "1.5E").
bool IsNumberTimesE(const std::string& word) {
    if (word.size() < 2 || word.back() != 'E') return false;
    int digits = 0;
    int points = 0;
    for (std::size_t k = 0; k + 1 < word.size(); ++k) {
        if (IsDigit(word[k])) {
            ++digits;
        } else if (word[k] == '.') {
            ++points;
        } else {
            return false;
        }
    }
    return digits > 0 && points <= 1;
}

// Trailing blanks, closing signs and postfix operators may end a text; what
// comes before them must be a letter or digit.
bool EndsInOperand(const char* text, std::size_t length) {
    std::size_t end = length;
    while (end > 0 && std::strchr(" )!%]", text[end - 1]) != nullptr) --end;
    return end > 0 && IsAlnum(text[end - 1]);
}

}  // namespace

int ZorvexCore::Tokenize(char* text, int radix, const char* varName) {
    if (GetError() != 0 || text == nullptr) return 0;
    const std::size_t length = strnlen(text, kWorkTextSize);
    if (length >= static_cast<std::size_t>(kWorkTextSize)) return 0;
    if (!EndsInOperand(text, length)) return 0;
    if (std::strstr(text, "--") != nullptr) return 0;

    // The work texts keep their room from one text to the next (the tokenizer
    // never runs inside itself), so a plain text allocates nothing here.
    thread_local std::string s;
    s.assign(text, length);
    for (char& c : s) c = AsciiUpper(c);
    std::string variable = varName != nullptr ? varName : "";
    for (char& c : variable) c = AsciiUpper(c);

    if (radix != 2 && radix != 8 && radix != 10 && radix != 16) {
        std::memcpy(text, s.data(), length);
        return 1;
    }

    auto isNamedWord = [&](const std::string& word) {
        return IsTokenizerWord(word) || FindRegisterByName(word.c_str()) >= 0 ||
               (!variable.empty() && word == variable);
    };

    // The tokens go straight into the joined text, each after one blank.
    thread_local std::string joined;
    joined.clear();
    joined.reserve(2 * s.size() + 1);
    int open = 0;
    int close = 0;
    auto append = [&](std::string_view token) {
        if (!joined.empty()) joined += ' ';
        joined += token;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // A point right before a digit starts a number (".5" is 0.5).
        const bool startsWord = IsAlnum(c) || (radix == 10 && c == '.' && i + 1 < s.size() && IsDigit(s[i + 1]));
        if (startsWord) {
            std::size_t j = i;
            if (radix == 10) {
                // Letters, digits and points; a sign right after an "E" that
                // follows a letter or digit belongs to the word (1E-5).
                while (j < s.size()) {
                    const char d = s[j];
                    if (IsAlnum(d) || d == '.') {
                        ++j;
                    } else if ((d == '-' || d == '+') && j >= i + 2 && s[j - 1] == 'E' && IsAlnum(s[j - 2])) {
                        ++j;
                    } else {
                        break;
                    }
                }
            } else {
                while (j < s.size() && IsAlnum(s[j])) ++j;
            }
            const std::string word = s.substr(i, j - i);
            i = j;
            if (radix == 10) {
                if (!IsNumberLikeWord(word) && !isNamedWord(word)) return 0;
                if (IsNumberTimesE(word)) {
                    // An "E" with no exponent after it is the constant e as a
                    // factor: 2e^3 is 2*e^3, as 2pi is 2*pi.
                    append(std::string_view(word).substr(0, word.size() - 1));
                    append("*");
                    append("E");
                    continue;
                }
                append(word);
            } else if (std::all_of(word.begin(), word.end(), [&](char d) { return IsDigitInRadix(d, radix); })) {
                // The word's value, cut to the word size and carried exactly.
                char decimal[kUInt64TextSize];
                UInt64ToText(CutToWordSize(TextToWordInRadix(word.c_str(), radix)), decimal, 10);
                append(decimal);
            } else if (isNamedWord(word)) {
                append(word);
            } else {
                return 0;
            }
        } else if (StartsWithPercentChange(s, i)) {
            append(kPercentChangeName);
            i += std::strlen(kPercentChangeName);
        } else if (IsOperatorChar(c)) {
            open += c == '(';
            close += c == ')';
            append(std::string_view(&s[i], 1));
            ++i;
        } else if (radix != 10 || c == '[' || c == ']' || c == ' ') {
            ++i;  // separators (any other character in radix 2, 8 and 16)
        } else {
            // Any other character, a point that starts no number and ends
            // none among them ("1+.", ". 5"), is refused, never passed over.
            return 0;
        }
    }

    if (open != close) return 0;
    if (joined.size() >= static_cast<std::size_t>(kTokenTextSize)) return 0;
    for (char& c : joined) c = AsciiLower(c);
    std::memcpy(text, joined.c_str(), joined.size() + 1);
    return 1;
}
