// Main-thread run loop: timers, delayed performs and work handed over from
// other threads, all timed by a Clock (see clock.h).
//
//   using foundation::RunLoop;
//   RunLoop& loop = RunLoop::main();            // the main thread's loop
//   auto blink = loop.addRepeatingTimer(0.5, [&] { toggleCursor(); });
//   loop.addTimer(2.0, [&] { hideBanner(); });  // one-shot
//   loop.cancelTimer(blink);
//
//   // "perform after delay", cancellable by target (and optionally by name):
//   loop.performAfterDelay(0.3, [this] { repeatKey(); }, this, "repeatKey");
//   loop.cancelPerforms(this, "repeatKey");
//
//   // From a worker thread: hand a result to the main thread.
//   foundation::performOnMainThread([r = std::move(result)] { show(r); });
//   foundation::performOnMainThread([&] { applyNow(); }, /*waitUntilDone=*/true);
//
// Driving the loop. A window host interleaves it with its own event queue:
//
//   loop.setWakeHandler([] { pushHostWakeEvent(); });   // called on any thread
//   for (;;) {
//       loop.runDueTasks();
//       double wait = loop.nextDueTime() - loop.clock().now();   // may be +inf
//       waitForHostEvent(std::clamp(wait, 0.0, 0.1)); handleHostEvents();
//   }
//
// A headless host or a test calls runUntil / runFor / runUntilDone. With a
// VirtualClock the loop never sleeps: it jumps the clock to each due time in
// turn, so timers fire in due order at exactly their due times.
//
// Rules:
// - Tasks and timers run only on the thread that drives the loop (the owner
//   thread; for RunLoop::main(), the thread that first called main(), so a
//   host calls RunLoop::main() on the main thread before starting workers).
// - Every member may be called from any thread.
// - Timers due at the same time fire in the order they were added; posted
//   tasks run in the order they were posted, before the timers of a turn.
// - A repeating timer fires at start + k * interval; if the loop fell behind,
//   missed fires are skipped rather than run in a burst.
// - A cancelled timer never fires again, even when cancelled from inside
//   another callback of the same turn.
// - RunLoop::main() lives for the whole process: a test that uses it under a
//   VirtualClock calls RunLoop::main().clear() when it ends, so its timers do
//   not leak into the next test.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "foundation/clock.h"

namespace foundation {

using Task = std::function<void()>;
// Names one timer or delayed perform. 0 never names one.
using TimerId = std::uint64_t;

class RunLoop {
public:
    // A loop timed by `clock`, owned by the calling thread.
    explicit RunLoop(Clock& clock);
    // A loop timed by whatever currentClock() is at each reading.
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main thread's loop, timed by currentClock().
    static RunLoop& main();

    Clock& clock() const;
    bool isOwnerThread() const;
    // Makes the calling thread the one that drives this loop.
    void adoptCurrentThread();

    // --- Timers ---------------------------------------------------------
    // Fires once, `delay` seconds from now (negative counts as 0).
    TimerId addTimer(double delay, Task task);
    // Fires every `interval` seconds, first after one interval. An interval
    // at or below 0 is raised to 1 ms so a timer can never spin the loop.
    TimerId addRepeatingTimer(double interval, Task task);
    // Returns false if the timer had already fired (one-shot) or was cancelled.
    bool cancelTimer(TimerId id);
    bool isTimerActive(TimerId id) const;
    // Moves the next fire to `delay` seconds from now; a repeating timer then
    // keeps its interval from there. False if the timer is not active.
    bool rescheduleTimer(TimerId id, double delay);
    // Clock time of the timer's next fire, or +infinity if it is not active.
    double fireTime(TimerId id) const;

    // --- Delayed performs -------------------------------------------------
    // A one-shot timer tagged with a target and a name, so a caller can cancel
    // "every pending perform of this object (with this name)".
    TimerId performAfterDelay(double delay, Task task, const void* target = nullptr,
                              std::string_view name = {});
    // Both return how many pending performs were cancelled.
    int cancelPerforms(const void* target);
    int cancelPerforms(const void* target, std::string_view name);

    // --- Work from any thread ---------------------------------------------
    // Queues `task` for the loop's next turn.
    void post(Task task);
    // On the owner thread with wait = true, runs `task` at once. Otherwise
    // queues it; with wait = true the caller blocks until it has run (or the
    // loop is destroyed or cleared). The owner thread must be driving the loop.
    // Once the main loop is closed at exit (shutdown.h), a perform on it from
    // another thread returns at once and its task is dropped.
    void perform(Task task, bool waitUntilDone);

    // --- Driving ------------------------------------------------------------
    // One turn: the tasks posted before the turn began, then the timers due at
    // its start, in due order. Work added during the turn waits for the next.
    // Returns how many tasks and timer fires ran.
    int runDueTasks();
    // Only the tasks posted so far, no timers: what a thread waiting on this
    // one (perform with wait = true) needs to go on, without moving the
    // loop's own schedule. Returns how many ran.
    int runPostedTasks();
    // Clock time at which work is next due: now() when posted tasks wait,
    // +infinity when nothing is scheduled.
    double nextDueTime() const;
    bool hasPendingWork() const;
    // Blocks until work is posted or the clock reaches `deadline`. With a
    // virtual clock it does not block on time: it moves the clock to
    // min(deadline, next timer) and returns.
    void waitForWork(double deadline);
    // Runs turns until the clock reaches `deadline` (clock seconds).
    void runUntil(double deadline);
    void runFor(double seconds);
    // Runs turns until `done()` holds or `timeout` seconds pass; returns done().
    // With a virtual clock, timers inside the window fire at their times; when
    // nothing is scheduled the loop waits in real time (at most `timeout`
    // seconds) for work from other threads, such as a finished download.
    bool runUntilDone(const std::function<bool()>& done, double timeout);
    // Runs until stop() is called (from any thread, or from a task).
    void run();
    void stop();

    // Called, on the posting thread, whenever work is posted or a timer is
    // added, so a host blocked in its own event wait can wake up.
    void setWakeHandler(std::function<void()> handler);
    // Drops every timer and queued task and releases blocked perform callers.
    void clear();

private:
    TimerId schedule(double delay, double interval, Task task, const void* target,
                     std::string_view name, bool isPerform);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Main-thread shorthands.
bool isMainThread();
void performOnMainThread(Task task, bool waitUntilDone = false);

}  // namespace foundation
