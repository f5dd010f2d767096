// The stopwatch as data: the total and the current lap in minutes, seconds
// and hundredths, the laps taken (newest first), and stopWatch.dat, which
// keeps them with the moment they were last current so that a running
// stopwatch catches up on the time it was not ticking.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/plist_shape.h"
#include "foundation/value.h"

inline constexpr const char* kStopwatchFile = "stopWatch.dat";
// The lap dictionary's keys.
inline constexpr const char* kLapIndexKey = "index";
inline constexpr const char* kLapTotalKey = "countTime";
inline constexpr const char* kLapOwnKey = "differentTime";

std::filesystem::path StopwatchFilePath();

// Minutes (unbounded), seconds 0-59 and hundredths 0-99.
struct StopwatchTime {
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;

    void add(std::int64_t moreHundredths);
    std::int64_t totalHundredths() const;
    // "01:05.30"; 100 minutes read "100:00.00".
    std::string text() const;
    friend bool operator==(const StopwatchTime&, const StopwatchTime&) = default;
};

class StopwatchModel {
public:
    StopwatchTime total;
    StopwatchTime lap;
    // The lap time runs once a lap was taken or a running stopwatch resumed.
    bool lapCounts = false;
    bool running = false;
    foundation::Array laps;

    // Hundredths gone by: the total always, the lap time when it counts.
    void advance(std::int64_t hundredths);
    // A running stopwatch shown again: from now on the lap time runs too.
    void resumeLapTime();
    // The lap under way as the lap line shows it: before the first lap the
    // first lap is the whole time so far (it began at zero with the total).
    std::string runningLapText() const { return lapCounts ? lap.text() : total.text(); }
    // Puts the times on display at the top of the laps and starts a new lap.
    void takeLap();
    // Both times to zero and no laps.
    void reset();

    // The file's dictionary with these values, current at `valuesAt`; a
    // running stopwatch's are stamped at the next whole second, a stopped
    // one keeps the stamp the dictionary holds.
    void store(foundation::Dictionary& file, foundation::Date valuesAt) const;
    // Reads the values; a running stopwatch gains the time from the file's
    // "DateTimeSave" to `now` on both times (hundredths, fraction dropped).
    void restore(const foundation::Dictionary& file, foundation::Date now);
    // The kinds of the file's values that restore() takes.
    static const foundation::PlistShape& fileShape();
};
