// The application's two figures:
//  - ColdStart: from an empty home to the first drawn frame, headless at 2x:
//    seeding the language packs, the settings, the main screen and the first
//    frame of the 320 x 480 screen.
//  - SwipeFrame: one frame of a finger dragging the module pages, as the
//    window host renders it at 2x: the drag step, the pages' tiling and the
//    recomposited frame. Frames per second are reported as "fps".
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/app_delegate.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "host/headless_host.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell/sound_backend.h"
#include "ui/animation.h"
#include "ui/application.h"

namespace {

std::unique_ptr<ZorvexAppDelegate> launch(host::HeadlessHost& host) {
    ZorvexAppDelegate::Options options;
    options.window = host.windowPointer();
    options.installWindowServices = false;
    options.adoptPendingNotifications = false;
    auto delegate = std::make_unique<ZorvexAppDelegate>(std::move(options));
    ui::Application::shared().reset();
    ui::Application::shared().setDelegate(delegate.get());
    ui::Application::shared().launch();
    host.runPending();
    return delegate;
}

void quietServices() {
    setAlertPresenter(std::make_shared<RecordingAlertPresenter>());
    setUrlOpener(std::make_shared<RecordingUrlOpener>());
    setSoundBackend(std::make_shared<NullSoundBackend>());
}

void ColdStart(benchmark::State& state) {
    quietServices();
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<foundation::TemporaryFolder>("zorvex-bench");
        foundation::ScopedHomeRoot useHome(home->path());
        ResetSettingsForTesting();
        state.ResumeTiming();

        host::HeadlessHost host;
        auto delegate = launch(host);
        host.window().renderFrame();

        state.PauseTiming();
        ui::Application::shared().reset();
        delegate.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ColdStart)->Unit(benchmark::kMillisecond)->Iterations(20);

void SwipeFrame(benchmark::State& state) {
    quietServices();
    foundation::TemporaryFolder home("zorvex-bench");
    foundation::ScopedHomeRoot useHome(home.path());
    ResetSettingsForTesting();
    host::HeadlessHost host;
    auto delegate = launch(host);
    host.window().renderFrame();
    ui::Window& window = host.window();
    // Back and forth between pages, one 6-point finger step per frame at 60 Hz.
    double x = 300, step = -6;
    int finger = 0;
    window.sendTouch(finger, ui::TouchPhase::Began, {x, 250}, host.now());
    ui::ScrollView* pages = delegate->mainViewController()->pagingScrollView();
    double moved = 0;
    for (auto _ : state) {
        const double before = pages->contentOffset().x;
        x += step;
        if (x < 20 || x > 300) step = -step;
        host.clock()->advance(1.0 / 60);
        window.sendTouch(finger, ui::TouchPhase::Moved, {x, 250}, host.now());
        foundation::RunLoop::main().runDueTasks();
        ui::Animator::shared().tick();
        window.renderFrame();
        moved += std::abs(pages->contentOffset().x - before);
    }
    window.sendTouch(finger, ui::TouchPhase::Ended, {x, 250}, host.now());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // How far the pages moved per frame: the drag really scrolls them.
    state.counters["pt/frame"] = moved / static_cast<double>(state.iterations());
    ui::Application::shared().reset();
    delegate.reset();
}
BENCHMARK(SwipeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
