/*
 * Checks calendar arithmetic and time zone lookups against fixed dates, offsets and counts of
 * seconds. Most tests build components with small helpers, turn them into a date through a GMT
 * calendar and compare the result as text or as seconds since 1970. Two tables drive the
 * parameterised tests: one adds amounts to a date, the other splits the span between two dates
 * into units. The rest cover daylight saving, the device's zone and zone rules far into the
 * future. Results that cannot be represented are expected as empty optionals, not as wrapped or
 * clamped dates.
 */
#include "foundation/calendar.h"

#include <gtest/gtest.h>

#include <climits>

#include "foundation/date_formatter.h"

using namespace foundation;

namespace {

// All six fields are set, the time to midnight by default, while week and weekday stay empty.
// Nothing is range-checked, so a test can pass month 13 or day 32 on purpose.
DateComponents ymd(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    DateComponents c;
    c.year = y;
    c.month = mo;
    c.day = d;
    c.hour = h;
    c.minute = mi;
    c.second = s;
    return c;
}

// The calendar is fixed to GMT and one locale, so the results do not depend on the machine's own
// settings.
class CalendarTest : public ::testing::Test {
protected:
    Calendar utc{TimeZone::gmt(), Locale("en_US")};

    // The optional is dereferenced without a check, so use this only for dates known to convert.
    Date at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) const {
        return *utc.dateFromComponents(ymd(y, mo, d, h, mi, s));
    }
    // An empty result becomes the word "none", which lets one table of strings hold both dates and
    // expected failures.
    std::string text(std::optional<Date> d) const {
        if (!d) return "none";
        return DateFormatter("yyyy-MM-dd HH:mm:ss", Locale("en_US"), TimeZone::gmt()).format(*d);
    }
};

TEST_F(CalendarTest, DateFromComponentsAndBack) {
    const Date d = at(2012, 3, 5, 14, 7, 9);
    // 1 January 2012 is 1325376000; 64 days and 50829 seconds later gives this value.
    EXPECT_DOUBLE_EQ(d.secondsSince1970, 1330956429);
    DateComponents c = utc.components(CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day |
                                          CalendarUnit::Hour | CalendarUnit::Minute |
                                          CalendarUnit::Second | CalendarUnit::Weekday,
                                      d);
    EXPECT_EQ(c.year, 2012);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 5);
    EXPECT_EQ(c.hour, 14);
    EXPECT_EQ(c.second, 9);
    // Weekdays count from Sunday as 1.
    EXPECT_EQ(c.weekday, 2);  // Monday
    EXPECT_FALSE(c.week);     // not asked for
}

TEST_F(CalendarTest, OverflowingFieldsCarryIntoTheNextMonth) {
    EXPECT_EQ(text(utc.dateFromComponents(ymd(2013, 1, 32))), "2013-02-01 00:00:00");
    EXPECT_EQ(text(utc.dateFromComponents(ymd(2013, 13, 1))), "2014-01-01 00:00:00");
    // The carry runs upwards: 61 seconds give 1 minute and 1 second, 61 minutes then give 1 hour
    // and 1 minute, and 25 hours give the next day at 1 o'clock.
    EXPECT_EQ(text(utc.dateFromComponents(ymd(2013, 1, 1, 24, 60, 61))), "2013-01-02 01:01:01");
}

TEST_F(CalendarTest, TimeOnlyComponentsFallOnTheCalendarsFirstDay) {
    // Year, month and day are left empty and each counts as 1, so the date lands on 1 January of
    // year 1.
    DateComponents c;
    c.hour = 10;
    c.minute = 5;
    auto d = utc.dateFromComponents(c);
    ASSERT_TRUE(d);
    auto back = utc.components(CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day |
                                   CalendarUnit::Hour | CalendarUnit::Minute, *d);
    EXPECT_EQ(back.year, 1);
    EXPECT_EQ(back.month, 1);
    EXPECT_EQ(back.day, 1);
    EXPECT_EQ(back.hour, 10);
    EXPECT_EQ(back.minute, 5);
}

struct AddCase {
    DateComponents start;
    DateComponents add;
    const char* expected;
};

// The order is year, month, week, day, hour, minute, second. An empty argument leaves its field
// unset, which is not the same as 0: the difference table writes 0 for a unit that was asked for
// and came to nothing, and leaves a unit that was not asked for empty.
DateComponents amount(std::optional<std::int64_t> y, std::optional<std::int64_t> mo,
                      std::optional<std::int64_t> w, std::optional<std::int64_t> d,
                      std::optional<std::int64_t> h = {}, std::optional<std::int64_t> mi = {},
                      std::optional<std::int64_t> s = {}) {
    DateComponents c;
    c.year = y;
    c.month = mo;
    c.week = w;
    c.day = d;
    c.hour = h;
    c.minute = mi;
    c.second = s;
    return c;
}

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row, so it
// must stay in the same namespace as the type.
void PrintTo(const AddCase& c, std::ostream* os) { *os << "expect " << c.expected; }

class CalendarAddTest : public CalendarTest, public ::testing::WithParamInterface<AddCase> {};

// Larger units are applied before smaller ones, and a day missing from the month reached falls
// back to that month's last day: 31 January 2012 plus one month is 29 February.
TEST_P(CalendarAddTest, AddsLargestFirstWithMonthEnds) {
    const AddCase& c = GetParam();
    EXPECT_EQ(text(utc.dateByAddingComponents(c.add, *utc.dateFromComponents(c.start))), c.expected);
}

// The rows with INT_MAX find where dates run out. That many seconds or minutes still gives a date,
// in 2088 and 6103, but as days it is about 5.9 million years, and days, weeks, months and years
// of that count all end as "none".
INSTANTIATE_TEST_SUITE_P(
    Table, CalendarAddTest,
    ::testing::Values(
        AddCase{ymd(2012, 1, 31), amount({}, 1, {}, {}), "2012-02-29 00:00:00"},
        AddCase{ymd(2013, 1, 31), amount({}, 1, {}, {}), "2013-02-28 00:00:00"},
        AddCase{ymd(2012, 3, 1), amount({}, {}, {}, -1), "2012-02-29 00:00:00"},
        AddCase{ymd(2013, 3, 1), amount({}, {}, {}, -1), "2013-02-28 00:00:00"},
        AddCase{ymd(2012, 3, 31), amount({}, -1, {}, {}), "2012-02-29 00:00:00"},
        AddCase{ymd(2012, 2, 29), amount(1, {}, {}, {}), "2013-02-28 00:00:00"},
        AddCase{ymd(2012, 1, 31), amount({}, {}, {}, 1), "2012-02-01 00:00:00"},
        AddCase{ymd(2012, 1, 1), amount({}, {}, 2, 3), "2012-01-18 00:00:00"},
        AddCase{ymd(2012, 12, 31, 23, 59, 59), amount({}, {}, {}, {}, {}, {}, 1),
                "2013-01-01 00:00:00"},
        AddCase{ymd(2020, 1, 1), amount({}, {}, {}, {}, {}, {}, INT_MAX), "2088-01-19 03:14:07"},
        AddCase{ymd(2020, 1, 1), amount({}, {}, {}, {}, {}, {}, -INT_MAX), "1951-12-13 20:45:53"},
        AddCase{ymd(2020, 1, 1), amount({}, {}, {}, {}, {}, INT_MAX), "6103-01-24 02:07:00"},
        AddCase{ymd(2020, 1, 1), amount(INT_MAX, {}, {}, {}), "none"},
        AddCase{ymd(2020, 1, 1), amount({}, INT_MAX, {}, {}), "none"},
        AddCase{ymd(2020, 1, 1), amount({}, {}, INT_MAX, {}), "none"},
        AddCase{ymd(2020, 1, 1), amount({}, {}, {}, INT_MAX), "none"},
        AddCase{ymd(2020, 1, 1), amount(-INT_MAX, -INT_MAX, {}, {}), "none"}));

TEST_F(CalendarTest, HugeHourCountsStayExactOrFailCleanly) {
    auto d = utc.dateByAddingComponents(amount({}, {}, {}, {}, INT_MAX), at(2020, 1, 1));
    ASSERT_TRUE(d);
    // The factor is a double because the product, about 7.7e12, would overflow an int. It is far
    // below 2^53, so the comparison loses nothing.
    EXPECT_DOUBLE_EQ(d->secondsSince1970 - at(2020, 1, 1).secondsSince1970, INT_MAX * 3600.0);
    EXPECT_FALSE(utc.dateByAddingComponents(amount({}, {}, {}, {}, {}, {}, INT64_MAX), at(2020, 1, 1)));
}

// Holds the units to split into and the counts expected for the one pair of dates that the test
// below uses for every row.
struct DifferenceCase {
    CalendarUnit units;
    DateComponents expected;
};

void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << "units " << static_cast<unsigned>(c.units); }

class CalendarDifferenceTest : public CalendarTest,
                               public ::testing::WithParamInterface<DifferenceCase> {};

// Each unit takes as many whole steps as fit before the next smaller one gets the rest. With all
// units, one year reaches 31 January 2013, one month 28 February and one day 1 March, leaving
// 10:30:15. Without years, 13 months reach 28 February and the remaining day and 10 hours become
// 34 hours.
TEST_P(CalendarDifferenceTest, GreedyLargestUnitFirst) {
    const Date from = at(2012, 1, 31);
    const Date to = at(2013, 3, 1, 10, 30, 15);
    EXPECT_EQ(utc.components(GetParam().units, from, to), GetParam().expected);
    // The other way round: the same counts, negated.
    DateComponents negated = GetParam().expected;
    // Pointers to members let one loop visit every count. Empty fields are skipped, so they stay
    // empty in the negated copy.
    for (auto member : {&DateComponents::year, &DateComponents::month, &DateComponents::week,
                        &DateComponents::day, &DateComponents::hour, &DateComponents::minute,
                        &DateComponents::second})
        if (negated.*member) {
            negated.*member = -*(negated.*member);
        }
    DateComponents back = utc.components(GetParam().units, to, from);
    // Going backwards from 1 March the month steps end on other days, so only
    // the single-unit cases are symmetric.
    if (GetParam().units == CalendarUnit::Day || GetParam().units == CalendarUnit::Second) {
        EXPECT_EQ(back, negated);
    }
    // This holds for every row: going backwards, no year, month or day count may come out
    // positive.
    for (auto member : {&DateComponents::year, &DateComponents::month, &DateComponents::day}) {
        if (back.*member) {
            EXPECT_LE(*(back.*member), 0);
        }
    }
}

// The single-unit rows are the same span in other terms: 366 days to 31 January 2013 and 29 more
// make 395, which is also 56 weeks and 3 days. In seconds that is 395 * 86400 + 37815 = 34165815.
INSTANTIATE_TEST_SUITE_P(
    Table, CalendarDifferenceTest,
    ::testing::Values(
        DifferenceCase{kAllDifferenceUnits, amount(1, 1, 0, 1, 10, 30, 15)},
        DifferenceCase{CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day |
                           CalendarUnit::Hour | CalendarUnit::Minute | CalendarUnit::Second,
                       amount(1, 1, {}, 1, 10, 30, 15)},
        DifferenceCase{CalendarUnit::Day, amount({}, {}, {}, 395)},
        DifferenceCase{CalendarUnit::Week | CalendarUnit::Day, amount({}, {}, 56, 3)},
        DifferenceCase{CalendarUnit::Month | CalendarUnit::Hour, amount({}, 13, {}, {}, 34)},
        DifferenceCase{CalendarUnit::Second, amount({}, {}, {}, {}, {}, {}, 34165815)}));

TEST_F(CalendarTest, DifferencesBeyondThirtyTwoBitsAreExact) {
    auto d = utc.components(CalendarUnit::Second, at(1900, 1, 1), at(2000, 1, 1));
    // The century has 36524 days, as 1900 was no leap year. Its seconds exceed the largest 32-bit
    // signed value, 2147483647.
    EXPECT_EQ(d.second, std::int64_t{3155673600});
}

TEST_F(CalendarTest, DayDifferenceFollowsTheWallClockAcrossDaylightSaving) {
    Calendar paris(*TimeZone::named("Europe/Paris"), Locale("fr_FR"));
    const Date before = *paris.dateFromComponents(ymd(2013, 3, 30, 12, 0, 0));
    const Date after = *paris.dateFromComponents(ymd(2013, 3, 31, 12, 0, 0));
    // Paris puts its clocks forward on 31 March 2013, so noon to noon lasts only 23 hours. It must
    // still count as one day and no hours.
    EXPECT_DOUBLE_EQ(after.secondsSince1970 - before.secondsSince1970, 23 * 3600);
    EXPECT_EQ(paris.components(CalendarUnit::Day | CalendarUnit::Hour, before, after),
              amount({}, {}, {}, 1, 0));
}

TEST_F(CalendarTest, SameInstantFromNamedAndFixedZones) {
    // Kolkata keeps +05:30 all year; Paris is +02:00 in July.
    const struct {
        const char* name;
        int offset;
    } zones[] = {{"Asia/Kolkata", 19800}, {"Europe/Paris", 7200}, {"America/New_York", -14400}};
    for (const auto& z : zones) {
        Calendar named(*TimeZone::named(z.name), Locale("en_US"));
        Calendar fixed(TimeZone::fixedOffset(z.offset), Locale("en_US"));
        const auto a = named.dateFromComponents(ymd(2013, 7, 1, 9, 0, 0));
        const auto b = fixed.dateFromComponents(ymd(2013, 7, 1, 9, 0, 0));
        ASSERT_TRUE(a && b);
        EXPECT_DOUBLE_EQ(a->secondsSince1970, b->secondsSince1970) << z.name;
        // Local time is GMT plus the offset, so the offset is subtracted: 09:00 in Kolkata is
        // 03:30 GMT.
        EXPECT_DOUBLE_EQ(a->secondsSince1970, at(2013, 7, 1, 9, 0, 0).secondsSince1970 - z.offset);
        EXPECT_EQ(named.timeZone().offsetFromGMT(*a), z.offset);
    }
}

TEST_F(CalendarTest, DefaultCalendarUsesTheInjectedDeviceZone) {
    // The override has to be in place before the default calendar is made, as that calendar takes
    // its zone from the device.
    ScopedSystemTimeZone tokyo(*TimeZone::named("Asia/Tokyo"));
    Calendar device;
    EXPECT_EQ(device.timeZone().name(), "Asia/Tokyo");
    // Tokyo is nine hours ahead, so its midnight comes nine hours before GMT's.
    EXPECT_DOUBLE_EQ(device.dateFromComponents(ymd(2013, 1, 1))->secondsSince1970,
                     at(2013, 1, 1).secondsSince1970 - 9 * 3600);
}

TEST(TimeZoneTest, NamesOffsetsAndUnknownZones) {
    // An unknown name gives an empty optional rather than falling back to GMT.
    EXPECT_FALSE(TimeZone::named("Mars/Olympus_Mons"));
    EXPECT_FALSE(TimeZone::named(""));
    EXPECT_EQ(TimeZone::fixedOffset(19800).name(), "GMT+05:30");
    EXPECT_EQ(TimeZone::fixedOffset(-12600).name(), "GMT-03:30");
    EXPECT_EQ(TimeZone::fixedOffset(19800).offsetFromGMT(Date{0}), 19800);
    auto paris = *TimeZone::named("Europe/Paris");
    EXPECT_EQ(paris.offsetFromGMT(Date{1357000000}), 3600);  // winter
    EXPECT_EQ(paris.offsetFromGMT(Date{1372636800}), 7200);  // summer
    EXPECT_TRUE(paris.isDaylightSavingTime(Date{1372636800}));
    // Ten days is no possible offset; it is cut to one second less than a day.
    EXPECT_EQ(TimeZone::fixedOffset(10 * 86400).offsetFromGMT(Date{0}), 86399);  // clamped
    EXPECT_TRUE(TimeZone::named("Asia/Tokyo") == TimeZone::named("Asia/Tokyo"));
}

// Named zones follow the system's time zone database, whose rules are newer
// than those ICU carries. Expected values: Python's zoneinfo over Debian's
// tzdata 2025b at noon GMT of each day below. Past 2037, where the database
// files stop listing changes, the zones keep their last rule.
TEST(TimeZoneTest, RulesComeFromTheSystemDatabase) {
    // The time is in seconds since 1970 and the offset in seconds east of GMT. The Sydney rows
    // cover the southern half of the world, where January has the daylight time.
    const struct {
        const char* zone;
        double at;
        int offset;
        bool daylight;
    } cases[] = {
        {"America/Mexico_City", 1783080000, -21600, false},  // 2026-07-03: no daylight saving since 2022
        {"Africa/Cairo", 1783080000, 10800, true},           // 2026-07-03: daylight saving again since 2023
        {"America/Asuncion", 1768478400, -10800, false},     // 2026-01-15: GMT-3 all year since 2024
        {"Europe/Dublin", 1782907200, 3600, true},           // 2026-07-01: summer is the later hour
        {"Europe/Dublin", 1768478400, 0, false},             // 2026-01-15
        {"America/New_York", 2224756800, -14400, true},      // 2040-07-01
        {"America/New_York", 2210241600, -18000, false},     // 2040-01-15
        {"Australia/Sydney", 2368094400, 39600, true},       // 2045-01-15
        {"Australia/Sydney", 2382523200, 36000, false},      // 2045-07-01
        {"America/New_York", 4086590400, -14400, true},      // 2099-07-01
    };
    for (const auto& c : cases) {
        const auto zone = TimeZone::named(c.zone);
        // Stops the test on a zone the database lacks, before the optional is dereferenced below.
        ASSERT_TRUE(zone) << c.zone;
        EXPECT_EQ(zone->offsetFromGMT(Date{c.at}), c.offset) << c.zone << " " << c.at;
        EXPECT_EQ(zone->isDaylightSavingTime(Date{c.at}), c.daylight) << c.zone << " " << c.at;
    }
}

}  // namespace
