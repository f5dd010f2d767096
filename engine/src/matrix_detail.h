// Small helpers over matrix registers shared by the matrix algebra and the
// matrix-mode operators. Matrix arithmetic is IEEE double throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/value_types.h"

namespace engine_detail {

// Largest number of entries one matrix may hold (128 MB of doubles). A product
// or a register beyond it is refused rather than left to exhaust memory.
constexpr std::size_t kMaxMatrixEntries = std::size_t{1} << 24;
constexpr int kMaxMatrixDimension = 65535;  // the register's 16-bit fields

inline bool IsMatrix(const REG* r) { return r != nullptr && r->nType == kValueMatrix && r->nsVal.pData != nullptr; }

inline bool IsSquareMatrix(const REG* r) { return IsMatrix(r) && r->nsVal.m == r->nsVal.n; }

inline std::size_t EntryCount(const REG* r) {
    return static_cast<std::size_t>(r->nsVal.m) * static_cast<std::size_t>(r->nsVal.n);
}

inline double& At(REG* r, int i, int j) { return r->nsVal.pData[static_cast<std::size_t>(i) * r->nsVal.n + j]; }
inline double At(const REG* r, int i, int j) { return r->nsVal.pData[static_cast<std::size_t>(i) * r->nsVal.n + j]; }

inline bool FitsMatrix(long long rows, long long cols) {
    return rows >= 1 && cols >= 1 && rows <= kMaxMatrixDimension && cols <= kMaxMatrixDimension &&
           static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) <= kMaxMatrixEntries;
}

// Releases what reg owns; it becomes the real value 0.
inline void ClearRegister(REG* reg) {
    if (reg == nullptr) return;
    if (reg->nType == kValueMatrix && reg->nsVal.pData != nullptr) std::free(reg->nsVal.pData);
    std::memset(reg, 0, sizeof *reg);
}

// reg (released first) becomes a zero-filled rows x cols matrix. False, with
// reg the real value 0, when the size is out of range or memory runs out.
inline bool MakeMatrix(REG* reg, long long rows, long long cols) {
    ClearRegister(reg);
    if (!FitsMatrix(rows, cols)) return false;
    auto* data = static_cast<double*>(std::calloc(static_cast<std::size_t>(rows * cols), sizeof(double)));
    if (data == nullptr) return false;
    reg->nType = kValueMatrix;
    reg->nsVal.m = static_cast<std::uint16_t>(rows);
    reg->nsVal.n = static_cast<std::uint16_t>(cols);
    reg->nsVal.pData = data;
    return true;
}

// dst (released first) becomes an independent copy of src: a matrix gets its
// own array. False when the copy of a matrix could not be allocated.
inline bool CopyRegister(const REG* src, REG* dst) {
    if (src == dst) return true;
    if (IsMatrix(src)) {
        if (!MakeMatrix(dst, src->nsVal.m, src->nsVal.n)) return false;
        std::memcpy(dst->nsVal.pData, src->nsVal.pData, EntryCount(src) * sizeof(double));
        dst->dblVal = src->dblVal;
        dst->imgVal = src->imgVal;
        return true;
    }
    ClearRegister(dst);
    *dst = *src;
    if (dst->nType == kValueMatrix) dst->nType = kValueReal;  // a matrix without data is 0
    dst->nsVal = non_scalar{0, 0, nullptr};
    return true;
}

}  // namespace engine_detail

namespace engine_detail {

// The determinant of a square matrix by elimination with partial pivoting.
// *lostPivot is set (and 0 returned) when the running product falls below
// 1e-300 before the last pivot; results below 1e-10 in magnitude are 0.
double EliminationDeterminant(const REG* a, bool* lostPivot);

// out = a * b (out may be a or b). Entries below 1e-12 in magnitude are 0.
// False, with out the real value 0, for non-matrices, mismatched shapes or a
// product too large to hold.
bool MatrixProduct(const REG* a, const REG* b, REG* out);

}  // namespace engine_detail
