/*
 * Runs the date calculator in a headless host for the module's tests, with place, language and
 * time all fixed. SetUp() prepares the surroundings but no screen, so that a test can first write
 * the event and settings files it needs. Only start() then creates host and controller, and the
 * helpers that run frames, change tabs or take pictures depend on it. Time passes only when a test
 * lets it. TearDown() takes screen and shared state apart again, also for tests that never started
 * a host.
 */
#include "date_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "datecalc/date_timer_engine.h"
#include "datecalc/event_model.h"
#include "foundation/clock.h"
#include "foundation/property_list.h"
#include "services/local_notification_center.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/tab_bar_controller.h"

// The callback captures this object's address, so the counter must not be moved or copied while it
// is registered.
PostCounter::PostCounter(const char* name) {
    token_ = foundation::NotificationCenter::defaultCenter().addObserver(this, name, [this](const foundation::Notification& n) {
        ++count;
        infos.push_back(n.userInfo);
    });
}

void DateModuleTest::SetUp() {
    // The temporary home goes in first and the data folder is created last, so tests can write
    // their files before start().
    useHome.emplace(home.path());
    zone.emplace(*foundation::TimeZone::named("Europe/Berlin"));
    locale.emplace(foundation::Locale("en_US"));
    useSound.emplace(sound);
    setAlertPresenter(alerts);
    ResourcePath = foundation::resourcePath();
    SettingsDictionary = foundation::Dictionary{{kSetting_OutputMode, 1}};
    RecordedOutputMode = 1;
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/English.plist");
    // The centre is shared by the whole process, so notifications and a badge left by an earlier
    // test have to be cleared.
    auto& centre = services::LocalNotificationCenter::shared();
    centre.cancelAllLocalNotifications();
    centre.setApplicationIconBadgeNumber(0);
    std::filesystem::create_directories(foundation::appDataPath());
}

void DateModuleTest::TearDown() {
    // The host is empty if the test never called start(). Animations finish first, then the window
    // drops the controller, and the host goes last because the controller was shown in it.
    if (host) host->finishAnimations();
    if (host) host->window().setRootViewController(nullptr);
    controller.reset();
    host.reset();
    services::LocalNotificationCenter::shared().cancelAllLocalNotifications();
    setAlertPresenter(nullptr);
    SettingsDictionary.reset();
    DateCalcSettingsDictionary.reset();
}

void DateModuleTest::start(ui::ScreenHeight height, double scale) {
    host::HeadlessOptions options;
    options.height = height;
    options.scale = scale;
    host.emplace(options);
    // The time is set before the controller exists, so that nothing it reads while being built
    // comes from another time.
    host->clock()->setWallTime(kNow);
    controller = std::make_shared<ZRDateCalculatorController>();
    host->window().setRootViewController(controller);
    run(0.2);
}

void DateModuleTest::run(double seconds) {
    constexpr double kFrame = 0.05;
    host->window().renderFrame();
    // Steps of 0.05 with a shorter last one: 0.12 seconds become 0.05, 0.05 and 0.02. The small
    // tolerance keeps a rounding remainder from adding a frame. With 0 seconds only the first
    // frame is drawn.
    for (double left = seconds; left > 1e-9; left -= kFrame) {
        host->advance(std::min(kFrame, left));
        host->window().renderFrame();
    }
}

void DateModuleTest::selectTab(int index) {
    ui::TabBarController* tabs = controller->tabBarController();
    tabs->setSelectedIndex(index);
    // The delegate method is called by hand, after the index has changed, so that it receives the
    // newly selected controller.
    controller->didSelectViewController(*tabs, *tabs->selectedViewController());
    run(0.1);
}

foundation::Date DateModuleTest::berlin(int y, int m, int d, int hour, int minute, int second) {
    foundation::DateComponents c;
    c.year = y, c.month = m, c.day = d, c.hour = hour, c.minute = minute, c.second = second;
    return *foundation::Calendar(*foundation::TimeZone::named("Europe/Berlin")).dateFromComponents(c);
}

foundation::Date DateModuleTest::now() { return CurrentDate(); }

void DateModuleTest::writeEvents(int mode, const foundation::Array& events) {
    // An assertion in a helper leaves only the helper; the test itself goes on after the failure.
    ASSERT_TRUE(foundation::writePropertyList(EventFilePath(mode), events));
}

void DateModuleTest::writeSettings(const foundation::Dictionary& settings) {
    ASSERT_TRUE(foundation::writePropertyList(std::filesystem::path(foundation::appDataPath()) / kDateCalcSettingFile,
                                              settings));
}

foundation::Dictionary DateModuleTest::event(const std::string& name, std::optional<foundation::Date> when,
                                             const char* sound) {
    foundation::Dictionary e{{kEventNameKey, name}};
    // An absent time or sound leaves the key out of the event altogether instead of storing an
    // empty value.
    if (when) e.set(kEventTimeKey, *when);
    if (sound) e.set(kEventSoundKey, sound);
    e.set(kEventBackgroundKey, 0);
    return e;
}

void DateModuleTest::snapshot(const std::string& name) {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder = chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-date-snapshots";
    std::filesystem::create_directories(folder);
    // Draws once more so that the picture shows changes made since the last frame.
    host->window().renderFrame();
    EXPECT_TRUE(host->writeSnapshot((folder / (name + ".png")).string()));
}
