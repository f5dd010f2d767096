/*
 * Puts the process-wide settings, sound, language and main run loop into a known state before each
 * test and resets them afterwards. A test calls start() first, because run() and snapshot()
 * dereference the host it creates. From there run() moves the clock and draws, and snapshot()
 * settles animations before writing a picture.
 */
#include "calculators_test_support.h"

#include <algorithm>
#include <filesystem>

#include "foundation/run_loop.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell/sound_backend.h"
#include "ui/window.h"

void CalculatorViewTest::SetUp() {
    // Comes first so that the folders and settings below are set up under the private home.
    useHome.emplace(home.path());
    std::filesystem::create_directories(foundation::applicationDocumentsPath());
    foundation::setResourcePathOverride(std::nullopt);
    ResetSettingsForTesting();
    ResourcePath = foundation::resourcePath();
    setSoundBackend(std::make_shared<NullSoundBackend>(true));
    ResetSoundEffectsForTesting();
    foundation::RunLoop::main().clear();
    LoadSettings();
    LanguageManager::shared().loadLanguage(foundation::resourcePath() + "/languages/English.plist");
}

void CalculatorViewTest::TearDown() {
    // A test that never called start() has no host, hence the guards.
    if (host) host->finishAnimations();
    if (host) host->window().setRootViewController(nullptr);
    root.reset();
    host.reset();
    foundation::RunLoop::main().clear();
    setSoundBackend(nullptr);
    ResetSoundEffectsForTesting();
    ResetSettingsForTesting();
    LanguageManager::shared().loadLanguage("");
    useHome.reset();
}

void CalculatorViewTest::start(ui::ScreenHeight height, double scale) {
    host::HeadlessOptions options;
    options.height = height;
    options.scale = scale;
    host.emplace(options);
    root = std::make_shared<ui::ViewController>();
    host->window().setRootViewController(root);
    run(0.1);
}

void CalculatorViewTest::run(double seconds) {
    constexpr double kFrame = 0.05;
    host->window().renderFrame();
    // run(0.12) steps 0.05, 0.05 and 0.02; the 1e-9 tolerance keeps a rounding remainder from
    // drawing an extra frame.
    for (double left = seconds; left > 1e-9; left -= kFrame) {
        host->advance(std::min(kFrame, left));
        host->window().renderFrame();
    }
}

std::string CalculatorViewTest::snapshotFolder() {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder =
        chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-calculator-snapshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

void CalculatorViewTest::snapshot(const std::string& name) {
    host->finishAnimations();
    run(0.05);
    // A failed write ends only this function; the calling test carries on.
    ASSERT_TRUE(host->writeSnapshot(snapshotFolder() + "/" + name));
}
