// Roots of equations of degree 1 and 2: decimal roots of a quadratic in
// extended precision, and exact root texts with fractions and simplified
// square roots.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "roots_detail.h"

using namespace engine_detail;

namespace {

constexpr int kExactResultSize = 8192;     // chars of GetExactText's result
constexpr double kFractionTolerance = 1e-6;
constexpr double kLargestDiscriminant = 1e10;
constexpr double kWholeTolerance = 1e-8;
constexpr int kMaxDenominator = 1000000000;
// Significant digits of a root's text: every whole digit of a root up to
// 1E80 (the page shows them all from 1E14 on) and some to spare, well inside
// the kit's hundred.
constexpr int kRootTextDigits = 90;

// The improper fraction n/d of x through its fraction text.
void FractionOf(double x, std::int64_t* n, std::int64_t* d) {
    char text[kFractionTextSize];
    CFraction(x).ToString(text, kMaxDenominator);
    ParseFractionText(text, n, d);
}

bool FitsInt32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// A new zero-filled result holding text (cut to the result's size).
char* NewResult(const std::string& text) {
    char* result = static_cast<char*>(std::calloc(kExactResultSize, 1));
    if (result != nullptr) std::memcpy(result, text.data(), std::min<std::size_t>(text.size(), kExactResultSize - 1));
    return result;
}

}  // namespace

double ZorvexCore::EvaluateCoefficient(const std::string& text) {
    // Each coefficient is evaluated afresh: a failure of the one before must
    // not stop it. The function-of-x cache is keyed by contents, so nothing of
    // this call's texts is kept by reference.
    ClearError();
    return EvaluateAt(0, text.c_str());
}

int ZorvexCore::SolveQuadratic(const char* coefficients, double* root1, double* root2, std::string* text1,
                               std::string* text2) {
    std::vector<std::string> slots;
    if (!SplitCoefficients(coefficients, &slots) || slots.size() != 3) return 0;
    // Each coefficient in extended precision: a decimal such as 10822.00773
    // rounded to a double first would move near-double roots by the square
    // root of the rounding, 1e-8 of their size, far past the digits shown.
    // The double evaluation keeps deciding what is an error, as before.
    QNumber coefficient[3];
    double value[3];
    for (int k = 0; k < 3; ++k) {
        value[k] = EvaluateCoefficient(slots[k]);
        if (m_nError != 0) return 0;
        ComplexQ exact;
        const bool extended = EvaluateClamped(slots[k].c_str(), &exact) && qiszero(&exact.i);
        ClearError();
        coefficient[k] = extended ? exact.r : QFromDouble(value[k]);
    }
    // Degree 2 only: a zero leading coefficient would divide by zero.
    if (value[0] == 0 || qiszero(&coefficient[0])) return 0;
    const QNumber& a = coefficient[0];
    const QNumber& b = coefficient[1];
    const QNumber& c = coefficient[2];
    const QNumber four = QFromDouble(4);
    const QNumber zero = kQZero;

    // D = b*b - (4*c)*a
    QNumber fourAC, bb, d;
    qmul(&four, &c, &fourAC);
    qmul(&fourAC, &a, &fourAC);
    qmul(&b, &b, &bb);
    qsub(&fourAC, &bb, &d);
    if (qcompare(&d, &zero) < 0) {
        // Decimals such as 26.2, 2.62 and 0.0655 are not exact in binary, so
        // b² - 4ac of an exact double root comes out a few units of the last
        // place either side of 0: that is a double root, not "no root".
        QNumber size, scale, rounding;
        qabsolute(&fourAC);
        size = qcompare(&bb, &fourAC) > 0 ? bb : fourAC;
        scale = QFromDouble(1e-80);
        qmul(&size, &scale, &rounding);
        QNumber magnitude = d;
        qabsolute(&magnitude);
        if (qcompare(&magnitude, &rounding) > 0) return 0;
        qzero(&d);
    }

    // q = -(b + sign(b)·√D)/2 adds numbers of one sign, so no digits cancel;
    // the roots are q/a and c/q (their product is c/a). With q = 0, b and D
    // are 0, so c is too: a double root at 0. x1 stays (-b + √D)/(2a) and
    // x2 (-b - √D)/(2a): q/a is x1 for b < 0 and x2 otherwise.
    QNumber s, q, x1, x2;
    qsqrt(&d, &s);
    const bool negativeB = qcompare(&b, &zero) < 0;
    if (negativeB) qsub(&s, &b, &q);  // b - s
    else qadd(&b, &s, &q);
    qmul(&q, &kQHalf, &q);
    qsub(&q, &zero, &q);  // 0 - q
    if (qiszero(&q)) {
        qzero(&x1);
        qzero(&x2);
    } else {
        qdiv(&a, &q, negativeB ? &x1 : &x2);  // q / a
        qdiv(&q, &c, negativeB ? &x2 : &x1);  // c / q
    }
    const double r1 = DoubleFromQ(x1);
    const double r2 = DoubleFromQ(x2);
    if (!std::isfinite(r1) || !std::isfinite(r2)) return 0;
    *root1 = r1;
    *root2 = r2;
    char text[kRootTextDigits + 20];
    if (text1 != nullptr) {
        qtoasc(&x1, text, kRootTextDigits - 1);
        *text1 = text;
    }
    if (text2 != nullptr) {
        qtoasc(&x2, text, kRootTextDigits - 1);
        *text2 = text;
    }
    return 1;
}

char* ZorvexCore::GetExactText(const char* coefficients, int rootIndex, int* coefficientCount) {
    *coefficientCount = 0;
    std::vector<std::string> slots;
    if (!SplitCoefficients(coefficients, &slots)) return nullptr;  // a token too long for its slot
    *coefficientCount = static_cast<int>(slots.size());
    if (slots.empty()) return NewResult("");

    const double a = EvaluateCoefficient(slots[0]);
    if (m_nError != 0) return nullptr;
    if (a == 0 && slots.size() == 3) {
        // Degree 2 with no square term: the equation is linear.
        slots.erase(slots.begin());
        *coefficientCount = 2;
    }
    if (slots.size() == 2) return LinearRootText(slots);
    if (slots.size() == 3) {
        const std::string text = QuadraticRootText(slots, rootIndex);
        return text.empty() ? nullptr : NewResult(text);
    }
    return NewResult("");
}

char* ZorvexCore::LinearRootText(const std::vector<std::string>& slots) {
    const double a = EvaluateCoefficient(slots[0]);
    if (m_nError != 0) return nullptr;
    const double b = EvaluateCoefficient(slots[1]);
    if (m_nError != 0) return nullptr;
    const std::string quotient = Printf("(%.16lf)/(%.16lf)", -b, a);
    const double x = EvaluateCoefficient(quotient);
    if (m_nError != 0 || !std::isfinite(x)) return nullptr;
    std::int64_t n = 0, d = 1;
    FractionOf(x, &n, &d);
    if (d == 0 || std::fabs(x - static_cast<double>(n) / static_cast<double>(d)) > kFractionTolerance) {
        return NewResult(Printf("%.16lf", x));
    }
    if (d == 1) return NewResult(Printf("%lld", static_cast<long long>(n)));
    return NewResult(Printf("%lld/%lld", static_cast<long long>(n), static_cast<long long>(d)));
}

std::string ZorvexCore::QuadraticRootText(const std::vector<std::string>& slots, int rootIndex) {
    // Every coefficient must be a fraction with a denominator up to 10^9.
    double value[3];
    std::int64_t num[3], den[3];
    for (int k = 0; k < 3; ++k) {
        value[k] = EvaluateCoefficient(slots[k]);
        if (m_nError != 0 || !std::isfinite(value[k])) return "";
        FractionOf(value[k], &num[k], &den[k]);
        if (den[k] == 0 ||
            std::fabs(static_cast<double>(num[k]) / static_cast<double>(den[k]) - value[k]) > kFractionTolerance) {
            return "";
        }
    }
    const double a = value[0];
    const double b = value[1];

    // Scale k = gcd of the denominators / gcd of the numerators.
    std::int64_t gcdDen = 0, gcdNum = 0;
    for (int k = 0; k < 3; ++k) {
        if (num[k] != 0) gcdDen = Gcd(gcdDen, std::llabs(den[k]));
        gcdNum = Gcd(gcdNum, std::llabs(num[k]));
    }
    if (gcdNum == 0 || gcdDen == 0) return "";
    const double scale = static_cast<double>(gcdDen) / static_cast<double>(gcdNum);

    const double discriminant =
        EvaluateCoefficient(slots[1] + "*" + slots[1] + "-4*" + slots[0] + "*" + slots[2]) * scale * scale;
    if (m_nError != 0 || !(discriminant >= 0) || discriminant > kLargestDiscriminant) return "";

    // The surd T with its outer factor qN/qD.
    const double r = std::sqrt(discriminant);
    std::string surd;
    int qN = 1, qD = 1;
    bool rational = false;
    if (r - std::floor(r) < kWholeTolerance) {
        surd = Printf("%.0lf", r);
        rational = true;
    } else {
        char fraction[kWorkTextSize] = {};
        CFraction(discriminant).ToString(fraction, kMaxDenominator);
        if (fraction[0] == '-') return "";
        SimplifySquareRoot(fraction, &qN, &qD);
        surd = fraction;
        const double check = EvaluateCoefficient(Printf("%d/%d*%s", qN, qD, surd.c_str()));
        if (m_nError != 0 || std::fabs(check - r) > kFractionTolerance) return "";
    }

    std::int64_t pN = 0, pD = 1, sN = 0, sD = 1;
    FractionOf(-b * scale, &pN, &pD);
    FractionOf(2 * a * scale, &sN, &sD);
    if (sD == 0 || pD == 0 ||
        std::fabs(2 * a * scale - static_cast<double>(sN) / static_cast<double>(sD)) > kFractionTolerance) {
        return "";
    }

    // (P + sigma Q T) / S in 32-bit integers, refused when they overflow.
    const double pDouble = static_cast<double>(pN) * qD * static_cast<double>(sD);
    const double qDouble = static_cast<double>(qN) * static_cast<double>(pD) * static_cast<double>(sD);
    const double sDouble = static_cast<double>(pD) * qD * static_cast<double>(sN);
    if (std::fabs(pDouble) > INT32_MAX || std::fabs(qDouble) > INT32_MAX || std::fabs(sDouble) > INT32_MAX) return "";
    std::int64_t p = pN * qD * sD;
    std::int64_t q = qN * pD * sD;
    std::int64_t s = pD * qD * sN;
    if (!FitsInt32(p) || !FitsInt32(q) || !FitsInt32(s) || std::fabs(static_cast<double>(p) - pDouble) > 1e-6 ||
        std::fabs(static_cast<double>(q) - qDouble) > 1e-6 || std::fabs(static_cast<double>(s) - sDouble) > 1e-6) {
        return "";
    }
    const std::int64_t g = Gcd(Gcd(std::llabs(p), std::llabs(q)), std::llabs(s));
    if (g == 0) return "";
    p /= g;
    q /= g;
    s /= g;
    const int sigma = rootIndex == 1 ? 1 : -1;
    std::string text = ExactRootText(static_cast<int>(p), static_cast<int>(sigma * q), static_cast<int>(s),
                                     surd.c_str());

    // A whole value is written as one; a rational one as a fraction.
    const double v = EvaluateCoefficient(text);
    if (m_nError != 0 || !std::isfinite(v)) return "";
    const double magnitude = std::fabs(v);
    if (magnitude - std::floor(magnitude) < kWholeTolerance) return v == 0 ? "0" : Printf("%.0lf", v);
    if (rational || surd == "sqrt(1)") {
        std::int64_t n = 0, d = 1;
        FractionOf(v, &n, &d);
        return Printf("%lld/%lld", static_cast<long long>(n), static_cast<long long>(d));
    }
    return text;
}
