// The expression evaluator: runs the postfix tokens over an operand array,
// calling the extended-precision function table for operators and functions.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// digits [. digits] [e [+-] digits], with at least one digit before the
// exponent: the decimal texts the number kit reads.
bool IsDecimalNumber(std::string_view t) {
    std::size_t i = 0;
    int digits = 0;
    while (i < t.size() && IsDecimalDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDecimalDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        int exponentDigits = 0;
        while (i < t.size() && IsDecimalDigit(t[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == t.size();
}

std::vector<std::string_view> SplitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    tokens.reserve(64);
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        std::string_view token = text.substr(0, blank);
        if (!token.empty()) tokens.push_back(token);
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
    }
    return tokens;
}

}  // namespace

ComplexQ ZorvexCore::EvaluateExpression(const char* expr, int* status, const char* varName,
                                        const ComplexQ* varValue, int radix) {
    const ComplexQ zero = ComplexZero();
    if (GetError() != 0) return zero;
    if (expr == nullptr || strnlen(expr, kWorkTextSize) >= static_cast<std::size_t>(kWorkTextSize)) {
        m_nError = kErrSyntax;  // longer than the work text: refused, never cut
        return zero;
    }
    // The tokens take more room than the text: a blank between every two.
    // Each call its own buffer: an operand's function may evaluate again.
    const std::unique_ptr<char[]> work(new char[kTokenTextSize]);
    std::strcpy(work.get(), expr);  // fits: checked above
    if (!Tokenize(work.get(), radix, varName) || !CheckSyntax(work.get())) {
        m_nError = kErrSyntax;
        return zero;
    }

    std::string variable = varName != nullptr ? varName : "";
    ToLowerCase(variable.data());

    const std::vector<std::string_view> tokens = SplitTokens(work.get());
    // Never more operands than tokens, and never more than the evaluator holds.
    const std::size_t capacity = std::min<std::size_t>(std::max<std::size_t>(tokens.size(), 1), kMaxOperands);
    // Short texts, the usual ones, keep their operands on the stack.
    constexpr std::size_t kInlineOperands = 32;
    ComplexQ inlineOperands[kInlineOperands];
    std::unique_ptr<ComplexQ[]> heapOperands;
    if (capacity > kInlineOperands) heapOperands.reset(new ComplexQ[capacity]);
    ComplexQ* const operands = heapOperands ? heapOperands.get() : inlineOperands;
    int count = 0;
    std::vector<int> bases;  // operand count at each open parenthesis
    bases.reserve(16);

    char token[kWorkTextSize];
    for (std::string_view view : tokens) {
        std::memcpy(token, view.data(), view.size());
        token[view.size()] = '\0';

        if (const QFunctionEntry* entry = FindQFunction(token)) {
            const int first = bases.empty() ? 0 : bases.back();
            // A power overflows where every other operation does: beyond the
            // kit's range, which the views show in E notation.
            RunQEntry(entry, operands, &count, first);
            if (GetError() != 0) return zero;
            continue;
        }
        if (view == "(") {
            if (bases.size() >= static_cast<std::size_t>(kMaxOperands)) {
                m_nError = kErrSyntax;
                return zero;
            }
            bases.push_back(count);
            continue;
        }
        if (view == ")") {
            if (!bases.empty()) bases.pop_back();
            continue;
        }

        // An operand. A kit fault left by an earlier number text is forgotten.
        ClearError();
        ComplexQ value = zero;
        int reg = -1;
        if (IsDecimalNumber(view)) {
            asctoq(token, &value.r);
            // A number beyond the kit's range would go on as the largest value;
            // stop with the kit's overflow code instead (a tiny one is just 0).
            if (qerrorcode() == kQOverflow) return zero;
        } else if (!variable.empty() && view == variable) {
            if (varValue != nullptr) value.r = varValue->r;
        } else if (view == "pi") {
            value.r = kQPi;
        } else if (view == "e") {
            value.r = kQE;
        } else if (view == "i") {
            value.i = kQOne;
        } else if ((reg = FindRegisterByName(token)) >= 0 && m_registers[reg].nType != kValueMatrix) {
            value.r = m_registers[reg].dblVal;
            value.i = m_registers[reg].imgVal;
        } else {
            m_nError = kErrSyntax;  // unknown token, or a matrix register
            return zero;
        }
        if (count >= static_cast<int>(capacity)) {
            m_nError = kErrSyntax;  // more operands at once than the evaluator holds
            return zero;
        }
        operands[count++] = value;
    }
    if (count != 1) {
        // Nothing, or more than one value left: part of the text was not used.
        m_nError = kErrSyntax;
        return zero;
    }
    if (status != nullptr) *status = 1;
    return operands[0];
}
