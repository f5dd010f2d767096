// Whether a loan's payment can ever repay it: the reason the TVM form and
// the loan form give when no number of periods does.
#pragma once

namespace finance {

// True when, at a rate above zero, a payment against a present value (the
// two of opposite signs: money paid against money received) is no more
// than the interest the balance earns each period, so the balance never
// shrinks. A payment at the beginning of a period counts with the
// period's interest it earns.
bool PaymentNeverCoversInterest(double annualRate, double presentValue, double payment, double periodsPerYear,
                                bool atBeginning);

}  // namespace finance
