/*
 * Runs helper programs through posix_spawnp, without a shell. Both public ways to run a program
 * share spawn, which sets up the child's streams, and exitedCleanly, which collects its exit
 * status. spawnProgram leaves that wait to a background thread and reports on the main thread,
 * while captureOutput blocks its caller until the output ends and the program has exited.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "foundation/run_loop.h"

extern char** environ;

namespace services::detail {

namespace {

// The pointers refer to the strings in argv, which must stay alive and unchanged while they are
// used. The null pointer marks the end of the list for posix_spawnp.
std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const auto& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Also reaps the child, so it may be called only once for each pid. A wait interrupted by a signal
// is repeated; a program killed by a signal counts as failed.
bool exitedCleanly(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Spawns with stdin from /dev/null, stdout to `stdoutFd` (or /dev/null when
// negative) and stderr to /dev/null.
std::optional<pid_t> spawn(const std::vector<std::string>& argv, int stdoutFd) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto args = argumentPointers(argv);
    pid_t pid = 0;
    // Errors come back as the return value, not through errno.
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;
    return pid;
}

}  // namespace

std::optional<std::string> findProgram(std::string_view name) {
    // Only bare names are looked up; a name with a slash is already a path.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        // An empty $PATH entry traditionally means the current directory; here it is skipped.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + std::string(name);
        struct stat info {};
        // Directories usually have the execute bit too, so access alone would accept them.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

bool spawnProgram(const std::vector<std::string>& argv, std::function<void(bool ok)> exited) {
    auto pid = spawn(argv, -1);
    // On this path `exited` is never called; the return value is the only report.
    if (!pid) return false;
    // Reaped on a thread of its own: a browser started by xdg-open may keep
    // it waiting for as long as the browser runs.
    std::thread([pid = *pid, exited = std::move(exited)]() mutable {
        const bool ok = exitedCleanly(pid);
        if (exited) foundation::performOnMainThread([exited = std::move(exited), ok] { exited(ok); });
    }).detach();
    return true;
}

std::optional<std::string> captureOutput(const std::vector<std::string>& argv) {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; the copy that spawn
    // makes as standard output stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    auto pid = spawn(argv, fds[1]);
    // The parent must give up its write end, or read would never see the end of the output.
    close(fds[1]);
    if (!pid) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            // Once 65536 bytes are held, further output is still read but dropped, so the program
            // doesn't block on a full pipe.
            if (out.size() < 65536) out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    if (!exitedCleanly(*pid)) return std::nullopt;
    return out;
}

}  // namespace services::detail
