// The roots of a polynomial with exact rational coefficients that are not
// real, in conjugate pairs, each part to the digits the solver shows. The
// polynomial is split into its square-free factors in exact rationals, so
// every root the search meets is a simple one; the roots are then found
// together (Weierstrass' iteration) in 512-bit complex arithmetic, far past
// the fifteen digits any part shows.
//
//   std::vector<equation::ShownComplexRoot> roots = equation::NonRealRoots({1, 0, 0, -1});
//   roots[0].real;       // "-0.5"
//   roots[0].imaginary;  // "-0.866025403784"
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <vector>

namespace equation {

struct ShownComplexRoot {
    std::string real;       // as ShownDecimal writes them
    std::string imaginary;  // never "0"
};

// coefficients from the highest power down, the first not zero. Each root
// as often as it divides the polynomial, the one below the real axis first,
// by ascending real part; none when every root is real.
std::vector<ShownComplexRoot> NonRealRoots(const std::vector<mpq_class>& coefficients);

// Such a root as the calculator pages read it, "((re)+(im)*i)": the
// result line's text, which a copy of the roots takes.
std::string ComplexRootText(const ShownComplexRoot& root);
// The root of a ComplexRootText; none for any other text.
std::optional<ShownComplexRoot> ReadComplexRootText(const std::string& text);

// The root as the page shows it, as on paper: "-1-2i", "i", "0.5-i" (the
// parts as ShownDecimal writes them, a point for the decimal mark). What a
// copy of the root writes, and what the calculator pages read back.
std::string ComplexRootOnPaper(const ShownComplexRoot& root);
// The same as the picture draws it. `broken` sets the imaginary part on a
// line of its own, indented, for a root too wide for the page on one line.
std::string ComplexRootLatex(const ShownComplexRoot& root, bool broken);
// Where a broken root's second line begins (a root off the real axis, or
// a root written exactly and as a decimal).
inline constexpr const char* kRootBreak = "\\\\\\qquad";

}  // namespace equation
