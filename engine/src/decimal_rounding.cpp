#include "engine/decimal_rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine_detail {

namespace {

// Exact product a * b = p + err (Dekker), valid far from overflow.
void TwoProduct(double a, double b, double* p, double* err) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    auto split = [](double v, double* hi, double* lo) {
        const double c = kSplitter * v;
        *hi = c - (c - v);
        *lo = v - *hi;
    };
    *p = a * b;
    double ah, al, bh, bl;
    split(a, &ah, &al);
    split(b, &bh, &bl);
    *err = ((ah * bh - *p) + ah * bl + al * bh) + al * bl;
}

double RoundThroughText(double v, int places) {
    // Up to 309 integer digits, sign, point, decimals and the terminator.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return std::strtod(text, nullptr);
}

}  // namespace

double RoundToDecimalPlaces(double v, int places) {
    if (!std::isfinite(v)) return v;
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (places < 0) places = 0;
    if (places > 22) places = 22;
    const double scale = kPowersOfTen[places];  // each exact in a double
    // Beyond 2^53 / scale the scaled integer is no longer exact in a double.
    if (!(std::fabs(v) * scale < 9007199254740992.0)) return RoundThroughText(v, places);

    double p, err;
    TwoProduct(v, scale, &p, &err);  // v * scale exactly
    double n = std::nearbyint(p);    // ties to even on p
    const double frac = p - n;       // exact
    // p sits exactly halfway: the part that p rounded away decides.
    if (frac == 0.5 && err > 0) n += 1;
    if (frac == -0.5 && err < 0) n -= 1;
    if (n == 0) return std::copysign(0.0, v);
    return n / scale;  // correctly rounded, as reading the text back would be
}

}  // namespace engine_detail
