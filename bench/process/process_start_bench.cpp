// The program as a user starts it: from exec to the first frame written,
// headless (`zorvex --headless --snapshot`), in its own process, so dynamic
// linking, reading the bundle and the threads' start are all counted.
//  - ColdStart: an empty home each time (the first start after install).
//  - WarmStart: the same home again (every later start).
// Reports the wall time per start and the peak resident memory ("peak_MiB").
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/file_system.h"

extern char** environ;

namespace {

// Runs the program once with ZORVEX_HOME=home; the peak resident set in KiB,
// or -1 when it failed.
long runOnce(const std::string& home, const std::string& picture) {
    std::vector<std::string> env = {"ZORVEX_HOME=" + home, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ZORVEX_HOME=", 0) != 0 && entry.rfind("SDL_", 0) != 0) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ZORVEX_PROGRAM;
    std::string headless = "--headless", snapshot = "--snapshot", path = picture;
    char* argv[] = {program.data(), headless.data(), snapshot.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void report(benchmark::State& state, long peakKiB) {
    if (peakKiB < 0) {
        state.SkipWithError("the program did not start");
        return;
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

void ColdStart(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        foundation::TemporaryFolder home("zorvex-start");
        const std::string picture = (home.path() / "first.png").string();
        state.ResumeTiming();
        peak = std::max(peak, runOnce((home.path() / "home").string(), picture));
        if (peak < 0) break;
    }
    report(state, peak);
}
BENCHMARK(ColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void WarmStart(benchmark::State& state) {
    foundation::TemporaryFolder home("zorvex-start");
    const std::string picture = (home.path() / "first.png").string();
    const std::string folder = (home.path() / "home").string();
    long peak = runOnce(folder, picture);  // the first start fills the home
    for (auto _ : state) {
        peak = std::max(peak, runOnce(folder, picture));
        if (peak < 0) break;
    }
    report(state, peak);
}
BENCHMARK(WarmStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
