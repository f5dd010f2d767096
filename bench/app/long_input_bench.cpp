// Long input, typed as the window host delivers it (one text event a
// character, then the main loop): the time per key when the scientific
// page's expression already holds 1,000 / 4,000 characters (and past its
// 4,095, where each key is refused), and
// when the statistics data editor already holds 1,000 / 20,000 values.
// Each figure is the mean time of one key at that length (the text is first
// pasted to the length, then keys are typed in the iterations); "max ms" is
// the slowest key seen, to compare with one frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "bench_app.h"
#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "app/main_view_controller.h"
#include "foundation/property_list.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "ui/application.h"
#include "ui/pasteboard.h"

namespace {

struct App : BenchApp {
    // The one module on, so that the pager shows it, drawn at scale 1.
    explicit App(int module) : BenchApp("zorvex-bench", {.modules = {module}, .settings = {}, .shown = module, .options = scaleOne()}) {}
    static host::HeadlessOptions scaleOne() {
        host::HeadlessOptions options;
        options.scale = 1;
        return options;
    }
    void paste(const std::string& text) {
        ui::Pasteboard::general().setString(text);
        host->pressKey(ui::Key::Paste);
        host->advance(0.1);
    }
    // One key as the window delivers it, with the frame it draws.
    double key(const char* character) {
        const auto start = std::chrono::steady_clock::now();
        host->typeText(character);
        host->window().renderFrame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

// "1+2+3+..." cut to `length` characters, ending in a digit.
std::string longExpression(size_t length) {
    std::string text;
    for (int i = 1; text.size() < length; ++i) text += std::to_string(i % 10) + "+";
    text.resize(length);
    if (text.back() == '+') text.back() = '1';
    return text;
}

void ExpressionKey(benchmark::State& state) {
    App app(kModuleScientific);
    app.paste(longExpression(static_cast<size_t>(state.range(0))));
    const char* keys[] = {"+", "7"};
    int k = 0;
    double slowest = 0;
    for (auto _ : state) slowest = std::max(slowest, app.key(keys[k++ % 2]));
    state.counters["max ms"] = slowest;
}
// An expression holds at most 4,095 characters (the engine's text buffer
// with its end; a longer paste is refused with a word), so 4,000 is the
// longest here.
BENCHMARK(ExpressionKey)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(200);

// The keys past that: the 5,000th or the 20,000th character typed meets an
// expression of 4,095, and each is refused at once with a word.
void ExpressionKeyPastTheLimit(benchmark::State& state) {
    App app(kModuleScientific);
    app.paste(longExpression(4095));
    const char* keys[] = {"+", "7"};
    int k = 0;
    double slowest = 0;
    for (auto _ : state) slowest = std::max(slowest, app.key(keys[k++ % 2]));
    state.counters["max ms"] = slowest;
}
BENCHMARK(ExpressionKeyPastTheLimit)->Unit(benchmark::kMillisecond)->Iterations(200);

void DataEditorKey(benchmark::State& state) {
    App app(kModuleStatistics);
    auto* page = app.delegate->mainViewController()->statisticsController();
    page->openDataEditor();
    app.host->advance(1.0);
    app.host->finishAnimations();
    std::string values;
    for (int i = 0; i < state.range(0); ++i) values += std::to_string(i % 1000) + "." + std::to_string(i % 7) + "\n";
    app.paste(values);
    const char* keys[] = {"4", "2", "\n"};
    int k = 0;
    double slowest = 0;
    for (auto _ : state) slowest = std::max(slowest, app.key(keys[k++ % 3]));
    state.counters["max ms"] = slowest;
    state.counters["values"] = page->dataEditor()->statisticLed()->m_iCount();
}
BENCHMARK(DataEditorKey)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
