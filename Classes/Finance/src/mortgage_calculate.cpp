/*
 * Spreads a mortgage over monthly payments. Calculate derives the payment from amount, rate and
 * length and fills one row for each whole month; the month and year getters then copy or sum those
 * rows, so they find nothing before Calculate has run. IsSound tells whether the outcome has rows
 * and finite figures.
 */
#include "finance/mortgage_calculate.h"

#include <cmath>

#include "finance/finance_text.h"

using finance::RoundToDigits;

void CMortgageCalculate::Calculate(double amountIn, double annualRateIn, double yearsIn) {
    amount = RoundToDigits(amountIn, 2);
    annualRate = RoundToDigits(annualRateIn, 4);
    years = RoundToDigits(yearsIn, 2);
    const double months = RoundToDigits(yearsIn * 12, 2);
    const double r = annualRate / 1200;
    // At rate 0 the annuity formula would divide 0 by 0, so the amount is split evenly. The part
    // month counts here: 2.55 years is 30.6 months for the payment, but 30 rows below.
    const double p = r == 0 ? amount / months : amount * r / (1 - std::pow(1 + r, -months));

    rows.clear();
    totalInterest = 0;
    int count = 0;
    if (std::isfinite(months) && months >= 1) count = months >= kMaxMonths ? kMaxMonths : static_cast<int>(months);
    rows.assign(static_cast<size_t>(count), MortgageScheduleRow{});
    double balance = amount;
    for (size_t k = 0; k < rows.size(); ++k) {
        MortgageScheduleRow& row = rows[k];
        const double interest = balance * r;
        row.interest = row.interestCopy = interest;
        // The last month settles what is left, as a loan's last period
        // does: a length with a part month (2.55 years) has fewer whole
        // months than the payment was spread over, and the mortgage must
        // still end repaid.
        const bool last = k + 1 == rows.size();
        const double principal = last ? balance : p - interest;
        const double paid = principal + interest;
        row.principal = principal;
        row.principalShare = paid != 0 ? RoundToDigits(principal / paid * 100, 2) : 0;
        balance = last ? 0 : balance - principal;
        row.balance = row.balanceCopy = balance;
        totalInterest += interest;
    }
    totalPayments = amount + totalInterest;
    // The mean over the months that are paid.
    averageMonthlyInterest = count > 0 ? RoundToDigits(totalInterest / count, 2) : 0;
    monthlyPayment = p;
}

bool CMortgageCalculate::GetMonthRow(int year, int month, MortgageScheduleRow* out) const {
    if (year < 1 || month < 1 || month > 12 || out == nullptr) return false;
    // Years and months count from 1, so year 2, month 3 is row 14.
    const long index = (static_cast<long>(year) - 1) * 12 + (month - 1);
    if (index >= MonthCount()) return false;
    *out = rows[static_cast<size_t>(index)];
    return true;
}

// Only a year with all twelve months has a summary: with 30 rows year 2 is answered and year 3
// returns false. Interest and principal are sums, while the principal share is the mean of the
// monthly shares.
bool CMortgageCalculate::GetYearSummary(int year, MortgageScheduleRow* out) const {
    if (year < 1 || out == nullptr || static_cast<long>(year) * 12 > MonthCount()) return false;
    MortgageScheduleRow sum;
    const size_t first = static_cast<size_t>(year - 1) * 12;
    for (size_t k = first; k < first + 12; ++k) {
        sum.interest += rows[k].interest;
        sum.interestCopy += rows[k].interestCopy;
        sum.principal += rows[k].principal;
        sum.principalShare += rows[k].principalShare;
    }
    sum.principalShare /= 12;
    // The closing balance, or 0 when this is the schedule's last year.
    if (year * 12.0 < years * 12) {
        sum.balance = rows[first + 11].balance;
        sum.balanceCopy = rows[first + 11].balanceCopy;
    }
    *out = sum;
    return true;
}

bool CMortgageCalculate::IsSound() const {
    // A length under one month leaves no rows, and that counts as unsound.
    if (rows.empty()) return false;
    for (double v : {monthlyPayment, averageMonthlyInterest, totalInterest, totalPayments})
        if (!std::isfinite(v)) return false;
    return std::isfinite(rows.back().balance);
}
