// Brent's method on a bracketing interval: the root finder of "fnRoot" and of
// the interest-rate and internal-rate-of-return searches.
#include <algorithm>
#include <cmath>

#include "engine/zorvex_core.h"

namespace {

constexpr double kEndpointTolerance = 1e-8;
constexpr int kIterations = 99;
constexpr double kRelativeAccuracy = 1e-6;
constexpr double kMachineEpsilon = 1e-12;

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
    if (std::fabs(fa) < kEndpointTolerance) return lo;
    double fb = (this->*f)(hi);
    if (std::fabs(fb) < kEndpointTolerance) return hi;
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
        const double tol1 = 2 * kRelativeAccuracy * std::fabs(b) + 0.5 * kMachineEpsilon;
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
