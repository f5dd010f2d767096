/*
 * Takes a notification centre through scheduling, saving, restarting, firing and cancelling, all
 * in virtual time. A typical test dates notifications from the virtual clock, runs the main run
 * loop forward, and checks what reached the delegate, the desktop notifier or the audio backend,
 * which record what they are given. The schedule is stored under the test's own home folder, so
 * dropping one centre and making another on the same path plays a restart. The application and the
 * run loop are shared by the whole process, so each test resets the first before and after and
 * clears the second at its end.
 */
#include "services/local_notification_center.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/backend.h"
#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "services/desktop_notifier.h"
#include "ui/application.h"

namespace {

using services::LocalNotification;
using services::LocalNotificationCenter;

// An application delegate that also hears notifications, as the
// application's own does.
class Delegate : public ui::ApplicationDelegate, public services::LocalNotificationReceiver {
public:
    void didReceiveLocalNotification(ui::Application&, const LocalNotification& n) override {
        received.push_back(n);
        if (onReceive) onReceive(n);
    }
    std::vector<LocalNotification> received;
    std::function<void(const LocalNotification&)> onReceive;
};

// Members are built in the order they stand in and destroyed in reverse, so each Scoped object
// follows the thing it refers to and lets go of it first. A new replacement has to keep to this
// order.
class LocalNotificationTest : public testing::Test {
protected:
    void SetUp() override {
        app.reset();
        app.setDelegate(&delegate);
        app.launch();
    }
    // The application and the run loop outlive the fixture, but the delegate, clock and home do
    // not. Both are emptied here, so that no task left by this test runs against destroyed
    // members.
    void TearDown() override {
        app.reset();
        foundation::RunLoop::main().clear();
    }

    double now() const { return clock.wallTime(); }
    // The date is absolute and fixed when this is called, not when the notification is scheduled:
    // with the clock at T, at(90, ...) is due at T + 90. No time zone is set.
    LocalNotification at(double secondsFromNow, std::string body, int index = 0) {
        LocalNotification n;
        n.fireDate = {now() + secondsFromNow};
        n.alertBody = std::move(body);
        n.userInfo.set("index", index);
        return n;
    }
    // Every centre made here opens the same store, so a second call reads what the first has
    // saved, even while that one is alive. It serves both as a restart and as a look into the
    // file.
    std::unique_ptr<LocalNotificationCenter> makeCentre() {
        return std::make_unique<LocalNotificationCenter>(LocalNotificationCenter::defaultStorePath());
    }
    void runFor(double seconds) { foundation::RunLoop::main().runFor(seconds); }
    std::vector<std::string> receivedBodies() const {
        std::vector<std::string> bodies;
        for (const auto& n : delegate.received) bodies.push_back(n.alertBody);
        return bodies;
    }

    foundation::VirtualClock clock;
    foundation::ScopedClock useClock{clock};
    foundation::TemporaryFolder home;
    foundation::ScopedHomeRoot useHome{home.path()};
    std::shared_ptr<services::RecordingNotifier> desktop = std::make_shared<services::RecordingNotifier>();
    services::ScopedDesktopNotifier useDesktop{desktop};
    std::shared_ptr<audio::NullBackend> speakers = std::make_shared<audio::NullBackend>();
    audio::ScopedBackend useSpeakers{speakers};
    ui::Application& app = ui::Application::shared();
    Delegate delegate;
};

TEST_F(LocalNotificationTest, FiresOnceAtItsDateToTheDelegateWithItsUserInfo) {
    auto centre = makeCentre();
    auto n = at(90, "Timer 1");
    n.userInfo.set("IndexEventCount", "20581");
    centre->scheduleLocalNotification(n);
    ASSERT_EQ(centre->scheduledLocalNotifications().size(), 1u);

    // 89.9 s stops just short of the date and the next 0.2 s reach 90.1, so the date is tested
    // from both sides. The hour after that would show a second firing.
    runFor(89.9);
    EXPECT_TRUE(delegate.received.empty());
    runFor(0.2);
    ASSERT_EQ(delegate.received.size(), 1u);
    EXPECT_EQ(delegate.received[0].userInfo.getString("IndexEventCount"), "20581");
    EXPECT_EQ(delegate.received[0].userInfo.getInt("index"), 0);
    EXPECT_TRUE(centre->scheduledLocalNotifications().empty());
    runFor(3600);
    EXPECT_EQ(delegate.received.size(), 1u);
    EXPECT_TRUE(desktop->notices().empty());  // in the foreground the delegate alone hears it
}

// The application's centre belongs to the home in use. A test's home is
// removed when the test ends: what it scheduled neither fires in the next
// home nor is saved into the removed one, which a late save made again.
TEST_F(LocalNotificationTest, TheSharedCentreLeavesAHomeWithItsScheduleAndNeverWritesThereAgain) {
    // Copied out because the folder object dies with the inner block. Locals go in reverse order,
    // so the home root is released before the folder is deleted.
    std::filesystem::path removedHome;
    {
        foundation::TemporaryFolder first;
        removedHome = first.path();
        foundation::ScopedHomeRoot useFirst(first.path());
        LocalNotificationCenter::shared().scheduleLocalNotification(at(60, "in the first home"));
        ASSERT_TRUE(std::filesystem::exists(first.path() / "Library/AppData/LocalNotifications.plist"));
    }
    ASSERT_FALSE(std::filesystem::exists(removedHome));
    runFor(120);
    EXPECT_TRUE(delegate.received.empty());
    EXPECT_FALSE(std::filesystem::exists(removedHome));
    // Back in this test's home, the centre starts from its file.
    EXPECT_TRUE(LocalNotificationCenter::shared().scheduledLocalNotifications().empty());
    LocalNotificationCenter::shared().scheduleLocalNotification(at(60, "here"));
    EXPECT_EQ(makeCentre()->scheduledLocalNotifications().size(), 1u);
    runFor(120);
    EXPECT_EQ(receivedBodies(), std::vector<std::string>{"here"});
    EXPECT_FALSE(std::filesystem::exists(removedHome));
}

TEST_F(LocalNotificationTest, SeveralFireInDateOrderWhateverTheScheduleOrder) {
    auto centre = makeCentre();
    centre->scheduleLocalNotification(at(300, "third"));
    centre->scheduleLocalNotification(at(100, "first"));
    centre->scheduleLocalNotification(at(200, "second"));
    // This ties with the entry before it, and a tie is settled by the order of scheduling. After
    // 250 s three are due; 100 s more make 350 and pass the last one at 300.
    centre->scheduleLocalNotification(at(200, "second too"));
    runFor(250);
    EXPECT_EQ(receivedBodies(), (std::vector<std::string>{"first", "second", "second too"}));
    runFor(100);
    EXPECT_EQ(receivedBodies().back(), "third");
}

TEST_F(LocalNotificationTest, SurvivesARestartOfTheService) {
    // With the system in the notification's own zone the fire date is used unshifted. In another
    // zone it would move by the difference in offsets, and the run of 61 s below could miss it.
    foundation::ScopedSystemTimeZone inParis(*foundation::TimeZone::named("Europe/Paris"));
    {
        auto centre = makeCentre();
        auto n = at(120, "Event \"Launch\" is now happening", 4);
        n.timeZone = foundation::TimeZone::named("Europe/Paris");
        n.alertAction = "View";
        n.soundName = "ClockTimerRes/sound/alarm-01.aiff";
        n.alertLaunchImage = "Default.png";
        n.applicationIconBadgeNumber = 2;
        n.userInfo.set("Time Event", foundation::Date{now() + 120.25});
        centre->scheduleLocalNotification(n);
        centre->scheduleLocalNotification(at(500, "later"));
        centre->setApplicationIconBadgeNumber(7);
    }
    runFor(60);  // nothing runs while no service lives
    auto centre = makeCentre();
    const auto list = centre->scheduledLocalNotifications();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(centre->applicationIconBadgeNumber(), 7);
    const auto& n = list[0];
    // The clock has moved 60 s since scheduling, so the original date is now - 60 + 120, still 60
    // s ahead. A store that kept the delay instead of the date would give now + 120.
    EXPECT_DOUBLE_EQ(n.fireDate.secondsSince1970, clock.wallTime() - 60 + 120);
    ASSERT_TRUE(n.timeZone);
    EXPECT_EQ(n.timeZone->name(), "Europe/Paris");
    EXPECT_EQ(n.alertBody, "Event \"Launch\" is now happening");
    EXPECT_EQ(n.alertAction, "View");
    EXPECT_EQ(n.soundName, "ClockTimerRes/sound/alarm-01.aiff");
    EXPECT_EQ(n.alertLaunchImage, "Default.png");
    EXPECT_EQ(n.applicationIconBadgeNumber, 2);
    EXPECT_EQ(n.userInfo.getInt("index"), 4);
    ASSERT_NE(n.userInfo.get("Time Event").asDate(), nullptr);
    EXPECT_DOUBLE_EQ(n.userInfo.get("Time Event").asDate()->secondsSince1970, now() - 60 + 120.25);

    // 60 + 61 = 121 s after scheduling: past the first at 120, well before the other at 500, which
    // is the one left in the file.
    runFor(61);
    EXPECT_EQ(receivedBodies(), (std::vector<std::string>{"Event \"Launch\" is now happening"}));
    EXPECT_EQ(centre->applicationIconBadgeNumber(), 2);  // its badge number took effect
    EXPECT_EQ(makeCentre()->scheduledLocalNotifications().size(), 1u);  // the fired one is gone from the file too
}

TEST_F(LocalNotificationTest, ACancelledNotificationNeverFires) {
    auto centre = makeCentre();
    const auto keepId = centre->scheduleLocalNotification(at(10, "keep"));
    centre->scheduleLocalNotification(at(10, "drop"));
    const auto dropped = centre->scheduledLocalNotifications().at(1);
    // The argument is a copy from the list. The result tells whether something was removed: true
    // once, false for the same copy again and for one that was not scheduled.
    EXPECT_TRUE(centre->cancelLocalNotification(dropped));
    EXPECT_FALSE(centre->cancelLocalNotification(dropped));
    EXPECT_FALSE(centre->cancelLocalNotification(at(10, "never scheduled")));
    EXPECT_EQ(makeCentre()->scheduledLocalNotifications().size(), 1u);  // and not after a restart
    runFor(20);
    EXPECT_EQ(receivedBodies(), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(delegate.received[0].identifier, keepId);

    centre->scheduleLocalNotification(at(10, "a"));
    centre->scheduleLocalNotification(at(20, "b"));
    centre->cancelAllLocalNotifications();
    runFor(60);
    EXPECT_EQ(delegate.received.size(), 1u);
    EXPECT_TRUE(makeCentre()->scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationTest, InTheBackgroundItIsADesktopNoticeWithItsSound) {
    const auto sounds = home.path() / "sounds";
    foundation::createDirectories(sounds);
    {
        // A 0.1 s, 8-bit mono WAV written by hand.
        std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0x44, 3, 0, 0, 'W', 'A', 'V', 'E',
                                         'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                         0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0,
                                         'd', 'a', 't', 'a', 0x20, 3, 0, 0};
        // Appends 800 bytes of 128, the middle value and so silence in unsigned 8-bit samples.
        // Spread over 0.1 s that is 8000 samples a second.
        wav.resize(wav.size() + 800, 128);
        ASSERT_TRUE(foundation::writeFileAtomically(sounds / "alarm-01.aiff.wav", wav));
    }
    auto centre = makeCentre();
    auto withSound = at(5, "Tea is ready");
    withSound.soundName = (sounds / "alarm-01.aiff.wav").string();
    auto withDefault = at(6, "Default sound");
    withDefault.soundName = std::string(services::kDefaultNotificationSoundName);
    auto missingSound = at(7, "Missing sound");
    missingSound.soundName = "ClockTimerRes/sound/none.aiff";
    for (const auto& n : {withSound, withDefault, missingSound}) centre->scheduleLocalNotification(n);

    // Entered after scheduling but before anything is due: the state at the moment of firing picks
    // the desktop over the delegate.
    app.enterBackground();
    runFor(10);
    EXPECT_TRUE(delegate.received.empty());
    const auto notices = desktop->notices();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].title, "Zorvex");
    EXPECT_EQ(notices[0].body, "Tea is ready");
    // The sound takes one way or the other. An existing file is played by the audio backend, the
    // default name is left to the desktop, and a missing file still gives its notice, with no
    // sound from either.
    EXPECT_FALSE(notices[0].desktopSound);
    EXPECT_TRUE(notices[1].desktopSound);
    EXPECT_FALSE(notices[2].desktopSound);
    const auto plays = speakers->plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].source, withSound.soundName);
    EXPECT_DOUBLE_EQ(plays[0].startTime, 5.0);
}

TEST_F(LocalNotificationTest, ADueNotificationFoundAtStartIsHandedOverAsLaunchOptions) {
    {
        auto centre = makeCentre();
        centre->scheduleLocalNotification(at(10, "missed early", 1));
        centre->scheduleLocalNotification(at(20, "missed late", 2));
        centre->scheduleLocalNotification(at(1000, "still ahead", 3));
    }
    clock.advance(100);  // the program was not running meanwhile
    auto centre = makeCentre();
    // At 100 s the entries for 10 and 20 are both overdue. The later one is handed over, both
    // leave the schedule, and the one for 1000 stays. Taking the options uses them up, so a second
    // call gives nothing.
    const auto options = centre->takeLaunchOptions();
    auto launched = LocalNotification::fromLaunchOptions(options);
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->alertBody, "missed late");
    EXPECT_EQ(launched->userInfo.getInt("index"), 2);
    ASSERT_EQ(centre->scheduledLocalNotifications().size(), 1u);
    EXPECT_TRUE(centre->takeLaunchOptions().empty());
    runFor(1);
    EXPECT_TRUE(delegate.received.empty());  // not delivered a second time
    EXPECT_FALSE(LocalNotification::fromLaunchOptions({}));
}

TEST_F(LocalNotificationTest, WithoutALaunchHandOverDueOnesReachTheDelegateAtOnce) {
    makeCentre()->scheduleLocalNotification(at(10, "missed"));
    clock.advance(100);
    auto centre = makeCentre();
    // No time passes in these two calls, so what arrives is the overdue entry and not one reached
    // while waiting.
    runFor(0);
    foundation::RunLoop::main().runDueTasks();
    EXPECT_EQ(receivedBodies(), (std::vector<std::string>{"missed"}));
}

TEST_F(LocalNotificationTest, AReceiverMayRescheduleWhileHearingOne) {
    auto centre = makeCentre();
    int fired = 0;
    // Schedules into the centre from inside its own delivery, so the schedule changes while one is
    // being handed over. The firings come at 10, 20 and 30 s within a single run; the third does
    // not reschedule, which leaves the schedule empty.
    delegate.onReceive = [&](const LocalNotification& n) {
        ++fired;
        if (fired < 3) centre->scheduleLocalNotification(at(10, n.alertBody));
    };
    centre->scheduleLocalNotification(at(10, "again"));
    runFor(100);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(centre->scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationTest, LaterEditsOfTheCallersUserInfoDoNotReachTheSchedule) {
    auto centre = makeCentre();
    auto n = at(10, "x", 1);
    centre->scheduleLocalNotification(n);
    // Changed between scheduling and firing: the delegate must still see 1, since the centre works
    // from its own copy.
    n.userInfo.set("index", 99);
    runFor(11);
    ASSERT_EQ(delegate.received.size(), 1u);
    EXPECT_EQ(delegate.received[0].userInfo.getInt("index"), 1);
}

TEST_F(LocalNotificationTest, ADamagedStoreIsAnEmptyScheduleThatLaterSavesCleanly) {
    const auto store = LocalNotificationCenter::defaultStorePath();
    foundation::createDirectories(store.parent_path());
    ASSERT_TRUE(foundation::writeFileAtomically(store, std::string_view("bplist00 garbage")));
    auto centre = makeCentre();
    EXPECT_TRUE(centre->scheduledLocalNotifications().empty());
    centre->scheduleLocalNotification(at(10, "fresh"));
    EXPECT_EQ(makeCentre()->scheduledLocalNotifications().size(), 1u);

    // An alarm it cannot take back (no fire date, no dictionary) makes the
    // list one it cannot use whole: kept aside byte for byte, never dropped
    // entry by entry and written over.
    foundation::Dictionary root;
    foundation::Array list;
    list.append(foundation::Dictionary{{"alertBody", "no date"}});
    // A usable entry between two unusable ones: a loader that merely skipped the bad ones would
    // come up with one notification and fail the check for an empty schedule.
    list.append(at(10, "fine").toDictionary());
    list.append("not a dictionary");
    root.set("Notifications", list);
    ASSERT_TRUE(foundation::writePropertyList(store, root));
    const auto written = foundation::readFileBytes(store);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(makeCentre()->scheduledLocalNotifications().empty());
    // The garbage file from the first half may have been put aside too, so every file with the
    // prefix is compared, and one that equals the written bytes is enough.
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path()))
        if (entry.path().filename().string().starts_with(store.filename().string() + ".damaged"))
            keptAside = keptAside || foundation::readFileBytes(entry.path()) == written;
    EXPECT_TRUE(keptAside) << "the list's bytes are not kept beside it";
}

TEST_F(LocalNotificationTest, AZonedFireDateKeepsItsWallClockTimeInTheDevicesZone) {
    const auto tokyo = *foundation::TimeZone::named("Asia/Tokyo");
    const auto paris = *foundation::TimeZone::named("Europe/Paris");
    LocalNotification n;
    n.fireDate = {1577872800};  // 2020-01-01 10:00 UTC = 19:00 in Tokyo
    EXPECT_DOUBLE_EQ(n.effectiveFireDate().secondsSince1970, 1577872800);  // no zone: absolute

    n.timeZone = tokyo;
    {
        foundation::ScopedSystemTimeZone inTokyo(tokyo);
        EXPECT_DOUBLE_EQ(n.effectiveFireDate().secondsSince1970, 1577872800);
    }
    {
        // Moved to Paris: fires at 19:00 Paris time, 18:00 UTC.
        foundation::ScopedSystemTimeZone inParis(paris);
        // The instant moves by the difference of the two offsets, 9 - 1 = 8 hours later.
        EXPECT_DOUBLE_EQ(n.effectiveFireDate().secondsSince1970, 1577872800 + 8 * 3600);
    }
}

TEST_F(LocalNotificationTest, SoundNamesResolveInTheBundleOrAsGiven) {
    LocalNotification n;
    // An empty path means there is no file to play: no sound was asked for, or the default one,
    // which is the desktop's to play. A relative name is placed under the resource folder, an
    // absolute one is used as it stands.
    EXPECT_TRUE(LocalNotificationCenter::soundFilePath(n).empty());
    n.soundName = std::string(services::kDefaultNotificationSoundName);
    EXPECT_TRUE(LocalNotificationCenter::soundFilePath(n).empty());
    n.soundName = "ClockTimerRes/sound/alarm-01.aiff";
    EXPECT_EQ(LocalNotificationCenter::soundFilePath(n),
              std::filesystem::path(foundation::resourcePath()) / "ClockTimerRes/sound/alarm-01.aiff");
    n.soundName = "/opt/sounds/bell.wav";
    EXPECT_EQ(LocalNotificationCenter::soundFilePath(n), "/opt/sounds/bell.wav");
}

}  // namespace
