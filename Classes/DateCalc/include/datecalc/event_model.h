// The events of the counters, without views: their files, the span a
// counter shows and how it ticks, and the list's rules for adding, editing,
// deleting and finishing events.
//
// An event is a dictionary {"Name Event", "Time Event" (absent: not
// completed), "NameSoundEvent" (may be absent), "BackroundEvent"}; a mode's
// events are one array, in display order, kept in AppData.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "datecalc/date_timer_engine.h"
#include "foundation/value.h"

inline constexpr const char* kCountDownFile = "DateCalc_CountDown.plist";
inline constexpr const char* kCountUpFile = "DateCalc_CountUp.plist";
inline constexpr const char* kCountDownSeedFile = "data/EventsCountDown.plist";
inline constexpr const char* kCountUpSeedFile = "data/EventsCountUp.plist";
// The settings keys of the event each counter shows.
inline constexpr const char* kCurIndexCountdownKey = "CurIndexCountdown";
inline constexpr const char* kCurIndexCountupKey = "CurIndexCountup";

std::filesystem::path EventFilePath(int mode);
// The name an event shows in the language in force: the seed events are
// kept under their English names and said in the pack's words ("SeedEvents"),
// so a change of language renames them as a fresh start names them; any
// other name is the user's own and shows as written.
std::string ShownEventName(const std::string& stored);
const char* CurrentIndexKey(int mode);
// The bundle's seed events written as the mode's list where none is; false
// when they could not be written.
bool SeedEventFile(int mode);
// The mode's events, sorted for the mode; empty when the file is missing. A
// damaged file is set aside (and told) and the list starts again from the
// seed events. `fileOrder`, when given, gets the same events in the file's
// order.
foundation::Array LoadEventList(int mode, foundation::Array* fileOrder = nullptr);
// The stored choice of a counter is a place in the file as it was written;
// the events are sorted again when they are read, and an event that passed
// in between moves. The place of the same event in `sorted`; a choice of no
// event (-1, or past the end) stays as it is.
int ChosenIndexAfterSort(const foundation::Array& fileOrder, const foundation::Array& sorted, int stored);
// Atomically; false when the file could not be written.
bool SaveEventList(int mode, const foundation::Array& events);

// ---- the span a counter shows ---------------------------------------------------

struct ITEM_COUNTDOWN {
    // The breakdown: whole calendar days, then hours, minutes and seconds.
    double nsDayInterval = 0;
    double nsHourInterval = 0;
    double nsMinInterval = 0;
    double nsSecondInterval = 0;
    // The whole seconds that pass between the two instants, when known. A
    // day with a change of the clocks lasts 23 or 25 hours, so the hour,
    // minute and second totals count these, not days of 24 hours.
    std::optional<double> nsElapsedSeconds = std::nullopt;
    // Spans are equal when their breakdowns are.
    bool operator==(const ITEM_COUNTDOWN& o) const {
        return nsDayInterval == o.nsDayInterval && nsHourInterval == o.nsHourInterval &&
               nsMinInterval == o.nsMinInterval && nsSecondInterval == o.nsSecondInterval;
    }
};

// Days, hours, minutes and seconds from now to the event (count-down) or
// from the event to now (count-up), in the device's calendar, and the
// elapsed seconds between them.
ITEM_COUNTDOWN ComputeSpan(foundation::Date now, foundation::Date event, int mode);

// Which counts changed in one tick.
struct TickChanges {
    bool day = false, hour = false, minute = false, second = false;
};
// One second on: count-up adds, count-down takes away and stops at zero.
TickChanges TickSpan(ITEM_COUNTDOWN& span, int mode);

// The four totals, grouped with `separator`: calendar days; hours, minutes
// and seconds of elapsed time (from the breakdown when that is unknown).
struct CounterTotals {
    std::string days, hours, minutes, seconds;
};
CounterTotals FormatCounterTotals(const ITEM_COUNTDOWN& span, const std::string& separator);
// The unit words of the detail line: singular (a count of 0 or 1; of 1
// alone in a language whose zero takes the plural) and plural.
struct CounterUnitWords {
    std::string day = " day", days = " days", hour = " hour", hours = " hours";
    std::string minute = " min", minutes = " mins", second = " sec", seconds = " secs";
    bool zeroTakesPlural = false;
};
// "1 day, 02 hours, 03 mins, 04 secs" with the default words.
std::string FormatCounterDetail(const ITEM_COUNTDOWN& span, const std::string& separator,
                                const CounterUnitWords& words = {});

// ---- list rules -------------------------------------------------------------------

// Where the list puts a new or edited event: before the first event that is
// undated or not earlier, else at the end. Returns the index used.
int InsertEventByDate(foundation::Array& events, const foundation::Dictionary& event);
// The index of that very dictionary in the list (by identity); -1 when gone.
int FindEventByIdentity(const foundation::Array& events, const foundation::Dictionary& event);
// The current index after row `row` is deleted: -1 for the current event
// itself, one less for an earlier row, unchanged for a later one.
int CurrentIndexAfterDelete(int current, int row);
// A count-down event whose notification arrived: taken out of the list and
// put before the last undated event (or last). Returns the new current index.
int MoveFinishedEvent(foundation::Array& events, foundation::Date date, int current);
