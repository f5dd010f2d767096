#include "foundation/clock.h"

#include <chrono>

namespace foundation {

namespace {
using Seconds = std::chrono::duration<double>;
const auto kProcessStart = std::chrono::steady_clock::now();
std::atomic<Clock*> installedClock{nullptr};
}  // namespace

double SystemClock::now() const {
    return Seconds(std::chrono::steady_clock::now() - kProcessStart).count();
}

double SystemClock::wallTime() const {
    return Seconds(std::chrono::system_clock::now().time_since_epoch()).count();
}

SystemClock& SystemClock::shared() {
    static SystemClock clock;
    return clock;
}

VirtualClock::VirtualClock(double wallStart) : wall_(wallStart) {}

double VirtualClock::now() const { return now_.load(); }

double VirtualClock::wallTime() const { return wall_.load(); }

void VirtualClock::advance(double seconds) {
    // Negative and NaN steps are ignored: now() must never run backwards.
    if (!(seconds > 0)) return;
    now_.store(now_.load() + seconds);
    wall_.store(wall_.load() + seconds);
}

void VirtualClock::advanceTo(double t) { advance(t - now_.load()); }

void VirtualClock::setWallTime(double secondsSince1970) { wall_.store(secondsSince1970); }

Clock& currentClock() {
    Clock* clock = installedClock.load();
    return clock ? *clock : SystemClock::shared();
}

void setCurrentClock(Clock* clock) { installedClock.store(clock); }

ScopedClock::ScopedClock(Clock& clock) : previous_(installedClock.exchange(&clock)) {}

ScopedClock::~ScopedClock() { installedClock.store(previous_); }

}  // namespace foundation
