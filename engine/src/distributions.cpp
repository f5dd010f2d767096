// Probability densities of the special functions PoissonPDF, BinomialPDF,
// GammaPDF, GeoPDF, RayPDF and GausPDF.
//
// They are computed in the engine's extended precision on the decimals
// typed, so that a density such as BinomialPDF(1;2;0.1) is the exact decimal
// 0.18 to every digit shown. The factorials of the counts are applied one
// factor at a time as the calculator always has; the gamma density divides
// by the gamma function of its shape, which need not be whole. Large counts, and results beyond the double
// range, take the double computation, which falls back on logarithms where
// the factors overflow or underflow although the density is an ordinary
// number.
#include <cmath>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"

namespace engine_detail {

namespace {

constexpr double kDistributionPi = 3.141592653589793;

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

// x^(k-1) e^(-x/theta) / (gamma(k) theta^k): gamma(k) is (k-1)! only for a
// whole shape; 0.5 and 2.5 take the gamma function's own values.
double Gamma(double x, double k, double theta) {
    const double v = std::pow(x, k - 1) * std::exp(-x / theta) / std::pow(theta, k) / std::tgamma(k);
    return Settle(v, XLogY(k - 1, x) - x / theta - k * std::log(theta) - std::lgamma(k));
}

// ---- extended precision ----

// Counts up to this many factors are taken one by one in extended precision.
constexpr double kLargestExactCount = 1000;

QNumber Power(const QNumber& x, const QNumber& y) {
    QNumber r;
    qpow(&x, &y, &r);
    return r;
}

QNumber Exp(const QNumber& x) {
    QNumber r;
    qexp(&x, &r);
    return r;
}

QNumber Negated(QNumber x) { return QSubtract(kQZero, x); }

// gamma(k); at a pole (k = 0) the kit's domain fault, and the double
// computation decides.
QNumber GammaFunction(const QNumber& k) {
    QNumber r;
    qgamma(&k, &r);
    return r;
}

QNumber ApplyFactorialQ(QNumber v, double limit, bool divide) {
    for (double c = 1; c <= limit; ++c) {
        const QNumber factor = QFromDouble(c);
        v = divide ? QDivide(v, factor) : QMultiply(v, factor);
    }
    return v;
}

// The density in extended precision; false when it has none there (a
// count too large to take factor by factor, or a fault of the kit such as a
// negative base under a fractional power), and the double computation
// decides.
bool ExactDensity(int id, const QNumber* q, const double* a, QNumber* out) {
    const QNumber one = kQOne;
    switch (id) {
        case kSfPoisson:
            if (a[0] > kLargestExactCount) return false;
            *out = ApplyFactorialQ(QMultiply(Power(q[1], q[0]), Exp(Negated(q[1]))), a[0], true);
            return true;
        case kSfBinomial: {
            if (a[1] > kLargestExactCount) return false;
            const QNumber rest = QSubtract(q[1], q[0]);
            QNumber v = QMultiply(Power(q[2], q[0]), Power(QSubtract(one, q[2]), rest));
            v = ApplyFactorialQ(v, a[0], true);
            v = ApplyFactorialQ(v, a[1] - a[0], true);
            *out = ApplyFactorialQ(v, a[1], false);
            return true;
        }
        case kSfGamma: {
            if (a[1] > kLargestExactCount) return false;
            const QNumber v = QDivide(QMultiply(Power(q[0], QSubtract(q[1], one)), Exp(Negated(QDivide(q[0], q[2])))),
                                      Power(q[2], q[1]));
            *out = QDivide(v, GammaFunction(q[1]));
            return true;
        }
        case kSfGeometric:
            *out = QMultiply(Power(QSubtract(one, q[1]), QSubtract(q[0], one)), q[1]);
            return true;
        case kSfRayleigh:
            *out = QDivide(QMultiply(q[0], Exp(Negated(QDivide(QMultiply(q[0], q[0]), QMultiply(kQTwo, q[1]))))), q[1]);
            return true;
        case kSfGauss: {
            const QNumber d = QSubtract(q[0], q[1]);
            QNumber root;
            const QNumber area = QMultiply(QMultiply(kQTwo, q[2]), kQPi);
            qsqrt(&area, &root);
            *out = QDivide(Exp(Negated(QDivide(QMultiply(d, d), QMultiply(kQTwo, q[2])))), root);
            return true;
        }
        default: return false;
    }
}

// The exact density when the kit computed it without a fault and it lies in
// the double range as an ordinary number; the kit's error state is left as
// it was.
bool SettledExactDensity(int id, const QNumber* q, const double* a, QNumber* out) {
    const int saved = qerrorcode();
    qclearerror();
    bool ok = ExactDensity(id, q, a, out) && qerrorcode() == 0;
    if (ok) {
        double d = 0;
        qtoe(out, &d);
        ok = qerrorcode() == 0 && (std::isnormal(d) || qiszero(out));
    }
    qclearerror();
    if (saved != 0) qseterror(saved);
    return ok;
}

// A count: a whole number, exactly (2.5 is no count, nor 2 + 1E-30).
bool IsCount(const QNumber& v) {
    int quadrant = 0;
    return WholeQuadrant(v, &quadrant);
}

// Whether the arguments lie in the distribution's domain; outside it a
// density has no value ("Invalid parameter(s)"), never a number a density
// cannot be (a negative one, or one of a count between two counts).
//   PoissonPDF(k; lambda)     k a count >= 0, lambda > 0
//   BinomialPDF(k; n; p)      n a count >= 0, k a count from 0 to n, 0 <= p <= 1
//   GammaPDF(x; k; theta)     x >= 0, shape k > 0, scale theta > 0
//   GeoPDF(k; p)              k a count >= 1 (the trial of the first success), 0 < p <= 1
//   RayPDF(x; variance)       x >= 0, variance > 0
//   GausPDF(x; mean; variance)  variance > 0
bool InDomain(int id, const QNumber* q, const double* a) {
    switch (id) {
        case kSfPoisson: return IsCount(q[0]) && a[0] >= 0 && a[1] > 0;
        case kSfBinomial:
            return IsCount(q[0]) && IsCount(q[1]) && a[0] >= 0 && a[0] <= a[1] && a[2] >= 0 && a[2] <= 1;
        case kSfGamma: return a[0] >= 0 && a[1] > 0 && a[2] > 0;
        case kSfGeometric: return IsCount(q[0]) && a[0] >= 1 && a[1] > 0 && a[1] <= 1;
        case kSfRayleigh: return a[0] >= 0 && a[1] > 0;
        case kSfGauss: return a[2] > 0;
        default: return false;
    }
}

}  // namespace

ComplexQ Distribution(ZorvexCore& engine, int id, ArgumentReader& reader) {
    // The arguments as the decimals typed, and as doubles for the checks.
    QNumber q[kMaxSpecialArguments];
    double a[kMaxSpecialArguments];
    int count = 0;
    for (; count < kMaxSpecialArguments; ++count) {
        const ArgumentReader::Read read = reader.NextValue(&q[count]);
        if (read == ArgumentReader::Read::kFailed) return ComplexZero();
        if (read == ArgumentReader::Read::kMissing) break;
        a[count] = DoubleFromQ(q[count]);
    }
    if (count == kMaxSpecialArguments) {
        std::vector<char> further(static_cast<std::size_t>(kWorkTextSize));
        if (reader.NextText(further.data())) {
            engine.m_nError = kErrParenthesis;
            return ComplexZero();
        }
    }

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

    if (!InDomain(id, q, a)) {
        engine.m_nError = kErrInvalidParameter;
        return ComplexZero();
    }
    double value = 0;
    switch (id) {
        case kSfPoisson: value = Poisson(a[0], a[1]); break;
        case kSfBinomial: value = Binomial(a[0], a[1], a[2]); break;
        case kSfGamma: value = Gamma(a[0], a[1], a[2]); break;
        case kSfGeometric: value = std::pow(1 - a[1], a[0] - 1) * a[1]; break;
        case kSfRayleigh: value = a[0] * std::exp(-a[0] * a[0] / (2 * a[1])) / a[1]; break;
        case kSfGauss:
            value = std::exp(-(a[0] - a[1]) * (a[0] - a[1]) / (2 * a[2])) / std::sqrt(2 * a[2] * kDistributionPi);
            break;
        default: break;
    }
    QNumber exact;
    if (std::isfinite(value) && SettledExactDensity(id, q, a, &exact)) return ComplexReal(exact);
    return FiniteResult(engine, value);
}

}  // namespace engine_detail
