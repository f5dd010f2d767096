/*
 * Solves n linear equations in n unknowns with rational numbers, reducing the left side to the
 * identity so that the last column becomes the solution.
 */
#include "equation/exact_linear_system.h"

#include <utility>

namespace equation {

// Each row holds n coefficients, then its right-hand side.
std::optional<std::vector<mpq_class>> SolveExactly(std::vector<std::vector<mpq_class>> rows) {
    const size_t n = rows.size();
    for (const std::vector<mpq_class>& row : rows)
        if (row.size() != n + 1) return std::nullopt;
    // Gauss-Jordan elimination: in exact arithmetic any non-zero pivot will
    // do, and a column with none makes A singular.
    for (size_t column = 0; column < n; ++column) {
        size_t pivot = column;
        while (pivot < n && rows[pivot][column] == 0) ++pivot;
        if (pivot == n) return std::nullopt;
        std::swap(rows[pivot], rows[column]);
        // Must be a copy: the loop turns the pivot itself into 1, and the entries after it would
        // then be divided by 1.
        const mpq_class top = rows[column][column];
        for (mpq_class& value : rows[column]) value /= top;
        for (size_t i = 0; i < n; ++i) {
            if (i == column || rows[i][column] == 0) continue;
            const mpq_class factor = rows[i][column];
            for (size_t j = column; j <= n; ++j) rows[i][j] -= factor * rows[column][j];
        }
    }
    std::vector<mpq_class> solution;
    for (const std::vector<mpq_class>& row : rows) solution.push_back(row[n]);
    return solution;
}

}  // namespace equation
