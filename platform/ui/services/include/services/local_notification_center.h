// Scheduled alarms that survive a restart and fire on the program's clock.
//
//   services::LocalNotification n;
//   n.fireDate = {now + 300};
//   n.timeZone = foundation::TimeZone::system();
//   n.alertBody = "Tea is ready";
//   n.soundName = "ClockTimerRes/sound/alarm-01.aiff";
//   n.userInfo.set("index", 2);
//   auto& centre = services::LocalNotificationCenter::shared();
//   centre.scheduleLocalNotification(n);
//
// When one falls due it leaves the schedule and is delivered:
// - while the application is in the foreground, to its delegate, when the
//   delegate is also a LocalNotificationReceiver (or to the receiver set);
// - while it is in the background, as a desktop notice, with its sound;
// - when it fell due while the program was not running, in the launch
//   options of the next start (takeLaunchOptions), or to the receiver at the
//   first chance if the host never asked for launch options.
//
// The schedule and the badge number are kept in Library/AppData, written
// after every change. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/run_loop.h"
#include "foundation/value.h"
#include "services/local_notification.h"

namespace audio {
class AudioPlayer;
}
namespace ui {
class Application;
}

namespace services {

class LocalNotificationReceiver {
public:
    virtual ~LocalNotificationReceiver() = default;
    virtual void didReceiveLocalNotification(ui::Application& application,
                                             const LocalNotification& notification) = 0;
};

class LocalNotificationCenter {
public:
    // The application's centre, kept in AppData/LocalNotifications.plist of
    // the home in use.
    static LocalNotificationCenter& shared();
    static std::filesystem::path defaultStorePath();

    // A centre kept in `storeFile` (loaded now; a missing or damaged file is
    // an empty schedule).
    explicit LocalNotificationCenter(std::filesystem::path storeFile);
    ~LocalNotificationCenter();
    LocalNotificationCenter(const LocalNotificationCenter&) = delete;
    LocalNotificationCenter& operator=(const LocalNotificationCenter&) = delete;

    // Schedules a copy, identified afresh; returns the identifier. A fire
    // date already past fires at the next turn of the run loop.
    std::string scheduleLocalNotification(LocalNotification notification);
    // In the order they were scheduled.
    std::vector<LocalNotification> scheduledLocalNotifications() const;
    // By identifier; false when it was not scheduled (or already fired).
    bool cancelLocalNotification(const LocalNotification& notification);
    void cancelAllLocalNotifications();

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number);

    // Removes the notifications that fell due while the program was not
    // running and returns launch options holding the latest of them, or
    // empty options when there was none. The host calls it once, before
    // launching the application.
    foundation::Dictionary takeLaunchOptions();

    // Who hears notifications in the foreground: by default the
    // application's delegate, when it is a receiver.
    void setReceiver(LocalNotificationReceiver* receiver) { receiver_ = receiver; }

    // The sound file a notification names: an absolute path as it is, a
    // relative one inside the resource bundle; empty for none or the default.
    static std::filesystem::path soundFilePath(const LocalNotification& notification);

private:
    // The shared centre follows the home root: it lets go of the old home's
    // file before the root changes and takes up the new one at the next use.
    void leaveStore();
    void useStore(std::filesystem::path storeFile);
    void load();
    void save() const;
    void armTimer();
    void fireDue();
    void deliver(const LocalNotification& notification);

    std::filesystem::path store_;
    std::vector<LocalNotification> scheduled_;
    int badge_ = 0;
    foundation::TimerId timer_ = 0;
    LocalNotificationReceiver* receiver_ = nullptr;
    std::unique_ptr<audio::AudioPlayer> alarm_;  // the background alarm sounding
    std::shared_ptr<bool> alive_;
};

}  // namespace services
