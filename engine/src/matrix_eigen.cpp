// Eigenvalues by orthogonal (simultaneous) iteration, and the Gram-Schmidt
// orthonormalisation of matrix columns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/zorvex_core.h"
#include "matrix_detail.h"

using namespace engine_detail;

namespace {

constexpr int kEigenIterations = 300;        // fixed: there is no convergence test
constexpr double kVanishingNorm = 1e-16;     // a column this short is replaced
constexpr double kDependentColumn = 1e-12;   // squared norm below it: dependent

using Square = std::vector<double>;  // n x n, row-major

// out = x * y for n x n matrices.
void MultiplySquare(const Square& x, const Square& y, Square& out, int n) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double sum = 0;
            for (int k = 0; k < n; ++k) sum += x[i * n + k] * y[k * n + j];
            out[i * n + j] = sum;
        }
    }
}

// Classical Gram-Schmidt on the columns of b into q. The projections are taken
// with the unreduced columns of b; a column that vanishes is replaced by a unit
// vector made orthogonal to the columns before it.
void OrthonormalizeBasis(const Square& b, Square& q, int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) v[k] = b[k * n + i];
        for (int j = 0; j < i; ++j) {
            double s = 0;
            for (int k = 0; k < n; ++k) s += q[k * n + j] * b[k * n + i];
            for (int k = 0; k < n; ++k) v[k] -= s * q[k * n + j];
        }
        double norm = 0;
        for (double x : v) norm += x * x;
        norm = std::sqrt(norm);
        if (norm == 0 || norm <= kVanishingNorm) {
            for (int k = 0; k < n; ++k) v[k] = k == i ? 1 : 0;
            for (int k = 0; k < i; ++k) {
                const double s = q[i * n + k];
                for (int r = 0; r < n; ++r) v[r] -= s * q[r * n + k];
            }
            norm = 0;
            for (double x : v) norm += x * x;
            norm = std::sqrt(norm);
        }
        for (int k = 0; k < n; ++k) q[k * n + i] = v[k] / norm;
    }
}

}  // namespace

void ZorvexCore::EigenValues(const double* a, double* values, int n) {
    if (a == nullptr || values == nullptr || n < 1) return;
    const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    Square matrix(a, a + size);
    Square q(size, 0.0);
    for (int i = 0; i < n; ++i) q[i * n + i] = 1;
    Square b(size);
    for (int iteration = 0; iteration < kEigenIterations; ++iteration) {
        MultiplySquare(matrix, q, b, n);
        OrthonormalizeBasis(b, q, n);
    }
    // T = (Q^T A) Q; its diagonal holds the eigenvalues.
    Square qt(size);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) qt[i * n + j] = q[j * n + i];
    }
    Square qta(size);
    MultiplySquare(qt, matrix, qta, n);
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += qta[i * n + k] * q[k * n + i];
        values[i] = sum;
    }
}

void ZorvexCore::OrthonormalizeColumns(REG* a) {
    if (!IsMatrix(a)) {
        m_nError = kErrLinearIndependence;  // no columns to work on
        return;
    }
    const int m = a->nsVal.m;
    const int n = a->nsVal.n;
    std::vector<double> w(EntryCount(a), 0.0);
    std::vector<double> v(static_cast<std::size_t>(m));
    auto W = [&](int i, int j) -> double& { return w[static_cast<std::size_t>(i) * n + j]; };

    double s = 0;
    for (int i = 0; i < m; ++i) s += At(a, i, 0) * At(a, i, 0);
    if (std::fabs(s) < kDependentColumn) {
        m_nError = kErrLinearIndependence;
        return;
    }
    for (int i = 0; i < m; ++i) W(i, 0) = At(a, i, 0) / std::sqrt(s);

    for (int j = 1; j < n; ++j) {
        std::fill(v.begin(), v.end(), 0.0);
        for (int k = 0; k < j; ++k) {
            double d = 0;
            for (int i = 0; i < m; ++i) d += At(a, i, j) * W(i, k);
            for (int i = 0; i < m; ++i) v[i] -= W(i, k) * d;
        }
        s = 0;
        for (int i = 0; i < m; ++i) {
            W(i, j) = At(a, i, j) + v[i];
            s += W(i, j) * W(i, j);
        }
        if (std::fabs(s) < kDependentColumn) {
            m_nError = kErrLinearIndependence;
            return;
        }
        for (int i = 0; i < m; ++i) W(i, j) /= std::sqrt(s);
    }
    std::memcpy(a->nsVal.pData, w.data(), w.size() * sizeof(double));
}
