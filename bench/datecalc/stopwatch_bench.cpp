// One stopwatch tick, headless at scale 2 on the 568-point screen: the
// 0.01 s fire that counts the hundredths and rewrites the two times, and
// the window's redraw of what changed. At 100 ticks a second it must leave
// the loop free.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "datecalc/date_calculator_controller.h"
#include "datecalc/more_page.h"
#include "datecalc/stopwatch_page.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "host/headless_host.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/tab_bar_controller.h"

namespace {

// The stopwatch is reached through the real pages: the date controller becomes the window's root,
// its More tab is selected, and a table row opens the stopwatch. It is then started and given five
// laps before timing begins. Each timed pass moves the host's clock by one tick and renders a
// frame, so no real waiting is measured.
void StopwatchTick(benchmark::State& state) {
    foundation::TemporaryFolder home{"zorvex-stopwatch-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    foundation::ScopedSystemTimeZone zone{*foundation::TimeZone::named("Europe/Berlin")};
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    // The path must be set before the language file is loaded, since that file's name is built
    // from it.
    ResourcePath = foundation::resourcePath();
    SettingsDictionary = foundation::Dictionary{{kSetting_OutputMode, 1}};
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/English.plist");
    std::filesystem::create_directories(foundation::appDataPath());
    host::HeadlessOptions options;
    options.height = ui::ScreenHeight::Phone568;
    options.scale = 2;
    host::HeadlessHost host(options);
    host.clock()->setWallTime(1715335200.0);
    auto controller = std::make_shared<ZRDateCalculatorController>();
    host.window().setRootViewController(controller);
    host.window().renderFrame();

    ui::TabBarController& tabs = *controller->tabBarController();
    tabs.setSelectedIndex(ZRDateCalculatorController::kTabMore);
    // The selection callback is called by hand, after the index is set, because it is passed the
    // controller now selected.
    controller->didSelectViewController(tabs, *tabs.selectedViewController());
    UIDateCalMoreViewController& more = *controller->m_pMoreDateCalcViewCtrl;
    more.didSelectRowAtIndexPath(*more.tableView(), ui::IndexPath::forRow(1, 0));
    host.finishAnimations();
    more.stopwatchPage()->onClickStarStop();
    // Five steps of 7.31 s put 36.55 s on the host's clock before the first timed tick.
    for (int lap = 0; lap < 5; ++lap) {
        host.advance(7.31);
        more.stopwatchPage()->onClickResetLap();
    }
    host.window().renderFrame();

    for (auto _ : state) {
        host.advance(0.01);
        host.window().renderFrame();
    }
    host.finishAnimations();
    // Drops the window's hold on the controller, so that the local pointer, destroyed before host,
    // can release it while the host still exists.
    host.window().setRootViewController(nullptr);
}
BENCHMARK(StopwatchTick)->Unit(benchmark::kMicrosecond);

}  // namespace
