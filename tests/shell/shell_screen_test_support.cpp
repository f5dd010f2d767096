/*
 * Puts a headless host around each test, with a plain root controller in its window and
 * reachability answered as true. The base fixture is set up before the host and torn down after
 * it. Tests then load the English texts and move the virtual clock on with settle().
 */
#include "shell_screen_test_support.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/url_loader.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/window.h"

void ShellScreenTest::SetUp() {
    ShellTest::SetUp();
    host::HeadlessOptions options;
    options.scale = 1;
    host.emplace(options);
    root = std::make_shared<ui::ViewController>();
    host->window().setRootViewController(root);
    foundation::setReachabilityForTesting([] { return true; });
}

void ShellScreenTest::TearDown() {
    foundation::setReachabilityForTesting({});
    // The test's own hold on the root controller goes before the host whose window shows it.
    root.reset();
    host.reset();
    ShellTest::TearDown();
}

void ShellScreenTest::loadEnglishSettings() {
    SeedLanguagePacks();
    LoadSettings();
    LoadCurrentLanguage();
}

void ShellScreenTest::settle() {
    host->advance(1.0);
    host->finishAnimations();
    host->advance(0.1);
}

std::string ShellScreenTest::snapshotFolder() {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder =
        chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-shell-snapshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}
