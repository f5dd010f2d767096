// The sums of the add and subtract page and the differences of the
// difference page, without views.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "datecalc/date_timer_engine.h"
#include "foundation/value.h"

// The seven amounts, years to seconds.
enum AddSubtractField { kAmountYears, kAmountMonths, kAmountWeeks, kAmountDays, kAmountHours, kAmountMinutes, kAmountSeconds };
inline constexpr int kAmountFieldCount = 7;

// The longest text (separators included) a field takes before it ignores keys.
int AmountTextLimit(int field);

struct AddSubtractResult {
    std::string text;     // empty: nothing to show
    bool outOfRange = false;
};

inline constexpr const char* kOutOfRangeMessage = "The resulting date is out of supported range[1 - 6000]";

// `start` moved by the amounts (texts as shown, grouped by `outputMode`),
// added or (subtract) taken away, and written as "Weekday, date, time".
AddSubtractResult CalculateAddSubtract(foundation::Date start, const std::array<std::string, kAmountFieldCount>& amounts,
                                       bool subtract, int outputMode, bool use24Hour);

// The difference page's eight tick boxes: years ... seconds, then "count the
// end date as one more day".
inline constexpr int kDifferenceBoxCount = 8;
inline constexpr int kIncludeEndDateBox = 7;

// The seven units' names, years to seconds: singular (a count of -1, 0 or
// 1; of -1 or 1 alone in a language whose zero takes the plural, as
// German's "0 Tage") and plural.
struct DifferenceUnitWords {
    std::array<std::string, 7> singular{"Year", "Month", "Week", "Day", "Hour", "Minute", "Second"};
    std::array<std::string, 7> plural{"Years", "Months", "Weeks", "Days", "Hours", "Minutes", "Seconds"};
    bool zeroTakesPlural = false;
};

// Whether the language chosen now counts zero in the plural (its pack's
// "kZeroTakesPlural" of the date texts).
bool ZeroTakesPluralInLanguage();

// "1 Year, 2 Months, 5 Days" with the default words; nullopt while either
// date is unset.
std::optional<std::string> DifferenceText(const DateTimerEngine& from, const DateTimerEngine& to,
                                          const std::array<bool, kDifferenceBoxCount>& ticked, int outputMode,
                                          const DifferenceUnitWords& words = {});
// True when the device's zone skipped (or repeated) a whole day between the
// two moments, as Samoa skipped 30 December 2011: days and weeks then count
// calendar dates, not 24-hour spans, and the page says so.
bool DayChangeBetween(const DateTimerEngine& from, const DateTimerEngine& to);
