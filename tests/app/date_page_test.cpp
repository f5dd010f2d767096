// The date module inside the application, end to end: an event added five
// seconds ahead raises its notification while the application is active;
// the alert shows, the event is marked passed and moved between the two
// undated ones, and its alarm rings twice, while a timer's pending notification stays scheduled.
#include <gtest/gtest.h>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "audio/backend.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/event_list_view.h"
#include "datecalc/event_model.h"
#include "foundation/clock.h"
#include "foundation/property_list.h"
#include "foundation/time_zone.h"
#include "services/local_notification_center.h"

namespace {

class DatePageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeOrder({{7, true}});
        foundation::createDirectories(foundation::appDataPath());
    }
    void TearDown() override {
        services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
        AppTest::TearDown();
    }
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05) {
            host->advance(std::min(0.05, left));
            host->window().renderFrame();
        }
    }
    foundation::ScopedSystemTimeZone zone{foundation::TimeZone::gmt()};
    std::shared_ptr<audio::NullBackend> sound = std::make_shared<audio::NullBackend>();
    audio::ScopedBackend useSound{sound};
};

TEST_F(DatePageTest, AnEventFiveSecondsAheadAlertsMovesAndRings) {
    ASSERT_TRUE(foundation::writePropertyList(EventFilePath(kCounterModeDown),
                                              foundation::Array{foundation::Dictionary{{kEventNameKey, "U1"}},
                                                                foundation::Dictionary{{kEventNameKey, "U2"}}}));
    launch();
    pager().displayModule(7);
    settle();
    run(0.6);
    services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
    alerts->clear();
    ZRDateCalculatorController& date = *pager().dateCalculatorController();
    ASSERT_TRUE(date.isViewLoaded());
    ASSERT_TRUE(date.counterPage());
    UICounterViewCtrl& counters = *date.counterPage();
    const double now = foundation::currentClock().wallTime();

    services::LocalNotification timer;
    timer.fireDate = foundation::Date{now + 600};
    timer.userInfo = foundation::Dictionary{{"index", 0}};
    services::LocalNotificationCenter::shared().scheduleLocalNotification(timer);

    counters.onFlipView();
    run(1.2);
    ASSERT_TRUE(counters.listView());
    counters.listView()->onAddNewEvent();
    counters.listView()->onClickDone(foundation::Dictionary{{kEventNameKey, "Launch"},
                                                            {kEventTimeKey, foundation::Date{std::floor(now) + 5}},
                                                            {kEventSoundKey, "alarm-01.aiff"},
                                                            {kEventBackgroundKey, 0}});
    ASSERT_EQ(services::LocalNotificationCenter::shared().scheduledLocalNotifications().size(), 2u);
    run(6);

    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].message, "Event \"Launch\" is now happening");
    auto& events = counters.counter(kCounterModeDown)->m_pArrEvent();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.at(0).asDictionary()->getString(kEventNameKey), "U1");
    EXPECT_EQ(events.at(1).asDictionary()->getString(kEventNameKey), "Launch");
    EXPECT_EQ(events.at(2).asDictionary()->getString(kEventNameKey), "U2");
    ui::TableViewCell* row = counters.listView()->tableView().cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(row);
    auto* item = dynamic_cast<UIItemEventView*>(row->contentView()->viewWithTag(kEventViewTag));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->detailLabel().text(), "This event is passed!");
    bool rang = false;
    for (const auto& play : sound->plays())
        if (play.source.find("alarm-01.aiff") != std::string::npos) rang = play.loops == 1;
    EXPECT_TRUE(rang);
    const auto left = services::LocalNotificationCenter::shared().scheduledLocalNotifications();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].userInfo.getInt("index", -1), 0);
}

}  // namespace
