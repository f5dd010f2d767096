// A check of the closed-form roots of degrees 3 and 4 against the
// polynomial itself. The closed formulas are evaluated through long chains of
// complex powers, and a few coefficient sets (several equal roots, or real
// roots found only through a complex intermediate that cancels badly) lose
// real roots or report wrong ones. Every reported root is polished by Newton
// steps at full precision and kept only when it is one of the polynomial's
// real roots; real roots still missing, or shown fewer times than they
// divide the polynomial, are then put into free slots.
//
// The real roots themselves come from the derivatives: between two
// neighbouring real roots of p' the polynomial is monotonic, so each such
// interval holds at most one root, found by bisection; a root of p' where p
// vanishes is a multiple root. Repeated roots are thus found as accurately as
// simple ones.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "roots_detail.h"

using namespace engine_detail;

namespace {

using Real = long double;

// A distinct real root and how many times it divides the polynomial.
struct RealRoot {
    Real value;
    int multiplicity;
};

// Coefficients highest power first.
using Polynomial = std::vector<Real>;

Real Evaluate(const Polynomial& p, Real x) {
    Real sum = 0;
    for (Real c : p) sum = sum * x + c;
    return sum;
}

// The sum of |coefficient| |x|^power: the size of the terms whose
// cancellation leaves p(x), and so the scale of its rounding error.
Real TermScale(const Polynomial& p, Real x) {
    Real sum = 0;
    const Real ax = std::fabs(x);
    for (Real c : p) sum = sum * ax + std::fabs(c);
    return sum;
}

bool VanishesAt(const Polynomial& p, Real x) {
    return std::fabs(Evaluate(p, x)) <= 64 * LDBL_EPSILON * TermScale(p, x);
}

Polynomial Derivative(const Polynomial& p) {
    Polynomial d;
    const std::size_t degree = p.size() - 1;
    for (std::size_t k = 0; k < degree; ++k) d.push_back(p[k] * static_cast<Real>(degree - k));
    return d;
}

// The root in (lo, hi) of a polynomial that is monotonic there and changes
// sign, to the last bit.
Real Bisect(const Polynomial& p, Real lo, Real hi) {
    const bool risingAtLo = Evaluate(p, lo) < 0;
    for (int step = 0; step < 256; ++step) {
        const Real mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        const Real value = Evaluate(p, mid);
        if (value == 0) return mid;
        if ((value < 0) == risingAtLo) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo + (hi - lo) / 2;
}

std::vector<RealRoot> NonZeroRealRootsOf(Polynomial p);

// The distinct real roots of p, ascending, with their multiplicities.
std::vector<RealRoot> RealRootsOf(Polynomial p) {
    while (!p.empty() && p.front() == 0) p.erase(p.begin());
    // x = 0 is divided out first: it is found exactly, at its multiplicity.
    // Left in, the relative test of VanishesAt can never accept it, since
    // every term of p shrinks to nothing with x.
    int zeroMultiplicity = 0;
    while (p.size() > 1 && p.back() == 0) {
        p.pop_back();
        ++zeroMultiplicity;
    }
    std::vector<RealRoot> roots = NonZeroRealRootsOf(p);
    if (zeroMultiplicity > 0) {
        roots.push_back({0, zeroMultiplicity});
        std::sort(roots.begin(), roots.end(), [](const RealRoot& x, const RealRoot& y) { return x.value < y.value; });
    }
    return roots;
}

// The real roots of p, whose constant term is not 0.
std::vector<RealRoot> NonZeroRealRootsOf(Polynomial p) {
    if (p.size() <= 1) return {};
    if (p.size() == 2) return {{-p[1] / p[0], 1}};

    // Every root lies within 1 + max |c_k / c_0| (Cauchy).
    Real bound = 0;
    for (std::size_t k = 1; k < p.size(); ++k) bound = std::max(bound, std::fabs(p[k] / p[0]));
    bound += 1;

    std::vector<RealRoot> roots;
    std::vector<Real> points{-bound};
    std::vector<bool> isRoot{false};
    for (const RealRoot& critical : RealRootsOf(Derivative(p))) {
        if (critical.value <= -bound || critical.value >= bound) continue;
        const bool root = VanishesAt(p, critical.value);
        if (root) roots.push_back({critical.value, critical.multiplicity + 1});
        points.push_back(critical.value);
        isRoot.push_back(root);
    }
    points.push_back(bound);
    isRoot.push_back(false);

    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        // A root at either end is the only one the monotonic stretch holds.
        if (isRoot[k] || isRoot[k + 1]) continue;
        const Real lo = Evaluate(p, points[k]);
        const Real hi = Evaluate(p, points[k + 1]);
        if ((lo < 0 && hi > 0) || (lo > 0 && hi < 0)) roots.push_back({Bisect(p, points[k], points[k + 1]), 1});
    }
    std::sort(roots.begin(), roots.end(), [](const RealRoot& x, const RealRoot& y) { return x.value < y.value; });
    return roots;
}

Real RealFromQ(const QNumber& q) {
    char text[64];
    qtoasc(&q, text, 24);
    return std::strtold(text, nullptr);
}

QNumber QFromReal(Real x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.22Le", x);
    QNumber q;
    asctoq(text, &q);
    return q;
}

// p(x) and p'(x) at full precision.
void EvaluateQ(const std::vector<QNumber>& p, const QNumber& x, QNumber* value, QNumber* slope) {
    QNumber v = kQZero;
    QNumber d = kQZero;
    for (const QNumber& c : p) {
        d = QAdd(QMultiply(d, x), v);
        v = QAdd(QMultiply(v, x), c);
    }
    *value = v;
    *slope = d;
}

QNumber Magnitude(QNumber q) {
    qabsolute(&q);
    return q;
}

// A few Newton steps, each kept only when it makes |p| smaller.
QNumber Polish(const std::vector<QNumber>& p, QNumber x) {
    for (int step = 0; step < 8; ++step) {
        QNumber value, slope;
        EvaluateQ(p, x, &value, &slope);
        if (qiszero(&value) || qiszero(&slope)) break;
        const QNumber next = QSubtract(x, QDivide(value, slope));
        QNumber nextValue, nextSlope;
        EvaluateQ(p, next, &nextValue, &nextSlope);
        const QNumber before = Magnitude(value);
        const QNumber after = Magnitude(nextValue);
        if (qcompare(&after, &before) >= 0) break;
        x = next;
    }
    return x;
}

// |p(x)| small beside the terms that make it up.
bool ResidualIsSmall(const std::vector<QNumber>& p, const QNumber& x) {
    QNumber value, slope;
    EvaluateQ(p, x, &value, &slope);
    QNumber scale = kQZero;
    const QNumber ax = Magnitude(x);
    for (const QNumber& c : p) scale = QAdd(QMultiply(scale, ax), Magnitude(c));
    const QNumber limit = QMultiply(scale, QFromDouble(1e-12));
    const QNumber residual = Magnitude(value);
    return qcompare(&residual, &limit) <= 0;
}

// Whether a reported value stands for the real root r.
bool StandsFor(Real reported, Real r) { return std::fabs(reported - r) <= 1e-6L * std::max<Real>(1, std::fabs(r)); }

}  // namespace

int ZorvexCore::CheckRealRoots(const char* coefficients, int degree, char* const* texts, int flags) {
    std::vector<std::string> slots;
    if (!SplitCoefficients(coefficients, &slots, static_cast<std::size_t>(degree) + 1) ||
        slots.size() != static_cast<std::size_t>(degree) + 1) {
        return flags;
    }
    std::vector<QNumber> exact;
    Polynomial p;
    for (const std::string& slot : slots) {
        ClearError();
        int status = 0;
        const ComplexQ zero = ComplexZero();
        const ComplexQ value = EvaluateExpression(slot.c_str(), &status, m_pszVariableName, &zero, 10);
        // Complex coefficients are beyond this check: the formulas stand alone.
        if (GetError() != 0 || status != 1 || !qiszero(&value.i)) return flags;
        exact.push_back(value.r);
        p.push_back(RealFromQ(value.r));
        if (!std::isfinite(p.back())) return flags;
    }
    ClearError();
    if (qiszero(&exact.front())) return flags;

    const std::vector<RealRoot> roots = RealRootsOf(p);
    std::vector<int> uses(roots.size(), 0);
    std::vector<int> slotRoot(static_cast<std::size_t>(degree), -1);

    // Each reported root, polished, must be a root of the polynomial, and a
    // root is reported no more often than it divides the polynomial.
    for (int k = 0; k < degree; ++k) {
        if ((flags & (1 << k)) == 0) continue;
        flags &= ~(1 << k);
        QNumber reported;
        asctoq(texts[k], &reported);
        const Real value = RealFromQ(reported);
        for (std::size_t r = 0; r < roots.size(); ++r) {
            if (!StandsFor(value, roots[r].value) || uses[r] >= roots[r].multiplicity) continue;
            if (!ResidualIsSmall(exact, Polish(exact, reported))) break;
            ++uses[r];
            slotRoot[static_cast<std::size_t>(k)] = static_cast<int>(r);
            flags |= 1 << k;
            break;
        }
    }
    // Real roots not reported, or reported fewer times than they divide the
    // polynomial, go into the slots left free: a root of multiplicity k is
    // shown k times.
    for (std::size_t r = 0; r < roots.size(); ++r) {
        for (int k = 0; k < degree && uses[r] < roots[r].multiplicity; ++k) {
            if (flags & (1 << k)) continue;
            slotRoot[static_cast<std::size_t>(k)] = static_cast<int>(r);
            flags |= 1 << k;
            ++uses[r];
        }
    }
    // Every kept root is written again from its polished value.
    for (int k = 0; k < degree; ++k) {
        const int r = slotRoot[static_cast<std::size_t>(k)];
        if (r < 0) continue;
        QNumber value = Polish(exact, QFromReal(roots[static_cast<std::size_t>(r)].value));
        if (IsBelowTolerance(value)) qzero(&value);
        WriteRootText(texts[k], ComplexReal(value));
    }
    ClearError();
    return flags;
}
