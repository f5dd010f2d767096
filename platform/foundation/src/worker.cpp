#include "foundation/worker.h"

#include "foundation/shutdown.h"

#include "background_work.h"

#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <thread>

namespace foundation {

namespace {

std::atomic<bool> shuttingDown{false};
// Threads whose work has not returned yet.
std::atomic<int> workRunning{0};

// Keeps every worker thread so none is left running at exit; finished ones
// are joined whenever a new one starts.
class ThreadRegistry {
public:
    ~ThreadRegistry() { finish(); }

    void finish() {
        // Transfers in flight see the flag and stop at their next look.
        shuttingDown.store(true);
        // The main loop never turns again: release the workers that wait on
        // it, and refuse the waits of those that finish later.
        closeMainLoop();
        joinAll();
    }

    void start(Task work) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(mutex_);
        reapLocked();
        workRunning.fetch_add(1);
        threads_.push_back(Entry{std::thread([work = std::move(work), done] {
                                     work();
                                     workRunning.fetch_sub(1);
                                     done->store(true);
                                 }),
                                 done});
    }

    void joinAll() {
        for (;;) {
            std::list<Entry> running;
            {
                std::lock_guard lock(mutex_);
                if (threads_.empty()) return;
                running.swap(threads_);
            }
            for (auto& entry : running) {
                waitServingMainLoop(*entry.done);
                if (entry.thread.joinable()) entry.thread.join();
            }
        }
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // A worker may be handing its result over with a perform that waits for
    // the main loop (performOnMainThread(..., true)). Joined from the main
    // loop's own thread, that perform would never run and the join would
    // never end, so the loop's posted tasks are run here until the worker
    // has returned. Timers stay untouched: the caller's schedule is its own.
    // Once the loop is closed, its performs return at once by themselves.
    static void waitServingMainLoop(const std::atomic<bool>& done) {
        RunLoop& loop = RunLoop::main();
        if (isMainLoopClosed() || !loop.isOwnerThread()) return;
        while (!done.load()) {
            if (loop.runPostedTasks() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void reapLocked() {
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    std::list<Entry> threads_;
};

ThreadRegistry& registry() {
    // Made after the main loop, so it is destroyed (and joins) before it.
    RunLoop::main();
    static ThreadRegistry instance;
    return instance;
}

}  // namespace

void runInBackground(Task work) {
    if (work) registry().start(std::move(work));
}

void joinBackgroundThreads() { registry().joinAll(); }

bool isBackgroundWorkRunning() { return workRunning.load() > 0; }

void finishBackgroundWork() { registry().finish(); }

bool isShuttingDown() { return shuttingDown.load(); }

}  // namespace foundation
