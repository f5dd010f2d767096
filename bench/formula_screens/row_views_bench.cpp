// The formula list's rows: every name of the library measured for its row
// height (what a list does on each reload), and one row set with a search
// text and drawn character by character.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "screens/formula_content_view.h"

namespace {

void collectNames(const QMFormulaDictionary& item, std::vector<std::string>& names) {
    for (const foundation::Value& value : item.formulaChildArray().value_or(foundation::Array{})) {
        auto child = FormulaItemFromValue(value);
        if (!child) continue;
        names.push_back(child->formulaName().value_or(""));
        collectNames(*child, names);
    }
}

// The module's start-up values (list font, size table) in a private home.
struct ModuleSetup {
    foundation::TemporaryFolder home{"formula-screens-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::vector<std::string> names;

    ModuleSetup() {
        resetFormulaModuleState();
        initApplication();
        auto engine = FormulaEngine::initWithContentOfFile(FormulaLibraryResourcePath(), true);
        collectNames(engine->root(), names);
    }
    ~ModuleSetup() { resetFormulaModuleState(); }
};

void BM_RowHeightsOfTheWholeLibrary(benchmark::State& state) {
    ModuleSetup setup;
    double total = 0;
    for (auto _ : state)
        for (const std::string& name : setup.names) total += FormulaContentView::getSize(name).height;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.names.size()));
    state.counters["names"] = static_cast<double>(setup.names.size());
}
BENCHMARK(BM_RowHeightsOfTheWholeLibrary)->Unit(benchmark::kMicrosecond);

void BM_SetAndDrawOneMarkedRow(benchmark::State& state) {
    ModuleSetup setup;
    FormulaContentView view(ui::Rect(0, 0, 283, 40));
    gfx::Bitmap bitmap({283, 80}, 2);
    for (auto _ : state) {
        view.setContent(std::string_view("Gravitational potential energy of a mass"), std::string_view("en"));
        bitmap.clear();
        gfx::Context ctx(bitmap);
        view.draw(ctx, view.bounds());
    }
}
BENCHMARK(BM_SetAndDrawOneMarkedRow)->Unit(benchmark::kMicrosecond);

}  // namespace
