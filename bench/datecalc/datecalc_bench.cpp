// The date module's two steady costs, headless at scale 2 on the 568-point
// screen:
//  - CountingSecond: one second of the events tab counting: the update step
//    the timer runs and the redraw of what changed;
//  - ListRefresh: the event list's once-a-second reload with 50 events and
//    the redraw of the rows on screen;
//  - WorldClockTick: one tick of ten world clocks (hands and time texts) and
//    the redraw of the page.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "datecalc/city_table.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/event_list_view.h"
#include "datecalc/event_model.h"
#include "datecalc/world_clock_page.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "foundation/property_list.h"
#include "foundation/time_zone.h"
#include "host/headless_host.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/tab_bar_controller.h"

namespace {

constexpr double kNow = 1715335200.0;

struct Module {
    explicit Module(int events) {
        ResourcePath = foundation::resourcePath();
        SettingsDictionary = foundation::Dictionary{{kSetting_OutputMode, 1}};
        LanguageManager::shared().loadLanguage(ResourcePath + "/languages/English.plist");
        std::filesystem::create_directories(foundation::appDataPath());
        foundation::Array list;
        for (int i = 0; i < events; ++i)
            list.append(foundation::Dictionary{{kEventNameKey, "Event " + std::to_string(i)},
                                               {kEventTimeKey, foundation::Date{kNow + 3600.0 * (i + 1) + 17}},
                                               {kEventSoundKey, kDefaultAlarmSound}});
        foundation::writePropertyList(EventFilePath(kCounterModeDown), list);
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.scale = 2;
        host.emplace(options);
        host->clock()->setWallTime(kNow);
        controller = std::make_shared<ZRDateCalculatorController>();
        host->window().setRootViewController(controller);
        host->window().renderFrame();
    }
    ~Module() {
        host->finishAnimations();
        host->window().setRootViewController(nullptr);
        controller.reset();
    }
    foundation::TemporaryFolder home{"zorvex-date-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    foundation::ScopedSystemTimeZone zone{*foundation::TimeZone::named("Europe/Berlin")};
    foundation::ScopedCurrentLocale locale{foundation::Locale("en_US")};
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<ZRDateCalculatorController> controller;
};

void CountingSecond(benchmark::State& state) {
    Module module(3);
    for (auto _ : state) {
        module.host->advance(1.0);
        module.host->window().renderFrame();
    }
}
BENCHMARK(CountingSecond)->Unit(benchmark::kMillisecond);

void ListRefresh(benchmark::State& state) {
    Module module(50);
    UICounterViewCtrl& page = *module.controller->counterPage();
    page.onFlipView();
    module.host->advance(1.5);
    module.host->window().renderFrame();
    UIListEventView& list = *page.listView();
    for (auto _ : state) {
        list.onRepeatTimer();
        module.host->window().renderFrame();
    }
}
BENCHMARK(ListRefresh)->Unit(benchmark::kMillisecond);

// Every view of the subtree draws its layer again at the next frame.
void RedrawAll(ui::View& view) {
    view.setNeedsDisplay();
    for (const auto& sub : view.subviews()) RedrawAll(*sub);
}

void WorldClockTick(benchmark::State& state) {
    Module module(3);
    ui::TabBarController& tabs = *module.controller->tabBarController();
    tabs.setSelectedIndex(ZRDateCalculatorController::kTabWorldClock);
    module.controller->didSelectViewController(tabs, *tabs.selectedViewController());
    UIWorldClockViewController& page = *module.controller->worldClockPage();
    const CityTable table = CityTable::read(std::filesystem::path(ResourcePath) / kCityTableFile);
    for (int i = 1; page.clocks().size() < 10; ++i) page.backFromAddClock(table.at(i * 37 % table.size()).city);
    module.host->advance(0.5);
    module.host->window().renderFrame();
    page.turnOffTimer();  // the benchmark ticks the clocks itself
    for (auto _ : state) {
        module.host->clock()->advance(1.0);
        for (const auto& clock : page.clocks()) clock->updateTime();
        RedrawAll(*page.view());
        module.host->window().renderFrame();
    }
    state.counters["clocks"] = static_cast<double>(page.clocks().size());
}
BENCHMARK(WorldClockTick)->Unit(benchmark::kMillisecond);

}  // namespace
