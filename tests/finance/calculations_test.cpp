// Loan and mortgage schedules against closed-form values computed here.
#include <gtest/gtest.h>

#include <cmath>

#include "finance/finance_text.h"
#include "finance/loan_calculate.h"
#include "finance/mortgage_calculate.h"

namespace {

// The balance after k payments P on A at rate i per period.
double ClosedBalance(double A, double i, double P, int k) {
    const double g = std::pow(1 + i, k);
    return A * g - P * (g - 1) / i;
}

TEST(Rounding, HalvesAwayFromZeroOnBothSidesAndNoNegativeZeroText) {
    EXPECT_DOUBLE_EQ(finance::RoundToDigits(-1, 2), -1);  // the payment sentinel survives
    EXPECT_DOUBLE_EQ(finance::RoundToDigits(-0.001, 2), 0);
    EXPECT_DOUBLE_EQ(finance::RoundToDigits(-1.2, 0), -1);
    EXPECT_DOUBLE_EQ(finance::RoundToDigits(-193.328, 2), -193.33);
    EXPECT_DOUBLE_EQ(finance::RoundToDigits(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(finance::RoundToDigits(-2.5, 0), -3);
    EXPECT_EQ(finance::FixedText(-0.0, 2), "0.00");
    EXPECT_EQ(finance::FixedText(-1e-9, 2), "0.00");
    EXPECT_EQ(finance::FixedText(-0.004, 3), "-0.004");
    EXPECT_EQ(finance::FixedText(-12.5, 2), "-12.50");
}

TEST(Loan, ComputedPaymentAndEveryBalanceFollowTheClosedForm) {
    struct Case {
        double amount, rate, perYear, periods, payment;
    };
    for (const Case c : {Case{1000, 7, 12, 12, 86.53}, Case{200000, 6, 12, 360, 1199.10}}) {
        SCOPED_TRACE(c.amount);
        CLoanCalculate loan;
        loan.Calculate(c.amount, c.rate, c.perYear, c.periods, -1);
        EXPECT_DOUBLE_EQ(loan.GetPayment(), c.payment);
        EXPECT_EQ(loan.RowCount(), static_cast<int>(c.periods));
        const double i = c.rate / c.perYear / 100;
        const double exact = c.amount * i / (1 - std::pow(1 + i, -c.periods));
        double interest = 0, principal = 0;
        for (int k = 0; k < loan.RowCount(); ++k) {
            LoanScheduleRow row;
            ASSERT_TRUE(loan.GetRow(k, &row));
            // Each period's interest is rounded to the cent, so the balance
            // may drift by half a cent a period.
            EXPECT_NEAR(row.balance, ClosedBalance(c.amount, i, exact, k), 0.005 * (k + 1)) << k;
            EXPECT_NEAR(row.years, (k + 1) / c.perYear, 0.0005);
            interest += row.interest;
            principal += row.principal;
        }
        // The last payment settles what cent-rounded interest left over.
        LoanScheduleRow last;
        ASSERT_TRUE(loan.GetRow(loan.RowCount() - 1, &last));
        EXPECT_DOUBLE_EQ(last.principal, last.balance);
        EXPECT_NEAR(principal, c.amount, 1e-6);
        EXPECT_NEAR(loan.GetTotalInterest(), interest, 1e-6);
        EXPECT_NEAR(loan.GetTotalPayments(), principal + interest, 1e-6);
        EXPECT_FALSE(loan.GetRow(loan.RowCount(), nullptr));
    }
}

// Long loans repay to the cent. Expected values from Python's decimal module
// (60 digits): the payment rounded half up to the cent, each period's
// interest likewise, the last payment the rest of the balance with its
// interest.
TEST(Loan, LongLoansEndAtZeroAndTheirTotalsAgreeToTheCent) {
    struct Case {
        double amount, rate, perYear, periods, payment;
        double lastBalance, lastInterest, totalPayments, totalInterest;
    };
    for (const Case& c : {Case{250000, 6.5, 12, 360, 1580.17, 1572.03, 8.52, 568861.58, 318861.58},
                         Case{250000, 6.5, 12, 480, 1463.64, 1460.23, 7.91, 702551.70, 452551.70},
                         Case{100000, 5, 365, 36500, 13.79, 1811.92, 0.25, 505133.38, 405133.38}}) {
        SCOPED_TRACE(c.periods);
        CLoanCalculate loan;
        loan.Calculate(c.amount, c.rate, c.perYear, c.periods, -1);
        ASSERT_TRUE(loan.IsSound());
        EXPECT_DOUBLE_EQ(loan.GetPayment(), c.payment);
        ASSERT_EQ(loan.RowCount(), static_cast<int>(c.periods));
        LoanScheduleRow last;
        ASSERT_TRUE(loan.GetRow(loan.RowCount() - 1, &last));
        EXPECT_DOUBLE_EQ(last.balance, c.lastBalance);
        EXPECT_DOUBLE_EQ(last.interest, c.lastInterest);
        EXPECT_DOUBLE_EQ(last.principal, c.lastBalance);
        EXPECT_EQ(loan.GetRemainingBalance(), 0);
        EXPECT_NEAR(loan.GetTotalPayments(), c.totalPayments, 1e-6);
        EXPECT_NEAR(loan.GetTotalInterest(), c.totalInterest, 1e-6);
        EXPECT_EQ(finance::FixedText(loan.GetTotalPayments() - c.amount, 2), finance::FixedText(loan.GetTotalInterest(), 2));
        // Every other row pays the payment as shown.
        for (int k = 0; k + 1 < loan.RowCount(); ++k) {
            LoanScheduleRow row;
            ASSERT_TRUE(loan.GetRow(k, &row));
            ASSERT_NEAR(row.principal + row.interest, c.payment, 1e-9) << k;
        }
    }
}

TEST(Loan, InputsThatGiveNoFiniteScheduleAreUnsound) {
    struct Case {
        double amount, rate, perYear, periods, payment;
    };
    for (const Case c : {Case{1000, 7, 0.001, 12, -1}, Case{1000, 7, 12, 0.001, -1}, Case{1e300, 7, 12, 12, -1},
                         Case{1000, 1e300, 12, 12, -1}, Case{1000, 7, 12, 12, 1e300}}) {
        SCOPED_TRACE(testing::Message() << c.amount << " " << c.rate << " " << c.perYear << " " << c.periods);
        CLoanCalculate loan;
        loan.Calculate(c.amount, c.rate, c.perYear, c.periods, c.payment);
        EXPECT_FALSE(loan.IsSound() && loan.RowCount() > 0);
    }
}

TEST(Loan, TheDefaultsListTwelvePeriodsOverOneYear) {
    CLoanCalculate loan;
    loan.Calculate(1000, 7, 12, 12, -1);
    LoanScheduleRow first, last;
    ASSERT_TRUE(loan.GetRow(0, &first));
    ASSERT_TRUE(loan.GetRow(11, &last));
    EXPECT_DOUBLE_EQ(first.years, 0.083);
    EXPECT_DOUBLE_EQ(last.years, 1.0);
    EXPECT_DOUBLE_EQ(first.interest, 5.83);
    EXPECT_DOUBLE_EQ(loan.GetRatePerPeriod(), 0.5833);
}

TEST(Loan, AGivenPaymentNeedsTheClosedFormCountCappedAtTheEnteredOne) {
    struct Case {
        double amount, rate, periods, payment;
    };
    for (const Case c : {Case{1000, 7, 12, 100}, Case{1000, 7, 24, 100}, Case{200000, 6, 400, 1500},
                         Case{5000, 12, 10, 3000}}) {
        SCOPED_TRACE(c.payment);
        CLoanCalculate loan;
        loan.Calculate(c.amount, c.rate, 12, c.periods, c.payment);
        const double i = c.rate / 1200;
        const double n = std::ceil(-std::log(1 - c.amount * i / c.payment) / std::log(1 + i));
        EXPECT_DOUBLE_EQ(loan.GetPeriodCount(), std::min(n, c.periods));
        EXPECT_EQ(loan.RowCount(), static_cast<int>(loan.GetPeriodCount()));
        EXPECT_DOUBLE_EQ(loan.GetPayment(), c.payment);
        // A schedule that runs to its end pays the balance off in the last row.
        if (n <= c.periods) {
            LoanScheduleRow last;
            ASSERT_TRUE(loan.GetRow(loan.RowCount() - 1, &last));
            EXPECT_LE(last.balance + last.interest, c.payment);
            EXPECT_NEAR(loan.GetTotalPayments() - loan.GetTotalInterest(), c.amount, 1e-6);
        }
    }
}

TEST(Loan, RateZero) {
    CLoanCalculate loan;
    loan.Calculate(1000, 0, 12, 10, -1);
    EXPECT_DOUBLE_EQ(loan.GetPayment(), 100);
    ASSERT_EQ(loan.RowCount(), 10);
    for (int k = 0; k < 10; ++k) {
        LoanScheduleRow row;
        ASSERT_TRUE(loan.GetRow(k, &row));
        EXPECT_NEAR(row.balance, 1000 - 100 * k, 1e-9);
        EXPECT_EQ(row.interest, 0);
    }
    EXPECT_NEAR(loan.GetTotalPayments(), 1000, 1e-9);
    EXPECT_EQ(loan.GetTotalInterest(), 0);

    // A given payment at rate 0: amount / payment rounded up, capped.
    loan.Calculate(1000, 0, 12, 24, 300);
    EXPECT_DOUBLE_EQ(loan.GetPeriodCount(), 4);
    loan.Calculate(1000, 0, 12, 3, 300);
    EXPECT_DOUBLE_EQ(loan.GetPeriodCount(), 3);
}

TEST(Loan, AFractionalCountKeepsItsFractionAndListsWholeRows) {
    CLoanCalculate loan;
    loan.Calculate(1000, 7, 12, 12.5, -1);
    EXPECT_DOUBLE_EQ(loan.GetPeriodCount(), 12.5);
    EXPECT_EQ(loan.RowCount(), 12);
}

TEST(Loan, APaymentBelowTheInterestOrZeroLetsTheBalanceGrow) {
    CLoanCalculate loan;
    // 1 a month against 5.83 of interest: the formula gives no positive count.
    loan.Calculate(1000, 7, 12, 12, 1);
    EXPECT_LE(loan.GetPeriodCount(), 0);
    EXPECT_EQ(loan.RowCount(), 0);
    LoanScheduleRow row;
    EXPECT_FALSE(loan.GetRow(0, &row));

    // Payment 0 keeps the entered count; each principal is minus the interest.
    loan.Calculate(1000, 12, 12, 3, 0);
    ASSERT_EQ(loan.RowCount(), 3);
    double balance = 1000;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(loan.GetRow(k, &row));
        EXPECT_NEAR(row.balance, balance, 1e-9);
        EXPECT_NEAR(row.principal, -row.interest, 1e-12);
        balance += row.interest;
    }
}

TEST(Loan, AnEarlyFinalPaymentCutsTheCountToTheRowsFilled) {
    CLoanCalculate loan;
    // 600 a month pays 1000 off in the second period, of 12 entered... but
    // the given payment already caps the count; a count computed for the
    // payment -1 cannot end early, so drive it with a payment and a count
    // below the formula's: the formula's count is 2, entered 12.
    loan.Calculate(1000, 0, 12, 12, 600);
    EXPECT_DOUBLE_EQ(loan.GetPeriodCount(), 2);
    EXPECT_EQ(loan.RowCount(), 2);
    EXPECT_NEAR(loan.GetTotalPayments(), 1000, 1e-9);
}

TEST(Loan, RowsAreBoundedForHugeOrNonFiniteCounts) {
    CLoanCalculate loan;
    loan.Calculate(1000, 7, 365, 1e9, 0);
    EXPECT_EQ(loan.RowCount(), CLoanCalculate::kMaxPeriods);
    loan.Calculate(1000, 7, 12, std::nan(""), -1);
    EXPECT_EQ(loan.RowCount(), 0);
    loan.Calculate(1000, 7, 12, INFINITY, 0);
    EXPECT_EQ(loan.RowCount(), 0);
    loan.Calculate(1000, 7, 12, -5, -1);
    EXPECT_EQ(loan.RowCount(), 0);
}

TEST(Mortgage, ThirtyYearsFollowTheClosedForm) {
    CMortgageCalculate mortgage;
    mortgage.Calculate(200000, 6, 30);
    const double P = mortgage.GetMonthlyPayment();
    EXPECT_NEAR(P, 1199.101050305514, 1e-9);
    ASSERT_EQ(mortgage.MonthCount(), 360);
    const double r = 0.005;
    for (int k = 1; k <= 360; ++k) {
        MortgageScheduleRow row;
        ASSERT_TRUE(mortgage.GetMonthRow((k - 1) / 12 + 1, (k - 1) % 12 + 1, &row));
        EXPECT_NEAR(row.balance, ClosedBalance(200000, r, P, k), 1e-6) << k;
        EXPECT_EQ(row.balanceCopy, row.balance);
        EXPECT_EQ(row.interestCopy, row.interest);
    }
    MortgageScheduleRow last;
    ASSERT_TRUE(mortgage.GetMonthRow(30, 12, &last));
    EXPECT_NEAR(last.balance, 0, 1e-6);
    EXPECT_NEAR(mortgage.GetTotalInterest(), 360 * P - 200000, 1e-6);
    EXPECT_NEAR(mortgage.GetTotalPayments(), 360 * P, 1e-6);
    EXPECT_DOUBLE_EQ(mortgage.GetAverageMonthlyInterest(), finance::RoundToDigits((360 * P - 200000) / 360, 2));
    EXPECT_FALSE(mortgage.GetMonthRow(31, 1, &last));
}

TEST(Mortgage, YearSummariesAddTheMonthsAndCarryTheClosingBalance) {
    CMortgageCalculate mortgage;
    mortgage.Calculate(10000, 6, 5);
    for (int year = 1; year <= 5; ++year) {
        SCOPED_TRACE(year);
        MortgageScheduleRow sum, month;
        ASSERT_TRUE(mortgage.GetYearSummary(year, &sum));
        double interest = 0, principal = 0, share = 0;
        for (int m = 1; m <= 12; ++m) {
            ASSERT_TRUE(mortgage.GetMonthRow(year, m, &month));
            interest += month.interest;
            principal += month.principal;
            share += month.principalShare;
        }
        EXPECT_NEAR(sum.interest, interest, 1e-9);
        EXPECT_NEAR(sum.principal, principal, 1e-9);
        EXPECT_NEAR(sum.principalShare, share / 12, 1e-9);
        const double closing = year < 5 ? ClosedBalance(10000, 0.005, mortgage.GetMonthlyPayment(), 12 * year) : 0;
        EXPECT_NEAR(sum.balance, closing, 1e-6);
        EXPECT_EQ(sum.balanceCopy, sum.balance);
    }
    MortgageScheduleRow sum;
    EXPECT_FALSE(mortgage.GetYearSummary(6, &sum));
}

TEST(Mortgage, AFractionOfAYearGivesItsMonthsWithoutASummary) {
    CMortgageCalculate mortgage;
    mortgage.Calculate(10000, 6, 2.5);
    EXPECT_EQ(mortgage.MonthCount(), 30);
    MortgageScheduleRow sum, month24;
    ASSERT_TRUE(mortgage.GetYearSummary(2, &sum));
    ASSERT_TRUE(mortgage.GetMonthRow(2, 12, &month24));
    EXPECT_EQ(sum.balance, month24.balance);
    EXPECT_FALSE(mortgage.GetYearSummary(3, &sum));
}

TEST(Mortgage, RateZeroRepaysEvenlyAndNoMonthsGiveNoRows) {
    CMortgageCalculate mortgage;
    mortgage.Calculate(12000, 0, 1);
    EXPECT_DOUBLE_EQ(mortgage.GetMonthlyPayment(), 1000);
    for (int m = 1; m <= 12; ++m) {
        MortgageScheduleRow row;
        ASSERT_TRUE(mortgage.GetMonthRow(1, m, &row));
        EXPECT_DOUBLE_EQ(row.principalShare, 100);
    }
    mortgage.Calculate(12000, 6, 0.0001);
    EXPECT_EQ(mortgage.MonthCount(), 0);
    EXPECT_FALSE(std::isfinite(mortgage.GetMonthlyPayment()));
    mortgage.Calculate(12000, 6, 1e12);
    EXPECT_EQ(mortgage.MonthCount(), CMortgageCalculate::kMaxMonths);
}

}  // namespace
