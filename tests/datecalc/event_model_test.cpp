// The counters' spans and ticking, the event files and the list rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "datecalc/event_model.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "foundation/property_list.h"
#include "foundation/time_zone.h"

using foundation::Date;
using foundation::Dictionary;

namespace {

// Checks the arithmetic behind the counters and the rules for stored event lists. A span is
// computed from two instants and a mode, formatted as totals or as a breakdown, and moved on in
// place by ticks; lists are saved and loaded through files, and the insert and move functions
// change the array they are given and return an index. The fixture gives each case a home folder
// of its own, so no event file carries over, and New York time, whose clock changes the
// elapsed-time cases depend on.
class EventModelTest : public ::testing::Test {
protected:
    // Order matters here: the folder must exist before useHome points at it, and the clock before
    // useClock installs it.
    foundation::TemporaryFolder home{"zorvex-events"};
    foundation::ScopedHomeRoot useHome{home.path()};
    foundation::ScopedSystemTimeZone zone{*foundation::TimeZone::named("America/New_York")};
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    foundation::VirtualClock clock;
    foundation::ScopedClock useClock{clock};

    Date now() const { return Date{clock.wallTime()}; }
};

// 86,400 + 7,200 + 180 + 4 = 93,784 seconds.
constexpr double kOneDayTwoHoursThreeMinutesFourSeconds = 86400 + 2 * 3600 + 3 * 60 + 4;

TEST_F(EventModelTest, SpanTotalsAndDetailOfACountDown) {
    const Date event{now().secondsSince1970 + kOneDayTwoHoursThreeMinutesFourSeconds};
    const ITEM_COUNTDOWN span = ComputeSpan(now(), event, kCounterModeDown);
    EXPECT_EQ(span, (ITEM_COUNTDOWN{1, 2, 3, 4}));
    // Each total is the whole span in that unit, rounded down: 24 + 2 = 26 hours and 26 x 60 + 3 =
    // 1,563 minutes. The breakdown shows only what is left over from the larger unit.
    const CounterTotals totals = FormatCounterTotals(span, ",");
    EXPECT_EQ(totals.days, "1");
    EXPECT_EQ(totals.hours, "26");
    EXPECT_EQ(totals.minutes, "1,563");
    EXPECT_EQ(totals.seconds, "93,784");
    EXPECT_EQ(FormatCounterDetail(span, ","), "1 day, 02 hours, 03 mins, 04 secs");
    EXPECT_EQ(FormatCounterTotals(span, ".").seconds, "93.784");
    EXPECT_EQ(FormatCounterTotals(span, " ").seconds, "93 784");
    // Zero takes the singular like one does; the plural starts at two. Days are grouped and not
    // padded, the other parts have two digits.
    EXPECT_EQ(FormatCounterDetail(ITEM_COUNTDOWN{}, ","), "0 day, 00 hour, 00 min, 00 sec");
    EXPECT_EQ(FormatCounterDetail(ITEM_COUNTDOWN{1234, 11, 1, 59}, "."), "1.234 days, 11 hours, 01 min, 59 secs");
}

// Across a change of the clocks (New York, the fixture's zone) a calendar
// day lasts 23 or 25 hours: the hour, minute and second totals count the
// time that passes, the days count calendar days. Elapsed seconds are the
// difference of the two instants; the instants and calendar days by hand
// from the 2020 rules (EST until 8 March 02:00, EDT until 1 November 02:00).
TEST_F(EventModelTest, TotalsCountElapsedTimeAndCalendarDaysAcrossAChangeOfTheClocks) {
    const struct {
        const char* what;
        int mode;
        double now, event;
        const char *days, *hours, *minutes, *seconds, *afterTick;
    } cases[] = {
        // 2019-12-31 19:00:06 EST to 2020-04-01 00:00 EDT: 91 days, 4:59:54 on the calendar.
        {"down over the spring change", kCounterModeDown, 1577836806, 1585713600, "91", "2,187", "131,279",
         "7,876,794", "7,876,793"},
        // 2020-10-31 00:00 EDT to 2020-11-02 00:00 EST: 2 calendar days, 49 hours.
        {"up over the autumn change", kCounterModeUp, 1604293200, 1604116800, "2", "49", "2,940", "176,400", "176,401"},
    };
    for (const auto& c : cases) {
        ITEM_COUNTDOWN span = ComputeSpan(Date{c.now}, Date{c.event}, c.mode);
        const CounterTotals totals = FormatCounterTotals(span, ",");
        EXPECT_EQ(totals.days, c.days) << c.what;
        // The calendar parts of the first case would give 91 x 24 + 4 = 2,188 hours, but 7,876,794
        // seconds hold only 2,187 whole ones. The span therefore has to carry elapsed time apart
        // from its calendar parts.
        EXPECT_EQ(totals.hours, c.hours) << c.what;
        EXPECT_EQ(totals.minutes, c.minutes) << c.what;
        EXPECT_EQ(totals.seconds, c.seconds) << c.what;
        // A tick moves the elapsed seconds by one.
        TickSpan(span, c.mode);
        EXPECT_EQ(FormatCounterTotals(span, ",").seconds, c.afterTick) << c.what;
    }
}

// The arguments stay in the order now, event; the mode decides which one is taken from the other.
TEST_F(EventModelTest, CountUpMeasuresFromTheEvent) {
    const Date event{now().secondsSince1970 - kOneDayTwoHoursThreeMinutesFourSeconds};
    EXPECT_EQ(ComputeSpan(now(), event, kCounterModeUp), (ITEM_COUNTDOWN{1, 2, 3, 4}));
}

TEST_F(EventModelTest, TicksCarryBothWaysAndACountDownStopsAtZero) {
    // Counting up, 23:59:59 carries into a new day; counting down, a full day borrows back to
    // 23:59:59. A count-down at zero stays there and reports no change of day.
    struct Case {
        ITEM_COUNTDOWN before;
        int mode;
        ITEM_COUNTDOWN after;
        bool dayChanged;
    } cases[] = {
        {{0, 23, 59, 59}, kCounterModeUp, {1, 0, 0, 0}, true},
        {{0, 0, 0, 58}, kCounterModeUp, {0, 0, 0, 59}, false},
        {{1, 0, 0, 0}, kCounterModeDown, {0, 23, 59, 59}, true},
        {{0, 0, 1, 0}, kCounterModeDown, {0, 0, 0, 59}, false},
        {{0, 0, 0, 0}, kCounterModeDown, {0, 0, 0, 0}, false},
    };
    // Taken by value because TickSpan writes into the span it is given.
    for (auto c : cases) {
        const TickChanges changed = TickSpan(c.before, c.mode);
        EXPECT_EQ(c.before, c.after);
        EXPECT_EQ(changed.day, c.dayChanged);
    }
    // The first tick reaches zero; the second has nothing to take off and must report the seconds
    // as unchanged.
    ITEM_COUNTDOWN last{0, 0, 0, 1};
    TickSpan(last, kCounterModeDown);
    EXPECT_FALSE(TickSpan(last, kCounterModeDown).second);
    EXPECT_EQ(last, ITEM_COUNTDOWN{});
}

Dictionary ModelEvent(const char* name, std::optional<Date> when = std::nullopt) {
    Dictionary e{{kEventNameKey, name}, {kEventSoundKey, kDefaultAlarmSound}, {kEventBackgroundKey, 0}};
    if (when) e.set(kEventTimeKey, *when);
    return e;
}

std::vector<std::string> ModelNames(const foundation::Array& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.asDictionary()->getString(kEventNameKey));
    return names;
}

TEST_F(EventModelTest, FilesKeepDatesFarFromTodayAndLoadSorted) {
    // Dates outside 1932-2069 once came back moved to the nearest end.
    const Date y1920{-1577923200}, y2080{3471292800};
    // Saved with the later date first, so the order after loading cannot simply be the order
    // given.
    ASSERT_TRUE(SaveEventList(kCounterModeUp, foundation::Array{ModelEvent("late", y2080), ModelEvent("early", y1920)}));
    const auto loaded = LoadEventList(kCounterModeUp);
    EXPECT_EQ(ModelNames(loaded), (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(EventTime(loaded.at(0)), y1920);
    EXPECT_EQ(EventTime(loaded.at(1)), y2080);
}

// A missing file is an empty list. Mended: a damaged one was an empty list
// too, written over at the next change, where a first start shows the seed
// events: it is set aside, and the list starts again from the seeds.
TEST_F(EventModelTest, AMissingFileIsAnEmptyListAndADamagedOneStartsFromTheSeeds) {
    EXPECT_TRUE(LoadEventList(kCounterModeDown).empty());
    const auto seeds = foundation::readArray(foundation::resourcePath() + "/" + kCountDownSeedFile);
    ASSERT_TRUE(seeds);
    // The damaged bytes are written straight to the event file, past SaveEventList, so the test
    // makes the folder itself.
    std::filesystem::create_directories(EventFilePath(kCounterModeDown).parent_path());
    // One file is cut off in the middle; the other is a well-formed property list whose root is a
    // dictionary where an array is expected.
    const std::string_view damaged[] = {"<plist><arr", "<plist><dict><key>a</key><integer>1</integer></dict></plist>"};
    for (std::string_view bytes : damaged) {
        ASSERT_TRUE(foundation::writeFileAtomically(EventFilePath(kCounterModeDown), bytes));
        EXPECT_EQ(LoadEventList(kCounterModeDown).size(), seeds->size()) << bytes;
        // Read past the loader, to show that the seeds were also written back to disk.
        EXPECT_EQ(foundation::readArray(EventFilePath(kCounterModeDown))->size(), seeds->size());
    }
}

TEST_F(EventModelTest, FinishedEventGoesBeforeTheLastUndatedOneAndTheShownEventIsFollowed) {
    const Date due{now().secondsSince1970};
    {
        foundation::Array events{ModelEvent("due", due), ModelEvent("later", Date{due.secondsSince1970 + 60}), ModelEvent("u1"),
                                 ModelEvent("u2")};
        // Taking "due" out leaves later, u1, u2; the last undated event is then at index 2, and
        // "due" goes in there, pushing u2 back. As "due" is the shown event, its new index is
        // returned.
        EXPECT_EQ(MoveFinishedEvent(events, due, 0), 2);
        EXPECT_EQ(ModelNames(events), (std::vector<std::string>{"later", "u1", "due", "u2"}));
    }
    {
        // With no undated event the finished one goes to the end, and the shown "later" slides
        // from 1 to 0.
        foundation::Array events{ModelEvent("due", due), ModelEvent("later", Date{due.secondsSince1970 + 60})};
        EXPECT_EQ(MoveFinishedEvent(events, due, 1), 0);  // "later" is still shown
        EXPECT_EQ(ModelNames(events), (std::vector<std::string>{"later", "due"}));
    }
    {
        // No event has exactly the due time, one second off being enough to miss, so list and
        // index stay as they were.
        foundation::Array events{ModelEvent("other", Date{due.secondsSince1970 + 1})};
        EXPECT_EQ(MoveFinishedEvent(events, due, 0), 0);
        EXPECT_EQ(ModelNames(events), (std::vector<std::string>{"other"}));
    }
}

TEST_F(EventModelTest, ListRulesForInsertAndDelete) {
    const double t = now().secondsSince1970;
    foundation::Array events{ModelEvent("1", Date{t + 100}), ModelEvent("3", Date{t + 300}), ModelEvent("u")};
    EXPECT_EQ(InsertEventByDate(events, ModelEvent("2", Date{t + 200})), 1);
    // Later than each dated event, yet placed before the undated one: index 3 of five.
    EXPECT_EQ(InsertEventByDate(events, ModelEvent("4", Date{t + 400})), 3);
    EXPECT_EQ(ModelNames(events), (std::vector<std::string>{"1", "2", "3", "4", "u"}));
    foundation::Array dated{ModelEvent("1", Date{t + 100})};
    EXPECT_EQ(InsertEventByDate(dated, ModelEvent("9", Date{t + 900})), 1);

    const Dictionary shown = *events.at(2).asDictionary();
    EXPECT_EQ(FindEventByIdentity(events, shown), 2);
    // A plain copy still matches the stored event, a deep copy with equal content does not, so
    // events with the same name and date can be told apart.
    EXPECT_EQ(FindEventByIdentity(events, shown.deepCopy()), -1);

    // Deleting the shown row leaves none, -1. An earlier row shifts the index down by one, a later
    // one leaves it, and -1 stays -1.
    struct Case {
        int current, row, after;
    } cases[] = {{2, 2, -1}, {2, 0, 1}, {2, 3, 2}, {-1, 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(CurrentIndexAfterDelete(c.current, c.row), c.after);
}

}  // namespace
