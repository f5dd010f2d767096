// A private home whose caches hold the module's resource folder, and a
// headless window whose root controller stands for the application's pager
// (it answers the menu action), for the periodic table's screen tests.
#pragma once

#include <memory>
#include <string>

#include "periodic/periodic_table_controller.h"
#include "shell_screen_test_support.h"
#include "ui/label.h"

class PagerStandIn : public ui::ViewController {
public:
    bool handleAction(std::string_view action, ui::Control* sender) override;
    int menuRequests = 0;
};

class PeriodicScreenTest : public ShellScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the bundle's PeriodicTableRes into the caches folder, as the
    // module's install step does at start.
    void installResources();
    // The module's page, shown as the pager shows it.
    ZRPeriodicTableMainViewController& showModule();
    // Sets the stored colour category and unit (and tells no one).
    static void chooseSettings(const char* colorCategory, int unit);
    // What the options page would post when left after a change.
    static void announceColorChange();
    static void announceUnitChange();
    void writeSnapshot(ui::View& view, const std::string& name);
    std::shared_ptr<PagerStandIn> pager;
    std::shared_ptr<ZRPeriodicTableMainViewController> module;
};

// Builds the window anew at another phone height and scale (2 for the
// pictures a person looks at).
void RestartHost(std::optional<host::HeadlessHost>& host, std::shared_ptr<PagerStandIn>& pager, ui::ScreenHeight height,
                 double scale);
