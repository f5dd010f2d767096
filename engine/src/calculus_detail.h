// Shared pieces of the numeric calculus: the work budget of a call, the
// digits an error estimate leaves sure, the scope that evaluates in radians,
// and Brent's method in the number kit's precision.
#pragma once

#include <chrono>
#include <functional>

#include "engine/value_types.h"

class ZorvexCore;

namespace engine_detail {

QNumber QAbs(const QNumber& v);
inline int QCompare(const QNumber& a, const QNumber& b) { return qcompare(&a, &b); }
// The binary exponent e of v (|v| in [2^e, 2^(e+1))); a very low one for 0.
int BinaryExponent(const QNumber& v);
// 2^e, for e inside the kit's range.
QNumber QPowerOfTwo(int e);

// Work allowed to one calculation and to every calculus call inside it, so
// that an integrand that never settles, or calculus nested in calculus,
// ends in an error rather than a frozen calculator. The bound is a count of
// evaluations, one each whatever the text's length: an integrand written
// out long (f+f+f+f+f) needs as many evaluations as the same integrand
// written short (5*(f)), and a single integral, derivative or root never
// needs more than the budget (each method is bounded by its own nodes,
// steps or iterations), so only what comes on top of one call, a call
// inside another's integrand, can run it out. The same text gives the same
// value or the same error on any machine, however busy or slow (a sanitizer
// build evaluates ten times slower than a release one). The processor-time
// limit is only a guard for evaluations so costly that the count alone
// would freeze the calculator (a sum of a million terms inside an
// integral); no sound calculation comes near it. The outermost scope
// (Calculate, or a calculus call made directly) sets the budget; nested
// scopes share it. The time limit runs from the first evaluation a calculus
// routine spends, so plain texts never read the clock.
class CalculusBudget {
public:
    static constexpr long kEvaluations = 20000;
    static constexpr std::chrono::seconds kTime{10};

    CalculusBudget();
    ~CalculusBudget();
    CalculusBudget(const CalculusBudget&) = delete;
    CalculusBudget& operator=(const CalculusBudget&) = delete;

    // Counts one evaluation; false once the budget is spent.
    static bool Spend();
    // The budget ran out in this call (or a nested one).
    static bool Exhausted();
    // Processor time of this thread, and time a calculation spent on
    // one-time set-up (not its own work): it is added back to the limit.
    static std::chrono::nanoseconds Now();
    static void Forgive(std::chrono::nanoseconds spent);

private:
    bool outermost_;
};

// Sets the engine to radians for the lifetime of the scope and puts the
// caller's angle mode back afterwards, whatever the integrand did to it.
class RadiansScope {
public:
    explicit RadiansScope(ZorvexCore& engine);
    ~RadiansScope();
    RadiansScope(const RadiansScope&) = delete;
    RadiansScope& operator=(const RadiansScope&) = delete;

private:
    ZorvexCore& engine_;
    int saved_;
};

// The significant decimal digits of value that an absolute error leaves
// sure (one guard digit kept back), at most kAllDigits.
constexpr int kAllDigits = 99;
int SureDigits(const QNumber& value, const QNumber& error);
// value rounded to its sure digits, so that no digit past them is shown; 0
// when the error is as large as the value. The rounding drops nothing when
// every digit the kit holds is sure.
QNumber KeepSureDigits(const QNumber& value, const QNumber& error);

// A function of one real variable in kit precision; false when it cannot
// be evaluated at x.
using QFunction = std::function<bool(const QNumber& x, QNumber* y)>;

struct QRoot {
    QNumber x;
    QNumber fx;
    QNumber width;  // of the last bracket: the root lies within it
};

// Brent's method on [a, b], where fa and fb have opposite signs (or one is
// 0), to the kit's working precision. False when f fails inside, or the
// budget is spent.
bool BrentRootQ(const QFunction& f, QNumber a, QNumber b, QNumber fa, QNumber fb, QRoot* root);

// How far a root BrentRootQ found in [a, b] is sure: the smallest step, from
// the last bracket's width up, at which f leaves its evaluation noise on both
// sides with opposite signs (b - a when it never does). A simple root is sure
// to about the noise over the slope, a root of higher multiplicity to far less.
QNumber SureRootWidth(const QFunction& f, const QRoot& root, const QNumber& a, const QNumber& b, const QNumber& noise);

}  // namespace engine_detail
