// The date engine and its helpers, in a fixed zone and locale.
#include <gtest/gtest.h>

#include <optional>

#include "datecalc/date_timer_engine.h"
#include "datecalc_test_clock.h"
#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "shell/settings_store.h"

using foundation::Date;
using foundation::Dictionary;
using foundation::TimeZone;

namespace {

// Checks the date engine's fields, its date and time texts, and the sorting and searching of event
// lists. The fixture pins the zone, the locale and the clock, so expected texts and instants can
// stand as literals. Engine cases fill the fields or set them from a date, then read back a date
// or a text; list cases build small arrays with times offset from a known now and compare the
// order of the names. Clock and settings are reached through process-wide state, so they must be
// in place before the call under test.
class EngineTest : public ::testing::Test {
protected:
    foundation::ScopedSystemTimeZone zone{*TimeZone::named("Europe/Berlin")};
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    // Declared before useClock, which is built from it; members are destroyed in reverse, so the
    // clock outlives the object that installs it.
    foundation::VirtualClock clock;
    foundation::ScopedClock useClock{clock};

    // One test below replaces the shared settings; without the reset its output mode would carry
    // over into later tests.
    void TearDown() override { SettingsDictionary.reset(); }
};

DateTimerEngine Fields(int h, int m, int s) {
    DateTimerEngine e;
    e.m_iHour = h, e.m_iMin = m, e.m_iSec = s;
    return e;
}

// In the 12-hour text hour 0 becomes 12 AM, hour 12 stays 12 PM, and later hours lose 12, so
// 19:05:09 reads 07:05:09 PM. The 24-hour text has no suffix.
TEST_F(EngineTest, TimeTextInBothClocksPutsNoonAfterMiddayAndMidnightAtTwelve) {
    struct Case {
        int h, m, s;
        bool use24;
        const char* text;
    } cases[] = {
        {7, 5, 9, true, "07:05:09"},       {19, 5, 9, false, "07:05:09 PM"}, {0, 0, 0, false, "12:00:00 AM"},
        {0, 1, 0, false, "12:01:00 AM"},  // as the event list shows midnight
        {12, 30, 0, false, "12:30:00 PM"}, {11, 59, 59, false, "11:59:59 AM"}, {23, 0, 0, false, "11:00:00 PM"},
        {12, 0, 0, true, "12:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fields(c.h, c.m, c.s).getStringTime(c.use24), c.text) << c.h << ":" << c.m;
}

// With false as its second argument the split still gives 13, not 01, for 13:30, and AM or PM
// comes as the fourth part. Midnight is a bare "0" while one o'clock is "01".
TEST_F(EngineTest, TwelveHourSplitInAZoneGivesTheHourOfTheDay) {
    const TimeZone kolkata = *TimeZone::named("Asia/Kolkata");
    struct Case {
        int hour, minute;
        const char* first;
    } cases[] = {{0, 30, "0"}, {12, 30, "12"}, {13, 30, "13"}, {1, 30, "01"}};
    for (const auto& c : cases) {
        DateTimerEngine e;
        e.m_iYear = 2021, e.m_iMonth = 6, e.m_iDay = 1, e.m_iHour = c.hour, e.m_iMin = c.minute;
        // The fields are Kolkata wall-clock time, so the split has to be given the same zone to
        // find them again.
        const Date shifted = e.getDateForTimeZone(kolkata);
        const auto parts = SplitTimeInZone24(shifted, false, kolkata);
        ASSERT_EQ(parts.size(), 4u);
        EXPECT_EQ(parts[0], c.first);
        EXPECT_EQ(parts[1], "30");
        EXPECT_EQ(parts[3], c.hour >= 12 ? "PM" : "AM");
    }
}

// 19,800 seconds are 5 h 30 min. Going from GMT to that zone adds the offset to the instant
// itself, so the result is a shifted value and no longer the same moment; the way back takes it
// off.
TEST_F(EngineTest, ZoneMovesAddAndTakeTheOffset) {
    const TimeZone plus0530 = TimeZone::fixedOffset(19800);
    const Date d{1330000000};
    EXPECT_EQ(DateTimerEngine::convertDate(d, TimeZone::gmt(), plus0530).secondsSince1970 - d.secondsSince1970, 19800);
    EXPECT_EQ(DateTimerEngine::convertDate(d, plus0530, TimeZone::gmt()).secondsSince1970 - d.secondsSince1970, -19800);
}

// On the two change days the times lie after the skipped or repeated hour, so each wall-clock time
// names a single instant.
TEST_F(EngineTest, ZoneRoundTripGivesBackTheFields) {
    struct Case {
        const char* zone;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {"Asia/Tokyo", 2012, 3, 5, 23, 59, 1},
        {"America/New_York", 2021, 3, 14, 12, 15, 30},  // the day clocks go forward
        {"America/New_York", 2021, 11, 7, 18, 0, 0},    // and back
        {"GMT", 1999, 12, 31, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TimeZone z = *TimeZone::named(c.zone);
        DateTimerEngine in;
        in.m_iYear = c.y, in.m_iMonth = c.mo, in.m_iDay = c.d, in.m_iHour = c.h, in.m_iMin = c.mi, in.m_iSec = c.s;
        const Date shifted = in.getDateForTimeZone(z);
        DateTimerEngine out;
        // Date and time fields are read by separate calls; both need the same shifted value and
        // zone to fit together.
        out.setElementDateTimeZone(shifted, z);
        out.setElementTimeWithTimeZone(shifted, false, z);
        EXPECT_EQ(std::tie(out.m_iYear, out.m_iMonth, out.m_iDay, out.m_iHour, out.m_iMin, out.m_iSec),
                  std::tie(in.m_iYear, in.m_iMonth, in.m_iDay, in.m_iHour, in.m_iMin, in.m_iSec))
            << c.zone;
    }
}

// With no fields set getDate falls back to the current time; the comparison holds because the
// pinned clock reads the same for both calls.
TEST_F(EngineTest, EmptyEngineGivesNowAndSetFieldsGiveTheirDate) {
    DateTimerEngine e;
    EXPECT_FALSE(e.checkDateIsValid());
    EXPECT_EQ(e.getDate(0), CurrentDate());
    EXPECT_EQ(e.getDate(1), CurrentDate());
    e.setElementDate(Date{1330950896});  // 2012-03-05 13:34:56 in Berlin
    e.setElementTime(Date{1330950896}, false);
    EXPECT_EQ(std::tie(e.m_iYear, e.m_iMonth, e.m_iDay, e.m_iHour, e.m_iMin, e.m_iSec),
              std::make_tuple(2012, 3, 5, 13, 34, 56));
    EXPECT_EQ(e.getDate(2), Date{1330950896});
}

// Order 0 puts the day first and order 1 the month; 5 March reads differently in each.
TEST_F(EngineTest, DatesInBothOrdersAndTimesInBothClocks) {
    const Date march5{1330950896};
    EXPECT_EQ(FormatDate(0, march5), "05/03/2012");
    EXPECT_EQ(FormatDate(1, march5), "03/05/2012");
    EXPECT_EQ(FormatTime(march5, true), "13:34:56");
    EXPECT_EQ(FormatTime(march5, false), "01:34:56 PM");
    EXPECT_EQ(GetFullWeekdayName(march5), "Monday");
}

// The second locale must change the answer, so a result remembered from the first block would fail
// here.
TEST_F(EngineTest, ClockStyleFollowsTheLocale) {
    {
        foundation::ScopedCurrentLocale us(foundation::Locale("en_US"));
        EXPECT_FALSE(IsClock24Hour());
    }
    {
        foundation::ScopedCurrentLocale de(foundation::Locale("de_DE"));
        EXPECT_TRUE(IsClock24Hour());
    }
}

TEST_F(EngineTest, GroupingBySeparatorAndOutputMode) {
    // The minus sign is no digit to group, and text that is already grouped, short or empty comes
    // back unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"-1234567", "-1,234,567"}, {"1,234", "1,234"}, {"123", "123"}, {"", ""}, {"1234", "1,234"}};
    for (const auto& c : cases) EXPECT_EQ(InsertGroupSeparators(c.in, ","), c.out) << c.in;

    const char* kSeparators[] = {".", ",", " "};
    for (int mode = 0; mode < 3; ++mode) {
        SettingsDictionary = Dictionary{{kSetting_OutputMode, mode}};
        EXPECT_EQ(GetGroupSeparator(), kSeparators[mode]);
    }
}

// ---------------------------------------------------------------- event lists

Dictionary Event(const char* name, std::optional<double> offsetFromNow = std::nullopt) {
    // An undated event has no time key at all, rather than a zero date.
    Dictionary e{{kEventNameKey, name}};
    if (offsetFromNow) e.set(kEventTimeKey, Date{foundation::currentClock().wallTime() + *offsetFromNow});
    return e;
}

std::vector<std::string> Names(const foundation::Array& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.asDictionary()->getString(kEventNameKey));
    return names;
}

// What can be counted depends on the mode. Counting down, the events at +60 s and +7200 s lead,
// soonest first, and the one at -3600 s follows; counting up, the past one leads.
TEST_F(EngineTest, SortPutsCountableEventsFirstAndUndatedLast) {
    const foundation::Array events{Event("past", -3600), Event("undated"), Event("future", 7200), Event("nearer", 60)};
    EXPECT_EQ(Names(SortEventsByTime(events, kCounterModeDown)),
              (std::vector<std::string>{"nearer", "future", "past", "undated"}));
    EXPECT_EQ(Names(SortEventsByTime(events, kCounterModeUp)),
              (std::vector<std::string>{"past", "nearer", "future", "undated"}));
}

TEST_F(EngineTest, OneSortSeesOneNowEvenWhileTheClockRuns) {
    // A clock that moves on at every reading: a sort that read "now" at each
    // comparison would see the events near now on both sides of it.
    SteppingClock running(foundation::VirtualClock::kDefaultWallStart, 1.0);
    foundation::ScopedClock use(running);
    foundation::Array events;
    // Added latest first, from +80 s to -80 s, so the list needs real sorting. Times come from the
    // constant, since reading the running clock would shift them.
    for (int i = 40; i >= -40; --i) {
        Dictionary e{{kEventNameKey, std::to_string(i)}};
        e.set(kEventTimeKey, Date{foundation::VirtualClock::kDefaultWallStart + i * 2});
        events.append(e);
    }
    const auto sorted = SortEventsByTime(events, kCounterModeDown);
    ASSERT_EQ(sorted.size(), events.size());
    // Count-down order: one run of later events, soonest first, then one run
    // of earlier events, oldest first, with everything in the first run later
    // than everything in the second.
    std::vector<double> t;
    for (const auto& e : sorted) t.push_back(EventTime(e)->secondsSince1970);
    // Ends at the first place where the time falls, which is where the run of earlier events
    // begins.
    std::size_t split = 1;
    while (split < t.size() && t[split] > t[split - 1]) ++split;
    for (std::size_t i = split + 1; i < t.size(); ++i) EXPECT_GT(t[i], t[i - 1]);
    for (std::size_t i = 0; i < split; ++i)
        for (std::size_t j = split; j < t.size(); ++j) EXPECT_GT(t[i], t[j]);
}

// Ties keep the order they came in, both for events at one instant and for undated ones.
TEST_F(EngineTest, EqualEventsKeepTheirOrder) {
    foundation::Array events;
    for (const char* name : {"a", "b", "c", "d"}) events.append(Event(name, 100));
    for (const char* name : {"u1", "u2"}) events.append(Event(name));
    EXPECT_EQ(Names(SortEventsByTime(events, kCounterModeDown)),
              (std::vector<std::string>{"a", "b", "c", "d", "u1", "u2"}));
}

TEST_F(EngineTest, SearchesFindTheInsertionPointAndTheLastUndatedEvent) {
    const double day = 86400;
    const foundation::Array may1and3{Event("1", day), Event("3", 3 * day)};
    const Date may2{clock.wallTime() + 2 * day}, may4{clock.wallTime() + 4 * day};
    EXPECT_EQ(FindFirstEventFromDate(may1and3, may2), 1);
    EXPECT_EQ(FindFirstEventFromDate(may1and3, may4), -1);
    // An undated event counts as later than the date sought, so day four gives index 1 here and -1
    // in the list without one.
    EXPECT_EQ(FindFirstEventFromDate(foundation::Array{Event("1", day), Event("u")}, may4), 1);

    EXPECT_EQ(FindLastUndatedEvent(foundation::Array{}), -1);
    EXPECT_EQ(FindLastUndatedEvent(may1and3), -1);
    EXPECT_EQ(FindLastUndatedEvent(foundation::Array{Event("u"), Event("1", day), Event("u"), Event("2", day)}), 2);
}

}  // namespace
