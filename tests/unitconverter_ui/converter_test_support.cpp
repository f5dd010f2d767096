#include "converter_test_support.h"

#include <algorithm>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/run_loop.h"
#include "foundation/worker.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "ui/window.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_database_update.h"

// Stands in for the pager as the receiver of actions sent up from the page: two are counted and
// reported as handled, so tests can check that they arrived, and the rest take the normal route.
bool ConverterPagerStandIn::handleAction(std::string_view action, ui::Control* sender) {
    if (action == kPressMenuAction) {
        ++menuRequests;
        return true;
    }
    if (action == kQuickHelpStateAction) {
        ++quickHelpUpdates;
        return true;
    }
    return ui::ViewController::handleAction(action, sender);
}

void ConverterScreenTest::SetUp() {
    ShellScreenTest::SetUp();
    loadEnglishSettings();
    // The shell makes the library's AppData folder at start; the database
    // is copied there from the bundle.
    foundation::createDirectories(foundation::appDataPath());
    // The server settings and update state outlive a single test, so they are put back both here
    // and in TearDown.
    ServerConfig::setCurrent(ServerConfig{});
    resetUnitDatabaseUpdateStateForTesting();
    pager = std::make_shared<ConverterPagerStandIn>();
    host->window().setRootViewController(pager);
}

// The order matters: the page goes first, then the background threads are joined, and only then is
// the main loop drained, so that work they posted runs while the pager and host still exist.
void ConverterScreenTest::TearDown() {
    closeModule();
    foundation::joinBackgroundThreads();
    drainMainLoop();
    pager.reset();
    ServerConfig::setCurrent(ServerConfig{});
    resetUnitDatabaseUpdateStateForTesting();
    ShellScreenTest::TearDown();
}

// The returned reference is good until closeModule() or restartHost() releases the module.
ZRUnitConverterController& ConverterScreenTest::showModule() {
    module = std::make_shared<ZRUnitConverterController>();
    pager->addChildViewController(module);
    pager->view()->setBackgroundColor(ui::Color::black());
    pager->view()->addSubview(module->view());
    // Below the shell's status strip, as the pager places its pages.
    module->view()->setFrame(ui::Rect(0, kStatusStripHeight, 320, module->view()->frame().height()));
    settle();
    return *module;
}

void ConverterScreenTest::closeModule() {
    // TearDown and restartHost call this whether or not a page was shown, so having none is
    // normal.
    if (!module) return;
    module->view()->removeFromSuperview();
    module->removeFromParentViewController();
    module.reset();
}

UnitConverterView& ConverterScreenTest::converter() { return *module->converterView(); }

foundation::Dictionary ConverterScreenTest::category(const std::string& name) {
    for (const foundation::Value& v : module->database()->getCategories())
        if (v.asDictionary() && v.asDictionary()->getString("name") == name) return *v.asDictionary();
    // ADD_FAILURE marks the test as failed but lets it run on, so the caller carries on with an
    // empty dictionary.
    ADD_FAILURE() << "no category " << name;
    return {};
}

void ConverterScreenTest::open(const std::string& name) {
    // The rows depend on the mode, so the full list is chosen before they are read; the index
    // found below is then the row number to choose.
    if (module->mode() != ZRUnitConverterController::kModeAll) module->onAll();
    const foundation::Array& rows = module->tableDataArray();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows.at(i).asDictionary()->getString("name") == name) {
            module->chooseRow(static_cast<int>(i));
            settle();
            return;
        }
    ADD_FAILURE() << "category not listed: " << name;
}

// Works on the category now open, so open() comes first. Old favourites are cleared and the new
// ones added in the order given; an unknown symbol fails the test but the rest are still added.
void ConverterScreenTest::favourites(const std::vector<std::string>& symbols) {
    UnitConverterDB& db = *module->database();
    const std::int64_t id = converter().categoryInfo().getInt("id");
    db.removeAllFavoriteUnitsInCategory(id);
    for (const std::string& symbol : symbols) {
        bool found = false;
        for (const auto& unit : converter().units())
            if (unit->symbol == symbol) {
                db.addFavoriteUnit(unit->id, id);
                found = true;
            }
        EXPECT_TRUE(found) << symbol;
    }
    // The picker, if it is up, is closed first; setting the same category again then makes the
    // view take up favourites that were written straight to the database.
    if (converter().addFavoritesView()) converter().addFavoritesView()->onClickDone();
    converter().setCategory(converter().categoryInfo());
    settle();
}

void ConverterScreenTest::press(int code) {
    auto keys = converter().keyboard()->keyViewHasKeyCode(code);
    if (keys.empty()) {
        // A code no key of the pad carries goes straight to the view.
        converter().inputCommand(code);
        return;
    }
    // ASSERT_TRUE leaves only this method when it fails, so pressAll() still goes on to its next
    // code.
    ASSERT_TRUE(host->tap(keys.front())) << "key " << code << " not on screen";
    host->advance(0.05);
}

void ConverterScreenTest::pressAll(const std::vector<int>& codes) {
    for (int code : codes) press(code);
}

std::vector<std::string> ConverterScreenTest::values() {
    std::vector<std::string> out;
    for (const auto& unit : converter().tableDataArray()) out.push_back(unit->resultvalue);
    return out;
}

std::string ConverterScreenTest::value(const std::string& symbol) {
    for (const auto& unit : converter().tableDataArray())
        if (unit->symbol == symbol) return unit->resultvalue;
    ADD_FAILURE() << "not listed: " << symbol;
    return "";
}

// Gives up after `seconds`; the result tells the caller whether the condition was met, so it
// should be checked.
bool ConverterScreenTest::waitFor(const std::function<bool()>& done, double seconds) {
    return foundation::RunLoop::main().runUntilDone(done, seconds);
}

void ConverterScreenTest::writeSnapshot(const std::string& name) {
    // Pending work is finished and a frame drawn first, so the picture shows the current state.
    settle();
    host->window().renderFrame();
    EXPECT_TRUE(host->writeSnapshot(host->window(), snapshotFolder() + "/unitconverter-" + name + ".png"));
}

// The page is closed before its window is destroyed. The new pager starts with its counters at
// zero and has no page, so the caller shows the module or adds its own views afterwards.
void ConverterScreenTest::restartHost(ui::ScreenHeight height) {
    closeModule();
    host.reset();
    host::HeadlessOptions options;
    options.height = height;
    options.scale = 2;
    host.emplace(options);
    pager = std::make_shared<ConverterPagerStandIn>();
    host->window().setRootViewController(pager);
}
