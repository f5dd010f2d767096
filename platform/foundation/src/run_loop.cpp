#include "foundation/run_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "foundation/shutdown.h"
#include "background_work.h"

namespace foundation {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kMinimumInterval = 0.001;

// Set for good by closeMainLoop() (see shutdown.h).
std::atomic<bool> mainLoopClosed{false};

// Lets a caller of perform(..., true) wait without touching the loop, which
// may be destroyed while the caller still waits.
struct Completion {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;

    void finish() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        cv.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return done; });
    }
};

struct Posted {
    Task task;
    std::shared_ptr<Completion> completion;  // set when a caller waits
};

struct Timer {
    std::shared_ptr<Task> task;  // shared so a running timer survives its own cancel
    double fireAt = 0;
    double interval = 0;  // 0: one-shot
    std::uint64_t order = 0;
    const void* target = nullptr;
    std::string name;
    bool isPerform = false;
};

using DueKey = std::tuple<double, std::uint64_t, TimerId>;

double sanitizeDelay(double delay) { return std::isfinite(delay) && delay > 0 ? delay : 0.0; }

}  // namespace

struct RunLoop::Impl {
    Clock* clock = nullptr;  // nullptr: currentClock()
    mutable std::mutex mutex;
    std::condition_variable workArrived;
    std::thread::id owner = std::this_thread::get_id();
    std::unordered_map<TimerId, Timer> timers;
    std::set<DueKey> due;
    std::deque<Posted> posted;
    TimerId nextId = 1;
    std::uint64_t nextOrder = 1;
    bool stopRequested = false;
    std::uint64_t generation = 0;  // bumped by every post, new timer and stop
    std::function<void()> wakeHandler;

    Clock& currentClockRef() const { return clock ? *clock : currentClock(); }
    double now() const { return currentClockRef().now(); }

    // Hands back the timer's task so that the caller lets it go after the
    // lock: a task's captures may own objects whose destructors cancel their
    // own performs, which takes the lock again.
    [[nodiscard]] std::shared_ptr<Task> eraseLocked(std::unordered_map<TimerId, Timer>::iterator it) {
        std::shared_ptr<Task> task = std::move(it->second.task);
        due.erase(DueKey{it->second.fireAt, it->second.order, it->first});
        timers.erase(it);
        return task;
    }

    void placeLocked(TimerId id, Timer& timer, double fireAt) {
        due.erase(DueKey{timer.fireAt, timer.order, id});
        timer.fireAt = fireAt;
        timer.order = nextOrder++;
        due.insert(DueKey{timer.fireAt, timer.order, id});
    }

    double nextTimerLocked() const {
        return due.empty() ? kInfinity : std::get<0>(*due.begin());
    }

    void wake() {
        std::function<void()> handler;
        {
            std::lock_guard lock(mutex);
            ++generation;
            handler = wakeHandler;
        }
        workArrived.notify_all();
        if (handler) handler();
    }
};

RunLoop::RunLoop(Clock& clock) : impl_(std::make_unique<Impl>()) { impl_->clock = &clock; }

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}

RunLoop::~RunLoop() { clear(); }

RunLoop& RunLoop::main() {
    // Never destroyed: objects that outlive main() (sound effects, timers held
    // by globals) may still cancel their timers from a destructor at exit, and
    // must find a live loop, not a freed one. closeMainLoop() empties it.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

Clock& RunLoop::clock() const { return impl_->currentClockRef(); }

bool RunLoop::isOwnerThread() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->owner == std::this_thread::get_id();
}

void RunLoop::adoptCurrentThread() {
    std::lock_guard lock(impl_->mutex);
    impl_->owner = std::this_thread::get_id();
}

TimerId RunLoop::addTimer(double delay, Task task) {
    return schedule(delay, 0, std::move(task), nullptr, {}, false);
}

TimerId RunLoop::addRepeatingTimer(double interval, Task task) {
    if (!(interval > kMinimumInterval)) interval = kMinimumInterval;
    if (!std::isfinite(interval)) interval = std::numeric_limits<double>::max();
    return schedule(interval, interval, std::move(task), nullptr, {}, false);
}

TimerId RunLoop::performAfterDelay(double delay, Task task, const void* target,
                                   std::string_view name) {
    return schedule(delay, 0, std::move(task), target, name, true);
}

TimerId RunLoop::schedule(double delay, double interval, Task task, const void* target,
                          std::string_view name, bool isPerform) {
    if (!task) return 0;
    TimerId id;
    {
        std::lock_guard lock(impl_->mutex);
        id = impl_->nextId++;
        Timer timer;
        timer.task = std::make_shared<Task>(std::move(task));
        timer.interval = interval;
        timer.target = target;
        timer.name = std::string(name);
        timer.isPerform = isPerform;
        auto& stored = impl_->timers.emplace(id, std::move(timer)).first->second;
        impl_->placeLocked(id, stored, impl_->now() + sanitizeDelay(delay));
    }
    impl_->wake();
    return id;
}

bool RunLoop::cancelTimer(TimerId id) {
    std::shared_ptr<Task> released;  // let go after the lock
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return false;
    released = impl_->eraseLocked(it);
    return true;
}

bool RunLoop::isTimerActive(TimerId id) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->timers.count(id) != 0;
}

bool RunLoop::rescheduleTimer(TimerId id, double delay) {
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->timers.find(id);
        if (it == impl_->timers.end()) return false;
        impl_->placeLocked(id, it->second, impl_->now() + sanitizeDelay(delay));
    }
    impl_->wake();
    return true;
}

double RunLoop::fireTime(TimerId id) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->timers.find(id);
    return it == impl_->timers.end() ? kInfinity : it->second.fireAt;
}

int RunLoop::cancelPerforms(const void* target) {
    std::vector<std::shared_ptr<Task>> released;  // let go after the lock
    std::lock_guard lock(impl_->mutex);
    int cancelled = 0;
    for (auto it = impl_->timers.begin(); it != impl_->timers.end();) {
        auto next = std::next(it);
        if (it->second.isPerform && it->second.target == target) {
            released.push_back(impl_->eraseLocked(it));
            ++cancelled;
        }
        it = next;
    }
    return cancelled;
}

int RunLoop::cancelPerforms(const void* target, std::string_view name) {
    std::vector<std::shared_ptr<Task>> released;  // let go after the lock
    std::lock_guard lock(impl_->mutex);
    int cancelled = 0;
    for (auto it = impl_->timers.begin(); it != impl_->timers.end();) {
        auto next = std::next(it);
        if (it->second.isPerform && it->second.target == target && it->second.name == name) {
            released.push_back(impl_->eraseLocked(it));
            ++cancelled;
        }
        it = next;
    }
    return cancelled;
}

void RunLoop::post(Task task) { perform(std::move(task), false); }

void RunLoop::perform(Task task, bool waitUntilDone) {
    if (!task) return;
    if (waitUntilDone && isOwnerThread()) {
        task();
        return;
    }
    std::shared_ptr<Completion> completion;
    if (waitUntilDone) completion = std::make_shared<Completion>();
    {
        std::unique_lock lock(impl_->mutex);
        // Read under the lock: closeMainLoop() sets the flag, then clears the
        // loop under this lock, so a task queued before is released there and
        // one that comes after is refused here.
        if (this == &main() && mainLoopClosed.load()) {
            lock.unlock();
            task = nullptr;  // its captures go now, outside the lock
            return;
        }
        impl_->posted.push_back(Posted{std::move(task), completion});
    }
    impl_->wake();
    if (completion) completion->wait();
}

namespace {

// Runs `posted` in order, releasing each waiter; on an exception the rest go
// back to the front of the loop's queue for a later turn.
int runPosted(std::deque<Posted>& posted, std::mutex& mutex, std::deque<Posted>& queue) {
    int ran = 0;
    while (!posted.empty()) {
        Posted item = std::move(posted.front());
        posted.pop_front();
        try {
            item.task();
        } catch (...) {
            // Release this waiter and keep the rest of the queue for later.
            if (item.completion) item.completion->finish();
            std::lock_guard lock(mutex);
            queue.insert(queue.begin(), std::make_move_iterator(posted.begin()),
                         std::make_move_iterator(posted.end()));
            throw;
        }
        if (item.completion) item.completion->finish();
        ++ran;
    }
    return ran;
}

}  // namespace

int RunLoop::runPostedTasks() {
    std::deque<Posted> posted;
    {
        std::lock_guard lock(impl_->mutex);
        posted.swap(impl_->posted);
    }
    return runPosted(posted, impl_->mutex, impl_->posted);
}

int RunLoop::runDueTasks() {
    std::deque<Posted> posted;
    std::vector<TimerId> dueIds;
    double turnStart;
    {
        std::lock_guard lock(impl_->mutex);
        posted.swap(impl_->posted);
        turnStart = impl_->now();
        for (const auto& [fireAt, order, id] : impl_->due) {
            if (fireAt > turnStart) break;
            dueIds.push_back(id);
        }
    }
    int ran = runPosted(posted, impl_->mutex, impl_->posted);
    for (TimerId id : dueIds) {
        std::shared_ptr<Task> task;
        {
            std::lock_guard lock(impl_->mutex);
            auto it = impl_->timers.find(id);
            // Cancelled or moved later by an earlier callback of this turn.
            if (it == impl_->timers.end() || it->second.fireAt > turnStart) continue;
            task = it->second.task;
            Timer& timer = it->second;
            if (timer.interval <= 0) {
                (void)impl_->eraseLocked(it);  // `task` still holds it
            } else {
                double next = timer.fireAt + timer.interval;
                double now = impl_->now();
                if (next <= now) {
                    // Fell behind: skip the missed fires, keep the phase.
                    next += std::ceil((now - next) / timer.interval) * timer.interval;
                    if (next <= now) next += timer.interval;
                }
                impl_->placeLocked(id, timer, next);
            }
        }
        (*task)();
        ++ran;
    }
    return ran;
}

double RunLoop::nextDueTime() const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->posted.empty()) return impl_->now();
    return impl_->nextTimerLocked();
}

bool RunLoop::hasPendingWork() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->posted.empty() || !impl_->due.empty();
}

void RunLoop::waitForWork(double deadline) {
    std::unique_lock lock(impl_->mutex);
    Clock& clock = impl_->currentClockRef();
    if (!impl_->posted.empty() || impl_->stopRequested) return;
    double target = std::min(deadline, impl_->nextTimerLocked());
    if (clock.isVirtual()) {
        if (auto* virtualClock = dynamic_cast<VirtualClock*>(&clock);
            virtualClock && std::isfinite(target))
            virtualClock->advanceTo(target);
        return;
    }
    double wait = target - clock.now();
    if (wait <= 0) return;
    // Any post, new or moved timer, or stop() ends the wait; the caller then
    // looks again at what is due.
    const std::uint64_t seen = impl_->generation;
    auto changed = [&] { return impl_->generation != seen; };
    if (wait > 1e9) {
        impl_->workArrived.wait(lock, changed);
    } else {
        impl_->workArrived.wait_for(lock, std::chrono::duration<double>(wait), changed);
    }
}

void RunLoop::runUntil(double deadline) {
    for (;;) {
        runDueTasks();
        if (!(clock().now() < deadline)) return;
        waitForWork(deadline);
    }
}

void RunLoop::runFor(double seconds) { runUntil(clock().now() + sanitizeDelay(seconds)); }

bool RunLoop::runUntilDone(const std::function<bool()>& done, double timeout) {
    timeout = sanitizeDelay(timeout);
    const double deadline = clock().now() + timeout;
    const auto realStart = std::chrono::steady_clock::now();
    const auto realDeadline = realStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(std::min(timeout, 1e6)));
    // A worker's answer is waited for at least this long in real time: on a
    // busy machine a loopback round trip under the sanitizers can take many
    // seconds, and the wait ends as soon as the answer is in.
    constexpr double kWorkerWaitFloor = 60;
    const auto realWorkerDeadline =
        realStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(std::clamp(timeout, kWorkerWaitFloor, 1e6)));
    for (;;) {
        runDueTasks();
        if (done()) return true;
        if (!(clock().now() < deadline)) return false;
        // `done` may turn true on another thread without any work being
        // posted, so waits are cut into short slices that re-check it.
        constexpr double kSlice = 0.01;
        if (!clock().isVirtual()) {
            waitForWork(std::min(deadline, clock().now() + kSlice));
            continue;
        }
        // Virtual time: timers inside the window fire at once; otherwise wait
        // in real time for work from other threads. While a background thread
        // works, time stands still: a repeating timer must not carry the clock
        // to the deadline before a busy machine has let the thread answer.
        std::unique_lock lock(impl_->mutex);
        if (!impl_->posted.empty()) continue;
        if (impl_->nextTimerLocked() <= deadline && !isBackgroundWorkRunning()) {
            lock.unlock();
            waitForWork(deadline);
            continue;
        }
        const std::uint64_t seen = impl_->generation;
        const auto realEnd = isBackgroundWorkRunning() ? realWorkerDeadline : realDeadline;
        const auto sliceEnd = std::min(
            realEnd, std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(kSlice)));
        impl_->workArrived.wait_until(lock, sliceEnd, [&] { return impl_->generation != seen; });
        if (std::chrono::steady_clock::now() >= realEnd) {
            lock.unlock();
            waitForWork(deadline);  // moves the virtual clock to the deadline
        }
    }
}

void RunLoop::run() {
    for (;;) {
        runDueTasks();
        {
            std::lock_guard lock(impl_->mutex);
            if (impl_->stopRequested) {
                impl_->stopRequested = false;
                return;
            }
        }
        waitForWork(kInfinity);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopRequested = true;
    }
    impl_->wake();
}

void RunLoop::setWakeHandler(std::function<void()> handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->wakeHandler = std::move(handler);
}

void RunLoop::clear() {
    std::deque<Posted> dropped;
    std::unordered_map<TimerId, Timer> droppedTimers;  // let go after the lock
    {
        std::lock_guard lock(impl_->mutex);
        dropped.swap(impl_->posted);
        droppedTimers.swap(impl_->timers);
        impl_->due.clear();
        impl_->stopRequested = false;
    }
    for (auto& item : dropped)
        if (item.completion) item.completion->finish();
}

void closeMainLoop() {
    mainLoopClosed.store(true);
    RunLoop::main().clear();
}

bool isMainLoopClosed() { return mainLoopClosed.load(); }

bool isMainThread() { return RunLoop::main().isOwnerThread(); }

void performOnMainThread(Task task, bool waitUntilDone) {
    RunLoop::main().perform(std::move(task), waitUntilDone);
}

}  // namespace foundation
