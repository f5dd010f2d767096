// The countdown timers as data: the list of timer dictionaries kept in
// countdown.dat, counted down by whole seconds, caught up after time away,
// and stamped for the alarms that ring while nothing ticks. No views here:
// the timers page draws what this holds.
//
//   CountdownTimerList list;
//   list.load(CurrentDate());                 // catch-up included
//   for (int row : list.countDown(1)) ring(row);
//   for (const TimerAlarm& a : list.stampRunning(valuesAt)) schedule(a);
//   list.save();
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value.h"

// The keys of a timer dictionary, as stored.
inline constexpr const char* kTimerNameKey = "Name";
inline constexpr const char* kTimerHourKey = "kHour";
inline constexpr const char* kTimerMinuteKey = "kMinute";
inline constexpr const char* kTimerSecondKey = "kSecond";
inline constexpr const char* kTimerSoundKey = "SoundName";
inline constexpr const char* kTimerRunningKey = "IsStartTimer";
inline constexpr const char* kTimerRemainingKey = "RemainingTime";
inline constexpr const char* kTimerSavedAtKey = "DateTimeSave";
// A timer's own id, so that an alarm finds it after the list was reordered.
inline constexpr const char* kTimerIdKey = "TimerID";
// The alarm notification's row.
inline constexpr const char* kTimerIndexKey = "index";
inline constexpr const char* kTimerListKey = "arrayTimer";
inline constexpr const char* kCountdownFile = "countdown.dat";

std::filesystem::path CountdownFilePath();
// "kHour" * 3600 + "kMinute" * 60 + "kSecond".
int TimerDuration(const foundation::Dictionary& timer);

// One local notification a running timer hands over when ticking stops.
struct TimerAlarm {
    foundation::Date fireDate;
    std::string name;
    std::string sound;
    foundation::Dictionary userInfo;  // {"index": row, "TimerID": id}
};

class CountdownTimerList {
public:
    // Reads countdown.dat (damaged or missing: an empty list), brings damaged
    // values back into range, gives every timer an id, and takes the time
    // since each running timer's "DateTimeSave" off its remaining time. A
    // timer that ran out stays marked running at 0: its row stops it.
    void load(foundation::Date now);
    // The same from a file's contents already read (nullopt: none).
    void loadFrom(std::optional<foundation::Dictionary> file, foundation::Date now);
    // Forgets the file's dictionary: saves write nothing until the next load.
    void dropFile() { fileLoaded_ = false; }

    foundation::Array& timers() { return timers_; }
    const foundation::Array& timers() const { return timers_; }
    std::size_t size() const { return timers_.size(); }
    // The timer at `row`, or null when the row holds no dictionary.
    foundation::Dictionary* at(int row);
    int runningCount() const;

    // Takes `seconds` off every running timer with time left. A timer that
    // reaches 0 stops; the rows that did are returned, in list order.
    // `counted` receives the number of timers that ran when the pass began.
    std::vector<int> countDown(int seconds, int* counted = nullptr);

    // `info` holds "Name", "kHour", "kMinute", "kSecond", "SoundName".
    void add(const foundation::Dictionary& info);
    void edit(int row, const foundation::Dictionary& info);
    // Starting a timer that ran out starts it from its full duration.
    void setRunning(int row, bool running);
    void reset(int row);
    // Removes the timer; true when it was running.
    bool remove(int row);
    // Takes the timer out and puts it back at `to`; the others close up.
    void move(int from, int to);

    // Stamps every running timer with `valuesAt` (the moment its remaining
    // time was last current) and returns the alarms to schedule, one per
    // running timer with time left.
    std::vector<TimerAlarm> stampRunning(foundation::Date valuesAt);
    // Writes the file's dictionary with the list, atomically (nothing when
    // no file was found and the list is still empty). False when no file
    // was loaded or the write failed.
    bool save();

    // An alarm arrived for the timer with `id` (else the running timer at
    // `row`): it is set to 0 and stopped. Returns its row, or -1 when the
    // alarm names no running timer of the list.
    int finishByAlarm(int row, const std::string& id);

private:
    foundation::Array timers_;
    foundation::Dictionary file_;
    bool fileLoaded_ = false;
    // The last load found no file (and nothing was written since).
    bool nothingKept_ = false;
};
