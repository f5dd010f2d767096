#include "finance/loan_calculate.h"

#include <cmath>
#include <cstdlib>

#include "finance/finance_text.h"

using finance::RoundToDigits;

void CLoanCalculate::Calculate(double amountIn, double annualRateIn, double periodsPerYearIn, double periodCountIn,
                               double paymentIn) {
    amount = RoundToDigits(amountIn, 2);
    annualRate = RoundToDigits(annualRateIn, 4);
    periodsPerYear = RoundToDigits(periodsPerYearIn, 2);
    periodCount = RoundToDigits(periodCountIn, 2);
    payment = RoundToDigits(paymentIn, 2);
    totalPayments = 0;
    totalInterest = 0;
    remainingBalance = 0;
    overflow = false;
    neverRepaid = false;
    bool periodCountFromPayment = false;

    const double i = annualRate / periodsPerYearIn / 100;
    const bool paymentWanted = payment == kComputePayment;
    // A given payment that is all interest (or less): the balance stays or
    // grows, and no count of periods repays the loan.
    neverRepaid = !paymentWanted && payment > 0 && i > 0 && payment <= RoundToDigits(amount * i, 2);
    if (paymentWanted) {
        const double n = periodCount;
        if (i != 0) {
            const double growth = std::pow(1 + i, n);
            payment = amount * i * growth / (growth - 1);
        } else {
            payment = amount / n;
        }
    } else if (payment != 0) {
        // The periods the payment needs; a payment below the interest gives
        // a count from the absolute value, usually none.
        double m = amount / payment;
        if (i != 0) {
            const double ratio = payment / amount;
            m = (std::log(ratio) - std::log(std::fabs(ratio - i))) / std::log(1 + i);
        }
        m = std::ceil(m);
        if (m < periodCount) {
            periodCount = m;
            periodCountFromPayment = true;
        }
    }
    ratePerPeriod = RoundToDigits(annualRate / periodsPerYear, 4);
    // The borrower pays whole cents: the schedule runs on the payment as
    // shown, and every amount in it is counted in cents, so the totals agree
    // to the cent (total payments = amount + total interest).
    if (paymentWanted) payment = RoundToDigits(payment, 2);
    // A count that came from the payment is meant to repay the loan.
    const bool repays = paymentWanted || periodCountFromPayment;

    rows.clear();
    if (std::isfinite(periodCount) && periodCount > 0 && std::isfinite(payment) && std::isfinite(i)) {
        const int count = periodCount >= kMaxPeriods ? kMaxPeriods : static_cast<int>(periodCount);
        rows.reserve(static_cast<size_t>(count));
        const auto cents = [](double money) { return std::llround(money * 100); };
        const auto money = [](long long c) { return static_cast<double>(c) / 100; };
        long long balanceCents = 0, paidCents = 0, interestCents = 0, paymentCents = 0;
        const auto countable = [](double m) { return std::fabs(m) * 100 <= static_cast<double>(kMaxCents); };
        overflow = !countable(amount) || !countable(payment);
        if (!overflow) {
            balanceCents = cents(amount);
            paymentCents = cents(payment);
        }
        for (int k = 0; k < count && !overflow; ++k) {
            const double interestMoney = RoundToDigits(money(balanceCents) * i, 2);
            if (std::llabs(balanceCents) > kMaxCents || !countable(interestMoney)) {
                overflow = true;
                break;
            }
            LoanScheduleRow row;
            row.years = RoundToDigits((k + 1) / periodsPerYear, 3);
            row.balance = money(balanceCents);
            const long long interest = cents(interestMoney);
            row.interest = money(interest);
            interestCents += interest;
            // The final payment: the rest of the balance and its interest,
            // when the payment covers it, or in the last period of a
            // schedule meant to repay. When it comes early the schedule ends.
            const bool last = paymentCents >= balanceCents + interest || (repays && k + 1 == count);
            const long long principal = last ? balanceCents : paymentCents - interest;
            row.principal = money(principal);
            paidCents += principal + interest;
            balanceCents -= principal;
            rows.push_back(row);
            if (last) break;
        }
        if (static_cast<int>(rows.size()) < count) periodCount = static_cast<double>(rows.size());
        totalPayments = money(paidCents);
        totalInterest = money(interestCents);
        remainingBalance = money(balanceCents);
    }
}

bool CLoanCalculate::IsSound() const {
    if (overflow) return false;
    for (double v : {amount, annualRate, periodsPerYear, periodCount, payment, ratePerPeriod, totalPayments,
                     totalInterest})
        if (!std::isfinite(v)) return false;
    return true;
}

bool CLoanCalculate::GetRow(int index, LoanScheduleRow* out) const {
    if (index < 0 || index >= RowCount() || out == nullptr) return false;
    *out = rows[static_cast<size_t>(index)];
    return true;
}
