// Numeric integration (Romberg: trapezoid refinements extrapolated to step
// zero), evaluation of the stored expression at a point, and the central
// difference behind every derivative.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;

namespace {

constexpr int kRombergStages = 12;
constexpr int kRombergPoints = 5;
constexpr double kRombergTolerance = 1e-6;
// An integral whose value is 0 (cos from 0 to pi) has no relative error to
// meet: it is settled once the error is this small next to the integral of
// the function's magnitude.
constexpr double kRombergZeroTolerance = 1e-10;
constexpr double kStepFactor = 0.25;

const QNumber& DerivativeStep() {
    static const QNumber h = QFromDouble(1e-6);
    return h;
}

const QNumber& BisectionWidth() {
    static const QNumber w = QFromDouble(1e-10);
    return w;
}

QNumber Midpoint(const QNumber& a, const QNumber& b) {
    QNumber s = QAdd(a, b);
    QNumber m;
    qmul(&s, &kQHalf, &m);
    return m;
}

}  // namespace

ComplexQ ZorvexCore::RombergIntegrate(const QNumber* lower, const QNumber* upper, char* integrand) {
    m_nAngleMode = kAngleRadians;
    const ComplexQ zero = ComplexZero();
    if (qcompare(lower, upper) == 0) return zero;
    QNumber a = *lower;
    QNumber b = *upper;
    const bool reversed = qcompare(&a, &b) > 0;
    if (reversed) std::swap(a, b);

    ClearError();
    double h[kRombergStages + 2] = {};
    double s[kRombergStages + 2] = {};
    h[1] = 1.0;
    double estimate = 0;
    double error = 0;
    bool converged = false;
    for (int j = 1; j <= kRombergStages; ++j) {
        m_pszCachedExpression = integrand;
        s[j] = TrapezoidRefine(&a, &b, j);
        if (GetError() != 0) return zero;  // the integrand failed somewhere
        if (j >= kRombergPoints) {
            NevilleExtrapolate(&h[j - kRombergPoints], &s[j - kRombergPoints], kRombergPoints, 0.0, &estimate,
                               &error);
            if (std::fabs(error) <= kRombergTolerance * std::fabs(estimate) ||
                std::fabs(error) <= kRombergZeroTolerance * m_dTrapezoidMagnitude) {
                converged = true;
                break;
            }
        }
        h[j + 1] = kStepFactor * h[j];
    }
    if (!converged) {
        m_nError = kErrIntegration;
        return zero;
    }
    if (!std::isfinite(estimate)) {
        m_nError = kErrInfiniteResult;
        return zero;
    }
    ComplexQ result = ComplexFromDouble(reversed ? -estimate : estimate);
    return result;
}

double ZorvexCore::TrapezoidRefine(const QNumber* a, const QNumber* b, int n) {
    const double lo = DoubleFromQ(*a);
    const double hi = DoubleFromQ(*b);
    const std::string integrand = m_pszCachedExpression != nullptr ? m_pszCachedExpression : "";
    m_pszCachedExpression = nullptr;
    auto f = [&](double x) { return EvaluateAt(x, integrand.c_str()); };

    if (n == 1) {
        const double fa = f(lo);
        const double fb = f(hi);
        m_dTrapezoidSum = 0.5 * (hi - lo) * (fa + fb);
        m_dTrapezoidMagnitude = 0.5 * (hi - lo) * (std::fabs(fa) + std::fabs(fb));
        return m_dTrapezoidSum;
    }
    const double points = std::ldexp(1.0, n - 2);
    const double del = (hi - lo) / points;
    double x = lo + 0.5 * del;
    double sum = 0;
    double magnitude = 0;
    for (double k = 1; k <= points; ++k) {
        const double fx = f(x);
        sum += fx;
        magnitude += std::fabs(fx);
        x += del;
    }
    m_dTrapezoidSum = 0.5 * (m_dTrapezoidSum + (hi - lo) * sum / points);
    m_dTrapezoidMagnitude = 0.5 * (m_dTrapezoidMagnitude + (hi - lo) * magnitude / points);
    return m_dTrapezoidSum;
}

void ZorvexCore::NevilleExtrapolate(const double* xa, const double* ya, int n, double x, double* y, double* dy) {
    if (n < 1) return;
    std::vector<double> c(static_cast<std::size_t>(n) + 1);
    std::vector<double> d(static_cast<std::size_t>(n) + 1);
    int ns = 1;
    double nearest = std::fabs(x - xa[1]);
    for (int i = 1; i <= n; ++i) {
        const double distance = std::fabs(x - xa[i]);
        if (distance < nearest) {
            ns = i;
            nearest = distance;
        }
        c[i] = ya[i];
        d[i] = ya[i];
    }
    *y = ya[ns--];
    for (int m = 1; m < n; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const double ho = xa[i] - x;
            const double hp = xa[i + m] - x;
            const double w = c[i + 1] - d[i];
            double den = ho - hp;
            if (den == 0) return;  // two equal abscissae: nothing to extrapolate
            den = w / den;
            d[i] = hp * den;
            c[i] = ho * den;
        }
        *dy = 2 * ns < n - m ? c[ns + 1] : d[ns--];
        *y += *dy;
    }
}

ComplexQ ZorvexCore::EvaluateAtValue(const QNumber* x) {
    const ComplexQ zero = ComplexZero();
    if (m_pszCachedExpression == nullptr) {
        m_nError = kErrSyntax;
        return zero;
    }
    const ComplexQ value = ComplexReal(*x);
    int status = 0;
    const ComplexQ result = EvaluateExpression(m_pszCachedExpression, &status, m_pszVariableName, &value, 10);
    if (GetError() != 0) return zero;
    if (!IsNegligible(result.i)) {
        m_nError = kErrComplexNotSupported;
        return zero;
    }
    return result;
}

namespace {

// The usable end point between x (where the function is known to evaluate)
// and end: end itself when it evaluates, else the last point found by
// bisection that does; its value in *value.
QNumber UsableEnd(ZorvexCore& engine, const QNumber& x, const QNumber& end, ComplexQ* value) {
    engine.ClearError();
    *value = engine.EvaluateAtValue(&end);
    if (engine.GetError() == 0) return end;
    QNumber good = x;
    QNumber bad = end;
    while (true) {
        QNumber width = QSubtract(good, bad);
        qabsolute(&width);
        if (qcompare(&width, &BisectionWidth()) <= 0) break;
        const QNumber mid = Midpoint(good, bad);
        engine.ClearError();
        engine.EvaluateAtValue(&mid);
        if (engine.GetError() != 0) bad = mid;
        else good = mid;
    }
    engine.ClearError();
    *value = engine.EvaluateAtValue(&good);
    return good;
}

}  // namespace

ComplexQ ZorvexCore::NumericDerivative(const QNumber* x) {
    m_nAngleMode = kAngleRadians;
    const ComplexQ zero = ComplexZero();
    ClearError();
    EvaluateAtValue(x);
    if (GetError() != 0) return zero;

    ComplexQ fl, fr;
    const QNumber left = UsableEnd(*this, *x, QSubtract(*x, DerivativeStep()), &fl);
    const QNumber right = UsableEnd(*this, *x, QAdd(*x, DerivativeStep()), &fr);
    if (GetError() != 0) return zero;
    const QNumber width = QSubtract(left, right);
    if (qiszero(&width)) {
        m_nError = kErrInfiniteResult;  // neither side can be evaluated
        return zero;
    }
    const QNumber rise = QSubtract(fl.r, fr.r);
    ComplexQ result = zero;
    qdiv(&width, &rise, &result.r);
    return result;
}
