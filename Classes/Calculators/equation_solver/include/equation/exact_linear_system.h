// A square linear system solved in exact rationals: the solution of
// A x = b with no rounding, so that a fraction shown is the value itself.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <vector>

namespace equation {

// rows[i] holds the coefficients of row i followed by its right-hand side
// (n rows of n + 1 values). The one solution, or nothing when A is singular.
std::optional<std::vector<mpq_class>> SolveExactly(std::vector<std::vector<mpq_class>> rows);

}  // namespace equation
