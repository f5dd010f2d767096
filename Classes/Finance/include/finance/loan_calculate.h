// The loan's payment schedule: from an amount, a yearly rate in percent, the
// payments a year and a period count, either the payment (asked for with
// the payment -1) or the number of periods a given payment needs, with one
// row per period and the totals. Plain numbers, no views.
#pragma once

#include <vector>

struct LoanScheduleRow {
    double years = 0;      // period number / payments a year, 3 digits
    double balance = 0;    // balance before the period's payment
    double interest = 0;   // the period's interest, 2 digits
    double principal = 0;  // the part of the payment that repays the balance
};

class CLoanCalculate {
public:
    // A schedule never holds more rows than this (a hundred years of daily
    // payments); the loan form refuses longer ones.
    static constexpr int kMaxPeriods = 36500;
    // The payment that asks for the payment to be computed.
    static constexpr double kComputePayment = -1;
    // Amounts beyond this many cents (ten trillion) are refused, so that
    // the schedule's cents stay exact in a double.
    static constexpr long long kMaxCents = 1000000000000000LL;

    CLoanCalculate() = default;
    virtual ~CLoanCalculate() = default;

    // Replaces inputs, results and rows. A payment of -1 computes the
    // payment; any other payment computes the period count it needs, capped
    // at the entered count (0 keeps the entered count).
    void Calculate(double amount, double annualRate, double periodsPerYear, double periodCount, double payment);

    // Copies row index into out; false (out untouched) outside the schedule.
    bool GetRow(int index, LoanScheduleRow* out) const;
    // The rows the schedule holds.
    int RowCount() const { return static_cast<int>(rows.size()); }

    double GetRatePerPeriod() const { return ratePerPeriod; }
    double GetPayment() const { return payment; }
    double GetTotalPayments() const { return totalPayments; }
    double GetTotalInterest() const { return totalInterest; }
    double GetPeriodCount() const { return periodCount; }
    // What the schedule leaves unpaid: 0 when it repays the loan.
    double GetRemainingBalance() const { return remainingBalance; }
    // False when an input or a result is not a finite number, or an amount
    // grew past what the schedule counts (the forms then refuse the input).
    bool IsSound() const;
    // True when a given payment is no more than the first period's interest:
    // the balance never shrinks, so no count of periods repays the loan.
    bool NeverRepaid() const { return neverRepaid; }

private:
    double amount = 0;
    double annualRate = 0;
    double periodsPerYear = 0;
    double periodCount = 0;
    double payment = 0;
    double ratePerPeriod = 0;
    double totalPayments = 0;
    double totalInterest = 0;
    double remainingBalance = 0;
    bool overflow = false;
    bool neverRepaid = false;
    std::vector<LoanScheduleRow> rows;
};
