// The expression as the pages show it, rewritten as the engine reads it: one
// reader for every page that works out a typed line (the calculator pages,
// the graph's inputs) and the engine's command-line harness, so that a line
// reads the same wherever it is typed.
//
// The line is read into tokens once: a number with its point and exponent is
// one token, a name is one token, blanks part tokens and go. Every rewrite
// (signs after operators, roots, products, percent of sums) works on the
// tokens, so none of them has to know again what a number, an exponent, a
// blank or a name is.
#include "keyboard/led/engine_text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using U = std::u32string;

std::string Utf8Of(const U& in) {
    std::string out;
    for (char32_t c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool isHexLetter(char32_t c) {
    return c >= U'A' && c <= U'F';
}
bool isLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isPoint(char32_t c) {
    return c == U'.' || c == U'\u00B8';
}
bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}
char32_t lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

U lowerCase(U s) {
    for (char32_t& c : s) c = lower(c);
    return s;
}

enum class Kind {
    kNumber,         // 12, 1.5, 2E-3 (in radix 16: FF)
    kName,           // sin, pi, fnInt (a calculus sign is read as its name)
    kWord,           // an operator written as a word: mod, exp, and, shl, ...
    kOpen,           // (
    kClose,          // )
    kOperator,       // + - * / ^
    kPostfix,        // ! %
    kPercentChange,  // the increment sign with its %
    kSeparator,      // ; ,
    kRegister,       // [ans], written [VRE]
    kRootSign,       // the root sign; its index is the operand before it
    kOther,          // anything else, left for the engine to name
};

struct Token {
    Kind kind;
    U text;
    // The token is a number that a blank cuts short (1 0, 2e -5): it keeps
    // a blank after it, so that the engine refuses the line as typed.
    bool cutByBlank = false;
};
using Tokens = std::vector<Token>;

bool is(const Token& t, Kind kind, char32_t c) {
    return t.kind == kind && t.text.size() == 1 && t.text[0] == c;
}

// Names that are values, not functions: a value side by side with another
// operand is a product, a function takes the operand after it.
bool isValueName(const U& name) {
    const U n = lowerCase(name);
    return n == U"pi" || n == U"e" || n == U"i" || n == U"x";
}

// iexp is the standard keys' name of the EXP key: x iexp y is x exp y.
bool isOperatorWord(const U& name) {
    static const std::array<U, 13> kWords = {U"mod", U"exp", U"iexp", U"root", U"and", U"or",  U"xor",
                                             U"nand", U"nor", U"shl", U"shr",  U"rtl", U"rtr"};
    return std::find(kWords.begin(), kWords.end(), lowerCase(name)) != kWords.end();
}

// The operator words that bind more loosely than + and -: a sum's operand
// ends before them.
bool isLooserThanSums(const Token& t) {
    static const std::array<U, 5> kWords = {U"and", U"or", U"xor", U"nand", U"nor"};
    return t.kind == Kind::kWord && std::find(kWords.begin(), kWords.end(), lowerCase(t.text)) != kWords.end();
}

// Names that end in digits; every other name stops at its last letter.
bool isNameWithDigits(const U& name) {
    return lowerCase(name) == U"atan2";
}

// The end of the number that starts at `at`, in `radix`; with `overBlanks`
// as if the blanks were not there (to tell a blank inside a number).
// Counted in characters other than blanks when `overBlanks`.
size_t numberEnd(const U& s, size_t at, int radix, bool overBlanks) {
    size_t i = at;
    auto skip = [&](size_t k) {
        while (overBlanks && k < s.size() && isBlank(s[k])) ++k;
        return k;
    };
    auto mantissa = [&](char32_t c) {
        return isDigit(c) || isPoint(c) || (radix == 16 && isHexLetter(c));
    };
    while (i < s.size() && mantissa(s[i])) i = skip(i + 1);
    if (radix == 10 && i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
        size_t k = skip(i + 1);
        if (k < s.size() && (s[k] == U'+' || s[k] == U'-')) k = skip(k + 1);
        if (k < s.size() && isDigit(s[k])) {
            while (k < s.size() && isDigit(s[k])) k = skip(k + 1);
            i = k;
        }
    }
    return i;
}

size_t nonBlanks(const U& s, size_t from, size_t to) {
    return static_cast<size_t>(std::count_if(s.begin() + static_cast<std::ptrdiff_t>(from),
                                             s.begin() + static_cast<std::ptrdiff_t>(to),
                                             [](char32_t c) { return !isBlank(c); }));
}

// In radix 16, whether the run of letters and digits at `at` is a number:
// FF and ABC are, BinomialPDF and and are names.
bool isHexNumber(const U& s, size_t at) {
    if (at >= s.size() || !isHexLetter(s[at])) return false;
    size_t end = at;
    while (end < s.size() && (isDigit(s[end]) || isLetter(s[end]))) ++end;
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(at),
                       s.begin() + static_cast<std::ptrdiff_t>(end),
                       [](char32_t d) { return isDigit(d) || isHexLetter(d); });
}

// A run of letters as names: Ans is the last result, "exp" is the operator
// wherever it stands, and a run made only of values (pie, ii, 2pi) is their product.
void splitLetters(const U& run, Tokens& out) {
    // Ans spelt out is the pad's Ans key: the last result.
    if (lowerCase(run) == U"ans") {
        out.push_back({Kind::kRegister, U"[VRE]"});
        return;
    }
    if (lowerCase(run) == U"iexp") {
        out.push_back({Kind::kWord, run});
        return;
    }
    const size_t exp = lowerCase(run).find(U"exp");
    if (exp != U::npos) {
        if (exp > 0) splitLetters(run.substr(0, exp), out);
        out.push_back({Kind::kWord, run.substr(exp, 3)});
        if (exp + 3 < run.size()) splitLetters(run.substr(exp + 3), out);
        return;
    }
    Tokens values;
    for (size_t i = 0; i < run.size();) {
        const size_t length =
            i + 1 < run.size() && lower(run[i]) == U'p' && lower(run[i + 1]) == U'i' ? 2 : 1;
        const U part = run.substr(i, length);
        if (!isValueName(part)) {
            out.push_back({isOperatorWord(run) ? Kind::kWord : Kind::kName, run});
            return;
        }
        values.push_back({Kind::kName, part});
        i += length;
    }
    out.insert(out.end(), values.begin(), values.end());
}

// The calculus signs, read as the names the engine knows them by.
const U* calculusName(char32_t c) {
    static const U kInt = U"fnInt", kDeriv = U"fnDeriv", kProduct = U"fnProduct", kSum = U"fnSum",
                   kEval = U"fnEval";
    switch (c) {
        case U'\u222B':
            return &kInt;
        case U'\u03B4':
            return &kDeriv;
        case U'\u220F':
            return &kProduct;
        case U'\u2211':
            return &kSum;
        case U'\u0192':
            return &kEval;
        default:
            return nullptr;
    }
}

// The shown signs as the engine's: a minus sign before an exponent's digits
// is the exponent's sign.
char32_t engineSign(char32_t c) {
    switch (c) {
        case U'\u00D7':
            return U'*';
        case U'\u00F7':
            return U'/';
        case U'\u2212':
            return U'-';
        default:
            return c;
    }
}

// A number may end in its point, wherever it stands: 5. is 5 (5.+1, sin(30.),
// 5.!, 5.E3), as the pads' point key leaves it. The point goes, so that the
// engine, which wants a digit after a point at the end of a line, reads every
// such number alike.
void dropTrailingPoint(U& number) {
    const size_t exponent = number.find_first_of(U"eE");
    const size_t mantissaEnd = exponent == U::npos ? number.size() : exponent;
    const auto points = std::count_if(number.begin(), number.begin() + static_cast<std::ptrdiff_t>(mantissaEnd), isPoint);
    if (points == 1 && mantissaEnd >= 2 && isPoint(number[mantissaEnd - 1]) && isDigit(number[mantissaEnd - 2]))
        number.erase(mantissaEnd - 1, 1);
}

Tokens readTokens(U s, int radix) {
    std::transform(s.begin(), s.end(), s.begin(), engineSign);
    Tokens out;
    for (size_t i = 0; i < s.size();) {
        const char32_t c = s[i];
        if (isBlank(c)) {
            ++i;
        } else if (isDigit(c) || isPoint(c) || (radix == 16 && isHexNumber(s, i))) {
            const size_t end = numberEnd(s, i, radix, false);
            const size_t whole = numberEnd(s, i, radix, true);
            out.push_back({Kind::kNumber, s.substr(i, end - i), nonBlanks(s, i, whole) > end - i});
            if (radix == 10) dropTrailingPoint(out.back().text);
            i = end;
        } else if (isLetter(c)) {
            size_t end = i;
            while (end < s.size() && isLetter(s[end])) ++end;
            size_t digits = end;
            while (digits < s.size() && isDigit(s[digits])) ++digits;
            const U letters = s.substr(i, end - i);
            const size_t before = out.size();
            splitLetters(letters, out);
            const Token& last = out.back();
            // A function's name takes the digits after it (atan2, and log10,
            // which the engine then refuses rather than read as log 10); after
            // a value the digits are a number of their own (pi2 is pi*2).
            if (digits > end && out.size() == before + 1 && last.kind == Kind::kName &&
                (isNameWithDigits(s.substr(i, digits - i)) || !isValueName(last.text))) {
                out.back().text = s.substr(i, digits - i);
                end = digits;
            }
            i = end;
        } else if (c == U'[') {
            const size_t close = s.find(U']', i);
            if (close == U::npos) {
                out.push_back({Kind::kOther, U(1, c)});
                ++i;
            } else {
                const U inside = s.substr(i, close + 1 - i);
                out.push_back({Kind::kRegister, inside == U"[ans]" ? U(U"[VRE]") : inside});
                i = close + 1;
            }
        } else if (c == U'\u2206' && i + 1 < s.size() && s[i + 1] == U'%') {
            out.push_back({Kind::kPercentChange, s.substr(i, 2)});
            i += 2;
        } else {
            Kind kind = Kind::kOther;
            U text(1, c);
            switch (c) {
                case U'(':
                    kind = Kind::kOpen;
                    break;
                case U')':
                    kind = Kind::kClose;
                    break;
                case U'+':
                case U'-':
                case U'*':
                case U'/':
                case U'^':
                    kind = Kind::kOperator;
                    break;
                case U'!':
                case U'%':
                    kind = Kind::kPostfix;
                    break;
                case U';':
                case U',':
                    kind = Kind::kSeparator;
                    break;
                case U'\u221A':
                    kind = Kind::kRootSign;
                    break;
                default:
                    if (const U* name = calculusName(c)) kind = Kind::kName, text = *name;
                    break;
            }
            out.push_back({kind, text});
            ++i;
        }
    }
    return out;
}

// ---- the shapes of operands ----

constexpr size_t kNone = static_cast<size_t>(-1);
constexpr size_t kUnmatched = kNone - 1;

bool isFunctionName(const Token& t) {
    return t.kind == Kind::kName && !isValueName(t.text);
}

// A token after which an operand is complete: a product may follow.
bool endsOperand(const Token& t) {
    switch (t.kind) {
        case Kind::kNumber:
        case Kind::kRegister:
        case Kind::kClose:
        case Kind::kPostfix:
            return true;
        case Kind::kName:
            return isValueName(t.text);
        default:
            return false;
    }
}

bool startsOperand(const Token& t) {
    return t.kind == Kind::kNumber || t.kind == Kind::kRegister || t.kind == Kind::kOpen ||
           t.kind == Kind::kName;
}

// A number followed by e is read by the engine as the product (2e is 2*e);
// the two are written side by side as typed.
bool gluedToNumber(const Token& before, const Token& t) {
    return before.kind == Kind::kNumber && !before.cutByBlank && t.kind == Kind::kName &&
           lowerCase(t.text) == U"e";
}

size_t matchingClose(const Tokens& t, size_t open) {
    int depth = 0;
    for (size_t k = open; k < t.size(); ++k) {
        if (t[k].kind == Kind::kOpen)
            ++depth;
        else if (t[k].kind == Kind::kClose && --depth == 0)
            return k;
    }
    return kNone;
}

size_t matchingOpen(const Tokens& t, size_t close) {
    int depth = 0;
    for (size_t k = close + 1; k-- > 0;) {
        if (t[k].kind == Kind::kClose)
            ++depth;
        else if (t[k].kind == Kind::kOpen && --depth == 0)
            return k;
    }
    return kNone;
}

// The first token of the operand that ends just before `end`: a number, a
// value, "[ans]", a bracket with the function it belongs to. kNone when
// there is none (the start, an operator, "(" or ";"), kUnmatched after a
// ")" that closes nothing.
size_t operandStart(const Tokens& t, size_t end) {
    if (end == 0) return kNone;
    const Token& last = t[end - 1];
    if (last.kind == Kind::kClose) {
        const size_t open = matchingOpen(t, end - 1);
        if (open == kNone) return kUnmatched;
        return open > 0 && isFunctionName(t[open - 1]) ? open - 1 : open;
    }
    return endsOperand(last) && last.kind != Kind::kPostfix ? end - 1 : kNone;
}

// The end (exclusive) of the operand that starts at `from`: a number, a
// value, "[ans]", a bracket, a function with its bracket or with the
// operand after it (lg 10, sin 30!); then the "!" after it and, `withPowers`,
// the powers of it. `from` when no operand starts there.
size_t operandEnd(const Tokens& t, size_t from, bool withPowers) {
    if (from >= t.size()) return from;
    size_t i = from;
    const Token& first = t[i];
    if (first.kind == Kind::kOpen ||
        (first.kind == Kind::kRootSign && i + 1 < t.size() && t[i + 1].kind == Kind::kOpen)) {
        const size_t close = matchingClose(t, first.kind == Kind::kOpen ? i : i + 1);
        if (close == kNone) return from;
        i = close + 1;
    } else if (isFunctionName(first)) {
        ++i;
        if (i < t.size() && t[i].kind == Kind::kOpen) {
            const size_t close = matchingClose(t, i);
            if (close == kNone) return from;
            i = close + 1;
        } else {
            // -lg 10 is the sign of lg 10; the function takes its operand's
            // ! and % with it, as the engine reads lg 50% (lg 0.5).
            i = operandEnd(t, i, false);
            if (i == from + 1) return from;
            while (i < t.size() && t[i].kind == Kind::kPostfix) ++i;
        }
    } else if (first.kind == Kind::kNumber || first.kind == Kind::kRegister ||
               first.kind == Kind::kName) {
        ++i;
    } else {
        return from;
    }
    while (i < t.size() &&
           (is(t[i], Kind::kPostfix, U'!') || (withPowers && is(t[i], Kind::kOperator, U'^')))) {
        if (t[i].kind == Kind::kPostfix) {
            ++i;
            continue;
        }
        const size_t end = operandEnd(t, i + 1, false);
        if (end == i + 1) break;
        i = end;
    }
    return i;
}

// ---- the rewrites ----

void closeBrackets(Tokens& t) {
    const auto opens =
        std::count_if(t.begin(), t.end(), [](const Token& k) { return k.kind == Kind::kOpen; });
    const auto closes =
        std::count_if(t.begin(), t.end(), [](const Token& k) { return k.kind == Kind::kClose; });
    for (auto k = closes; k < opens; ++k) t.push_back({Kind::kClose, U")"});
}

// Whether an operand is awaited at `m`: at the start, after "(", ";", an
// operator or a function's name (sin -30).
bool awaitsOperand(const Tokens& t, size_t m) {
    if (m == 0) return true;
    if (isFunctionName(t[m - 1])) return true;
    switch (t[m - 1].kind) {
        case Kind::kOperator:
        case Kind::kWord:
        case Kind::kPercentChange:
        case Kind::kOpen:
        case Kind::kSeparator:
            return true;
        default:
            return false;
    }
}

// Where an operand is awaited a minus is the sign of the operand that
// follows, at the start of a line or a group, after a function's name as
// after an operator: -7 mod 3
// is (-7) mod 3, 2^-2 is 2^(-2), 7 mod -3 is 7 mod (-3). It takes the
// operand's powers and factorials with it (-3^2 is -(3^2), 2*-3^2 is
// 2*(-3^2), -3! is -(3!)); after a power (which works left to right) only
// the one operand: 2^-3^2 is (2^(-3))^2. The engine takes a lone minus only
// at the start of a group, where it binds as a minus between two operands
// does, so after an operator the signed operand goes into a bracket of its
// own, and at the start of a line, a group or an argument where an operator
// follows that binds more tightly than that minus and would take the sign
// with its value (-7 mod 3, -20∆%10, -8 shr 1; -2*3 and -2 exp 3 are the
// same value either way). Right to left, so that a sign after a sign finds
// its operand already bracketed.
void bracketSigns(Tokens& t) {
    for (size_t m = t.size(); m-- > 0;) {
        if (!is(t[m], Kind::kOperator, U'-') || !awaitsOperand(t, m)) continue;
        const Token* before = m > 0 ? &t[m - 1] : nullptr;
        const bool power = before != nullptr && (is(*before, Kind::kOperator, U'^') ||
                                                 (before->kind == Kind::kWord && lowerCase(before->text) == U"exp") ||
                                                 (before->kind == Kind::kWord && lowerCase(before->text) == U"iexp"));
        const size_t end = operandEnd(t, m + 1, !power);
        if (end == m + 1) continue;  // no operand: the engine names the error
        const bool startsGroup = before == nullptr || before->kind == Kind::kOpen || before->kind == Kind::kSeparator;
        const bool takesTheSign =
            end < t.size() && (t[end].kind == Kind::kPercentChange ||
                               (t[end].kind == Kind::kWord && lowerCase(t[end].text) != U"exp" &&
                                lowerCase(t[end].text) != U"iexp" && !isLooserThanSums(t[end])));
        if (startsGroup && !takesTheSign) continue;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(end), {Kind::kClose, U")"});
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(m), {Kind::kOpen, U"("});
    }
}

// A root sign with its "(" becomes RT(index;radicand): the operand before
// the sign is the index (3√(8), (1+2)√(8), pi√(8)), else 2.
void rewriteRoots(Tokens& t) {
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k].kind != Kind::kRootSign || t[k + 1].kind != Kind::kOpen) continue;
        const size_t start = operandStart(t, k);
        if (start == kUnmatched) continue;  // left for the engine
        Tokens index;
        if (start == kNone)
            index.push_back({Kind::kNumber, U"2"});
        else
            index.assign(t.begin() + static_cast<std::ptrdiff_t>(start),
                         t.begin() + static_cast<std::ptrdiff_t>(k));
        const size_t from = start == kNone ? k : start;
        Tokens call = {{Kind::kName, U"RT"}, {Kind::kOpen, U"("}};
        call.insert(call.end(), index.begin(), index.end());
        call.push_back({Kind::kSeparator, U";"});
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(from),
                t.begin() + static_cast<std::ptrdiff_t>(k + 2));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(from), call.begin(), call.end());
        k = from + call.size() - 1;
    }
}

// Operands shown side by side are a product: 2pi, 2sin(30), (1)(2), 5!i.
// Into a new list: a long line of products costs no more than a short one
// a token.
void insertProducts(Tokens& t) {
    Tokens out;
    out.reserve(2 * t.size());
    for (Token& token : t) {
        if (!out.empty()) {
            const Token& before = out.back();
            if (!before.cutByBlank && endsOperand(before) && startsOperand(token) &&
                !gluedToNumber(before, token))
                out.push_back({Kind::kOperator, U"*"});
        }
        out.push_back(std::move(token));
    }
    t = std::move(out);
}

// Whether the operand of a sum that ends before `after` is the whole of it:
// what follows binds no tighter than + and - (the end, ")", ";", + or -, and,
// or, ...). 100 - 20% * 100 is 100 - (20% * 100), as the product binds first.
bool endsSumOperand(const Tokens& t, size_t after) {
    if (after >= t.size()) return true;
    const Token& next = t[after];
    return next.kind == Kind::kClose || next.kind == Kind::kSeparator || is(next, Kind::kOperator, U'+') ||
           is(next, Kind::kOperator, U'-') || isLooserThanSums(next);
}

// a+b% is a plus b percent of a: (a)*(1+b%), where b% is the whole second
// operand of the sum (100+20%*100 is 100 + 20). a is the sum's first operand:
// back to the "(" or ";" still open before the sign, or to an operator that
// binds more loosely (2*(3+5%) is 2*((3)*(1+5%))). b is any operand (a
// number, an exponent form, a constant, a function's value, a factorial);
// the sign must part two operands (-15% is minus fifteen percent).
void rewritePercentOfSums(Tokens& t) {
    for (size_t p = 0; p < t.size(); ++p) {
        if (!is(t[p], Kind::kPostfix, U'%') || !endsSumOperand(t, p + 1)) continue;
        size_t q = p;
        while (q > 0 && t[q - 1].kind == Kind::kPostfix) --q;  // b is 3! in 200+3!%, 50% in 200+50%%
        const size_t start = operandStart(t, q);
        if (start == kNone || start == kUnmatched || start < 2) continue;
        const size_t sign = start - 1;
        if (!is(t[sign], Kind::kOperator, U'+') && !is(t[sign], Kind::kOperator, U'-')) continue;
        if (!endsOperand(t[sign - 1])) continue;
        size_t at = 0;
        int depth = 0;
        for (size_t k = sign; k-- > 0;) {
            if (t[k].kind == Kind::kClose) {
                ++depth;
            } else if (t[k].kind == Kind::kOpen) {
                if (depth == 0) {
                    at = k + 1;
                    break;
                }
                --depth;
            } else if (depth == 0 && (t[k].kind == Kind::kSeparator || isLooserThanSums(t[k]))) {
                at = k + 1;
                break;
            }
        }
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(p + 1), {Kind::kClose, U")"});
        const Tokens shareOf = {{Kind::kClose, U")"},
                                {Kind::kOperator, U"*"},
                                {Kind::kOpen, U"("},
                                {Kind::kNumber, U"1"}};
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(sign), shareOf.begin(), shareOf.end());
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), {Kind::kOpen, U"("});
        p += shareOf.size() + 1;  // on the "%" again; the loop steps past its ")"
    }
}

bool isWordCharacter(char32_t c) {
    return isLetter(c) || isDigit(c) || isPoint(c);
}

// The tokens as one text: blanks only where the engine needs them (around
// an operator word, between a function and the operand after it) and where
// a blank cut a number.
U writeTokens(const Tokens& t) {
    U out;
    for (size_t k = 0; k < t.size(); ++k) {
        const Token& token = t[k];
        const U& text = token.text;
        if (token.kind == Kind::kWord) {
            if (!out.empty() && out.back() != U' ') out += U' ';
            out += text;
            out += U' ';
            continue;
        }
        if (k > 0 && !out.empty() && out.back() != U' ') {
            const bool cut = t[k - 1].cutByBlank;
            const bool wouldJoin = isWordCharacter(out.back()) && isWordCharacter(text[0]) &&
                                   !gluedToNumber(t[k - 1], token);
            if (cut || wouldJoin) out += U' ';
        }
        // .5 is 0.5; a point with no digit is no number, left for the engine
        // to refuse.
        if (token.kind == Kind::kNumber && isPoint(text[0]) && text.size() > 1 && isDigit(text[1])) out += U'0';
        out += text;
    }
    return out;
}

}  // namespace

std::u32string ToUtf32(std::string_view in) {
    U out;
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > in.size()) len = 1;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::optional<std::string> ReadNumberText(std::string_view text) {
    const Tokens t = readTokens(ToUtf32(text), 10);
    const bool signed_ = t.size() == 2 && is(t[0], Kind::kOperator, U'-');
    if (t.size() != (signed_ ? 2u : 1u)) return std::nullopt;
    const Token& number = t.back();
    if (number.kind != Kind::kNumber || number.cutByBlank ||
        std::none_of(number.text.begin(), number.text.end(), isDigit) ||
        std::count_if(number.text.begin(), number.text.end(), isPoint) > 1)
        return std::nullopt;
    return (signed_ ? "-" : "") + Utf8Of(writeTokens({number}));
}

std::string ConvertExpressionToEngineText(std::string_view expression, int radix) {
    const U s = ToUtf32(expression);
    if (s.empty()) return {};
    Tokens t = readTokens(s, radix);
    closeBrackets(t);
    bracketSigns(t);
    rewriteRoots(t);
    insertProducts(t);
    rewritePercentOfSums(t);
    return Utf8Of(writeTokens(t));
}
