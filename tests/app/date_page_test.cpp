// The date module inside the application, end to end: an event added five
// seconds ahead raises its notification while the application is active;
// the alert shows, the event is marked passed and moved between the two
// undated ones, and its alarm rings twice, while a timer's pending notification stays scheduled.
// A running countdown timer is handed to the desktop when the application
// goes to the background and comes back stopped at zero, rung only once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "button_ink.h"
#include "checker_run.h"
#include "countdown_driver.h"
#include "screen_checks.h"
#include "audio/backend.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/event_editor.h"
#include "datecalc/event_list_view.h"
#include "datecalc/event_model.h"
#include "ui/alert_view.h"
#include "ui/application.h"
#include "datecalc/countdown_timers.h"
#include "datecalc/more_page.h"
#include "datecalc/timer_page.h"
#include "shell/module_catalogue.h"
#include "ui/button.h"
#include "ui/tab_bar_controller.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "shell/settings_store.h"
#include "services/local_notification_center.h"
#include "shell/language_manager.h"
#include "graphics/text_metrics.h"
#include "ui/drawn_text_log.h"

namespace {

class DatePageTest : public CountDownAppTest {
protected:
    // The count-down list holds two events with no date ("U1", "U2") when
    // the date page first shows.
    void launchWithTwoUndatedEvents() {
        ASSERT_TRUE(foundation::writePropertyList(
            EventFilePath(kCounterModeDown), foundation::Array{foundation::Dictionary{{kEventNameKey, "U1"}},
                                                               foundation::Dictionary{{kEventNameKey, "U2"}}}));
        launch();
        pager().displayModule(7);
        settle();
        run(0.6);
    }

    // The date page's counters tab, turned round by a tap on the counter to
    // its list of events, as the user reaches it.
    UICounterViewCtrl& showCounterList() {
        pager().displayModule(kModuleDateTime);
        settle();
        ZRDateCalculatorController& date = *pager().dateCalculatorController();
        date.tabBarController()->setSelectedIndex(ZRDateCalculatorController::kTabCounters);
        settle();
        UICounterViewCtrl& counters = *date.counterPage();
        EXPECT_TRUE(host->tap(counters.container()));
        run(1.2);
        return counters;
    }

    // A start, then Add Event opened by the event list's Add control, as the
    // user opens it: `editor` is the form in the window.
    void launchIntoAddEvent(UIAddEditCounterViewController*& editor) {
        launch();
        UICounterViewCtrl& counters = showCounterList();
        // Named in the chosen language.
        ASSERT_TRUE(tapLabelled(LanguageManager::shared().getText("kAddItem", "DateCal", "Add"))) << dumpText();
        host->finishAnimations();
        run(0.6);
        editor = counters.listView()->editor();
        ASSERT_TRUE(editor && editor->isViewLoaded() && editor->view()->window());
    }
};

TEST_F(DatePageTest, AnEventFiveSecondsAheadAlertsMovesAndRings) {
    launchWithTwoUndatedEvents();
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

// The event's alarm in German, as the timer's is: the German words written
// by hand, the event's name in German quotation marks.
TEST_F(DatePageTest, AnEventsAlarmSpeaksTheAppsLanguage) {
    chooseLanguageBeforeLaunch("German");
    launchWithTwoUndatedEvents();
    services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
    alerts->clear();
    UICounterViewCtrl& counters = *pager().dateCalculatorController()->counterPage();
    const double now = foundation::currentClock().wallTime();
    counters.onFlipView();
    run(1.2);
    ASSERT_TRUE(counters.listView());
    counters.listView()->onAddNewEvent();
    counters.listView()->onClickDone(foundation::Dictionary{{kEventNameKey, "Bald"},
                                                            {kEventTimeKey, foundation::Date{std::floor(now) + 5}},
                                                            {kEventBackgroundKey, 0}});
    run(6);
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].title, "Hinweis");
    EXPECT_EQ(alerts->visible()[0].message, "Ereignis \u201EBald\u201C findet jetzt statt");
}

// Mended: a German first start seeded the counters with English names
// ("32-bit Unix time ends"); the German names are written here by hand.
TEST_F(DatePageTest, TheSeedEventsAreNamedInTheLanguageOfTheFirstStart) {
    chooseLanguageBeforeLaunch("German");
    launch();
    showCounterList();
    const std::string shown = dumpText();
    for (const char* name : {"Ende der 32-Bit-Unix-Zeit", "Totale Sonnenfinsternis", "Wiederkehr des Halleyschen Kometen"})
        EXPECT_NE(shown.find(std::string("\"") + name + "\""), std::string::npos) << name << "\n" << shown;
    EXPECT_EQ(shown.find("Unix time ends"), std::string::npos) << shown;
}

// Mended: with as many events as fill the list (four at 480 points) the
// add button lay over the last row's count ("… 48 secs") at rest. The
// screen tour's check reads the list: no row's text under the button.
TEST_F(DatePageTest, TheAddButtonCoversNoRowWhenTheEventsFillTheList) {
    const double now = foundation::currentClock().wallTime();
    foundation::Array events;
    for (int i = 0; i < 4; ++i)
        events.append(foundation::Dictionary{{kEventNameKey, "E" + std::to_string(i + 1)},
                                             {kEventTimeKey, foundation::Date{std::floor(now) + 86400.0 * (i + 1)}},
                                             {kEventBackgroundKey, 0}});
    ASSERT_TRUE(foundation::writePropertyList(EventFilePath(kCounterModeDown), events));
    launch();
    pager().displayModule(kModuleDateTime);
    settle();
    UICounterViewCtrl& counters = *pager().dateCalculatorController()->counterPage();
    counters.onFlipView();
    run(1.2);
    ASSERT_TRUE(counters.listView());
    const gfx::Image frame = host->snapshot();
    for (const tour::Finding& f : tour::CheckScreen(host->window(), frame))
        EXPECT_EQ(f.detail.find("a list's text partly under"), std::string::npos) << f.view << ": " << f.detail;
}

// New events start without a sound, so this is the common path: the event
// passes as one with a sound does (alert, "passed", moved behind the dated
// ones in the list and in the file), only silent.
TEST_F(DatePageTest, AnEventWithoutASoundPassesSaysSoAndMovesInSilence) {
    launchWithTwoUndatedEvents();
    alerts->clear();
    UICounterViewCtrl& counters = *pager().dateCalculatorController()->counterPage();
    const double now = foundation::currentClock().wallTime();
    counters.onFlipView();
    run(1.2);
    ASSERT_TRUE(counters.listView());
    counters.listView()->onAddNewEvent();
    counters.listView()->onClickDone(foundation::Dictionary{{kEventNameKey, "Soon"},
                                                            {kEventTimeKey, foundation::Date{std::floor(now) + 120}},
                                                            {kEventBackgroundKey, 0}});
    // The form's Done hands the event over, as above, and closes the form.
    ASSERT_TRUE(counters.listView()->editor());
    if (ui::NavigationController* form = counters.listView()->editor()->navigationController())
        form->dismissModalViewController(false);
    run(1.2);
    // Picked in the list, it shows on the counter; then it passes.
    int row = -1;
    const auto& listed = counters.counter(kCounterModeDown)->m_pArrEvent();
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed.at(i).asDictionary()->getString(kEventNameKey) == "Soon") row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    tapTableRow(counters.listView()->tableView(), row);
    run(1.2);
    EXPECT_EQ(counters.counter(kCounterModeDown)->nameLabel().text(), "Soon");
    run(122);

    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].message, "Event \"Soon\" is now happening");
    CounterEngineView& down = *counters.counter(kCounterModeDown);
    EXPECT_EQ(down.messageLabel().text(), "This event is passed!");
    std::vector<std::string> names;
    for (const auto& e : down.m_pArrEvent()) names.push_back(e.asDictionary()->getString(kEventNameKey));
    EXPECT_EQ(names, (std::vector<std::string>{"U1", "Soon", "U2"}));
    EXPECT_TRUE(sound->plays().empty());
    host->enterBackground();
    const auto stored = foundation::readPropertyList(EventFilePath(kCounterModeDown));
    ASSERT_TRUE(stored && stored->asArray());
    ASSERT_EQ(stored->asArray()->size(), 3u);
    EXPECT_EQ(stored->asArray()->at(0).asDictionary()->getString(kEventNameKey), "U1");
    EXPECT_EQ(stored->asArray()->at(1).asDictionary()->getString(kEventNameKey), "Soon");
}

// Three sessions: the count-up event picked in the first stays through a
// second that never shows the count-up counter.
TEST_F(DatePageTest, TheCountUpEventPickedSurvivesASessionThatNeverShowsIt) {
    const double now = foundation::currentClock().wallTime();
    foundation::Array events;
    for (const char* name : {"Born", "Moved", "Married"})
        events.append(foundation::Dictionary{{kEventNameKey, name},
                                             {kEventTimeKey, foundation::Date{now - 86400.0 * (3 - events.size())}},
                                             {kEventSoundKey, "alarm-01.aiff"},
                                             {kEventBackgroundKey, 0}});
    ASSERT_TRUE(foundation::writePropertyList(EventFilePath(kCounterModeUp), events));
    auto startSession = [&]() -> UICounterViewCtrl& {
        launch();
        pager().displayModule(7);
        settle();
        run(0.6);
        return *pager().dateCalculatorController()->counterPage();
    };
    auto quit = [&] {
        host->terminate();
        delegate.reset();
        host.reset();
        ui::Application::shared().reset();
    };
    auto showMode = [&](UICounterViewCtrl& counters, int mode) {
        counters.segmentedControl()->setSelectedSegmentIndex(mode);
        counters.onSegmentAction();
        run(0.2);
    };

    UICounterViewCtrl& first = startSession();
    showMode(first, kCounterModeUp);
    first.counter(kCounterModeUp)->modeTableSelectionChangedAtIndex(1);
    EXPECT_EQ(first.counter(kCounterModeUp)->nameLabel().text(), "Moved");
    showMode(first, kCounterModeDown);
    quit();

    UICounterViewCtrl& second = startSession();
    EXPECT_TRUE(second.counter(kCounterModeUp)->isHidden());
    quit();

    UICounterViewCtrl& third = startSession();
    showMode(third, kCounterModeUp);
    EXPECT_EQ(third.counter(kCounterModeUp)->nameLabel().text(), "Moved");
}

TEST_F(DatePageTest, ARunningTimerIsHandedOverInTheBackgroundAndRingsOnce) {
    ASSERT_TRUE(foundation::writePropertyList(
        CountdownFilePath(),
        foundation::Dictionary{{kTimerListKey, foundation::Array{foundation::Dictionary{
                                                   {kTimerNameKey, "Tea"}, {kTimerSecondKey, 30},
                                                   {kTimerSoundKey, "alarm-01.aiff"}, {kTimerRunningKey, false},
                                                   {kTimerRemainingKey, 30}}}}}));
    launch();
    pager().displayModule(7);
    settle();
    ZRDateCalculatorController& date = *pager().dateCalculatorController();
    ui::TabBarController& tabs = *date.tabBarController();
    tabs.setSelectedIndex(ZRDateCalculatorController::kTabMore);
    date.didSelectViewController(tabs, *tabs.selectedViewController());
    UIDateCalMoreViewController& more = *date.m_pMoreDateCalcViewCtrl;
    more.didSelectRowAtIndexPath(*more.tableView(), ui::IndexPath::forRow(0, 0));
    run(0.6);
    UITimerViewController& timers = *more.m_pTimerViewCtrl;
    timers.cellTimerDidStart(true, 0);
    run(5);

    host->enterBackground();
    std::vector<services::LocalNotification> handed;
    for (const auto& n : services::LocalNotificationCenter::shared().scheduledLocalNotifications())
        if (n.userInfo.contains(kTimerIdKey)) handed.push_back(n);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].userInfo.getString(kTimerIdKey), timers.timers().at(0)->getString(kTimerIdKey));
    EXPECT_FALSE(timers.isTicking());

    // In the background the desktop rings the alarm; back in front, the page
    // reads the timer back at zero and its row stops it, without a second alarm.
    run(30);
    bool rang = false;
    for (const auto& play : sound->plays()) rang = rang || play.source.find("alarm-01.aiff") != std::string::npos;
    EXPECT_TRUE(rang);
    host->enterForeground();
    run(2);
    EXPECT_TRUE(timers.isTicking());
    EXPECT_FALSE(timers.timers().at(0)->getBool(kTimerRunningKey));
    EXPECT_EQ(timers.timers().at(0)->getInt(kTimerRemainingKey), 0);
    EXPECT_EQ(timers.totalTimerLabel()->text(), "TIMER STOPPED");
    // The page's own alarm never rang: the notification did.
    for (const auto& alert : alerts->shown()) EXPECT_NE(alert.message, "Tea done!");
}

// The count-down list's seed events where the device's clock is set, as
// the list and the event's editor show them. 2^31 seconds after 1970 is
// 2038-01-19 03:14:08 UTC; the total solar eclipse's greatest eclipse is
// 2045-08-12 17:42 UTC. Python's zoneinfo gives the local times: Nuuk keeps
// UTC-2 in January 2038 (its rule since 2023), Cairo summer time (UTC+3) in
// August 2045, so 01:14:08 AM on Tuesday 01/19/2038 and 08:42:00 PM on
// Saturday 08/12/2045. In German on an English device (en_US) the weekdays
// and the seed events' names are German (Dienstag, Samstag), whichever
// language seeded the list, while the clock's AM/PM and the date's order
// stay the device's.
struct SeedEventCase {
    const char* zone;
    bool german;
    const char* event;
    const char* time;
    const char* weekday;
    const char* date;
};
const SeedEventCase kSeedEventCases[] = {
    {"America/Nuuk", false, "32-bit Unix time ends", "01:14:08 AM", "Tuesday", "01/19/2038"},
    {"Africa/Cairo", false, "Total solar eclipse", "08:42:00 PM", "Saturday", "08/12/2045"},
    {"America/Nuuk", true, "Ende der 32-Bit-Unix-Zeit", "01:14:08 AM", "Dienstag", "01/19/2038"},
    {"Africa/Cairo", true, "Totale Sonnenfinsternis", "08:42:00 PM", "Samstag", "08/12/2045"},
};

TEST_F(DatePageTest, TheSeedEventsShowTheirLocalTimeAndWeekdayInTheAppsLanguage) {
    foundation::ScopedCurrentLocale englishDevice(foundation::Locale("en_US"));
    for (const SeedEventCase& c : kSeedEventCases) {
        SCOPED_TRACE(std::string(c.zone) + (c.german ? " German" : " English"));
        const auto zoneNamed = foundation::TimeZone::named(c.zone);
        ASSERT_TRUE(zoneNamed);
        foundation::ScopedSystemTimeZone inZone(*zoneNamed);
        chooseLanguageBeforeLaunch(c.german ? "German" : "English");
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, 1);  // month before day
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        launch();
        UICounterViewCtrl& counters = showCounterList();
        ASSERT_TRUE(counters.listView() && counters.listView()->window());
        const std::string line = std::string(c.time) + " - " + c.weekday + ", " + c.date;
        EXPECT_NE(dumpText().find("\"" + line + "\""), std::string::npos) << line << "\n" << dumpText();
        // Edit, then the event's row: its editor.
        ASSERT_TRUE(tapLabelled(c.german ? "Bearbeiten" : "Edit")) << dumpText();
        ASSERT_TRUE(tapLabelled(c.event)) << dumpText();
        host->finishAnimations();
        run(0.6);
        UIAddEditCounterViewController* editor = counters.listView()->editor();
        ASSERT_TRUE(editor && editor->isViewLoaded());
        EXPECT_EQ(editor->dateLabel()->text(), std::string(c.weekday) + ", " + c.date);
        EXPECT_EQ(editor->timeLabel()->text(), c.time);
        const std::string shown = dumpText();
        EXPECT_NE(shown.find("\"" + std::string(c.weekday) + ", " + c.date + "\""), std::string::npos) << shown;
        ASSERT_TRUE(tapLabelled(c.german ? "Abbrechen" : "Cancel")) << dumpText();
        host->finishAnimations();
        quitApp();
    }
}

}  // namespace

// Mended: closing the window over Add Event ended the program and the
// event's typed name was lost. The close now asks first ("Unsaved
// changes"): "Keep editing" keeps the program and the form with the name;
// "Discard" ends the program. An untouched form lets the window close.
// Mended too: the desktop's one close (the window's close, then the quit)
// asked twice, and "Keep editing" left the second question in front.
TEST_F(DatePageTest, ClosingTheWindowOverAddEventWithATypedNameAsksFirst) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "untouched");
        UIAddEditCounterViewController* editor = nullptr;
        ASSERT_NO_FATAL_FAILURE(launchIntoAddEvent(editor));
        if (!typed) {
            EXPECT_TRUE(host->closeWindow()) << "an untouched form held the window open";
            quitApp();
            continue;
        }
        ASSERT_TRUE(host->tap(editor->nameField()));
        for (char c : std::string("Dentist")) runScriptLines({std::string("type ") + c});
        EXPECT_FALSE(host->closeWindow()) << "the program ended with the typed name";
        settle();
        ASSERT_NE(ui::AlertView::visibleAlert(), nullptr) << "no question";
        EXPECT_EQ(ui::AlertView::visibleAlert()->title(), "Unsaved changes");
        // One close (the window's close and the desktop's quit) asks once.
        EXPECT_EQ(alertsTitled("Unsaved changes"), 1) << dumpText();
        ASSERT_TRUE(tapLabelled("Keep editing")) << dumpText();
        settle();
        EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr) << "a second question stayed in front";
        EXPECT_FALSE(ui::Application::shared().isTerminated());
        EXPECT_EQ(editor->nameField()->text(), "Dentist");
        EXPECT_FALSE(host->closeWindow());
        settle();
        ASSERT_TRUE(tapLabelled("Discard")) << dumpText();
        EXPECT_TRUE(ui::Application::shared().isTerminated());
        quitApp();
    }
}


// Mended: "Unsaved changes" cut its first button's title to "Keep…ting"
// (German "Weit…iten") at the window's scales 1.5 and 2, while the dump
// held the whole title. Read from the pixels: on every scale the desktop
// gives the window, each button's white ink spans the whole title's width
// at the font it is drawn in, and stays inside the button.
TEST_F(DatePageTest, TheUnsavedQuestionShowsEachButtonsWholeTitle) {
    bool first = true;
    for (const double windowScale : {1.0, 1.5, 2.0})
        for (const char* language : {"English", "German"}) {
            SCOPED_TRACE(std::string(language) + " at " + std::to_string(windowScale));
            if (!first) startOverInAnEmptyHome();
            first = false;
            scale = windowScale;
            chooseLanguageBeforeLaunch(language);
            UIAddEditCounterViewController* editor = nullptr;
            ASSERT_NO_FATAL_FAILURE(launchIntoAddEvent(editor));
            ASSERT_TRUE(host->tap(editor->nameField()));
            for (char c : std::string("Dentist")) runScriptLines({std::string("type ") + c});
            ui::DrawnTextLog drawn;  // open while the question is drawn
            EXPECT_FALSE(host->closeWindow());
            settle();
            host->finishAnimations();
            ui::AlertView* question = ui::AlertView::visibleAlert();
            ASSERT_NE(question, nullptr) << "no question";
            host->window().renderFrame();
            const gfx::Image shot = host->snapshot();
            for (int i = 0; i < question->numberOfButtons(); ++i) {
                auto* button = dynamic_cast<ui::Button*>(question->buttonView(i));
                ASSERT_NE(button, nullptr);
                const std::string title = question->buttonTitleAtIndex(i);
                SCOPED_TRACE(title);
                const std::vector<gfx::DrawnText>& texts = drawn.textsOf(*button->titleLabel());
                ASSERT_FALSE(texts.empty()) << "the title was not drawn";
                const double whole = button_ink::wholeInkWidth(title, texts.front().font, windowScale);
                const ui::Rect r = button->convertRect(button->bounds(), nullptr);
                const std::optional<button_ink::Columns> ink = button_ink::whiteInkIn(shot, r, windowScale);
                ASSERT_TRUE(ink.has_value()) << "no title on the button";
                // Within two points of the whole title's ink (its edge pixels
                // blend by where they fall); a title cut short loses letters.
                EXPECT_GE(ink->width(), whole - 2) << "the title is cut";
                EXPECT_GT(ink->left, r.x());
                EXPECT_LT(ink->right, r.maxX());
            }
            writeSnapshotFile(std::string("unsaved-question-") + language + "-" + std::to_string(windowScale) + ".png");
            ASSERT_TRUE(tapLabelled(question->buttonTitleAtIndex(question->cancelButtonIndex())));
            quitApp();
        }
}

// Mended: Add Event asked about a typed name only when the window closed;
// its Cancel and Escape threw the name away without a word.
TEST_F(DatePageTest, LeavingAddEventWithATypedNameByCancelOrEscapeAsksFirst) {
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        UIAddEditCounterViewController* editor = nullptr;
        ASSERT_NO_FATAL_FAILURE(launchIntoAddEvent(editor));
        ASSERT_TRUE(host->tap(editor->nameField()));
        expectTypedNameAsksBeforeItGoes(byEscape, *editor->nameField(), "Dentist", *editor);
        quitApp();
    }
}

// The event list's add button sat 3 points past the bottom of the page,
// cut by the tab bar's edge: the list was as tall as the screen less 110
// points, the page only as tall as the screen less the status strip, the
// navigation bar and the tab bar (20 + 44 + 49 = 113).
TEST_F(DatePageTest, TheEventListsAddButtonShowsWholeAboveTheTabBar) {
    launch();
    pager().displayModule(kModuleDateTime);
    settle();
    ZRDateCalculatorController* date = pager().dateCalculatorController();
    ASSERT_NE(date, nullptr);
    date->tabBarController()->setSelectedIndex(ZRDateCalculatorController::kTabCounters);
    settle();
    date->counterPage()->onFlipView();
    run(1.0);
    UIListEventView* list = date->counterPage()->listView();
    ASSERT_NE(list, nullptr);
    settle();
    const ui::View* add = nullptr;
    for (const auto& v : list->subviews())
        if (dynamic_cast<const ui::Button*>(v.get()) && !v->isHidden()) add = v.get();
    ASSERT_NE(add, nullptr);
    const ui::Rect button = add->convertRect(add->bounds(), nullptr);
    const ui::Rect page = date->counterPage()->view()->convertRect(date->counterPage()->view()->bounds(), nullptr);
    EXPECT_LE(button.maxY(), page.maxY());
    EXPECT_LE(button.maxY(), 480 - 49);  // the tab bar's top on the 480-point screen
}

// A count-down whose last day holds a change of the clocks shows the span
// the calendar gives, every second: in New York the event is Sunday,
// 8 March 2020, 7:00:10 PM, the day the clocks go forward at 2:00. Started
// at 2019-12-31 7:00:00 PM it is 68 days and 10 seconds away; read 15.5
// seconds on it is 67 days, 22 hours, 59 minutes and 54.5 seconds, shown in
// whole seconds (Python's zoneinfo: 2019-12-31 19:00:15.5 plus 67 days is
// 2020-03-07 19:00:15.5 EST, 22:59:54.5 before the event), not the 23
// hours that taking a second at a time off the first span gave; the hours
// total is 5,871,594 s / 3,600 = 1,630.
TEST_F(DatePageTest, ACountDownAcrossAClockChangeShowsTheCalendarsSpan) {
    const CountDownShown shown = countDownAfter("America/New_York", 1577836800.0, 1583708410.0, 15);
    EXPECT_EQ(shown.detail, "67 days, 22 hours, 59 mins, 54 secs");
    EXPECT_EQ(shown.hours, "1,630");
}

// A class of count-downs rather than one: random events in zones with
// daylight saving time (a quarter with a change of the clocks in their last
// day, some within a day, some at the first of the two instants of a wall
// time the clocks show twice), made by countdown_check.py from a fixed seed,
// each picked in the list and read after a wait of 0 to 90 seconds; the
// same script works the span in Python's zoneinfo and counts each branch.
TEST_F(DatePageTest, RandomCountDownsAgreeWithTheCalendar) {
    const std::string report = readAndChecked(20261214, 24);
    std::cout << report;
    EXPECT_NE(report.find("checked 24 disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}
