#include "finance/loan_calculate.h"

#include <cmath>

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

    const double i = annualRate / periodsPerYearIn / 100;
    const bool paymentWanted = payment == kComputePayment;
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
        if (m < periodCount) periodCount = m;
    }
    ratePerPeriod = RoundToDigits(annualRate / periodsPerYear, 4);

    rows.clear();
    if (std::isfinite(periodCount) && periodCount > 0) {
        const int count = periodCount >= kMaxPeriods ? kMaxPeriods : static_cast<int>(periodCount);
        rows.assign(static_cast<size_t>(count), LoanScheduleRow{});
        double balance = amount;
        for (int k = 0; k < count; ++k) {
            LoanScheduleRow& row = rows[static_cast<size_t>(k)];
            row.years = RoundToDigits((k + 1) / periodsPerYear, 3);
            row.balance = balance;
            const double interest = RoundToDigits(balance * i, 2);
            row.interest = interest;
            totalInterest += interest;
            if (payment >= balance + interest) {
                // The final payment: the rest of the balance and its
                // interest. When it comes early, the schedule ends here.
                row.principal = balance;
                totalPayments += balance + interest;
                if (k + 1 < count) {
                    rows.resize(static_cast<size_t>(k + 1));
                    periodCount = k + 1;
                }
                break;
            }
            totalPayments += payment;
            row.principal = payment - interest;
            balance -= payment - interest;
        }
    }
    if (paymentWanted) payment = RoundToDigits(payment, 2);
}

bool CLoanCalculate::GetRow(int index, LoanScheduleRow* out) const {
    if (index < 0 || index >= RowCount() || out == nullptr) return false;
    *out = rows[static_cast<size_t>(index)];
    return true;
}
