// A private home and a headless window whose root stands for the module
// pager, for the formula module's screen tests: the module's page is shown
// below the status strip as the pager shows it, over the real bundled
// library.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/headless_host.h"
#include "screens/formula_controller.h"
#include "shell/sound_backend.h"
#include "ui/view_controller.h"

// A parameter of a test formula; the kind follows the formula unless given.
struct TestParameter {
    std::string alias;
    std::string formula = {};
    std::string type = {};
    std::string value = {};
    std::vector<std::pair<std::string, std::string>> values = {};  // name, value
    std::string description = {};
};
// A calculable formula with one form (or one form per parameter list).
QMFormulaDictionary MakeTestFormula(const std::string& name, const std::vector<std::vector<TestParameter>>& forms);

class FormulaPagerStandIn : public ui::ViewController {
public:
    bool handleAction(std::string_view action, ui::Control* sender) override;
    int menuRequests = 0;
};

class FormulaScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window anew at a phone height and scale.
    void startHost(ui::ScreenHeight height, double scale = 1);
    // The module's page, made and shown as the pager does.
    ZRFormulaController& showModule();
    // Drops the controller and the module's state as a new run would find it.
    void relaunch();
    // Set up again on an empty home, for a first start: the calculate page
    // keeps what is typed on it, so the same home would show the last
    // round's values.
    void startOverInAnEmptyHome();
    void settle();
    // Centre of a view in window points.
    ui::Point centreOf(const ui::View& view) const;
    void tapView(const ui::View& view);
    // Touches a calculate page row on its description, away from its controls.
    void tapRow(int row);
    // A key as the keyboard reports it, delivered at once.
    void press(int keyCode);
    void pressKeys(std::initializer_list<int> keyCodes);
    // The text a row's editor holds as expression text.
    std::string rowText(int row) const;
    // Opens the first library formula of that name through the controller,
    // as the lists do; false when the library has none.
    bool openFormulaNamed(const std::string& name);
    void openFormula(const QMFormulaDictionary& item);
    std::optional<QMFormulaDictionary> findFormula(const std::string& name) const;
    void writeSnapshot(const std::string& name);
    static std::string snapshotFolder();

    foundation::TemporaryFolder home{"zorvex-formula-screens"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<FormulaPagerStandIn> pager;
    std::shared_ptr<ZRFormulaController> controller;
    std::shared_ptr<NullSoundBackend> sounds;
};
