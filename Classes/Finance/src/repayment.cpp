/*
 * Tells whether a payment is too small to reduce a debt, by comparing it with one period's
 * interest.
 */
#include "finance/repayment.h"

#include <cmath>

namespace finance {

bool PaymentNeverCoversInterest(double annualRate, double presentValue, double payment, double periodsPerYear,
                                bool atBeginning) {
    if (!(annualRate > 0) || !(periodsPerYear > 0) || presentValue == 0 || payment == 0) return false;
    // Amount and payment must have opposite signs to be a repayment.
    if ((presentValue > 0) == (payment > 0)) return false;
    const double i = annualRate / (periodsPerYear * 100);
    const double paid = atBeginning ? payment * (1 + i) : payment;
    return std::fabs(paid) <= std::fabs(presentValue * i);
}

}  // namespace finance
