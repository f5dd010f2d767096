// Rates are sought as x = ln(1 + i), the logarithm of one period's growth,
// which covers every rate above -100 % a period: the balance is sampled from
// x = 0 outward on a grid even in log10 |x| (ten steps a decade, from 1e-16
// to 50), and the first sign change is closed in by Brent's method. Where
// the growth over the term would leave the kit's range, the balance is
// divided by it: only factors of at most 1 are ever formed.
#include "growth_rates.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "calculus_detail.h"
#include "engine/errors.h"
#include "q_helpers.h"

namespace engine_detail {

namespace {

QNumber Exp(const QNumber& x) {
    QNumber y;
    qexp(&x, &y);
    return y;
}

QNumber Negated(const QNumber& x) { return QSubtract(kQZero, x); }

bool IsPositiveQ(const QNumber& v) { return qcompare(&v, &kQZero) > 0; }

// |x| at the grid's points, nearest 0 first.
const std::vector<QNumber>& GridSteps() {
    static const std::vector<QNumber> steps = [] {
        std::vector<QNumber> out;
        for (int k = -160; k <= 17; ++k) out.push_back(QFromDouble(std::pow(10.0, k / 10.0)));
        return out;
    }();
    return steps;
}

// The TVM balance pv (1+i)^n + pmt (1 + i t) ((1+i)^n - 1) / i + fv at
// x = ln(1 + i); divided by (1+i)^n where that exceeds 1. Same sign.
bool TvmBalanceAt(const TvmTerms& t, const QNumber& x, QNumber* y) {
    const QNumber growth = Exp(x);
    const QNumber i = QSubtract(growth, kQOne);
    if (qiszero(&i)) {
        // No interest: the annuity factor is n.
        *y = QAdd(QAdd(t.presentValue, QMultiply(t.periods, t.payment)), t.futureValue);
        return true;
    }
    const QNumber paid = t.atBeginning ? QMultiply(t.payment, growth) : t.payment;
    const QNumber nx = QMultiply(t.periods, x);
    if (IsPositiveQ(nx)) {
        const QNumber discount = Exp(Negated(nx));
        *y = QAdd(QAdd(t.presentValue, QDivide(QMultiply(paid, QSubtract(kQOne, discount)), i)),
                  QMultiply(t.futureValue, discount));
    } else {
        const QNumber g = Exp(nx);
        *y = QAdd(QAdd(QMultiply(t.presentValue, g), QDivide(QMultiply(paid, QSubtract(g, kQOne)), i)),
                  t.futureValue);
    }
    return true;
}

// flows[0] + sum flows[k] e^(-k x); multiplied by e^(K x) (K the last k)
// where x < 0. Same sign.
bool NetPresentValueAt(const QNumber* flows, int count, const QNumber& x, QNumber* y) {
    if (count <= 0) return false;
    QNumber sum;
    if (IsNegative(x)) {
        const QNumber u = Exp(x);
        sum = flows[0];
        for (int k = 1; k < count; ++k) sum = QAdd(QMultiply(sum, u), flows[k]);
    } else {
        const QNumber v = Exp(Negated(x));
        sum = flows[count - 1];
        for (int k = count - 2; k >= 0; --k) sum = QAdd(QMultiply(sum, v), flows[k]);
    }
    *y = sum;
    return true;
}

struct GrowthRoot {
    QNumber x;
    QNumber uncertainty;  // of x
};

// The noise of a balance's evaluation: far below the kit's last bits of its
// larger end value.
QNumber EvaluationNoise(const QNumber& fa, const QNumber& fb) {
    return QMultiply(QPowerOfTwo(-300), QCompare(QAbs(fa), QAbs(fb)) < 0 ? QAbs(fb) : QAbs(fa));
}

// The root of f nearest x = 0 on the side of growth (x > 0) first, then on
// the side of decline.
bool FindGrowthRoot(const QFunction& f, GrowthRoot* found) {
    QNumber atZero;
    if (!f(kQZero, &atZero)) return false;
    if (qiszero(&atZero)) {
        found->x = kQZero;
        qzero(&found->uncertainty);
        return true;
    }
    for (const bool growing : {true, false}) {
        QNumber previous = kQZero;
        QNumber fPrevious = atZero;
        for (const QNumber& step : GridSteps()) {
            const QNumber x = growing ? step : Negated(step);
            QNumber fx;
            if (!f(x, &fx)) break;
            if (qiszero(&fx)) {
                found->x = x;
                qzero(&found->uncertainty);
                return true;
            }
            if (IsNegative(fx) != IsNegative(fPrevious)) {
                QRoot root;
                if (!BrentRootQ(f, previous, x, fPrevious, fx, &root)) return false;
                found->x = root.x;
                const bool up = QCompare(previous, x) < 0;
                found->uncertainty =
                    SureRootWidth(f, root, up ? previous : x, up ? x : previous, EvaluationNoise(fPrevious, fx));
                return true;
            }
            previous = x;
            fPrevious = fx;
        }
    }
    return false;
}

// A rate from x = ln(1 + i): scale (e^x - 1), and its error from x's.
FoundRate RateFromGrowth(const GrowthRoot& root, const QNumber& scale) {
    const QNumber growth = Exp(root.x);
    return {QMultiply(scale, QSubtract(growth, kQOne)), QMultiply(QAbs(QMultiply(scale, growth)), root.uncertainty)};
}

}  // namespace

bool SolveTvmRate(const TvmTerms& terms, FoundRate* rate) {
    if (qiszero(&terms.periodsPerYear)) return false;
    GrowthRoot root;
    const QFunction balance = [&terms](const QNumber& x, QNumber* y) { return TvmBalanceAt(terms, x, y); };
    if (!FindGrowthRoot(balance, &root)) return false;
    *rate = RateFromGrowth(root, QMultiply(terms.periodsPerYear, QFromInt(100)));
    return true;
}

bool SolveInternalRate(const QNumber* flows, int count, FoundRate* rate) {
    GrowthRoot root;
    const QFunction npv = [&](const QNumber& x, QNumber* y) { return NetPresentValueAt(flows, count, x, y); };
    if (!FindGrowthRoot(npv, &root)) return false;
    *rate = RateFromGrowth(root, kQOne);
    return true;
}

int SolveTvmPeriods(const QNumber& annualRate, const TvmTerms& t, QNumber* periods) {
    // Present and future value both non-zero with the same sign.
    if (IsPositiveQ(QMultiply(t.presentValue, t.futureValue))) return kErrInvalidFinanceArguments;
    if (qiszero(&annualRate)) {
        if (qiszero(&t.payment)) return kErrInvalidFinanceArguments;
        *periods = Negated(QDivide(QAdd(t.presentValue, t.futureValue), t.payment));
        return 0;
    }
    if (qiszero(&t.periodsPerYear)) return kErrInfiniteResult;
    const QNumber i = QDivide(annualRate, QMultiply(t.periodsPerYear, QFromInt(100)));
    const QNumber growth = QAdd(kQOne, i);
    if (!IsPositiveQ(growth)) return kErrInvalidFinanceArguments;
    const QNumber paid = t.atBeginning ? QMultiply(t.payment, growth) : t.payment;
    const QNumber denominator = QAdd(QMultiply(i, t.presentValue), paid);
    if (qiszero(&denominator)) return kErrInvalidFinanceArguments;
    // n = ln g / ln(1 + i) with g = (paid - i fv) / (i pv + paid), from
    // g - 1 = -i (pv + fv) / (i pv + paid) through ln(1 + x): a rate of 1E-20 %
    // keeps its digits, which 1 + i and g round away.
    const QNumber grown = Negated(QDivide(QMultiply(i, QAdd(t.presentValue, t.futureValue)), denominator));
    if (!IsPositiveQ(QAdd(grown, kQOne))) return kErrInvalidFinanceArguments;
    QNumber logG, logGrowth;
    qlog1p(&grown, &logG);
    qlog1p(&i, &logGrowth);
    *periods = QDivide(logG, logGrowth);
    return 0;
}

QNumber SolveTvmAmount(TvmAmount which, const QNumber& annualRate, const TvmTerms& t) {
    // Where money grows over the term, every flow is divided by its growth
    // (1 + i)^n, which may lie past the largest number (a long term) although
    // the present value and the payment do not: the factors below are then
    // 1, the annuity over the growth, and the discount (1 + i)^-n, which
    // may be 0. A future value is multiplied by the growth at the end.
    QNumber growth = kQOne;       // (1 + i)^n, or 1 when divided out
    QNumber annuity = t.periods;  // (1 + i t) ((1 + i)^n - 1) / i, n at no interest
    QNumber discount = kQOne;     // 1, or (1 + i)^-n when the growth is divided out
    QNumber logGrowth = kQZero;   // n ln(1 + i) when the growth is divided out
    if (!qiszero(&annualRate)) {
        // From ln(1 + i) and e^x - 1: a rate of 1E-30 % keeps its digits,
        // which 1 + i and (1 + i)^n - 1 would round away.
        const QNumber i = QDivide(annualRate, QMultiply(t.periodsPerYear, QFromInt(100)));
        QNumber perPeriod, grown;
        qlog1p(&i, &perPeriod);
        const QNumber exponent = QMultiply(t.periods, perPeriod);
        if (IsPositiveQ(exponent)) {
            const QNumber down = Negated(exponent);
            qexpm1(&down, &grown);  // (1 + i)^-n - 1
            discount = QAdd(grown, kQOne);
            annuity = QDivide(Negated(grown), i);
            logGrowth = exponent;
        } else {
            qexpm1(&exponent, &grown);  // (1 + i)^n - 1
            growth = QAdd(grown, kQOne);
            annuity = QDivide(grown, i);
        }
        if (t.atBeginning) annuity = QMultiply(annuity, QAdd(kQOne, i));
    }
    // The amount is minus a sum of two flows, divided for PV and PMT.
    QNumber first, second, divisor = kQOne;
    switch (which) {
        case TvmAmount::PresentValue:
            first = QMultiply(t.payment, annuity), second = QMultiply(t.futureValue, discount), divisor = growth;
            break;
        case TvmAmount::Payment:
            first = QMultiply(t.presentValue, growth), second = QMultiply(t.futureValue, discount), divisor = annuity;
            break;
        case TvmAmount::FutureValue:
            first = QMultiply(t.presentValue, growth), second = QMultiply(t.payment, annuity);
            break;
    }
    // Flows that cancel leave the kit's last digits (3.7E-95 for a loan
    // repaid exactly): a sum below them is 0, not a number to show.
    static const QNumber kNoise = QFromDouble(1e-60);
    const QNumber sum = QAdd(first, second);
    if (QCompare(QAbs(sum), QMultiply(kNoise, QAdd(QAbs(first), QAbs(second)))) <= 0) return kQZero;
    QNumber amount = Negated(QDivide(sum, divisor));
    if (which == TvmAmount::FutureValue && !qiszero(&logGrowth)) amount = QMultiply(amount, Exp(logGrowth));
    return amount;
}

QNumber QFromTypedDouble(double d) {
    if (!std::isfinite(d)) return QFromDouble(d);
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, d);
    if (error != std::errc()) return QFromDouble(d);
    *end = '\0';
    QNumber q;
    asctoq(text, &q);
    return q;
}

}  // namespace engine_detail
