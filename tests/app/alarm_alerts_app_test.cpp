// The date module's alarms and words as the user meets them: a countdown
// timer that finishes says so once, with its name or, without one, as
// "Timer", whether its page is open (the page rings it) or closed (its
// notification does); an event's alarm set before a language switch rings
// in the new language, and the event list's controls speak it too. The
// German sentences are written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "audio/backend.h"
#include "datecalc/countdown_timers.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/event_list_view.h"
#include "datecalc/more_page.h"
#include "datecalc/timer_editor.h"
#include "datecalc/timer_page.h"
#include "foundation/clock.h"
#include "foundation/property_list.h"
#include "foundation/time_zone.h"
#include "services/local_notification_center.h"
#include "shell/module_catalogue.h"
#include "ui/navigation_controller.h"

namespace {

class AlarmAlertsAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeOrder({{kModuleDateTime, true}});
        foundation::createDirectories(foundation::appDataPath());
    }
    void TearDown() override {
        services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
        AppTest::TearDown();
    }
    // The timers file holds these stopped timers (name, seconds) before the start.
    static void writeTimers(const std::vector<std::pair<std::string, int>>& timers) {
        foundation::Array list;
        for (const auto& [name, seconds] : timers)
            list.append(foundation::Dictionary{{kTimerNameKey, name},
                                               {kTimerSecondKey, seconds},
                                               {kTimerRunningKey, false},
                                               {kTimerRemainingKey, seconds}});
        ASSERT_TRUE(foundation::writePropertyList(CountdownFilePath(), foundation::Dictionary{{kTimerListKey, list}}));
    }
    // The date page's More tab, then its Timer row, as a finger opens them.
    void openTimersPage() {
        pager().displayModule(kModuleDateTime);
        settle();
        ASSERT_TRUE(tapLabelled(dateMore));
        host->advance(0.5);
        ASSERT_TRUE(tapLabelled("Timer"));
        host->finishAnimations();
        host->advance(0.5);
    }
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.05) {
            host->advance(std::min(0.05, left));
            host->window().renderFrame();
        }
    }
    // The alerts shown since `from`, as "title / message".
    std::vector<std::string> alertsSince(size_t from) const {
        std::vector<std::string> said;
        for (size_t i = from; i < alerts->shown().size(); ++i)
            said.push_back(alerts->shown()[i].title + " / " + alerts->shown()[i].message);
        return said;
    }
    static size_t pendingTimerAlarms() {
        size_t n = 0;
        for (const auto& alarm : services::LocalNotificationCenter::shared().scheduledLocalNotifications())
            n += alarm.userInfo.contains(kTimerIdKey) ? 1 : 0;
        return n;
    }

    std::string dateMore = "More";
    foundation::ScopedSystemTimeZone zone{foundation::TimeZone::gmt()};
    std::shared_ptr<audio::NullBackend> sound = std::make_shared<audio::NullBackend>();
    audio::ScopedBackend useSound{sound};
};

struct TimerFinishCase {
    const char* language;  // as stored before the start
    const char* more;      // the More tab in that language
    const char* start;     // a row's start control
    const char* named;     // the named timer's name
    std::vector<std::string> said;
};

// Mended: a timer that finished while its page was open gave two alerts,
// the notification's "Alert / Egg" and then the page's "Timer / Egg done!",
// and an unnamed one a blank "Alert" box first: each start handed the
// timer's alarm over to the desktop although the page rang it itself.
TEST_F(AlarmAlertsAppTest, ATimerFinishingOnItsOpenPageAlertsOnceAndNeverBlank) {
    const TimerFinishCase cases[] = {
        {"English", "More", "Start", "Egg", {"Timer / Egg done!", "Timer / Timer done!"}},
        {"German", "Mehr", "Start", "Ei", {"Timer / Ei ist abgelaufen!", "Timer / Timer ist abgelaufen!"}},
    };
    for (const TimerFinishCase& c : cases) {
        SCOPED_TRACE(c.language);
        if (&c != cases) {
            services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
            startOverInAnEmptyHome();
        }
        chooseLanguageBeforeLaunch(c.language);
        writeTimers({{c.named, 5}, {"", 5}});
        launch();
        dateMore = c.more;
        openTimersPage();
        ASSERT_TRUE(tapLabelled(c.start));
        ASSERT_TRUE(tapLabelled(c.start));
        EXPECT_EQ(pendingTimerAlarms(), 0u) << "the open page rings its timers itself";
        const size_t before = alerts->shown().size();
        run(7);
        std::vector<std::string> said = alertsSince(before);
        std::sort(said.begin(), said.end());
        std::vector<std::string> expected = c.said;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(said, expected);
        while (alerts->press(0)) {
        }
        run(3);
        EXPECT_EQ(alertsSince(before).size(), expected.size()) << "a second alert came after OK";
    }
}

// Mended: with the page closed the notification rang the timer as "Alert"
// over its bare name ("Alert / Egg"; a blank box for an unnamed one).
TEST_F(AlarmAlertsAppTest, ATimerFinishingWithItsPageClosedSaysTheSameSentenceOnce) {
    writeTimers({{"Egg", 5}, {"", 6}});
    launch();
    openTimersPage();
    ASSERT_TRUE(tapLabelled("Start"));
    ASSERT_TRUE(tapLabelled("Start"));
    ASSERT_TRUE(tapLabelled("More"));  // back to the list: the page stops ticking
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_EQ(pendingTimerAlarms(), 2u);
    const size_t before = alerts->shown().size();
    run(8);
    EXPECT_EQ(alertsSince(before), (std::vector<std::string>{"Timer / Egg done!", "Timer / Timer done!"}));
}

// Mended: an event's alarm set in English rang after a switch to German
// as "Hinweis" over 'Event "Soon" is now happening'. The desktop's notice
// (for an alarm that rings while the window is away) is worded anew too.
TEST_F(AlarmAlertsAppTest, AnEventAlarmSetBeforeALanguageSwitchRingsInTheNewLanguage) {
    launch();
    pager().displayModule(kModuleDateTime);
    settle();
    UICounterViewCtrl& counters = *pager().dateCalculatorController()->counterPage();
    services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
    counters.onFlipView();
    run(1.2);
    ASSERT_TRUE(counters.listView());
    const double now = foundation::currentClock().wallTime();
    counters.listView()->onAddNewEvent();
    counters.listView()->onClickDone(foundation::Dictionary{{kEventNameKey, "Soon"},
                                                            {kEventTimeKey, foundation::Date{std::floor(now) + 60}},
                                                            {kEventBackgroundKey, 0}});
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    // The seed events' alarms are pending too; Soon's is the one a minute ahead.
    std::vector<std::string> soon;
    for (const auto& alarm : services::LocalNotificationCenter::shared().scheduledLocalNotifications())
        if (alarm.fireDate.secondsSince1970 < now + 120) soon.push_back(alarm.alertBody);
    EXPECT_EQ(soon, (std::vector<std::string>{"Ereignis \u201ESoon\u201C findet jetzt statt"}));
    const size_t before = alerts->shown().size();
    run(60);
    EXPECT_EQ(alertsSince(before), (std::vector<std::string>{"Hinweis / Ereignis \u201ESoon\u201C findet jetzt statt"}));
}

// Mended: after a switch to German the event list's bar button still read
// "Edit" and its add button was still named "Add"; a German start named it
// "Addieren" (the sum's word) and the timers' add button too: adding an
// item is "Hinzufügen".
TEST_F(AlarmAlertsAppTest, TheEventListsControlsSpeakTheLanguageChosenSinceTheyShowed) {
    launch();
    pager().displayModule(kModuleDateTime);
    settle();
    UICounterViewCtrl& counters = *pager().dateCalculatorController()->counterPage();
    counters.onFlipView();
    run(1.2);
    ASSERT_NE(viewLabelled("Edit"), nullptr);
    ASSERT_NE(viewLabelled("Add"), nullptr);
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    pager().displayModule(kModuleDateTime);
    settle();
    run(0.5);
    EXPECT_EQ(viewLabelled("Edit"), nullptr);
    EXPECT_NE(viewLabelled("Bearbeiten"), nullptr);
    EXPECT_EQ(viewLabelled("Add"), nullptr);
    EXPECT_NE(viewLabelled("Hinzuf\u00FCgen"), nullptr);

    startOverInAnEmptyHome();
    chooseLanguageBeforeLaunch("German");
    launch();
    dateMore = "Mehr";
    openTimersPage();
    EXPECT_EQ(viewLabelled("Addieren"), nullptr);
    EXPECT_NE(viewLabelled("Hinzuf\u00FCgen"), nullptr);
}

// Mended: the timer editor's Cancel and Escape threw a typed name away
// without a word.
TEST_F(AlarmAlertsAppTest, LeavingTheTimerEditorWithATypedNameAsksFirst) {
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        if (!byEscape) startOverInAnEmptyHome();
        launch();
        openTimersPage();
        ASSERT_TRUE(tapLabelled("Add")) << dumpText();
        host->finishAnimations();
        host->advance(0.5);
        UITimerViewController& timers = *pager().dateCalculatorController()->m_pMoreDateCalcViewCtrl->m_pTimerViewCtrl;
        ASSERT_NE(timers.editor(), nullptr);
        UIAddEditCountClockViewController& editor = *timers.editor();
        host->window().renderFrame();  // the name's row laid out where a frame shows it
        ASSERT_TRUE(host->tap(editor.nameField()));
        expectTypedNameAsksBeforeItGoes(byEscape, *editor.nameField(), "Egg", editor);
        quitApp();
    }
}

// ---------------------------------------------------------------- one alert per finish

namespace {

// The words a finish is said with, written by hand: a timer's under
// "Timer", an event's under "Alert" ("Hinweis").
std::string timerWords(const std::string& name, bool german) {
    const std::string who = name.empty() ? "Timer" : name;
    return "Timer / " + who + (german ? " ist abgelaufen!" : " done!");
}
std::string eventWords(const std::string& name, bool german) {
    return german ? "Hinweis / Ereignis \u201E" + name + "\u201C findet jetzt statt"
                  : "Alert / Event \"" + name + "\" is now happening";
}

struct TimerInModel {
    std::string name;
    int seconds = 0;
    bool running = false;
    double finish = -1;  // when it rings, while it runs
};

}  // namespace

// Random walks over the timers (started, reset, edited with their page open,
// then left to run with it open or closed), events added a few seconds
// ahead, and language switches between finishes: each finish gives exactly
// one alert, in the language of the moment it rings, never a blank one. The
// model predicts each finish to within the page's one-second tick; a step
// that would act within that second of a finish waits instead, so what the
// model expects is never in doubt.
TEST_F(AlarmAlertsAppTest, EachFinishGivesOneAlertInTheLanguageOfItsMoment) {
    const unsigned seeds[] = {1, 2};
    std::map<std::string, int> branches;  // steps taken, by kind, over every seed
    for (unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        if (seed != seeds[0]) {
            services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
            startOverInAnEmptyHome();
        }
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const std::vector<std::string> names{"Egg", "", "Tea", "Bus"};
        const std::vector<std::string> eventNames{"Soon", "Tea", "Bus"};
        std::vector<TimerInModel> model{{"Egg", 5}, {"", 7}, {"Tea", 4}};
        writeTimers({{"Egg", 5}, {"", 7}, {"Tea", 4}});
        launch();
        pager().displayModule(kModuleDateTime);
        settle();
        UICounterViewCtrl& counters = *pager().dateCalculatorController()->counterPage();
        counters.onFlipView();  // the events' list, where events are added
        run(1.2);
        ASSERT_TRUE(counters.listView());
        dateMore = "More";
        openTimersPage();
        UIDateCalMoreViewController& more = *pager().dateCalculatorController()->m_pMoreDateCalcViewCtrl;
        ASSERT_TRUE(more.m_pTimerViewCtrl);
        UITimerViewController& timers = *more.m_pTimerViewCtrl;
        const size_t shownBefore = alerts->shown().size();

        bool german = false;
        std::vector<std::pair<double, bool>> languageFrom{{0, false}};  // (since, German)
        std::vector<std::pair<double, std::string>> events;            // (rings at, name)
        const auto now = [] { return foundation::currentClock().wallTime(); };
        const auto finishesNear = [&](double from, double to) {
            for (const TimerInModel& t : model)
                if (t.running && t.finish >= from && t.finish <= to) return true;
            for (const auto& [at, name] : events)
                if (at >= from && at <= to) return true;
            return false;
        };
        std::vector<std::pair<double, std::string>> expected;  // (rings at, words)
        const auto languageAt = [&](double at) {
            bool g = false;
            for (const auto& [since, isGerman] : languageFrom)
                if (since <= at) g = isGerman;
            return g;
        };
        // The model's finishes up to `until`: each running timer whose time came stops.
        const auto finishUpTo = [&](double until) {
            for (TimerInModel& t : model)
                if (t.running && t.finish <= until) t.running = false;
        };
        const auto pass = [&](double seconds) {
            run(seconds);
            finishUpTo(now() - 1.5);
        };

        for (int step = 0; step < 60; ++step) {
            const double t = now();
            const int i = pick(static_cast<int>(model.size()));
            TimerInModel& timer = model[static_cast<size_t>(i)];
            // The timers' page is open when it is the screen in front of the More tab.
            ui::NavigationController* moreNav = more.navigationController();
            const bool open = moreNav && !moreNav->viewControllers().empty() &&
                              moreNav->viewControllers().back().get() == &timers;
            switch (pick(6)) {
                case 0:  // start a stopped timer
                    if (!open || timer.running || finishesNear(t - 1.5, t + 1.5)) break;
                    timers.cellTimerDidStart(true, i);
                    timer.running = true;
                    timer.finish = t + timer.seconds;
                    expected.push_back({timer.finish, timer.name});
                    ++branches["start"];
                    break;
                case 1:  // reset a running timer: it rings a full run from now
                    if (!open || !timer.running || timer.finish < t + 2) break;
                    timers.cellTimerDidResetAtIndex(i);
                    for (auto& e : expected)
                        if (e.first == timer.finish && e.second == timer.name) e.first = t + timer.seconds;
                    timer.finish = t + timer.seconds;
                    ++branches["reset"];
                    break;
                case 2: {  // edit: a new name and length, counted afresh
                    if (!open || (timer.running && timer.finish < t + 2)) break;
                    const std::string name = names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
                    const int seconds = 3 + pick(6);
                    timers.editEventAtIndex(i, foundation::Dictionary{{kTimerNameKey, name}, {kTimerSecondKey, seconds}});
                    host->finishAnimations();
                    if (timer.running)
                        for (auto& e : expected)
                            if (e.first == timer.finish && e.second == timer.name) e = {t + seconds, name};
                    timer.name = name;
                    timer.seconds = seconds;
                    if (timer.running) timer.finish = t + seconds;
                    ++branches["edit"];
                    break;
                }
                case 3:  // the timers' page closed, or opened again
                    if (open) {
                        host->pressKey(ui::Key::Escape);  // back to the More list
                        ++branches["close page"];
                    } else {
                        if (!tapLabelled("Timer")) break;  // the More list is not in front
                        ++branches["open page"];
                    }
                    host->finishAnimations();
                    host->advance(0.3);
                    break;
                case 4: {  // an event a few seconds ahead
                    if (finishesNear(t - 1.5, t + 1.5)) break;
                    const std::string name = eventNames[static_cast<size_t>(pick(static_cast<int>(eventNames.size())))];
                    const double at = std::floor(t) + 3 + pick(8);
                    counters.listView()->onAddNewEvent();
                    counters.listView()->onClickDone(foundation::Dictionary{
                        {kEventNameKey, name}, {kEventTimeKey, foundation::Date{at}}, {kEventBackgroundKey, 0}});
                    events.push_back({at, name});
                    ++branches["event"];
                    break;
                }
                default: {  // the language switched, away from every finish
                    if (finishesNear(t - 2, t + 12)) {
                        ++branches["wait"];
                        break;
                    }
                    openMenu();
                    ASSERT_TRUE(tapLabelled(german ? "Einstellungen" : "Settings"));
                    host->advance(0.5);
                    switchLanguageOnSettingsPage(german ? "Deutsch" : "English", german ? "English" : "Deutsch");
                    german = !german;
                    languageFrom.push_back({now(), german});
                    pager().displayModule(kModuleDateTime);
                    settle();
                    ++branches["language"];
                    break;
                }
            }
            pass(0.3 + pick(15) / 10.0);
        }
        // Everything left rings.
        double last = now();
        for (const TimerInModel& t : model)
            if (t.running) last = std::max(last, t.finish);
        for (const auto& e : events) last = std::max(last, e.first);
        run(last - now() + 3);

        std::vector<std::string> want;
        for (const auto& [at, name] : expected) want.push_back(timerWords(name, languageAt(at)));
        for (const auto& [at, name] : events) want.push_back(eventWords(name, languageAt(at)));
        std::vector<std::string> said = alertsSince(shownBefore);
        for (size_t k = shownBefore; k < alerts->shown().size(); ++k) {
            EXPECT_FALSE(alerts->shown()[k].title.empty());
            EXPECT_FALSE(alerts->shown()[k].message.empty()) << "a blank alert";
        }
        std::sort(want.begin(), want.end());
        std::sort(said.begin(), said.end());
        EXPECT_EQ(said, want);
        std::string counts;
        for (const auto& [branch, n] : branches) counts += branch + " " + std::to_string(n) + ", ";
        std::printf("[ alerts walk ] after seed %u: %s%zu alerts\n", seed, counts.c_str(), said.size());
        services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
    }
    for (const char* branch : {"start", "reset", "edit", "close page", "open page", "event", "language"})
        EXPECT_GT(branches[branch], 0) << "no step of the branch \"" << branch << "\"";
}

}  // namespace
