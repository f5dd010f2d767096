// The real roots of a polynomial with exact rational coefficients, each to
// the digits the solver shows, every one of them the root's own: the roots
// are isolated by Sturm sequences and narrowed by bisection in exact
// rationals until the shown decimal is settled, with no rounding anywhere.
//
//   std::vector<equation::ShownRoot> roots = equation::RealRoots({1, 0, -2});
//   roots[1].decimal;  // "1.414213562373"
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

namespace equation {

struct ShownRoot {
    std::string decimal;  // as ShownDecimal writes it
    double value = 0;     // the shown decimal's nearest double
};

// coefficients from the highest power down, the first not zero. Ascending,
// each root as often as it divides the polynomial; none for a constant.
std::vector<ShownRoot> RealRoots(const std::vector<mpq_class>& coefficients);

// Yun's square-free factorisation of the polynomial (coefficients from the
// highest power down): entry k holds the monic factor, highest power first,
// whose roots divide it k + 1 times (a constant where there are none).
std::vector<std::vector<mpq_class>> SquareFreeParts(const std::vector<mpq_class>& coefficients);

}  // namespace equation
