#include "foundation/worker.h"

#include "foundation/shutdown.h"

#include "background_work.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <new>
#include <thread>

namespace foundation {

namespace {

std::atomic<bool> shuttingDown{false};
// Tasks handed over whose work has not returned yet. Idle threads waiting
// for a task are not counted: a virtual clock stands still while this is
// above zero.
std::atomic<int> workRunning{0};

// How long a thread that finished its task waits for the next one before it
// ends. Saves after key presses come a few hundred milliseconds apart at a
// typist's pace, and a download's answer is followed by its hand-over work
// at once: two seconds covers both, so a burst of work reuses one thread,
// while a program left alone soon holds no idle threads (nor their stacks).
// Joins and the exit wake idle threads at once, so it never delays them.
constexpr auto kLinger = std::chrono::seconds(2);

// Keeps every worker thread so none is left running at exit. A task goes to
// a thread that waits idle and that no other new task has claimed, or else
// to a new thread: no task ever waits behind another. Threads that lingered
// out are joined whenever a new task comes.
class ThreadRegistry {
public:
    ThreadRegistry() {
        instance_ = this;
        pthread_atfork(&beforeFork, &afterForkInParent, &afterForkInChild);
    }

    ~ThreadRegistry() {
        finish();
        instance_ = nullptr;
    }

    void finish() {
        // Transfers in flight see the flag and stop at their next look.
        shuttingDown.store(true);
        // The main loop never turns again: release the workers that wait on
        // it, and refuse the waits of those that finish later.
        closeMainLoop();
        joinAll();
    }

    void start(Task work) {
        std::lock_guard lock(mutex_);
        reapLocked();
        workRunning.fetch_add(1);
        if (joining_ == 0 && idle_ > handedOver_.size()) {
            handedOver_.push_back(std::move(work));
            taskArrived_.notify_one();
            return;
        }
        Worker& worker = workers_.emplace_back();
        try {
            worker.thread = std::thread(
                [this, &worker, work = std::move(work)]() mutable { serve(worker, std::move(work)); });
        } catch (...) {
            // No thread was made (the system is out of them): the task never
            // counts as running, and no join waits for a thread that is not.
            workers_.pop_back();
            workRunning.fetch_sub(1);
            throw;
        }
    }

    // Idle threads are woken and end; tasks started meanwhile get threads
    // of their own, which are joined too.
    void joinAll() {
        {
            std::lock_guard lock(mutex_);
            ++joining_;
        }
        taskArrived_.notify_all();
        for (;;) {
            std::list<Worker> running;
            {
                std::lock_guard lock(mutex_);
                if (workers_.empty()) {
                    --joining_;
                    return;
                }
                running.swap(workers_);  // list nodes stay where they are
            }
            for (Worker& worker : running) {
                waitServingMainLoop(worker.ended);
                worker.thread.join();
            }
        }
    }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> ended{false};
    };

    void serve(Worker& self, Task task) {
        for (;;) {
            task();
            task = nullptr;  // captures go while the work still counts
            std::unique_lock lock(mutex_);
            // Idle before the work stops counting: whoever sees no work
            // running and starts more finds this thread free for it.
            ++idle_;
            workRunning.fetch_sub(1);
            taskArrived_.wait_for(lock, kLinger, [this] {
                return !handedOver_.empty() || joining_ > 0 || shuttingDown.load();
            });
            --idle_;
            if (handedOver_.empty()) {
                self.ended.store(true);
                return;
            }
            task = std::move(handedOver_.front());
            handedOver_.pop_front();
        }
    }

    // A worker may be handing its result over with a perform that waits for
    // the main loop (performOnMainThread(..., true)). Joined from the main
    // loop's own thread, that perform would never run and the join would
    // never end, so the loop's posted tasks are run here until the worker
    // has returned. Timers stay untouched: the caller's schedule is its own.
    // Once the loop is closed, its performs return at once by themselves.
    static void waitServingMainLoop(const std::atomic<bool>& ended) {
        RunLoop& loop = RunLoop::main();
        if (isMainLoopClosed() || !loop.isOwnerThread()) return;
        while (!ended.load()) {
            if (loop.runPostedTasks() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void reapLocked() {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (it->ended.load()) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A forked child has none of its parent's threads: tasks handed to an
    // idle one would never run, and a join of one would never return. The
    // child forgets them, handles and all, made anew in place rather than
    // detached or destroyed, which would touch threads the child has not;
    // the condition variable the parent's idle threads wait on is made anew
    // too, as destroying it would wait for them. The lock is held across
    // the fork so the list is whole.
    static ThreadRegistry* instance_;

    static void beforeFork() {
        if (instance_) instance_->mutex_.lock();
    }

    static void afterForkInParent() {
        if (instance_) instance_->mutex_.unlock();
    }

    static void afterForkInChild() {
        ThreadRegistry* self = instance_;
        if (!self) return;
        for (Worker& worker : self->workers_) new (&worker.thread) std::thread;
        self->workers_.clear();
        self->handedOver_.clear();
        self->idle_ = 0;
        workRunning.store(0);
        new (&self->taskArrived_) std::condition_variable;
        self->mutex_.unlock();
    }

    std::mutex mutex_;
    std::condition_variable taskArrived_;  // idle threads wait here
    std::list<Worker> workers_;            // every thread not yet joined
    std::deque<Task> handedOver_;          // for idle threads, not yet taken
    std::size_t idle_ = 0;                 // threads waiting for a task
    int joining_ = 0;                      // joins under way: idle threads end
};

ThreadRegistry* ThreadRegistry::instance_ = nullptr;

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
