// The expression as the calculator pages show it, rewritten as the engine
// reads it: one converter for the pages, the compact editor and the engine's
// command-line harness, so that a line reads the same wherever it is typed.
#include "keyboard/led/engine_text.h"

#include <algorithm>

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

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isHexLetter(char32_t c) { return c >= U'A' && c <= U'F'; }
bool isLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isPoint(char32_t c) { return c == U'.' || c == U'\u00B8'; }

void replaceAll(U& s, const U& from, const U& to) {
    for (size_t p = s.find(from); p != U::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// The "(" that the ")" at `close` closes, or npos.
size_t matchingOpen(const U& s, size_t close) {
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (s[i] == U')') ++depth;
        else if (s[i] == U'(' && --depth == 0) return i;
    }
    return U::npos;
}

// The start of the operand that ends just before `end` (exclusive), or npos
// when there is none (start of the text, an operator, "(" or ";").
size_t operandStart(const U& s, size_t end) {
    if (end == 0) return U::npos;
    const char32_t c = s[end - 1];
    if (c == U')') {
        size_t open = matchingOpen(s, end - 1);
        if (open == U::npos) return U::npos - 1;  // unmatched: leave it to the engine
        while (open > 0 && isLetter(s[open - 1])) --open;  // a function call is one operand
        return open;
    }
    if (c == U']') {
        const size_t open = s.rfind(U'[', end - 1);
        return open == U::npos ? U::npos - 1 : open;
    }
    if (isDigit(c) || isPoint(c)) {
        size_t i = end - 1;
        while (i > 0 && (isDigit(s[i - 1]) || isPoint(s[i - 1]))) --i;
        return i;
    }
    if (isLetter(c)) {
        size_t i = end - 1;
        while (i > 0 && isLetter(s[i - 1])) --i;
        return i;
    }
    return U::npos;
}

void rewriteRoots(U& s) {
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] != U'\u221A') continue;
        // A root sign comes with its "("; anything else is left for the engine.
        if (k + 1 >= s.size() || s[k + 1] != U'(') continue;
        const size_t start = operandStart(s, k);
        if (start == U::npos - 1) continue;
        U index = start == U::npos ? U(U"2") : s.substr(start, k - start);
        const size_t from = start == U::npos ? k : start;
        s.replace(from, k + 2 - from, U"RT(" + index + U";");
        k = from + 3 + index.size();
    }
}

bool inSet(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Names that are values, not functions: a blank after them parts operands.
bool isConstantName(const U& name) { return name == U"pi" || name == U"e" || name == U"i" || name == U"x"; }

// Whether an operator written as a word (mod, and, shl) starts at `at`.
bool startsOperatorWord(const U& s, size_t at) {
    static const U kWords[] = {U"mod", U"exp", U"root", U"and", U"or", U"xor", U"nand", U"nor",
                               U"shl", U"shr", U"rtl", U"rtr"};
    size_t end = at;
    while (end < s.size() && isLetter(s[end])) ++end;
    const U word = s.substr(at, end - at);
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// The end (exclusive) of the operand that starts at `from`: a number with its
// exponent, a name or a sign with its bracket, a bracket, "[ans]"; then the
// "!" after it and, `withPowers`, the powers of it. `from` when no operand
// starts there.
size_t operandEnd(const U& s, size_t from, bool withPowers) {
    size_t i = from;
    while (i < s.size() && s[i] == U' ') ++i;
    const size_t start = i;
    auto group = [&s](size_t open) {
        int depth = 0;
        for (size_t k = open; k < s.size(); ++k) {
            if (s[k] == U'(') ++depth;
            else if (s[k] == U')' && --depth == 0) return k + 1;
        }
        return U::npos;
    };
    if (i < s.size() && (isDigit(s[i]) || isPoint(s[i]))) {
        while (i < s.size() && (isDigit(s[i]) || isPoint(s[i]))) ++i;
        if (i < s.size() && (s[i] == U'e' || s[i] == U'E')) {
            size_t k = i + 1;
            if (k < s.size() && (s[k] == U'+' || s[k] == U'-')) ++k;
            if (k < s.size() && isDigit(s[k])) {
                while (k < s.size() && isDigit(s[k])) ++k;
                i = k;
            }
        }
    } else if (i < s.size() && s[i] == U'[') {
        const size_t close = s.find(U']', i);
        if (close == U::npos) return from;
        i = close + 1;
    } else if (i < s.size() && s[i] == U'(') {
        i = group(i);
        if (i == U::npos) return from;
    } else if (i < s.size() && !inSet(s[i], U"+-*/^)!%;, ")) {
        // A name (pi, sin) or one sign of its own (a root, an integral).
        const size_t name = i;
        if (isLetter(s[i])) {
            while (i < s.size() && isLetter(s[i])) ++i;
        } else {
            ++i;
        }
        if (i < s.size() && s[i] == U'(') {
            i = group(i);
            if (i == U::npos) return from;
        } else if (isLetter(s[name]) && !isConstantName(s.substr(name, i - name))) {
            // A function written without brackets takes the operand after
            // the blank (lg 10, sin 30!): -lg 10 is the sign of lg 10.
            size_t arg = i;
            while (arg < s.size() && s[arg] == U' ') ++arg;
            if (arg > i && !startsOperatorWord(s, arg)) {
                const size_t end = operandEnd(s, arg, false);
                if (end > arg) i = end;
            }
        }
    }
    if (i == start) return from;
    while (i < s.size() && (s[i] == U'!' || (withPowers && s[i] == U'^'))) {
        if (s[i] == U'!') {
            ++i;
            continue;
        }
        const size_t end = operandEnd(s, i + 1, false);
        if (end == i + 1) break;
        i = end;
    }
    return i;
}

// After an operator a minus is the sign of the operand that follows, as it
// is at the start of a group: 2^-2 is 2^(-2), 7 mod -3 is 7 mod (-3), and
// 2*-3^2 is 2*(-3^2), -(3^2) as at the start. After a power (which works
// left to right) the sign takes the one operand: 2^-3^2 is (2^(-3))^2. The
// engine takes a lone minus only at the start of a group, so the operand
// goes into a bracket of its own. Right to left, so that a sign after a sign
// finds its operand already bracketed.
void bracketSignsAfterOperators(U& s) {
    static const U kOperatorWords[] = {U"mod", U"exp", U"root", U"and", U"or", U"xor", U"nand", U"nor",
                                       U"shl", U"shr", U"rtl", U"rtr"};
    for (size_t m = s.size(); m-- > 0;) {
        if (s[m] != U'-') continue;
        size_t b = m;
        while (b > 0 && s[b - 1] == U' ') --b;
        if (b == 0) continue;
        bool afterOperator = inSet(s[b - 1], U"+-*/^");
        if (!afterOperator && isLetter(s[b - 1])) {
            size_t w = b;
            while (w > 0 && isLetter(s[w - 1])) --w;
            const U word = s.substr(w, b - w);
            afterOperator = (w == 0 || s[w - 1] == U' ') &&
                            std::find(std::begin(kOperatorWords), std::end(kOperatorWords), word) !=
                                std::end(kOperatorWords);
        }
        if (!afterOperator) continue;
        const bool power = s[b - 1] == U'^' || (b >= 3 && s.compare(b - 3, 3, U"exp") == 0);
        const size_t end = operandEnd(s, m + 1, !power);
        if (end == m + 1) continue;  // no operand: the engine names the error
        s.insert(end, U")");
        s.insert(m, U"(");
    }
}

void insertProducts(U& s) {
    if (s.size() < 2) return;
    const std::u32string_view afterNumber = U"^\u221A +-*/;.)!%]e\u00B8\u2206";
    const std::u32string_view afterBracket = U"^\u221A +-*/;.)!%\u00B8\u2206";
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const char32_t c = s[i], n = s[i + 1];
        bool insert = false;
        if (isDigit(c) || isHexLetter(c)) {
            insert = !inSet(n, afterNumber) && !isHexLetter(n) && !isDigit(n) && !(i > 0 && s[i - 1] == U'D') &&
                     !(n == U'i' && i + 2 < s.size() && s[i + 2] == U'n');
        } else if (c == U')') {
            insert = !inSet(n, afterBracket);
        } else if (c == U']') {
            insert = n == U'[' || n == U'(';
        } else if (c == U'i') {
            if (i > 0 && (isDigit(s[i - 1]) || inSet(s[i - 1], U")!%"))) {
                s.insert(i, 1, U'*');
                ++i;
            }
            if (i + 1 < s.size() && (isDigit(s[i + 1]) || s[i + 1] == U'(' || s[i + 1] == U'i')) {
                s.insert(i + 1, 1, U'*');
                ++i;
            }
            continue;
        }
        if (insert) {
            s.insert(i + 1, 1, U'*');
            ++i;
        }
    }
}

void rewritePercentOfSums(U& s) {
    if (s.find(U"\u2206%") != U::npos) return;
    for (size_t p = s.find(U'%'); p != U::npos && p < s.size(); p = s.find(U'%', p + 2)) {
        if (p == 0) continue;
        size_t q = p - 1;
        if (s[q] == U')') {
            const size_t open = matchingOpen(s, q);
            if (open == U::npos) continue;
            q = open;
        }
        while (q > 0 && (isDigit(s[q - 1]) || s[q - 1] == U'.')) --q;
        if (q == 0) continue;
        --q;  // the character before the operand
        if (s[q] != U'+' && s[q] != U'-') continue;
        s.insert(p + 1, U")");
        s.insert(q, U")*(1");
        // The first unmatched "(" before the sign, or the start.
        size_t at = 0;
        int depth = 0;
        for (size_t i = q; i-- > 0;) {
            if (s[i] == U')') ++depth;
            else if (s[i] == U'(') {
                if (depth == 0) {
                    at = i + 1;
                    break;
                }
                --depth;
            }
        }
        s.insert(at, U"(");
        p += 5;  // "(" and ")*(1" went in before the "%"
    }
}

}  // namespace

std::u32string ToUtf32(std::string_view in) {
    U out;
    for (size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > in.size()) len = 1;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}


std::string ConvertExpressionToEngineText(std::string_view expression, const EngineTextOptions& options) {
    U s = ToUtf32(expression);
    if (s.empty()) return {};
    if (options.closeBrackets) {
        const auto opens = std::count(s.begin(), s.end(), U'('), closes = std::count(s.begin(), s.end(), U')');
        if (closes < opens) s.append(static_cast<size_t>(opens - closes), U')');
    }
    replaceAll(s, U"\u00D7", U"*");
    replaceAll(s, U"\u00F7", U"/");
    replaceAll(s, U"\u2212", U"-");
    replaceAll(s, U"exp", U" exp ");
    bracketSignsAfterOperators(s);
    for (size_t i = 0; i < s.size(); ++i)
        if (isPoint(s[i]) && (i == 0 || !isDigit(s[i - 1]))) s.insert(i++, 1, U'0');
    rewriteRoots(s);
    insertProducts(s);
    if (s.size() >= 2 && s.back() == U'i' && (s[s.size() - 2] == U'!' || s[s.size() - 2] == U'%'))
        s.insert(s.size() - 1, 1, U'*');
    replaceAll(s, U"\u222B", U"fnInt");
    replaceAll(s, U"\u03B4", U"fnDeriv");
    replaceAll(s, U"\u220F", U"fnProduct");
    replaceAll(s, U"\u2211", U"fnSum");
    replaceAll(s, U"\u0192", U"fnEval");
    replaceAll(s, U"[ans]", U"[VRE]");
    if (options.percentOfSums) rewritePercentOfSums(s);
    return Utf8Of(s);
}

