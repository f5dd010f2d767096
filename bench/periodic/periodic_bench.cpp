// The periodic table's two figures, headless at 2x on the tall phone turned
// to landscape (568 x 320):
//  - GridRedraw: a full redraw of the table screen (118 tiles, legend,
//    background, buttons) into the window's frame.
//  - ColourChange: a change of colour category (legend and every tile) with
//    the redraw it causes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "periodic/element_data.h"
#include "periodic/element_images.h"
#include "periodic/table_grid.h"

namespace {

struct GridScreen {
    foundation::TemporaryFolder home{"zorvex-periodic-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ZRPTTableViewController> screen;

    GridScreen() {
        std::filesystem::create_directories(std::filesystem::path(PeriodicResourcePath()).parent_path());
        std::filesystem::copy(std::filesystem::path(foundation::resourcePath()) / "PeriodicTableRes", PeriodicResourcePath(),
                              std::filesystem::copy_options::recursive);
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone568;
        options.orientation = ui::InterfaceOrientation::Landscape;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        LoadPeriodicSettings();
        LoadColorCategoryImages();
        const auto elements = LoadElementTable(PeriodicResourcePath() + "/" + kElementTableFileName);
        screen = std::make_shared<ZRPTTableViewController>(elements.value_or(ElementArray()));
        host->window().setRootViewController(screen);
        host->window().renderFrame();
    }
    ~GridScreen() {
        host->window().setRootViewController(nullptr);
        screen.reset();
        host.reset();
        ColorCategoryImages.clear();
    }
};

void GridRedraw(benchmark::State& state) {
    GridScreen grid;
    ui::Window& window = grid.host->window();
    for (auto _ : state) {
        // Every layer draws again, as after a change of skin or a return to the screen.
        std::function<void(ui::View&)> dirty = [&](ui::View& view) {
            view.setNeedsDisplay();
            for (const auto& sub : view.subviews()) dirty(*sub);
        };
        dirty(window);
        window.invalidateAll();
        benchmark::DoNotOptimize(window.renderFrame());
    }
}
BENCHMARK(GridRedraw)->Unit(benchmark::kMillisecond);

void ColourChange(benchmark::State& state) {
    GridScreen grid;
    ui::Window& window = grid.host->window();
    const char* keys[] = {"category", "phase", "meltingPointC", "block"};
    int next = 0;
    for (auto _ : state) {
        PeriodicSettingsDictionary.set(kDictSetting_ColorCategory, std::string(keys[next++ % 4]));
        grid.screen->updateOptionColorCategoryChanged();
        benchmark::DoNotOptimize(window.renderFrame());
    }
}
BENCHMARK(ColourChange)->Unit(benchmark::kMillisecond);

}  // namespace
