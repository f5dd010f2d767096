// Calculate: the one call through which the calculator views evaluate a whole
// expression text. The result lands in register 0.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"

namespace {

// Register 0 before a new result: a matrix it holds is released first.
void ClearResultRegister(REG& reg) {
    if (reg.nType == kValueMatrix) std::free(reg.nsVal.pData);
    std::memset(&reg, 0, sizeof reg);
}

}  // namespace

REG ZorvexCore::Calculate(const char* expr, int mode, int radix) {
    REG& result = m_registers[0];
    if (GetError() != 0) return result;
    ClearResultRegister(result);
    if (expr == nullptr || strnlen(expr, kWorkTextSize) >= static_cast<std::size_t>(kWorkTextSize)) {
        m_nError = kErrSyntax;  // longer than the work text: refused, never cut
        return result;
    }

    // Every integral, derivative and root in the text shares one budget.
    const engine_detail::CalculusBudget budget;
    switch (mode) {
        case 0: {
            char work[kWorkTextSize];
            std::strcpy(work, expr);  // fits: checked above
            if (!SubstituteSpecialFunctions(work, radix)) break;
            int status = 0;
            const ComplexQ value = EvaluateExpression(work, &status, nullptr, nullptr, radix);
            if (GetError() != 0) break;
            result.dblVal = value.r;
            result.imgVal = value.i;
            result.nType = qiszero(&value.i) ? kValueReal : kValueComplex;
            break;
        }
        case 1: {
            REG matrixResult = EvaluateMatrixExpression(expr);
            // The evaluator may have used register 0 on its way; its array is
            // released unless it is the result's own.
            if (!(result.nType == kValueMatrix && result.nsVal.pData == matrixResult.nsVal.pData)) {
                ClearResultRegister(result);
            }
            result = matrixResult;
            break;
        }
        default: break;
    }
    return result;
}
