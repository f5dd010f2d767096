// The settings file written after a key: what the key's turn pays (the
// dictionary taken as bytes and handed to the worker) against the safe write
// the quit does on the main thread (write, flush, rename, flush the folder).
// The dictionary is a first start's, with a page's kept input in it.
#include <benchmark/benchmark.h>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "shell/settings_store.h"

namespace {

struct Home {
    foundation::TemporaryFolder folder{"zorvex-bench"};
    foundation::ScopedHomeRoot useHome{folder.path()};
    Home() {
        ResetSettingsForTesting();
        LoadSettings();
        foundation::Array expression;
        for (int i = 0; i < 40; ++i) expression.append(std::to_string(i % 10));
        SettingsDictionary->set("Setting_LEDCurrentExpression", expression);
    }
    ~Home() {
        foundation::finishBackgroundSaves();
        ResetSettingsForTesting();
    }
};

// The main thread's part of a write after a key.
void BM_SettingsHandedToTheWorker(benchmark::State& state) {
    Home home;
    for (auto _ : state) {
        SaveSettingsSoon();
        state.PauseTiming();
        foundation::finishBackgroundSaves();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsHandedToTheWorker)->Unit(benchmark::kMillisecond);

// The whole safe write, as SaveSettings does it on the main thread.
void BM_SettingsWrittenAtOnce(benchmark::State& state) {
    Home home;
    for (auto _ : state) benchmark::DoNotOptimize(SaveSettings());
}
BENCHMARK(BM_SettingsWrittenAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace
