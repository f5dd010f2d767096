/*
 * Checks date formatting, parsing and locale data against one fixed instant, noon UTC on a Monday,
 * so that each expected string can be worked out by hand. Pattern, locale and zone are passed in
 * explicitly, which keeps the results independent of the machine's settings. Where the defaults
 * themselves are under test, scoped objects put a known locale or zone in place first.
 */
#include "foundation/date_formatter.h"

#include <gtest/gtest.h>

#include "foundation/calendar.h"

using namespace foundation;

namespace {

// 2013-07-01 12:00:00 UTC, a Monday.
constexpr double kNoon = 1372680000;

TEST(DateFormatterTest, NoonIsPmAndMidnightHalfPastIsAm) {
    DateFormatter f("hh:mm:ss a", Locale("en_US"), TimeZone::gmt());
    f.setAMSymbol("AM");
    f.setPMSymbol("PM");
    EXPECT_EQ(f.format(Date{kNoon}), "12:00:00 PM");
    // 11.5 hours before noon is 00:30; the pattern's "hh" counts 12, 1, 2 and so on, so hour 0
    // must come out as 12 and not 00.
    EXPECT_EQ(f.format(Date{kNoon - 11.5 * 3600}), "12:30:00 AM");
    EXPECT_EQ(f.format(Date{kNoon + 3600 + 1800}), "01:30:00 PM");
}

// The symbols are set by hand, so the expected text does not depend on what Vietnamese locale data
// holds for them.
TEST(DateFormatterTest, AmPmSymbolsCanBeSetInAnyLocale) {
    DateFormatter f("hh:mm a", Locale("vi_VN"), TimeZone::gmt());
    f.setAMSymbol("AM");
    f.setPMSymbol("PM");
    EXPECT_EQ(f.amSymbol(), "AM");
    EXPECT_EQ(f.format(Date{kNoon}), "12:00 PM");
}

TEST(DateFormatterTest, FixedPatternsInAGivenZone) {
    const Date d{kNoon};
    struct Case {
        const char* pattern;
        const char* zone;
        const char* expected;
    } cases[] = {
        {"MM/dd/yyyy", "GMT", "07/01/2013"},
        {"dd/MM/yyyy", "GMT", "01/07/2013"},
        {"HH:mm", "Asia/Kolkata", "17:30"},
        {"HH/mm/ss", "America/New_York", "08/00/00"},
        {"yyyy", "Pacific/Kiritimati", "2013"},
        {"EEEE", "GMT", "Monday"},
        {"EE", "GMT", "Mon"},
        {"e/dd/MM/yyyy", "GMT", "2/01/07/2013"},  // en_US weeks start on Sunday
    };
    // Each zone name is looked up and dereferenced unchecked, so a row added here needs a zone
    // that exists. New York is at UTC-4 in July, hence 08; Kiritimati is at UTC+14, already 2 July
    // but still 2013.
    for (const Case& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern, Locale("en_US"), *TimeZone::named(c.zone)).format(d), c.expected)
            << c.pattern << " " << c.zone;
    // In Germany weeks start on Monday.
    EXPECT_EQ(DateFormatter("e", Locale("de_DE"), TimeZone::gmt()).format(d), "1");
}

TEST(DateFormatterTest, NamedAndFixedZonesShowTheSameInstantAlike) {
    const Date d{kNoon};
    EXPECT_EQ(DateFormatter("HH:mm", Locale("en_US"), *TimeZone::named("Asia/Kolkata")).format(d),
              DateFormatter("HH:mm", Locale("en_US"), TimeZone::fixedOffset(19800)).format(d));
}

// The one-hour offset has to cancel out: applied only when writing or only when reading, it would
// leave the result 3600 seconds off. The pattern has no fractions, so only whole seconds such as
// kNoon survive the round trip.
TEST(DateFormatterTest, ParsesWhatItWrites) {
    DateFormatter f("yyyy-MM-dd HH:mm:ss", Locale("en_US"), TimeZone::fixedOffset(3600));
    EXPECT_EQ(f.parse(f.format(Date{kNoon}))->secondsSince1970, kNoon);
    EXPECT_FALSE(f.parse("not a date"));
}

TEST(DateFormatterTest, StylesFollowTheLocale) {
    const Date d{kNoon};
    EXPECT_EQ(DateFormatter::withStyles(DateStyle::Medium, DateStyle::None, Locale("en_US"), TimeZone::gmt())
                  .format(d),
              "Jul 1, 2013");
    EXPECT_EQ(DateFormatter::withStyles(DateStyle::None, DateStyle::Short, Locale("de_DE"), TimeZone::gmt())
                  .format(d),
              "12:00");
}

// Thai locales default to the Buddhist calendar, in which this year would read 2556.
TEST(DateFormatterTest, GregorianEvenWhereTheLocalePrefersAnotherCalendar) {
    EXPECT_EQ(DateFormatter("yyyy", Locale("th_TH"), TimeZone::gmt()).format(Date{kNoon}), "2013");
}

TEST(DateFormatterTest, DefaultsFollowTheInjectedLocaleAndZone) {
    ScopedCurrentLocale german(Locale("de_DE"));
    ScopedSystemTimeZone tokyo(*TimeZone::named("Asia/Tokyo"));
    // Tokyo is nine hours ahead of UTC, so noon becomes 21:00 on the same Monday.
    EXPECT_EQ(DateFormatter("HH:mm EEEE").format(Date{kNoon}), "21:00 Montag");
}

TEST(LocaleTest, ShortTimeStyleGroupingAndDecimalSeparators) {
    struct Case {
        const char* id;
        bool twelveHour;
        const char* grouping;
        const char* decimal;
    } cases[] = {
        {"en_US", true, ",", "."},
        {"de_DE", false, ".", ","},
        {"en_GB", false, ",", "."},
    };
    for (const Case& c : cases) {
        Locale locale(c.id);
        EXPECT_EQ(locale.shortTimePattern().find('a') != std::string::npos, c.twelveHour) << c.id;
        EXPECT_EQ(locale.groupingSeparator(), c.grouping) << c.id;
        EXPECT_EQ(locale.decimalSeparator(), c.decimal) << c.id;
    }
    EXPECT_EQ(Locale("en_US").amSymbol(), "AM");
    EXPECT_EQ(Locale("en_US").pmSymbol(), "PM");
}

TEST(LocaleTest, CurrentCanBeInjected) {
    {
        ScopedCurrentLocale swiss(Locale("de_CH"));
        EXPECT_EQ(Locale::current().identifier(), "de_CH");
    }
    // Holds only if the process itself does not run under de_CH.
    EXPECT_NE(Locale::current().identifier(), "de_CH");
}

}  // namespace
