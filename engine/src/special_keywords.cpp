// Special-function calls in expression texts: finding their keywords, cutting
// out and splitting their argument lists, and replacing each call by the text
// of its value so that the infix evaluator sees plain numbers.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/zorvex_core.h"

const char* const SpecialFunctionNames[kSpecialFunctionCount] = {
    "RT",     "fnInt",  "fnDeriv", "fnEval", "gcd",       "fnRoot",      "lcm",      "module",
    "fib",    "ran",    "fnSum",   "fnProduct", "sum",    "ssq",         "NPV",      "avg",
    "sdv",    "ssd",    "min",     "max",    "avd",       "median",      "md",       "dsq",
    "gm",     "ncr",    "npr",     "db",     "syd",       "sln",         "pv",       "nper",
    "rate",   "pmt",    "fv",      "not",    "cpl",       "N",           "IRR",      "PoissonPDF",
    "BinomialPDF", "GammaPDF", "GeoPDF", "RayPDF", "GausPDF", "atan2",
};

namespace {

// Digits of the value texts written back in radix 10 (after the first one).
constexpr int kValueDigits = 32;

// Bit-width ids of the display code for words of 8, 16, 32 and 64 bits.
int BitWidthId(int wordSize) {
    switch (wordSize) {
        case 8: return 140;
        case 16: return 141;
        case 32: return 142;
        default: return 143;
    }
}

bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// A text of at most kWorkTextSize - 1 chars fits a work buffer.
bool FitsWorkText(std::size_t length) { return length < static_cast<std::size_t>(kWorkTextSize); }

}  // namespace

namespace {

// The ids whose keyword starts with each character, in id order.
const std::vector<int>& IdsStartingWith(unsigned char c) {
    static const std::vector<std::vector<int>> byFirst = [] {
        std::vector<std::vector<int>> table(256);
        for (int id = 0; id < kSpecialFunctionCount; ++id) {
            table[static_cast<unsigned char>(SpecialFunctionNames[id][0])].push_back(id);
        }
        return table;
    }();
    return byFirst[c];
}

}  // namespace

// The lowest id with a call in the text wins, wherever it stands; for each
// id its first occurrence that is a call counts. One pass over the text
// serves all ids: every text the calculator evaluates goes through here.
int ZorvexCore::FindSpecialFunction(const char* text, int* offset) {
    if (text == nullptr || offset == nullptr) return -1;
    const std::string_view whole(text);
    if (*offset < 0) *offset = 0;
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(*offset), whole.size());

    int best = -1;
    std::size_t bestAt = 0;
    bool stopped[kSpecialFunctionCount] = {};
    for (std::size_t at = from; at < whole.size(); ++at) {
        for (int id : IdsStartingWith(static_cast<unsigned char>(whole[at]))) {
            if (best >= 0 && id >= best) break;  // ids come in order
            if (stopped[id] || whole.compare(at, std::strlen(SpecialFunctionNames[id]), SpecialFunctionNames[id]) != 0) {
                continue;
            }
            // "\sum_" and the subscripted sums of LaTeX texts are no call.
            if (id == kSfListSum && at != from && at + 3 < whole.size() && whole[at + 3] == '_') continue;
            // A LaTeX command such as "\gcd": the keyword is left alone.
            if (at > 0 && whole[at - 1] == '\\') {
                stopped[id] = true;
                continue;
            }
            // Part of a longer name: the "N" of the register [VN], of NAND and
            // of NOR, the "RT" of RTL.
            const std::size_t after = at + std::strlen(SpecialFunctionNames[id]);
            if (at > 0 && IsLetterOrDigit(whole[at - 1])) continue;
            if (after < whole.size() && IsLetterOrDigit(whole[after])) continue;
            best = id;
            bestAt = at;
            break;
        }
    }
    if (best < 0) return -1;
    *offset = static_cast<int>(bestAt);
    return best;
}

int ZorvexCore::GetParenthesizedText(const char* text, char* out, int* pos) {
    std::memset(out, 0, kWorkTextSize);
    ResetParenDepth();
    const int length = static_cast<int>(std::strlen(text));
    if (*pos < 0) *pos = 0;
    while (*pos < length && text[*pos] != '(') ++*pos;
    if (*pos >= length) {
        *pos = length;
        return 0;
    }
    const int open = *pos;
    *pos = open + 1;
    OpenParen();
    while (*pos < length && !IsParenBalanced()) {
        if (text[*pos] == '(') OpenParen();
        else if (text[*pos] == ')') CloseParen();
        ++*pos;
    }
    if (!IsParenBalanced()) return 0;
    const std::size_t inner = static_cast<std::size_t>(*pos - open - 2);
    if (!FitsWorkText(inner)) {
        m_nError = kErrSyntax;  // an argument list longer than any work text
        return 0;
    }
    std::memcpy(out, text + open + 1, inner);
    return 1;
}

int ZorvexCore::NextArgument(const char* text, char* out, int* pos) {
    std::memset(out, 0, kWorkTextSize);
    ResetParenDepth();
    const int length = static_cast<int>(std::strlen(text));
    if (*pos < 0) *pos = 0;
    if (*pos > length) *pos = length;
    const int start = *pos;
    while (*pos < length) {
        const char c = text[*pos];
        if (c == ';' && IsParenBalanced()) break;
        if (c == '(') OpenParen();
        else if (c == ')') CloseParen();  // -8 for a stray ")", the scan goes on
        ++*pos;
    }
    if (*pos == start) return 0;
    const std::size_t taken = static_cast<std::size_t>(*pos - start);
    if (!FitsWorkText(taken)) {
        m_nError = kErrSyntax;
        return 0;
    }
    std::memcpy(out, text + start, taken);
    // Past the ";"; at the end of the text the position stays on its end so
    // that a further call finds no argument instead of reading beyond it.
    if (*pos < length) ++*pos;
    return 1;
}

namespace {

// The digits of mantissa x 10^exponent ("-2.54", "2") when that is a whole
// number of at most 40 digits ("-254"); empty otherwise.
std::string WholeDigits(std::string_view mantissa, std::string_view exponent) {
    int power = 0;
    const auto [end, error] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), power);
    if (error != std::errc() || end != exponent.data() + exponent.size() || power < 0 || power > 40) return {};
    std::string sign, digits;
    std::size_t fraction = 0;
    bool point = false;
    for (char c : mantissa) {
        if (c == ' ') continue;  // the kit's place for a sign a positive value leaves blank
        if (c == '-' && digits.empty() && sign.empty()) sign = "-";
        else if (c == '+' && digits.empty()) continue;
        else if (c == '.' && !point) point = true;
        else if (c >= '0' && c <= '9') {
            digits += c;
            fraction += point ? 1 : 0;
        } else return {};
    }
    while (fraction > 0 && !digits.empty() && digits.back() == '0') digits.pop_back(), --fraction;
    if (digits.empty() || fraction > static_cast<std::size_t>(power)) return {};
    digits.append(static_cast<std::size_t>(power) - fraction, '0');
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : sign + digits.substr(first);
}

// The text a value takes in the rewritten expression.
std::string ValueText(ZorvexCore& engine, const QNumber& value, int radix) {
    int baseId = 0;
    switch (radix) {
        case 2: baseId = kBaseBinary; break;
        case 8: baseId = kBaseOctal; break;
        case 16: baseId = kBaseHexadecimal; break;
        default: break;
    }
    if (baseId != 0) {
        char mantissa[kFormatTextSize];
        char exponent[kFormatTextSize];
        engine.FormatRegister(mantissa, exponent, baseId, BitWidthId(engine.m_nWordSize), &value,
                              kNotationNormal, kValueDigits, 4);
        return mantissa;
    }
    // Radix 10: the full-precision mantissa times a power of ten, in
    // parentheses so that the value stays one operand whatever surrounds it.
    char digits[kValueDigits + 32];
    qtoasc(&value, digits, kValueDigits);
    const std::string_view text(digits);
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const std::string_view exponent = e == std::string_view::npos ? "0" : text.substr(e + 1);
    // A whole number is written out in its digits: the mantissa times a power
    // of ten is not read back exactly (2.54 has no binary form), and the bit
    // operations take whole numbers only, so not(1) AND 5 would be refused.
    if (std::string whole = WholeDigits(mantissa, exponent); !whole.empty()) return "(" + whole + ")";
    std::string out = "((";
    out.append(mantissa);
    out += ")*10^(";
    out.append(exponent);
    out += "))";
    return out;
}

// expr[0, start) + middle + expr[resume, end) back into expr, when it fits.
bool Splice(char* expr, int start, const std::string& middle, int resume) {
    std::string rebuilt(expr, static_cast<std::size_t>(start));
    rebuilt += middle;
    rebuilt += expr + resume;
    if (!FitsWorkText(rebuilt.size())) return false;
    std::memset(expr, 0, kWorkTextSize);
    std::memcpy(expr, rebuilt.data(), rebuilt.size());
    return true;
}

}  // namespace

int ZorvexCore::SubstituteSpecialFunctions(char* expr, int radix) {
    if (GetError() != 0) return 0;
    if (expr == nullptr || !FitsWorkText(strnlen(expr, kWorkTextSize))) {
        m_nError = kErrSyntax;
        return 0;
    }
    std::unique_ptr<char[]> args;  // made at the first call found
    while (true) {
        int offset = 0;
        const int id = FindSpecialFunction(expr, &offset);
        if (id < 0) return 1;
        if (!args) args = std::make_unique<char[]>(kWorkTextSize);
        const int start = offset;
        if (!GetParenthesizedText(expr, args.get(), &offset)) {
            if (GetError() == 0) m_nError = kErrParenthesis;
            return 0;
        }

        std::string replacement;
        if (id == kSfRoot) {
            // RT(a;b) is the a-th root of b: ((a) root (b)).
            auto a = std::make_unique<char[]>(kWorkTextSize);
            auto b = std::make_unique<char[]>(kWorkTextSize);
            int position = 0;
            if (!NextArgument(args.get(), a.get(), &position) || !NextArgument(args.get(), b.get(), &position)) {
                if (GetError() == 0) m_nError = kErrParenthesis;
                return 0;
            }
            // Two arguments and no more: RT(3;8;1) is refused, not 2.
            auto rest = std::make_unique<char[]>(kWorkTextSize);
            if (NextArgument(args.get(), rest.get(), &position)) {
                if (GetError() == 0) m_nError = kErrSyntax;
                return 0;
            }
            replacement = std::string("((") + a.get() + ") root (" + b.get() + ")) ";
        } else {
            const ComplexQ value = EvaluateSpecialFunction(id, args.get(), radix);
            if (GetError() != 0) return 0;
            replacement = ValueText(*this, value.r, radix);
        }
        if (!Splice(expr, start, replacement, offset)) {
            m_nError = kErrSyntax;  // the rewritten text would outgrow its buffer
            return 0;
        }
    }
}
