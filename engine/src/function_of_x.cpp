// The function-of-x evaluator: an expression in one free variable, evaluated
// in complex doubles through the complex double table. The graph evaluates one
// expression at hundreds of points per frame, so the postfix form is compiled
// once into resolved steps and reused while the same text comes again.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/zorvex_core.h"

namespace {

constexpr double kPiD = 3.141592653589793;
constexpr double kED = 2.718281828459045;
constexpr double kPlotImaginaryBound = 1e-8;
constexpr double kStoredImaginaryBound = 1e-16;

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// The whole token reads as a decimal number (digits, point, exponent).
bool ReadDecimal(std::string_view token, double* value) {
    if (token.empty() || !((token[0] >= '0' && token[0] <= '9') || token[0] == '.')) return false;
    for (char c : token) {
        if (!IsNumberChar(c)) return false;
    }
    const std::string text(token);
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

std::string LowerCase(const char* text) {
    std::string s = text != nullptr ? text : "";
    ToLowerCase(s.data());
    return s;
}

}  // namespace

const ComplexFunctionEntry* ZorvexCore::FindComplexFunctionQuietly(const char* name) {
    for (const ComplexFunctionEntry& row : ComplexFunctionTable) {
        if (std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

bool ZorvexCore::IsCompiledFor(const char* expr, const char* varName, int radix) const {
    const CompiledFunction& c = m_compiledFunction;
    if (!c.valid || m_szCompiledText[0] == '\0' || c.radix != radix) return false;
    if (c.hasVariable != (varName != nullptr)) return false;
    if (varName != nullptr && c.variableName != varName) return false;
    return c.source == expr;
}

bool ZorvexCore::CompileFunction(const char* expr, const char* varName, int radix) {
    const std::size_t length = strnlen(expr, kWorkTextSize);
    if (length >= static_cast<std::size_t>(kWorkTextSize)) {
        m_nError = kErrSyntax;  // longer than the work text: refused, never cut
        return false;
    }
    char work[kTokenTextSize] = {};
    std::memcpy(work, expr, length);
    if (!Tokenize(work, radix, varName) || !CheckSyntax(work)) {
        m_nError = kErrSyntax;
        return false;
    }

    CompiledFunction& c = m_compiledFunction;
    c.valid = false;
    c.steps.clear();
    const std::string variable = LowerCase(varName);
    std::string_view rest(work);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view view = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        if (view.empty()) continue;
        const std::string token(view);

        CompiledStep step{CompiledStep::kUnknown, nullptr, {0, 0}};
        double number = 0;
        if (const ComplexFunctionEntry* entry = FindComplexFunctionQuietly(token.c_str())) {
            step.kind = entry->operation != nullptr ? CompiledStep::kFunction : CompiledStep::kUnknown;
            step.entry = entry;
        } else if (token == "(") {
            step.kind = CompiledStep::kOpen;
        } else if (token == ")") {
            step.kind = CompiledStep::kClose;
        } else if (ReadDecimal(view, &number)) {
            step = {CompiledStep::kConstant, nullptr, {number, 0}};
        } else if (varName != nullptr && token == variable) {
            step.kind = CompiledStep::kVariable;
        } else if (token == "pi") {
            step = {CompiledStep::kConstant, nullptr, {kPiD, 0}};
        } else if (token == "e") {
            step = {CompiledStep::kConstant, nullptr, {kED, 0}};
        } else if (token == "i") {
            step = {CompiledStep::kConstant, nullptr, {0, 1}};
        }
        c.steps.push_back(step);
    }

    c.source.assign(expr, length);
    c.hasVariable = varName != nullptr;
    c.variableName = varName != nullptr ? varName : "";
    c.radix = radix;
    c.valid = true;
    std::memcpy(m_szCompiledText, work, sizeof m_szCompiledText);
    m_pszCachedExpression = c.source.c_str();
    return true;
}

ComplexD ZorvexCore::RunCompiledFunction(int* status, double x) {
    // The operand array and the group bases of one evaluation. Entries never
    // need more room than their operands had, so only pushes are checked.
    ComplexD operands[kMaxOperands];
    int bases[kMaxOperands];
    int count = 0;
    int depth = 0;
    const ComplexFunctionEntry* lastFunction = nullptr;
    const ComplexD failed{0, 0};

    auto push = [&](ComplexD value) {
        if (std::isnan(value.x)) {
            m_nError = kErrOutOfRange;
            return false;
        }
        if (count >= kMaxOperands) {
            m_nError = kErrSyntax;  // more operands at once than the evaluator holds
            return false;
        }
        operands[count++] = value;
        return true;
    };

    bool ok = true;
    for (const CompiledStep& step : m_compiledFunction.steps) {
        switch (step.kind) {
            case CompiledStep::kFunction:
                lastFunction = step.entry;
                (this->*step.entry->operation)(operands, &count, depth > 0 ? bases[depth - 1] : 0);
                ok = GetError() == 0;
                break;
            case CompiledStep::kOpen:
                if (depth >= kMaxOperands) {
                    m_nError = kErrSyntax;
                    ok = false;
                } else {
                    bases[depth++] = count;
                }
                break;
            case CompiledStep::kClose:
                if (depth > 0) --depth;
                break;
            case CompiledStep::kConstant:
                ok = push(step.value);
                break;
            case CompiledStep::kVariable:
                ok = push({x, 0});
                break;
            case CompiledStep::kUnknown:
                m_nError = kErrSyntax;  // register names and the like are no operands here
                ok = false;
                break;
        }
        if (!ok) break;
    }
    // Like a lookup per token, the last function met names the pending function.
    if (lastFunction != nullptr) {
        std::memset(m_szPendingFunction, 0, sizeof m_szPendingFunction);
        std::strncpy(m_szPendingFunction, lastFunction->name, sizeof m_szPendingFunction - 1);
    }
    if (!ok) return failed;
    if (count != 1) {
        // Nothing, or more than one value left: part of the text was not used.
        m_nError = kErrSyntax;
        return failed;
    }
    if (status != nullptr) *status = 1;
    return operands[0];
}

ComplexD ZorvexCore::EvaluateComplexAt(const char* expr, int* status, const char* varName, double x,
                                       int radix) {
    const ComplexD zero{0, 0};
    if (GetError() != 0) return zero;
    if (expr == nullptr) {
        m_nError = kErrSyntax;
        return zero;
    }
    if (!IsCompiledFor(expr, varName, radix) && !CompileFunction(expr, varName, radix)) return zero;
    return RunCompiledFunction(status, x);
}

double ZorvexCore::EvaluateWithBound(const char* expr, double x, double imaginaryBound) {
    int status = 0;
    const ComplexD r = EvaluateComplexAt(expr, &status, m_pszVariableName, x, 10);
    if (GetError() != 0) return 0;
    if (std::fabs(r.y) > imaginaryBound) {
        m_nError = kErrComplexNotSupported;
        return 0;
    }
    return r.x;
}

double ZorvexCore::EvaluateAt(double x, const char* expr) {
    if (expr == nullptr || expr[0] == '\0') return 0;
    return EvaluateWithBound(expr, x, kPlotImaginaryBound);
}

double ZorvexCore::EvaluateStored(double x) {
    if (m_pszCachedExpression == nullptr) {
        m_nError = kErrSyntax;
        return 0;
    }
    // The field may point at a caller's text or at the compiled copy itself;
    // take the text before anything is recompiled. The cache is keyed by
    // contents, so an unchanged text is safely reused.
    const std::string text = m_pszCachedExpression;
    return EvaluateWithBound(text.c_str(), x, kStoredImaginaryBound);
}
