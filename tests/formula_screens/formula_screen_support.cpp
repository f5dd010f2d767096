#include "formula_screen_support.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/background_saves.h"
#include "foundation/run_loop.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "modules/module_controller.h"
#include "shell/audio_fx.h"
#include "shell/settings_store.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/window.h"

// Each parameter list becomes a form named by its position, from "Form 1". An empty formula, value
// or value list is not set at all, while an empty description becomes "Parameter U" for the alias
// U.
QMFormulaDictionary MakeTestFormula(const std::string& name, const std::vector<std::vector<TestParameter>>& forms) {
    QMFormulaDictionary item;
    item.setFormulaName(name);
    item.setFormulaType(kFormulaTypeCalculableLeaf);
    item.setFormulaUUID(CreateUUIDString());
    foundation::Array formArray;
    for (std::size_t f = 0; f < forms.size(); ++f) {
        foundation::Array parameters;
        for (const TestParameter& t : forms[f]) {
            FormulaParameterDictionary p;
            p.setParameterAlias(t.alias);
            p.setParameterName(t.alias);
            p.setParameterDescription(t.description.empty() ? "Parameter " + t.alias : t.description);
            p.setParameterUnit("");
            if (!t.formula.empty()) p.setParameterFormula(t.formula);
            // A given type wins. Otherwise {"U"} without a formula becomes an input box, and {"R",
            // "U/I"} a calculable parameter.
            p.setParameterType(!t.type.empty() ? t.type : t.formula.empty() ? kParameterTypeInputBox : kParameterTypeCalculable);
            if (!t.value.empty()) p.setParameterValue(t.value);
            if (!t.values.empty()) {
                foundation::Array values;
                for (const auto& [name, value] : t.values) {
                    foundation::Dictionary entry;
                    entry.set("Name", name);
                    entry.set("Value", value);
                    values.append(foundation::Value(entry));
                }
                p.setParameterValueArray(values);
            }
            parameters.append(foundation::Value(p.dictionary()));
        }
        foundation::Dictionary form;
        form.set("Name", "Form " + std::to_string(f + 1));
        form.set("Mime", std::string("x"));
        form.set("Parameters", parameters);
        formArray.append(foundation::Value(form));
    }
    item.setFormulaFormArray(formArray);
    return item;
}

bool FormulaPagerStandIn::handleAction(std::string_view action, ui::Control* sender) {
    if (action == kPressMenuAction) {
        ++menuRequests;
        return true;
    }
    return ui::ViewController::handleAction(action, sender);
}

void FormulaScreenTest::SetUp() {
    // The home is switched before LoadSettings runs, so the settings are looked up in the
    // temporary folder.
    useHome.emplace(home.path());
    // The keyboard cuts its keys from the skin of the default settings.
    ResetSettingsForTesting();
    ResourcePath = foundation::resourcePath();
    sounds = std::make_shared<NullSoundBackend>(true);
    setSoundBackend(sounds);
    ResetSoundEffectsForTesting();
    LoadSettings();
    resetFormulaModuleState();
    foundation::RunLoop::main().clear();
    startHost(ui::ScreenHeight::Phone480);
}

// Releases the controller, pager and host before resetting the module state they work on, and
// gives up the private home last.
void FormulaScreenTest::TearDown() {
    controller.reset();
    pager.reset();
    host.reset();
    resetFormulaModuleState();
    foundation::RunLoop::main().clear();
    setSoundBackend(nullptr);
    ResetSoundEffectsForTesting();
    ResetSettingsForTesting();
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
        // Taken out of the pager first, because its view and child list could otherwise keep the
        // old page after the pointer is dropped. The host and the files in the home stay, so saved
        // favourites are still there for the next page.
        controller->view()->removeFromSuperview();
        controller->removeFromParentViewController();
    }
    controller.reset();
    resetFormulaModuleState();
}

void FormulaScreenTest::startOverInAnEmptyHome() {
    // TearDown leaves the folder itself, a member of the fixture, so only its contents are removed
    // before SetUp uses it again. SetUp brings back the 480 window at scale 1; call startHost
    // afterwards for another size.
    TearDown();
    // Whatever the last round's worker still writes lands before the files go.
    foundation::finishBackgroundSaves();
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) std::filesystem::remove_all(entry.path());
    SetUp();
}

void FormulaScreenTest::settle() {
    host->advance(1.0);
    host->finishAnimations();
    // A second, shorter advance gives work queued by the ending animations a turn.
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

void FormulaScreenTest::tapRow(int row) {
    ui::TableView* table = controller->tableView();
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(table, nullptr);
    table->layoutIfNeeded();
    // Wholly on screen first, as a user would scroll it.
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None, false);
    table->layoutIfNeeded();
    ui::TableViewCell* cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    ASSERT_NE(cell, nullptr) << row;
    const ui::Rect r = cell->convertRect(ui::Rect(10, 5, 10, 10), nullptr);
    // With the added 5 points the touch lands 15 points right of the cell's corner and 10 below
    // it.
    host->tap(ui::Point{r.origin.x + 5, r.origin.y + 5});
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
        // A hit need not bear the exact name, so names are compared in full, case included, and
        // the first equal one wins.
        if (item && item->formulaName() == name) return item;
    }
    return std::nullopt;
}

bool FormulaScreenTest::openFormulaNamed(const std::string& name) {
    auto item = findFormula(name);
    if (!item) return false;
    // The node is set first, as displayCaculated takes no argument and works from the controller's
    // state. An unknown name has already returned false and left the page as it was.
    controller->setCurNode(item);
    controller->displayCaculated();
    settle();
    return true;
}

void FormulaScreenTest::openFormula(const QMFormulaDictionary& item) {
    controller->setCurNode(item);
    controller->displayCaculated();
    settle();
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
    // A failed write is recorded without stopping the test, so later pictures are still made.
    // "detail-480" ends up as "formula-detail-480.png".
    EXPECT_TRUE(host->writeSnapshot(snapshotFolder() + "/formula-" + name + ".png"));
}
