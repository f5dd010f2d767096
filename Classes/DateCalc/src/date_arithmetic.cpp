#include "datecalc/date_arithmetic.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/calendar.h"
#include "foundation/time_zone.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"

namespace {

constexpr std::int64_t kIntMax = 2147483647;

std::int64_t AmountValue(const std::string& text, int outputMode) {
    if (text.empty()) return 0;
    return std::strtoll(stringByRemovingSeperator(text, outputMode).c_str(), nullptr, 10);
}

std::optional<foundation::Date> YearStart(int year) {
    foundation::DateComponents c;
    c.year = year;
    c.month = 1;
    c.day = 1;
    return foundation::Calendar().dateFromComponents(c);
}

}  // namespace

int AmountTextLimit(int field) {
    static constexpr int kLimits[kAmountFieldCount] = {4, 5, 8, 8, 10, 12, 14};
    return field >= 0 && field < kAmountFieldCount ? kLimits[field] : 0;
}

AddSubtractResult CalculateAddSubtract(foundation::Date start, const std::array<std::string, kAmountFieldCount>& amounts,
                                       bool subtract, int outputMode, bool use24Hour) {
    bool any = false;
    for (const auto& a : amounts) any = any || !a.empty();
    if (!any) return {};

    const std::int64_t sign = subtract ? -1 : 1;
    std::int64_t v[kAmountFieldCount];
    for (int i = 0; i < kAmountFieldCount; ++i) v[i] = AmountValue(amounts[static_cast<std::size_t>(i)], outputMode);

    // Amounts beyond the calendar's int fields travel as whole days and weeks.
    std::int64_t dayCarry = 0, weekCarry = 0;
    if (v[kAmountSeconds] >= kIntMax) dayCarry += v[kAmountSeconds] / 86400, v[kAmountSeconds] %= 86400;
    if (v[kAmountMinutes] >= kIntMax) dayCarry += v[kAmountMinutes] / 1440, v[kAmountMinutes] %= 1440;
    if (v[kAmountHours] >= kIntMax) dayCarry += v[kAmountHours] / 24, v[kAmountHours] %= 24;
    std::int64_t days = dayCarry + v[kAmountDays];
    if (days >= kIntMax) weekCarry = days / 7, days %= 7;

    foundation::DateComponents c;
    c.year = static_cast<int>(v[kAmountYears] * sign);
    c.month = static_cast<int>(v[kAmountMonths] * sign);
    c.week = static_cast<int>((v[kAmountWeeks] + weekCarry) * sign);
    c.day = static_cast<int>(days * sign);
    c.hour = static_cast<int>(v[kAmountHours] * sign);
    c.minute = static_cast<int>(v[kAmountMinutes] * sign);
    c.second = static_cast<int>(v[kAmountSeconds] * sign);

    const AddSubtractResult outOfRange{kOutOfRangeMessage, true};
    if (*c.year < 0 && GetYearOfDate(start) + *c.year < 0) return outOfRange;
    const auto result = foundation::Calendar().dateByAddingComponents(c, start);
    const auto first = YearStart(1), beyond = YearStart(6001);
    if (!result || !first || !beyond || *result < *first || !(*result < *beyond)) return outOfRange;
    return {GetFullWeekdayName(*result) + ", " + FormatDate(outputMode, *result) + ", " + FormatTime(*result, use24Hour),
            false};
}

std::optional<std::string> DifferenceText(const DateTimerEngine& from, const DateTimerEngine& to,
                                          const std::array<bool, kDifferenceBoxCount>& ticked, int outputMode,
                                          const DifferenceUnitWords& words) {
    if (!from.checkDateIsValid() || !to.checkDateIsValid()) return std::nullopt;
    using foundation::CalendarUnit;
    struct Unit {
        CalendarUnit unit;
        std::optional<std::int64_t> foundation::DateComponents::*field;
    };
    static const Unit kUnits[7] = {
        {CalendarUnit::Year, &foundation::DateComponents::year},
        {CalendarUnit::Month, &foundation::DateComponents::month},
        {CalendarUnit::Week, &foundation::DateComponents::week},
        {CalendarUnit::Day, &foundation::DateComponents::day},
        {CalendarUnit::Hour, &foundation::DateComponents::hour},
        {CalendarUnit::Minute, &foundation::DateComponents::minute},
        {CalendarUnit::Second, &foundation::DateComponents::second},
    };

    auto moment = [](const DateTimerEngine& e, int extraDays) {
        foundation::DateComponents c;
        c.year = e.m_iYear;
        c.month = e.m_iMonth;
        c.day = e.m_iDay + extraDays;
        c.hour = e.m_iHour;
        c.minute = e.m_iMin;
        c.second = e.m_iSec;
        return foundation::Calendar().dateFromComponents(c);
    };
    const auto a = moment(from, 0);
    const auto b = moment(to, ticked[kIncludeEndDateBox] ? 1 : 0);
    if (!a || !b) return std::nullopt;

    unsigned flags = 0;
    for (int i = 0; i < 7; ++i)
        if (ticked[static_cast<std::size_t>(i)]) flags |= static_cast<unsigned>(kUnits[i].unit);
    const CalendarUnit units = flags ? static_cast<CalendarUnit>(flags) : foundation::kAllDifferenceUnits;
    const auto counts = foundation::Calendar().components(units, *a, *b);

    std::string text;
    for (int i = 0; i < 7; ++i) {
        if (!ticked[static_cast<std::size_t>(i)]) continue;
        const std::int64_t n = (counts.*kUnits[i].field).value_or(0);
        char number[64];
        std::snprintf(number, sizeof number, "%.f", static_cast<double>(n));
        std::string part = stringByAddingSeperator(number, outputMode, SettingCode::kBaseDecimal) + " " +
                           (n >= -1 && n <= 1 ? words.singular : words.plural)[static_cast<std::size_t>(i)];
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

bool DayChangeBetween(const DateTimerEngine& from, const DateTimerEngine& to) {
    if (!from.checkDateIsValid() || !to.checkDateIsValid()) return false;
    const auto moment = [](const DateTimerEngine& e) {
        foundation::DateComponents c;
        c.year = e.m_iYear, c.month = e.m_iMonth, c.day = e.m_iDay;
        c.hour = e.m_iHour, c.minute = e.m_iMin, c.second = e.m_iSec;
        return foundation::Calendar().dateFromComponents(c);
    };
    const auto a = moment(from), b = moment(to);
    if (!a || !b) return false;
    // Daylight saving moves the clocks by an hour or two; a day skipped or
    // repeated moves them by about a day.
    const foundation::TimeZone zone = foundation::Calendar().timeZone();
    return std::abs(zone.offsetFromGMT(*b) - zone.offsetFromGMT(*a)) >= 12 * 3600;
}
