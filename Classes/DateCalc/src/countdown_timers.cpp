/*
 * Keeps a list of countdown timers in memory, ages them, and reads and writes them as a property
 * list. Loading repairs the timers and takes the time spent away off the running ones, which works
 * only if stampRunning recorded the moment of the values before save. In between, countDown lowers
 * the remaining seconds and reports the rows that reached zero. stampRunning also hands out the
 * alarms to announce, and finishByAlarm takes the row and id from such an alarm to end its timer.
 */
#include "datecalc/countdown_timers.h"

#include <algorithm>
#include <cmath>

#include "datecalc/alarm_words.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/identifiers.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"

namespace {

using foundation::Dictionary;

bool IsRunning(const Dictionary& timer) { return timer.getBool(kTimerRunningKey); }

int Remaining(const Dictionary& timer) { return static_cast<int>(timer.getInt(kTimerRemainingKey)); }

// A damaged file must not show 99 hours or a remaining time past the
// duration: every number is brought back into its range.
void Repair(Dictionary& timer) {
    const struct {
        const char* key;
        int highest;
    } fields[] = {{kTimerHourKey, 23}, {kTimerMinuteKey, 59}, {kTimerSecondKey, 59}};
    // Hours, minutes and seconds are clamped first because the limit of the remaining time is
    // worked out from them: 75 minutes must be 59 before TimerDuration adds it up.
    for (const auto& f : fields)
        timer.set(f.key, static_cast<int>(std::clamp<std::int64_t>(timer.getInt(f.key), 0, f.highest)));
    timer.set(kTimerRemainingKey,
              static_cast<int>(std::clamp<std::int64_t>(timer.getInt(kTimerRemainingKey), 0, TimerDuration(timer))));
    timer.set(kTimerRunningKey, timer.getBool(kTimerRunningKey));
    // finishByAlarm finds a timer by its id, so an entry without one gets a fresh one here.
    if (timer.getString(kTimerIdKey).empty()) timer.set(kTimerIdKey, foundation::makeUuid());
}

}  // namespace

std::filesystem::path CountdownFilePath() { return std::filesystem::path(foundation::appDataPath()) / kCountdownFile; }

// The result is in seconds: 1 h 2 min 5 s gives 3600 + 120 + 5 = 3725. After Repair it lies
// between 0 and 86399.
int TimerDuration(const Dictionary& timer) {
    return static_cast<int>(timer.getInt(kTimerHourKey) * 3600 + timer.getInt(kTimerMinuteKey) * 60 +
                            timer.getInt(kTimerSecondKey));
}

void CountdownTimerList::load(foundation::Date now) {
    foundation::UserFileStatus status = foundation::UserFileStatus::Missing;
    using Shape = foundation::PlistShape;
    static const Shape kTimers = Shape::dictionary(
        {{kTimerListKey, Shape::arrayOf(Shape::dictionary({{kTimerNameKey, Shape::text()},
                                                          {kTimerHourKey, Shape::number()},
                                                          {kTimerMinuteKey, Shape::number()},
                                                          {kTimerSecondKey, Shape::number()},
                                                          {kTimerSoundKey, Shape::text()},
                                                          {kTimerRunningKey, Shape::flag()},
                                                          {kTimerRemainingKey, Shape::number()},
                                                          {kTimerSavedAtKey, Shape::date()},
                                                          {kTimerIdKey, Shape::text()}}))}});
    auto read = foundation::readUserPropertyList(CountdownFilePath(), kTimers, &status);
    loadFrom(read ? std::optional<Dictionary>(*read->asDictionary()) : std::nullopt, now);
    // This has to follow loadFrom, which clears the flag. A file that exists but could not be read
    // does not count as missing, so save will still write over an empty list.
    nothingKept_ = status == foundation::UserFileStatus::Missing;
}

void CountdownTimerList::loadFrom(std::optional<Dictionary> stored, foundation::Date now) {
    // The whole dictionary is kept, so keys beside the timer list go back to disk with it in save.
    file_ = stored ? *stored : Dictionary();
    fileLoaded_ = true;
    nothingKept_ = false;
    auto list = file_.getArray(kTimerListKey);
    timers_ = list ? *list : foundation::Array();
    for (foundation::Value& item : timers_) {
        Dictionary* timer = item.asDictionary();
        if (!timer) continue;
        Repair(*timer);
        if (!IsRunning(*timer)) continue;
        const auto* saved = timer->get(kTimerSavedAtKey).asDate();
        // A clock set back since the save gives a negative absence; it counts as 0, so no timer
        // gains time.
        const double away = saved ? std::max(0.0, now.secondsSince1970 - saved->secondsSince1970) : 0;
        const int left = Remaining(*timer);
        // With 90 s left and 30.5 s away, 59.5 is cut to 59; with 20 s left and 45 s away the
        // result is 0. The running flag stays set at 0, so finishByAlarm can still end the timer.
        timer->set(kTimerRemainingKey, left >= away ? static_cast<int>(left - away) : 0);
    }
}

Dictionary* CountdownTimerList::at(int row) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (row < 0) return nullptr;
    foundation::Value* item = timers_.find(static_cast<std::size_t>(row));
    return item ? item->asDictionary() : nullptr;
}

int CountdownTimerList::runningCount() const {
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const foundation::Value& item) {
        const Dictionary* timer = item.asDictionary();
        return timer && IsRunning(*timer);
    }));
}

std::vector<int> CountdownTimerList::countDown(int seconds, int* counted) {
    std::vector<int> finished;
    int running = 0;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Dictionary* timer = at(static_cast<int>(i));
        if (!timer || !IsRunning(*timer)) continue;
        // Counted before the tests below, so a timer standing at 0 and one that finishes in this
        // very call are both included.
        ++running;
        const int left = Remaining(*timer);
        if (left < 1 || seconds < 1) continue;
        // With 3 s left and 5 s passed this gives 0, not -2. A row is reported on the step down to
        // zero, and its flag is cleared, so the next call skips it.
        const int after = std::max(0, left - seconds);
        timer->set(kTimerRemainingKey, after);
        if (after == 0) {
            timer->set(kTimerRunningKey, false);
            finished.push_back(static_cast<int>(i));
        }
    }
    if (counted) *counted = running;
    return finished;
}

void CountdownTimerList::add(const Dictionary& info) {
    Dictionary timer = info.deepCopy();
    timer.set(kTimerRunningKey, false);
    // Any id in the given info is replaced, so a timer added from another one's data does not
    // share its id.
    timer.set(kTimerIdKey, foundation::makeUuid());
    Repair(timer);
    // Taken after Repair, so the full time comes from the clamped numbers.
    timer.set(kTimerRemainingKey, TimerDuration(timer));
    timers_.append(timer);
}

void CountdownTimerList::edit(int row, const Dictionary& info) {
    Dictionary* timer = at(row);
    if (!timer) return;
    const Dictionary before = timer->deepCopy();
    // Just these five keys are taken over; a running flag, id or remaining time in the info is
    // ignored. A key the info lacks keeps its old value.
    for (const char* key : {kTimerNameKey, kTimerHourKey, kTimerMinuteKey, kTimerSecondKey, kTimerSoundKey})
        if (const foundation::Value* value = info.find(key)) timer->set(key, *value);
    Repair(*timer);
    // A changed timer starts over from its full duration; one saved as it
    // was keeps the time it has left.
    if (!(*timer == before)) timer->set(kTimerRemainingKey, TimerDuration(*timer));
}

void CountdownTimerList::setRunning(int row, bool running) {
    Dictionary* timer = at(row);
    if (!timer) return;
    timer->set(kTimerRunningKey, running);
    // Starting a timer that has run out fills it up again; a paused one goes on from where it
    // stood.
    if (running && Remaining(*timer) == 0) timer->set(kTimerRemainingKey, TimerDuration(*timer));
}

void CountdownTimerList::reset(int row) {
    if (Dictionary* timer = at(row)) timer->set(kTimerRemainingKey, TimerDuration(*timer));
}

bool CountdownTimerList::remove(int row) {
    // The row is checked against the size and not through at(), so an entry that is not a
    // dictionary can be removed too.
    if (row < 0 || static_cast<std::size_t>(row) >= timers_.size()) return false;
    const Dictionary* timer = at(row);
    const bool wasRunning = timer && IsRunning(*timer);
    timers_.removeAt(static_cast<std::size_t>(row));
    return wasRunning;
}

void CountdownTimerList::move(int from, int to) {
    const int n = static_cast<int>(timers_.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    foundation::Value moving = timers_.at(static_cast<std::size_t>(from));
    timers_.removeAt(static_cast<std::size_t>(from));
    // The target is the place in the finished list: moving row 0 to row 2 in A, B, C, D gives B,
    // C, A, D.
    timers_.insert(static_cast<std::size_t>(to), moving);
}

std::vector<TimerAlarm> CountdownTimerList::stampRunning(foundation::Date valuesAt) {
    std::vector<TimerAlarm> alarms;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Dictionary* timer = at(static_cast<int>(i));
        if (!timer || !IsRunning(*timer)) continue;
        // loadFrom subtracts the time since this stamp, so valuesAt must be the moment at which
        // the remaining times were right.
        timer->set(kTimerSavedAtKey, valuesAt);
        const int left = Remaining(*timer);
        // A timer already at 0 has rung: nothing is left to announce.
        if (left < 1) continue;
        // With 90 s left the alarm falls 90 s after valuesAt. The id travels along because the row
        // may have changed by the time it rings.
        alarms.push_back({foundation::Date{valuesAt.secondsSince1970 + left}, timer->getString(kTimerNameKey),
                          timer->getString(kTimerSoundKey),
                          Dictionary{{kTimerIndexKey, static_cast<int>(i)},
                                     {kTimerIdKey, timer->getString(kTimerIdKey)},
                                     {kAlarmNameKey, timer->getString(kTimerNameKey)}}});
    }
    return alarms;
}

bool CountdownTimerList::save() {
    // Without a load, file_ is empty and writing it would wipe what is on disk.
    if (!fileLoaded_) return false;
    // No file and no timer: a visit that changes nothing writes nothing.
    if (nothingKept_ && timers_.empty()) return true;
    file_.set(kTimerListKey, timers_);
    foundation::createDirectories(CountdownFilePath().parent_path());
    if (!foundation::writeUserPropertyList(CountdownFilePath(), file_)) return false;
    // From now on a file exists, so a list emptied later must be written as well.
    nothingKept_ = false;
    return true;
}

int CountdownTimerList::finishByAlarm(int row, const std::string& id) {
    int found = -1;
    // A given id decides alone: if no timer has it, the row is not tried and the result is -1.
    if (!id.empty()) {
        for (std::size_t i = 0; i < timers_.size() && found < 0; ++i)
            if (const Dictionary* timer = at(static_cast<int>(i)); timer && timer->getString(kTimerIdKey) == id)
                found = static_cast<int>(i);
    } else if (at(row)) {
        found = row;
    }
    Dictionary* timer = at(found);
    // A timer the user paused or stopped since the save keeps its time.
    if (!timer || !IsRunning(*timer)) return -1;
    timer->set(kTimerRemainingKey, 0);
    timer->set(kTimerRunningKey, false);
    return found;
}
