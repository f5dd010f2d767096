// The converter's screen timings, headless at 1x on the 480-point phone:
//  - DigitKey: one digit key in a 200-unit category with every unit listed:
//    the key through the engine, every row converted, the table reloaded
//    and the converter view drawn into the window's frame.
//  - PageToFirstFrame: the converter page made (database opened, lists
//    read, views built, last category restored) up to its first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"

namespace {

constexpr int kGeneratedCategory = 900;
constexpr int kGeneratedUnits = 200;

struct Screen {
    foundation::TemporaryFolder home{"zorvex-converter-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();

    Screen() {
        foundation::createDirectories(foundation::appDataPath());
        host::HeadlessOptions options;
        options.scale = 1;
        host = std::make_unique<host::HeadlessHost>(options);
        host->window().setRootViewController(root);
    }
    ~Screen() {
        host->window().setRootViewController(nullptr);
        root.reset();
        host.reset();
    }
};

// A category larger than any bundled one: 200 units of factors 1 to 75.
foundation::Dictionary generateCategory(UnitConverterDB& db) {
    db.db().exec("INSERT INTO categories(id, name, baseunit, type) VALUES (900, 'Generated', 'u0', 1);");
    std::vector<std::int64_t> ids, categories;
    for (int i = 0; i < kGeneratedUnits; ++i) {
        const int id = 60000 + i;
        db.db().exec("INSERT INTO units(id, name, symbol, factor, offset, vals, cateid) VALUES (" + std::to_string(id) +
                     ", 'Unit " + std::to_string(i) + "', 'u" + std::to_string(i) + "', '" + std::to_string(1 + i * 0.37) +
                     "', '0', '', 900);");
        ids.push_back(id);
        categories.push_back(kGeneratedCategory);
    }
    db.commitTransaction();
    db.addFavoriteUnits(ids, categories);
    return foundation::Dictionary{{"id", kGeneratedCategory}, {"name", "Generated"}, {"baseunit", "u0"}, {"type", 1}};
}

void DigitKey(benchmark::State& state) {
    Screen screen;
    auto db = std::make_shared<UnitConverterDB>(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
    setSharedUnitDatabase(db.get());
    const foundation::Dictionary category = generateCategory(*db);
    auto view = std::make_shared<UnitConverterView>(ui::Rect(0, 44, 320, 360));
    screen.root->view()->addSubview(view);
    view->setCategory(category);
    screen.host->window().renderFrame();
    int keys = 0;
    for (auto _ : state) {
        if (++keys % 8 == 0) {
            state.PauseTiming();
            view->inputCommand(KeyCode::KeyClear);
            state.ResumeTiming();
        }
        view->inputCommand(1 + keys % 9);
        screen.host->window().renderFrame();
    }
    state.counters["rows"] = static_cast<double>(view->tableDataArray().size());
    view->removeFromSuperview();
    view.reset();
    setSharedUnitDatabase(nullptr);
}

void PageToFirstFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        auto page = std::make_shared<ZRUnitConverterController>();
        screen.root->addChildViewController(page);
        screen.root->view()->addSubview(page->view());
        screen.host->window().renderFrame();
        state.PauseTiming();
        page->view()->removeFromSuperview();
        page->removeFromParentViewController();
        page.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(DigitKey)->Unit(benchmark::kMillisecond);
BENCHMARK(PageToFirstFrame)->Unit(benchmark::kMillisecond);
