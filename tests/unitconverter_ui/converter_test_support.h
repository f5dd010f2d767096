// A private home holding the generated unit database, and a headless window
// whose root stands for the pager, for the converter's screen tests. Keys go
// through the converter's ZRKeyboard as taps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hang_limit.h"
#include "shell_screen_test_support.h"
#include "unitconverter/unit_converter_controller.h"

class ConverterPagerStandIn : public ui::ViewController {
public:
    bool handleAction(std::string_view action, ui::Control* sender) override;
    int menuRequests = 0;
    int quickHelpUpdates = 0;
};

class ConverterScreenTest : public ShellScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The module's page, shown as the pager shows it.
    ZRUnitConverterController& showModule();
    // Drops the page (and its database) as the pager does when it frees it.
    void closeModule();
    UnitConverterView& converter();
    // A category of the database by name.
    foundation::Dictionary category(const std::string& name);
    // Opens a category through the list, as a tap on its row does.
    void open(const std::string& name);
    // Makes the named units (symbols) the favourites of the current
    // category, in that order, and shows them.
    void favourites(const std::vector<std::string>& symbols);
    // Taps the converter key that carries `code`.
    void press(int code);
    void pressAll(const std::vector<int>& codes);
    // The listed rows' values, and the value of one symbol.
    std::vector<std::string> values();
    std::string value(const std::string& symbol);
    // Runs the main loop until `done` holds (worker results arrive).
    bool waitFor(const std::function<bool()>& done, double seconds = testing_support::kHangSeconds);
    void writeSnapshot(const std::string& name);
    // Builds the window anew at another phone height, at scale 2.
    void restartHost(ui::ScreenHeight height);

    std::shared_ptr<ConverterPagerStandIn> pager;
    std::shared_ptr<ZRUnitConverterController> module;
};
