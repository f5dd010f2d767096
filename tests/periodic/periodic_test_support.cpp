#include "periodic_test_support.h"

#include <filesystem>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/notification_center.h"
#include "modules/module_controller.h"
#include "periodic/element_images.h"
#include "ui/window.h"

// Menu presses are counted and stop here; other actions go on to the base controller.
bool PagerStandIn::handleAction(std::string_view action, ui::Control* sender) {
    if (action == kPressMenuAction) {
        ++menuRequests;
        return true;
    }
    return ui::ViewController::handleAction(action, sender);
}

// The base runs first because the host must exist before its window is given a root. Emptying the
// global settings keeps one test's choices out of the next.
void PeriodicScreenTest::SetUp() {
    ShellScreenTest::SetUp();
    pager = std::make_shared<PagerStandIn>();
    host->window().setRootViewController(pager);
    PeriodicSettingsDictionary = foundation::Dictionary();
}

void PeriodicScreenTest::TearDown() {
    module.reset();
    pager.reset();
    ColorCategoryImages.clear();
    ShellScreenTest::TearDown();
}

// Only the parent folder is made beforehand, as the recursive copy creates the target itself.
// Overwriting lets a repeated call succeed instead of throwing on files already there.
void PeriodicScreenTest::installResources() {
    const std::filesystem::path target = PeriodicResourcePath();
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy(std::filesystem::path(foundation::resourcePath()) / "PeriodicTableRes", target,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

ZRPeriodicTableMainViewController& PeriodicScreenTest::showModule() {
    module = std::make_shared<ZRPeriodicTableMainViewController>();
    pager->addChildViewController(module);
    pager->view()->addSubview(module->view());
    settle();
    return *module;
}

// Only stores the values; call an announce method afterwards to notify screens already showing.
void PeriodicScreenTest::chooseSettings(const char* colorCategory, int unit) {
    PeriodicSettingsDictionary.set(kDictSetting_ColorCategory, std::string(colorCategory));
    PeriodicSettingsDictionary.set(kDictSetting_TemperatureUnitType, unit);
}

void PeriodicScreenTest::announceColorChange() {
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateOptionColorCategoryChanged);
}

void PeriodicScreenTest::announceUnitChange() {
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateOptionTemperatureChanged);
}

// Renders a fresh frame before writing; "card-568" ends up as periodic-card-568.png.
void PeriodicScreenTest::writeSnapshot(ui::View& view, const std::string& name) {
    host->window().renderFrame();
    EXPECT_TRUE(host->writeSnapshot(view, snapshotFolder() + "/periodic-" + name + ".png"));
}

// Destroys the old host before building the new one and replaces the caller's pager, so a module
// shown earlier is not carried over.
void RestartHost(std::optional<host::HeadlessHost>& host, std::shared_ptr<PagerStandIn>& pager, ui::ScreenHeight height,
                 double scale) {
    host.reset();
    host::HeadlessOptions options;
    options.height = height;
    options.scale = scale;
    host.emplace(options);
    pager = std::make_shared<PagerStandIn>();
    host->window().setRootViewController(pager);
}
