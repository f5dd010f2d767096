// Differentiation of an expression text by rules: the text is split at the
// operator that the infix evaluator applies last, the rule of that operator
// combines the derivatives of the parts, and parts without such an operator
// are differentiated numerically.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// Deeper splits are differentiated numerically: just as right, and the
// recursion stays shallow however long the text.
constexpr int kMaxRuleDepth = 64;
thread_local int t_ruleDepth = 0;

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Skips leading blanks and removes parentheses that enclose the whole text
// (trailing blanks aside).
void Prepare(char* text) {
    while (true) {
        std::size_t start = 0;
        while (text[start] == ' ') ++start;
        if (start > 0) std::memmove(text, text + start, std::strlen(text + start) + 1);
        std::size_t end = std::strlen(text);
        while (end > 0 && text[end - 1] == ' ') --end;
        if (end < 2 || text[0] != '(' || text[end - 1] != ')') return;
        // The "(" at 0 must close exactly at end - 1.
        int depth = 0;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '(') ++depth;
            else if (text[i] == ')') --depth;
            if (depth == 0 && i + 1 < end) return;
        }
        text[end - 1] = '\0';
        std::memmove(text, text + 1, std::strlen(text + 1) + 1);
    }
}

// Positions of the text that lie outside all parentheses.
std::string DepthZeroMask(std::string_view text) {
    std::string mask(text.size(), '0');
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (depth == 0) mask[i] = '1';
        if (text[i] == ')' && depth > 0) --depth;
    }
    return mask;
}

// A "+" or "-" that belongs to a number's exponent, as in 2e-5.
bool IsExponentSign(std::string_view text, std::size_t i) {
    return i >= 2 && (text[i - 1] == 'e' || text[i - 1] == 'E') &&
           (std::isdigit(static_cast<unsigned char>(text[i - 2])) != 0 || text[i - 2] == '.');
}

QNumber Negate(const QNumber& a) { return QSubtract(kQZero, a); }

}  // namespace

ComplexQ ZorvexCore::Derivative(char* text, const char* variable, const QNumber* x) {
    RadiansScope radians(*this);
    const ComplexQ zero = ComplexZero();
    if (GetError() != 0) return zero;
    Prepare(text);
    const std::string whole(text);
    const std::string mask = DepthZeroMask(whole);

    // Work texts of the parts; each is evaluated or differentiated by itself.
    auto part = [&](std::size_t from, std::size_t length) {
        auto buffer = std::make_unique<char[]>(kWorkTextSize);
        std::memset(buffer.get(), 0, kWorkTextSize);
        std::memcpy(buffer.get(), whole.data() + from, std::min(length, whole.size() - from));
        return buffer;
    };
    bool failed = false;
    auto value = [&](char* p) {
        if (failed) return kQZero;
        m_pszCachedExpression = p;
        m_pszVariableName = variable;
        const ComplexQ v = EvaluateAtValue(x);
        failed = GetError() != 0;
        return v.r;
    };
    auto derivative = [&](char* p) {
        if (failed) return kQZero;
        const ComplexQ d = Derivative(p, variable, x);
        failed = GetError() != 0;
        return d.r;
    };
    auto finish = [&](const QNumber& r) { return failed ? zero : ComplexReal(r); };
    auto numeric = [&]() {
        m_pszCachedExpression = text;
        m_pszVariableName = variable;
        return NumericDerivative(x);
    };

    if (t_ruleDepth >= kMaxRuleDepth) return numeric();
    ++t_ruleDepth;
    struct DepthGuard {
        ~DepthGuard() { --t_ruleDepth; }
    } guard;

    // Sum rule: the first "+" or "-" after the start; v keeps a "-" sign.
    for (std::size_t i = 1; i < whole.size(); ++i) {
        if (mask[i] != '1' || (whole[i] != '+' && whole[i] != '-') || IsExponentSign(whole, i)) continue;
        auto u = part(0, i);
        auto v = whole[i] == '-' ? part(i, whole.size() - i) : part(i + 1, whole.size() - i - 1);
        const QNumber du = derivative(u.get());
        const QNumber dv = derivative(v.get());
        return finish(QAdd(du, dv));
    }
    // A leading sign applies to everything after it (-x^2 is -(x^2)).
    if (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) {
        auto rest = part(1, whole.size() - 1);
        const QNumber d = derivative(rest.get());
        return finish(whole[0] == '-' ? Negate(d) : d);
    }
    // Product rule at the first "*".
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (mask[i] != '1' || whole[i] != '*') continue;
        auto u = part(0, i);
        auto v = part(i + 1, whole.size() - i - 1);
        const QNumber du = derivative(u.get());
        const QNumber vx = value(v.get());
        const QNumber ux = value(u.get());
        const QNumber dv = derivative(v.get());
        return finish(QAdd(QMultiply(du, vx), QMultiply(ux, dv)));
    }
    // Quotient rule at the last "/": a/b/c is (a/b)/c.
    for (std::size_t i = whole.size(); i-- > 0;) {
        if (mask[i] != '1' || whole[i] != '/') continue;
        auto u = part(0, i);
        auto v = part(i + 1, whole.size() - i - 1);
        const QNumber du = derivative(u.get());
        const QNumber vx = value(v.get());
        const QNumber ux = value(u.get());
        const QNumber dv = derivative(v.get());
        const QNumber numerator = QSubtract(QMultiply(du, vx), QMultiply(ux, dv));
        return finish(QDivide(QDivide(numerator, vx), vx));
    }
    // Powers and roots share one precedence and group from the left, so the
    // last of them is applied last.
    for (std::size_t i = whole.size(); i-- > 0;) {
        if (mask[i] != '1') continue;
        const bool power = whole[i] == '^';
        const bool root = !power && whole.compare(i, 4, "root") == 0 && (i == 0 || !IsNameChar(whole[i - 1])) &&
                          (i + 4 >= whole.size() || !IsNameChar(whole[i + 4]));
        if (!power && !root) continue;
        const std::size_t operatorLength = power ? 1 : 4;
        auto u = part(0, i);
        auto v = part(i + operatorLength, whole.size() - i - operatorLength);
        const QNumber ux = value(u.get());
        if (failed) return zero;
        if (qcompare(&ux, &kQZero) <= 0) break;  // no logarithm of the base: numerically
        const QNumber vx = value(v.get());
        const QNumber du = derivative(u.get());
        const QNumber dv = derivative(v.get());
        if (failed) return zero;
        if (power) {
            // (u^v)' = u^v (u' v / u + v' ln u)
            QNumber uv, lnu;
            qpow(&ux, &vx, &uv);
            qlog(&ux, &lnu);
            return finish(QMultiply(uv, QAdd(QDivide(QMultiply(du, vx), ux), QMultiply(dv, lnu))));
        }
        // u root v = v^(1/u): W (u v' / v - u' ln v) / u^2, W the whole value.
        auto all = part(0, whole.size());
        const QNumber w = value(all.get());
        QNumber lnv;
        qlog(&vx, &lnv);
        const QNumber inner = QSubtract(QDivide(QMultiply(ux, dv), vx), QMultiply(du, lnv));
        return finish(QDivide(QDivide(QMultiply(w, inner), ux), ux));
    }
    return numeric();
}
