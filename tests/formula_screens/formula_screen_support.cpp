#include "formula_screen_support.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/run_loop.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "modules/module_controller.h"
#include "ui/window.h"

bool FormulaPagerStandIn::handleAction(std::string_view action, ui::Control* sender) {
    if (action == kPressMenuAction) {
        ++menuRequests;
        return true;
    }
    return ui::ViewController::handleAction(action, sender);
}

void FormulaScreenTest::SetUp() {
    useHome.emplace(home.path());
    resetFormulaModuleState();
    foundation::RunLoop::main().clear();
    startHost(ui::ScreenHeight::Phone480);
}

void FormulaScreenTest::TearDown() {
    controller.reset();
    pager.reset();
    host.reset();
    resetFormulaModuleState();
    foundation::RunLoop::main().clear();
    useHome.reset();
}

void FormulaScreenTest::startHost(ui::ScreenHeight height, double scale) {
    controller.reset();
    pager.reset();
    host.reset();
    host::HeadlessOptions options;
    options.height = height;
    options.scale = scale;
    host.emplace(options);
    pager = std::make_shared<FormulaPagerStandIn>();
    host->window().setRootViewController(pager);
}

ZRFormulaController& FormulaScreenTest::showModule() {
    controller = std::make_shared<ZRFormulaController>();
    pager->addChildViewController(controller);
    auto page = controller->view();
    // Below the shell's status strip, as the pager places its pages.
    page->setFrame(ui::Rect(0, 20, 320, page->frame().size.height));
    pager->view()->addSubview(page);
    settle();
    return *controller;
}

void FormulaScreenTest::relaunch() {
    if (controller) {
        controller->view()->removeFromSuperview();
        controller->removeFromParentViewController();
    }
    controller.reset();
    resetFormulaModuleState();
}

void FormulaScreenTest::settle() {
    host->advance(1.0);
    host->finishAnimations();
    host->advance(0.1);
}

ui::Point FormulaScreenTest::centreOf(const ui::View& view) const {
    const ui::Rect r = view.convertRect(view.bounds(), nullptr);
    return ui::Point{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

void FormulaScreenTest::tapView(const ui::View& view) {
    host->tap(centreOf(view));
    settle();
}

void FormulaScreenTest::press(int keyCode) {
    controller->didPressKey(controller->keyboard(), keyCode);
    settle();
}

void FormulaScreenTest::pressKeys(std::initializer_list<int> keyCodes) {
    for (int code : keyCodes) press(code);
}

std::string FormulaScreenTest::rowText(int row) const {
    std::string text;
    controller->rowViews(row).m_pLEDView->OutputParsedString(text);
    return text;
}

std::optional<QMFormulaDictionary> FormulaScreenTest::findFormula(const std::string& name) const {
    FormulaEngine* engine = formulaModuleState().m_pFormulaEngine.get();
    if (!engine) return std::nullopt;
    const foundation::Array hits = engine->searchInRootWithText(name);
    for (const foundation::Value& hit : hits) {
        const foundation::Dictionary* d = hit.asDictionary();
        if (!d) continue;
        auto item = FormulaItemFromValue(d->get("Formula"));
        if (item && item->formulaName() == name) return item;
    }
    return std::nullopt;
}

bool FormulaScreenTest::openFormulaNamed(const std::string& name) {
    auto item = findFormula(name);
    if (!item) return false;
    controller->setCurNode(item);
    controller->displayCaculated();
    settle();
    return true;
}

std::string FormulaScreenTest::snapshotFolder() {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder =
        chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-formula-snapshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

void FormulaScreenTest::writeSnapshot(const std::string& name) {
    host->window().renderFrame();
    EXPECT_TRUE(host->writeSnapshot(snapshotFolder() + "/formula-" + name + ".png"));
}
