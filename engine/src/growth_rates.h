// The rates of the finance functions, found in the number kit's precision:
// the interest rate of a TVM problem ("rate", the TVM form's RATE), the
// internal rate of return ("IRR") and the number of periods ("nper"). A
// balance computed in doubles is noise near a rate of 0 and overflows for
// long terms at high rates, so a search there settles on noise or fails.
#pragma once

#include "engine/value_types.h"

namespace engine_detail {

// A TVM problem: money received and paid have opposite signs.
struct TvmTerms {
    QNumber periods;
    QNumber payment;
    QNumber presentValue;
    QNumber futureValue;
    QNumber periodsPerYear;
    bool atBeginning = false;
};

// A found rate and how far it is sure (an absolute error bound).
struct FoundRate {
    QNumber value;
    QNumber uncertainty;
};

// The annual rate in percent at which the terms balance; the smallest
// positive one when there are several, else the negative one nearest 0.
// False when the balance changes sign at no rate above -100 % a period.
bool SolveTvmRate(const TvmTerms& terms, FoundRate* rate);

// The rate r (a fraction) at which flows[0] + sum flows[k] / (1 + r)^k = 0,
// chosen as SolveTvmRate chooses; false when there is none above -1.
bool SolveInternalRate(const QNumber* flows, int count, FoundRate* rate);

// The number of periods at the annual rate in percent (rate in the terms'
// place of `periods` is ignored); 0 or an engine error code (-51 when no
// number of periods settles the problem).
int SolveTvmPeriods(const QNumber& annualRate, const TvmTerms& terms, QNumber* periods);

// The one of present value, payment and future value that a TVM problem
// leaves open, from the others and the annual rate in percent (the terms'
// own place of it is ignored), in the kit's precision: a balance of large
// flows that nearly cancel keeps its digits, which doubles lose. The
// caller has checked the terms (the double functions' rules).
enum class TvmAmount { PresentValue, Payment, FutureValue };
QNumber SolveTvmAmount(TvmAmount which, const QNumber& annualRate, const TvmTerms& terms);

// The value a double typed as a decimal stands for: the shortest decimal
// that reads back as the same double, so 2608.04 is 2608.04 exactly.
QNumber QFromTypedDouble(double d);

}  // namespace engine_detail
