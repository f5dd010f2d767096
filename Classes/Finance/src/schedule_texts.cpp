/*
 * Turns calculated loan and mortgage schedules into rows of five texts, one set for the table and
 * one for the mail, and writes the mail's HTML document. The row builders ask the calculators for
 * one row after another until none is left, and keep numbers without group marks and words in
 * English. Translation is left to the caller, and ScheduleMailHtml puts the output mode's
 * separators into the mail's cells. No state is kept between calls.
 */
#include "finance/schedule_texts.h"

#include <cmath>

#include "finance/finance_text.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"

namespace finance {

namespace {

// The double quotes around the font name suit a style element, where this text ends up; inside a
// double-quoted style attribute they would end the attribute.
constexpr const char* kCellFont = "\"DejaVu Sans\", sans-serif";

std::string styleRules() {
    // A std::string, so that the literals in the table below can be joined to it with +.
    const std::string f = kCellFont;
    struct Rule {
        const char* selector;
        const char* tabs;
        std::string block;
    };
    const Rule rules[] = {
        // Header and cells small enough that five columns of amounts fit a
        // phone's mail sheet; the header words may wrap.
        {".th5", "\t", "{font-family:" + f + "; font-size:9pt; font-weight:bold; color: #FFFFFF; text-align:center; background-color: #557b9e; padding: 2px}"},
        // Each cell ruled off, so that two neighbouring amounts never read
        // as one ("1,000.005.83"); no wider, so that a trillion's table
        // still shows its type at a readable size.
        {".ctq td", "\t", "{font-family:" + f + "; font-size:9pt; padding: 1px; border: 1px solid #00357b}"},
        {".summary", "\t", "{font-family:" + f + "; font-size:11pt}"},
        {".th3", "\t", "{font-family:" + f + "; font-size:12pt; font-weight:normal; color: #FFFFFF; text-align:center; background-color: #557b9e;  BORDER-BOTTOM-WIDTH: 1px}"},
        {".thB", "\t", "{font-family:" + f + "; font-size:8pt; font-weight:normal; color: #FFFFFF; text-align:center; background-color: #809dba;  BORDER-TOP-WIDTH: 1px; BORDER-RIGHT-WIDTH: 1px; BORDER-LEFT-WIDTH: 1px}"},
        {".cColumnData", "\t", "{text-align:right; padding: 0 2 0 2; font-size:12pt; font-weight:normal; color: #000000; white-space:nowrap;}\t"},
        {".cRowEven", "\t\t", "{height: 21px;font-family:" + f + "; font-size:12pt; font-weight:normal; background-color: #ffffff; text-align:right; padding: 0 2 0 2;}"},
        {".cRowOdd", "\t\t", "{height: 21px;font-family:" + f + "; font-size:12pt; font-weight:normal; background-color: #f1f4f9; text-align:right; padding: 0 2 0 2;}"},
        {".cRowYear", "\t\t", "{height: 21px;font-family:" + f + "; font-size:12pt; font-weight:bold; background-color: #ffff00; text-align:right; padding: 0 2 0 2;}"},
        {".BR", "\t\t\t\t", "{border-right: 1px solid rgb(0, 53, 123);}"},
        {".ctq", "\t", "{BORDER-TOP-WIDTH: 1px; BORDER-BOTTOM-WIDTH: 1px; BORDER-COLLAPSE: collapse}"},
    };
    std::string out;
    for (const Rule& r : rules) out += std::string(r.selector) + r.tabs + r.block;
    return out;
}

}  // namespace

const char* MonthName(int month) {
    static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months count from 1. Any other number gives an empty text rather than a null pointer, so the
    // result can be put into a string as it is.
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::vector<ScheduleRowTexts> LoanScheduleTexts(const CLoanCalculate& loan) {
    std::vector<ScheduleRowTexts> out;
    out.reserve(static_cast<size_t>(loan.RowCount()));
    LoanScheduleRow row;
    // RowCount() only sizes the reservation; the loop ends when GetRow refuses an index. Rows are
    // numbered from 1 while the index starts at 0.
    for (int i = 0; loan.GetRow(i, &row); ++i) {
        ScheduleRowTexts texts;
        texts.table = {std::to_string(i + 1), FixedText(row.years, 3), FixedText(row.balance, 2),
                       FixedText(row.interest, 2), FixedText(row.principal, 2)};
        // A loan's mail shows the same five cells as its table.
        texts.mail = texts.table;
        out.push_back(std::move(texts));
    }
    return out;
}

std::vector<ScheduleRowTexts> MortgageScheduleTexts(const CMortgageCalculate& mortgage, double years) {
    std::vector<ScheduleRowTexts> out;
    // A NaN would pass through std::min below and has no int value to be cast to, so such input
    // gives an empty schedule.
    if (!std::isfinite(years)) return out;
    // Room for a total after each twelve months: 360 months give 360 * 13 / 12 + 1 = 391, one more
    // than the 390 rows needed. Multiplying first keeps the division from dropping the fraction.
    out.reserve(static_cast<size_t>(mortgage.MonthCount()) * 13 / 12 + 1);
    const auto add = [&out](int year, const char* month, const MortgageScheduleRow& r, bool total) {
        ScheduleRowTexts texts;
        const std::string y = std::to_string(year);
        texts.table = {y, month, FixedText(r.principal, 2), FixedText(r.interestCopy, 2), FixedText(r.balanceCopy, 2)};
        // The mail takes the principal's share in the third cell, where the table has the
        // principal; the other four cells agree.
        texts.mail = {y, month, FixedText(r.principalShare, 2), FixedText(r.interestCopy, 2),
                      FixedText(r.balanceCopy, 2)};
        texts.total = total;
        out.push_back(std::move(texts));
    };
    MortgageScheduleRow row;
    // The extra year lets a part year in, and the cap keeps the cast within int. With 2.5 years y
    // runs to 3, and the third year stops at its seventh month because 24 + 7 > 30. With exactly 2
    // years, the third stops at once because 25 > 24.
    for (int y = 1; y <= static_cast<int>(std::min(years, 1e6)) + 1; ++y) {
        for (int m = 1; m <= 12; ++m) {
            // Returning leaves both loops, so a year cut short gets no total row.
            if (12.0 * (y - 1) + m > years * 12 || !mortgage.GetMonthRow(y, m, &row)) return out;
            add(y, MonthName(m), row, false);
        }
        if (mortgage.GetYearSummary(y, &row)) add(y, kTotalRowText, row, true);
    }
    return out;
}

// Expects the words in header and rows to be translated already, and the numbers to be without
// separators, because those are added here.
std::string ScheduleMailHtml(const std::string& summary, const ColumnTexts& header,
                             const std::vector<ScheduleRowTexts>& rows, int outputMode) {
    // One document: the summary, its lines kept apart by their <br>, in the
    // body above the table (text before <html> is no part of any document).
    std::string html = "<html> <head>";
    html += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"> ";
    html += "<meta http-equiv=\"REFRESH\" content=\"360\">";
    html += "<style type=\"text/css\">" + styleRules() + "</style></head><body>";
    // The summary goes in as markup, since it brings its own <br> marks.
    html += "<p class=\"summary\">" + summary + "</p>";
    html += "<table id=\"ScheduleTable\" class=\"ctq\" style=\"border: 1px solid rgb(0, 53, 123);\" border=\"1\" "
            "bordercolor=\"#00357b\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">";
    html += "<TR align=middle height=18>";
    // Header and rows are written alike, with no blanks between the cells,
    // so a reader of the mail's text sees the same columns in both.
    for (size_t i = 0; i < header.size(); ++i)
        html += std::string("<td class=\"th5\"  ") + (i == 3 ? "colspan=1" : "rowSpan=1") + " BGCOLOR=\"#99CCFF\">" +
                header[i] + "</td>";
    html += "</tr>";
    for (const ScheduleRowTexts& row : rows) {
        // A total row is marked cell by cell with a background colour.
        const char* cell = row.total ? "<td align=middle BGCOLOR=\"#99CCFF\">" : "<td align=middle>";
        html += "<tr>";
        for (const std::string& text : row.mail)
            html += cell + stringByAddingSeperator(text, outputMode, SettingCode::kBaseDecimal) + "</td>";
        html += "</tr>";
    }
    html += "</table></body></html>";
    return html;
}

}  // namespace finance
