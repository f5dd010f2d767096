// Brent's method on a bracketing interval: in doubles for the interest-rate
// and internal-rate-of-return searches (their model works in doubles), and in
// the kit's precision for "fnRoot".
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

// The double search runs to the last bit a double holds: bisection alone
// needs about 2100 steps from the widest bracket, interpolation far fewer.
constexpr int kIterations = 2200;
constexpr double kRelativeAccuracy = DBL_EPSILON;
constexpr double kAbsoluteAccuracy = DBL_MIN;
// The evaluation noise of f is taken as this fraction of its larger end
// value (or the evaluator's snap of tiny sums to 0, when larger); the sure
// width of a root is sought in steps of 2^kNoiseLadderBits.
constexpr int kNoiseBits = 320;
constexpr int kNoiseLadderBits = 3;

}  // namespace

double ZorvexCore::FindRootBracketed(double x1, double x2, RootFunction f) {
    const double lo = std::min(x1, x2);
    const double hi = std::max(x1, x2);
    ClearError();
    auto notFound = [this] {
        m_nError = kErrRootNotFound;
        return 0.0;
    };

    // An end point that is already a root is taken as it is.
    double fa = (this->*f)(lo);
    if (fa == 0) return lo;
    double fb = (this->*f)(hi);
    if (fb == 0) return hi;
    // A function that is not a number at an end brackets nothing (an
    // infinite value still tells its sign).
    if (std::isnan(fa) || std::isnan(fb) || fa * fb > 0) return notFound();

    double a = lo;
    double b = hi;
    double c = hi;
    double fc = fb;
    double d = 0;
    double e = 0;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol1 = 2 * kRelativeAccuracy * std::fabs(b) + 0.5 * kAbsoluteAccuracy;
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol1 || fb == 0) return b;
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            // Inverse quadratic interpolation, or the secant when only two
            // points are distinct.
            const double s = fb / fa;
            double p;
            double q;
            if (a == c) {
                p = 2 * xm * s;
                q = 1 - s;
            } else {
                const double qa = fa / fc;
                const double r = fb / fc;
                p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            p = std::fabs(p);
            if (2 * p < std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;  // interpolation failed: bisect
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol1 ? d : (xm < 0 ? -tol1 : tol1);
        fb = (this->*f)(b);
        if (std::isnan(fb)) return notFound();
    }
    return notFound();
}

double ZorvexCore::FindRootInPieces(double x1, double x2, RootFunction f) {
    double r = FindRootBracketed(x1, x2, f);
    if (GetError() == 0) return r;
    const double lo = std::min(x1, x2);
    const double hi = std::max(x1, x2);
    // Rates near zero are the likely ones: the pieces are tried from that end.
    const bool fromHigh = std::fabs(hi) <= std::fabs(lo);
    for (int pieces : {8, 64, 512}) {
        const double width = (hi - lo) / pieces;
        auto end = [&](int k) {
            if (k <= 0) return fromHigh ? hi : lo;
            if (k >= pieces) return fromHigh ? lo : hi;
            return fromHigh ? hi - k * width : lo + k * width;
        };
        double previous = (this->*f)(end(0));
        for (int k = 1; k <= pieces; ++k) {
            const double next = (this->*f)(end(k));
            const bool brackets = previous == 0 || next == 0 || (previous < 0) != (next < 0);
            if (brackets && !std::isnan(previous) && !std::isnan(next)) {
                r = FindRootBracketed(end(k - 1), end(k), f);
                if (GetError() == 0) return r;
            }
            previous = next;
        }
    }
    ClearError();
    m_nError = kErrRootNotFound;
    return 0;
}

ComplexQ ZorvexCore::FindRoot(const QNumber* x1, const QNumber* x2) {
    const ComplexQ zero = ComplexZero();
    ClearError();
    bool exhausted = false;
    const QFunction f = [&](const QNumber& x, QNumber* y) {
        if (!CalculusBudget::Spend()) {
            exhausted = true;
            return false;
        }
        ClearError();
        *y = EvaluateAtValue(&x).r;
        return GetError() == 0;
    };
    auto notFound = [&] {
        ClearError();
        m_nError = kErrRootNotFound;
        return zero;
    };
    QNumber a = *x1;
    QNumber b = *x2;
    if (QCompare(a, b) > 0) std::swap(a, b);
    QNumber fa, fb;
    // A function that cannot be evaluated at an end brackets nothing.
    if (!f(a, &fa) || !f(b, &fb)) return notFound();
    if (!qiszero(&fa) && !qiszero(&fb) && IsNegative(fa) == IsNegative(fb)) return notFound();
    QRoot root;
    if (!BrentRootQ(f, a, b, fa, fb, &root)) return notFound();
    // A sign change across a pole or a jump is no root: there the function
    // grows rather than vanishes.
    const QNumber smallestEnd = QCompare(QAbs(fa), QAbs(fb)) < 0 ? QAbs(fa) : QAbs(fb);
    if (QCompare(QAbs(root.fx), smallestEnd) > 0) return notFound();
    // How far the root is sure: where f leaves the noise of its evaluation
    // on both sides with opposite signs. A simple root is sure to about the
    // noise over the slope; a root of higher multiplicity to far less, and
    // no digit beyond that may be shown.
    const QNumber largestEnd = QCompare(QAbs(fa), QAbs(fb)) < 0 ? QAbs(fb) : QAbs(fa);
    QNumber noise = QMultiply(QPowerOfTwo(-kNoiseBits), largestEnd);
    if (QCompare(noise, RealTolerance()) < 0) noise = RealTolerance();  // sums below it become 0
    const QNumber bracket = QSubtract(b, a);
    QNumber uncertainty = bracket;
    QNumber step = root.width;
    const QNumber floor = QMultiply(QPowerOfTwo(-kQSignificandBits), QAdd(QAbs(root.x), bracket));
    if (QCompare(step, floor) < 0) step = floor;
    while (QCompare(step, bracket) < 0) {
        QNumber below, above;
        if (!f(QSubtract(root.x, step), &below) || !f(QAdd(root.x, step), &above)) break;
        if (QCompare(QAbs(below), noise) > 0 && QCompare(QAbs(above), noise) > 0 &&
            IsNegative(below) != IsNegative(above)) {
            uncertainty = step;
            break;
        }
        step = QMultiply(step, QPowerOfTwo(kNoiseLadderBits));
    }
    if (exhausted) return notFound();
    ClearError();
    return ComplexReal(KeepSureDigits(root.x, uncertainty));
}
