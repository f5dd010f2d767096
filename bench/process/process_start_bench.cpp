// The program as a user starts it: from exec to the first frame written,
// headless (`zorvex --headless --snapshot`), in its own process, so dynamic
// linking, reading the bundle and the threads' start are all counted.
//  - ColdStart: an empty home each time (the first start after install).
//  - WarmStart: the same home again (every later start).
// The time of each run is exec to the first frame: the moment the snapshot
// appears under its name (the program renames it into place once written).
// Counters, per run: "exit_ms" (exec to the end of the process, with the
// saves at exit), "cpu_ms" (the process's user + system time, steadier than
// the wall time on a busy machine) and "peak_MiB" (peak resident memory).
//  - FloorStart: the floor program (start_floor: the same libraries linked,
//    one picture written), started as WarmStart starts zorvex. WarmStart's
//    median over FloorStart's is the start's cost over the floor.
//  - TextFloorStart: the floor with one line in each of the first screen's
//    three faces (start_floor --text): what showing any text adds to it.
//  - StartOverFloor: the floor, the text floor and a warm start run in turn,
//    each round's ratios counted ("over_floor": warm start over floor;
//    "text_over_floor"; "over_text_floor"). A machine whose speed drifts
//    between the runs of one benchmark and the next moves these medians far
//    less than the ratio of two separate medians.
//  - WindowStart: the desktop window, to its first frame, when there is a
//    display (DISPLAY or WAYLAND_DISPLAY set; skipped otherwise), then ended.
// Each runs 15 times; the median is the figure to quote.
// ZORVEX_START_PROGRAM=/path/to/zorvex measures another build of the program.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/file_system.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct StartFigures {
    double firstFrameMs = 0;
    double exitMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
};

std::string program() {
    const char* other = std::getenv("ZORVEX_START_PROGRAM");
    return other && *other ? other : ZORVEX_PROGRAM;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// True when the inotify events in `buffer` name `file` (moved or written there).
bool namesFile(const char* buffer, ssize_t length, const std::string& file) {
    for (const char* p = buffer; p < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0 && file == event->name) return true;
        p += sizeof(inotify_event) + event->len;
    }
    return false;
}

bool displayThere() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Runs the program once with ZORVEX_HOME=home; nullopt when it failed. A
// window run is ended once its first frame is there.
std::optional<StartFigures> runOnce(const std::string& home, const std::filesystem::path& picture,
                                    bool window = false, const std::string& started = program(),
                                    const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env = {"ZORVEX_HOME=" + home, "SDL_AUDIODRIVER=dummy"};
    if (!window) env.push_back("SDL_VIDEODRIVER=dummy");
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ZORVEX_HOME=", 0) != 0 && entry.rfind("SDL_", 0) != 0) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = started;
    std::string headless = "--headless", snapshot = "--snapshot", target = picture.string();
    std::vector<std::string> words = {path};
    if (!window) words.push_back(headless);
    words.insert(words.end(), extra.begin(), extra.end());
    words.push_back(snapshot);
    words.push_back(target);
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    char** argv = arguments.data();

    std::filesystem::remove(picture);
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) return std::nullopt;
    inotify_add_watch(watch, picture.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);

    StartFigures figures;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        close(watch);
        return std::nullopt;
    }
    const std::string name = picture.filename().string();
    alignas(inotify_event) char buffer[4096];
    bool framed = false;
    int status = 0;
    rusage usage{};
    bool exited = false;
    while (!framed && !exited) {
        pollfd fd{watch, POLLIN, 0};
        if (poll(&fd, 1, 20) > 0) {
            const ssize_t length = read(watch, buffer, sizeof buffer);
            if (length > 0 && namesFile(buffer, length, name)) {
                figures.firstFrameMs = millisecondsSince(start);
                framed = true;
            }
        }
        if (!framed) exited = wait4(pid, &status, WNOHANG, &usage) == pid;
    }
    if (!exited && window) kill(pid, SIGTERM);
    if (!exited && wait4(pid, &status, 0, &usage) != pid) status = -1;
    figures.exitMs = millisecondsSince(start);
    close(watch);
    const bool ended = window ? status != -1 : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!framed || !ended) return std::nullopt;
    figures.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    figures.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return figures;
}

void record(benchmark::State& state, const std::optional<StartFigures>& figures) {
    if (!figures) {
        state.SkipWithError("the program did not start or wrote no frame");
        return;
    }
    state.SetIterationTime(figures->firstFrameMs / 1e3);
    state.counters["exit_ms"] = figures->exitMs;
    state.counters["cpu_ms"] = figures->cpuMs;
    state.counters["peak_MiB"] = figures->peakMiB;
}

// The home the warm starts share (the floors read none), with the picture's
// name; the first start that asks fills it, so later ones find it as a user's.
struct KeptHome {
    foundation::TemporaryFolder folder{"zorvex-start"};
    const std::string home = (folder.path() / "home").string();
    const std::filesystem::path picture = folder.path() / "first.png";
    KeptHome& filled(bool window = false) {
        if (!std::filesystem::exists(home)) runOnce(home, picture, window);
        return *this;
    }
};

KeptHome& keptHome() {
    static KeptHome kept;
    return kept;
}

void ColdStart(benchmark::State& state) {
    for (auto _ : state) {
        foundation::TemporaryFolder home("zorvex-start");
        record(state, runOnce((home.path() / "home").string(), home.path() / "first.png"));
    }
}
BENCHMARK(ColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

void WarmStart(benchmark::State& state) {
    const KeptHome& kept = keptHome().filled();
    for (auto _ : state) record(state, runOnce(kept.home, kept.picture));
}
BENCHMARK(WarmStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

void FloorStart(benchmark::State& state) {
    const KeptHome& kept = keptHome();
    for (auto _ : state) record(state, runOnce(kept.home, kept.picture, false, ZORVEX_FLOOR_PROGRAM));
}
BENCHMARK(FloorStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

void TextFloorStart(benchmark::State& state) {
    const KeptHome& kept = keptHome();
    for (auto _ : state) record(state, runOnce(kept.home, kept.picture, false, ZORVEX_FLOOR_PROGRAM, {"--text"}));
}
BENCHMARK(TextFloorStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

void StartOverFloor(benchmark::State& state) {
    const KeptHome& kept = keptHome().filled();
    for (auto _ : state) {
        const auto floor = runOnce(kept.home, kept.picture, false, ZORVEX_FLOOR_PROGRAM);
        const auto textFloor = runOnce(kept.home, kept.picture, false, ZORVEX_FLOOR_PROGRAM, {"--text"});
        const auto warm = runOnce(kept.home, kept.picture);
        record(state, floor && textFloor ? warm : std::nullopt);
        if (!floor || !textFloor || !warm) break;
        state.counters["over_floor"] = warm->firstFrameMs / floor->firstFrameMs;
        state.counters["text_over_floor"] = textFloor->firstFrameMs / floor->firstFrameMs;
        state.counters["over_text_floor"] = warm->firstFrameMs / textFloor->firstFrameMs;
    }
}
BENCHMARK(StartOverFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

void WindowStart(benchmark::State& state) {
    for (auto _ : state) {
        if (!displayThere()) {
            state.SkipWithError("no display");
            break;
        }
        const KeptHome& kept = keptHome().filled(true);
        record(state, runOnce(kept.home, kept.picture, true));
    }
}
BENCHMARK(WindowStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace
