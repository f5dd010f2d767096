// The matrix-mode evaluator behind Calculate mode 1: postfix tokens over a
// stack of registers, numbers and register names as operands, the matrix
// operators of MatrixOperatorTable, and the rewriting of "solve(" calls.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/zorvex_core.h"
#include "matrix_detail.h"

using namespace engine_detail;

namespace {

constexpr char kSolveCall[] = "solve(";

// The evaluator's stack and the count saved at each open parenthesis.
struct MatrixStack {
    REG entries[kStackCapacity];
    int bases[kStackCapacity];
};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Index just past the ";" that ends the first argument of a call whose "("
// ends at `from`, or npos. The parenthesis depth starts at 0.
std::size_t FindArgumentSeparator(const std::string& text, std::size_t from) {
    int depth = 0;
    for (std::size_t k = from; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ';' && depth == 0) return k;
    }
    return std::string::npos;
}

// Index of the ")" that closes the call, scanning from `from` at depth 0.
std::size_t FindClosingParenthesis(const std::string& text, std::size_t from) {
    int depth = 0;
    for (std::size_t k = from; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return k;
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

void ZorvexCore::RewriteSolveCalls(char* text) {
    if (GetError() != 0 || text == nullptr) return;
    std::string s(text, strnlen(text, kWorkTextSize));
    for (std::size_t at = s.find(kSolveCall); at != std::string::npos; at = s.find(kSolveCall)) {
        const std::size_t firstBegin = at + std::strlen(kSolveCall);
        const std::size_t separator = FindArgumentSeparator(s, firstBegin);
        if (separator == std::string::npos) {
            m_nError = kErrSyntax;
            return;
        }
        const std::size_t close = FindClosingParenthesis(s, separator + 1);
        if (close == std::string::npos) {
            m_nError = kErrSyntax;
            return;
        }
        s = s.substr(0, at) + "inv(" + s.substr(firstBegin, separator - firstBegin) + ")*(" +
            s.substr(separator + 1, close - separator - 1) + ")" + s.substr(close + 1);
    }
    // The rewrite keeps the length, so the text always fits its buffer; the
    // test guards against a caller's unterminated text all the same.
    if (s.size() >= static_cast<std::size_t>(kWorkTextSize)) {
        m_nError = kErrSyntax;
        return;
    }
    std::memcpy(text, s.c_str(), s.size() + 1);
}

void ZorvexCore::SetScalarRegister(int index, const QNumber* value) {
    if (index < 0 || index >= kRegisterCount) return;
    FreeRegisterAt(index);
    if (value != nullptr) m_registers[index].dblVal = *value;
}

bool ZorvexCore::PushRegister(REG* stack, int* count, const REG* value) {
    if (*count < 0 || *count >= kStackCapacity) {
        m_nError = kErrSyntax;  // more operands at once than the stack holds
        return false;
    }
    REG* entry = &stack[*count];
    std::memset(entry, 0, sizeof *entry);
    if (IsMatrix(value)) {
        if (!CopyRegister(value, entry)) {
            m_nError = kErrOutOfRange;
            return false;
        }
        // Operators read only a matrix's entries or a scalar's real part.
        std::memset(&entry->dblVal, 0, sizeof entry->dblVal);
        std::memset(&entry->imgVal, 0, sizeof entry->imgVal);
    } else {
        entry->nType = value->nType == kValueMatrix ? std::uint8_t{kValueReal} : value->nType;
        entry->dblVal = value->dblVal;
    }
    ++*count;
    return true;
}

bool ZorvexCore::PushScalar(REG* stack, int* count, double value) {
    REG scalar{};
    DoubleToQ(&value, &scalar.dblVal);
    return PushRegister(stack, count, &scalar);
}

void ZorvexCore::FreeRegisterStack(REG* stack, int* count) {
    while (*count > 0) {
        --*count;
        FreeRegister(&stack[*count]);
    }
}

REG ZorvexCore::EvaluateMatrixExpression(const char* expr) {
    if (GetError() == 0) RunMatrixExpression(expr);
    // The value moves out of register 0: the caller owns its array.
    REG result = m_registers[0];
    std::memset(&m_registers[0], 0, sizeof m_registers[0]);
    return result;
}

bool ZorvexCore::RunMatrixExpression(const char* expr) {
    if (expr == nullptr || strnlen(expr, kWorkTextSize) >= static_cast<std::size_t>(kWorkTextSize)) {
        m_nError = kErrSyntax;  // longer than the work text: refused, never cut
        return false;
    }
    char work[kTokenTextSize] = {};
    std::strcpy(work, expr);
    RewriteSolveCalls(work);
    if (GetError() != 0) return false;
    if (!Tokenize(work, 10, nullptr) || !CheckSyntax(work)) {
        m_nError = kErrSyntax;
        return false;
    }

    // Zero-filled, so that an empty walk leaves the real value 0 at the bottom.
    std::unique_ptr<MatrixStack, FreeDeleter> holder(
        static_cast<MatrixStack*>(std::calloc(1, sizeof(MatrixStack))));
    if (!holder) {
        m_nError = kErrOutOfRange;
        return false;
    }
    REG* stack = holder->entries;
    int count = 0;
    int depth = 0;
    bool reachedEnd = true;

    std::string_view rest(work);
    while (!rest.empty() && reachedEnd) {
        const std::size_t blank = rest.find(' ');
        const std::string token(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        if (token.empty()) continue;

        if (const MatrixOperatorEntry* entry = FindMatrixOperator(token.c_str())) {
            const int first = depth > 0 ? holder->bases[depth - 1] : 0;
            if (entry->operation == nullptr) {
                m_nError = kErrSyntax;
            } else {
                (this->*entry->operation)(stack, &count, first);
            }
            reachedEnd = GetError() == 0;
            continue;
        }
        if (token == "(") {
            if (depth >= kStackCapacity) {
                m_nError = kErrSyntax;
                reachedEnd = false;
            } else {
                holder->bases[depth++] = count;
            }
            continue;
        }
        if (token == ")") {
            if (depth > 0) --depth;
            continue;
        }
        char* end = nullptr;
        const double number = std::strtod(token.c_str(), &end);
        if (end != token.c_str()) {
            if (!std::isfinite(number)) {
                m_nError = kErrInfiniteResult;
                reachedEnd = false;
            } else {
                reachedEnd = PushScalar(stack, &count, number);
            }
            continue;
        }
        const int reg = FindRegisterByName(token.c_str());
        if (reg < 0) {
            m_nError = kErrSyntax;
            reachedEnd = false;
            continue;
        }
        reachedEnd = PushRegister(stack, &count, &m_registers[reg]);
    }

    if (reachedEnd && count > 1) {
        m_nError = kErrSyntax;  // values left unused: part of the text was not read
        reachedEnd = false;
    }
    if (reachedEnd) {
        // The bottom entry is the value; with nothing pushed it is the zero
        // entry the stack was created with.
        REG* result = &stack[0];
        if (IsMatrix(result)) {
            SetMatrixRegister(0, result->nsVal.m, result->nsVal.n, result->nsVal.pData);
        } else {
            SetScalarRegister(0, &result->dblVal);
        }
    }
    FreeRegisterStack(stack, &count);
    FreeRegister(&stack[0]);
    return reachedEnd && GetError() == 0;
}
