/*
 * Does the day arithmetic behind the rhythms: two dates become a count of local calendar days, the
 * count becomes a phase within a period, and the phase a percentage. dateForDayCount() goes the
 * other way, from a count back to a date.
 */
#include "biorhythm/bio_cycles.h"

#include "foundation/calendar.h"

namespace biorhythm {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // January and February count as the end of the year before, which puts the leap day last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t localDayNumber(const foundation::Calendar& calendar, foundation::Date date) {
    using foundation::CalendarUnit;
    const auto c = calendar.components(CalendarUnit::Year | CalendarUnit::Month | CalendarUnit::Day, date);
    return daysFromCivil(c.year.value_or(1970), c.month.value_or(1), c.day.value_or(1));
}

}  // namespace

int cycleIndexOfPeriod(int period) {
    for (std::size_t i = 0; i < kBioCycles.size(); ++i)
        if (kBioCycles[i].period == period) return static_cast<int>(i);
    return -1;
}

int cyclePhase(int dayCount, int period) {
    if (period <= 0) return 0;
    // The remainder of a negative count is negative in C++: -1 with period 23 gives -1, moved up
    // to 22.
    const int r = dayCount % period;
    return r < 0 ? r + period : r;
}

// Two parabolas stand in for a sine wave. With period 28, phase 0 gives 50, 7 gives 100, 14 gives
// 50 and 21 gives 0.
float cyclePercentage(int dayCount, int period) {
    if (period <= 0) return 50.0f;
    const auto m = static_cast<float>(cyclePhase(dayCount, period));
    const float p = static_cast<float>(period);
    const float q = p / 4.0f;
    if (m <= p / 2.0f) {
        const float t = (m - q) / q;
        return 100.0f - 50.0f * t * t;
    }
    const float t = (m - 3.0f * q) / q;
    return 50.0f * t * t;
}

int getDaysWithToDate(foundation::Date from, foundation::Date to) {
    const foundation::Calendar calendar;
    const std::int64_t days = localDayNumber(calendar, to) - localDayNumber(calendar, from);
    // Clamped so that the 64-bit difference fits an int.
    constexpr std::int64_t kLimit = 2'000'000'000;
    return static_cast<int>(days < -kLimit ? -kLimit : days > kLimit ? kLimit : days);
}

foundation::Date dateForDayCount(foundation::Date birthday, int dayCount) {
    foundation::DateComponents step;
    step.day = dayCount;
    if (auto date = foundation::Calendar().dateByAddingComponents(step, birthday)) return *date;
    // If the calendar cannot give a date, days of 86,400 seconds are added instead.
    return foundation::Date{birthday.secondsSince1970 + dayCount * 86400.0};
}

}  // namespace biorhythm
