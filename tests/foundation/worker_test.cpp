#include "foundation/worker.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "background_work.h"
#include "hang_limit.h"

using namespace foundation;

namespace {

// How many tasks have run on the calling thread: a thread just started
// counts from nought, so a task that sees more ran on a reused thread.
thread_local int tasksOnThisThread = 0;

// Waits until `done` holds, or gives up after the hang limit.
template <class Done>
bool waitUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::duration<double>(testing_support::kHangSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool noWorkRunning() {
    return waitUntil([] { return !isBackgroundWorkRunning(); });
}

// Starts `count` tasks that each wait until all of them have begun: they
// end only if every one has a thread of its own at the same time.
bool runTasksThatWaitForEachOther(int count) {
    auto arrived = std::make_shared<std::atomic<int>>(0);
    auto finished = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
        runInBackground([arrived, finished, count] {
            arrived->fetch_add(1);
            if (waitUntil([&] { return arrived->load() == count; })) finished->fetch_add(1);
        });
    return waitUntil([&] { return finished->load() == count; });
}

// Two idle threads wait when the next four tasks come: two are handed to
// them, one each, and two get new threads, so none waits behind another.
TEST(WorkerThreads, TasksThatWaitForEachOtherAllFinishWhenIdleThreadsWait) {
    joinBackgroundThreads();
    ASSERT_TRUE(runTasksThatWaitForEachOther(2));
    ASSERT_TRUE(noWorkRunning());
    EXPECT_TRUE(runTasksThatWaitForEachOther(4));
    EXPECT_TRUE(runTasksThatWaitForEachOther(2));
    joinBackgroundThreads();
}

// A thread that finished its task waits idle, not counted as work (a virtual
// clock would stand still for it), and takes the next task.
TEST(WorkerThreads, ATaskAfterAnotherReusesItsIdleThread) {
    joinBackgroundThreads();
    constexpr int kTasks = 20;
    std::atomic<int> freshThreads{0};
    for (int i = 0; i < kTasks; ++i) {
        std::atomic<bool> ran{false};
        runInBackground([&] {
            if (++tasksOnThisThread == 1) freshThreads.fetch_add(1);
            ran = true;
        });
        ASSERT_TRUE(waitUntil([&] { return ran.load(); }));
        ASSERT_TRUE(noWorkRunning());
    }
    EXPECT_GE(freshThreads.load(), 1);
    EXPECT_LT(freshThreads.load(), kTasks);
    EXPECT_FALSE(isBackgroundWorkRunning());
    joinBackgroundThreads();
}

// A join ends the idle threads too (the next task finds none of them), and
// work started after it still runs.
TEST(WorkerThreads, AJoinEndsIdleThreadsAndLaterWorkStillRuns) {
    joinBackgroundThreads();
    std::atomic<bool> first{false};
    runInBackground([&] {
        ++tasksOnThisThread;
        first = true;
    });
    ASSERT_TRUE(waitUntil([&] { return first.load(); }));
    ASSERT_TRUE(noWorkRunning());
    joinBackgroundThreads();
    std::atomic<int> seen{0};
    runInBackground([&] { seen = ++tasksOnThisThread; });
    ASSERT_TRUE(waitUntil([&] { return seen.load() != 0; }));
    EXPECT_EQ(seen.load(), 1);
    joinBackgroundThreads();
}

// A forked child has none of the parent's idle threads: its own work gets a
// thread and its join returns. The alarm, past the hang limit of its waits,
// turns a hang into a failure.
TEST(WorkerThreads, AForkedChildRunsWorkWithoutItsParentsIdleThreads) {
    joinBackgroundThreads();
    std::atomic<bool> first{false};
    runInBackground([&] { first = true; });
    ASSERT_TRUE(waitUntil([&] { return first.load(); }));
    ASSERT_TRUE(noWorkRunning());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(static_cast<unsigned>(2 * testing_support::kHangSeconds));
        std::atomic<bool> ran{false};
        runInBackground([&] { ran = true; });
        const bool done = waitUntil([&] { return ran.load(); });
        joinBackgroundThreads();
        _exit(done && !isBackgroundWorkRunning() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    joinBackgroundThreads();
}

}  // namespace
