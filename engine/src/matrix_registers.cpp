// Matrix storage of the registers: creating and releasing the arrays that
// matrix registers own.
#include <cstring>

#include "engine/zorvex_core.h"
#include "matrix_detail.h"

using namespace engine_detail;

void ZorvexCore::FreeRegister(REG* reg) { ClearRegister(reg); }

void ZorvexCore::FreeRegisterAt(int index) {
    if (index < 0 || index >= kRegisterCount) return;
    ClearRegister(&m_registers[index]);
}

void ZorvexCore::SetMatrixRegister(int index, int rows, int cols, const double* values) {
    if (index < 0 || index >= kRegisterCount) {
        m_nError = kErrOutOfRange;
        return;
    }
    REG* reg = &m_registers[index];
    if (!MakeMatrix(reg, rows, cols)) {
        m_nError = kErrOutOfRange;  // no such matrix: the register stays 0
        return;
    }
    if (values != nullptr) std::memcpy(reg->nsVal.pData, values, EntryCount(reg) * sizeof(double));
}
