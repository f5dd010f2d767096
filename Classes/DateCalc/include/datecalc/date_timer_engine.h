// The date module's shared layer: a holder of year, month, day, hour, minute
// and second with conversions to and from dates, and the helpers every date
// page uses to split, format and compare dates, group digit strings and
// order event lists.
//
//   DateTimerEngine e;
//   e.setElementDate(picked);                  // year, month, day (device zone)
//   e.setElementTime(picked, Use24HourClock);  // hour 0-23, minute, second
//   foundation::Date start = e.getDate(2);     // date and time together
//   std::string t = e.getStringTime(false);    // "07:05:09 PM"
//
// Zone-shifted dates (the world clock's convention): a point in time whose
// reading in GMT equals the wall clock of a city. The functions that take a
// zone read and build such dates.
//
// Everything goes through foundation's calendar (no arithmetic on raw
// seconds) and reads "now" from foundation::currentClock(). Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/run_loop.h"
#include "foundation/time_zone.h"
#include "foundation/value.h"

// 0 count-down, 1 count-up.
enum CounterMode : int { kCounterModeDown = 0, kCounterModeUp = 1 };

// ---- process-wide values of the date module --------------------------------

// The module shows a 24-hour clock; taken when the module builds its view.
extern bool Use24HourClock;
// The contents of "DateCalcSetting.plist", loaded by the module controller.
extern std::optional<foundation::Dictionary> DateCalcSettingsDictionary;
// Sets `key` and, when its value changed, hands the file to the disk worker
// at once (the event lists go the same way, so a list and the counter's
// choice in it are written together).
void KeepDateCalcSetting(std::string_view key, foundation::Value value);
// The shared picker is showing a world-clock city.
extern bool PickerServesWorldClock;
// The clock skins: a random skin per clock, else skin number ClockSkinIndex.
extern bool RandomClockSkin;
extern int ClockSkinIndex;

// ---- the component holder -----------------------------------------------------

class DateTimerEngine {
public:
    int m_iYear = 0, m_iMonth = 0, m_iDay = 0;
    int m_iHour = 0, m_iMin = 0, m_iSec = 0;
    int m_iDayOfWeek = 0;

    // Year to second back to 0; the day of week stays.
    void reset();
    // Any of year, month, day is set.
    bool checkDateIsValid() const;
    bool hasTime() const { return m_iHour != 0 || m_iMin != 0 || m_iSec != 0; }
    int getHour() const { return m_iHour; }
    int getMin() const { return m_iMin; }
    int getSecond() const { return m_iSec; }

    void setElementDate(foundation::Date date);
    void setElementTime(foundation::Date date, bool use24Hour);
    void setElementDateTimeZone(foundation::Date shifted, const foundation::TimeZone& zone);
    void setElementTimeWithTimeZone(foundation::Date shifted, bool use24Hour, const foundation::TimeZone& zone);

    // part 0 the date, 1 the time, 2 both. Part 0 without a date and part 1
    // without a time give now.
    foundation::Date getDate(int part) const;
    // The zone-shifted date of the six fields read as wall-clock time in `zone`.
    foundation::Date getDateForTimeZone(const foundation::TimeZone& zone) const;

    // The fields as "hh:mm:ss", with " AM"/" PM" in the 12-hour form:
    // midnight "12:..:.. AM", noon "12:..:.. PM", 13-23 as 1-11 PM, as the
    // formatted times read.
    std::string getStringTime(bool use24Hour) const;
    static std::string getStringTimer(bool use24Hour, foundation::Date date);
    static std::string getStringDate(int order, foundation::Date date);
    static std::string getStringDateTimeZone(int order, foundation::Date shifted, const foundation::TimeZone& zone);

    // The point in time whose wall clock in `zone` reads `shifted` (read in
    // GMT). A reading that occurs twice is the later instant; a skipped one
    // lands after the change.
    static foundation::Date instantOfShifted(foundation::Date shifted, const foundation::TimeZone& zone);
    // A zone-shifted date of `from` as the zone-shifted date of `to` at the
    // same instant.
    static foundation::Date convertDate(foundation::Date date, const foundation::TimeZone& from,
                                        const foundation::TimeZone& to);
};

// ---- helpers -----------------------------------------------------------------

foundation::Date CurrentDate();
// A repeating one-second timer on the main loop whose fires fall as the wall
// clock's seconds turn (read as CurrentDate reads them), so a face showing
// the time changes with the system clock whenever it was built. When given,
// `secondBegan` gets the monotonic time at which the current second began.
foundation::TimerId StartWallSecondTimer(std::function<void()> tick, double* secondBegan = nullptr);
int GetYearOfDate(foundation::Date date);
int CompareDates(foundation::Date a, foundation::Date b);
std::string GetShortWeekdayName(foundation::Date date);
std::string GetFullWeekdayName(foundation::Date date);
std::string GetShortWeekdayNameInZone(foundation::Date shifted, const foundation::TimeZone& zone);
// "HH:mm:ss" or "hh:mm:ss a" with "AM"/"PM".
std::string FormatTime(foundation::Date date, bool use24Hour);
// "MM/dd/yyyy" for a non-zero order, "dd/MM/yyyy" for 0.
std::string FormatDate(int order, foundation::Date date);
// [day of week, day, month, year] as texts.
std::vector<std::string> SplitDate(foundation::Date date);
std::vector<std::string> SplitDateInZone(foundation::Date shifted, const foundation::TimeZone& zone);
// [hour "00"-"23", minute, second], or in the 12-hour form the "hh" hour and
// "AM"/"PM" as a fourth item.
std::vector<std::string> SplitTime(foundation::Date date, bool use24Hour);
// [hour 0-23, minute, second] (plus "AM"/"PM" in the 12-hour form).
std::vector<std::string> SplitTimeInZone24(foundation::Date shifted, bool use24Hour, const foundation::TimeZone& zone);
std::string FormatHMS(int hour, int minute, int second);
// The device's short time pattern has no AM/PM field.
bool IsClock24Hour();

// The value of "Setting_OutputMode" (1 while there are no settings).
int CurrentOutputMode();
// "." for output mode 0, " " for 2, "," otherwise.
std::string GetGroupSeparator();
std::string InsertGroupSeparators(const std::string& digits, const std::string& separator);

// ---- event lists -----------------------------------------------------------------

inline constexpr const char* kEventNameKey = "Name Event";
inline constexpr const char* kEventTimeKey = "Time Event";
inline constexpr const char* kEventSoundKey = "NameSoundEvent";
inline constexpr const char* kEventBackgroundKey = "BackroundEvent";
inline constexpr const char* kDefaultAlarmSound = "alarm-01.aiff";

// The event's "Time Event", if it is a date.
std::optional<foundation::Date> EventTime(const foundation::Value& event);
// Count-up: the date is now or later; count-down: now or earlier.
bool IsEventDateOutsideMode(foundation::Date date, int mode, foundation::Date now);
bool IsEventDateOutsideMode(foundation::Date date, int mode);
// Countable events first, then the others, each by date; undated last.
int CompareEventsByTime(const foundation::Value& a, const foundation::Value& b, int mode, foundation::Date now);
// A new array in that order. "Now" is read once, and equal events keep
// their order, so one sort never sees an event on both sides of now.
foundation::Array SortEventsByTime(const foundation::Array& events, int mode);
// The first event undated or not earlier than `date`; -1 when none.
int FindFirstEventFromDate(const foundation::Array& events, foundation::Date date);
// The last undated event; -1 when none.
int FindLastUndatedEvent(const foundation::Array& events);
