// The biorhythm module on the headless host: a private home holding a copy of
// the module's resources in its caches folder, Berlin time, English dates, and
// the virtual clock at a known instant.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "biorhythm/biorhythm_controller.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "foundation/notification_center.h"
#include "foundation/time_zone.h"
#include "host/headless_host.h"

// Counts the posts of one notification name.
class PostCounter {
public:
    explicit PostCounter(const char* name);
    int count = 0;
    std::vector<foundation::Dictionary> infos;

private:
    foundation::ObserverToken token_;
};

class BioModuleTest : public ::testing::Test {
protected:
    // 2024-05-10 10:00:00 UTC, 12:00 in Berlin.
    static constexpr double kNow = 1715335200.0;

    void SetUp() override;
    void TearDown() override;

    // The module as the window's root, its first drawing and reload done.
    void start(ui::ScreenHeight height = ui::ScreenHeight::Phone480, double scale = 1);
    // Moves the clock as a window host would: a frame drawn every 50 ms, so
    // the chart draws (and posts) as it does on screen.
    void run(double seconds);
    // The clock's current instant (it moves with run()).
    static foundation::Date clockNow();
    // A local instant in Berlin.
    static foundation::Date berlin(int y, int m, int d, int hour = 12, int minute = 0);
    std::string documents() const { return foundation::applicationDocumentsPath(); }
    // Writes the current profile file and the list before start().
    void writeProfiles(const foundation::Array& list, const foundation::Dictionary& current);
    void snapshot(const std::string& name);
    static std::string snapshotFolder();

    foundation::TemporaryFolder home{"zorvex-bio"};
    std::optional<foundation::ScopedHomeRoot> useHome;
    std::optional<foundation::ScopedSystemTimeZone> zone;
    std::optional<foundation::ScopedCurrentLocale> locale;
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<ZRBiorhythmController> controller;
};
