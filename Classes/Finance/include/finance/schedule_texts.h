// The schedule tables as texts, in internal form (no grouping, "." as the
// decimal point): what the result views list and mail. And the mail's HTML.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "finance/loan_calculate.h"
#include "finance/mortgage_calculate.h"

namespace finance {

using ColumnTexts = std::array<std::string, 5>;

struct ScheduleRowTexts {
    ColumnTexts table;  // the columns the table shows
    ColumnTexts mail;   // the columns the mail lists
    bool total = false; // a mortgage year's total row
};

// One row per period: period, years, balance, interest, principal.
std::vector<ScheduleRowTexts> LoanScheduleTexts(const CLoanCalculate& loan);

// Twelve month rows and a total row per whole year; a year the length cuts
// short has its months only. Table: year, month, principal, interest,
// balance; mail: year, month, principal share, interest, balance.
std::vector<ScheduleRowTexts> MortgageScheduleTexts(const CMortgageCalculate& mortgage, double years);

// "Jan" .. "Dec" for 1..12, "" otherwise.
const char* MonthName(int month);
inline constexpr const char* kTotalRowText = "Total";

// The mail: the summary text, then the styled document with the table
// "ScheduleTable" (header row, then one row per schedule row with the
// output mode's separators; total rows in "#99CCFF"), closed at the end.
std::string ScheduleMailHtml(const std::string& summary, const ColumnTexts& header,
                             const std::vector<ScheduleRowTexts>& rows, int outputMode);

}  // namespace finance
