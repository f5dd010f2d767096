/*
 * Checks the cycle arithmetic and the day counts against independent calculations. Percentages are
 * compared with reference(), a double-precision closed form, and with rounded figures as the
 * labels show them. Day counts are compared with std::chrono day numbers for local dates around
 * clock changes and leap days, and converted back to dates. The day-count functions take no zone,
 * so those tests set the system time zone before they create a Calendar or any date.
 */
#include "biorhythm/bio_cycles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "foundation/calendar.h"
#include "foundation/time_zone.h"

using namespace biorhythm;
using foundation::Calendar;
using foundation::CalendarUnit;
using foundation::Date;
using foundation::DateComponents;

namespace {

// The closed form in double precision, written from the cycle's description:
// a parabola through the midline at 0 and P/2 with its top at P/4, and one
// through the midline at P/2 and P with its bottom at 3P/4.
double reference(int days, int period) {
    double m = std::fmod(days, period);
    // std::fmod keeps the sign of its first argument: day -5 of 23 gives -5, which becomes phase
    // 18.
    if (m < 0) m += period;
    const double q = period / 4.0;
    // For day 6 of 23, q is 5.75 and the first branch gives 100 - 50 * (0.25 / 5.75)^2, about
    // 99.9. Day 12 lies past 11.5, so the second gives 50 * (5.25 / 5.75)^2, about 41.7.
    return m <= period / 2.0 ? 100 - 50 * std::pow((m - q) / q, 2) : 50 * std::pow((m - 3 * q) / q, 2);
}

TEST(CycleValues, MatchTheClosedFormOverTwoPeriodsAndBeforeBirth) {
    for (const BioCycle& cycle : kBioCycles) {
        for (int day = -5; day <= 2 * cycle.period; ++day) {
            EXPECT_NEAR(cyclePercentage(day, cycle.period), reference(day, cycle.period), 1e-4)
                << cycle.name << " day " << day;
        }
    }
}

TEST(CycleValues, KnownDaysRoundToTheirFigures) {
    struct Case {
        int period, day;
        const char* shown;  // one decimal, as the labels show it
    };
    const Case cases[] = {
        {23, 0, "50.0"},  {28, 0, "50.0"},  {33, 0, "50.0"},  {38, 0, "50.0"},  {23, 6, "99.9"},
        {23, 11, "58.3"}, {23, 12, "41.7"}, {23, 17, "0.1"},  {23, -5, "0.9"},  {28, 7, "100.0"},
        {28, 14, "50.0"}, {28, 21, "0.0"},  {33, 8, "100.0"}, {38, 9, "99.9"},  {38, 10, "99.9"},
    };
    for (const Case& c : cases) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(cyclePercentage(c.day, c.period)));
        EXPECT_STREQ(text, c.shown) << c.period << " day " << c.day;
    }
    // The top of the 33-day cycle lies at day 8.25, between two whole days, so day 8 stays just
    // below 100 even though its label rounds to 100.0.
    EXPECT_NEAR(cyclePercentage(8, 33), 99.954, 5e-4);
    // Day 21 is exactly three quarters of 28, so the bottom is hit without rounding and can be
    // compared exactly.
    EXPECT_EQ(cyclePercentage(21, 28), 0.0f);
    EXPECT_EQ(cyclePercentage(-5, 23), cyclePercentage(18, 23));
}

TEST(CycleValues, PhaseOfNegativeCountsCountsBack) {
    EXPECT_EQ(cyclePhase(-5, 23), 18);
    EXPECT_EQ(cyclePhase(-23, 23), 0);
    EXPECT_EQ(cyclePhase(46, 23), 0);
    // The index follows the order 23, 28, 33, 38; a period that is not among them gives -1.
    EXPECT_EQ(cycleIndexOfPeriod(33), 2);
    EXPECT_EQ(cycleIndexOfPeriod(30), -1);
}

// ---- day counts across daylight-saving changes and leap days ----

struct Zone {
    const char* name;
    int fixedOffset;  // used when name is empty
};

foundation::TimeZone zoneOf(const Zone& z) {
    if (!*z.name) return foundation::TimeZone::fixedOffset(z.fixedOffset);
    return *foundation::TimeZone::named(z.name);
}

Date local(const Calendar& cal, int y, int m, int d, int hour, int minute) {
    DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = hour;
    c.minute = minute;
    return *cal.dateFromComponents(c);
}

// Drops the time of day and turns the local date into a serial day number. Subtracting two of
// these counts calendar days, whatever number of hours a clock change gave the days between.
std::chrono::sys_days localDay(const Calendar& cal, Date date) {
    const auto c = cal.components(CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day, date);
    return std::chrono::year_month_day(std::chrono::year(static_cast<int>(*c.year)),
                                       std::chrono::month(static_cast<unsigned>(*c.month)),
                                       std::chrono::day(static_cast<unsigned>(*c.day)));
}

TEST(DayCounts, FollowLocalDatesAcrossDaylightSavingAndLeapDays) {
    // The third zone has a fixed offset of 19800 seconds, 5 h 30 min, and so no clock changes at
    // all.
    const Zone zones[] = {{"Europe/Berlin", 0}, {"Australia/Sydney", 0}, {"", 5 * 3600 + 1800}};
    struct Day {
        int y, m, d;
    };
    // Both sides of the 2024 changes of Berlin (31 Mar, 27 Oct) and Sydney
    // (7 Apr, 6 Oct), and the ends of February in leap and common years.
    const Day viewedDays[] = {{2024, 3, 30}, {2024, 3, 31}, {2024, 4, 1},  {2024, 10, 26}, {2024, 10, 27},
                              {2024, 10, 28}, {2024, 4, 6}, {2024, 4, 7},  {2024, 4, 8},   {2024, 10, 5},
                              {2024, 10, 6},  {2024, 10, 7}, {2024, 2, 28}, {2024, 2, 29},  {2024, 3, 1},
                              {2023, 2, 28}, {2023, 3, 1}};
    const Day birthdays[] = {{2000, 2, 29}, {1987, 7, 14}, {2024, 10, 27}};
    for (const Zone& zone : zones) {
        // The zone must be in force before the calendar is created, and it stays so for all the
        // calls below.
        foundation::ScopedSystemTimeZone scoped(zoneOf(zone));
        const Calendar cal;
        for (const Day& b : birthdays) {
            // Times close to both ends of the day expose any count based on elapsed hours: from
            // 23:30 to 00:30 the next night is one hour but one day, and from 00:30 to 23:30 is 23
            // hours but no day.
            for (const auto& [bh, bm] : {std::pair{0, 30}, std::pair{23, 30}}) {
                const Date birthday = local(cal, b.y, b.m, b.d, bh, bm);
                for (const Day& v : viewedDays) {
                    for (const auto& [vh, vm] : {std::pair{0, 30}, std::pair{23, 30}, std::pair{12, 0}}) {
                        const Date viewed = local(cal, v.y, v.m, v.d, vh, vm);
                        // This is negative where the viewed day comes before the birthday, as with
                        // 2024-10-26 and a birthday on 2024-10-27.
                        const int expected = static_cast<int>((localDay(cal, viewed) - localDay(cal, birthday)).count());
                        const int days = getDaysWithToDate(birthday, viewed);
                        ASSERT_EQ(days, expected) << zone.name << " " << b.y << "-" << b.m << "-" << b.d << " " << bh
                                                  << "h to " << v.y << "-" << v.m << "-" << v.d << " " << vh << "h";
                        for (const BioCycle& cycle : kBioCycles)
                            EXPECT_NEAR(cyclePercentage(days, cycle.period), reference(days, cycle.period), 1e-4);
                        // The date of the count is that same local day, at the birthday's time.
                        const Date back = dateForDayCount(birthday, days);
                        EXPECT_EQ(localDay(cal, back), localDay(cal, viewed));
                        const auto time = cal.components(CalendarUnit::Hour | CalendarUnit::Minute, back);
                        // Neither 00:30 nor 23:30 falls in an hour that these clock changes skip
                        // or repeat, so the birthday's time must come back exactly.
                        EXPECT_EQ(*time.hour, bh);
                        EXPECT_EQ(*time.minute, bm);
                    }
                }
            }
        }
    }
}

TEST(DayCounts, TimeOfDayPlaysNoPart) {
    foundation::ScopedSystemTimeZone scoped(*foundation::TimeZone::named("Europe/Berlin"));
    const Calendar cal;
    const Date birthday = local(cal, 1990, 6, 1, 15, 0);
    // Only the dates matter: 18 hours later is already day 1, 15 hours earlier on the same date is
    // still day 0, and one minute before that is day -1.
    EXPECT_EQ(getDaysWithToDate(birthday, local(cal, 1990, 6, 2, 9, 0)), 1);
    EXPECT_EQ(getDaysWithToDate(birthday, local(cal, 1990, 6, 1, 0, 0)), 0);
    EXPECT_EQ(getDaysWithToDate(birthday, local(cal, 1990, 5, 31, 23, 59)), -1);
}

}  // namespace
