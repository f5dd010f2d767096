// Evaluation of the stored expression at a point, the numeric derivative
// (Ridders' extrapolation of differences in the kit's precision), and
// Neville's extrapolation in doubles.
#include <cmath>
#include <vector>

#include "calculus_detail.h"

#include "engine/zorvex_core.h"
#include "q_helpers.h"

using namespace engine_detail;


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

// The first step is 2^kFirstStepBits, small enough for a pole or a wave
// nearby, and far above the rounding of the kit's 336 bits (which allow
// steps down to about 2^-250 next to x); each row halves it.
constexpr int kFirstStepBits = -10;
constexpr int kStepBitsBelowX = 220;
constexpr int kRows = 24;
// Ridders may stop early only once the estimate has this many bits.
constexpr int kEarlyStopBits = 50;
// A step the function cannot be evaluated at is cut by 2^-4 up to this often
// before the difference turns one-sided.
constexpr int kStepRetries = 12;
// Ridders stops once a new row is worse than the best estimate by this.
constexpr int kSafeFactor = 2;
// The estimate is settled when its error is this small next to the slopes
// the differences saw; short of that it must keep this many digits.
constexpr int kSettledBits = 100;
constexpr int kCalculusMinSureDigits = 3;

}  // namespace

ComplexQ ZorvexCore::NumericDerivative(const QNumber* x) {
    RadiansScope radians(*this);
    const ComplexQ zero = ComplexZero();
    ClearError();
    bool exhausted = false;
    auto evaluate = [&](const QNumber& at, QNumber* y) {
        if (!CalculusBudget::Spend()) {
            exhausted = true;
            return false;
        }
        ClearError();
        *y = EvaluateAtValue(&at).r;
        return GetError() == 0;
    };
    QNumber fx;
    if (!evaluate(*x, &fx)) {
        if (exhausted) m_nError = kErrInfiniteResult;
        return zero;
    }

    // The first step: central where the function can be evaluated on both
    // sides (after cutting the step where it cannot), else one-sided.
    QNumber h = QPowerOfTwo(std::max(kFirstStepBits, BinaryExponent(*x) - kStepBitsBelowX));
    int side = 2;  // 0 central, 1 right only, -1 left only
    int oneSide = 0;
    QNumber oneSidedStep = h;
    for (int retry = 0; retry <= kStepRetries && side != 0; ++retry) {
        QNumber ignored;
        const bool right = evaluate(QAdd(*x, h), &ignored);
        const bool left = !exhausted && evaluate(QSubtract(*x, h), &ignored);
        if (exhausted) break;
        if (left && right) {
            side = 0;
        } else {
            if (oneSide == 0 && (left || right)) {
                oneSide = right ? 1 : -1;
                oneSidedStep = h;
            }
            h = QMultiply(h, QPowerOfTwo(-4));
        }
    }
    if (exhausted || (side != 0 && oneSide == 0)) {
        ClearError();
        m_nError = kErrInfiniteResult;  // neither side can be evaluated
        return zero;
    }
    if (side != 0) {
        side = oneSide;
        h = oneSidedStep;
    }
    ClearError();

    const QNumber firstStep = h;
    // A difference at step h, and the second difference that tells a kink.
    QNumber slopeScale = QAbs(fx);
    auto difference = [&](const QNumber& step, QNumber* d, QNumber* bend) {
        QNumber fp = fx;
        QNumber fm = fx;
        if (side >= 0 && !evaluate(QAdd(*x, step), &fp)) return false;
        if (side <= 0 && !evaluate(QSubtract(*x, step), &fm)) return false;
        const QNumber width = side == 0 ? QMultiply(kQTwo, step) : step;
        *d = QDivide(QSubtract(fp, fm), width);
        *bend = QDivide(QAbs(QSubtract(QAdd(fp, fm), QMultiply(kQTwo, fx))), step);
        const QNumber seen = QAdd(QAbs(fp), QAbs(fm));
        if (qcompare(&seen, &slopeScale) > 0) slopeScale = seen;
        return true;
    };

    // Ridders: the differences at steps h, h/2, h/4 ... extrapolated to step
    // 0, the even powers of h only for central ones.
    const QNumber ratio = side == 0 ? QFromInt(4) : kQTwo;
    QNumber table[kRows][kRows];
    QNumber best, error, bend[kRows];
    int rows = 0;
    bool failed = false;
    for (int i = 0; i < kRows; ++i) {
        if (!difference(h, &table[0][i], &bend[i])) {
            failed = true;
            break;
        }
        rows = i + 1;
        if (i == 0) {
            best = table[0][0];
            error = QPowerOfTwo(BinaryExponent(best) + 20);
            if (qiszero(&best)) error = QPowerOfTwo(BinaryExponent(slopeScale) + 20);
        }
        QNumber factor = ratio;
        for (int j = 1; j <= i; ++j) {
            table[j][i] = QDivide(QSubtract(QMultiply(table[j - 1][i], factor), table[j - 1][i - 1]),
                                  QSubtract(factor, kQOne));
            factor = QMultiply(factor, ratio);
            QNumber change = QAbs(QSubtract(table[j][i], table[j - 1][i]));
            const QNumber other = QAbs(QSubtract(table[j][i], table[j - 1][i - 1]));
            if (qcompare(&other, &change) > 0) change = other;
            if (qcompare(&change, &error) <= 0) {
                error = change;
                best = table[j][i];
            }
        }
        // A new diagonal entry much worse than the best so far: the steps
        // have reached the rounding, and smaller ones only add noise.
        if (i > 0 && BinaryExponent(error) - BinaryExponent(best) < -kEarlyStopBits) {
            const QNumber drift = QAbs(QSubtract(table[i][i], table[i - 1][i - 1]));
            if (QCompare(drift, QMultiply(QFromInt(kSafeFactor), error)) >= 0) break;
        }
        h = QMultiply(h, kQHalf);
    }
    if (exhausted || (failed && rows < 2)) {
        ClearError();
        m_nError = kErrInfiniteResult;
        return zero;
    }
    ClearError();

    // A kink (|x| at 0): the second difference does not shrink with the step.
    if (side == 0 && rows >= 2) {
        const QNumber last = bend[rows - 1];
        const QNumber before = bend[rows - 2];
        const QNumber shrunk = QMultiply(QFromDouble(0.75), before);
        const QNumber floor = QMultiply(QPowerOfTwo(-66), QAdd(QAbs(best), QDivide(slopeScale, firstStep)));
        if (qcompare(&last, &shrunk) > 0 && qcompare(&last, &floor) > 0) {
            m_nError = kErrInfiniteResult;
            return zero;
        }
    }

    QNumber scale = QDivide(slopeScale, firstStep);
    if (QCompare(QAbs(best), scale) > 0) scale = QAbs(best);
    const bool settled = BinaryExponent(error) - BinaryExponent(scale) <= -kSettledBits || qiszero(&error);
    if (!settled && SureDigits(best, error) < kCalculusMinSureDigits) {
        m_nError = kErrInfiniteResult;
        return zero;
    }
    return ComplexReal(KeepSureDigits(best, error));
}
