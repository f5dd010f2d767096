/*
 * Keeps the lists of counted events, one property-list file for each counter mode, and does the
 * arithmetic and wording of the time between now and an event. LoadEventList reads a list, seeding
 * it afresh if the file was damaged, and hands it back sorted by time, while SaveEventList queues
 * it for the disk. ComputeSpan takes a span from the calendar, TickSpan then moves it one second
 * at a time, and the two Format functions turn it into text. The list rules at the end return row
 * numbers, so that a caller can keep its chosen row in step with rows that move.
 */
#include "datecalc/event_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/calendar.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"

// A mode other than kCounterModeUp counts as the countdown, here and in the rest of these
// functions.
std::filesystem::path EventFilePath(int mode) {
    return std::filesystem::path(foundation::appDataPath()) / (mode == kCounterModeUp ? kCountUpFile : kCountDownFile);
}

// An empty name is returned as it is, without a lookup.
std::string ShownEventName(const std::string& stored) {
    return stored.empty() ? stored : LanguageManager::shared().getText(stored, "SeedEvents", stored);
}

// Each mode has its own key, since a row number means something only within that mode's list.
const char* CurrentIndexKey(int mode) { return mode == kCounterModeUp ? kCurIndexCountupKey : kCurIndexCountdownKey; }

// True means a file is in place, whether it was there before or has just been written. An existing
// file is left as it is and its contents are not looked at, so seeding cannot overwrite the user's
// events. It follows that a damaged list gets new contents only once its file has been moved out
// of the way.
bool SeedEventFile(int mode) {
    const auto target = EventFilePath(mode);
    if (foundation::fileExists(target)) return true;
    foundation::createDirectories(target.parent_path());
    // The events keep their English names, the keys of the packs'
    // "SeedEvents": each screen says them in the language in force
    // (ShownEventName), whichever language the first start had.
    const std::string seed = (ResourcePath.empty() ? foundation::resourcePath() : ResourcePath) + "/" +
                             (mode == kCounterModeUp ? kCountUpSeedFile : kCountDownSeedFile);
    // An unreadable seed and a failed write both fall through to the one message below.
    const auto events = foundation::readArray(seed);
    // A failed copy leaves the counter with an empty list.
    if (events && foundation::writeUserPropertyList(target, *events, foundation::PlistFormat::Xml)) return true;
    std::fprintf(stderr, "Failed to copy data with error message '%s'.\n",
                 ("cannot copy " + seed + " to " + target.string()).c_str());
    return false;
}

// The result is sorted by time, while fileOrder, if given, receives the same events as they stood
// in the file. ChosenIndexAfterSort needs both, because a stored row number refers to the file's
// order. A file that is merely missing is not seeded here and gives an empty list.
foundation::Array LoadEventList(int mode, foundation::Array* fileOrder) {
    using Shape = foundation::PlistShape;
    static const Shape kEvents = Shape::arrayOf(Shape::dictionary({{kEventNameKey, Shape::text()},
                                                                   {kEventTimeKey, Shape::date()},
                                                                   {kEventSoundKey, Shape::text()},
                                                                   {kEventBackgroundKey, Shape::number()}}));
    foundation::UserFileStatus status = foundation::UserFileStatus::Missing;
    auto read = foundation::readUserPropertyList(EventFilePath(mode), kEvents, &status);
    // A list set aside as damaged starts again as a first start's.
    if (status == foundation::UserFileStatus::Damaged || status == foundation::UserFileStatus::Unreadable) {
        // The second read happens only after a successful seeding; otherwise the result of the
        // first read stands.
        if (SeedEventFile(mode)) read = foundation::readUserPropertyList(EventFilePath(mode), kEvents, &status);
    }
    std::optional<foundation::Array> stored;
    if (read) stored = *read->asArray();
    // Assigned even when nothing could be read, so the caller's array does not keep rows from an
    // earlier call.
    if (fileOrder) *fileOrder = stored ? *stored : foundation::Array();
    if (!stored) return foundation::Array();
    return SortEventsByTime(*stored, mode);
}

// Translates a row of the file into the row the same event has after sorting. With file order B, A
// and stored 0, the event is B; sorting gives A, B, so the answer is 1. A row out of range, a row
// that is no dictionary or an event not found again gives the stored number back unchanged. The
// match is by object, so both arrays must hold the same dictionaries, not equal copies.
int ChosenIndexAfterSort(const foundation::Array& fileOrder, const foundation::Array& sorted, int stored) {
    if (stored < 0 || static_cast<std::size_t>(stored) >= fileOrder.size()) return stored;
    const auto* chosen = fileOrder.at(static_cast<std::size_t>(stored)).asDictionary();
    if (!chosen) return stored;
    const int found = FindEventByIdentity(sorted, *chosen);
    return found < 0 ? stored : found;
}

// The rows go out in the order given; LoadEventList sorts them on the way back in.
bool SaveEventList(int mode, const foundation::Array& events) {
    // Through the disk worker, as the counter's choice goes: the two are
    // written in the order they changed.
    return foundation::keepUserPropertyList(EventFilePath(mode), events, foundation::PlistFormat::Xml);
}

// ---------------------------------------------------------------- the span

ITEM_COUNTDOWN ComputeSpan(foundation::Date now, foundation::Date event, int mode) {
    using foundation::CalendarUnit;
    // Day is the largest unit asked for, so a span of months or years comes out as a plain number
    // of days.
    const auto units = CalendarUnit::Day | CalendarUnit::Hour | CalendarUnit::Minute | CalendarUnit::Second;
    foundation::Calendar calendar;
    // The order of the two dates swaps with the mode, so the parts are positive both for a past
    // event counted up and for a coming one counted down.
    const auto c = mode == kCounterModeUp ? calendar.components(units, event, now) : calendar.components(units, now, event);
    ITEM_COUNTDOWN span;
    span.nsDayInterval = static_cast<double>(c.day.value_or(0));
    span.nsHourInterval = static_cast<double>(c.hour.value_or(0));
    span.nsMinInterval = static_cast<double>(c.minute.value_or(0));
    span.nsSecondInterval = static_cast<double>(c.second.value_or(0));
    // The total is taken from the raw seconds and not from the parts, because a calendar day can
    // last 23 or 25 hours where the clocks change.
    const double from = mode == kCounterModeUp ? event.secondsSince1970 : now.secondsSince1970;
    const double to = mode == kCounterModeUp ? now.secondsSince1970 : event.secondsSince1970;
    // Part seconds are dropped and a negative total becomes 0: 10.7 gives 10, and -3 gives 0.
    span.nsElapsedSeconds = std::max(0.0, std::floor(to - from));
    return span;
}

// Moves the span by one second without asking the calendar, and reports which parts changed.
// Counting up, 0 days 23:59:59 becomes 1 day 00:00:00 with all four flags set; 00:00:05 becomes
// 00:00:06 with only the second flag.
TickChanges TickSpan(ITEM_COUNTDOWN& s, int mode) {
    TickChanges changed;
    if (mode == kCounterModeUp) {
        // The total is optional; a span that came without one stays without one.
        if (s.nsElapsedSeconds) *s.nsElapsedSeconds += 1;
        changed.second = true;
        if (++s.nsSecondInterval > 59) {
            s.nsSecondInterval = 0;
            changed.minute = true;
            if (++s.nsMinInterval > 59) {
                s.nsMinInterval = 0;
                changed.hour = true;
                if (++s.nsHourInterval > 23) {
                    s.nsHourInterval = 0;
                    ++s.nsDayInterval;
                    changed.day = true;
                }
            }
        }
        return changed;
    }
    // A span that compares equal to a default one is not counted further down and reports no
    // change.
    if (s == ITEM_COUNTDOWN{}) return changed;
    if (s.nsElapsedSeconds) *s.nsElapsedSeconds = std::max(0.0, *s.nsElapsedSeconds - 1);
    changed.second = true;
    // Borrowing mirrors the carry above: 1 day 00:00:00 becomes 0 days 23:59:59, and each part
    // that wraps takes one from the next larger.
    if (--s.nsSecondInterval < 0) {
        s.nsSecondInterval = 59;
        changed.minute = true;
        if (--s.nsMinInterval < 0) {
            s.nsMinInterval = 59;
            changed.hour = true;
            if (--s.nsHourInterval < 0) {
                s.nsHourInterval = 23;
                --s.nsDayInterval;
                changed.day = true;
            }
        }
    }
    return changed;
}

namespace {

// The values stay doubles up to the printing, so a large count of seconds need not fit an int.
std::string Whole(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.f", value);
    return buffer;
}

// The leading zero is part of the format: 7 gives "07" and 12 gives "12".
std::string Padded(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, value < 10 ? "0%.f" : "%.f", value);
    return buffer;
}

// One takes the singular and two the plural, while zero follows the language's own rule in
// zeroTakesPlural. The result refers to one of the two words passed in, so those must outlive its
// use.
const std::string& Unit(double value, const std::string& singular, const std::string& plural, bool zeroTakesPlural) {
    return (value == 0 ? !zeroTakesPlural : value <= 1) ? singular : plural;
}

}  // namespace

// Each total states the whole span in its own unit, not a remainder. The days are the calendar's
// count and are not worked out from the seconds.
CounterTotals FormatCounterTotals(const ITEM_COUNTDOWN& s, const std::string& separator) {
    const double days = s.nsDayInterval;
    // Without a stored total the parts are added up with 24-hour days: 1 day 2 h 3 min 4 s gives
    // 93784 seconds, hence 26 hours and 1563 minutes below.
    const double seconds = s.nsElapsedSeconds.value_or(((days * 24 + s.nsHourInterval) * 60 + s.nsMinInterval) * 60 +
                                                       s.nsSecondInterval);
    const double hours = std::floor(seconds / 3600);
    const double minutes = std::floor(seconds / 60);
    return {InsertGroupSeparators(Whole(days), separator), InsertGroupSeparators(Whole(hours), separator),
            InsertGroupSeparators(Whole(minutes), separator), InsertGroupSeparators(Whole(seconds), separator)};
}

// A number and its word are joined without a space, so a gap has to come from the word itself.
// Only the days get group separators, as the other parts stay below 60.
std::string FormatCounterDetail(const ITEM_COUNTDOWN& s, const std::string& separator, const CounterUnitWords& w) {
    const bool zero = w.zeroTakesPlural;
    return InsertGroupSeparators(Whole(s.nsDayInterval), separator) + Unit(s.nsDayInterval, w.day, w.days, zero) + ", " +
           Padded(s.nsHourInterval) + Unit(s.nsHourInterval, w.hour, w.hours, zero) + ", " + Padded(s.nsMinInterval) +
           Unit(s.nsMinInterval, w.minute, w.minutes, zero) + ", " + Padded(s.nsSecondInterval) +
           Unit(s.nsSecondInterval, w.second, w.seconds, zero);
}

// ---------------------------------------------------------------- list rules

int InsertEventByDate(foundation::Array& events, const foundation::Dictionary& event) {
    const auto time = EventTime(event);
    int at = time ? FindFirstEventFromDate(events, *time) : -1;
    // Covers both an undated event and a date for which no row was found: either goes to the end.
    if (at < 0) {
        events.append(event);
        return static_cast<int>(events.size()) - 1;
    }
    events.insert(static_cast<std::size_t>(at), event);
    return at;
}

// Compares objects, not contents, so two events with the same name and time remain distinct. Rows
// that are no dictionaries are passed over, and -1 means not found.
int FindEventByIdentity(const foundation::Array& events, const foundation::Dictionary& event) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto* d = events.at(i).asDictionary();
        if (d && d->sameObject(event)) return static_cast<int>(i);
    }
    return -1;
}

// Both numbers are rows from before the deletion. With row 3 current, deleting row 1 gives 2,
// deleting row 5 leaves 3, and deleting row 3 itself gives -1 for no choice.
int CurrentIndexAfterDelete(int current, int row) {
    if (row == current) return -1;
    if (row < current) return current - 1;
    return current;
}

// Takes the first event whose time equals date out of its row and puts it back at the row
// FindLastUndatedEvent names, or at the end if there is none. Returns the new row of the event
// that was current.
int MoveFinishedEvent(foundation::Array& events, foundation::Date date, int current) {
    // The shown event is followed by identity: taking one event out and
    // putting it back elsewhere shifts the rows between.
    std::optional<foundation::Dictionary> shown;
    if (current >= 0 && static_cast<std::size_t>(current) < events.size())
        if (const auto* d = events.at(static_cast<std::size_t>(current)).asDictionary()) shown = *d;

    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto t = EventTime(events.at(i));
        // The times must be exactly equal, so date has to be the event's own time and not a
        // reading of the clock.
        if (!t || !(*t == date)) continue;
        // Copied before the removal, which would leave a reference into the array dangling.
        foundation::Value finished = events.at(i);
        events.removeAt(i);
        // Looked up after the removal, so the row fits the shortened list.
        const int undated = FindLastUndatedEvent(events);
        if (undated < 0) events.append(finished);
        else events.insert(static_cast<std::size_t>(undated), finished);
        // The moved event may now lie further along, where going on would meet it a second time.
        break;
    }
    return shown ? FindEventByIdentity(events, *shown) : current;
}
