// The biorhythm page inside the application, end to end: two profiles added,
// one chosen, the chart dragged, a date picked, the report opened and a day
// tapped; after a restart the profiles and the chosen person are still there.
#include <gtest/gtest.h>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "biorhythm/bio_chart.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/bio_report_view_controller.h"
#include "biorhythm/biorhythm_controller.h"
#include "foundation/calendar.h"
#include "foundation/time_zone.h"
#include "services/web_view.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/date_picker.h"
#include "ui/label.h"
#include "ui/text_field.h"

namespace {

class BiorhythmPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeOrder({{13, true}});
    }
    // The clock moves as on screen: a frame drawn every 50 ms.
    void run(double seconds) {
        host->window().renderFrame();
        for (double left = seconds; left > 1e-9; left -= 0.05) {
            host->advance(std::min(0.05, left));
            host->window().renderFrame();
        }
    }
    ZRBiorhythmController& bio() { return *pager().biorhythmController(); }
    void addProfile(const std::string& name, foundation::Date birthday) {
        auto& page = *bio().profileController();
        host->tap(page.addButton());
        host->finishAnimations();
        host->tap(page.editor()->nameField());
        host->typeText(name);
        page.editor()->datePicker()->setDate(birthday);
        page.editor()->onClickDone();
        host->finishAnimations();
        run(0.1);
    }
    static foundation::Date utc(int y, int m, int d) {
        foundation::DateComponents c;
        c.year = y;
        c.month = m;
        c.day = d;
        c.hour = 12;
        return *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c);
    }
    foundation::ScopedSystemTimeZone zone{foundation::TimeZone::gmt()};
};

TEST_F(BiorhythmPageTest, WorksEndToEndAndKeepsItsProfilesOverARestart) {
    launch();
    host->clock()->setWallTime(1715335200.0);  // 2024-05-10 10:00 UTC
    pager().displayModule(13);
    settle();
    run(0.6);
    ASSERT_NE(pager().biorhythmController(), nullptr);
    auto& details = *bio().detailsController();
    EXPECT_EQ(details.nameLabel()->text(), "No name");

    host->tap(bio().profileButton());
    run(0.5);
    addProfile("Ann", utc(1925, 6, 15));
    addProfile("Bob", utc(1990, 3, 1));
    // Choose Ann (row 1): back on the details page with her chart.
    auto& profiles = *bio().profileController();
    profiles.tableView()->layoutIfNeeded();
    host->tap(profiles.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    run(0.6);
    EXPECT_EQ(bio().modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(details.nameLabel()->text(), "Ann");

    // A drag on the chart moves the day and leaves the page where it is.
    UIMyBioChart& chart = *details.m_pvBioChartView();
    const int before = chart.getDays();
    const ui::Rect onScreen = chart.convertRect(chart.bounds(), nullptr);
    const double y = onScreen.y() + onScreen.height() / 2;
    host->drag({onScreen.x() + 100, y}, {onScreen.x() + 160, y}, 0.3, 12);
    run(0.6);
    EXPECT_GT(chart.getDays(), before);
    EXPECT_EQ(pager().biorhythmController(), &bio());

    // Go to a date.
    host->tap(details.gotoDateButton());
    host->finishAnimations();
    bio().gotoDateController()->datePicker()->setDate(utc(2030, 1, 2));
    bio().gotoDateController()->onClickDone();
    host->finishAnimations();
    run(0.5);
    EXPECT_EQ(details.m_pLblDateToView()->text(), "Jan 2, 2030");

    // The report, and a day tapped in it.
    host->tap(bio().reportButton());
    run(0.5);
    auto& report = *bio().reportController();
    ASSERT_FALSE(report.entries().empty());
    report.tableView()->layoutIfNeeded();
    const std::string day = report.getStringFromDate(report.rowDate(0));
    host->tap(report.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    run(0.6);
    EXPECT_EQ(bio().modeViewBio(), ZRBiorhythmController::kModeDetails);
    EXPECT_EQ(details.m_pLblDateToView()->text(), day);

    // A restart keeps the profiles and the chosen person.
    host->terminate();
    delegate.reset();
    host.reset();
    ui::Application::shared().reset();
    launch();
    pager().displayModule(13);
    settle();
    run(0.6);
    EXPECT_EQ(bio().detailsController()->nameLabel()->text(), "Ann");
    host->tap(bio().profileButton());
    run(0.6);
    EXPECT_EQ(bio().profileController()->profileList().count(), 2);
    EXPECT_EQ(bio().profileController()->selectedProfile(), 1);
}

// The mouse wheel on the page: it scrolls the details text under the chart
// 40 points a notch, and turns the birthday picker of the profile editor a
// row a notch (1 March 1990, a month on and two days on: 3 April 1990).
TEST_F(BiorhythmPageTest, TheMouseWheelScrollsTheDetailsTextAndTurnsTheBirthdayWheels) {
    launch();
    host->clock()->setWallTime(1715335200.0);  // 2024-05-10 10:00 UTC
    pager().displayModule(13);
    settle();
    run(0.6);
    services::WebView& text = *bio().detailsController()->infoWebview();
    ASSERT_GT(text.contentSize().height, text.bounds().height() + 80);
    const ui::Point middle = text.convertPoint(text.bounds().center(), nullptr);
    EXPECT_TRUE(host->wheel(middle, 2));
    run(0.5);
    EXPECT_DOUBLE_EQ(text.contentOffset().y, 80);

    host->tap(bio().profileButton());
    run(0.5);
    auto& page = *bio().profileController();
    host->tap(page.addButton());
    host->finishAnimations();
    ui::DatePicker& birthday = *page.editor()->datePicker();
    birthday.setDate(utc(1990, 3, 1));
    run(0.1);
    auto wheelCentre = [&](int component) {
        ui::View* wheel = birthday.pickerView().wheelView(component);
        return wheel->convertPoint(wheel->bounds().center(), nullptr);
    };
    EXPECT_TRUE(host->wheel(wheelCentre(0), 1));  // month
    run(1);
    EXPECT_TRUE(host->wheel(wheelCentre(1), 2));  // day
    run(1);
    EXPECT_EQ(birthday.date(), utc(1990, 4, 3));
}

}  // namespace
