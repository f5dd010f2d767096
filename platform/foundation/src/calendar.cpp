#include "foundation/calendar.h"

#include <unicode/gregocal.h>

#include <cmath>
#include <limits>
#include <memory>

#include "icu_support.h"

namespace foundation {

namespace {

// The calendar's range: ICU keeps dates within about 5.8 million years of
// 1970. Amounts are checked against it before any arithmetic, so a request of
// INT_MAX years fails cleanly instead of overflowing inside the calendar.
constexpr double kMaxYears = 5'800'000;
constexpr double kMaxMillis = 183'882'168'921'600'000.0;

struct FieldStep {
    std::optional<std::int64_t> DateComponents::*member;
    UCalendarDateFields field;
    double approximateDays;  // one step's length, for the range check
};

// Largest first: the order in which components are added and differences taken.
constexpr FieldStep kCalendarSteps[] = {
    {&DateComponents::year, UCAL_YEAR, 365.25},
    {&DateComponents::month, UCAL_MONTH, 30.44},
    {&DateComponents::week, UCAL_WEEK_OF_YEAR, 7},
    {&DateComponents::day, UCAL_DATE, 1},
};

struct FixedStep {
    std::optional<std::int64_t> DateComponents::*member;
    CalendarUnit unit;
    double millis;
};

constexpr FixedStep kFixedSteps[] = {
    {&DateComponents::hour, CalendarUnit::Hour, 3'600'000.0},
    {&DateComponents::minute, CalendarUnit::Minute, 60'000.0},
    {&DateComponents::second, CalendarUnit::Second, 1'000.0},
};

constexpr CalendarUnit kCalendarUnits[] = {CalendarUnit::Year, CalendarUnit::Month,
                                           CalendarUnit::Week, CalendarUnit::Day};

std::unique_ptr<icu::Calendar> makeCalendar(const TimeZone& zone, const Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto cal = makeGregorianCalendar(toIcuLocale(locale), status);
    if (U_FAILURE(status)) return nullptr;
    cal->setTimeZone(*zone.impl().zone);
    cal->setLenient(true);
    return cal;
}

bool withinRange(double millis) { return std::isfinite(millis) && std::abs(millis) <= kMaxMillis; }

}  // namespace

Calendar::Calendar() : Calendar(TimeZone::system(), Locale::current()) {}

Calendar::Calendar(TimeZone zone, Locale locale) : zone_(std::move(zone)), locale_(std::move(locale)) {}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& c) const {
    auto cal = makeCalendar(zone_, locale_);
    if (!cal) return std::nullopt;
    // The fields are set one by one as plain values; huge ones are refused
    // because the calendar keeps fields in 32 bits.
    const std::pair<std::optional<std::int64_t>, std::int64_t> fields[] = {
        {c.year, 1}, {c.month, 1}, {c.day, 1}, {c.hour, 0}, {c.minute, 0}, {c.second, 0}};
    for (const auto& [value, fallback] : fields) {
        const std::int64_t v = value.value_or(fallback);
        if (v > std::numeric_limits<std::int32_t>::max() / 2 ||
            v < std::numeric_limits<std::int32_t>::min() / 2)
            return std::nullopt;
    }
    if (std::abs(static_cast<double>(c.year.value_or(1))) > kMaxYears) return std::nullopt;
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, static_cast<int32_t>(c.year.value_or(1)));
    cal->set(UCAL_MONTH, static_cast<int32_t>(c.month.value_or(1) - 1));
    cal->set(UCAL_DATE, static_cast<int32_t>(c.day.value_or(1)));
    cal->set(UCAL_HOUR_OF_DAY, static_cast<int32_t>(c.hour.value_or(0)));
    cal->set(UCAL_MINUTE, static_cast<int32_t>(c.minute.value_or(0)));
    cal->set(UCAL_SECOND, static_cast<int32_t>(c.second.value_or(0)));
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = cal->getTime(status);
    if (U_FAILURE(status) || !withinRange(millis)) return std::nullopt;
    return Date{millis / kMillisPerSecond};
}

DateComponents Calendar::components(CalendarUnit units, Date date) const {
    DateComponents out;
    auto cal = makeCalendar(zone_, locale_);
    const double millis = date.secondsSince1970 * kMillisPerSecond;
    if (!cal || !withinRange(millis)) return out;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(millis, status);
    auto get = [&](UCalendarDateFields f) -> std::optional<std::int64_t> {
        UErrorCode s = U_ZERO_ERROR;
        int32_t v = cal->get(f, s);
        return U_SUCCESS(s) ? std::optional<std::int64_t>(v) : std::nullopt;
    };
    if (U_FAILURE(status)) return out;
    if (hasUnit(units, CalendarUnit::Year)) out.year = get(UCAL_EXTENDED_YEAR);
    if (hasUnit(units, CalendarUnit::Month)) {
        out.month = get(UCAL_MONTH);
        if (out.month) *out.month += 1;
    }
    if (hasUnit(units, CalendarUnit::Week)) out.week = get(UCAL_WEEK_OF_YEAR);
    if (hasUnit(units, CalendarUnit::Day)) out.day = get(UCAL_DATE);
    if (hasUnit(units, CalendarUnit::Hour)) out.hour = get(UCAL_HOUR_OF_DAY);
    if (hasUnit(units, CalendarUnit::Minute)) out.minute = get(UCAL_MINUTE);
    if (hasUnit(units, CalendarUnit::Second)) out.second = get(UCAL_SECOND);
    if (hasUnit(units, CalendarUnit::Weekday)) out.weekday = get(UCAL_DAY_OF_WEEK);
    return out;
}

std::optional<Date> Calendar::dateByAddingComponents(const DateComponents& c, Date date) const {
    auto cal = makeCalendar(zone_, locale_);
    double millis = date.secondsSince1970 * kMillisPerSecond;
    if (!cal || !withinRange(millis)) return std::nullopt;
    // Refuse amounts that would leave the calendar's range on their own.
    double spanDays = 0;
    for (const auto& step : kCalendarSteps) {
        const auto& amount = c.*step.member;
        if (!amount) continue;
        const double days = std::abs(static_cast<double>(*amount)) * step.approximateDays;
        if (days > kMaxYears * 365.25 || *amount > std::numeric_limits<std::int32_t>::max() ||
            *amount < -std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        spanDays += days;
    }
    if (spanDays > kMaxYears * 365.25) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(millis, status);
    for (const auto& step : kCalendarSteps) {
        const auto& amount = c.*step.member;
        if (!amount || *amount == 0) continue;
        if (step.field == UCAL_YEAR || step.field == UCAL_MONTH) {
            cal->add(step.field, static_cast<int32_t>(*amount), status);
            continue;
        }
        // Days and weeks count on the local date, the wall time kept: ICU's
        // own add keeps the wall time only across changes shorter than a day,
        // so where a zone skipped a whole day (Samoa at the end of 2011) two
        // weeks would land on another weekday.
        const std::int64_t days = *amount * (step.field == UCAL_WEEK_OF_YEAR ? 7 : 1);
        const std::int64_t day = cal->get(UCAL_JULIAN_DAY, status) + days;
        if (day > std::numeric_limits<std::int32_t>::max() || day < std::numeric_limits<std::int32_t>::min())
            return std::nullopt;
        cal->set(UCAL_JULIAN_DAY, static_cast<int32_t>(day));
    }
    if (U_FAILURE(status)) return std::nullopt;
    millis = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    // Hours, minutes and seconds are fixed lengths of time: exact arithmetic
    // on the instant, whatever daylight saving does to the wall clock.
    for (const auto& step : kFixedSteps) {
        const auto& amount = c.*step.member;
        if (amount) millis += static_cast<double>(*amount) * step.millis;
    }
    if (!withinRange(millis)) return std::nullopt;
    return Date{millis / kMillisPerSecond};
}

DateComponents Calendar::components(CalendarUnit units, Date from, Date to) const {
    DateComponents out;
    auto cal = makeCalendar(zone_, locale_);
    const double fromMillis = from.secondsSince1970 * kMillisPerSecond;
    const double toMillis = to.secondsSince1970 * kMillisPerSecond;
    if (!cal || !withinRange(fromMillis) || !withinRange(toMillis)) return out;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(fromMillis, status);
    // Calendar units: the calendar finds how many whole steps fit and moves
    // its position that far, so the next unit counts only what is left.
    for (std::size_t i = 0; i < std::size(kCalendarSteps); ++i) {
        if (!hasUnit(units, kCalendarUnits[i])) continue;
        const UCalendarDateFields field = kCalendarSteps[i].field;
        if (field == UCAL_YEAR || field == UCAL_MONTH) {
            UErrorCode s = U_ZERO_ERROR;
            const int32_t n = cal->fieldDifference(toMillis, field, s);
            out.*kCalendarSteps[i].member = U_SUCCESS(s) ? n : 0;
            continue;
        }
        // Weeks and days count local dates, as dateByAddingComponents adds
        // them: from 24 to 31 December 2011 in Samoa, which skipped the 30th,
        // is a week (six days of elapsed time).
        const std::int64_t length = field == UCAL_WEEK_OF_YEAR ? 7 : 1;
        UErrorCode s = U_ZERO_ERROR;
        auto target = makeCalendar(zone_, locale_);
        if (!target) continue;
        target->setTime(toMillis, s);
        const std::int64_t fromDay = cal->get(UCAL_JULIAN_DAY, s);
        const std::int64_t toDay = target->get(UCAL_JULIAN_DAY, s);
        if (U_FAILURE(s)) continue;
        std::int64_t n = (toDay - fromDay) / length;
        std::unique_ptr<icu::Calendar> moved;
        // The last whole step may overshoot by the time of day: one back.
        for (int tries = 0; tries < 3; ++tries) {
            moved.reset(cal->clone());
            UErrorCode m = U_ZERO_ERROR;
            moved->set(UCAL_JULIAN_DAY, static_cast<int32_t>(fromDay + n * length));
            const double at = moved->getTime(m);
            if (U_FAILURE(m)) break;
            if (n > 0 && at > toMillis) --n;
            else if (n < 0 && at < toMillis) ++n;
            else break;
        }
        if (moved) cal.reset(moved.release());
        out.*kCalendarSteps[i].member = n;
    }
    double position = cal->getTime(status);
    if (U_FAILURE(status)) position = fromMillis;
    // Fixed units: whole steps toward `to`, truncated toward zero.
    for (const auto& step : kFixedSteps) {
        if (!hasUnit(units, step.unit)) continue;
        const double n = std::trunc((toMillis - position) / step.millis);
        out.*step.member = static_cast<std::int64_t>(n);
        position += n * step.millis;
    }
    return out;
}

}  // namespace foundation
