// Matrix algebra on registers: determinant, inverse, product, the row-echelon
// reduction and what the eigenvector search reads of a reduced matrix. Plain
// dense algorithms in doubles; the thresholds are absolute.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/zorvex_core.h"
#include "matrix_detail.h"

using namespace engine_detail;

namespace {

constexpr double kProductZero = 1e-12;      // product entries below it are 0
constexpr double kEliminationZero = 1e-8;   // reduced entries below it are 0
constexpr double kLostPivot = 1e-300;       // running determinant below it: failure
constexpr double kDeterminantZero = 1e-10;  // determinants below it are 0

}  // namespace

namespace engine_detail {

double EliminationDeterminant(const REG* a, bool* lostPivot) {
    *lostPivot = false;
    const int n = a->nsVal.n;
    // Rows are reached through pointers so that an exchange swaps two pointers.
    std::vector<double> copy(a->nsVal.pData, a->nsVal.pData + EntryCount(a));
    std::vector<double*> row(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) row[i] = copy.data() + static_cast<std::size_t>(i) * n;

    double d = 1;
    for (int i = 0; i + 1 < n; ++i) {
        // Partial pivoting: the first row with the largest magnitude strictly
        // above the diagonal entry's.
        int pivot = -1;
        double largest = std::fabs(row[i][i]);
        for (int r = i + 1; r < n; ++r) {
            if (std::fabs(row[r][i]) > largest) {
                largest = std::fabs(row[r][i]);
                pivot = r;
            }
        }
        if (pivot >= 0) {
            std::swap(row[i], row[pivot]);
            d = -d;
        }
        const double p = row[i][i];
        d *= p;
        if (std::fabs(d) < kLostPivot) {
            *lostPivot = true;
            return 0;
        }
        for (int l = i + 1; l < n; ++l) row[i][l] *= 1 / p;
        for (int k = i + 1; k < n; ++k) {
            const double f = row[k][i];
            for (int l = i + 1; l < n; ++l) row[k][l] -= row[i][l] * f;
        }
    }
    // The last pivot is not tested: a zero there just gives 0.
    d *= row[n - 1][n - 1];
    return std::fabs(d) < kDeterminantZero ? 0 : d;
}

}  // namespace engine_detail

double ZorvexCore::Determinant(const REG* a) {
    if (!IsSquareMatrix(a)) {
        m_nError = kErrDeterminant;
        return 0;
    }
    bool lostPivot = false;
    const double d = EliminationDeterminant(a, &lostPivot);
    if (lostPivot) m_nError = kErrDeterminant;
    return d;
}

int ZorvexCore::InvertMatrix(REG* a) {
    // Determinant reports -44 for a matrix it cannot reduce, non-square ones included.
    if (Determinant(a) == 0 || !IsSquareMatrix(a)) return 0;
    const int n = a->nsVal.n;
    std::vector<int> used(static_cast<std::size_t>(n), 0);
    std::vector<int> pivotRowOf(static_cast<std::size_t>(n), 0);
    std::vector<int> pivotColOf(static_cast<std::size_t>(n), 0);

    // Gauss-Jordan elimination with full pivoting, in place.
    for (int s = 0; s < n; ++s) {
        double big = 0;
        int pr = -1;
        int pc = -1;
        for (int j = 0; j < n; ++j) {
            if (used[j] != 0) continue;
            for (int k = 0; k < n; ++k) {
                if (used[k] != 0) continue;
                if (pr < 0) pr = j, pc = k;  // some pivot even when every entry is NaN
                if (std::fabs(At(a, j, k)) >= big) {
                    big = std::fabs(At(a, j, k));
                    pr = j;
                    pc = k;
                }
            }
        }
        if (pr < 0) return 0;
        ++used[pc];
        if (pr != pc) {
            for (int l = 0; l < n; ++l) std::swap(At(a, pr, l), At(a, pc, l));
        }
        pivotRowOf[s] = pr;
        pivotColOf[s] = pc;
        const double p = At(a, pc, pc);
        if (p == 0) return 0;  // left partly transformed
        At(a, pc, pc) = 1;
        for (int l = 0; l < n; ++l) At(a, pc, l) *= 1 / p;
        for (int j = 0; j < n; ++j) {
            if (j == pc) continue;
            const double f = At(a, j, pc);
            At(a, j, pc) = 0;
            for (int l = 0; l < n; ++l) At(a, j, l) -= At(a, pc, l) * f;
        }
    }
    for (int s = n - 1; s >= 0; --s) {
        if (pivotRowOf[s] == pivotColOf[s]) continue;
        for (int i = 0; i < n; ++i) std::swap(At(a, i, pivotRowOf[s]), At(a, i, pivotColOf[s]));
    }
    return 1;
}

bool engine_detail::MatrixProduct(const REG* a, const REG* b, REG* out) {
    // Built aside first: out may be one of the operands.
    REG product{};
    if (!IsMatrix(a) || !IsMatrix(b) || a->nsVal.n != b->nsVal.m ||
        !MakeMatrix(&product, a->nsVal.m, b->nsVal.n)) {
        ClearRegister(out);
        return false;
    }
    const int rows = a->nsVal.m;
    const int cols = b->nsVal.n;
    const int inner = a->nsVal.n;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            double sum = 0;
            for (int k = 0; k < inner; ++k) sum += At(a, i, k) * At(b, k, j);
            At(&product, i, j) = std::fabs(sum) < kProductZero ? 0 : sum;
        }
    }
    ClearRegister(out);
    *out = product;
    return true;
}

void ZorvexCore::MultiplyMatrices(const REG* a, const REG* b, REG* out) {
    if (!MatrixProduct(a, b, out)) m_nError = kErrMatrixMultiplication;
}

int ZorvexCore::IsSymmetricMatrix(const REG* a) {
    if (!IsSquareMatrix(a)) return 0;
    const int n = a->nsVal.n;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (At(a, i, j) != At(a, j, i)) return 0;
        }
    }
    return 1;
}

void ZorvexCore::EliminateEntry(REG* a, int row, int col) {
    if (!IsMatrix(a) || row < 1 || row >= a->nsVal.m || col < 0 || col >= a->nsVal.n) return;
    const int n = a->nsVal.n;
    for (int p = col; p < row; ++p) {
        if (At(a, p, col) == 0) continue;
        const double f = At(a, row, col) / At(a, p, col);
        for (int j = 0; j < n; ++j) {
            At(a, row, j) -= At(a, p, j) * f;
            if (std::fabs(At(a, row, j)) < kEliminationZero) At(a, row, j) = 0;
        }
        return;
    }
    // No usable pivot above: move the row up one place.
    for (int j = 0; j < n; ++j) std::swap(At(a, row, j), At(a, row - 1, j));
}

void ZorvexCore::RowEchelonReduce(REG* a) {
    if (!IsMatrix(a)) return;
    for (int col = 0; col < a->nsVal.n; ++col) {
        for (int row = a->nsVal.m - 1; row > col; --row) EliminateEntry(a, row, col);
    }
}

int ZorvexCore::CountNonZeroRows(const REG* a) {
    if (!IsMatrix(a)) return 0;
    int count = 0;
    for (int i = 0; i < a->nsVal.m; ++i) {
        for (int j = 0; j < a->nsVal.n; ++j) {
            if (At(a, i, j) != 0) {
                ++count;
                break;
            }
        }
    }
    return count;
}

int ZorvexCore::CountNonZeroColumns(const REG* a) {
    if (!IsMatrix(a)) return 0;
    int count = 0;
    for (int j = 0; j < a->nsVal.n; ++j) {
        for (int i = 0; i < a->nsVal.m; ++i) {
            if (At(a, i, j) != 0) {
                ++count;
                break;
            }
        }
    }
    return count;
}

int ZorvexCore::FindFirstZeroRow(const REG* a) {
    if (!IsMatrix(a)) return -1;
    for (int i = 0; i < a->nsVal.m; ++i) {
        bool zero = true;
        for (int j = 0; j < a->nsVal.n && zero; ++j) zero = At(a, i, j) == 0;
        if (zero) return i;
    }
    return -1;
}

int ZorvexCore::SplitAtFirstZeroRow(const REG* a, REG* left, REG* right) {
    ClearRegister(left);
    ClearRegister(right);
    if (!IsMatrix(a)) return 0;
    int r = FindFirstZeroRow(a);
    if (r == 0) return 0;
    if (r < 0) r = a->nsVal.m;
    const int n = a->nsVal.n;
    // The pivot block needs r columns; a taller matrix cannot be split so.
    if (r > n || !MakeMatrix(left, r, r)) return 0;
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < r; ++j) At(left, i, j) = At(a, i, j);
    }
    // No free columns: right stays the real value 0 (it has no columns).
    if (r == n) return 1;
    if (!MakeMatrix(right, r, n - r)) {
        ClearRegister(left);
        return 0;
    }
    for (int i = 0; i < r; ++i) {
        for (int j = r; j < n; ++j) At(right, i, j - r) = At(a, i, j);
    }
    return 1;
}
