// The pieces of exact root texts: integer factorisation, simplified square
// roots of fractions and the printed form (P + q*T)/S with explicit signs.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/zorvex_core.h"
#include "roots_detail.h"

using namespace engine_detail;

namespace {

constexpr int kMaxFactors = 1024;

// A whole number of the text, or false when it is none (or out of range).
bool ReadWhole(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(*value);
}

// The split of n into a square part and the rest: n = root^2 * rest, where
// rest is the product of the primes with odd exponents and the cofactor.
struct SquareSplit {
    bool hasRoot = false;  // some prime occurs at least twice
    double root = 1;
    bool hasRest = false;
    double rest = 1;
};

SquareSplit SplitSquare(unsigned n, bool writeCofactorOne) {
    int exponents[kMaxFactors];
    int primes[kMaxFactors];
    int count = 0;
    ZorvexCore::FactorizeInteger(&n, exponents, primes, &count);
    SquareSplit split;
    for (int k = 0; k < count; ++k) {
        for (int e = 0; e < exponents[k] / 2; ++e) {
            split.root *= primes[k];
            split.hasRoot = true;
        }
        if (exponents[k] % 2 == 1) {
            split.rest *= primes[k];
            split.hasRest = true;
        }
    }
    // n now holds the cofactor: 1, or a prime above the trial bound.
    if (n != 0 && (n != 1 || writeCofactorOne)) {
        split.rest *= n;
        split.hasRest = true;
    }
    return split;
}

// v as an unsigned 32-bit whole number, when it is one.
bool WholeUInt32(double v, unsigned* n) {
    if (!(v >= 0) || v >= 4294967296.0) return false;
    *n = static_cast<unsigned>(v);
    return std::fabs(*n - v) <= 1e-8;
}

}  // namespace

void ZorvexCore::FactorizeInteger(unsigned* n, int* exponents, int* primes, int* count) {
    for (unsigned i = 2; i <= std::sqrt(static_cast<double>(*n)) + 1; ++i) {
        if (*n % i != 0) continue;
        if (*count >= kMaxFactors) return;
        exponents[*count] = 0;
        while (*n % i == 0) {
            *n /= i;
            ++exponents[*count];
        }
        primes[*count] = static_cast<int>(i);
        ++*count;
    }
}

void ZorvexCore::SimplifySquareRoot(char* fraction, int* outerNumerator, int* outerDenominator) {
    *outerNumerator = 1;
    *outerDenominator = 1;
    const std::string text(fraction, strnlen(fraction, kWorkTextSize - 1));

    // "w n/d", "n/d" or "n".
    const std::size_t blank = text.find(' ');
    const std::string whole = blank == std::string::npos ? "" : text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? text : text.substr(blank + 1);
    const std::size_t slash = rest.find('/');
    const std::string numerator = rest.substr(0, slash);
    const std::string denominator = slash == std::string::npos ? "" : rest.substr(slash + 1);

    double w = 0, n = 0, d = 1;
    bool ok = true;
    if (!whole.empty()) ok = ReadWhole(whole, &w);
    if (!denominator.empty()) ok = ok && ReadWhole(denominator, &d);
    if (whole.empty() || !denominator.empty()) ok = ok && ReadWhole(numerator, &n);
    const double top = !whole.empty() ? (!denominator.empty() ? w * d + n : w) : n;

    unsigned topWhole = 0;
    unsigned bottomWhole = 1;
    if (!ok || !WholeUInt32(top, &topWhole) || (!denominator.empty() && !WholeUInt32(d, &bottomWhole))) {
        // Not a fraction of whole numbers: the root of the text as it is.
        std::string kept = text;
        if (blank != std::string::npos) kept[blank] = '+';
        const std::string root = "sqrt(" + kept + ")";
        if (root.size() < static_cast<std::size_t>(kWorkTextSize)) std::memcpy(fraction, root.c_str(), root.size() + 1);
        return;
    }

    const SquareSplit up = SplitSquare(topWhole, true);
    SquareSplit down;
    down.hasRest = false;
    if (!denominator.empty()) down = SplitSquare(bottomWhole, false);

    std::string root;
    if (up.hasRoot) {
        *outerNumerator = static_cast<int>(up.root);
        *outerDenominator = down.hasRoot ? static_cast<int>(down.root) : 1;
        if (up.hasRest) {
            root = down.hasRest ? Printf("sqrt(%.0lf/%.0lf)", up.rest, down.rest) : Printf("sqrt(%.0lf)", up.rest);
        } else if (down.hasRest) {
            root = Printf("sqrt(1/%.0lf)", down.rest);
        }
    } else if (down.hasRoot) {
        *outerDenominator = static_cast<int>(down.root);
        const double x1 = up.hasRest ? up.rest : 0;
        root = down.hasRest ? Printf("sqrt(%.0lf/%.0lf)", x1, down.rest) : Printf("sqrt(%.0lf)", x1);
    } else {
        const double x1 = up.hasRest ? up.rest : 0;
        const double x3 = down.hasRest ? down.rest : 0;
        if (x3 != 0) {
            root = Printf("sqrt(%.0lf/%.0lf)", x1, x3);
        } else if (x1 != 0) {
            root = Printf("sqrt(%.0lf)", x1);
        }
    }
    if (root.empty()) root.assign(1, '0');
    std::memcpy(fraction, root.c_str(), root.size() + 1);
}

std::string ZorvexCore::ExactRootText(int p, int q, int s, const char* t) {
    const bool oneQ = q == 1 || q == -1;
    const bool oneS = s == 1 || s == -1;
    const int absP = std::abs(p);
    const int absQ = std::abs(q);
    const int absS = std::abs(s);
    if (p != 0) {
        if (!oneQ) {
            if (!oneS) return Printf(q > 0 ? "(%d+%d*%s)/(%d)" : "(%d-%d*%s)/(%d)", p, absQ, t, s);
            if (s == 1) return Printf(q > 0 ? "(%d+%d*%s)" : "(%d-%d*%s)", p, absQ, t);
            // Over -1: -P - q*T, the product's sign that of -q.
            const char* sign = q > 0 ? "-" : "+";
            return Printf(p < 0 ? "%d%s%d*%s" : "-%d%s%d*%s", absP, sign, absQ, t);
        }
        if (!oneS) return Printf(q > 0 ? "(%d+%s)/(%d)" : "(%d-%s)/(%d)", p, t, s);
        if (s == 1) return Printf(q > 0 ? "(%d+%s)" : "(%d-%s)", p, t);
        const char* sign = q > 0 ? "-" : "+";
        return Printf(p < 0 ? "%d%s%s" : "-%d%s%s", absP, sign, t);
    }
    if (!oneQ) {
        if (!oneS) return Printf(q > 0 ? "(%d*%s)/(%d)" : "(-%d*%s)/(%d)", absQ, t, s);
        return Printf(q * s > 0 ? "(%d*%s)" : "(-%d*%s)", absQ, t);
    }
    if (!oneS) {
        if (q == 1) return Printf("(%s)/(%d)", t, s);
        return Printf(s < 0 ? "(%s)/(%d)" : "(-%s)/(%d)", t, absS);
    }
    return Printf(q * s > 0 ? "(%s)" : "(-%s)", t);
}
