// Quitting while a unit-database request waits on a slow server: the
// process must end promptly, whatever the server does. Each case runs
// exit_during_request_helper in its own process against a loopback server,
// tells it to quit once the slow request has reached the server, and waits
// for it to exit within a generous bound (a hang is what failed before).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/file_system.h"
#include "loopback_server.h"
#include "source_tree.h"
#include "unit_test_support.h"
#include "unitconverter/unit_database_update.h"

extern char** environ;

namespace {

// Far above the 1 s an exit takes, far below "for good".
constexpr auto kExitBound = std::chrono::seconds(5);

// A child process with a pipe to its standard input.
class Child {
public:
    bool start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        stdin_ = fds[1];
        if (error != 0) {
            pid_ = -1;
            return false;
        }
        waiter_ = std::thread([this] {
            int status = 0;
            waitpid(pid_, &status, 0);
            std::lock_guard lock(mutex_);
            status_ = status;
            exited_ = true;
            cv_.notify_all();
        });
        return true;
    }

    void quit() {
        if (stdin_ < 0) return;
        (void)!write(stdin_, "quit\n", 5);
        close(stdin_);
        stdin_ = -1;
    }

    // True when the child exited within `bound`; else it is killed.
    bool waitForExit(std::chrono::seconds bound) {
        std::unique_lock lock(mutex_);
        if (cv_.wait_for(lock, bound, [this] { return exited_; })) return true;
        kill(pid_, SIGKILL);
        cv_.wait(lock, [this] { return exited_; });
        return false;
    }
    int status() const { return status_; }

    ~Child() {
        quit();
        if (pid_ > 0 && waiter_.joinable()) {
            waitForExit(kExitBound);
            waiter_.join();
        }
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    std::thread waiter_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool exited_ = false;
    int status_ = 0;
};

struct SlowServer {
    const char* name;
    const char* mode;  // "check": version.txt is slow; "update": update.db is
    std::function<void(httplib::Response&, LoopbackServer&)> answer;
};

class ExitDuringRequest : public ::testing::TestWithParam<SlowServer> {
protected:
    void TearDown() override { server.stop(); }

    // Called by the slow handler as it starts its answer.
    void arrived() {
        std::lock_guard lock(mutex);
        slowRequestArrived = true;
        cv.notify_all();
    }
    bool waitForSlowRequest() {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(30), [this] { return slowRequestArrived; });
    }

    foundation::TemporaryFolder home;
    LoopbackServer server;
    std::mutex mutex;
    std::condition_variable cv;
    bool slowRequestArrived = false;
};

TEST_P(ExitDuringRequest, TheProcessEndsPromptly) {
    const SlowServer& slow = GetParam();
    const bool slowCheck = std::string(slow.mode) == "check";
    auto slowHandler = [this, &slow](const httplib::Request&, httplib::Response& res) {
        arrived();
        slow.answer(res, server);
    };
    if (slowCheck) {
        server.server().Get("/units/version.txt", slowHandler);
    } else {
        server.server().Get("/units/version.txt",
                            [](const httplib::Request&, httplib::Response& res) { res.set_content("99", "text/plain"); });
        server.server().Get("/units/update.db", slowHandler);
    }
    server.start();

    Child child;
    ASSERT_TRUE(child.start({testing_support::BuildPath(ZORVEX_EXIT_HELPER), server.url("/units/"),
                             home.path().string(), bundledUnitDatabase(), slow.mode}));
    ASSERT_TRUE(waitForSlowRequest());
    child.quit();
    ASSERT_TRUE(child.waitForExit(kExitBound)) << "still running after the user quit";
    ASSERT_TRUE(WIFEXITED(child.status()));
    EXPECT_EQ(WEXITSTATUS(child.status()), 0);
}

// A server that never answers (until the test ends).
void hang(httplib::Response& res, LoopbackServer& server) {
    server.waitForRelease(std::chrono::seconds(60));
    res.set_content("late", "text/plain");
}

// A body that arrives one byte at a time, a byte every 50 ms, for good.
void drip(httplib::Response& res, LoopbackServer& server) {
    res.set_chunked_content_provider("application/octet-stream", [&server](std::size_t, httplib::DataSink& sink) {
        server.waitForRelease(std::chrono::milliseconds(50));
        return sink.write("9", 1);
    });
}

// The largest update the client takes, sent in 256 KB pieces with a short
// pause between them, so it is still coming when the user quits.
void large(httplib::Response& res, LoopbackServer& server) {
    res.set_content_provider(kUpdateDatabaseMaxBytes - 1, "application/octet-stream",
                             [&server](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                 static const std::string piece(256 << 10, 'x');
                                 server.waitForRelease(std::chrono::milliseconds(20));
                                 return sink.write(piece.data(), std::min(length, piece.size()));
                             });
    (void)res;
}

INSTANTIATE_TEST_SUITE_P(Servers, ExitDuringRequest,
                         ::testing::Values(SlowServer{"HangingVersionCheck", "check", hang},
                                           SlowServer{"DripFedVersionCheck", "check", drip},
                                           SlowServer{"HangingUpdate", "update", hang},
                                           SlowServer{"DripFedUpdate", "update", drip},
                                           SlowServer{"LargeUpdate", "update", large}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
