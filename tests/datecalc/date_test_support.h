// The date module on the headless host: a private home, Berlin time, English
// dates and a 12-hour clock, the virtual clock at a known instant, silent
// sound that records each play, and recording alerts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/backend.h"
#include "datecalc/date_calculator_controller.h"
#include "foundation/calendar.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "foundation/notification_center.h"
#include "foundation/time_zone.h"
#include "host/headless_host.h"
#include "shell/shell_services.h"

// Counts the posts of one notification name.
class PostCounter {
public:
    explicit PostCounter(const char* name);
    int count = 0;
    std::vector<foundation::Dictionary> infos;

private:
    foundation::ObserverToken token_;
};

class DateModuleTest : public ::testing::Test {
public:
    // 2024-05-10 10:00:00 UTC, 12:00 in Berlin.
    static constexpr double kNow = 1715335200.0;

protected:
    void SetUp() override;
    void TearDown() override;

    // The module as the window's root, its view built.
    void start(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1);
    // Frames drawn every 50 ms while the clock moves.
    void run(double seconds);
    void selectTab(int index);
    // A Berlin wall-clock instant.
    static foundation::Date berlin(int y, int m, int d, int hour = 0, int minute = 0, int second = 0);
    static foundation::Date now();
    // Writes an event file before start().
    void writeEvents(int mode, const foundation::Array& events);
    void writeSettings(const foundation::Dictionary& settings);
    static foundation::Dictionary event(const std::string& name, std::optional<foundation::Date> when,
                                        const char* sound = "alarm-01.aiff");
    void snapshot(const std::string& name);
    std::vector<audio::NullBackend::Play> plays() const { return sound->plays(); }

    foundation::TemporaryFolder home{"zorvex-date"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::optional<foundation::ScopedSystemTimeZone> zone;
    std::optional<foundation::ScopedCurrentLocale> locale;
    std::shared_ptr<audio::NullBackend> sound = std::make_shared<audio::NullBackend>();
    std::optional<audio::ScopedBackend> useSound;
    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<ZRDateCalculatorController> controller;
};
