#include "datecalc/stopwatch_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/folders.h"

namespace {

// The file's keys for the two times.
struct TimeKeys {
    const char* minutes;
    const char* seconds;
    const char* hundredths;
};
constexpr TimeKeys kTotalKeys{"Minute", "Seconds", "Milisecond"};
constexpr TimeKeys kLapKeys{"DIFMinute", "DIFSeconds", "DIFMilisecond"};
constexpr const char* kRunningKey = "timerRunning";
constexpr const char* kSavedAtKey = "DateTimeSave";
constexpr const char* kLapsKey = "arrayTimer";
// Far beyond any real use, and far from overflowing in hundredths.
constexpr std::int64_t kMostMinutes = 1'000'000'000;

std::string StopwatchTwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, n <= 9 ? "0%d" : "%d", n);
    return text;
}

StopwatchTime Read(const foundation::Dictionary& file, const TimeKeys& keys) {
    // Damaged numbers are carried into range rather than shown as 75 seconds.
    auto field = [&](const char* key) { return std::clamp<std::int64_t>(file.getInt(key), 0, kMostMinutes); };
    const std::int64_t all = field(keys.minutes) * 6000 + field(keys.seconds) * 100 + field(keys.hundredths);
    StopwatchTime t;
    t.add(all);
    return t;
}

void Write(foundation::Dictionary& file, const TimeKeys& keys, const StopwatchTime& t) {
    file.set(keys.minutes, t.minutes);
    file.set(keys.seconds, t.seconds);
    file.set(keys.hundredths, t.hundredths);
}

}  // namespace

std::filesystem::path StopwatchFilePath() { return std::filesystem::path(foundation::appDataPath()) / kStopwatchFile; }

void StopwatchTime::add(std::int64_t more) {
    const std::int64_t all = std::max<std::int64_t>(0, totalHundredths() + more);
    minutes = static_cast<int>(std::min<std::int64_t>(all / 6000, kMostMinutes));
    seconds = static_cast<int>(all / 100 % 60);
    hundredths = static_cast<int>(all % 100);
}

std::int64_t StopwatchTime::totalHundredths() const {
    return static_cast<std::int64_t>(minutes) * 6000 + seconds * 100 + hundredths;
}

std::string StopwatchTime::text() const { return StopwatchTwoDigits(minutes) + ":" + StopwatchTwoDigits(seconds) + "." + StopwatchTwoDigits(hundredths); }

void StopwatchModel::advance(std::int64_t hundredths) {
    total.add(hundredths);
    if (lapCounts) lap.add(hundredths);
}

void StopwatchModel::resumeLapTime() {
    // Before the first lap the lap began at zero with the total, so its
    // time is the total, not the time since the stopwatch was last shown.
    if (!lapCounts && laps.empty()) lap = total;
    lapCounts = true;
}

void StopwatchModel::takeLap() {
    // The lap time runs only from the first lap on, but the first lap began
    // at zero: its own time is the total, not the idle 00:00.00.
    const std::string own = lapCounts ? lap.text() : total.text();
    lapCounts = true;
    laps.insert(0, foundation::Dictionary{{kLapIndexKey, static_cast<int>(laps.size())},
                                          {kLapTotalKey, total.text()},
                                          {kLapOwnKey, own}});
    lap = StopwatchTime();
}

void StopwatchModel::reset() {
    total = StopwatchTime();
    lap = StopwatchTime();
    laps.clear();
}

void StopwatchModel::store(foundation::Dictionary& file, foundation::Date valuesAt) const {
    // The file's dates keep whole seconds only. A running stopwatch is
    // stored as it reads at the next whole second, so that reading it back
    // neither gains nor loses the fraction.
    StopwatchTime storedTotal = total, storedLap = lap;
    double stamp = valuesAt.secondsSince1970;
    if (running) {
        const double whole = std::ceil(stamp);
        const auto ahead = static_cast<std::int64_t>(std::floor((whole - stamp) * 100 + 1e-4));
        storedTotal.add(ahead);
        storedLap.add(ahead);
        stamp = whole;
    }
    file.set(kLapsKey, laps);
    file.set(kRunningKey, running);
    Write(file, kTotalKeys, storedTotal);
    Write(file, kLapKeys, storedLap);
    // A stopped stopwatch's values do not age (only a running one's stamp
    // is read back): the stamp it holds stays, so a save that changes
    // nothing writes the bytes the file holds, and so nothing.
    if (running || !file.get(kSavedAtKey).asDate()) file.set(kSavedAtKey, foundation::Date{stamp});
}

const foundation::PlistShape& StopwatchModel::fileShape() {
    using Shape = foundation::PlistShape;
    static const Shape shape = [] {
        std::vector<Shape::Key> keys{{kRunningKey, Shape::flag()},
                                     {kSavedAtKey, Shape::date()},
                                     {kLapsKey, Shape::arrayOf(Shape::dictionary({{kLapIndexKey, Shape::number()},
                                                                                  {kLapTotalKey, Shape::text()},
                                                                                  {kLapOwnKey, Shape::text()}}))}};
        for (const TimeKeys& times : {kTotalKeys, kLapKeys})
            for (const char* key : {times.minutes, times.seconds, times.hundredths}) keys.push_back({key, Shape::number()});
        return Shape::dictionary(std::move(keys));
    }();
    return shape;
}

void StopwatchModel::restore(const foundation::Dictionary& file, foundation::Date now) {
    running = file.getBool(kRunningKey);
    total = Read(file, kTotalKeys);
    lap = Read(file, kLapKeys);
    if (running) {
        const auto* saved = file.get(kSavedAtKey).asDate();
        // A damaged stamp far in the past adds at most a century; one that is
        // no number at all (NaN, infinite) adds nothing.
        const double since = saved ? now.secondsSince1970 - saved->secondsSince1970 : 0;
        const double away = std::isfinite(since) ? std::clamp(since, 0.0, 3.2e9) : 0;
        // A hair over, so that 0.1 s read back as 9.9999 hundredths still counts 10.
        const auto gained = static_cast<std::int64_t>(std::floor(away * 100 + 1e-4));
        total.add(gained);
        lap.add(gained);
    }
    auto stored = file.getArray(kLapsKey);
    laps = stored ? *stored : foundation::Array();
}
