#include "datecalc/date_timer_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/date_formatter.h"
#include "foundation/locale.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"

bool Use24HourClock = false;
std::optional<foundation::Dictionary> DateCalcSettingsDictionary;
bool PickerServesWorldClock = false;
bool RandomClockSkin = true;
int ClockSkinIndex = 5;

namespace {

using foundation::Date;
using foundation::TimeZone;

// The counters and clocks format several dates a second; a formatter costs
// far more to make than to use, so they are kept by pattern, locale and zone.
// Names of weekdays and months (`words`) are in the application's language,
// so a screen reads in one language whatever the device's locale; numeric
// fields keep the device's locale, whose week start the weekday numbers ("e")
// follow.
const foundation::DateFormatter& Formatter(const std::string& pattern, const TimeZone& zone, bool words = false) {
    static std::map<std::string, foundation::DateFormatter> cache;
    const foundation::Locale locale = words ? DateWordsLocale() : foundation::Locale::current();
    std::string key = pattern + '\x1f' + locale.identifier() + '\x1f' + zone.name();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() > 64) cache.clear();
    foundation::DateFormatter f(pattern, locale, zone);
    f.setAMSymbol("AM");
    f.setPMSymbol("PM");
    return cache.emplace(std::move(key), std::move(f)).first->second;
}

std::string Format(const std::string& pattern, Date date, const TimeZone& zone = TimeZone::system()) {
    return Formatter(pattern, zone).format(date);
}

// A weekday or month name, in the application's language.
std::string FormatWords(const std::string& pattern, Date date, const TimeZone& zone = TimeZone::system()) {
    return Formatter(pattern, zone, true).format(date);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

int ToInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

std::string TwoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, n <= 9 ? "0%d" : "%d", n);
    return buffer;
}

// 12-hour texts "hh" with "AM"/"PM" to hours 0-23.
int Hour24(const std::vector<std::string>& parts) {
    int hour = ToInt(parts[0]);
    if (parts.size() > 3) {
        if (parts[3] == "AM" && hour == 12) hour = 0;
        if (parts[3] == "PM" && hour != 12) hour += 12;
    }
    return hour;
}

}  // namespace

// ---------------------------------------------------------------- the engine

void DateTimerEngine::reset() { m_iYear = m_iMonth = m_iDay = m_iHour = m_iMin = m_iSec = 0; }

bool DateTimerEngine::checkDateIsValid() const { return m_iYear != 0 || m_iMonth != 0 || m_iDay != 0; }

void DateTimerEngine::setElementDate(Date date) {
    auto parts = SplitDate(date);
    if (parts.size() < 4) return;
    m_iDayOfWeek = ToInt(parts[0]);
    m_iDay = ToInt(parts[1]);
    m_iMonth = ToInt(parts[2]);
    m_iYear = ToInt(parts[3]);
}

void DateTimerEngine::setElementTime(Date date, bool use24Hour) {
    auto parts = SplitTime(date, use24Hour);
    if (parts.size() < 3) return;
    m_iHour = Hour24(parts);
    m_iMin = ToInt(parts[1]);
    m_iSec = ToInt(parts[2]);
}

void DateTimerEngine::setElementDateTimeZone(Date shifted, const TimeZone& zone) {
    auto parts = SplitDateInZone(shifted, zone);
    if (parts.size() < 4) return;
    m_iDayOfWeek = ToInt(parts[0]);
    m_iDay = ToInt(parts[1]);
    m_iMonth = ToInt(parts[2]);
    m_iYear = ToInt(parts[3]);
}

void DateTimerEngine::setElementTimeWithTimeZone(Date shifted, bool use24Hour, const TimeZone& zone) {
    auto parts = SplitTimeInZone24(shifted, use24Hour, zone);
    if (parts.size() < 3) return;
    m_iHour = ToInt(parts[0]);
    m_iMin = ToInt(parts[1]);
    m_iSec = ToInt(parts[2]);
}

Date DateTimerEngine::getDate(int part) const {
    if (part == 0 && !checkDateIsValid()) return CurrentDate();
    if (part == 1 && !hasTime()) return CurrentDate();
    foundation::DateComponents c;
    if (part == 0 || part == 2) {
        c.year = m_iYear;
        c.month = m_iMonth;
        c.day = m_iDay;
    }
    if (part == 1 || part == 2) {
        c.hour = m_iHour;
        c.minute = m_iMin;
        c.second = m_iSec;
    }
    return foundation::Calendar().dateFromComponents(c).value_or(CurrentDate());
}

Date DateTimerEngine::getDateForTimeZone(const TimeZone& zone) const {
    foundation::DateComponents c;
    c.year = m_iYear;
    c.month = m_iMonth;
    c.day = m_iDay;
    c.hour = m_iHour;
    c.minute = m_iMin;
    c.second = m_iSec;
    Date instant = foundation::Calendar(zone).dateFromComponents(c).value_or(CurrentDate());
    return convertDate(instant, TimeZone::gmt(), zone);
}

std::string DateTimerEngine::getStringTime(bool use24Hour) const {
    int hour = m_iHour;
    std::string suffix;
    if (!use24Hour) {
        // The form of every formatted time: noon "12 PM", midnight "12 AM".
        suffix = hour >= 12 ? " PM" : " AM";
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    return TwoDigits(hour) + ":" + TwoDigits(m_iMin) + ":" + TwoDigits(m_iSec) + suffix;
}

std::string DateTimerEngine::getStringTimer(bool use24Hour, Date date) { return FormatTime(date, use24Hour); }

std::string DateTimerEngine::getStringDate(int order, Date date) { return FormatDate(order, date); }

std::string DateTimerEngine::getStringDateTimeZone(int order, Date shifted, const TimeZone& zone) {
    return Format(order != 0 ? "MM/dd/yyyy" : "dd/MM/yyyy", convertDate(shifted, zone, TimeZone::gmt()), zone);
}

Date DateTimerEngine::instantOfShifted(Date shifted, const TimeZone& zone) {
    // The offsets in force a day either side of the wall time: every offset
    // that wall time can have (changes are months apart).
    const double wall = shifted.secondsSince1970;
    const int before = zone.offsetFromGMT(Date{wall - 86400 - zone.offsetFromGMT(Date{wall - 86400})});
    const int after = zone.offsetFromGMT(Date{wall + 86400 - zone.offsetFromGMT(Date{wall + 86400})});
    const auto fits = [&](int offset) { return zone.offsetFromGMT(Date{wall - offset}) == offset; };
    // A wall time read twice (clocks turned back) is its later instant; one
    // skipped (clocks turned forward) reads with the offset before the
    // change, landing after it. The calendar resolves wall times the same way.
    if (fits(before) && fits(after)) return Date{wall - std::min(before, after)};
    if (fits(after)) return Date{wall - after};
    if (fits(before)) return Date{wall - before};
    return Date{wall - before};
}

Date DateTimerEngine::convertDate(Date date, const TimeZone& from, const TimeZone& to) {
    // Through the instant: the offset of each zone is the one at the true
    // point in time, not at the shifted reading.
    const Date instant = instantOfShifted(date, from);
    return Date{instant.secondsSince1970 + to.offsetFromGMT(instant)};
}

// ---------------------------------------------------------------- helpers

Date CurrentDate() {
    // To the millisecond: a timer due on a whole second may read the clock a
    // hair before it, which would show the second that just ended.
    return Date{std::round(foundation::currentClock().wallTime() * 1000) / 1000};
}

foundation::TimerId StartWallSecondTimer(std::function<void()> tick, double* secondBegan) {
    // Started at 10.6 s and firing at 11.6 s, a face would show 10 for most
    // of second 11. Each fire falls a millisecond past the turn, so the clock
    // read at the fire lies inside the new second: a count-down's whole
    // seconds left drop as the second begins, not a second late.
    constexpr double kPastTheTurn = 0.001;
    const double wall = CurrentDate().secondsSince1970;
    const double intoSecond = wall - std::floor(wall);
    if (secondBegan) *secondBegan = foundation::currentClock().now() - intoSecond;
    auto& loop = foundation::RunLoop::main();
    const foundation::TimerId timer = loop.addRepeatingTimer(1.0, std::move(tick));
    loop.rescheduleTimer(timer, 1.0 - intoSecond + kPastTheTurn);
    return timer;
}

int GetYearOfDate(Date date) { return ToInt(Format("yyyy", date)); }

int CompareDates(Date a, Date b) { return a < b ? -1 : (b < a ? 1 : 0); }

std::string GetShortWeekdayName(Date date) { return FormatWords("EE", date); }

std::string GetFullWeekdayName(Date date) { return FormatWords("EEEE", date); }

std::string GetShortWeekdayNameInZone(Date shifted, const TimeZone& zone) {
    return FormatWords("EE", DateTimerEngine::convertDate(shifted, zone, TimeZone::gmt()), zone);
}

std::string FormatTime(Date date, bool use24Hour) { return Format(use24Hour ? "HH:mm:ss" : "hh:mm:ss a", date); }

std::string FormatDate(int order, Date date) { return Format(order != 0 ? "MM/dd/yyyy" : "dd/MM/yyyy", date); }

std::vector<std::string> SplitDate(Date date) { return Split(Format("e/dd/MM/yyyy", date), '/'); }

std::vector<std::string> SplitDateInZone(Date shifted, const TimeZone& zone) {
    return Split(Format("e/dd/MM/yyyy", DateTimerEngine::convertDate(shifted, zone, TimeZone::gmt()), zone), '/');
}

std::vector<std::string> SplitTime(Date date, bool use24Hour) {
    return Split(Format(use24Hour ? "HH/mm/ss" : "hh/mm/ss/a", date), '/');
}

std::vector<std::string> SplitTimeInZone24(Date shifted, bool use24Hour, const TimeZone& zone) {
    const Date instant = DateTimerEngine::convertDate(shifted, zone, TimeZone::gmt());
    const std::string text = Format(use24Hour ? "HH/mm/ss" : "hh/mm/ss/a", instant, zone);
    auto parts = Split(text, '/');
    if (parts.empty()) return parts;
    if (text.find("AM") != std::string::npos) {
        if (parts[0] == "12") parts[0] = "0";
    } else if (text.find("PM") != std::string::npos) {
        if (parts[0] != "12") parts[0] = std::to_string(ToInt(parts[0]) + 12);
    }
    return parts;
}

std::string FormatHMS(int hour, int minute, int second) {
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

bool IsClock24Hour() {
    // An "a" outside quoted text is the AM/PM field.
    const std::string pattern = foundation::Locale::current().shortTimePattern();
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') quoted = !quoted;
        else if (!quoted && c == 'a') return false;
    }
    return true;
}

int CurrentOutputMode() {
    if (!SettingsDictionary) return 1;
    return static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1));
}

std::string GetGroupSeparator() {
    switch (CurrentOutputMode()) {
        case 0: return ".";
        case 2: return " ";
        default: return ",";
    }
}

std::string InsertGroupSeparators(const std::string& digits, const std::string& separator) {
    if (digits.empty()) return {};
    const bool negative = digits[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    std::string result;
    int kept = 0;
    for (std::size_t i = digits.size(); i-- > first;) {
        const char c = digits[i];
        if (!separator.empty() && std::string(1, c) == separator) continue;
        if (kept > 0 && kept % 3 == 0) result.insert(0, separator);
        result.insert(result.begin(), c);
        ++kept;
    }
    return negative ? "-" + result : result;
}

// ---------------------------------------------------------------- event lists

std::optional<Date> EventTime(const foundation::Value& event) {
    const auto* dict = event.asDictionary();
    if (!dict) return std::nullopt;
    const auto* time = dict->get(kEventTimeKey).asDate();
    if (!time) return std::nullopt;
    return *time;
}

bool IsEventDateOutsideMode(Date date, int mode, Date now) {
    return mode == kCounterModeUp ? !(date < now) : !(now < date);
}

bool IsEventDateOutsideMode(Date date, int mode) { return IsEventDateOutsideMode(date, mode, CurrentDate()); }

int CompareEventsByTime(const foundation::Value& a, const foundation::Value& b, int mode, Date now) {
    const auto ta = EventTime(a), tb = EventTime(b);
    if (!ta && !tb) return 0;
    if (!ta) return 1;
    if (!tb) return -1;
    const bool fa = IsEventDateOutsideMode(*ta, mode, now);
    const bool fb = IsEventDateOutsideMode(*tb, mode, now);
    if (fa == fb) return CompareDates(*ta, *tb);
    return fa ? 1 : -1;
}

foundation::Array SortEventsByTime(const foundation::Array& events, int mode) {
    const Date now = CurrentDate();
    std::vector<foundation::Value> items(events.begin(), events.end());
    std::stable_sort(items.begin(), items.end(), [&](const foundation::Value& a, const foundation::Value& b) {
        return CompareEventsByTime(a, b, mode, now) < 0;
    });
    foundation::Array sorted;
    for (auto& item : items) sorted.append(std::move(item));
    return sorted;
}

int FindFirstEventFromDate(const foundation::Array& events, Date date) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto t = EventTime(events.at(i));
        if (!t || !(*t < date)) return static_cast<int>(i);
    }
    return -1;
}

int FindLastUndatedEvent(const foundation::Array& events) {
    for (std::size_t i = events.size(); i-- > 0;)
        if (!EventTime(events.at(i))) return static_cast<int>(i);
    return -1;
}
