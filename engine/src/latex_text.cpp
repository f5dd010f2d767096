// The LaTeX text of expressions for the formula views: powers become
// superscripts, divisions fractions, special-function calls their
// mathematical notation, register names their values, and parentheses get
// delimiters that grow with their contents. Every operation rewrites a
// caller's buffer of kLatexTextSize chars in place.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "latex_detail.h"
#include "roots_detail.h"

using namespace engine_detail;

namespace {

// Bounds the keyword and register loops of one conversion: every step
// removes a call or a name, so a real text needs far fewer.
constexpr int kMaxConversionSteps = 4096;

// The engine's precedence of the one-character text c, looked up once per
// byte value: the operand scans ask for it at every character.
int CharPriority(char c) {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char token[2] = {static_cast<char>(b), '\0'};
            t[static_cast<std::size_t>(b)] = ZorvexCore::OperatorPriority(token);
        }
        return t;
    }();
    return table[static_cast<unsigned char>(c)];
}

// Start of the left operand of the operator at p (the operator's own
// precedence decides where it ends).
std::size_t LeftOperandStart(const std::string& s, std::size_t p) {
    const int priority = CharPriority(s[p]);
    int depth = 0;
    for (std::size_t k = p; k-- > 0;) {
        const char c = s[k];
        if (c == ';' && depth == 0) return k + 1;
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth <= 0) return k + 1;
            --depth;
        } else if (depth == 0 && CharPriority(c) <= priority) {
            return k + 1;
        }
    }
    return 0;
}

// End (one past) of the right operand of the operator at p.
std::size_t RightOperandEnd(const std::string& s, std::size_t p) {
    const int priority = CharPriority(s[p]);
    int depth = 0;
    for (std::size_t k = p + 1; k < s.size(); ++k) {
        const char c = s[k];
        if (c == ';' && depth == 0) return k;
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth <= 0) return k;
            --depth;
        } else if (depth == 0 && CharPriority(c) <= priority) {
            return k;
        }
    }
    return s.size();
}

struct Placeholder {
    int id;
    const char* text;
};

// What an unfinished call (no argument list yet, as while typing) shows.
const Placeholder kPlaceholders[] = {
    {kSfRoot, "\\sqrt[\\left(?\\right)]{\\left(?\\right)}"},
    {kSfIntegral, "\\int\\left(?\\right)"},
    {kSfDerivative, "\\left(?\\right)^{'}"},
    {kSfEvaluate, "\\left(?\\right)"},
    {kSfGcd, "gcd\\left(?\\right)"},
    {kSfFindRoot, "\\left(?\\right)"},
    {kSfLcm, "lcm\\left(?\\right)"},
    {kSfFibonacci, "fib\\left(?\\right)"},
    {kSfRandom, "ran\\left(?\\right)"},
    {kSfSum, "\\sum\\left(?\\right)"},
    {kSfProduct, "\\prod\\left(?\\right)"},
    {kSfCombinations, "C\\left(?\\right)"},
    {kSfPermutations, "P\\left(?\\right)"},
};

const char* PlaceholderOf(int id) {
    for (const Placeholder& p : kPlaceholders) {
        if (p.id == id) return p.text;
    }
    return "";
}

struct ListTemplate {
    int id;
    const char* text;
};

// The statistics of the data list, whose argument text is ignored.
const ListTemplate kListTemplates[] = {
    {kSfListSum, "\\displaystyle\\sum_{n=1}^{N}{X[n]}"},
    {kSfListSumOfSquares, "\\displaystyle\\sum_{n=1}^{N}{X[n]^2}"},
    {kSfListMean, "\\displaystyle\\frac{\\sum_{n=1}^{N}{X[n]}}{N}"},
    {kSfListPopulationDeviation,
     "\\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left(\\sum_{n=1}^{N}{X[n]}\\right)^2}{n^2}}"},
    {kSfListSampleDeviation,
     "\\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left(\\sum_{n=1}^{N}{X[n]}\\right)^2}{n*(n-1)}}"},
    {kSfListMin, "\\displaystyle Min(X)"},
    {kSfListMax, "\\displaystyle Max(X)"},
    {kSfListMeanAbsoluteDeviation, "\\displaystyle\\frac{\\sum_{n=1}^{N}{\\left|X[n]-\\bar X\\right|}}{n}"},
    {kSfListMedian, "\\displaystyle Median(X)"},
    {kSfListMode, "\\displaystyle Md(X)"},
    {kSfListSquaredDeviations, "\\displaystyle\\sum_{n=1}^{N}{\\left(X[n]-\\bar X\\right)^2}"},
    {kSfListGeometricMean, "\\displaystyle\\sqrt[n]{\\prod_{n=1}^{N}{X[n]}}"},
};

// "%.4lf" without trailing zeros or a trailing point: 2.5, 3, -0.
std::string LatexNumber(double value) {
    std::string text = Printf("%.4lf", value);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

std::string ReadBuffer(const char* text) { return std::string(text, strnlen(text, kLatexTextSize - 1)); }

}  // namespace

namespace engine_detail {

void FitLatexText(std::string* text, std::size_t capacity) {
    if (text->size() < capacity) return;
    // Room for the braces that close what the cut leaves open.
    std::size_t cut = capacity - 1;
    for (;;) {
        std::size_t end = cut;
        // Never inside a UTF-8 sequence...
        while (end > 0 && (static_cast<unsigned char>((*text)[end]) & 0xC0) == 0x80) --end;
        std::string kept = text->substr(0, end);
        // ...nor after an unfinished command name or a lone backslash.
        std::size_t word = kept.size();
        while (word > 0 && std::isalpha(static_cast<unsigned char>(kept[word - 1]))) --word;
        if (word > 0 && kept[word - 1] == '\\') kept.erase(word - 1);
        int open = 0;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (kept[k] == '\\' && k + 1 < kept.size()) {
                ++k;  // an escaped character, such as \{, opens nothing
            } else if (kept[k] == '{') {
                ++open;
            } else if (kept[k] == '}' && open > 0) {
                --open;
            }
        }
        if (kept.size() + static_cast<std::size_t>(open) < capacity) {
            kept.append(static_cast<std::size_t>(open), '}');
            *text = std::move(kept);
            return;
        }
        // Shorter, and short enough for the braces counted so far (a shorter
        // text may leave other braces open: try again).
        cut = std::min(kept.size(), capacity - 1 - static_cast<std::size_t>(open));
        if (cut > 0) --cut;
    }
}

void StoreLatexText(char* buffer, std::string text) {
    FitLatexText(&text, kLatexTextSize);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

}  // namespace engine_detail

void ZorvexCore::ExpressionToLatex(char* text) {
    if (text == nullptr) return;
    std::string s = ReadBuffer(text);
    PowersToLatex(&s);
    StoreLatexText(text, std::move(s));
}

void ZorvexCore::FractionsToLatex(char* text) {
    if (text == nullptr) return;
    std::string s = ReadBuffer(text);
    DivisionsToLatex(&s);
    StoreLatexText(text, std::move(s));
}

void ZorvexCore::PowersToLatex(std::string* s) {
    for (std::size_t p = 0; p < s->size(); ++p) {
        if ((*s)[p] != '^') continue;
        const std::size_t begin = LeftOperandStart(*s, p);
        const std::size_t end = RightOperandEnd(*s, p);
        std::string base = s->substr(begin, p - begin);
        std::string exponent = s->substr(p + 1, end - p - 1);
        PowersToLatex(&base);
        DivisionsToLatex(&exponent);
        const std::string power = "{" + base + "}^{" + exponent + "}";
        s->replace(begin, end - begin, power);
        p = begin + power.size() - 1;  // the scan goes on after the power
        if (s->size() > kLatexWorkLimit) return;
    }
}

void ZorvexCore::DivisionsToLatex(std::string* s) {
    for (std::size_t p = 0; p < s->size(); ++p) {
        if ((*s)[p] != '/') continue;
        const std::size_t begin = LeftOperandStart(*s, p);
        const std::size_t end = RightOperandEnd(*s, p);
        std::string numerator = s->substr(begin, p - begin);
        std::string denominator = s->substr(p + 1, end - p - 1);
        DivisionsToLatex(&numerator);
        DivisionsToLatex(&denominator);
        const std::string fraction = "\\frac{" + numerator + "}{" + denominator + "}";
        s->replace(begin, end - begin, fraction);
        p = begin + fraction.size() - 1;
        if (s->size() > kLatexWorkLimit) return;
    }
}

int ZorvexCore::SpecialFunctionToLatex(char* text) {
    if (text == nullptr) return 1;
    std::string s = ReadBuffer(text);
    SpecialFunctionsToLatex(&s);
    StoreLatexText(text, std::move(s));
    return 1;
}

void ZorvexCore::SpecialFunctionsToLatex(std::string* s) {
    // Display texts never touch the engine's state: the keyword and argument
    // scanners report over-long texts as errors, which are not ours to keep.
    const int savedError = m_nError;
    const int savedDepth = m_nParenDepth;
    DivisionsToLatex(s);

    std::string args(kWorkTextSize, '\0');
    int offset = 0;
    for (int step = 0; step < kMaxConversionSteps && s->size() <= kLatexWorkLimit; ++step) {
        const int id = FindSpecialFunction(s->c_str(), &offset);
        if (id < 0) break;
        const int start = offset;
        const bool closed = GetParenthesizedText(s->c_str(), args.data(), &offset) == 1;
        if (closed || id == kSfListCount) {
            std::string call = args.c_str();
            if (CallToLatex(id, &call)) {
                *s = s->substr(0, static_cast<std::size_t>(start)) + call + s->substr(static_cast<std::size_t>(offset));
                offset = 0;
            }
            continue;
        }
        // An unclosed or missing argument list, as while the user is still
        // typing: the keyword and all after it become the placeholder.
        *s = s->substr(0, static_cast<std::size_t>(start)) + PlaceholderOf(id);
        offset = 0;
    }

    // Register names become their values. The search starts at the text's
    // beginning: a call left as written (gcd(4;6)) must not hide a register
    // before it.
    offset = 0;
    for (int step = 0; step < kMaxConversionSteps && s->size() <= kLatexWorkLimit; ++step) {
        const int index = FindRegisterNameInText(s->c_str(), &offset);
        if (index < 0) break;
        std::size_t begin = static_cast<std::size_t>(offset);
        std::size_t end = begin + std::strlen(RegisterNames[index]);
        // The brackets of [VA] go with the name.
        if (begin > 0 && (*s)[begin - 1] == '[') --begin;
        if (end < s->size() && (*s)[end] == ']') ++end;
        std::string value;
        AppendRegisterLatex(index, &value);
        s->replace(begin, end - begin, value);
        offset = 0;
    }
    m_nError = savedError;
    m_nParenDepth = savedDepth;
}

int ZorvexCore::SpecialFunctionCallToLatex(int id, char* arguments) {
    if (arguments == nullptr) return 0;
    std::string call = ReadBuffer(arguments);
    if (!CallToLatex(id, &call)) return 0;
    StoreLatexText(arguments, std::move(call));
    return 1;
}

bool ZorvexCore::CallToLatex(int id, std::string* call) {
    // The arguments in order; a missing one is empty.
    std::vector<std::string> arg;
    {
        std::string out(kWorkTextSize, '\0');
        int position = 0;
        const std::string list = *call;
        while (arg.size() < 5 && NextArgument(list.c_str(), out.data(), &position) == 1) arg.emplace_back(out.c_str());
        arg.resize(5);
    }
    auto converted = [&](std::size_t k) {
        std::string text = arg[k];
        SpecialFunctionsToLatex(&text);
        return text;
    };

    switch (id) {
        case kSfRoot: {
            const std::string n = converted(0);
            *call = "\\sqrt" + (n == "2" ? std::string("{") : "[" + n + "]{") + converted(1) + "}";
            return true;
        }
        case kSfIntegral:
            *call = "\\int_{" + converted(2) + "}^{" + converted(3) + "}{\\left(" + converted(0) + "\\right)}\\hspace1d" +
                    arg[1];
            return true;
        case kSfDerivative:
            *call = "\\left(" + converted(0) + "\\right)^{'}_{" + arg[1] + "=" + converted(2) + "}";
            return true;
        case kSfEvaluate:
            *call = "\\left(" + converted(0) + "\\right)_{" + arg[1] + "=" + converted(2) + "}";
            return true;
        case kSfFindRoot:
            *call = "\\left(" + converted(0) + "=0\\right)_{" + converted(2) + "<=" + arg[1] + "<=" + converted(3) + "}";
            return true;
        case kSfSum:
        case kSfProduct: {
            std::string lower = arg[1] + "=" + converted(2);
            if (!arg[4].empty()) lower += ",\\Delta=" + converted(4);
            *call = std::string(id == kSfSum ? "\\displaystyle\\sum_{" : "\\displaystyle\\prod_{") + lower + "}^{" +
                    converted(3) + "}{\\left(" + converted(0) + "\\right)}";
            return true;
        }
        case kSfCombinations:
        case kSfPermutations:
            // The subscript has no braces: a longer one has only its first
            // character set low, as the notation always was.
            *call = std::string(id == kSfCombinations ? "C^{" : "P^{") + converted(0) + "}_" + converted(1);
            return true;
        default:
            break;
    }
    for (const ListTemplate& t : kListTemplates) {
        if (t.id == id) {
            *call = t.text;
            return true;
        }
    }
    return false;
}

int ZorvexCore::FindRegisterNameInText(const char* text, int* offset) {
    if (text == nullptr || offset == nullptr) return -1;
    const std::size_t length = std::strlen(text);
    const std::size_t from = *offset < 0 ? 0 : static_cast<std::size_t>(*offset);
    if (from > length) return -1;
    // Whole names only: the "V" of register 13 is not the start of "VN",
    // nor "VA" a part of a longer word.
    const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (int index = 0; index < kRegisterCount; ++index) {
        const std::size_t nameLength = std::strlen(RegisterNames[index]);
        for (const char* found = std::strstr(text + from, RegisterNames[index]); found != nullptr;
             found = std::strstr(found + 1, RegisterNames[index])) {
            if (found > text && isNameChar(found[-1])) continue;
            if (isNameChar(found[nameLength])) continue;
            *offset = static_cast<int>(found - text);
            return index;
        }
    }
    return -1;
}

void ZorvexCore::RegisterToLatex(int index, char* out) {
    if (out == nullptr) return;
    std::string text = ReadBuffer(out);
    AppendRegisterLatex(index, &text);
    StoreLatexText(out, std::move(text));
}

void ZorvexCore::AppendRegisterLatex(int index, std::string* out) {
    if (index < 0 || index >= kRegisterCount) return;
    const REG& reg = m_registers[index];
    if (reg.nType == kValueMatrix && reg.nsVal.pData != nullptr) {
        *out += "\\left[\\begin{matrix} ";
        for (int i = 0; i < reg.nsVal.m; ++i) {
            for (int j = 0; j < reg.nsVal.n; ++j) {
                *out += LatexNumber(reg.nsVal.pData[static_cast<std::size_t>(i) * reg.nsVal.n + j]);
                *out += j + 1 < reg.nsVal.n ? " & " : " \\\\ ";
            }
            if (out->size() > kLatexWorkLimit) break;  // cut later; no need to write the rest
        }
        *out += "\\end{matrix}\\right]";
        return;
    }
    double re = 0;
    QToDouble(&reg.dblVal, &re);
    *out += LatexNumber(re);
    if (reg.nType == kValueComplex) {
        double im = 0;
        QToDouble(&reg.imgVal, &im);
        const std::string imaginary = LatexNumber(im);
        *out += (imaginary[0] == '-' ? "" : "+") + imaginary + "i";
    }
}

void ZorvexCore::AddLatexDelimiters(char* text) {
    if (text == nullptr) return;
    const std::string s = ReadBuffer(text);
    std::string out;
    // For each open bracket: whether it carries a \left, so that its closing
    // bracket gets a \right exactly when it does. A lone \right would make
    // the text invalid LaTeX (as "sqrt(x)" gave "sqrt(x \right)").
    std::vector<bool> openDelimited;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const char c = s[k];
        // A bracket right after a "t" already carries its \left or \right,
        // or follows a command such as \sqrt.
        const bool afterT = k > 0 && s[k - 1] == 't';
        if (c == '(') {
            const bool alreadyLeft = afterT && k >= 5 && s.compare(k - 5, 5, "\\left") == 0;
            openDelimited.push_back(!afterT || alreadyLeft);
            out += afterT ? "(" : "\\left( ";
        } else if (c == ')') {
            const bool delimited = openDelimited.empty() || openDelimited.back();
            if (!openDelimited.empty()) openDelimited.pop_back();
            out += (afterT || !delimited) ? ")" : " \\right)";
        } else {
            out += c;
        }
    }
    StoreLatexText(text, std::move(out));
}
