// The timer rows and editor, the countdown timers page, the stopwatch and
// the More page on the headless host, on the virtual clock.
#include <cmath>
#include <filesystem>
#include <functional>

#include "date_test_support.h"
#include "datecalc/countdown_timers.h"
#include "datecalc/local_notification_scheduler.h"
#include "datecalc/more_page.h"
#include "datecalc/stopwatch_page.h"
#include "datecalc/timer_page.h"
#include "foundation/clock.h"
#include "foundation/property_list.h"
#include "services/local_notification_center.h"
#include "shell/app_notifications.h"
#include "ui/navigation_controller.h"

using foundation::Array;
using foundation::Date;
using foundation::Dictionary;

namespace {

// Works the timer rows, the timer editor, the timers page, the stopwatch and the More page as a
// user would, by calling their handlers. The usual path is to write a timer file, start the
// module, open a page through the More list, let the clock run and then compare labels, stored
// timers, alerts, sounds and scheduled notifications. Leaving the tab switches the open page off
// and saves it, and coming back adds the time away. Several tests rest on this, because a second
// save in between must not shift the saved moment.
Dictionary Timer(const std::string& name, int h, int m, int s, bool running, int remaining,
                 std::optional<double> savedAt = std::nullopt) {
    Dictionary t{{kTimerNameKey, name},
                 {kTimerHourKey, h},
                 {kTimerMinuteKey, m},
                 {kTimerSecondKey, s},
                 {kTimerSoundKey, "alarm-01.aiff"},
                 {kTimerRunningKey, running},
                 {kTimerRemainingKey, remaining}};
    if (savedAt) t.set(kTimerSavedAtKey, Date{*savedAt});
    return t;
}

class TimersTest : public DateModuleTest {
protected:
    void writeTimers(const Array& timers) {
        foundation::createDirectories(CountdownFilePath().parent_path());
        ASSERT_TRUE(foundation::writePropertyList(CountdownFilePath(), Dictionary{{kTimerListKey, timers}}));
    }
    UIDateCalMoreViewController& more() { return *controller->m_pMoreDateCalcViewCtrl; }
    // The half second lets the page come in, but it is also time on the clock: a timers page
    // opened here is already half a second into its first tick.
    void openRow(int row) {
        if (controller->selectedTab() != ZRDateCalculatorController::kTabMore) selectTab(ZRDateCalculatorController::kTabMore);
        more().didSelectRowAtIndexPath(*more().tableView(), ui::IndexPath::forRow(row, 0));
        run(0.5);
    }
    // The row has to be opened before the pointer is read: until then the page does not exist and
    // the pointer is null.
    UITimerViewController& openTimers() {
        openRow(0);
        return *more().m_pTimerViewCtrl;
    }
    UIStopWatchViewController& openStopwatch() {
        openRow(1);
        return *more().stopwatchPage();
    }
    void backToList() {
        more().navigationController()->popViewControllerAnimated(true);
        run(0.6);
    }
    // Away from the tab and back again.
    void leaveTabFor(double seconds) {
        selectTab(ZRDateCalculatorController::kTabDifference);
        host->advance(seconds);
        selectTab(ZRDateCalculatorController::kTabMore);
    }
    static std::vector<services::LocalNotification> scheduled() {
        return services::LocalNotificationCenter::shared().scheduledLocalNotifications();
    }
    UITimerTableViewCell* row(UITimerViewController& page, int index) {
        return dynamic_cast<UITimerTableViewCell*>(page.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }
    static double wallNow() { return foundation::currentClock().wallTime(); }
};

// ---------------------------------------------------------------- the row

struct RowReports : UIClockTimerCellDelegate {
    std::vector<std::pair<bool, int>> starts;
    std::vector<int> resets;
    void cellTimerDidResetAtIndex(int index) override { resets.push_back(index); }
    void cellTimerDidStart(bool start, int index) override { starts.emplace_back(start, index); }
    void cellTimerEditAtIndex(int) override {}
};

TEST_F(TimersTest, ARowShowsTheTimeLeftAndStopsATimerWithNothingLeft) {
    start();
    const struct {
        bool running;
        int h, m, s;
        long left;
        const char* text;
        // The share of the duration used up: 30 s left of 120 gives 1 - 30 / 120 = 0.75.
        double bar;
        bool stopsItself;
    } cases[] = {
        {false, 0, 2, 0, 120, "00:02:00", 0, false},   {true, 0, 2, 0, 30, "00:00:30", 0.75, false},
        {true, 0, 2, 0, 0, "00:00:00", 1, true},       {true, 1, 2, 5, 3725, "01:02:05", 0, false},
        {false, 10, 0, 0, 36000, "10:00:00", 0, false}, {false, 0, 2, 0, 30, "00:00:30", 0.75, false},
    };
    for (const auto& c : cases) {
        RowReports reports;
        UITimerTableViewCell cell("CountDownTime");
        cell.delegate = &reports;
        // Index and delegate are set before updateTimer, because that call itself reports the stop
        // when a running row is given 0.
        cell.setIndex(4);
        cell.setEventName("Tea", c.h, c.m, c.s, "alarm-01.aiff", c.running);
        cell.updateTimer(c.left);
        EXPECT_EQ(cell.remainingLabel().text(), c.text) << c.left;
        EXPECT_DOUBLE_EQ(cell.progress(), c.bar) << c.left;
        EXPECT_EQ(cell.isStart(), c.running && !c.stopsItself) << c.left;
        if (c.stopsItself) {
            EXPECT_EQ(reports.starts, (std::vector<std::pair<bool, int>>{{false, 4}}));
            EXPECT_EQ(cell.startStopCaption().text(), "Start");
        } else {
            EXPECT_TRUE(reports.starts.empty()) << c.left;
        }
    }
}

TEST_F(TimersTest, ResetShowsTheFullDurationAndKeepsTheRowRunning) {
    start();
    RowReports reports;
    UITimerTableViewCell cell("CountDownTime");
    cell.delegate = &reports;
    cell.setIndex(2);
    cell.setEventName("Eggs", 0, 1, 30, "", true);
    cell.updateTimer(20);
    // The row fills itself up again from its own duration, 90 s in place of the 20 left, and tells
    // the delegate its index.
    cell.onClickReset();
    EXPECT_EQ(cell.remainingLabel().text(), "00:01:30");
    EXPECT_EQ(cell.progress(), 0);
    EXPECT_TRUE(cell.isStart());
    EXPECT_EQ(reports.resets, std::vector<int>{2});
}

// ---------------------------------------------------------------- the editor

TEST_F(TimersTest, TheEditorRefusesNoDurationAndFillsAnEmptyLabelAndSound) {
    start();
    UITimerViewController& page = openTimers();
    page.onClickAdd();
    run(0.6);
    UIAddEditCountClockViewController& editor = *page.editor();
    EXPECT_EQ(editor.timeLabel()->text(), "");
    // Saving with all wheels at 0 raises the alert and leaves the form open, so the user can go on
    // from there.
    editor.onSave();
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Warning");
    EXPECT_EQ(alerts->visible()[0].message, "You must enter duration for the timer");
    EXPECT_TRUE(editor.navigationController()->presentingViewController());
    alerts->press(0);

    // Row 5 of component 2 means five seconds. selectRow turns the wheel, and didSelectRow tells
    // the editor about it, after which the label reads 00:00:05.
    editor.pickerView()->selectRow(5, 2, false);
    editor.didSelectRow(*editor.pickerView(), 5, 2);
    EXPECT_EQ(editor.timeLabel()->text(), "00:00:05");
    editor.onSave();
    run(0.6);
    EXPECT_FALSE(editor.navigationController()->presentingViewController());
    ASSERT_EQ(page.timers().size(), 1u);
    const Dictionary& added = *page.timers().at(0);
    // A name left empty is stored as a single space, and a sound that was not chosen as
    // alarm-01.aiff. The new timer starts full and stopped.
    EXPECT_EQ(added.getString(kTimerNameKey), " ");
    EXPECT_EQ(added.getString(kTimerSoundKey), "alarm-01.aiff");
    EXPECT_EQ(added.getInt(kTimerRemainingKey), 5);
    EXPECT_FALSE(added.getBool(kTimerRunningKey));

    // The same form serves again, emptied, and Cancel adds nothing.
    page.onClickAdd();
    run(0.6);
    // The reference taken from the first opening still holds, because the page keeps one form and
    // shows it again.
    EXPECT_TRUE(editor.navigationController()->presentingViewController());
    EXPECT_EQ(editor.nameField()->text(), "");
    EXPECT_EQ(editor.pickerView()->selectedRowInComponent(2), 0);
    editor.onCancel();
    run(0.6);
    EXPECT_FALSE(editor.navigationController()->presentingViewController());
    EXPECT_EQ(page.timers().size(), 1u);
}

TEST_F(TimersTest, EditingShowsTheTimersWheelsAndTheChooserPreviewStopsOnReturn) {
    // The duration 1, 2, 3 puts wheel c at c + 1, so mixed-up wheels would show. The 100 s left
    // differ from the full 3723, which tells at the end whether saving refilled them.
    writeTimers(Array{Timer("Tea", 1, 2, 3, true, 100)});
    start();
    UITimerViewController& page = openTimers();
    page.onClickEdit();
    page.didSelectRowAtIndexPath(*page.tableView(), ui::IndexPath::forRow(0, 0));
    run(0.6);
    UIAddEditCountClockViewController& editor = *page.editor();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(editor.pickerView()->selectedRowInComponent(c), c + 1);
    EXPECT_EQ(editor.timeLabel()->text(), "01:02:03");
    EXPECT_EQ(editor.nameField()->text(), "Tea");

    editor.didSelectRowAtIndexPath(*editor.tableView(), ui::IndexPath::forRow(0, 0));
    run(0.6);
    UISelectSoundViewController& chooser = *editor.soundChooser();
    // Choosing a sound starts its preview. Going back has to end the preview and hand the chosen
    // name to the editor's label.
    chooser.didSelectRowAtIndexPath(*chooser.tableView(), ui::IndexPath::forRow(1, 0));
    run(0.3);
    ASSERT_TRUE(chooser.preview());
    editor.navigationController()->popViewControllerAnimated(true);
    run(0.6);
    EXPECT_FALSE(chooser.preview());
    EXPECT_EQ(editor.soundLabel()->text(), chooser.sounds()[1]);

    // A running timer keeps running from its new full duration.
    editor.onSave();
    EXPECT_EQ(page.timers().at(0)->getInt(kTimerRemainingKey), 3723);
    EXPECT_TRUE(page.timers().at(0)->getBool(kTimerRunningKey));
}

// ---------------------------------------------------------------- the timers page

TEST_F(TimersTest, AFiveSecondTimerRingsOnTheFifthTick) {
    writeTimers(Array{Timer("Tea", 0, 0, 5, false, 5)});
    start();
    UITimerViewController& page = openTimers();
    // The page ticks on the second of its opening, half a second before the start.
    row(page, 0)->onClickStarStopTime();
    EXPECT_EQ(page.totalTimerLabel()->text(), "TIMER RUNNING");
    // 4.3 s after the half second of opening make 4.8, so four ticks have passed and 1 s is left.
    // The next 0.4 s reach 5.2 and with it the fifth tick.
    run(4.3);
    EXPECT_TRUE(alerts->visible().empty());
    EXPECT_EQ(row(page, 0)->remainingLabel().text(), "00:00:01");
    run(0.4);
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Timer");
    EXPECT_EQ(alerts->visible()[0].message, "Tea done!");
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_NE(plays()[0].source.find("alarm-01.aiff"), std::string::npos);
    EXPECT_EQ(plays()[0].loops, 1);
    EXPECT_FALSE(page.timers().at(0)->getBool(kTimerRunningKey));
    EXPECT_EQ(row(page, 0)->remainingLabel().text(), "00:00:00");
    // The player is kept while the alert is up; pressing the alert's button lets it go.
    ASSERT_TRUE(page.audioPlayer());
    alerts->press(0);
    EXPECT_FALSE(page.audioPlayer());
}

TEST_F(TimersTest, FiveSecondsWithASingleFireCountFiveSeconds) {
    writeTimers(Array{Timer("Tea", 0, 1, 0, true, 60, kNow)});
    start();
    UITimerViewController& page = openTimers();
    const auto before = page.timers().at(0)->getInt(kTimerRemainingKey);
    // The clock jumps once, so the tick has to count the seconds that passed and not the times it
    // fired.
    host->advance(5.0);
    EXPECT_EQ(page.timers().at(0)->getInt(kTimerRemainingKey), before - 5);
}

TEST_F(TimersTest, EverySaveLeavesOneAlarmPerRunningTimerAndTheEventsAlarms) {
    writeTimers(Array{Timer("A", 0, 2, 0, true, 100), Timer("B", 0, 2, 0, false, 100), Timer("C", 0, 2, 0, true, 50)});
    start();
    // An event's alarm sits in the same notification centre, marked by a key of its own. Saving
    // the timers may replace their alarms but must leave this one.
    LocalNotificationScheduler::sharedInstance()->scheduleNotificationOn(Date{kNow + 900}, "event", "", "", "",
                                                                         Dictionary{{"IndexEventCount", "20581"}});
    UITimerViewController& page = openTimers();
    // Three saves follow one another: by hand, on going to the background and on leaving the tab.
    // Each has to take back the alarms of the one before, or A and C would appear more than once.
    page.saveSetting();
    foundation::NotificationCenter::defaultCenter().post(kNotifyAppDidEnterBackground, nullptr);
    selectTab(ZRDateCalculatorController::kTabDifference);
    std::vector<int> indexes;
    int events = 0;
    for (const auto& n : scheduled()) {
        if (n.userInfo.contains("IndexEventCount")) ++events;
        else indexes.push_back(static_cast<int>(n.userInfo.getInt(kTimerIndexKey, -1)));
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 2}));
    EXPECT_EQ(events, 1);
}

TEST_F(TimersTest, ATimerThatRanOutAwayStopsWhenShownWithoutAnAlert) {
    // With 60 s left and 90 s away the timer ended 30 s ago. It is loaded as running with 0 left,
    // and showing its row is what stops it.
    writeTimers(Array{Timer("Tea", 0, 2, 0, true, 60, kNow - 90)});
    start();
    UITimerViewController& page = openTimers();
    EXPECT_EQ(row(page, 0)->remainingLabel().text(), "00:00:00");
    EXPECT_FALSE(page.timers().at(0)->getBool(kTimerRunningKey));
    run(1.2);
    EXPECT_EQ(page.totalTimerLabel()->text(), "TIMER STOPPED");
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_TRUE(plays().empty());
}

TEST_F(TimersTest, TheCountFollowsStartsDeletesAndMoves) {
    writeTimers(Array{Timer("A", 0, 2, 0, true, 100), Timer("B", 0, 2, 0, true, 100), Timer("C", 0, 2, 0, true, 100),
                      Timer("D", 0, 2, 0, false, 100)});
    start();
    UITimerViewController& page = openTimers();
    EXPECT_EQ(page.totalTimerLabel()->text(), "3 TIMERS RUNNING");
    page.onClickEdit();
    EXPECT_TRUE(page.tableView()->isEditing());
    // Takes out C. Then stopping B in row 1 leaves A alone, A moves from row 0 to the end behind
    // D, and stopping row 2 stops the last one running. For a single timer the label drops the
    // number.
    page.commitEditingStyle(*page.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(2, 0));
    EXPECT_EQ(page.totalTimerLabel()->text(), "2 TIMERS RUNNING");
    page.cellTimerDidStart(false, 1);
    EXPECT_EQ(page.totalTimerLabel()->text(), "TIMER RUNNING");
    page.moveRowAtIndexPath(*page.tableView(), ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(2, 0));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < page.timers().size(); ++i) names.push_back(page.timers().at(static_cast<int>(i))->getString(kTimerNameKey));
    EXPECT_EQ(names, (std::vector<std::string>{"B", "D", "A"}));
    page.cellTimerDidStart(false, 2);
    EXPECT_EQ(page.totalTimerLabel()->text(), "TIMER STOPPED");
}

TEST_F(TimersTest, AnAlarmStopsItsTimerWhereverItMovedAndKeepsUnsavedChanges) {
    writeTimers(Array{Timer("A", 0, 2, 0, true, 100), Timer("B", 0, 2, 0, false, 100), Timer("C", 0, 2, 0, false, 100)});
    start();
    UITimerViewController& page = openTimers();
    // Leaving the tab saves the list and hands over A's alarm, which carries row 0. The move and
    // the new timer D come after that save, so the row in the alarm is out of date and D is not on
    // file yet.
    selectTab(ZRDateCalculatorController::kTabDifference);
    const auto alarms = scheduled();
    ASSERT_EQ(alarms.size(), 1u);
    page.moveRowAtIndexPath(*page.tableView(), ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(2, 0));
    page.addEventWithInfo(Dictionary{{kTimerNameKey, "D"}, {kTimerMinuteKey, 1}, {kTimerSoundKey, ""}});

    services::LocalNotification stranger = alarms[0];
    stranger.userInfo = Dictionary{{kTimerIndexKey, 0}, {kTimerIdKey, "no such timer"}};
    LocalNotificationScheduler::sharedInstance()->handleReceivedNotification(stranger);
    EXPECT_TRUE(page.timers().at(2)->getBool(kTimerRunningKey));

    // A is found by its id in row 2. The list in memory is changed and written; reading the file
    // again instead would put A back in row 0 and lose D.
    LocalNotificationScheduler::sharedInstance()->handleReceivedNotification(alarms[0]);
    ASSERT_EQ(page.timers().size(), 4u);
    EXPECT_EQ(page.timers().at(0)->getString(kTimerNameKey), "B");
    EXPECT_EQ(page.timers().at(2)->getString(kTimerNameKey), "A");
    EXPECT_FALSE(page.timers().at(2)->getBool(kTimerRunningKey));
    EXPECT_EQ(page.timers().at(2)->getInt(kTimerRemainingKey), 0);
    EXPECT_EQ(page.timers().at(3)->getString(kTimerNameKey), "D");
    auto stored = foundation::readDictionary(CountdownFilePath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getArray(kTimerListKey)->size(), 4u);
}

TEST_F(TimersTest, ALaterSaveStillRingsAtTheSwitchOffPlusTheTimeLeft) {
    writeTimers(Array{Timer("Tea", 0, 2, 0, false, 120)});
    start();
    UITimerViewController& page = openTimers();
    row(page, 0)->onClickStarStopTime();
    run(10);
    selectTab(ZRDateCalculatorController::kTabDifference);
    // The moment the page was switched off. The time left counts from here, so the alarm is due at
    // off plus left; if the later saves stamped their own time instead, it would ring about 30 s
    // late.
    const double off = wallNow();
    const auto left = page.timers().at(0)->getInt(kTimerRemainingKey);
    host->advance(30);
    foundation::NotificationCenter::defaultCenter().post(kNotifyAppDidEnterBackground, nullptr);
    controller->turnoffTimer();
    const auto alarms = scheduled();
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_NEAR(alarms[0].fireDate.secondsSince1970, off + static_cast<double>(left), 1.0);
}

// ---------------------------------------------------------------- the stopwatch

TEST_F(TimersTest, TheStopwatchCountsHundredthsByTheClock) {
    start();
    UIStopWatchViewController& watch = openStopwatch();
    watch.onClickStarStop();
    run(1.0);
    // The clock stands at 1.004 s and the label drops the thousandths. After 59 s more it is
    // 60.004, shown as 01:00.00.
    host->advance(0.004);
    EXPECT_EQ(watch.totalLabel()->text(), "00:01.00");
    host->advance(59.0);
    EXPECT_EQ(watch.totalLabel()->text(), "01:00.00");
    // Before the first lap the lap under way is the whole run (it began with it).
    EXPECT_EQ(watch.lapLabel()->text(), "01:00.00");
}

TEST_F(TimersTest, LapsGoOnTopAndResetWhileStoppedWritesTheFile) {
    start();
    UIStopWatchViewController& watch = openStopwatch();
    watch.onClickStarStop();
    host->advance(20.1);
    EXPECT_EQ(watch.resetLapCaption()->text(), "Lap");
    watch.onClickResetLap();
    host->advance(45.2);
    watch.onClickResetLap();
    // Gives the table time to lay out the new rows before their cells are asked for.
    run(0.1);
    auto lapRow = [&](int i) {
        return dynamic_cast<UIStopwatchTableViewCell*>(watch.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(i, 0)));
    };
    ASSERT_TRUE(lapRow(0) && lapRow(1));
    EXPECT_EQ(lapRow(0)->lapLabel().text(), "Lap #2");
    EXPECT_EQ(lapRow(0)->differentLabel().text(), "00:45.20");
    EXPECT_EQ(lapRow(0)->timeLabel().text(), "01:05.30");
    EXPECT_EQ(lapRow(1)->timeLabel().text(), "00:20.10");

    // One button takes a lap while the stopwatch runs and resets it while it is stopped, so it has
    // to be stopped before the next press can clear it.
    watch.onClickStarStop();
    EXPECT_EQ(watch.resetLapCaption()->text(), "Reset");
    watch.onClickResetLap();
    EXPECT_EQ(watch.totalLabel()->text(), "00:00.00");
    auto stored = foundation::readDictionary(StopwatchFilePath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getArray("arrayTimer")->size(), 0u);
    // The default -1 tells a stored 0 from a missing key. The page is still open here, so the
    // reset itself wrote the file.
    EXPECT_EQ(stored->getInt("Minute", -1), 0);
    EXPECT_FALSE(stored->getBool("timerRunning"));
}

TEST_F(TimersTest, AStopwatchAwayWhileRunningGainsTheTimeAwayAndItsFirstLapIsTheTotal) {
    start();
    UIStopWatchViewController& watch = openStopwatch();
    watch.onClickStarStop();
    host->advance(2.0);
    // Each tab change runs the loop 0.1 s more: 2 + 0.1 + 30 + 0.1. No lap
    // was taken, so the lap began at zero with the total.
    leaveTabFor(30);
    EXPECT_EQ(watch.totalLabel()->text(), "00:32.20");
    EXPECT_EQ(watch.lapLabel()->text(), "00:32.20");
    EXPECT_TRUE(watch.isTicking());
    // Switching on a stopwatch that already ticks must add nothing: the time away has been
    // counted, and the total stays at 32.20.
    controller->activeCounter();
    EXPECT_TRUE(watch.isTicking());
    EXPECT_EQ(watch.totalLabel()->text(), "00:32.20");

    host->advance(0.45);
    watch.onClickResetLap();
    run(0.1);
    auto* lap1 =
        dynamic_cast<UIStopwatchTableViewCell*>(watch.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(lap1);
    EXPECT_EQ(lap1->lapLabel().text(), "Lap #1");
    EXPECT_EQ(lap1->timeLabel().text(), "00:32.65");
    EXPECT_EQ(lap1->differentLabel().text(), "00:32.65");

    // Stopped, nothing is added.
    watch.onClickStarStop();
    const std::string stopped = watch.totalLabel()->text();
    leaveTabFor(30);
    EXPECT_EQ(watch.totalLabel()->text(), stopped);
    EXPECT_FALSE(watch.isTicking());
}

TEST_F(TimersTest, ALateSaveOfASwitchedOffStopwatchKeepsItsStamp) {
    start();
    UIStopWatchViewController& watch = openStopwatch();
    watch.onClickStarStop();
    host->advance(3.0);
    selectTab(ZRDateCalculatorController::kTabDifference);
    // Taken before the 30 s pass. turnoffTimer then comes to a stopwatch that is already off and
    // must leave the first stamp; a new one would lose those 30 s when the stopwatch comes back.
    const double off = wallNow();
    host->advance(30);
    controller->turnoffTimer();
    auto stored = foundation::readDictionary(StopwatchFilePath());
    ASSERT_TRUE(stored);
    // Stamped at the next whole second after the switch-off, never later.
    const double stamp = stored->get("DateTimeSave").asDate()->secondsSince1970;
    EXPECT_GE(stamp, off);
    EXPECT_LT(stamp, off + 1);
    EXPECT_TRUE(stored->getBool("timerRunning"));
}

// ---------------------------------------------------------------- the More page

TEST_F(TimersTest, TheMorePageOpensSwitchesAndRemembersItsPages) {
    start();
    selectTab(ZRDateCalculatorController::kTabMore);
    auto modeOnFile = [] {
        auto stored = foundation::readDictionary(std::filesystem::path(foundation::appDataPath()) / kMoreSettingFile);
        return stored ? static_cast<int>(stored->getInt("kModeTime")) : 0;
    };
    // The steps build on each other and must stay in this order. The mode tells which page is
    // open, the two flags whether it ticks: on another tab the mode stays at the stopwatch with
    // both flags off, and on the return the stopwatch ticks again without a touch.
    const struct {
        const char* step;
        std::function<void()> act;
        int mode;
        bool timersTick, stopwatchTicks;
    } steps[] = {
        {"timers opened", [&] { openRow(0); }, MoreModeTimer, true, false},
        {"back to the list", [&] { backToList(); }, MoreModeNone, false, false},
        {"tab selected again", [&] { more().activeTimer(); }, MoreModeNone, false, false},
        {"stopwatch opened and started",
         [&] {
             openRow(1);
             more().stopwatchPage()->onClickStarStop();
         },
         MoreModeStopwatch, false, true},
        {"another tab", [&] { selectTab(ZRDateCalculatorController::kTabDifference); }, MoreModeStopwatch, false, false},
        {"back on the tab", [&] { selectTab(ZRDateCalculatorController::kTabMore); }, MoreModeStopwatch, false, true},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(more().curMode(), s.mode) << s.step;
        EXPECT_EQ(more().m_pTimerViewCtrl->isTicking(), s.timersTick) << s.step;
        // Null until the stopwatch is first opened in the fourth step. The timers page exists from
        // the first step on, so it is read without such a check.
        if (more().stopwatchPage()) {
            EXPECT_EQ(more().stopwatchPage()->isTicking(), s.stopwatchTicks) << s.step;
        }
    }
    EXPECT_EQ(modeOnFile(), MoreModeStopwatch);
}

TEST_F(TimersTest, OnlyAPageValueInTheFileResumesAPage) {
    start();
    UIStopWatchViewController& watch = openStopwatch();
    // Started and then left by going back to the list, so the stopwatch counts as running but does
    // not tick. That lets each case below show whether the value on file sets it ticking again.
    watch.onClickStarStop();
    backToList();
    ASSERT_FALSE(watch.isTicking());
    const struct {
        int stored;
        bool resumes;
    } cases[] = {{0, false}, {12345, false}, {MoreModeNone, false}, {MoreModeStopwatch, true}};
    // The value that resumes comes last, because after it the stopwatch ticks and a case that
    // expects no ticking would fail.
    for (const auto& c : cases) {
        ASSERT_TRUE(foundation::writePropertyList(std::filesystem::path(foundation::appDataPath()) / kMoreSettingFile,
                                                  Dictionary{{"kModeTime", c.stored}}));
        more().updateViewWhenAppear();
        EXPECT_EQ(watch.isTicking(), c.resumes) << c.stored;
    }
}

TEST_F(TimersTest, AfterARestartTheListShows) {
    ASSERT_TRUE(foundation::createDirectories(foundation::appDataPath()));
    // The file names the timers page as the one last open. A new start must still show the list:
    // neither selecting the tab nor activeCounter may create the page, and the mode goes back to
    // none.
    ASSERT_TRUE(foundation::writePropertyList(std::filesystem::path(foundation::appDataPath()) / kMoreSettingFile,
                                              Dictionary{{"kModeTime", static_cast<int>(MoreModeTimer)}}));
    start();
    selectTab(ZRDateCalculatorController::kTabMore);
    controller->activeCounter();
    run(0.5);
    EXPECT_EQ(more().navigationController()->topViewController(), &more());
    EXPECT_FALSE(more().m_pTimerViewCtrl);
    EXPECT_EQ(more().curMode(), MoreModeNone);
    EXPECT_EQ(more().tableView()->numberOfRowsInSection(0), 2);
}

}  // namespace
