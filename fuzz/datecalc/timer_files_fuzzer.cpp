// libFuzzer entry for the countdown timers' and the stopwatch's files
// (countdown.dat, stopWatch.dat): whatever the bytes hold, reading, counting
// down, moving, handing over alarms and reading the stopwatch back must keep
// every number in range and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "datecalc/countdown_timers.h"
#include "datecalc/stopwatch_model.h"
#include "foundation/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = foundation::parsePropertyList(std::span(data, size));
    if (!value || !value->asDictionary()) return 0;
    const foundation::Dictionary& file = *value->asDictionary();
    const foundation::Date now{1715335200.0};

    CountdownTimerList timers;
    timers.loadFrom(file.deepCopy(), now);
    for (std::size_t i = 0; i < timers.size(); ++i) {
        const foundation::Dictionary* t = timers.at(static_cast<int>(i));
        if (!t) continue;
        const auto left = t->getInt(kTimerRemainingKey);
        if (left < 0 || left > TimerDuration(*t) || t->getInt(kTimerHourKey) > 23 || t->getString(kTimerIdKey).empty())
            std::abort();
    }
    timers.countDown(3);
    timers.move(0, static_cast<int>(timers.size()) - 1);
    for (const TimerAlarm& alarm : timers.stampRunning(now))
        if (alarm.fireDate.secondsSince1970 <= now.secondsSince1970) std::abort();
    timers.finishByAlarm(static_cast<int>(size % 7) - 1, "");

    StopwatchModel watch;
    watch.restore(file, foundation::Date{now.secondsSince1970 + 12.34});
    for (const StopwatchTime& t : {watch.total, watch.lap})
        if (t.minutes < 0 || t.seconds < 0 || t.seconds > 59 || t.hundredths < 0 || t.hundredths > 99) std::abort();
    watch.takeLap();
    return 0;
}
