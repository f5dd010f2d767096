// Probability densities of the special functions PoissonPDF, BinomialPDF,
// GammaPDF, GeoPDF, RayPDF and GausPDF, in doubles.
//
// The factorials are applied one factor at a time as the calculator always
// has, which keeps the familiar results exact for small counts. Large counts
// overflow or underflow that way although the density itself is an ordinary
// number, so such results are computed again from logarithms.
#include <cmath>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"

namespace engine_detail {

namespace {

constexpr double kPi = 3.141592653589793;

// Divides (or multiplies) v by 1, 2, ... while the factor is at most limit.
// Once v is 0 or not finite no further factor can change it, so the loop
// ends there: huge counts cost no more than small ones.
double ApplyFactorial(double v, double limit, bool divide) {
    for (double c = 1; c <= limit; ++c) {
        if (v == 0 || !std::isfinite(v)) break;
        v = divide ? v / c : v * c;
    }
    return v;
}

// ln(floor(v)!) for v >= 0: the logarithm of what ApplyFactorial applies.
double LogFactorialOfFloor(double v) { return v < 1 ? 0 : std::lgamma(std::floor(v) + 1); }

// x ln y, taking 0 ln 0 as 0 (so that p^0 stays 1 for p = 0).
double XLogY(double x, double y) { return x == 0 ? 0 : x * std::log(y); }

// The direct result when it is an ordinary positive number, else the one
// computed from logarithms when that is finite.
double Settle(double direct, double logValue) {
    if (std::isfinite(direct) && direct > 0) return direct;
    const double fromLogs = std::exp(logValue);
    return std::isfinite(logValue) || logValue == -INFINITY ? fromLogs : direct;
}

double Poisson(double k, double lambda) {
    double v = std::pow(lambda, k) * std::exp(-lambda);
    v = ApplyFactorial(v, k, true);
    return Settle(v, XLogY(k, lambda) - lambda - LogFactorialOfFloor(k));
}

double Binomial(double k, double n, double p) {
    double v = std::pow(p, k) * std::pow(1 - p, n - k);
    v = ApplyFactorial(v, k, true);
    v = ApplyFactorial(v, n - k, true);
    v = ApplyFactorial(v, n, false);
    const double logValue = LogFactorialOfFloor(n) - LogFactorialOfFloor(k) - LogFactorialOfFloor(n - k) +
                            XLogY(k, p) + (n - k == 0 ? 0 : (n - k) * std::log1p(-p));
    return Settle(v, logValue);
}

double Gamma(double x, double k, double theta) {
    double v = std::pow(x, k - 1) * std::exp(-x / theta) / std::pow(theta, k);
    v = ApplyFactorial(v, k - 1, true);
    return Settle(v, XLogY(k - 1, x) - x / theta - k * std::log(theta) - LogFactorialOfFloor(k - 1));
}

// Parameter checks, in the order they are made: the first that fails decides.
bool AnyNegative(const double* v, int count) {
    for (int i = 0; i < count; ++i) {
        if (v[i] < 0) return true;
    }
    return false;
}

}  // namespace

ComplexQ Distribution(ZorvexCore& engine, int id, ArgumentReader& reader) {
    double a[kMaxSpecialArguments];
    const int count = reader.ReadValues(a, kMaxSpecialArguments);
    if (count < 0) return ComplexZero();

    // Missing arguments are -56 for the discrete densities and GammaPDF, but
    // a syntax error for RayPDF and GausPDF.
    struct Shape {
        int arguments;
        int missingError;
    };
    static const Shape kShapes[] = {
        {2, kErrInvalidParameter},  // PoissonPDF (k; lamda)
        {3, kErrInvalidParameter},  // BinomialPDF (k; n; p)
        {3, kErrInvalidParameter},  // GammaPDF (x; k; theta)
        {2, kErrInvalidParameter},  // GeoPDF (k; p)
        {2, kErrParenthesis},       // RayPDF (x; variance)
        {3, kErrParenthesis},       // GausPDF (x; mean; variance)
    };
    const Shape& shape = kShapes[id - kSfPoisson];
    if (count < shape.arguments) {
        engine.m_nError = shape.missingError;
        return ComplexZero();
    }

    bool invalid = false;
    double value = 0;
    switch (id) {
        case kSfPoisson:
            invalid = a[0] < 0 || a[1] <= 0;
            if (!invalid) value = Poisson(a[0], a[1]);
            break;
        case kSfBinomial:
            invalid = AnyNegative(a, 3) || a[1] < a[0] || a[2] > 1;
            if (!invalid) value = Binomial(a[0], a[1], a[2]);
            break;
        case kSfGamma:
            invalid = a[0] < 0 || a[1] < 0;
            if (!invalid) value = Gamma(a[0], a[1], a[2]);
            break;
        case kSfGeometric:
            invalid = a[0] < 0 || a[1] < 0 || a[1] > 1;
            if (!invalid) value = std::pow(1 - a[1], a[0] - 1) * a[1];
            break;
        case kSfRayleigh:
            invalid = a[0] < 0 || a[1] <= 0;
            if (!invalid) value = a[0] * std::exp(-a[0] * a[0] / (2 * a[1])) / a[1];
            break;
        case kSfGauss:
            invalid = a[2] <= 0;
            if (!invalid) value = std::exp(-(a[0] - a[1]) * (a[0] - a[1]) / (2 * a[2])) / std::sqrt(2 * a[2] * kPi);
            break;
        default: break;
    }
    if (invalid) {
        engine.m_nError = kErrInvalidParameter;
        return ComplexZero();
    }
    return FiniteResult(engine, value);
}

}  // namespace engine_detail
