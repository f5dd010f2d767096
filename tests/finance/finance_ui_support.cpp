/*
 * Drives the finance and tip pages on a headless host: keys are tapped, a virtual clock is stepped
 * and frames are drawn on request. Settings, alerts, sounds and the main run loop are
 * process-wide, so set-up replaces or empties them and tear-down resets them for the next test. A
 * test starts one page first, because presses, clock steps and pictures go through the host, which
 * is null until then.
 */
#include "finance_ui_support.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/run_loop.h"
#include "foundation/notification_center.h"
#include "shell/app_notifications.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"

void FinanceUiTest::SetUp() {
    // Comes first, so that the settings loaded and the documents folder created below belong to
    // this test's temporary home.
    useHome.emplace(home.path());
    foundation::setResourcePathOverride(std::nullopt);
    ResetSettingsForTesting();
    ResourcePath = foundation::resourcePath();
    sounds = std::make_shared<NullSoundBackend>(true);
    setSoundBackend(sounds);
    ResetSoundEffectsForTesting();
    foundation::RunLoop::main().clear();
    LoadSettings();
    SettingsDictionary->set(kSetting_OutputMode, 1);
    RecordedOutputMode = 1;
    LanguageManager::shared().loadLanguage(BundleLanguageFolder() + "/English.plist");
    alerts = std::make_shared<RecordingAlertPresenter>();
    setAlertPresenter(alerts);
    std::filesystem::create_directories(documents());
}

void FinanceUiTest::TearDown() {
    if (host) host->finishAnimations();
    finance.reset();
    tip.reset();
    // Has to precede host.reset(), since the window is reached through the host. The null checks
    // cover tests that never started one.
    if (host) host->window().setRootViewController(nullptr);
    host.reset();
    setAlertPresenter(nullptr);
    foundation::RunLoop::main().clear();
    setSoundBackend(nullptr);
    ResetSoundEffectsForTesting();
    LanguageManager::shared().loadLanguage("");
    ResetSettingsForTesting();
    useHome.reset();
}

void FinanceUiTest::startHost(ui::ScreenHeight height, double scale) {
    host::HeadlessOptions options;
    options.height = height;
    options.scale = scale;
    host = std::make_unique<host::HeadlessHost>(options);
}

void FinanceUiTest::startFinance(ui::ScreenHeight height, double scale) {
    startHost(height, scale);
    CurrentModuleId = kModuleFinance;
    finance = std::make_shared<ZRFinanceController>();
    host->window().setRootViewController(finance);
    run(0.2);
}

void FinanceUiTest::startTip(ui::ScreenHeight height, double scale) {
    startHost(height, scale);
    CurrentModuleId = kModuleTip;
    tip = std::make_shared<ZRTipCalcViewController>();
    host->window().setRootViewController(tip);
    run(0.2);
}

void FinanceUiTest::run(double seconds) {
    // Timers and animations step every 50 ms; one frame is drawn at the end.
    constexpr double kFrame = 0.05;
    // 0.12 s becomes steps of 0.05, 0.05 and 0.02. Repeated subtraction can leave a tiny
    // remainder, which the 1e-9 bound keeps from becoming an extra step.
    for (double left = seconds; left > 1e-9; left -= kFrame) host->advance(std::min(kFrame, left));
    host->window().renderFrame();
}

// A failed ASSERT leaves only this helper, so the calling test, or the loop in pressAll, carries
// on with its next statement.
void FinanceUiTest::press(ZRKeyboard* keyboard, int code) {
    ASSERT_NE(keyboard, nullptr);
    const auto views = keyboard->keyViewHasKeyCode(code);
    ASSERT_FALSE(views.empty()) << "no key " << code;
    ASSERT_TRUE(host->tap(views.front())) << "key " << code << " not on screen";
    run(0.05);
}

void FinanceUiTest::pressAll(ZRKeyboard* keyboard, std::initializer_list<int> codes) {
    for (int code : codes) press(keyboard, code);
}

void FinanceUiTest::changeOutputMode(int mode) {
    // Going from 1 to 0, the dictionary already says 0 when the notification is posted while
    // RecordedOutputMode still says 1; it catches up afterwards.
    RecordedOutputMode = static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1));
    SettingsDictionary->set(kSetting_OutputMode, mode);
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateLEDSettingChanged, nullptr);
    RecordedOutputMode = mode;
    run(0.1);
}

void FinanceUiTest::snapshot(const std::string& name) {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder = chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-finance-snapshots";
    std::filesystem::create_directories(folder);
    // Running transitions are brought to their end first, so the picture shows a settled screen.
    host->finishAnimations();
    run(0.1);
    EXPECT_TRUE(host->writeSnapshot((folder / (name + ".png")).string()));
}
