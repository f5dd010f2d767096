// The Gregorian calendar: dates from components, components of dates, adding
// components, and differences counted in the units the caller picks.
//
//   foundation::Calendar cal;                              // device zone
//   foundation::DateComponents c; c.year = 2012; c.month = 1; c.day = 31;
//   auto jan31 = cal.dateFromComponents(c);
//   foundation::DateComponents oneMonth; oneMonth.month = 1;
//   auto feb29 = cal.dateByAddingComponents(oneMonth, *jan31);   // 29 Feb 2012
//   auto diff = cal.components(CalendarUnit::Day | CalendarUnit::Hour, a, b);
//
// Differences are greedy, largest unit first: each unit takes as many whole
// steps as fit, the rest goes to the smaller units. Months end where they end:
// adding a month to 31 January gives the last day of February.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "foundation/value.h"

namespace foundation {

enum class CalendarUnit : unsigned {
    Year = 1u << 0,
    Month = 1u << 1,
    Week = 1u << 2,
    Day = 1u << 3,
    Hour = 1u << 4,
    Minute = 1u << 5,
    Second = 1u << 6,
    Weekday = 1u << 7,  // 1 Sunday ... 7 Saturday; only when splitting a date
};
constexpr CalendarUnit operator|(CalendarUnit a, CalendarUnit b) {
    return static_cast<CalendarUnit>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasUnit(CalendarUnit set, CalendarUnit unit) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(unit)) != 0;
}
constexpr CalendarUnit kAllDifferenceUnits = CalendarUnit::Year | CalendarUnit::Month |
                                             CalendarUnit::Week | CalendarUnit::Day |
                                             CalendarUnit::Hour | CalendarUnit::Minute |
                                             CalendarUnit::Second;

// Unset fields are absent (nullopt).
struct DateComponents {
    std::optional<std::int64_t> year, month, week, day, hour, minute, second, weekday;
    bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
    // Gregorian, in the device zone and locale.
    Calendar();
    explicit Calendar(TimeZone zone, Locale locale = Locale::current());

    const TimeZone& timeZone() const { return zone_; }
    void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }

    // The instant at which the calendar's zone shows these fields. Unset date
    // fields default to 1 January of year 1, unset time fields to 0; values
    // beyond their range carry over (day 32 of January is 1 February).
    // nullopt when the result lies outside the calendar's range.
    std::optional<Date> dateFromComponents(const DateComponents& components) const;
    // The requested fields of `date` in the calendar's zone.
    DateComponents components(CalendarUnit units, Date date) const;
    // Adds the set fields, year first, down to seconds; each may be up to
    // INT_MAX in size either way. nullopt when the result leaves the range.
    std::optional<Date> dateByAddingComponents(const DateComponents& components, Date date) const;
    // Counts from `from` to `to` in the requested units, largest first;
    // negative (or zero) when `to` is earlier. Weekday is ignored here.
    DateComponents components(CalendarUnit units, Date from, Date to) const;

private:
    TimeZone zone_;
    Locale locale_;
};

}  // namespace foundation
