/*
 * Sets up the biorhythm module on a headless host and drives it through virtual time for the
 * tests. SetUp() redirects home, time zone and locale and copies the resources; start() must
 * follow before a test touches the host or the controller, and any profile files have to be
 * written in between. run() alternates clock steps with drawn frames, and snapshot() builds on it.
 * TearDown() takes things apart in the opposite direction.
 */
#include "bio_test_support.h"

#include <algorithm>
#include <filesystem>

#include "biorhythm/bio_profiles.h"
#include "biorhythm/bio_resources.h"
#include "biorhythm/bio_ui.h"
#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/property_list.h"
#include "ui/animation.h"

PostCounter::PostCounter(const char* name) {
    // The callback captures this, so the counter has to stay at its address while registered.
    // Posts made before its construction are not counted.
    token_ = foundation::NotificationCenter::defaultCenter().addObserver(this, name, [this](const foundation::Notification& n) {
        ++count;
        infos.push_back(n.userInfo);
    });
}

void BioModuleTest::SetUp() {
    // The home override comes first because the resource and documents folders used below are
    // resolved under it.
    useHome.emplace(home.path());
    zone.emplace(*foundation::TimeZone::named("Europe/Berlin"));
    locale.emplace(foundation::Locale("en_US"));
    // The module reads its pictures and comments from the caches folder.
    const std::filesystem::path cached = biorhythm::resourceFolder();
    std::filesystem::create_directories(cached.parent_path());
    ASSERT_TRUE(foundation::copyItem(biorhythm::bundleResourceFolder(), cached));
    std::filesystem::create_directories(documents());
}

void BioModuleTest::TearDown() {
    // Tests that never call start() have no host, hence the checks. Animations finish while the
    // controller is still alive, then both references to it go, and the host goes last.
    if (host) host->finishAnimations();
    controller.reset();
    if (host) host->window().setRootViewController(nullptr);
    host.reset();
}

void BioModuleTest::start(ui::ScreenHeight height, double scale) {
    host::HeadlessOptions options;
    options.height = height;
    options.scale = scale;
    host.emplace(options);
    host->clock()->setWallTime(kNow);
    controller = std::make_shared<ZRBiorhythmController>();
    host->window().setRootViewController(controller);
    // Half a second outlasts the 0.4 s after which the percentages are refreshed.
    run(0.5);
}

void BioModuleTest::run(double seconds) {
    constexpr double kFrame = 0.05;
    // One frame is drawn before time moves, so drawing that is already pending happens at the
    // current instant.
    host->window().renderFrame();
    // 0.05 has no exact binary form, so repeated subtraction can leave a tiny remainder; the 1e-9
    // limit keeps that from becoming an extra frame.
    for (double left = seconds; left > 1e-9; left -= kFrame) {
        host->advance(std::min(kFrame, left));
        host->window().renderFrame();
    }
}

foundation::Date BioModuleTest::clockNow() { return foundation::Date{foundation::currentClock().wallTime()}; }

foundation::Date BioModuleTest::berlin(int y, int m, int d, int hour, int minute) {
    foundation::DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = hour;
    c.minute = minute;
    return *foundation::Calendar(*foundation::TimeZone::named("Europe/Berlin")).dateFromComponents(c);
}

void BioModuleTest::writeProfiles(const foundation::Array& list, const foundation::Dictionary& current) {
    ASSERT_TRUE(foundation::writePropertyList(documents() + biorhythm::kProfileListFile, list));
    ASSERT_TRUE(foundation::writePropertyList(documents() + biorhythm::kCurrentProfileFile, current));
}

std::string BioModuleTest::snapshotFolder() {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder = chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-bio-snapshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

void BioModuleTest::snapshot(const std::string& name) {
    host->finishAnimations();
    run(0.05);
    ASSERT_TRUE(host->writeSnapshot(snapshotFolder() + "/" + name));
}
