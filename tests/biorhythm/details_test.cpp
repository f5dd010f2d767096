#include <gtest/gtest.h>

#include "bio_test_support.h"
#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_cycles.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_ui.h"
#include "services/web_view.h"
#include "ui/button.h"
#include "ui/label.h"

using namespace biorhythm;
using foundation::Date;

namespace {

using DetailsTest = BioModuleTest;

std::vector<std::string> labelTexts(UIBioDetailsViewController& page) {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) out.push_back(page.percentageLabel(i)->text());
    return out;
}

TEST_F(DetailsTest, NoProfileFileShowsNoNameAndFiftyEverywhere) {
    start();
    auto& page = *controller->detailsController();
    EXPECT_EQ(page.nameLabel()->text(), "No name");
    EXPECT_EQ(labelTexts(page), (std::vector<std::string>{"Physical: 50.0%", "Emotional: 50.0%", "Intellectual: 50.0%",
                                                           "Intuitional: 50.0%"}));
    EXPECT_EQ(page.m_pLblDateToView()->text(), "May 10, 2024");
    EXPECT_NE(page.commentHtml().find("Critical, Increase."), std::string::npos);
}

TEST_F(DetailsTest, ProfileBornBefore1932ShowsItsDay) {
    const Date birthday = berlin(1925, 6, 15, 15, 0);
    writeProfiles(foundation::Array{makeProfile("Ada", birthday)}, makeProfile("Ada", birthday));
    start();
    auto& page = *controller->detailsController();
    EXPECT_EQ(page.nameLabel()->text(), "Ada");
    const int days = getDaysWithToDate(birthday, Date{kNow});
    EXPECT_EQ(page.m_pvBioChartView()->getDays(), days);
    EXPECT_EQ(page.percentageLabel(0)->text(), percentageText(0, cyclePercentage(days, 23)));
    // The viewed date follows the chart: the birthday's time on today's date.
    EXPECT_EQ(getDaysWithToDate(page.dateToView(), Date{kNow}), 0);
}

TEST_F(DetailsTest, DragMovesInThirdsOfADayAndStopsAtZero) {
    const Date birthday = berlin(2024, 5, 7, 9, 0);  // day count 3 today
    writeProfiles(foundation::Array{makeProfile("Bo", birthday)}, makeProfile("Bo", birthday));
    start();
    auto& page = *controller->detailsController();
    UIMyBioChart& chart = *page.m_pvBioChartView();
    ASSERT_EQ(chart.getDays(), 3);
    PostCounter reloads(kReloadCommentNotification);
    const double y = 150;  // inside the chart (90 … 217)
    host->touchDown({100, y});
    host->touchMove({111, y});  // three thirds, 1 point left over
    EXPECT_EQ(chart.getDays(), 6);
    EXPECT_EQ(reloads.count, 1);
    // The date label moves at once, the percentages 0.4 s later.
    EXPECT_EQ(page.m_pLblDateToView()->text(), "May 13, 2024");
    const std::string before = page.percentageLabel(0)->text();
    host->touchMove({114, y});  // 3 points more: with the carried point, one more step
    EXPECT_EQ(chart.getDays(), 7);
    EXPECT_EQ(reloads.count, 2);
    host->touchMove({115, y});  // under a third beyond the last step: nothing
    EXPECT_EQ(chart.getDays(), 7);
    EXPECT_EQ(reloads.count, 2);
    run(0.5);
    EXPECT_EQ(page.percentageLabel(0)->text(), percentageText(0, cyclePercentage(7, 23)));
    EXPECT_NE(page.percentageLabel(0)->text(), before);
    // Far to the left: the count stops at 0 and a step that changes nothing posts nothing.
    host->touchMove({0, y});
    EXPECT_EQ(chart.getDays(), 0);
    const int posts = reloads.count;
    host->touchMove({-20, y});
    EXPECT_EQ(chart.getDays(), 0);
    EXPECT_EQ(reloads.count, posts);
    host->touchUp({-20, y});
    run(0.5);
    EXPECT_EQ(page.m_pLblDateToView()->text(), "May 7, 2024");
}

TEST_F(DetailsTest, FirstDrawingPostsOnceAndRequestedReloadsOncePerRequest) {
    PostCounter first(kReloadCommentNotification);
    PostCounter second(kReloadComment2Notification);
    start();
    EXPECT_EQ(first.count, 1);
    UIMyBioChart& chart = *controller->detailsController()->m_pvBioChartView();
    const int seconds = second.count;
    chart.setNeedsDisplay();
    run(0.1);
    EXPECT_EQ(second.count, seconds);
    chart.requestOtherViewsReload();
    chart.setNeedsDisplay();
    run(0.1);
    chart.setNeedsDisplay();
    run(0.1);
    EXPECT_EQ(second.count, seconds + 1);
    EXPECT_EQ(first.count, 1);
    // Every new chart posts after its own first drawing.
    auto other = std::make_shared<UIMyBioChart>(ui::Rect(0, 0, 320, 127));
    controller->view()->addSubview(other);
    run(0.1);
    EXPECT_EQ(first.count, 2);
}

TEST_F(DetailsTest, ChartValuesEqualTheClosedFormForManyDays) {
    start();
    UIMyBioChart& chart = *controller->detailsController()->m_pvBioChartView();
    for (int days : {0, 6, 11, 12, 17, 100, 1234, 20000}) {
        chart.setDays(days);
        chart.setNeedsDisplay();
        run(0.05);
        EXPECT_EQ(chart.getPhy(), cyclePercentage(days, 23));
        EXPECT_EQ(chart.getEmo(), cyclePercentage(days, 28));
        EXPECT_EQ(chart.getIe(), cyclePercentage(days, 33));
        EXPECT_EQ(chart.getIu(), cyclePercentage(days, 38));
        EXPECT_EQ(chart.getInfoOtherProfileWithPeriod(23, days), cyclePercentage(days, 23));
    }
}

TEST_F(DetailsTest, ViewedDateBeforeTheBirthdayShowsNegativeCounts) {
    const Date birthday = berlin(2024, 6, 1);
    writeProfiles(foundation::Array{makeProfile("Cy", birthday)}, makeProfile("Cy", birthday));
    start();
    auto& page = *controller->detailsController();
    page.closeGotoDate(berlin(2024, 5, 27));
    run(0.1);
    EXPECT_EQ(page.m_pvBioChartView()->getDays(), -5);
    EXPECT_EQ(page.percentageLabel(0)->text(), percentageText(0, cyclePercentage(18, 23)));
    // The comments say the day is before the birth date, and speak of the
    // shown day's phase (day 18 of 23: falling), never of the birth day's.
    EXPECT_NE(page.commentHtml().find("before the birth date"), std::string::npos);
    EXPECT_EQ(page.commentHtml().find("Critical, Increase."), std::string::npos);
}

TEST_F(DetailsTest, ZoomGivesTheCommentsTheChartsRoom) {
    start();
    auto& page = *controller->detailsController();
    page.zoom();
    host->finishAnimations();
    EXPECT_FALSE(page.isZoomOut());
    EXPECT_EQ(page.zoomButton()->frame(), ui::Rect(275, 80, 50, 45));
    EXPECT_EQ(page.infoWebview()->frame(), ui::Rect(0, 90, 320, 480 - 160));
    EXPECT_TRUE(page.m_pvBioChartView()->isHidden());
    EXPECT_TRUE(page.percentageLabel(3)->isHidden());
    page.zoom();
    host->finishAnimations();
    EXPECT_TRUE(page.isZoomOut());
    EXPECT_EQ(page.zoomButton()->frame(), ui::Rect(275, 256, 50, 45));
    EXPECT_EQ(page.infoWebview()->frame(), ui::Rect(0, 270, 320, 480 - 340));
    EXPECT_FALSE(page.m_pvBioChartView()->isHidden());
}

// With the chart zoomed away nothing draws it, yet the comments and the
// percentages follow a date chosen with "Go to date" at once.
TEST_F(DetailsTest, ZoomedCommentsFollowAGoToDate) {
    const Date birthday = berlin(2000, 1, 1);
    writeProfiles(foundation::Array{makeProfile("Zo", birthday)}, makeProfile("Zo", birthday));
    start();
    auto& page = *controller->detailsController();
    run(0.5);
    page.zoom();
    host->finishAnimations();
    const std::string htmlBefore = page.commentHtml();
    const std::vector<std::string> before = labelTexts(page);
    page.closeGotoDate(berlin(2020, 1, 3));
    run(0.5);
    // 2000-01-01 to 2020-01-03: 20 years with 5 leap days, then 2 days.
    const int days = 20 * 365 + 5 + 2;
    EXPECT_EQ(page.m_pvBioChartView()->getDays(), days);
    EXPECT_EQ(page.percentageLabel(0)->text(), percentageText(0, cyclePercentage(days, 23)));
    EXPECT_EQ(page.percentageLabel(1)->text(), percentageText(1, cyclePercentage(days, 28)));
    EXPECT_NE(labelTexts(page), before);
    EXPECT_NE(page.commentHtml(), htmlBefore);
}

TEST_F(DetailsTest, DraggedDatesKeepTheirDayAcrossDaylightSaving) {
    // Born at 00:30 the day before the clocks went forward: whole days later
    // the date must still be a whole number of calendar days on.
    const Date birthday = berlin(2024, 3, 30, 0, 30);
    writeProfiles(foundation::Array{makeProfile("Di", birthday)}, makeProfile("Di", birthday));
    start();
    auto& page = *controller->detailsController();
    page.closeGotoDate(berlin(2024, 3, 30));
    run(0.5);
    host->touchDown({100, 150});
    host->touchMove({100 + 10.0 * 2 / 3 + 0.5, 150});  // two days on
    host->touchUp({107, 150});
    EXPECT_EQ(page.m_pLblDateToView()->text(), "Apr 1, 2024");
    EXPECT_EQ(getDaysWithToDate(birthday, page.dateToView()), 2);
}

}  // namespace
