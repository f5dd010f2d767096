// The thirteen matrix-mode operators. Each works on the evaluator's register
// stack above the group's base, builds its result in register 0 and pushes a
// copy of it in place of its operands ("inv", "orth" and "tri" transform the
// top in place instead). On failure the error is set and the stack is left for
// the evaluator to free.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/zorvex_core.h"
#include "matrix_detail.h"

using namespace engine_detail;

namespace {

constexpr double kSameEigenvalue = 1e-15;  // eigenvalues closer than this share vectors
constexpr double kNullSpaceZero = 1e-8;    // relative: pivots below it are free variables

bool IsScalar(const REG* r) { return !IsMatrix(r); }

bool SameShape(const REG* a, const REG* b) { return a->nsVal.m == b->nsVal.m && a->nsVal.n == b->nsVal.n; }

// A register released when it goes out of scope.
struct WorkRegister {
    REG reg{};
    WorkRegister() = default;
    WorkRegister(const WorkRegister&) = delete;
    WorkRegister& operator=(const WorkRegister&) = delete;
    ~WorkRegister() { ClearRegister(&reg); }
    REG* get() { return &reg; }
};

// A basis of the null space of the n x n row-major matrix m: reduced
// row-echelon form with partial pivoting, then one vector per free column,
// that variable set to 1. Entries below the tolerance (scaled to the
// matrix's largest entry) count as 0, as in the row-echelon reduction.
std::vector<std::vector<double>> NullSpaceBasis(std::vector<double> m, int n) {
    auto at = [&](int i, int j) -> double& { return m[static_cast<std::size_t>(i) * n + j]; };
    double largest = 1;
    for (double x : m) largest = std::max(largest, std::fabs(x));
    const double tolerance = kNullSpaceZero * largest;

    std::vector<int> pivotColumn;
    std::vector<char> isPivot(static_cast<std::size_t>(n), 0);
    int row = 0;
    for (int col = 0; col < n && row < n; ++col) {
        int best = row;
        for (int i = row + 1; i < n; ++i) {
            if (std::fabs(at(i, col)) > std::fabs(at(best, col))) best = i;
        }
        if (!(std::fabs(at(best, col)) >= tolerance)) continue;  // a free variable
        for (int j = 0; j < n; ++j) std::swap(at(row, j), at(best, j));
        const double pivot = at(row, col);
        for (int j = 0; j < n; ++j) at(row, j) /= pivot;
        for (int i = 0; i < n; ++i) {
            if (i == row) continue;
            const double f = at(i, col);
            if (f == 0) continue;
            for (int j = 0; j < n; ++j) at(i, j) -= at(row, j) * f;
        }
        pivotColumn.push_back(col);
        isPivot[col] = 1;
        ++row;
    }
    std::vector<std::vector<double>> basis;
    for (int free = 0; free < n; ++free) {
        if (isPivot[free] != 0) continue;
        std::vector<double> v(static_cast<std::size_t>(n), 0.0);
        v[free] = 1;
        for (std::size_t r = 0; r < pivotColumn.size(); ++r) v[pivotColumn[r]] = -at(static_cast<int>(r), free);
        basis.push_back(std::move(v));
    }
    return basis;
}

}  // namespace

bool ZorvexCore::HasMatrixOperands(const int* count, int first, int arity) {
    if (*count - first < arity) {
        m_nError = kErrSyntax;
        return false;
    }
    return true;
}

bool ZorvexCore::ReplaceMatrixOperands(REG* stack, int* count, int arity, const REG* result) {
    for (int k = 0; k < arity; ++k) {
        --*count;
        FreeRegister(&stack[*count]);
    }
    return PushRegister(stack, count, result);
}

int ZorvexCore::MatrixEntryAdd(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 2)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    const REG* left = &stack[*count - 2];
    const REG* right = &stack[*count - 1];
    if (IsMatrix(left) && IsMatrix(right) && SameShape(left, right)) {
        if (!CopyRegister(right, r0)) return FailMatrix(kErrMatrixAddition);
        for (std::size_t k = 0; k < EntryCount(r0); ++k) r0->nsVal.pData[k] += left->nsVal.pData[k];
    } else if (IsScalar(left) && IsScalar(right)) {
        qadd(&left->dblVal, &right->dblVal, &r0->dblVal);
    } else {
        m_nError = kErrMatrixAddition;
        return 0;
    }
    return ReplaceMatrixOperands(stack, count, 2, r0) ? 1 : 0;
}

int ZorvexCore::MatrixEntrySubtract(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    if (*count - first == 1) {
        // A lone operand in its group: negation.
        const REG* x = &stack[*count - 1];
        if (IsMatrix(x)) {
            if (!CopyRegister(x, r0)) return FailMatrix(kErrMatrixSubtraction);
            for (std::size_t k = 0; k < EntryCount(r0); ++k) r0->nsVal.pData[k] = 0 - r0->nsVal.pData[k];
        } else {
            const QNumber zero = kQZero;
            qsub(&x->dblVal, &zero, &r0->dblVal);
        }
        return ReplaceMatrixOperands(stack, count, 1, r0) ? 1 : 0;
    }
    const REG* left = &stack[*count - 2];
    const REG* right = &stack[*count - 1];
    if (IsMatrix(left) && IsMatrix(right) && SameShape(left, right)) {
        if (!CopyRegister(left, r0)) return FailMatrix(kErrMatrixSubtraction);
        for (std::size_t k = 0; k < EntryCount(r0); ++k) r0->nsVal.pData[k] -= right->nsVal.pData[k];
    } else if (IsScalar(left) && IsScalar(right)) {
        qsub(&right->dblVal, &left->dblVal, &r0->dblVal);  // left - right
    } else {
        m_nError = kErrMatrixSubtraction;
        return 0;
    }
    return ReplaceMatrixOperands(stack, count, 2, r0) ? 1 : 0;
}

int ZorvexCore::MatrixEntryMultiply(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 2)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    const REG* left = &stack[*count - 2];
    const REG* right = &stack[*count - 1];
    if (IsMatrix(left) && IsMatrix(right)) {
        if (!MatrixProduct(left, right, r0)) return FailMatrix(kErrMatrixMultiplication);
    } else if (IsMatrix(left) || IsMatrix(right)) {
        const REG* matrix = IsMatrix(left) ? left : right;
        const REG* scalar = IsMatrix(left) ? right : left;
        double factor = 0;
        QToDouble(&scalar->dblVal, &factor);
        if (!CopyRegister(matrix, r0)) return FailMatrix(kErrMatrixMultiplication);
        for (std::size_t k = 0; k < EntryCount(r0); ++k) r0->nsVal.pData[k] *= factor;
    } else {
        qmul(&left->dblVal, &right->dblVal, &r0->dblVal);
    }
    return ReplaceMatrixOperands(stack, count, 2, r0) ? 1 : 0;
}

int ZorvexCore::MatrixEntryDivide(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 2)) return 0;
    FreeRegister(&m_registers[0]);
    // left / right = left * inverse(right).
    MatrixEntryInvert(stack, count, *count - 1);
    if (m_nError != 0) return 0;
    return MatrixEntryMultiply(stack, count, first);
}

int ZorvexCore::MatrixEntryInvert(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    FreeRegister(&m_registers[0]);
    REG* top = &stack[*count - 1];
    if (IsMatrix(top)) {
        // Whatever failed inside (a zero or lost determinant, a zero pivot,
        // the shape), the operator reports the inversion error.
        if (!IsSquareMatrix(top) || InvertMatrix(top) == 0) {
            m_nError = kErrMatrixInversion;
            return 0;
        }
        return 1;
    }
    if (top->nType == kValueComplex) {
        m_nError = kErrMatrixInversion;
        return 0;
    }
    if (qiszero(&top->dblVal)) {
        m_nError = kErrDivision;
        return 0;
    }
    const QNumber one = kQOne;
    qdiv(&top->dblVal, &one, &top->dblVal);  // 1 / x
    return 1;
}

int ZorvexCore::MatrixEntryTranspose(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    const REG* top = &stack[*count - 1];
    if (!IsMatrix(top) || !MakeMatrix(r0, top->nsVal.n, top->nsVal.m)) {
        m_nError = kErrMatrixTransformation;
        return 0;
    }
    for (int i = 0; i < top->nsVal.m; ++i) {
        for (int j = 0; j < top->nsVal.n; ++j) At(r0, j, i) = At(top, i, j);
    }
    return ReplaceMatrixOperands(stack, count, 1, r0) ? 1 : 0;
}

int ZorvexCore::MatrixEntryDeterminant(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    const REG* top = &stack[*count - 1];
    if (!IsSquareMatrix(top)) {
        m_nError = kErrDeterminant;
        return 0;
    }
    // Unlike Determinant, a lost pivot here simply means the value 0.
    bool lostPivot = false;
    const double d = EliminationDeterminant(top, &lostPivot);
    DoubleToQ(&d, &r0->dblVal);
    return ReplaceMatrixOperands(stack, count, 1, r0) ? 1 : 0;
}

int ZorvexCore::MatrixEntryEigenvalues(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    const REG* top = &stack[*count - 1];
    if (!IsSquareMatrix(top) || !MakeMatrix(r0, top->nsVal.m, 1)) {
        m_nError = kErrEigenvector;  // eigenvalues exist for square matrices only
        return 0;
    }
    EigenValues(top->nsVal.pData, r0->nsVal.pData, top->nsVal.m);
    return ReplaceMatrixOperands(stack, count, 1, r0) ? 1 : 0;
}

bool ZorvexCore::EigenvectorColumns(const REG* a, REG* out) {
    const int n = a->nsVal.n;
    if (!MakeMatrix(out, n, n)) return FailMatrix(kErrEigenvector) != 0;
    if (n == 1) {
        // Any non-zero number is an eigenvector of a 1 x 1 matrix; [0] has 1.
        At(out, 0, 0) = At(a, 0, 0) != 0 ? At(a, 0, 0) : 1;
        return true;
    }
    std::vector<double> lambda(static_cast<std::size_t>(n));
    EigenValues(a->nsVal.pData, lambda.data(), n);
    std::vector<char> handled(static_cast<std::size_t>(n), 0);  // one flag per eigenvalue
    std::vector<double> shifted(a->nsVal.pData, a->nsVal.pData + EntryCount(a));
    int column = 0;
    for (int p = 0; p < n; ++p) {
        if (handled[p] != 0) continue;
        for (int q = p + 1; q < n; ++q) {
            if (std::fabs(lambda[q] - lambda[p]) < kSameEigenvalue) handled[q] = 1;
        }
        std::copy(a->nsVal.pData, a->nsVal.pData + EntryCount(a), shifted.begin());
        for (int i = 0; i < n; ++i) shifted[static_cast<std::size_t>(i) * n + i] -= lambda[p];
        const std::vector<std::vector<double>> basis = NullSpaceBasis(shifted, n);
        // An eigenvalue without a vector (an inexact or complex one), or
        // eigenvalues that were not told apart yielding more vectors than the
        // result has columns: no eigenvector matrix.
        if (basis.empty() || column + static_cast<int>(basis.size()) > n) {
            m_nError = kErrEigenvector;
            return false;
        }
        for (const std::vector<double>& vector : basis) {
            for (int i = 0; i < n; ++i) At(out, i, column) = vector[i];
            ++column;
        }
    }
    if (column != n) {
        m_nError = kErrEigenvector;  // a defective matrix: too few eigenvectors
        return false;
    }
    return true;
}

int ZorvexCore::MatrixEntryEigenvectors(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    const REG* top = &stack[*count - 1];
    if (!IsSquareMatrix(top)) {
        m_nError = kErrEigenvector;
        return 0;
    }
    if (!EigenvectorColumns(top, r0)) {
        // The error is set; any partial result is dropped.
        FreeRegister(r0);
        return 0;
    }
    --*count;
    FreeRegister(&stack[*count]);
    OrthonormalizeColumns(r0);
    if (m_nError != 0) return 0;
    return PushRegister(stack, count, r0) ? 1 : 0;
}

int ZorvexCore::MatrixEntryRank(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    REG* r0 = &m_registers[0];
    FreeRegister(r0);
    REG* top = &stack[*count - 1];
    if (!IsMatrix(top)) {
        m_nError = kErrRank;
        return 0;
    }
    RowEchelonReduce(top);
    const double rank = std::min(CountNonZeroRows(top), CountNonZeroColumns(top));
    DoubleToQ(&rank, &r0->dblVal);
    return ReplaceMatrixOperands(stack, count, 1, r0) ? 1 : 0;
}

int ZorvexCore::MatrixEntryDiagonalize(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    FreeRegister(&m_registers[0]);
    if (IsSymmetricMatrix(&stack[*count - 1]) == 0) {
        m_nError = kErrNonSymmetricMatrix;
        return 0;
    }
    // D = V^T (A V) with V the orthonormal eigenvectors of A.
    WorkRegister original;
    WorkRegister product;
    WorkRegister diagonal;
    if (!CopyRegister(&stack[*count - 1], original.get())) return FailMatrix(kErrEigenvector);
    MatrixEntryEigenvectors(stack, count, *count - 1);
    if (m_nError != 0) return 0;
    MultiplyMatrices(original.get(), &stack[*count - 1], product.get());
    if (m_nError != 0) return 0;
    MatrixEntryTranspose(stack, count, *count - 1);
    if (m_nError != 0) return 0;
    MultiplyMatrices(&stack[*count - 1], product.get(), diagonal.get());
    if (m_nError != 0) return 0;
    return ReplaceMatrixOperands(stack, count, 1, diagonal.get()) ? 1 : 0;
}

int ZorvexCore::MatrixEntryOrthonormalize(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    FreeRegister(&m_registers[0]);
    OrthonormalizeColumns(&stack[*count - 1]);
    return m_nError == 0 ? 1 : 0;
}

int ZorvexCore::MatrixEntryTriangular(REG* stack, int* count, int first) {
    if (!HasMatrixOperands(count, first, 1)) return 0;
    FreeRegister(&m_registers[0]);
    REG* top = &stack[*count - 1];
    if (!IsMatrix(top)) {
        m_nError = kErrRank;
        return 0;
    }
    RowEchelonReduce(top);
    return 1;
}
