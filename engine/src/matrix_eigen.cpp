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

// Square matrices are n x n vectors. The iteration keeps Q and B by columns
// (entry [j * n + k] is row k of column j) so that every inner loop walks
// memory in order.
using Square = std::vector<double>;

// Classical Gram-Schmidt on the columns of b into q (both by columns). The
// projections are taken with the unreduced columns of b; a column that
// vanishes is replaced by a unit vector made orthogonal to the columns before
// it.
void OrthonormalizeBasis(const Square& b, Square& q, int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    const auto column = [n](const Square& m, int j) { return m.data() + static_cast<std::size_t>(j) * n; };
    for (int i = 0; i < n; ++i) {
        const double* bi = column(b, i);
        std::copy(bi, bi + n, v.begin());
        for (int j = 0; j < i; ++j) {
            const double* qj = column(q, j);
            double s = 0;
            for (int k = 0; k < n; ++k) s += qj[k] * bi[k];
            for (int k = 0; k < n; ++k) v[k] -= s * qj[k];
        }
        double norm = 0;
        for (double x : v) norm += x * x;
        norm = std::sqrt(norm);
        if (norm == 0 || norm <= kVanishingNorm) {
            std::fill(v.begin(), v.end(), 0.0);
            v[i] = 1;
            for (int k = 0; k < i; ++k) {
                const double* qk = column(q, k);
                const double s = qk[i];  // Q[i][k]
                for (int r = 0; r < n; ++r) v[r] -= s * qk[r];
            }
            norm = 0;
            for (double x : v) norm += x * x;
            norm = std::sqrt(norm);
        }
        double* qi = q.data() + static_cast<std::size_t>(i) * n;
        for (int k = 0; k < n; ++k) qi[k] = v[k] / norm;
    }
}

}  // namespace

void ZorvexCore::EigenValues(const double* a, double* values, int n) {
    if (a == nullptr || values == nullptr || n < 1) return;
    const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    Square q(size, 0.0);  // by columns
    for (int i = 0; i < n; ++i) q[static_cast<std::size_t>(i) * n + i] = 1;
    Square b(size);  // by columns
    for (int iteration = 0; iteration < kEigenIterations; ++iteration) {
        // B = A Q: entry (i, j) is row i of A times column j of Q.
        for (int j = 0; j < n; ++j) {
            const double* qj = q.data() + static_cast<std::size_t>(j) * n;
            double* bj = b.data() + static_cast<std::size_t>(j) * n;
            for (int i = 0; i < n; ++i) {
                const double* ai = a + static_cast<std::size_t>(i) * n;
                double sum = 0;
                for (int k = 0; k < n; ++k) sum += ai[k] * qj[k];
                bj[i] = sum;
            }
        }
        OrthonormalizeBasis(b, q, n);
    }
    // T = (Q^T A) Q; its diagonal holds the eigenvalues. Row i of Q^T A is
    // column i of Q times A.
    std::vector<double> row(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double* qi = q.data() + static_cast<std::size_t>(i) * n;
        std::fill(row.begin(), row.end(), 0.0);
        for (int l = 0; l < n; ++l) {
            const double f = qi[l];
            const double* al = a + static_cast<std::size_t>(l) * n;
            for (int k = 0; k < n; ++k) row[k] += f * al[k];
        }
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += row[k] * qi[k];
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
