/*
 * Computes the date that lies some typed amounts before or after another, and words the difference
 * between two dates in the units the user ticked. Both ways fill DateComponents and leave the
 * calendar rules to foundation::Calendar. Number texts carry the separators of the output mode,
 * which are taken out before reading and put in again when writing. Input that gives no valid date
 * ends in an out-of-range result or an empty optional. A further check tells whether the zone's
 * clocks moved by about a day between two moments.
 */
#include "datecalc/date_arithmetic.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/calendar.h"
#include "foundation/time_zone.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"

namespace {

// An empty field counts as 0. The separators must go first, since strtoll stops at the first
// character that is not a digit: "1,000" would read as 1. A number too large for 64 bits is held
// at the limit of the type.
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
    // The position is the amount's field number; a field outside the table gets 0. For texts kept
    // to these limits the sum of seconds in CalculateAddSubtract fits 64 bits: even 14 digits
    // times 3600 stay below 3.6e17.
    static constexpr int kLimits[kAmountFieldCount] = {4, 5, 8, 8, 10, 12, 14};
    return field >= 0 && field < kAmountFieldCount ? kLimits[field] : 0;
}

AddSubtractResult CalculateAddSubtract(foundation::Date start, const std::array<std::string, kAmountFieldCount>& amounts,
                                       bool subtract, int outputMode, bool use24Hour) {
    // No text at all gives an empty result, which is not the same as a typed 0: that counts as
    // input and returns the start date in words.
    bool any = false;
    for (const auto& a : amounts) any = any || !a.empty();
    if (!any) return {};

    const std::int64_t sign = subtract ? -1 : 1;
    std::int64_t v[kAmountFieldCount];
    for (int i = 0; i < kAmountFieldCount; ++i) v[i] = AmountValue(amounts[static_cast<std::size_t>(i)], outputMode);

    // Hours, minutes and seconds are elapsed time at every size: they travel
    // together as seconds, split into hours and the seconds left over so that
    // each fits the calendar's fields. (Carried as calendar days instead, they
    // would keep the wall time across a change of daylight saving.)
    const std::int64_t elapsed = v[kAmountHours] * 3600 + v[kAmountMinutes] * 60 + v[kAmountSeconds];

    foundation::DateComponents c;
    c.year = v[kAmountYears] * sign;
    c.month = v[kAmountMonths] * sign;
    c.week = v[kAmountWeeks] * sign;
    c.day = v[kAmountDays] * sign;
    // The sign is applied after the split. 25 hours, 61 minutes and 5 seconds make 93665 seconds,
    // so 26 hours and 65 seconds are added, or -26 and -65 when subtracting.
    c.hour = elapsed / 3600 * sign;
    c.second = elapsed % 3600 * sign;

    const AddSubtractResult outOfRange{kOutOfRangeMessage, true};
    // Catches a year below 0 before the calendar is asked. From 2024, taking away 2025 years gives
    // -1 and stops here, while 2024 years give 0 and are left to the range test below. All amounts
    // share one sign, so the others cannot bring the year back.
    if (*c.year < 0 && GetYearOfDate(start) + *c.year < 0) return outOfRange;
    const auto result = foundation::Calendar().dateByAddingComponents(c, start);
    // The accepted range is half open: from the start of year 1 up to, but not including, the
    // start of year 6001.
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
    // Ties a calendar unit to the member that receives its count, so one loop can serve all units.
    struct Unit {
        CalendarUnit unit;
        std::optional<std::int64_t> foundation::DateComponents::*field;
    };
    // The order is shared with the first seven tick boxes and with the singular and plural words;
    // all are read with the same index.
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
    // Including the end date means measuring to the day after it: from the 1st to the 3rd is 2
    // days, and 3 with the box ticked. A 31st is passed as day 32, and the carry into the next
    // month is left to the calendar.
    const auto b = moment(to, ticked[kIncludeEndDateBox] ? 1 : 0);
    if (!a || !b) return std::nullopt;

    unsigned flags = 0;
    for (int i = 0; i < 7; ++i)
        if (ticked[static_cast<std::size_t>(i)]) flags |= static_cast<unsigned>(kUnits[i].unit);
    // With no unit ticked all are requested, but the loop below skips unticked ones, so the answer
    // is then an empty text and not an empty optional.
    const CalendarUnit units = flags ? static_cast<CalendarUnit>(flags) : foundation::kAllDifferenceUnits;
    const auto counts = foundation::Calendar().components(units, *a, *b);

    std::string text;
    for (int i = 0; i < 7; ++i) {
        if (!ticked[static_cast<std::size_t>(i)]) continue;
        const std::int64_t n = (counts.*kUnits[i].field).value_or(0);
        char number[64];
        // A 64-bit whole number takes at most 20 characters in this format, so the buffer is large
        // enough.
        std::snprintf(number, sizeof number, "%.f", static_cast<double>(n));
        // Both 1 and -1 take the singular and 2 takes the plural; 0 follows the language's own
        // rule in zeroTakesPlural.
        std::string part = stringByAddingSeperator(number, outputMode, SettingCode::kBaseDecimal) + " " +
                           ((n == 0 ? !words.zeroTakesPlural : n >= -1 && n <= 1) ? words.singular : words.plural)[static_cast<std::size_t>(i)];
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

bool DayChangeBetween(const DateTimerEngine& from, const DateTimerEngine& to) {
    // Dates that are not valid, or that the calendar cannot build, count as no change.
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
    // The absolute value makes the order of the two dates irrelevant. A move from -11 to +13 hours
    // is 86400 seconds and passes the limit of 43200; a summer time step of 3600 does not.
    return std::abs(zone.offsetFromGMT(*b) - zone.offsetFromGMT(*a)) >= 12 * 3600;
}

bool ZeroTakesPluralInLanguage() {
    // Only the text "1" switches the plural on; anything else keeps the singular for zero.
    return LanguageManager::shared().getText("kZeroTakesPlural", "DateCal", "0") == "1";
}
