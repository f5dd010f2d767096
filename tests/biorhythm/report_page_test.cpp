/*
 * Drives the biorhythm report page through the real module: each test that needs a profile writes
 * it first, starts the module, then opens the page with a tap on its report button. The page turns
 * a search into signed offsets, where the sign tells good days from bad and the size is the number
 * of days from today. Rows, toggles, dates and the jump to the details page are all checked
 * against those offsets. Profiles must be written before the start, and a row is read only after
 * the table has been laid out.
 */
#include <gtest/gtest.h>

#include "bio_test_support.h"
#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_cycles.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_report_view_controller.h"
#include "biorhythm/bio_ui.h"
#include "ui/button.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "ui/label.h"

using namespace biorhythm;
using foundation::Array;
using foundation::Date;

namespace {

std::string getStringFromDateForTest(Date date) { return UIBioReportViewController::getStringFromDate(date); }

class ReportPageTest : public BioModuleTest {
protected:
    // Needs start() to have run. The half second lets the page change finish, so that taps made by
    // a test land on the report and not on the screen before it.
    UIBioReportViewController& openReport() {
        host->tap(controller->reportButton());
        run(0.5);
        return *controller->reportController();
    }
    // The layout comes first because a cell exists only once the table has placed its rows. The
    // cast gives null when the row has no cell of this type, so tests check the first row before
    // using it.
    UIReportTableViewCell* row(UIBioReportViewController& page, int r) {
        page.tableView()->layoutIfNeeded();
        return dynamic_cast<UIReportTableViewCell*>(page.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
};

TEST_F(ReportPageTest, BirthdayTodayListsDays74And104And132First) {
    const Date birthday = berlin(2024, 5, 10, 8, 0);
    writeProfiles(Array{makeProfile("Neo", birthday)}, makeProfile("Neo", birthday));
    start();
    auto& page = openReport();
    EXPECT_EQ(page.titleLabel()->text(), "Neo");
    ASSERT_GE(page.entries().size(), 3u);
    EXPECT_EQ(page.entries()[0].offset, 74);
    // A negative offset still means a later day: -104 is a bad day 104 days ahead, Aug 22, 2024,
    // as the second row shows below.
    EXPECT_EQ(page.entries()[1].offset, -104);
    EXPECT_EQ(page.entries()[2].offset, -132);
    auto* first = row(page, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dateLabel()->text(), "Jul 23, 2024");
    EXPECT_EQ(first->statusLabel()->text(), " Physical, Intellectual");
    EXPECT_TRUE(first->isGood());
    EXPECT_FALSE(row(page, 1)->isGood());
    EXPECT_EQ(row(page, 1)->dateLabel()->text(), "Aug 22, 2024");
}

// Every month's medium date shows whole, with its year, at the row's own
// 15 points: "Mar 15, 20…" lost the year.
TEST_F(ReportPageTest, EveryDateShowsWholeWithItsYear) {
    const Date birthday = berlin(2024, 5, 10, 8, 0);
    writeProfiles(Array{makeProfile("Neo", birthday)}, makeProfile("Neo", birthday));
    start();
    auto& page = openReport();
    auto* first = row(page, 0);
    ASSERT_NE(first, nullptr);
    first->layoutIfNeeded();
    const ui::Label& label = *first->dateLabel();
    // Day 28 gives each month a two-digit day, so the texts differ only in the month's name.
    for (int month = 1; month <= 12; ++month) {
        const std::string text = getStringFromDateForTest(berlin(2026, month, 28));
        // The huge size and clipping give the natural width of the text, with no wrapping or
        // shortening to hide an overflow.
        const double width = gfx::measureText(gfx::defaultTextMetrics(), text, ui::Font::system(15),
                                              ui::Size(1e6, 1e6), ui::LineBreakMode::Clip)
                                 .width;
        EXPECT_LE(width, label.frame().width()) << text;
    }
}

TEST_F(ReportPageTest, TogglesHideAndShowEachKind) {
    writeProfiles(Array{makeProfile("Neo", berlin(2000, 1, 1))}, makeProfile("Neo", berlin(2000, 1, 1)));
    start();
    auto& page = openReport();
    const std::size_t all = page.entries().size();
    // Both kinds start switched on, so the first tap on a button hides its kind. Good days carry
    // positive offsets and are what remains here.
    host->tap(page.badButton());
    EXPECT_FALSE(page.showsBad());
    for (const auto& e : page.entries()) EXPECT_GT(e.offset, 0);
    host->tap(page.goodButton());
    EXPECT_TRUE(page.entries().empty());
    EXPECT_EQ(page.tableView()->numberOfRowsInSection(0), 0);
    host->tap(page.badButton());
    host->tap(page.goodButton());
    EXPECT_EQ(page.entries().size(), all);
}

TEST_F(ReportPageTest, TappingARowShowsThatDayOnTheDetailsPage) {
    const Date birthday = berlin(2024, 5, 10, 8, 0);
    writeProfiles(Array{makeProfile("Neo", birthday)}, makeProfile("Neo", birthday));
    start();
    auto& page = openReport();
    PostCounter chosen(kReloadComment3Notification);
    host->tap(row(page, 0));
    // The page changes at once, but the chosen day is announced only later: after 0.1 seconds
    // there must be no notification, and by 0.6 seconds exactly one. Announcing it early or twice
    // fails here.
    run(0.1);
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(chosen.count, 0);
    run(0.5);
    EXPECT_EQ(chosen.count, 1);
    auto& details = *controller->detailsController();
    EXPECT_EQ(details.m_pLblDateToView()->text(), "Jul 23, 2024");
    EXPECT_EQ(details.m_pvBioChartView()->getDays(), 74);
    // Day 74 is three full 23-day cycles and 5 days more, and the label must show the percentage
    // for that day, not for today.
    EXPECT_EQ(details.percentageLabel(0)->text(), percentageText(0, cyclePercentage(74, 23)));
}

TEST_F(ReportPageTest, RowsKeepTheSearchDatesAfterMidnight) {
    const Date birthday = berlin(2024, 5, 10, 8, 0);
    writeProfiles(Array{makeProfile("Neo", birthday)}, makeProfile("Neo", birthday));
    start();
    auto& page = openReport();
    // Past midnight in Berlin, the list not searched again.
    host->clock()->setWallTime(kNow + 13 * 3600);
    page.tableView()->reloadData();
    // The offset still counts from the day of the search. Added to the new today it would give Jul
    // 24, so both the row and the details page must use the date the search was made from.
    EXPECT_EQ(row(page, 0)->dateLabel()->text(), "Jul 23, 2024");
    PostCounter chosen(kReloadComment3Notification);
    host->tap(row(page, 0));
    run(0.5);
    ASSERT_EQ(chosen.count, 1);
    EXPECT_EQ(controller->detailsController()->m_pLblDateToView()->text(), "Jul 23, 2024");
}

TEST_F(ReportPageTest, NothingIsListedBeforeAProfileIsGiven) {
    // A page built on its own, with no module to hand it a profile. Asking for the view makes it
    // load, which must work without one.
    UIBioReportViewController page;
    (void)page.view();
    EXPECT_TRUE(page.entries().empty());
}

TEST_F(ReportPageTest, ABirthdayMoreThanTenYearsAheadListsNothing) {
    // This birth lies 3888 days after the module's today, so every day of the next ten years still
    // comes before it.
    writeProfiles(Array{makeProfile("Fut", berlin(2035, 1, 1))}, makeProfile("Fut", berlin(2035, 1, 1)));
    start();
    EXPECT_TRUE(openReport().entries().empty());
}

}  // namespace
