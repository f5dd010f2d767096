// The date tools, the biorhythm and the periodic table as a user meets them:
// events counted in the hour the clocks repeat, the event chosen on the
// counter across starts, forms that say what they miss, the timers' and the
// stopwatch's words, the biorhythm's drawn values and the decimal mark of
// the number format in force. Expectations are worked by hand or by Python's
// zoneinfo, as each case says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/biorhythm_controller.h"
#include "countdown_driver.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/picker_date_time.h"
#include "datecalc/world_clock_page.h"
#include "foundation/image.h"
#include "ui/image_loading.h"
#include "datecalc/clock_view.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/event_editor.h"
#include "datecalc/event_list_view.h"
#include "datecalc/event_model.h"
#include "datecalc/more_page.h"
#include "datecalc/countdown_timers.h"
#include "datecalc/stopwatch_page.h"
#include "datecalc/timer_page.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/label.h"
#include "ui/segmented_control.h"
#include "ui/tab_bar_controller.h"
#include "ui/window.h"

namespace {

using foundation::Array;
using foundation::Date;
using foundation::Dictionary;

class DateToolsAppTest : public CountDownAppTest {
protected:
    void showDatePage() {
        pager().displayModule(kModuleDateTime);
        settle();
        run(0.6);
    }
    UICounterViewCtrl& counters() { return *pager().dateCalculatorController()->counterPage(); }
    // The counter's Down/Up switch tapped on the half of that mode.
    void chooseMode(int mode) {
        ui::View* found = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::SegmentedControl*>(&v); });
        ASSERT_NE(found, nullptr);
        const ui::Rect r = found->convertRect(found->bounds(), nullptr);
        host->tap({r.x() + r.width() * (mode == kCounterModeUp ? 0.75 : 0.25), r.midY()});
        run(0.6);
    }
    // The counter turned over to its list by a tap on it.
    UIListEventView& showList() {
        EXPECT_TRUE(host->tap(counters().container()));
        run(1.2);
        return *counters().listView();
    }
    std::vector<std::uint8_t> bytes(const std::filesystem::path& file) {
        foundation::finishBackgroundSaves();
        return foundation::readFileBytes(file).value_or(std::vector<std::uint8_t>());
    }
    void writeEvents(int mode, const Array& events) { ASSERT_TRUE(foundation::writePropertyList(EventFilePath(mode), events)); }
    // Runs the clock to `phase` into the wall clock's second that begins at
    // least `atLeast` seconds from now.
    void runToPhase(double atLeast, double phase) {
        const double target = std::floor(host->clock()->wallTime() + atLeast) + phase;
        run(target - host->clock()->wallTime());
    }
    static Dictionary event(const std::string& name, double at) {
        return Dictionary{{kEventNameKey, name}, {kEventTimeKey, Date{at}}, {kEventSoundKey, "alarm-01.aiff"}, {kEventBackgroundKey, 0}};
    }
};

// Mended: an event in the hour a fall-back repeats was counted an hour off
// on the counter, and the editor's Done moved it by an hour, unchanged or
// only renamed: both built the instant again from its wall-clock reading,
// which names the later of the two instants. The first 01:30 of 2020-11-01
// in New York is 05:30 UTC (EDT), the first 02:30 of 2020-10-25 in Berlin 00:30 UTC
// (CEST). Python's zoneinfo, counting whole calendar days on the wall clock
// and the rest as elapsed time (tests/app/countdown_check.py's breakdown):
// - counted down from 2020-01-01 00:00 UTC, read a few seconds later:
//   305 days 06:29 in New York, 298 days 01:29 in Berlin (the instant an
//   hour late reads 07:29 and 02:29);
// - counted up to 2021-09-02 12:00 UTC in New York, 2021-08-26 12:00 UTC in
//   Berlin: 305 days 06:30 and 305 days 11:30. Both instants read the same
//   here (a whole day on the wall clock from either lands on one instant),
//   so only the kept instant tells them apart.
struct RepeatedHourCase {
    const char* zone;
    int mode;
    double event, now;
    const char* shown;
};
const RepeatedHourCase kRepeatedHourCases[] = {
    {"America/New_York", kCounterModeDown, 1604208600, 1577836800, "305 days, 06 hours, 29 mins"},
    {"Europe/Berlin", kCounterModeDown, 1603585800, 1577836800, "298 days, 01 hour, 29 mins"},
    {"America/New_York", kCounterModeUp, 1604208600, 1630584000, "305 days, 06 hours, 30 mins"},
    {"Europe/Berlin", kCounterModeUp, 1603585800, 1629979200, "305 days, 11 hours, 30 mins"},
};

TEST_F(DateToolsAppTest, AnEventInTheRepeatedHourIsCountedAndKeptAtItsOwnInstant) {
    for (const RepeatedHourCase& c : kRepeatedHourCases) {
        SCOPED_TRACE(std::string(c.zone) + (c.mode == kCounterModeUp ? " up" : " down"));
        TearDown();
        SetUp();
        foundation::ScopedSystemTimeZone inZone{*foundation::TimeZone::named(c.zone)};
        wallStart = c.now;
        writeEvents(c.mode, Array{event("Fall back", c.event)});
        launch();
        showDatePage();
        chooseMode(c.mode);
        CounterEngineView& counter = *counters().counter(c.mode);
        EXPECT_EQ(counter.nameLabel().text(), "Fall back");
        EXPECT_TRUE(counter.detailLabel().text().starts_with(c.shown)) << counter.detailLabel().text();

        // Edit, the event's row, Done: nothing changed, nothing moves.
        const auto before = bytes(EventFilePath(c.mode));
        UIListEventView& list = showList();
        ASSERT_TRUE(tapLabelled("Edit")) << dumpText();
        ASSERT_TRUE(tapLabelled("Fall back")) << dumpText();
        host->finishAnimations();
        run(0.6);
        ASSERT_TRUE(list.editor());
        ASSERT_TRUE(tapLabelled("Done")) << dumpText();
        host->finishAnimations();
        run(0.6);
        const Array& kept = counters().counter(c.mode)->m_pArrEvent();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(static_cast<long long>(EventTime(kept.at(0))->secondsSince1970), static_cast<long long>(c.event));
        EXPECT_EQ(bytes(EventFilePath(c.mode)), before);

        // Renamed, its date and time untouched: the event keeps its instant.
        ASSERT_TRUE(tapLabelled("Fall back")) << dumpText();
        host->finishAnimations();
        run(0.6);
        ASSERT_TRUE(list.editor());
        ASSERT_TRUE(tapLabelled("Event")) << dumpText();
        host->typeText(" 2");
        ASSERT_TRUE(tapLabelled("Done")) << dumpText();
        host->finishAnimations();
        run(0.6);
        const Array& renamed = counters().counter(c.mode)->m_pArrEvent();
        ASSERT_EQ(renamed.size(), 1u);
        EXPECT_EQ(renamed.at(0).asDictionary()->getString(kEventNameKey), "Fall back 2");
        EXPECT_EQ(static_cast<long long>(EventTime(renamed.at(0))->secondsSince1970), static_cast<long long>(c.event));
        quitApp();
    }
}

// Mended: the counter showed another event once the one chosen had passed
// between two starts: the stored place was read in the list sorted again
// at the start, where the passed event had moved behind the coming one.
TEST_F(DateToolsAppTest, TheChosenEventIsShownAfterItPassedBetweenTwoStarts) {
    const double start = foundation::VirtualClock::kDefaultWallStart;
    writeEvents(kCounterModeDown, Array{event("Soon", start + 600), event("Later", start + 86400)});
    launch();
    showDatePage();
    // "Soon" chosen in the list, as a user chooses it.
    UIListEventView& list = showList();
    tapTableRow(list.tableView(), 0);
    run(1.2);
    ASSERT_EQ(counters().counter(kCounterModeDown)->nameLabel().text(), "Soon");
    quitApp();

    // The next start an hour later: "Soon" has passed.
    wallStart = start + 3600;
    launch();
    showDatePage();
    CounterEngineView& down = *counters().counter(kCounterModeDown);
    EXPECT_EQ(down.nameLabel().text(), "Soon");
    EXPECT_FALSE(down.messageLabel().isHidden());
    EXPECT_EQ(down.messageLabel().text(), "This event is passed!");
}

// Mended: Add Event's Done refused a date the wheel showed until the wheel
// was moved; the add and subtract pad with an empty date box gave no answer
// and no word. The date the wheel shows is taken when it opens on an empty
// box; the pad says a date is missing.
TEST_F(DateToolsAppTest, AFormWithoutADateSaysSoAndTakesTheDateTheWheelShows) {
    launch();
    showDatePage();
    chooseMode(kCounterModeUp);
    UIListEventView& list = showList();
    ASSERT_TRUE(tapLabelled("Add")) << dumpText();
    host->finishAnimations();
    run(0.6);
    UIAddEditCounterViewController* editor = list.editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(tapLabelled("Event"));
    host->typeText("Moon");
    // Done with no date: a word, and the form stays.
    alerts->clear();
    ASSERT_TRUE(tapLabelled("Done"));
    run(0.3);
    ASSERT_EQ(alerts->visible().size(), 1u);
    EXPECT_EQ(alerts->visible()[0].message, "Please specify Date for event");
    alerts->press(0);
    // The date row opens the wheel on today (2020-01-01 on the virtual
    // clock), which the box takes; midnight today has begun, so a count-up
    // event at it is taken.
    ASSERT_TRUE(tapLabelled("Date"));
    run(0.3);
    EXPECT_EQ(editor->dateLabel()->text(), "Wednesday, 01/01/2020");
    ASSERT_TRUE(tapLabelled("Done"));
    host->finishAnimations();
    run(0.6);
    EXPECT_TRUE(alerts->visible().empty()) << alerts->visible()[0].message;
    const Array& events = counters().counter(kCounterModeUp)->m_pArrEvent();
    ASSERT_FALSE(events.empty());
    bool added = false;
    for (const auto& e : events)
        added = added || (e.asDictionary()->getString(kEventNameKey) == "Moon" &&
                          EventTime(e)->secondsSince1970 == foundation::VirtualClock::kDefaultWallStart);
    EXPECT_TRUE(added);

    // The add and subtract pad: 5 days typed with no date.
    ASSERT_TRUE(tapLabelled("Add/Sub"));
    run(0.6);
    host->typeText("5");
    run(0.3);
    AddSubTrackViewCtrl& addSub = *pager().dateCalculatorController()->addSubtractPage();
    EXPECT_EQ(addSub.resultLabel()->text(), "Pick a date first: tap the Date box");
}

// Mended: the Add/Subtract page's Date box stayed empty when its chooser
// was closed without a turn of the wheels, and with an amount typed the
// page asked the user to tap the box just tapped. The box takes the date
// the wheels open on (today, Wednesday 1 January 2020 on the virtual
// clock); 5 years on (the amount the pad types first) is Wednesday
// 1 January 2025 (worked by hand). Closed by Return and by a tap beside
// the chooser's panel.
TEST_F(DateToolsAppTest, TheDateChooserClosedLeavesTheDateItsWheelsShowInTheBox) {
    for (const bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return" : "a tap beside the panel");
        launch();
        showDatePage();
        ASSERT_TRUE(tapLabelled("Add/Sub"));
        run(0.6);
        AddSubTrackViewCtrl& addSub = *pager().dateCalculatorController()->addSubtractPage();
        ui::Label& box = *addSub.m_pLblDate;
        ASSERT_EQ(box.text(), "");
        host->tap(box.convertPoint(box.bounds().center(), nullptr));
        run(0.6);
        UIPickerDateTime* chooser = pager().dateCalculatorController()->pickerView();
        ASSERT_TRUE(chooser && !chooser->isHidden());
        if (byReturn) host->pressKey(ui::Key::Return);
        else host->tap({160, 470});
        run(0.6);
        EXPECT_TRUE(chooser->isHidden());
        EXPECT_NE(box.text().find("Wednesday"), std::string::npos) << box.text();
        EXPECT_NE(box.text().find("01/01/2020"), std::string::npos) << box.text();
        host->typeText("5");
        run(0.3);
        EXPECT_EQ(addSub.resultLabel()->text(), "Wednesday, 01/01/2025, 12:00:00 AM");
        quitApp();
    }
}

// Mended: with "Random Clock Skin" ticked (as a first start has it) a
// tapped tile changed nothing the user could see. The tile's dial shows on
// every clock at once, the box is no longer ticked, and the next start
// shows the same dial. A dial's picture is the bundle's file of its number.
TEST_F(DateToolsAppTest, ATappedClockSkinShowsOnEveryClock) {
    const auto dialOf = [](int design) {
        return ui::imageFrom(foundation::Image::resourceImageNamed("images/DateCalc/world Clock/Clock " +
                                                                   std::to_string(design) + "/bgr" +
                                                                   std::to_string(design) + ".png"));
    };
    const auto samePicture = [](const ui::Image& a, const ui::Image& b) {
        if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
        for (int y = 0; y < a.pixelHeight(); y += 3)
            for (int x = 0; x < a.pixelWidth(); x += 3)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    };
    launch();
    showDatePage();
    ASSERT_TRUE(tapLabelled("Clocks"));
    run(0.6);
    UIWorldClockViewController& page = *pager().dateCalculatorController()->worldClockPage();
    ASSERT_GE(page.clocks().size(), 2u);
    ASSERT_TRUE(tapLabelled("Clock skins"));
    run(0.6);
    SkinClock& panel = *page.skinPanel()->panel();
    const ui::Image ticked = panel._saveSettingRandom->backgroundImageForState(ui::kControlStateNormal);
    for (int tile : {2, 4}) {
        host->tap(panel._skin[static_cast<std::size_t>(tile)].get());
        run(0.5);
        for (const auto& clock : page.clocks()) {
            EXPECT_EQ(clock->dialDesign(), tile + 1);
            EXPECT_TRUE(samePicture(clock->_backgroundView->image(), dialOf(tile + 1))) << "tile " << tile;
        }
        EXPECT_FALSE(samePicture(panel._saveSettingRandom->backgroundImageForState(ui::kControlStateNormal), ticked))
            << "the box still shows random dials ticked";
    }
    relaunch();
    showDatePage();
    ASSERT_TRUE(tapLabelled("Clocks"));
    run(0.6);
    for (const auto& clock : pager().dateCalculatorController()->worldClockPage()->clocks())
        EXPECT_TRUE(samePicture(clock->_backgroundView->image(), dialOf(5)));
}

// Mended: an unnamed timer's alert read "  done!"; the stopwatch showed a
// lap of 00:00.00 while it ran before the first lap. The unnamed timer is
// the "Timer"; the lap line runs with the first lap, which began with the
// total.
TEST_F(DateToolsAppTest, AnUnnamedTimerIsTheTimerAndTheFirstLapRuns) {
    ASSERT_TRUE(foundation::writePropertyList(
        CountdownFilePath(),
        Dictionary{{kTimerListKey, Array{Dictionary{{kTimerNameKey, " "}, {kTimerSecondKey, 2},
                                                    {kTimerSoundKey, "alarm-01.aiff"}, {kTimerRunningKey, false},
                                                    {kTimerRemainingKey, 2}}}}}));
    launch();
    showDatePage();
    ASSERT_TRUE(tapLabelled("More"));
    run(0.6);
    UIDateCalMoreViewController& more = *pager().dateCalculatorController()->m_pMoreDateCalcViewCtrl;
    tapTableRow(*more.tableView(), 0);
    run(0.6);
    ASSERT_TRUE(tapLabelled("Start")) << dumpText();
    alerts->clear();
    run(3);
    ASSERT_FALSE(alerts->shown().empty());
    EXPECT_EQ(alerts->shown().back().message, "Timer done!");
    alerts->press(0);

    host->pressKey(ui::Key::Escape);
    run(0.6);
    tapTableRow(*more.tableView(), 1);
    run(0.6);
    UIStopWatchViewController& stopwatch = *more.stopwatchPage();
    ASSERT_TRUE(tapLabelled("Start")) << dumpText();
    run(1.5);
    ASSERT_TRUE(tapLabelled("Stop")) << dumpText();
    run(0.3);
    // Both lines show the time gone by: the first lap is the whole run so far.
    EXPECT_NE(stopwatch.totalLabel()->text(), "00:00.00");
    EXPECT_EQ(stopwatch.lapLabel()->text(), stopwatch.totalLabel()->text());
}

// Mended: the timers page without a timer and the stopwatch before its
// first lap showed a bare dark list: each says how its rows come, in the
// language in force, and the words go once a row is there. Mended again:
// the timers' words named an "Add" button where the button shows "+".
TEST_F(DateToolsAppTest, TheEmptyTimersAndLapsListsSayHowTheirRowsCome) {
    struct Case {
        const char* language;
        const char* more;
        const char* noTimers;
        const char* noLaps;
        const char* start;
        const char* lap;
    };
    const Case cases[] = {
        {"English", "More", "No timers yet: tap + to set one.",
         "No laps yet: tap Start, then Lap, and each lap is listed here.", "Start", "Lap"},
        {"German", "Mehr", "Noch keine Timer: Tippen Sie auf +, um einen einzurichten.",
         "Noch keine Runden: Tippen Sie auf Start und dann auf Runde, und jede Runde wird hier aufgeführt.", "Start",
         "Runde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(c.language);
        launch();
        showDatePage();
        const auto shows = [&](const std::string& text) {
            return findShownView(host->window(), [&](ui::View& v) {
                       const auto* label = dynamic_cast<ui::Label*>(&v);
                       return label && label->text() == text;
                   }) != nullptr;
        };
        ASSERT_TRUE(tapLabelled(c.more)) << dumpText();
        run(0.6);
        UIDateCalMoreViewController& more = *pager().dateCalculatorController()->m_pMoreDateCalcViewCtrl;
        tapTableRow(*more.tableView(), 0);
        run(0.6);
        EXPECT_TRUE(shows(c.noTimers)) << dumpText();
        host->pressKey(ui::Key::Escape);
        run(0.6);
        tapTableRow(*more.tableView(), 1);
        run(0.6);
        EXPECT_TRUE(shows(c.noLaps)) << dumpText();
        ASSERT_TRUE(tapLabelled(c.start)) << dumpText();
        run(0.5);
        ASSERT_TRUE(tapLabelled(c.lap)) << dumpText();
        run(0.3);
        EXPECT_FALSE(shows(c.noLaps)) << dumpText();
    }
}

// Mended: after Go to date the biorhythm's four percentages kept showing
// the values of the day before ("Physical: 50.0%" drawn, the new text in
// the labels): the chart set them from inside its own drawing, and the
// frame took them as drawn. Read from the pixels: the frame after Done and
// the same screen drawn afresh show the same.
TEST_F(DateToolsAppTest, TheBiorhythmDrawsTheValuesOfTheDateGoneTo) {
    launch();
    pager().displayModule(kModuleBiorhythm);
    settle();
    host->snapshot();
    run(0.6);
    ZRBiorhythmController& bio = *pager().biorhythmController();
    std::vector<ui::Label*> labels;
    for (int i = 0; i < 4; ++i) labels.push_back(bio.detailsController()->percentageLabel(i));
    ASSERT_EQ(labels.size(), 4u);
    const std::string before = labels[0]->text();
    ASSERT_TRUE(tapLabelled("Go to date")) << dumpText();
    host->finishAnimations();
    run(0.6);
    ASSERT_TRUE(tapLabelled("March")) << dumpText();
    run(0.6);
    ASSERT_TRUE(tapLabelled("Done")) << dumpText();
    host->finishAnimations();
    run(1);
    const gfx::Image shown = host->snapshot();
    ASSERT_NE(labels[0]->text(), before);
    host->window().invalidateAll();
    const gfx::Image fresh = host->snapshot();
    const double s = shown.pixelWidth() / host->window().bounds().width();
    for (ui::Label* label : labels) {
        const ui::Rect r = label->convertRect(label->bounds(), nullptr);
        int differing = 0;
        for (int y = static_cast<int>(r.y() * s); y < static_cast<int>(r.maxY() * s); ++y)
            for (int x = static_cast<int>(r.x() * s); x < static_cast<int>(r.maxX() * s); ++x)
                differing += shown.pixel(x, y) != fresh.pixel(x, y);
        EXPECT_EQ(differing, 0) << label->text() << ": drawn otherwise than afresh";
    }
}

// Mended with the words a switch of language says again: the world clocks
// go on with the clock after the switch, as after a fresh start, and do not
// stand at the time the page was built. Each clock read half a second after
// a tick of the virtual clock, which started at 2020-01-01 00:00 UTC; by
// hand, Washington DC is on Eastern Standard Time then (UTC-5) and Hanoi on
// UTC+7 all year.
TEST_F(DateToolsAppTest, TheWorldClocksGoOnWithTheClockAfterASwitchOfLanguage) {
    const std::map<std::string, int> offsets{{"Washington DC", -5 * 3600}, {"Hanoi", 7 * 3600}};
    const auto clocksRead = [&](const char* when) {
        std::vector<Clock*> clocks;
        const std::function<void(ui::View&)> collect = [&](ui::View& v) {
            if (v.isHidden()) return;
            if (auto* clock = dynamic_cast<Clock*>(&v)) clocks.push_back(clock);
            for (const auto& sub : v.subviews()) collect(*sub);
        };
        collect(host->window());
        ASSERT_FALSE(clocks.empty()) << when << "\n" << dumpText();
        const long long now = static_cast<long long>(std::floor(host->clock()->wallTime()));
        int checked = 0;
        for (Clock* clock : clocks) {
            std::string city = clock->_displayTimeZone->text();
            city.erase(0, city.find_first_not_of(' '));
            const auto offset = offsets.find(city);
            if (offset == offsets.end()) continue;
            const long long local = ((now + offset->second) % 86400 + 86400) % 86400;
            char expected[16];
            std::snprintf(expected, sizeof expected, "%lld:%02lld:%02lld", local / 3600, local / 60 % 60, local % 60);
            EXPECT_EQ(clock->accessibilityValue(), expected) << when << ": " << city;
            ++checked;
        }
        EXPECT_EQ(checked, 2) << when << "\n" << dumpText();
    };
    // Each clock is read just after a second turns and just before the next,
    // and the page is rebuilt at several points within a second: a clock
    // ticking at the moment it was built, not as the seconds turn, reads a
    // second behind at one of the two.
    const auto readThroughASecond = [&](double atLeast, const std::string& when) {
        runToPhase(atLeast, 0.02);
        clocksRead((when + ", early in a second").c_str());
        runToPhase(0, 0.98);
        clocksRead((when + ", late in a second").c_str());
    };
    launch();
    showDatePage();
    ASSERT_TRUE(tapLabelled("Clocks"));
    readThroughASecond(1, "built in English");

    const std::vector<std::pair<std::string, std::string>> switches{
        {"English", "Deutsch"}, {"Deutsch", "English"}, {"English", "Deutsch"}};
    double switchPhase = 0.15;
    for (const auto& [from, to] : switches) {
        openMenu();
        ASSERT_TRUE(tapLabelled(from == "English" ? "Settings" : "Einstellungen")) << dumpText();
        runToPhase(1, switchPhase);
        switchLanguageOnSettingsPage(from, to);
        if (HasFatalFailure()) return;
        const std::string when = "switched to " + to + " at " + std::to_string(switchPhase).substr(0, 4);
        readThroughASecond(1, when + ", just after");
        readThroughASecond(75, when + ", 75 seconds after");
        switchPhase += 0.3;
    }
}

// Mended: the timers page's time of day ticked a second from the moment
// the page opened (and showed 00:00:00 until the first tick), so opened late
// in a second it showed the second before for most of each second. Read as
// it shows, just after each second turns and just
// before the next, after openings at three points of a second; the
// expectation is the C library's reading of the virtual wall clock in UTC,
// the zone these pages are given here.
TEST_F(DateToolsAppTest, TheTimersPagesTimeOfDayTurnsWithTheClocksSeconds) {
    launch();
    showDatePage();
    ASSERT_TRUE(tapLabelled("More"));
    run(0.6);
    UIDateCalMoreViewController& more = *pager().dateCalculatorController()->m_pMoreDateCalcViewCtrl;
    const auto timeRead = [&](const std::string& when) {
        const std::time_t now = static_cast<std::time_t>(std::floor(host->clock()->wallTime()));
        std::tm utc{};
        ASSERT_NE(gmtime_r(&now, &utc), nullptr);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", utc.tm_hour % 12 == 0 ? 12 : utc.tm_hour % 12,
                      utc.tm_min, utc.tm_sec);
        ASSERT_NE(more.m_pTimerViewCtrl, nullptr);
        EXPECT_EQ(more.m_pTimerViewCtrl->systemTimeLabel()->text(), expected) << when;
    };
    for (const double openedAt : {0.15, 0.55, 0.85}) {
        const std::string when = "opened " + std::to_string(openedAt).substr(0, 4) + " into a second";
        runToPhase(1, openedAt);
        tapTableRow(*more.tableView(), 0);
        timeRead(when + ", as it shows");
        for (int second = 0; second < 2; ++second) {
            runToPhase(1, 0.02);
            timeRead(when + ", early in a second");
            runToPhase(0, 0.98);
            timeRead(when + ", late in a second");
        }
        host->pressKey(ui::Key::Escape);
        run(0.6);
    }
}

// Mended with the world clocks: the counter and the rows of its list counted
// from the moment they started, so one started at 10.6 s showed second 10's
// count for most of second 11. Each is read just after a second turns and
// just before the next, started at three points of a second. By hand, an
// event at a whole second E counted down from a wall time t shows the whole
// seconds left, floor(E - t): E - floor(t) - 1 all through a second. The
// list's row breaks that into days, hours, minutes and seconds (UTC: no
// change of the clocks between).
TEST_F(DateToolsAppTest, TheCounterAndItsListCountWithTheClocksSeconds) {
    foundation::ScopedSystemTimeZone inUtc{foundation::TimeZone::gmt()};
    const double start = foundation::VirtualClock::kDefaultWallStart;
    const long long eventAt = static_cast<long long>(start) + ((10 * 24 + 3) * 60 + 25) * 60 + 40;
    writeEvents(kCounterModeDown, Array{event("Launch", static_cast<double>(eventAt))});
    const auto left = [&] { return eventAt - static_cast<long long>(std::floor(host->clock()->wallTime())) - 1; };
    const auto breakdown = [](long long s) {
        char text[48];
        std::snprintf(text, sizeof text, "%lld%02lld%02lld%02lld", s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
        return std::string(text);
    };
    launch();
    showDatePage();
    for (const double phase : {0.15, 0.45, 0.75}) {
        const std::string at = " (started at " + std::to_string(phase).substr(0, 4) + ")";
        runToPhase(1, phase);
        UIListEventView& list = showList();
        const auto rowRead = [&](const std::string& when) {
            ui::View* row = findShownView(list, [](ui::View& v) {
                auto* label = dynamic_cast<ui::Label*>(&v);
                return label && label->text().find(" days, ") != std::string::npos;
            });
            ASSERT_NE(row, nullptr) << when << "\n" << dumpText();
            EXPECT_EQ(digitsOf(static_cast<ui::Label*>(row)->text()), breakdown(left()))
                << when << ": " << static_cast<ui::Label*>(row)->text();
        };
        for (int second = 0; second < 3; ++second) {
            runToPhase(1, 0.02);
            rowRead("the list, early in a second" + at);
            runToPhase(0, 0.98);
            rowRead("the list, late in a second" + at);
        }
        runToPhase(1, phase);
        tapTableRow(list.tableView(), 0);
        CounterEngineView& down = *counters().counter(kCounterModeDown);
        for (int second = 0; second < 3; ++second) {
            runToPhase(1, 0.02);
            EXPECT_EQ(digitsOf(down.secondLabel().text()), std::to_string(left())) << "the counter, early in a second" << at;
            runToPhase(0, 0.98);
            EXPECT_EQ(digitsOf(down.secondLabel().text()), std::to_string(left())) << "the counter, late in a second" << at;
        }
    }
}

// Mended: German pages kept the decimal point where the Europa format
// (German's) writes a comma: "Körperlich: 50.0%", "27.2 J/(mol·K)",
// "Elektronegativität: 1.1". A German start in Europa, by hand: the
// biorhythm's first day is 50 % in every cycle; actinium's heat capacity is
// 27.2 J/(mol·K) in the element table, its Pauling electronegativity 1.1.
TEST_F(DateToolsAppTest, GermanEuropaPagesWriteTheDecimalComma) {
    chooseLanguageBeforeLaunch("German");
    LoadSettings();
    SettingsDictionary->set(kSetting_OutputMode, 0);
    ASSERT_TRUE(SaveSettings());
    ResetSettingsForTesting();
    launch();
    pager().displayModule(kModuleBiorhythm);
    settle();
    host->snapshot();
    run(0.6);
    const std::string bio = dumpText();
    EXPECT_NE(bio.find("\"Körperlich: 50,0%\""), std::string::npos) << bio;
    EXPECT_EQ(bio.find("50.0%"), std::string::npos) << bio;

    // The periodic table's copy sheet: actinium, first in the list, held.
    pager().displayModule(kModulePeriodicTable);
    settle();
    ui::View* actinium = viewLabelled("Ac");
    ASSERT_NE(actinium, nullptr) << dumpText();
    host->longPress(actinium->convertPoint(actinium->bounds().center(), nullptr));
    host->finishAnimations();
    run(0.3);
    const std::string sheet = dumpText();
    EXPECT_NE(sheet.find("\"Wärmekapazität: 27,2 J/(mol·K)\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("\"Elektronegativität: 1,1\""), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("27.2"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("1.1\""), std::string::npos) << sheet;

    // Its page of details, opened by a tap on its row.
    ASSERT_TRUE(tapLabelled("Abbrechen")) << sheet;
    host->finishAnimations();
    run(0.3);
    ASSERT_TRUE(tapLabelled("Ac")) << dumpText();
    host->finishAnimations();
    run(0.6);
    const std::string details = dumpText();
    EXPECT_NE(details.find("\"27,2 J/(mol·K)\""), std::string::npos) << details;
    EXPECT_NE(details.find("\"1,1\""), std::string::npos) << details;
    EXPECT_EQ(details.find("27.2"), std::string::npos) << details;
}

// Mended: the grid's card kept the decimal point in the atomic weight
// ("12.011" beside the copy sheet's "12,011"). Carbon's standard atomic
// weight, conventional value 12.011 (IUPAC), in the Europa format.
TEST_F(DateToolsAppTest, GermanEuropaGridCardWritesTheDecimalComma) {
    chooseLanguageBeforeLaunch("German");
    LoadSettings();
    SettingsDictionary->set(kSetting_OutputMode, 0);
    ASSERT_TRUE(SaveSettings());
    ResetSettingsForTesting();
    launch();
    pager().displayModule(kModulePeriodicTable);
    settle();
    ASSERT_TRUE(tapLabelled("Tabelle")) << dumpText();
    host->finishAnimations();
    run(0.6);
    ASSERT_TRUE(tapLabelled("C")) << dumpText();
    host->finishAnimations();
    run(0.6);
    const std::string card = dumpText();
    EXPECT_NE(card.find("\"12,011\""), std::string::npos) << card;
    // No shown text keeps the point (a tile's hidden weight is not shown).
    std::istringstream lines(card);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.find(" hidden ") != std::string::npos || line.find("12.011") == std::string::npos) << line;
}

}  // namespace
