// The number boxes' typing rules, the schedule texts and the mail's HTML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finance/box_editing.h"
#include "finance/schedule_texts.h"

namespace {

// Feeds each key the text left by the one before, as typing does. A maxWhole of 0 sets no limit on
// the value.
std::string typeKeys(std::string text, const std::vector<std::string>& keys, int maxWhole = 0) {
    for (const std::string& key : keys) text = finance::EditBoxText(text, key, maxWhole);
    return text;
}

TEST(BoxEditing, KeySequences) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<std::string> keys;
        const char* expected;
        int maxWhole = 0;
    };
    // Each row runs from its start text through its keys. "0" with "-" and "5" goes to "-0" and
    // then "-5", so the sign survives when the zero is replaced. With a limit of 200, "2", "0",
    // "0" build "200" and the next "1" is refused, as 2001 is too large; the limit looks at the
    // whole part, so "200.5" passes. A key that is refused leaves the text as it was.
    const Case cases[] = {
        {"a digit replaces a lone zero", "0", {"7"}, "7"},
        {"digits append", "12", {"3", "4"}, "1234"},
        {"the sign toggles a leading minus", "0", {"-"}, "-0"},
        {"a second sign press takes it away", "0", {"-", "-"}, "0"},
        {"a digit after -0 keeps the sign", "0", {"-", "5"}, "-5"},
        {"one point only", "1", {".", ".", "5"}, "1.5"},
        {"delete on one character leaves 0", "7", {"D"}, "0"},
        {"delete drops the last character", "-12.5", {"D", "D"}, "-12"},
        {"clear on 0 stays 0", "0", {"C"}, "0"},
        {"clear", "123.45", {"C"}, "0"},
        {"a point typed first reads 0.", "", {"."}, "0."},
        {"a point after a lone sign reads -0.", "", {"-", "."}, "-0."},
        {"an empty box takes a digit as it is", "", {"7"}, "7"},
        {"fifteen digits, then no more", "12345678901234", {"5", "6", "7"}, "123456789012345"},
        {"the point still goes in a full box", "123456789012345", {".", "1"}, "123456789012345."},
        {"unknown keys change nothing", "12", {"x", "25"}, "12"},
        {"the length in years stops at 200", "", {"2", "0", "0", "1"}, "200", 200},
        {"a fraction of 200 years is taken", "200", {".", "5"}, "200.5", 200},
        {"201 is refused", "20", {"1"}, "20", 200},
    };
    for (const Case& c : cases) EXPECT_EQ(typeKeys(c.start, c.keys, c.maxWhole), c.expected) << c.name;
}

// Half-typed text such as "-0." counts as a number, but a lone sign or point does not. Fifteen
// digits pass and sixteen fail, matching the typing limit. Forms that C's own parser would take,
// such as "nan", "inf" and "1e5", are refused.
TEST(BoxEditing, StoredTextsMustBeNumbers) {
    for (const char* good : {"0", "-1", "1000", "12.5", "-0.", "123456789012345"}) EXPECT_TRUE(finance::IsBoxText(good)) << good;
    for (const char* bad : {"", "-", ".", "1.2.3", "1,5", "nan", "inf", "1e5", "1234567890123456", "--1"})
        EXPECT_FALSE(finance::IsBoxText(bad)) << bad;
    // Text that is not a number reads as 0, so a NaN cannot get into the calculations this way.
    EXPECT_EQ(finance::BoxValue("nan"), 0);
    EXPECT_EQ(finance::BoxValue("abc"), 0);
    EXPECT_EQ(finance::BoxValue("-12.5"), -12.5);
}

// The second column is the period divided by 12, to three places: 1/12 gives 0.083, 2/12 gives
// 0.167 and 12/12 gives 1.000.
TEST(ScheduleTexts, LoanDefaultsListTwelvePeriods) {
    CLoanCalculate loan;
    loan.Calculate(1000, 7, 12, 12, -1);
    const auto rows = finance::LoanScheduleTexts(loan);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].table[0], "1");
    EXPECT_EQ(rows[0].table[1], "0.083");
    EXPECT_EQ(rows[1].table[1], "0.167");
    EXPECT_EQ(rows[11].table[0], "12");
    EXPECT_EQ(rows[11].table[1], "1.000");
    EXPECT_EQ(rows[0].table[2], "1000.00");
}

// A full year takes 13 rows, twelve months and a total, so totals fall on multiples of 13. Five
// years give 60 + 5 = 65 rows; 2.5 years give 30 + 2 = 32, because the unfinished year gets no
// total.
TEST(ScheduleTexts, MortgageYearsEndInTotalRows) {
    struct Case {
        double years;
        size_t rows;
        std::vector<size_t> totals;  // 1-based table rows
    };
    for (const Case& c : {Case{5, 65, {13, 26, 39, 52, 65}}, Case{2.5, 32, {13, 26}}, Case{1, 13, {13}}}) {
        SCOPED_TRACE(c.years);
        CMortgageCalculate mortgage;
        mortgage.Calculate(10000, 6, c.years);
        const auto rows = finance::MortgageScheduleTexts(mortgage, c.years);
        ASSERT_EQ(rows.size(), c.rows);
        std::vector<size_t> totals;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].total) {
                totals.push_back(i + 1);
                EXPECT_EQ(rows[i].table[1], finance::kTotalRowText);
            }
        EXPECT_EQ(totals, c.totals);
    }
    // The last month's balance is a rounding residue: it shows as 0.00.
    CMortgageCalculate mortgage;
    // 30 years make 30 * 13 = 390 rows. The last year starts at index 377, so index 388 is its
    // December and 389 its total. The texts are compared exactly, so a residue printed as "-0.00"
    // would fail.
    mortgage.Calculate(200000, 6, 30);
    const auto rows = finance::MortgageScheduleTexts(mortgage, 30);
    ASSERT_EQ(rows.size(), 390u);
    EXPECT_EQ(rows[388].table[4], "0.00");
    EXPECT_EQ(rows[389].table[4], "0.00");
    EXPECT_EQ(rows[0].table[1], "Jan");
    EXPECT_EQ(rows[11].table[1], "Dec");
}

TEST(ScheduleMail, AClosedDocumentWithTheTableAndGroupedRows) {
    CMortgageCalculate mortgage;
    mortgage.Calculate(200000, 6, 1);
    const auto rows = finance::MortgageScheduleTexts(mortgage, 1);
    const std::string html =
        finance::ScheduleMailHtml("Amount: 200000.00 <br><br>", {"Year", "Month", "Print%", "Interest", "Balance"}, rows, 0);
    // One document: the summary in the body, above the table.
    EXPECT_EQ(html.rfind("<html> <head>", 0), 0u);
    // One unbroken string is searched for, which proves the order of head, summary and table and
    // that the summary's own <br> tags arrive unescaped.
    EXPECT_NE(html.find("</head><body><p class=\"summary\">Amount: 200000.00 <br><br></p><table"), std::string::npos);
    EXPECT_NE(html.find("<table id=\"ScheduleTable\""), std::string::npos);
    EXPECT_NE(html.find("font-family:\"DejaVu Sans\", sans-serif"), std::string::npos);
    EXPECT_EQ(html.find("tahoma"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"th5\"  colspan=1 BGCOLOR=\"#99CCFF\">Interest</td>"), std::string::npos);
    // The total row is coloured; the month rows are not.
    EXPECT_NE(html.find("<td align=middle BGCOLOR=\"#99CCFF\">Total</td>"), std::string::npos);
    // The month cells carry no BGCOLOR, unlike the total's cell above. The interest looked for
    // next is 200000 * 6% / 12 = 1000.
    EXPECT_NE(html.find("<tr><td align=middle>1</td><td align=middle>Jan</td>"), std::string::npos);
    // Output mode 0: "." groups thousands and "," marks the decimals.
    EXPECT_NE(html.find("<td align=middle>1.000,00</td>"), std::string::npos);  // January's interest
    // The closing tags are 22 characters long. The size is tested first, as size() - 22 would wrap
    // round on a shorter text.
    EXPECT_TRUE(html.size() > 22 && html.compare(html.size() - 22, 22, "</table></body></html>") == 0);
}

}  // namespace
