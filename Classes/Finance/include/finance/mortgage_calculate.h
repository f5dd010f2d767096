// The mortgage's monthly schedule: the fixed monthly payment for an amount,
// a yearly rate in percent and a length in years, one row per month, year
// summaries and totals. Plain numbers, no views.
#pragma once

#include <vector>

struct MortgageScheduleRow {
    double interest = 0;        // the month's interest
    double principalShare = 0;  // principal as a percentage of the payment, 2 digits
    double balance = 0;         // balance after the month's payment
    double principal = 0;       // the month's principal
    double interestCopy = 0;    // equal to interest
    double balanceCopy = 0;     // equal to balance
};

class CMortgageCalculate {
public:
    // The longest schedule built: the mortgage form takes at most 200 years
    // and a fraction.
    static constexpr int kMaxMonths = 201 * 12;

    CMortgageCalculate() = default;
    virtual ~CMortgageCalculate() = default;

    // Replaces inputs, results and rows.
    void Calculate(double amount, double annualRate, double years);

    // Month month (1..12) of year year (from 1); false outside the schedule.
    bool GetMonthRow(int year, int month, MortgageScheduleRow* out) const;
    // The sums of a whole year's twelve months, their mean principal share
    // and the year's closing balance (0 for the last year); false unless all
    // twelve months lie within the schedule.
    bool GetYearSummary(int year, MortgageScheduleRow* out) const;
    int MonthCount() const { return static_cast<int>(rows.size()); }

    double GetMonthlyPayment() const { return monthlyPayment; }
    double GetAverageMonthlyInterest() const { return averageMonthlyInterest; }
    double GetTotalInterest() const { return totalInterest; }
    double GetTotalPayments() const { return totalPayments; }
    // False when a result is not a finite number or the schedule is empty.
    bool IsSound() const;

private:
    double amount = 0;
    double annualRate = 0;
    double years = 0;
    double averageMonthlyInterest = 0;
    double monthlyPayment = 0;
    double totalInterest = 0;
    double totalPayments = 0;
    std::vector<MortgageScheduleRow> rows;
};
