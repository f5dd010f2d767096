// Complex arithmetic and elementary functions in IEEE double precision, the
// kernels of the function-of-x evaluator. They touch no engine field and set
// no error: a pole, a zero divisor or an overflow shows as a NaN or infinite
// part, which the table entries turn into error codes.
//
// The formulas are fixed down to the operation order (the plotter's and the
// solvers' results must not drift between builds), so squares and square roots
// inside the inverse functions go through ComplexPowD rather than a product.
#include <cmath>

#include "engine/zorvex_core.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kInfinity = HUGE_VAL;

// Beyond this the inverse functions' formulas lose everything to rounding;
// their limits are used instead.
constexpr double kLargeArgument = 60000000.0;
constexpr double kNearZero = 1e-12;
// Saturation point of tanh.
constexpr double kTanhSaturation = 700.0;

constexpr ComplexD kI{0, 1};
constexpr ComplexD kMinusI{0, -1};
constexpr ComplexD kOne{1, 0};
constexpr ComplexD kTwo{2, 0};
constexpr ComplexD kHalf{0.5, 0};

bool NearZero(double p) { return -kNearZero < p && p < kNearZero; }

}  // namespace

ComplexD ZorvexCore::ComplexAddD(ComplexD a, ComplexD b) { return {a.x + b.x, a.y + b.y}; }

ComplexD ZorvexCore::ComplexSubD(ComplexD a, ComplexD b) { return {a.x - b.x, a.y - b.y}; }

ComplexD ZorvexCore::ComplexMulD(ComplexD a, ComplexD b) {
    return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
}

ComplexD ZorvexCore::ComplexReciprocalD(ComplexD z) {
    // Unscaled on purpose: 1/0 is NaN, which the entries report as an error.
    // A real value is inverted directly, so 1/cosh 800 is 0 and not
    // infinity over infinity.
    if (z.y == 0 && z.x != 0) return {1 / z.x, 0};
    const double d = z.x * z.x + z.y * z.y;
    return {z.x / d, -z.y / d};
}

ComplexD ZorvexCore::ComplexDivD(ComplexD a, ComplexD b) { return ComplexMulD(a, ComplexReciprocalD(b)); }

ComplexD ZorvexCore::RelativeChangeD(ComplexD oldValue, ComplexD newValue) {
    return ComplexDivD(ComplexSubD(newValue, oldValue), oldValue);
}

double ZorvexCore::ComplexAbsD(ComplexD z) { return std::sqrt(z.x * z.x + z.y * z.y); }

double ZorvexCore::ComplexArgD(ComplexD z) {
    if (z.x == 0 && z.y == 0) return 0;
    return std::atan2(z.y, z.x);
}

double ZorvexCore::LogOnePlusD(double t) {
    // The correction term recovers what forming 1 + t rounded away.
    const double u = 1 + t;
    return std::log(u) - ((u - 1) - t) / u;
}

double ZorvexCore::LogModulusD(ComplexD z) {
    const double ax = std::fabs(z.x);
    const double ay = std::fabs(z.y);
    double big;
    double ratio;
    if (ax >= ay) {
        big = ax;
        ratio = ay / ax;
    } else {
        big = ay;
        ratio = ax / ay;
    }
    // For z = 0 the ratio is 0/0: ln|0| is NaN here, not -infinity.
    return std::log(big) + 0.5 * LogOnePlusD(ratio * ratio);
}

ComplexD ZorvexCore::ComplexLogD(ComplexD z) { return {LogModulusD(z), ComplexArgD(z)}; }

ComplexD ZorvexCore::ComplexLog10D(ComplexD z) {
    const ComplexD ln = ComplexLogD(z);
    const double ln10 = std::log(10.0);
    return {ln.x / ln10, ln.y / ln10};
}

ComplexD ZorvexCore::ComplexExpD(ComplexD z) {
    const double m = std::exp(z.x);
    return {m * std::cos(z.y), m * std::sin(z.y)};
}

ComplexD ZorvexCore::ComplexPowD(ComplexD a, ComplexD b) {
    if (a.x == 0 && a.y == 0) return {0, 0};
    const double l = LogModulusD(a);
    const double theta = ComplexArgD(a);
    const double m = std::exp(l * b.x - b.y * theta);
    const double phi = theta * b.x + b.y * l;
    return {m * std::cos(phi), m * std::sin(phi)};
}

ComplexD ZorvexCore::ComplexSqrtD(ComplexD z) {
    if (z.x == 0 && z.y == 0) return {0, 0};
    const double ax = std::fabs(z.x);
    const double ay = std::fabs(z.y);
    double w;
    if (ax >= ay) {
        const double r = ay / ax;
        w = std::sqrt(ax) * std::sqrt((1 + std::sqrt(1 + r * r)) * 0.5);
    } else {
        const double r = ax / ay;
        w = std::sqrt(ay) * std::sqrt((r + std::sqrt(1 + r * r)) * 0.5);
    }
    if (z.x >= 0) return {w, z.y / (2 * w)};
    if (z.y < 0) w = -w;
    return {z.y / (2 * w), w};
}

ComplexD ZorvexCore::ComplexSinD(ComplexD z) {
    if (z.y == 0) return {std::sin(z.x), 0};
    return {std::sin(z.x) * std::cosh(z.y), std::cos(z.x) * std::sinh(z.y)};
}

ComplexD ZorvexCore::ComplexCosD(ComplexD z) {
    if (z.y == 0) return {std::cos(z.x), 0};
    return {std::cos(z.x) * std::cosh(z.y), std::sin(z.x) * std::sinh(-z.y)};
}

ComplexD ZorvexCore::ComplexTanD(ComplexD z) {
    if (std::fabs(z.y) < 1) {
        const double d = std::pow(std::cos(z.x), 2) + std::pow(std::sinh(z.y), 2);
        return {std::sin(2 * z.x) * 0.5 / d, std::sinh(2 * z.y) * 0.5 / d};
    }
    // Far from the real axis: written with e^-y so that sinh y never overflows
    // for large positive y.
    const double e = std::exp(-z.y);
    const double s = 2 * e / (1 - e * e);  // 1 / sinh y
    const double s2 = s * s;
    const double d = std::pow(std::cos(z.x), 2) * s2 + 1;
    return {std::sin(2 * z.x) * 0.5 * s2 / d, (1 / std::tanh(z.y)) / d};
}

ComplexD ZorvexCore::ComplexSinhD(ComplexD z) {
    if (z.y == 0) return {std::sinh(z.x), 0};
    return ComplexMulD(kMinusI, ComplexSinD(ComplexMulD(kI, z)));
}

ComplexD ZorvexCore::ComplexCoshD(ComplexD z) {
    if (z.y == 0) return {std::cosh(z.x), 0};
    return ComplexCosD(ComplexMulD(kI, z));
}

ComplexD ZorvexCore::ComplexTanhD(ComplexD z) {
    if ((InfinitySign(z.x) == 1 || z.x > kTanhSaturation) && NearZero(z.y)) return {1, 0};
    if ((InfinitySign(z.x) == -1 || z.x < -kTanhSaturation) && NearZero(z.y)) return {-1, 0};
    return ComplexDivD(ComplexSinhD(z), ComplexCoshD(z));
}

ComplexD ZorvexCore::ComplexCotD(ComplexD z) { return ComplexReciprocalD(ComplexTanD(z)); }
ComplexD ZorvexCore::ComplexSecD(ComplexD z) { return ComplexReciprocalD(ComplexCosD(z)); }
ComplexD ZorvexCore::ComplexCscD(ComplexD z) { return ComplexReciprocalD(ComplexSinD(z)); }
ComplexD ZorvexCore::ComplexCothD(ComplexD z) { return ComplexReciprocalD(ComplexTanhD(z)); }
ComplexD ZorvexCore::ComplexSechD(ComplexD z) { return ComplexReciprocalD(ComplexCoshD(z)); }
ComplexD ZorvexCore::ComplexCschD(ComplexD z) { return ComplexReciprocalD(ComplexSinhD(z)); }

// Inverse functions: the special cases first (infinite and very large
// arguments on the axes, where the formulas break down), then the formula.

ComplexD ZorvexCore::ComplexAsinD(ComplexD z) {
    // On the real line inside the domain the value is real: the library's
    // own function, with no imaginary residue from the logarithm below.
    if (z.y == 0 && std::fabs(z.x) <= 1) return {std::asin(z.x), 0};
    const double x = z.x;
    const double y = z.y;
    if (NearZero(y)) {
        if (InfinitySign(x) == 1) return {kHalfPi, -kInfinity};
        if (InfinitySign(x) == -1) return {-kHalfPi, kInfinity};
        if (x > kLargeArgument) return {kHalfPi, -std::log(2 * x)};
        if (x < -kLargeArgument) return {-kHalfPi, std::log(2 * std::fabs(x))};
    }
    if (NearZero(x)) {
        if (y > kLargeArgument) return {0, std::log(2 * y)};
        if (y < -kLargeArgument) return {0, -std::log(2 * std::fabs(y))};
    }
    // -i ln(iz + (1 - z^2)^1/2)
    const ComplexD root = ComplexPowD(ComplexSubD(kOne, ComplexPowD(z, kTwo)), kHalf);
    return SnapTinyPartsD(ComplexMulD(kMinusI, ComplexLogD(ComplexAddD(ComplexMulD(kI, z), root))));
}

ComplexD ZorvexCore::ComplexAcosD(ComplexD z) {
    if (z.y == 0 && std::fabs(z.x) <= 1) return {std::acos(z.x), 0};  // real, as for asin
    const double x = z.x;
    const double y = z.y;
    if (NearZero(y)) {
        if (InfinitySign(x) == 1) return {0, kInfinity};
        if (InfinitySign(x) == -1) return {kPi, -kInfinity};
        if (x > kLargeArgument) return {0, std::log(2 * x)};
        if (x < -kLargeArgument) return {kPi, -std::log(2 * std::fabs(x))};
    }
    if (NearZero(x)) {
        if (y > kLargeArgument) return {kHalfPi, -std::log(2 * y)};
        if (y < -kLargeArgument) return {kHalfPi, std::log(2 * std::fabs(y))};
    }
    // -i ln(z + i (1 - z^2)^1/2)
    const ComplexD root = ComplexPowD(ComplexSubD(kOne, ComplexPowD(z, kTwo)), kHalf);
    return SnapTinyPartsD(ComplexMulD(kMinusI, ComplexLogD(ComplexAddD(z, ComplexMulD(kI, root)))));
}

ComplexD ZorvexCore::ComplexAtanD(ComplexD z) {
    if (z.y == 0 && std::isfinite(z.x)) return {std::atan(z.x), 0};  // real, as for asin
    const double x = z.x;
    const double y = z.y;
    if (NearZero(y)) {
        if (InfinitySign(x) == 1) return SnapTinyPartsD({kHalfPi, 0});
        if (InfinitySign(x) == -1) return SnapTinyPartsD({-kHalfPi, 0});
    }
    if (NearZero(x)) {
        if (InfinitySign(y) == 1) return SnapTinyPartsD({-kHalfPi, 0});
        if (InfinitySign(y) == -1) return SnapTinyPartsD({kHalfPi, 0});
    }
    // (i/2) ln((i + z) / (i - z))
    const ComplexD quotient = ComplexDivD(ComplexAddD(kI, z), ComplexSubD(kI, z));
    return SnapTinyPartsD(ComplexMulD({0, 0.5}, ComplexLogD(quotient)));
}

ComplexD ZorvexCore::ComplexAsinhD(ComplexD z) {
    // Real arguments keep every digit (ln(x + sqrt(x^2 + 1)) loses tiny ones).
    if (z.y == 0 && std::isfinite(z.x)) return {std::asinh(z.x), 0};
    const double x = z.x;
    const double y = z.y;
    if (NearZero(y) && InfinitySign(x) != 0) return {x, 0};
    if (NearZero(x)) {
        if (InfinitySign(y) == 1) return {kInfinity, kHalfPi};
        if (InfinitySign(y) == -1) return {kInfinity, -kHalfPi};
    }
    if (NearZero(y) && x < -kLargeArgument) return {-std::log(2 * std::fabs(x)), 0};
    // ln(z + (z^2 + 1)^1/2)
    const ComplexD root = ComplexPowD(ComplexAddD(ComplexPowD(z, kTwo), kOne), kHalf);
    return SnapTinyPartsD(ComplexLogD(ComplexAddD(z, root)));
}

ComplexD ZorvexCore::ComplexAcoshD(ComplexD z) {
    if (z.y == 0 && z.x >= 1 && std::isfinite(z.x)) return {std::acosh(z.x), 0};  // real, as for asinh
    const double x = z.x;
    const double y = z.y;
    if (NearZero(y)) {
        if (InfinitySign(x) == 1) return {kInfinity, 0};
        if (InfinitySign(x) == -1) return {-kInfinity, kPi};
    }
    if (NearZero(x)) {
        if (InfinitySign(y) == 1) return {kInfinity, kHalfPi};
        if (InfinitySign(y) == -1) return {-kInfinity, kHalfPi};
    }
    if (NearZero(y) && x < -kLargeArgument) return {-std::log(2 * std::fabs(x)), kPi};
    // ln(z + (z^2 - 1)^1/2)
    const ComplexD root = ComplexPowD(ComplexAddD(ComplexPowD(z, kTwo), {-1, 0}), kHalf);
    return SnapTinyPartsD(ComplexLogD(ComplexAddD(z, root)));
}

ComplexD ZorvexCore::ComplexAtanhD(ComplexD z) {
    if (z.y == 0 && std::fabs(z.x) < 1) return {std::atanh(z.x), 0};  // real, as for asinh
    const double x = z.x;
    const double y = z.y;
    if (NearZero(y)) {
        if (InfinitySign(x) == 1) return SnapTinyPartsD({0, -kHalfPi});
        if (InfinitySign(x) == -1) return SnapTinyPartsD({0, kHalfPi});
    }
    if (NearZero(x)) {
        if (InfinitySign(y) == 1) return SnapTinyPartsD({0, kHalfPi});
        if (InfinitySign(y) == -1) return SnapTinyPartsD({0, -kHalfPi});
    }
    // 1/2 ln((1 + z) / (1 - z))
    const ComplexD quotient = ComplexDivD(ComplexAddD(kOne, z), ComplexSubD(kOne, z));
    return SnapTinyPartsD(ComplexMulD(kHalf, ComplexLogD(quotient)));
}

ComplexD ZorvexCore::ComplexAsecD(ComplexD z) { return ComplexAcosD(ComplexReciprocalD(z)); }
ComplexD ZorvexCore::ComplexAcscD(ComplexD z) { return ComplexAsinD(ComplexReciprocalD(z)); }
ComplexD ZorvexCore::ComplexAsechD(ComplexD z) { return ComplexAcoshD(ComplexReciprocalD(z)); }
ComplexD ZorvexCore::ComplexAcschD(ComplexD z) { return ComplexAsinhD(ComplexReciprocalD(z)); }

ComplexD ZorvexCore::ComplexAcotD(ComplexD z) {
    // acot z = atan(1/z); at 0 the limit pi/2 (1/0 itself would be NaN).
    if (z.x == 0 && z.y == 0) return {kHalfPi, 0};
    return ComplexAtanD(ComplexReciprocalD(z));
}

ComplexD ZorvexCore::ComplexAcothD(ComplexD z) { return ComplexAtanhD(ComplexReciprocalD(z)); }

ComplexD ZorvexCore::SnapTinyPartsD(ComplexD z) {
    // Parts below the rounding noise of the other part become exact zeros,
    // unless the value is so large that the noise itself is significant.
    const double t = ComplexAbsD(z) * 3.333e-16;
    if (t < 1e-5) {
        if (-t < z.x && z.x < t) z.x = 0;
        if (-t < z.y && z.y < t) z.y = 0;
    }
    return z;
}

int ZorvexCore::InfinitySign(double t) {
    if (t == kInfinity) return 1;
    if (t == -kInfinity) return -1;
    return 0;
}

double ZorvexCore::SignTransfer(double p, double q) { return q < 0 ? -p : p; }
