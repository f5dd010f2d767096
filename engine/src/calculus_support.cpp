#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "q_helpers.h"

namespace engine_detail {

namespace {

// Processor time of this thread: the limit holds the work, not the waits of
// a busy machine, so a sound calculation never fails for the load.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

thread_local int t_budgetDepth = 0;
thread_local long t_evaluationsLeft = 0;
thread_local long t_evaluationsSpent = 0;
thread_local std::chrono::nanoseconds t_deadline{0};
// The processor clock is read (a system call) from the first evaluation of
// a calculus routine on: a text with no integral, derivative or root never
// pays for it.
thread_local bool t_clockStarted = false;
thread_local bool t_exhausted = false;

// log2 |v| to a few digits: enough to count decimal digits.
double Log2Abs(const QNumber& v) {
    const double leading = (static_cast<double>(v.w[3]) * 65536.0 + v.w[4]) / 2147483648.0;  // in [1, 2)
    return BinaryExponent(v) + std::log2(leading);
}

// Brent's method stops once the bracket is this narrow next to the root
// (or to the interval, for a root at 0): a few bits above the kit's last.
constexpr int kRootToleranceBits = 330;
// Bisection alone halves the bracket once a step; this many steps reach
// the tolerance from any bracket the kit can hold.
constexpr int kRootIterations = 1200;
// The sure width of a root is sought in steps of 2^kNoiseLadderBits.
constexpr int kNoiseLadderBits = 3;

bool IsPositive(const QNumber& v) { return qcompare(&v, &kQZero) > 0; }

}  // namespace

QNumber QAbs(const QNumber& v) {
    QNumber a = v;
    qabsolute(&a);
    return a;
}

int BinaryExponent(const QNumber& v) {
    if (v.w[1] == 0) return -100000;
    return static_cast<int>(v.w[1]) - kQExponentBias;
}

QNumber QPowerOfTwo(int e) {
    QNumber q;
    qzero(&q);
    const int biased = std::clamp(e + static_cast<int>(kQExponentBias), 1, static_cast<int>(kQExponentMax));
    q.w[1] = static_cast<std::uint16_t>(biased);
    q.w[3] = 0x8000;
    return q;
}

CalculusBudget::CalculusBudget() : outermost_(t_budgetDepth == 0) {
    ++t_budgetDepth;
    if (!outermost_) return;
    t_evaluationsLeft = kEvaluations;
    t_evaluationsSpent = 0;
    t_clockStarted = false;
    t_exhausted = false;
}

CalculusBudget::~CalculusBudget() { --t_budgetDepth; }

bool CalculusBudget::Spend() {
    if (t_exhausted) return false;
    if (t_budgetDepth == 0) return true;  // a routine called outside any calculus call
    if (!t_clockStarted) {
        t_clockStarted = true;
        t_deadline = ThreadTime() + kTime;
    }
    // The clock is read every few evaluations only: it costs more than a
    // simple integrand.
    t_evaluationsLeft -= 1;
    if (t_evaluationsLeft < 0 || (++t_evaluationsSpent % 16 == 0 && ThreadTime() > t_deadline)) {
        t_exhausted = true;
        return false;
    }
    return true;
}

bool CalculusBudget::Exhausted() { return t_exhausted; }

std::chrono::nanoseconds CalculusBudget::Now() { return ThreadTime(); }

void CalculusBudget::Forgive(std::chrono::nanoseconds spent) {
    if (t_clockStarted) t_deadline += spent;  // before the first evaluation nothing was counted
}

RadiansScope::RadiansScope(ZorvexCore& engine) : engine_(engine), saved_(engine.m_nAngleMode) {
    engine_.m_nAngleMode = kAngleRadians;
}

RadiansScope::~RadiansScope() { engine_.m_nAngleMode = saved_; }

int SureDigits(const QNumber& value, const QNumber& error) {
    if (qiszero(&error)) return kAllDigits;
    if (qiszero(&value)) return 0;
    const double digits = (Log2Abs(value) - Log2Abs(error)) * std::log10(2.0);
    if (digits >= kAllDigits + 1) return kAllDigits;
    return std::max(0, static_cast<int>(std::floor(digits)) - 1);
}

QNumber KeepSureDigits(const QNumber& value, const QNumber& error) {
    const int digits = SureDigits(value, error);
    // The kit holds about 101 decimal digits: a value sure to more keeps
    // every bit.
    if (digits >= kAllDigits) return value;
    if (digits <= 0) return kQZero;
    char text[kAllDigits + 32];
    qtoasc(&value, text, digits - 1);
    QNumber rounded;
    asctoq(text, &rounded);
    return rounded;
}

bool BrentRootQ(const QFunction& f, QNumber a, QNumber b, QNumber fa, QNumber fb, QRoot* root) {
    if (qiszero(&fa) || qiszero(&fb)) {
        const bool atA = qiszero(&fa);
        root->x = atA ? a : b;
        root->fx = kQZero;
        qzero(&root->width);
        return true;
    }
    // A root at 0 has no relative tolerance: the width of the interval
    // gives the absolute one.
    const QNumber span = QPowerOfTwo(std::max(BinaryExponent(a), BinaryExponent(b)) - kRootToleranceBits);
    const QNumber relative = QPowerOfTwo(1 - kRootToleranceBits);  // 2 eps
    QNumber c = b;
    QNumber fc = fb;
    QNumber d = QSubtract(b, a);
    QNumber e = d;
    for (int iteration = 0; iteration < kRootIterations; ++iteration) {
        if (IsPositive(fb) == IsPositive(fc)) {
            c = a;
            fc = fa;
            d = e = QSubtract(b, a);
        }
        if (QCompare(QAbs(fc), QAbs(fb)) < 0) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const QNumber tol1 = QAdd(QMultiply(relative, QAbs(b)), QMultiply(kQHalf, span));
        const QNumber xm = QMultiply(kQHalf, QSubtract(c, b));
        if (QCompare(QAbs(xm), tol1) <= 0 || qiszero(&fb)) {
            root->x = b;
            root->fx = fb;
            // A value that is exactly 0 settles the root to the rounding of
            // the evaluation, however wide the bracket still is.
            root->width = qiszero(&fb) ? QMultiply(kQTwo, tol1) : QAbs(QSubtract(c, b));
            return true;
        }
        bool bisect = true;
        if (QCompare(QAbs(e), tol1) >= 0 && QCompare(QAbs(fa), QAbs(fb)) > 0) {
            // Inverse quadratic interpolation, or the secant when only two
            // points are distinct.
            const QNumber s = QDivide(fb, fa);
            QNumber p;
            QNumber q;
            if (qcompare(&a, &c) == 0) {
                p = QMultiply(QMultiply(kQTwo, xm), s);
                q = QSubtract(kQOne, s);
            } else {
                const QNumber qa = QDivide(fa, fc);
                const QNumber r = QDivide(fb, fc);
                p = QMultiply(s, QSubtract(QMultiply(QMultiply(QMultiply(kQTwo, xm), qa), QSubtract(qa, r)),
                                           QMultiply(QSubtract(b, a), QSubtract(r, kQOne))));
                q = QMultiply(QMultiply(QSubtract(qa, kQOne), QSubtract(r, kQOne)), QSubtract(s, kQOne));
            }
            if (IsPositive(p)) q = QSubtract(kQZero, q);
            p = QAbs(p);
            const QNumber three = QFromInt(3);
            const QNumber limit1 = QSubtract(QMultiply(QMultiply(three, xm), q), QAbs(QMultiply(tol1, q)));
            const QNumber limit2 = QAbs(QMultiply(e, q));
            const QNumber twiceP = QMultiply(kQTwo, p);
            if (qcompare(&twiceP, &limit1) < 0 && qcompare(&twiceP, &limit2) < 0) {
                e = d;
                d = QDivide(p, q);
                bisect = false;
            }
        }
        if (bisect) {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        if (QCompare(QAbs(d), tol1) > 0) b = QAdd(b, d);
        else b = IsPositive(xm) ? QAdd(b, tol1) : QSubtract(b, tol1);
        if (!f(b, &fb)) return false;
    }
    return false;
}

QNumber SureRootWidth(const QFunction& f, const QRoot& root, const QNumber& a, const QNumber& b, const QNumber& noise) {
    const QNumber bracket = QSubtract(b, a);
    QNumber step = root.width;
    const QNumber floor = QMultiply(QPowerOfTwo(-kQSignificandBits), QAdd(QAbs(root.x), bracket));
    if (QCompare(step, floor) < 0) step = floor;
    while (QCompare(step, bracket) < 0) {
        QNumber below, above;
        if (!f(QSubtract(root.x, step), &below) || !f(QAdd(root.x, step), &above)) break;
        if (QCompare(QAbs(below), noise) > 0 && QCompare(QAbs(above), noise) > 0 &&
            IsNegative(below) != IsNegative(above))
            return step;
        step = QMultiply(step, QPowerOfTwo(kNoiseLadderBits));
    }
    return bracket;
}

}  // namespace engine_detail
