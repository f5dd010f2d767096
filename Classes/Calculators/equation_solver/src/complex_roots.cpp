#include "equation/complex_roots.h"

#include <mpc.h>
#include <mpfr.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "equation/exact_numbers.h"
#include "equation/real_roots.h"

namespace equation {

namespace {

constexpr mpfr_prec_t kBits = 512;
// A part below the root's size by this many binary places is rounding left
// by the search, not a value: the real part of i. A few dozen places above
// the work precision's last, so a real part of 1e-81 beside an imaginary
// part of 1 (x^4 + 10^80 (x + 1)(x^2 + 1)) is still a value.
constexpr long kZeroPlaces = kBits - 48;
constexpr int kMostSteps = 20000;

// A complex work value that frees itself.
struct Complex {
    mpc_t z;
    Complex() { mpc_init2(z, kBits); mpc_set_ui(z, 0, MPC_RNDNN); }
    ~Complex() { mpc_clear(z); }
    Complex(const Complex& other) {
        mpc_init2(z, kBits);
        mpc_set(z, other.z, MPC_RNDNN);
    }
    Complex& operator=(const Complex& other) {
        mpc_set(z, other.z, MPC_RNDNN);
        return *this;
    }
};

// p(x) of the monic p (highest power first) by Horner's rule.
void Evaluate(const std::vector<Complex>& p, const Complex& x, Complex* out) {
    mpc_set_ui(out->z, 1, MPC_RNDNN);
    for (size_t k = 1; k < p.size(); ++k) {
        mpc_mul(out->z, out->z, x.z, MPC_RNDNN);
        mpc_add(out->z, out->z, p[k].z, MPC_RNDNN);
    }
}

// Every root of the square-free monic p (highest power first, degree >= 1),
// found together: each guess moves by p(z) / prod(z - other guesses) until
// no guess moves past the last places of the work precision.
std::vector<Complex> AllRoots(const std::vector<mpq_class>& monic) {
    const size_t n = monic.size() - 1;
    std::vector<Complex> p(monic.size());
    mpq_class bound = 0;  // Cauchy's: every root lies within 1 + max |a_k|
    for (size_t k = 0; k < monic.size(); ++k) {
        mpfr_set_q(mpc_realref(p[k].z), monic[k].get_mpq_t(), MPFR_RNDN);
        if (k > 0) bound = std::max(bound, mpq_class(abs(monic[k])));
    }
    bound += 1;
    // Guesses on a spiral inside the bound, none on the real axis and no
    // two alike.
    std::vector<Complex> z(n);
    Complex step;
    mpc_set_d_d(step.z, 0.4, 0.9, MPC_RNDNN);
    Complex power;
    mpc_set_ui(power.z, 1, MPC_RNDNN);
    mpfr_t radius;
    mpfr_init2(radius, kBits);
    mpfr_set_q(radius, bound.get_mpq_t(), MPFR_RNDN);
    for (size_t k = 0; k < n; ++k) {
        mpc_mul(power.z, power.z, step.z, MPC_RNDNN);
        mpc_mul_fr(z[k].z, power.z, radius, MPC_RNDNN);
    }
    Complex value, product, difference, change;
    mpfr_t size, moved;
    mpfr_init2(size, kBits);
    mpfr_init2(moved, kBits);
    for (int round = 0; round < kMostSteps; ++round) {
        bool settled = true;
        for (size_t k = 0; k < n; ++k) {
            Evaluate(p, z[k], &value);
            mpc_set_ui(product.z, 1, MPC_RNDNN);
            for (size_t j = 0; j < n; ++j) {
                if (j == k) continue;
                mpc_sub(difference.z, z[k].z, z[j].z, MPC_RNDNN);
                mpc_mul(product.z, product.z, difference.z, MPC_RNDNN);
            }
            if (mpc_cmp_si(product.z, 0) == 0) continue;
            mpc_div(change.z, value.z, product.z, MPC_RNDNN);
            mpc_sub(z[k].z, z[k].z, change.z, MPC_RNDNN);
            // Settled when the step is below the root's size by all but a
            // few of the work precision's places.
            mpc_abs(moved, change.z, MPFR_RNDN);
            mpc_abs(size, z[k].z, MPFR_RNDN);
            if (mpfr_zero_p(moved)) continue;
            if (mpfr_zero_p(size) || mpfr_get_exp(moved) > mpfr_get_exp(size) - (kBits - 16)) settled = false;
        }
        if (settled) break;
    }
    mpfr_clear(radius);
    mpfr_clear(size);
    mpfr_clear(moved);
    return z;
}

mpq_class Rational(mpfr_srcptr x) {
    mpq_class q;
    mpfr_get_q(q.get_mpq_t(), x);
    return q;
}

struct Found {
    mpq_class real;
    mpq_class imaginary;  // > 0
};

}  // namespace

std::vector<ShownComplexRoot> NonRealRoots(const std::vector<mpq_class>& coefficients) {
    std::vector<std::pair<Found, size_t>> found;  // each root above the axis, with its multiplicity
    const std::vector<std::vector<mpq_class>> parts = SquareFreeParts(coefficients);
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::vector<mpq_class>& part = parts[k];
        if (part.size() < 3) continue;  // degree 0 or 1: no root off the axis
        const size_t degree = part.size() - 1;
        const size_t real = RealRoots(part).size();
        if (real >= degree) continue;
        std::vector<Complex> roots = AllRoots(part);
        // The non-real roots are those farthest from the axis; the ones
        // above it stand for their pairs.
        std::sort(roots.begin(), roots.end(), [](const Complex& a, const Complex& b) {
            return mpfr_cmpabs(mpc_imagref(a.z), mpc_imagref(b.z)) > 0;
        });
        std::vector<Found> above;
        for (size_t r = 0; r < degree - real; ++r) {
            if (mpfr_sgn(mpc_imagref(roots[r].z)) <= 0) continue;
            mpfr_t size;
            mpfr_init2(size, kBits);
            mpc_abs(size, roots[r].z, MPFR_RNDN);
            const long floor = mpfr_get_exp(size) - kZeroPlaces;
            Found f{Rational(mpc_realref(roots[r].z)), Rational(mpc_imagref(roots[r].z))};
            if (mpfr_zero_p(mpc_realref(roots[r].z)) || mpfr_get_exp(mpc_realref(roots[r].z)) < floor) f.real = 0;
            mpfr_clear(size);
            above.push_back(std::move(f));
        }
        // Weierstrass' iteration keeps conjugates apart only to its last
        // places: exactly half lie above the axis.
        if (above.size() * 2 != degree - real) continue;
        for (Found& f : above) found.emplace_back(std::move(f), k + 1);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.real != b.first.real) return a.first.real < b.first.real;
        return a.first.imaginary < b.first.imaginary;
    });
    std::vector<ShownComplexRoot> shown;
    for (const auto& [root, multiplicity] : found) {
        const std::string real = ShownDecimal(root.real);
        const std::string imaginary = ShownDecimal(root.imaginary);
        for (size_t m = 0; m < multiplicity; ++m) {
            shown.push_back({real, "-" + imaginary});
            shown.push_back({real, imaginary});
        }
    }
    return shown;
}

std::string ComplexRootText(const ShownComplexRoot& root) {
    return "((" + root.real + ")+(" + root.imaginary + ")*i)";
}

std::optional<ShownComplexRoot> ReadComplexRootText(const std::string& text) {
    constexpr std::string_view kMiddle = ")+(", kEnd = ")*i)";
    if (text.rfind("((", 0) != 0 || text.size() < 2 + kMiddle.size() + kEnd.size() ||
        text.compare(text.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        return std::nullopt;
    const size_t middle = text.find(kMiddle);
    if (middle == std::string::npos) return std::nullopt;
    ShownComplexRoot root{text.substr(2, middle - 2),
                          text.substr(middle + kMiddle.size(), text.size() - kEnd.size() - middle - kMiddle.size())};
    if (root.real.empty() || root.imaginary.empty()) return std::nullopt;
    return root;
}

namespace {

// The root as on paper, `between` set between its two parts.
std::string Written(const ShownComplexRoot& root, std::string_view between) {
    const bool below = root.imaginary.front() == '-';
    const std::string size = below ? root.imaginary.substr(1) : root.imaginary;
    // A unit imaginary part is written i alone, as 1x is written x.
    const std::string imaginary = (size == "1" ? "" : size) + "i";
    if (root.real == "0") return (below ? "-" : "") + imaginary;
    return root.real + std::string(between) + (below ? "-" : "+") + imaginary;
}

}  // namespace

std::string ComplexRootOnPaper(const ShownComplexRoot& root) { return Written(root, ""); }

std::string ComplexRootLatex(const ShownComplexRoot& root, bool broken) {
    return Written(root, broken ? kRootBreak : "");
}

}  // namespace equation
