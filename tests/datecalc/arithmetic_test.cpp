// Sums of the add and subtract page and differences of the difference page.
#include <gtest/gtest.h>

#include "datecalc/date_arithmetic.h"
#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"

using foundation::Date;

namespace {

// Each test runs on a fresh instance, so the zone and locale below are set before its body runs
// and put back after it, whatever zone and language the machine has.
class ArithmeticTest : public ::testing::Test {
protected:
    foundation::ScopedSystemTimeZone zone{*foundation::TimeZone::named("Europe/London")};
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};

    // The calendar's result is dereferenced unchecked, so pass only dates and times that exist.
    // Left-out time parts mean midnight.
    static Date At(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        foundation::DateComponents c;
        c.year = y, c.month = m, c.day = d, c.hour = h, c.minute = mi, c.second = s;
        return *foundation::Calendar().dateFromComponents(c);
    }
    // Fields not listed stay empty strings, as in a form left blank; a field listed twice keeps
    // its last text.
    static std::array<std::string, kAmountFieldCount> Amounts(std::initializer_list<std::pair<int, const char*>> set) {
        std::array<std::string, kAmountFieldCount> a;
        for (auto [field, text] : set) a[static_cast<std::size_t>(field)] = text;
        return a;
    }
};

// The month case shows clamping: 31 January plus one month has no 31 February to land on, so it
// gives the 29th in leap year 2012. The same three thousand million seconds are written with
// commas in mode 1 and with points in mode 0, and exceed a signed 32-bit integer. The year cases
// mark both ends: 6000 is accepted, 6001 is not, and 2012 less 2013 falls below year 1.
TEST_F(ArithmeticTest, AddAndSubtractFollowTheCalendar) {
    struct Case {
        Date start;
        std::array<std::string, kAmountFieldCount> amounts;
        bool subtract;
        int outputMode;
        const char* text;
    } cases[] = {
        {At(2012, 1, 31), Amounts({{kAmountMonths, "1"}}), false, 0, "Wednesday, 29/02/2012, 00:00:00"},
        {At(2012, 3, 1), Amounts({{kAmountDays, "1"}}), true, 0, "Wednesday, 29/02/2012, 00:00:00"},
        // 34,722 days and 19,200 seconds.
        {At(2000, 1, 1), Amounts({{kAmountSeconds, "3,000,000,000"}}), false, 1, "Monday, 01/24/2095, 05:20:00"},
        {At(2000, 1, 1), Amounts({{kAmountSeconds, "3.000.000.000"}}), false, 0, "Monday, 24/01/2095, 05:20:00"},
        {At(5999, 6, 1), Amounts({{kAmountYears, "1"}}), false, 1, "Thursday, 06/01/6000, 00:00:00"},
        {At(5999, 6, 1), Amounts({{kAmountYears, "2"}}), false, 1, kOutOfRangeMessage},
        {At(2012, 6, 1), Amounts({{kAmountYears, "2013"}}), true, 1, kOutOfRangeMessage},
        {At(2012, 6, 1), Amounts({}), false, 1, ""},
    };
    for (const auto& c : cases) {
        const auto r = CalculateAddSubtract(c.start, c.amounts, c.subtract, c.outputMode, true);
        EXPECT_EQ(r.text, c.text);
        // The flag must agree with the text, so a sum with no amounts gives empty text without
        // counting as out of range.
        EXPECT_EQ(r.outOfRange, std::string(c.text) == kOutOfRangeMessage);
    }
}

DateTimerEngine Day(int y, int m, int d) {
    DateTimerEngine e;
    e.m_iYear = y, e.m_iMonth = m, e.m_iDay = d;
    return e;
}

// The braces start every box unticked; without them the unset ones would be indeterminate. Boxes 0
// to 6 run from years down to seconds, and 7 counts the end day too.
std::array<bool, kDifferenceBoxCount> Boxes(std::initializer_list<int> ticked) {
    std::array<bool, kDifferenceBoxCount> b{};
    for (int i : ticked) b[static_cast<std::size_t>(i)] = true;
    return b;
}

// Larger ticked units are taken out first: 15 January 2020 plus 1 year and 2 months is 15 March
// 2021, leaving 5 days to the 20th, or 6 with box 7. With days alone, ten years give 3,650 plus
// the leap days of 2000, 2004 and 2008.
TEST_F(ArithmeticTest, DifferenceInTheTickedUnits) {
    struct Case {
        DateTimerEngine from, to;
        std::array<bool, kDifferenceBoxCount> boxes;
        int outputMode;
        const char* text;
    } cases[] = {
        {Day(2020, 1, 15), Day(2021, 3, 20), Boxes({0, 1, 3}), 1, "1 Year, 2 Months, 5 Days"},
        {Day(2020, 1, 15), Day(2021, 3, 20), Boxes({0, 1, 3, 7}), 1, "1 Year, 2 Months, 6 Days"},
        {Day(2000, 1, 1), Day(2010, 1, 1), Boxes({3}), 0, "3.653 Days"},
        {Day(2000, 1, 1), Day(2010, 1, 1), Boxes({3}), 1, "3,653 Days"},
        {Day(2000, 1, 1), Day(2010, 1, 1), Boxes({3}), 2, "3 653 Days"},
        {Day(2010, 1, 1), Day(2000, 1, 1), Boxes({3}), 1, "-3,653 Days"},
        {Day(2012, 1, 31), Day(2012, 1, 31), Boxes({3, 7}), 1, "1 Day"},
        {Day(2012, 1, 31), Day(2012, 1, 31), Boxes({3}), 1, "0 Day"},
        {Day(2012, 1, 31), Day(2012, 1, 30), Boxes({3}), 1, "-1 Day"},
        {Day(2012, 1, 31), Day(2012, 1, 29), Boxes({3, 4}), 1, "-2 Days, 0 Hour"},
        {Day(2012, 1, 1), Day(2012, 1, 8), Boxes({2, 3}), 1, "1 Week, 0 Day"},
        {Day(2012, 1, 1), Day(2013, 1, 1), Boxes({}), 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DifferenceText(c.from, c.to, c.boxes, c.outputMode), c.text);
    // An end without a date yields no value at all, unlike the empty text for no ticked boxes.
    EXPECT_EQ(DifferenceText(Day(2012, 1, 1), DateTimerEngine{}, Boxes({3}), 1), std::nullopt);
}

// Samoa skipped Friday 30 December 2011: the difference counts local dates,
// as adding does, so 24 December 2011 to 7 January 2012 is 14 days, two
// weeks (13 days of elapsed time); by hand on the calendar.
TEST_F(ArithmeticTest, DifferenceAcrossSamoasSkippedDayCountsCalendarDays) {
    // Replaces the fixture's London zone until this test ends.
    foundation::ScopedSystemTimeZone apia{*foundation::TimeZone::named("Pacific/Apia")};
    const struct {
        DateTimerEngine from, to;
        std::array<bool, kDifferenceBoxCount> boxes;
        const char* text;
    } cases[] = {
        {Day(2011, 12, 24), Day(2012, 1, 7), Boxes({3}), "14 Days"},
        {Day(2011, 12, 24), Day(2012, 1, 7), Boxes({2, 3}), "2 Weeks, 0 Day"},
        {Day(2011, 12, 29), Day(2011, 12, 31), Boxes({3, 4}), "2 Days, 0 Hour"},
        {Day(2012, 1, 7), Day(2011, 12, 24), Boxes({3}), "-14 Days"},
    };
    for (const auto& c : cases) EXPECT_EQ(DifferenceText(c.from, c.to, c.boxes, 1), c.text);
}

TEST_F(ArithmeticTest, TimesJoinTheirDates) {
    DateTimerEngine from = Day(2012, 1, 1), to = Day(2012, 1, 1);
    to.m_iHour = 5, to.m_iMin = 6, to.m_iSec = 7;
    EXPECT_EQ(DifferenceText(from, to, Boxes({4, 5, 6}), 1), "5 Hours, 6 Minutes, 7 Seconds");
}

}  // namespace
