#include "foundation/run_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/shutdown.h"
#include "foundation/worker.h"
#include "hang_limit.h"

using namespace foundation;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    VirtualClock clock;
    RunLoop loop{clock};
    std::vector<std::string> log;

    Task note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(clock.now())); };
    }
};

TEST_F(RunLoopTest, TimersFireInDueOrderAtTheirTimes) {
    loop.addTimer(3, note("c"));
    loop.addTimer(1, note("a"));
    loop.addTimer(2, note("b"));
    loop.addTimer(2, note("b2"));  // same time: order of adding
    loop.runFor(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1.000000", "b@2.000000", "b2@2.000000",
                                             "c@3.000000"}));
    EXPECT_DOUBLE_EQ(clock.now(), 5);
    EXPECT_FALSE(loop.hasPendingWork());
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalUntilCancelled) {
    TimerId tick = loop.addRepeatingTimer(0.5, note("tick"));
    loop.runFor(1.6);
    EXPECT_EQ(log.size(), 3u);  // 0.5, 1.0, 1.5
    EXPECT_TRUE(loop.cancelTimer(tick));
    EXPECT_FALSE(loop.cancelTimer(tick));
    loop.runFor(5);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RunLoopTest, RepeatingTimerThatFellBehindSkipsMissedFires) {
    int fires = 0;
    TimerId id = loop.addRepeatingTimer(1, [&] { ++fires; });
    clock.advance(5.5);  // the loop did not run meanwhile
    loop.runDueTasks();
    EXPECT_EQ(fires, 1);
    EXPECT_DOUBLE_EQ(loop.fireTime(id), 6);  // keeps its phase
}

TEST_F(RunLoopTest, TimerCanCancelItselfAndOthersDuringATurn) {
    TimerId second = 0;
    TimerId self = 0;
    self = loop.addRepeatingTimer(1, [&] {
        log.push_back("first");
        loop.cancelTimer(self);
        loop.cancelTimer(second);
    });
    second = loop.addTimer(1, note("second"));  // due in the same turn
    loop.runFor(3);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(RunLoopTest, CancelledPerformNeverRuns) {
    int target = 0;
    loop.performAfterDelay(1, note("hide"), &target, "hide");
    loop.performAfterDelay(1, note("other"), &target, "other");
    EXPECT_EQ(loop.cancelPerforms(&target, "hide"), 1);
    loop.runFor(2);
    EXPECT_EQ(log, std::vector<std::string>{"other@1.000000"});
}

// An object kept alive only by a pending perform, which cancels its own
// performs when it goes, as views and pages do in their destructors.
struct CancelsItsPerformsWhenGone {
    CancelsItsPerformsWhenGone(RunLoop* l, int* g) : loop(l), gone(g) {}
    RunLoop* loop;
    int* gone;
    ~CancelsItsPerformsWhenGone() {
        loop->cancelPerforms(this);
        ++*gone;
    }
};

TEST_F(RunLoopTest, ATaskLetGoMayCancelPerformsFromItsCaptures) {
    // Each way a waiting task is let go: cancelled by target, by name, by
    // id, and the loop cleared. None may deadlock on the loop's lock.
    int gone = 0;
    int target = 0;
    auto holder = [&] { return std::make_shared<CancelsItsPerformsWhenGone>(&loop, &gone); };
    auto keep = [](std::shared_ptr<CancelsItsPerformsWhenGone> h) { return [h] {}; };
    loop.performAfterDelay(1, keep(holder()), &target);
    EXPECT_EQ(loop.cancelPerforms(&target), 1);
    loop.performAfterDelay(1, keep(holder()), &target, "named");
    EXPECT_EQ(loop.cancelPerforms(&target, "named"), 1);
    EXPECT_TRUE(loop.cancelTimer(loop.addTimer(1, keep(holder()))));
    loop.addTimer(1, keep(holder()));
    loop.clear();
    EXPECT_EQ(gone, 4);
}

TEST_F(RunLoopTest, RestartedDelayedPerformRunsOnceFromTheRestart) {
    // Cancel-then-perform again, as a key-repeat or a scroll-settle does.
    int target = 0;
    auto restart = [&] {
        loop.cancelPerforms(&target);
        loop.performAfterDelay(0.2, note("settled"), &target, "settle");
    };
    restart();
    loop.runFor(0.15);
    restart();  // at 0.15: the first one must not fire at 0.2
    loop.runFor(1);
    EXPECT_EQ(log, std::vector<std::string>{"settled@0.350000"});
}

TEST_F(RunLoopTest, PostedTasksRunInOrderBeforeTimersOfTheTurn) {
    loop.addTimer(0, note("timer"));
    loop.post(note("first"));
    loop.post(note("second"));
    EXPECT_EQ(loop.runDueTasks(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0.000000", "second@0.000000",
                                             "timer@0.000000"}));
}

TEST_F(RunLoopTest, WorkAddedDuringATurnWaitsForTheNextTurn) {
    loop.post([&] {
        log.push_back("outer");
        loop.post([&] { log.push_back("inner"); });
        loop.addTimer(0, [&] { log.push_back("zero-delay"); });
    });
    loop.runDueTasks();
    EXPECT_EQ(log, std::vector<std::string>{"outer"});
    loop.runDueTasks();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "zero-delay"}));
}

TEST_F(RunLoopTest, RescheduleMovesTheNextFire) {
    TimerId id = loop.addTimer(1, note("moved"));
    loop.runFor(0.5);
    EXPECT_TRUE(loop.rescheduleTimer(id, 2));
    loop.runFor(1.9);
    EXPECT_TRUE(log.empty());
    loop.runFor(0.2);
    EXPECT_EQ(log, std::vector<std::string>{"moved@2.500000"});
    EXPECT_FALSE(loop.rescheduleTimer(id, 1));  // already fired
}

TEST_F(RunLoopTest, NextDueTimeReportsEarliestWork) {
    EXPECT_EQ(loop.nextDueTime(), std::numeric_limits<double>::infinity());
    loop.addTimer(4, [] {});
    loop.addTimer(2, [] {});
    EXPECT_DOUBLE_EQ(loop.nextDueTime(), 2);
    loop.post([] {});
    EXPECT_DOUBLE_EQ(loop.nextDueTime(), 0);  // posted work is due now
}

TEST_F(RunLoopTest, NonsenseDelaysAndIntervalsAreTamed) {
    int fires = 0;
    loop.addTimer(-5, [&] { ++fires; });
    loop.addTimer(std::numeric_limits<double>::quiet_NaN(), [&] { ++fires; });
    TimerId spin = loop.addRepeatingTimer(0, [&] { ++fires; });
    loop.runDueTasks();
    EXPECT_EQ(fires, 2);  // both one-shots at once; the repeater waits its minimum
    loop.runFor(0.0105);
    loop.cancelTimer(spin);
    EXPECT_EQ(fires, 2 + 10);
    EXPECT_EQ(loop.addTimer(1, nullptr), 0u);
}

TEST_F(RunLoopTest, WakeHandlerHearsPostsAndNewTimers) {
    std::atomic<int> wakes{0};
    loop.setWakeHandler([&] { ++wakes; });
    loop.post([] {});
    loop.addTimer(1, [] {});
    EXPECT_EQ(wakes.load(), 2);
}

TEST_F(RunLoopTest, ClearDropsEverything) {
    loop.addTimer(1, note("timer"));
    loop.post(note("posted"));
    loop.clear();
    loop.runFor(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(RunLoopTest, WorkerHandsResultsBackAndCanWaitForTheLoop) {
    std::atomic<bool> workerSawResult{false};
    int applied = 0;
    std::thread worker([&] {
        loop.perform([&] { applied = 41; }, false);
        loop.perform([&] { ++applied; }, true);  // blocks until the loop ran it
        workerSawResult = (applied == 42);
    });
    EXPECT_TRUE(
        loop.runUntilDone([&] { return workerSawResult.load(); }, testing_support::kHangSeconds));
    worker.join();
    EXPECT_EQ(applied, 42);
}

TEST_F(RunLoopTest, PerformAndWaitOnTheOwnerThreadRunsAtOnce) {
    int value = 0;
    loop.perform([&] { value = 1; }, true);
    EXPECT_EQ(value, 1);
}

TEST_F(RunLoopTest, WaitingPerformerIsReleasedWhenTheLoopIsCleared) {
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        loop.perform([] {}, true);
        returned = true;
    });
    while (!loop.hasPendingWork()) std::this_thread::yield();
    loop.clear();
    worker.join();
    EXPECT_TRUE(returned.load());
}

// What a worker meets when the program stops its main loop for good: a
// waiter already queued is released, and a later one returns at once, its
// task dropped, instead of waiting for a turn that never comes. Closing the
// main loop is for good, so it happens in a child process of its own.
void closeTheMainLoopUnderWaitingWorkers() {
    RunLoop& loop = RunLoop::main();
    loop.adoptCurrentThread();
    std::atomic<bool> firstReturned{false};
    std::thread queued([&] {
        performOnMainThread([] {}, true);
        firstReturned = true;
    });
    while (!loop.hasPendingWork()) std::this_thread::yield();
    closeMainLoop();
    queued.join();
    bool ran = false;
    std::thread late([&] { performOnMainThread([&] { ran = true; }, true); });
    late.join();
    const bool nothingQueued = !loop.hasPendingWork();
    loop.runDueTasks();
    loop.clear();  // as tests do between cases: it stays closed
    std::exit(firstReturned && !ran && nothingQueued && isMainLoopClosed() ? 0 : 1);
}

TEST(MainLoopClosing, ReleasesWaitingWorkersAndRefusesLaterWaits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(closeTheMainLoopUnderWaitingWorkers(), ::testing::ExitedWithCode(0), "");
}

// A test's tear-down joins the workers on the main thread while one of them
// is handing its result over with a perform that waits for the main loop
// (the unit database's check does). The join runs what the worker waits for,
// so both end. Without that they would wait on each other for ever: the
// alarm turns such a hang into a failure after a bounded real time. In a
// child process, as the main loop is adopted here.
void joinWhileAWorkerWaitsForTheMainLoop() {
    alarm(60);
    RunLoop& loop = RunLoop::main();
    loop.adoptCurrentThread();
    bool ranOnMain = false;
    std::atomic<bool> workerReturned{false};
    runInBackground([&] {
        performOnMainThread([&] { ranOnMain = isMainThread(); }, true);
        workerReturned = true;
    });
    // Once its task is queued, the worker is inside its wait.
    while (!loop.hasPendingWork()) std::this_thread::yield();
    joinBackgroundThreads();
    std::exit(ranOnMain && workerReturned ? 0 : 1);
}

TEST(MainLoopWorkers, AJoinOnTheMainThreadAnswersAWorkerWaitingForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(joinWhileAWorkerWaitsForTheMainLoop(), ::testing::ExitedWithCode(0), "");
}

TEST_F(RunLoopTest, RunUntilDoneGivesUpAtTheTimeout) {
    EXPECT_FALSE(loop.runUntilDone([] { return false; }, 0.05));
    EXPECT_GE(clock.now(), 0.05);
}

TEST_F(RunLoopTest, RunUntilDoneFiresTimersInsideTheWindow) {
    bool done = false;
    loop.addTimer(30, [&] { done = true; });
    EXPECT_TRUE(loop.runUntilDone([&] { return done; }, 60));
    EXPECT_DOUBLE_EQ(clock.now(), 30);
}

TEST_F(RunLoopTest, RunReturnsWhenStopped) {
    loop.addTimer(2, [&] { loop.stop(); });
    loop.run();
    EXPECT_DOUBLE_EQ(clock.now(), 2);
}

TEST(RunLoopRealClock, TimerWaitsForRealTimeAndPostsWakeTheWait) {
    RunLoop loop(SystemClock::shared());
    bool fired = false;
    const double start = loop.clock().now();
    loop.addTimer(0.03, [&] { fired = true; });
    std::thread poster([&] { loop.post([] {}); });
    EXPECT_TRUE(loop.runUntilDone([&] { return fired; }, testing_support::kHangSeconds));
    poster.join();
    EXPECT_GE(loop.clock().now() - start, 0.03);
}

// A repeating timer (a caret's blink) must not carry the virtual clock to
// the deadline while a worker is still at its task: the wait ends on the
// worker's answer, however long the machine takes to give the thread its
// turn (here a quarter of a real second, far past the virtual window's
// 10 ms of blinks), and the clock stands where the wait began.
TEST(RunLoopMain, ARepeatingTimerDoesNotEndAWaitForAWorker) {
    VirtualClock clock;
    ScopedClock useClock(clock);
    RunLoop& main = RunLoop::main();
    const double start = clock.now();
    int blinks = 0;
    main.addRepeatingTimer(0.001, [&] { ++blinks; });
    std::atomic<bool> release{false};
    int result = 0;
    runInBackground(
        [&release] {
            while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 7;
        },
        [&](int r) { result = r; });
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        release.store(true);
    });
    EXPECT_TRUE(main.runUntilDone([&] { return result != 0; }, 0.01));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(blinks, 0);
    EXPECT_DOUBLE_EQ(clock.now(), start);
    releaser.join();
    joinBackgroundThreads();
    main.clear();
}

TEST(RunLoopMain, WorkerResultArrivesOnTheMainLoop) {
    VirtualClock clock;
    ScopedClock useClock(clock);
    RunLoop& main = RunLoop::main();
    ASSERT_TRUE(isMainThread());
    std::thread::id ranOn;
    int result = 0;
    runInBackground([] { return 6 * 7; },
                    [&](int r) {
                        result = r;
                        ranOn = std::this_thread::get_id();
                    });
    EXPECT_TRUE(main.runUntilDone([&] { return result != 0; }, testing_support::kHangSeconds));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    joinBackgroundThreads();
    main.clear();
}

TEST(VirtualClockTest, MovesOnlyForwardAndKeepsWallTimeInStep) {
    VirtualClock clock(1000);
    clock.advance(2.5);
    clock.advance(-1);
    clock.advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(clock.now(), 2.5);
    EXPECT_DOUBLE_EQ(clock.wallTime(), 1002.5);
    clock.advanceTo(1);  // in the past: ignored
    EXPECT_DOUBLE_EQ(clock.now(), 2.5);
    clock.setWallTime(0);
    EXPECT_DOUBLE_EQ(clock.now(), 2.5);
    EXPECT_DOUBLE_EQ(clock.wallTime(), 0);
}

TEST(VirtualClockTest, ScopedClockInstallsAndRestores) {
    Clock* before = &currentClock();
    {
        VirtualClock clock;
        ScopedClock use(clock);
        EXPECT_EQ(&currentClock(), &clock);
    }
    EXPECT_EQ(&currentClock(), before);
}

}  // namespace
