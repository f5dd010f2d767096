// The formula module's calculate page, headless at 2x on the 320 x 480
// phone, over the bundled library:
//  - CalculateKey: the calculate key on Ohm's law solved for R, from the key
//    to the recalculated row and the whole calculate page drawn again.
//  - OpenFormula: opening a formula onto the calculate page: the page filled
//    (displayCaculated), the table reloaded with each row's TeX typeset, and
//    the frame drawn.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "screens/formula_controller.h"
#include "shell/audio_fx.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

namespace {

std::optional<QMFormulaDictionary> libraryFormula(const std::string& name) {
    const foundation::Array hits = formulaModuleState().m_pFormulaEngine->searchInRootWithText(name);
    for (const foundation::Value& hit : hits)
        if (const foundation::Dictionary* d = hit.asDictionary())
            if (auto item = FormulaItemFromValue(d->get("Formula")); item && item->formulaName() == name) return item;
    return std::nullopt;
}

struct CalculatePage {
    foundation::TemporaryFolder home{"zorvex-formula-bench"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ZRFormulaController> page;

    CalculatePage() {
        ResetSettingsForTesting();
        ResourcePath = foundation::resourcePath();
        setSoundBackend(std::make_shared<NullSoundBackend>(true));
        ResetSoundEffectsForTesting();
        LoadSettings();
        resetFormulaModuleState();
        host::HeadlessOptions options;
        options.height = ui::ScreenHeight::Phone480;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        host->window().setRootViewController(root);
        page = std::make_shared<ZRFormulaController>();
        root->addChildViewController(page);
        root->view()->addSubview(page->view());
        page->view()->setFrame(ui::Rect(0, 20, 320, 460));
        settle();
    }
    ~CalculatePage() {
        page->view()->removeFromSuperview();
        page->removeFromParentViewController();
        page.reset();
        host->window().setRootViewController(nullptr);
        root.reset();
        host.reset();
        resetFormulaModuleState();
        setSoundBackend(nullptr);
        ResetSettingsForTesting();
    }
    void settle() {
        host->advance(1.0);
        host->finishAnimations();
        host->window().renderFrame();
    }
    void open(const QMFormulaDictionary& item) {
        page->setCurNode(item);
        page->displayCaculated();
        page->tableView()->layoutIfNeeded();
        host->finishAnimations();
        host->window().renderFrame();
    }
};

void CalculateKey(benchmark::State& state) {
    CalculatePage screen;
    auto ohm = libraryFormula("Ohm's law");
    if (!ohm) {
        state.SkipWithError("no Ohm's law in the library");
        return;
    }
    screen.open(*ohm);
    ZRFormulaController& page = *screen.page;
    page.selectCheckbox(page.rowViews(2).m_pCheckboxView.get());
    page.selectedMyLedViewLite(page.rowViews(0).m_pLEDView.get());
    page.keyPressed(1);
    page.keyPressed(2);
    page.selectedMyLedViewLite(page.rowViews(1).m_pLEDView.get());
    page.keyPressed(2);
    screen.settle();
    // The whole calculate page is drawn again (table, rows, keyboard), more
    // than the rewritten row needs, so the figure is an upper bound.
    std::function<void(ui::View&)> dirty = [&](ui::View& view) {
        view.setNeedsDisplay();
        for (const auto& sub : view.subviews()) dirty(*sub);
    };
    for (auto _ : state) {
        page.keyPressed(25);
        dirty(*page.calculablePage());
        screen.host->finishAnimations();
        screen.host->window().renderFrame();
    }
}
BENCHMARK(CalculateKey)->Unit(benchmark::kMillisecond);

void OpenFormula(benchmark::State& state) {
    CalculatePage screen;
    auto item = libraryFormula("Equations of uniform acceleration");
    if (!item) {
        state.SkipWithError("no such formula in the library");
        return;
    }
    for (auto _ : state) screen.open(*item);
}
BENCHMARK(OpenFormula)->Unit(benchmark::kMillisecond);

}  // namespace
