/*
 * Runs the biorhythm module in a headless host and checks how its pages take turns, how a date
 * picked on the modal date screen reaches the other pages, and when the report page is released.
 * Input arrives as taps, direct calls or posted notifications, and the results are read back from
 * the controllers. A page switch is a timed fade, so run() follows a switch before the new page's
 * view is checked.
 */
#include <gtest/gtest.h>

#include "bio_test_support.h"
#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_cycles.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_report_view_controller.h"
#include "biorhythm/bio_ui.h"
#include "ui/button.h"
#include "ui/date_picker.h"
#include "ui/label.h"

using namespace biorhythm;
using foundation::Date;

namespace {

using ModuleTest = BioModuleTest;

// Null means no modal screen is up. The root view controller is used without a check, so it has to
// be set on the window before this is called.
ui::ViewController* presented(host::HeadlessHost& host) { return host.window().rootViewController()->modalViewController(); }

TEST_F(ModuleTest, OpensOnTheDetailsPage) {
    start();
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(controller->transitionView()->subviews().size(), 1u);
    EXPECT_EQ(controller->transitionView()->subviews()[0], controller->detailsController()->view());
    EXPECT_EQ(controller->detailsButton()->titleColorForState(ui::kControlStateNormal), kActiveTitle);
    EXPECT_EQ(controller->reportButton()->titleColorForState(ui::kControlStateNormal), kGreyText);
    EXPECT_EQ(controller->reportButton()->titleForState(ui::kControlStateNormal), "Summary");
    // The report page is built on first use, so nothing exists for it until it is asked for.
    EXPECT_EQ(controller->reportController(), nullptr);
}

TEST_F(ModuleTest, PageSwitchesFadeAndIgnoreTheShownPageAndRequestsDuringATransition) {
    start();
    host->tap(controller->detailsButton());
    EXPECT_FALSE(controller->transitionView()->isTransitioning());
    host->tap(controller->profileButton());
    // The mode changes as soon as the fade starts, so it names the page being moved to, not one
    // that is fully shown.
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeProfile);
    EXPECT_TRUE(controller->transitionView()->isTransitioning());
    // A second request while the fade runs is dropped.
    controller->pressReportButton();
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeProfile);
    run(0.4);
    EXPECT_FALSE(controller->transitionView()->isTransitioning());
    EXPECT_TRUE(controller->transitionView()->isUserInteractionEnabled());
    EXPECT_EQ(controller->transitionView()->subviews()[0], controller->profileController()->view());
    EXPECT_EQ(controller->profileButton()->titleColorForState(ui::kControlStateNormal), kActiveTitle);
    host->tap(controller->reportButton());
    run(0.4);
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeReport);
    EXPECT_EQ(controller->transitionView()->subviews()[0], controller->reportController()->view());
    // The report closes back to the details page.
    foundation::NotificationCenter::defaultCenter().post(kCloseSubviewNotification);
    run(0.4);
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(controller->transitionView()->subviews().size(), 1u);
}

TEST_F(ModuleTest, GoToDateRequestRightAfterLoadingIsHeard) {
    // The host and controller are set up by hand here so that no time runs between loading the
    // view and the post. The module must already be observing when view() returns, or the request
    // is lost.
    host::HeadlessOptions options;
    options.scale = 1;
    host.emplace(options);
    host->clock()->setWallTime(kNow);
    controller = std::make_shared<ZRBiorhythmController>();
    host->window().setRootViewController(controller);
    (void)controller->view();
    foundation::NotificationCenter::defaultCenter().post(kOpenGotoDateNotification, nullptr, dateInfo(Date{kNow}));
    EXPECT_NE(presented(*host), nullptr);
    EXPECT_NE(controller->gotoDateController(), nullptr);
    EXPECT_EQ(controller->gotoDateController()->title(), "Go to date");
}

TEST_F(ModuleTest, GoToDateDoneMovesDetailsAndProfilePagesCancelChangesNothing) {
    const Date birthday = berlin(1990, 1, 1);
    writeProfiles(foundation::Array{makeProfile("Eve", birthday)}, makeProfile("Eve", birthday));
    start();
    // Opening and leaving the profile page first leaves it loaded but hidden, so the checks below
    // show that a picked date reaches it while the details page is in front.
    host->tap(controller->profileButton());
    run(0.4);
    host->tap(controller->detailsButton());
    run(0.5);
    auto& details = *controller->detailsController();
    const std::string shown = details.m_pLblDateToView()->text();
    PostCounter closes(kCloseGotoDateNotification);

    host->tap(details.gotoDateButton());
    host->finishAnimations();
    ASSERT_NE(presented(*host), nullptr);
    auto* screen = controller->gotoDateController();
    screen->datePicker()->setDate(berlin(2030, 7, 4));
    screen->onCancel();
    host->finishAnimations();
    EXPECT_EQ(presented(*host), nullptr);
    EXPECT_EQ(closes.count, 0);
    EXPECT_EQ(details.m_pLblDateToView()->text(), shown);

    // The screen pointer from the first opening is used again, which relies on the controller
    // keeping the same date screen between openings.
    host->tap(details.gotoDateButton());
    host->finishAnimations();
    // The picker keeps the date picked before.
    EXPECT_EQ(screen->datePicker()->date(), berlin(2030, 7, 4));
    screen->onClickDone();
    run(0.5);
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(details.m_pLblDateToView()->text(), "Jul 4, 2030");
    // By the calendar this is 14794 days, which is 528 full 28-day cycles and 10 days over.
    const int days = getDaysWithToDate(birthday, berlin(2030, 7, 4));
    EXPECT_EQ(details.m_pvBioChartView()->getDays(), days);
    EXPECT_EQ(details.percentageLabel(1)->text(), percentageText(1, cyclePercentage(days, 28)));
    EXPECT_EQ(controller->profileController()->m_pLblDateToView()->text(), "Jul 4, 2030");
    EXPECT_EQ(controller->profileController()->dateToView(), berlin(2030, 7, 4));

    // Today puts the picker back on the current instant.
    host->tap(details.gotoDateButton());
    host->finishAnimations();
    host->tap(screen->todayButton());
    host->finishAnimations();
    EXPECT_EQ(screen->datePicker()->date(), clockNow());
    screen->onCancel();
    host->finishAnimations();
}

TEST_F(ModuleTest, PercentagesOfABirthdayFollowTheViewedDate) {
    start();
    // The birthday is five days after the viewed date, so the day count is -5 and the negative
    // count must go through the cycle formula. getValueProfWithBirthdayDate() is given no viewed
    // date; it takes the one set on the details page here.
    controller->detailsController()->closeGotoDate(berlin(2024, 5, 20));
    const auto values = controller->getValueProfWithBirthdayDate(berlin(2024, 5, 25));
    EXPECT_FLOAT_EQ(static_cast<float>(values.getReal("physc")), cyclePercentage(-5, 23));
    EXPECT_FLOAT_EQ(static_cast<float>(values.getReal("intui")), cyclePercentage(-5, 38));
}

TEST_F(ModuleTest, MemoryWarningReleasesTheReportUnlessShown) {
    start();
    host->tap(controller->reportButton());
    run(0.4);
    // While the report is on screen the warning must leave it alone. Once the fade to the details
    // page is over it can go, and the next press of its button builds it again.
    controller->didReceiveMemoryWarning();
    EXPECT_NE(controller->reportController(), nullptr);
    host->tap(controller->detailsButton());
    run(0.4);
    controller->didReceiveMemoryWarning();
    EXPECT_EQ(controller->reportController(), nullptr);
    host->tap(controller->reportButton());
    run(0.4);
    EXPECT_NE(controller->reportController(), nullptr);
    EXPECT_EQ(controller->modeViewBio(), ZRBiorhythmController::kModeReport);
}

}  // namespace
