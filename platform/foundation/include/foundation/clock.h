// One clock for every "now" in the program.
//
//   foundation::Clock& c = foundation::currentClock();
//   double t = c.now();           // monotonic seconds, for timers and delays
//   double w = c.wallTime();      // seconds since 1970-01-01 00:00:00 UTC
//
// The application uses the system clock. A test installs a VirtualClock, which
// stands still until the test moves it:
//
//   foundation::VirtualClock clock;                  // now() == 0
//   foundation::ScopedClock use(clock);              // currentClock() is `clock`
//   foundation::RunLoop loop(clock);
//   loop.runFor(2.5);   // steps the clock from one due timer to the next
//
// Everything that reads "now" (run loops, timers, delayed performs, the
// current date) goes through a Clock, so headless runs are deterministic.
// Network time-outs are the one exception: they run on real time.
#pragma once

#include <atomic>

namespace foundation {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since a fixed origin (process start for the system
    // clock, 0 for a new VirtualClock). Never goes backwards.
    virtual double now() const = 0;
    // Calendar time: seconds since 1970-01-01 00:00:00 UTC, with fractions.
    virtual double wallTime() const = 0;
    // True for a clock that only moves when told to. Run loops jump such a
    // clock to the next due time instead of sleeping.
    virtual bool isVirtual() const { return false; }
};

// The real clock: steady clock for now(), system clock for wallTime().
class SystemClock final : public Clock {
public:
    double now() const override;
    double wallTime() const override;
    bool isVirtual() const override { return false; }
    static SystemClock& shared();
};

// A clock tests drive. Thread-safe: readers on other threads see whole values.
class VirtualClock final : public Clock {
public:
    // 2020-01-01 00:00:00 UTC: a fixed, unremarkable calendar start.
    static constexpr double kDefaultWallStart = 1577836800.0;

    explicit VirtualClock(double wallStart = kDefaultWallStart);
    double now() const override;
    double wallTime() const override;
    bool isVirtual() const override { return true; }

    // Moves both readings forward by `seconds` (negative values are ignored).
    // This only moves time: RunLoop::runFor / runUntil fire timers on the way.
    void advance(double seconds);
    // Moves now() to `t` if it lies ahead; wallTime() follows by the same step.
    void advanceTo(double t);
    // Sets the calendar reading without touching now() (e.g. "it is 23:59").
    void setWallTime(double secondsSince1970);

    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

private:
    std::atomic<double> now_{0.0};
    std::atomic<double> wall_;
};

// The process-wide clock. SystemClock::shared() unless a test installed another.
Clock& currentClock();
// Installs `clock` as the process-wide clock; nullptr restores the system clock.
// The caller keeps `clock` alive while it is installed.
void setCurrentClock(Clock* clock);

// Installs a clock for the lifetime of this object, then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace foundation
