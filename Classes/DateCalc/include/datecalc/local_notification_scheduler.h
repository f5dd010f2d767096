// The one scheduler of the date module's alarms: count-down events and
// countdown timers raise local notifications through it, with their alarm
// sound from the bundle's "ClockTimerRes/sound" folder.
//
//   LocalNotificationScheduler::sharedInstance()->scheduleNotificationOn(
//       when, "Event \"Launch\" is now happening", "", "alarm-01.aiff", "", info);
//
// It counts what it scheduled (badgeCount) but never raises the icon badge;
// clearing sets both to 0. A timer's notification carries the timer's row as
// an integer "index" and its id as "TimerID"; the scheduler hands both to the
// timers page, which looks the timer up in its list. Event notifications carry "IndexEventCount" 20581 and
// go to the date module instead. Main thread only.
#pragma once

#include <string>

#include "foundation/value.h"
#include "services/local_notification.h"

// The "IndexEventCount" of an event counter's notification.
inline constexpr int kEventCounterNotification = 20581;
// The bundle folder of the alarm sounds.
inline constexpr const char* kAlarmSoundFolder = "ClockTimerRes/sound";

class LocalNotificationScheduler {
public:
    static LocalNotificationScheduler* sharedInstance();

    // `sound` empty: the desktop's own alert sound; else a file of the sound
    // folder. `action` and `launchImage` may be empty.
    void scheduleNotificationOn(foundation::Date fireDate, const std::string& text, const std::string& action,
                                const std::string& sound, const std::string& launchImage,
                                const foundation::Dictionary& userInfo);
    // The notification scheduleNotificationOn schedules, not yet scheduled
    // (no identifier): what an alarm already scheduled is compared with.
    static services::LocalNotification notificationOn(foundation::Date fireDate, const std::string& text,
                                                      const std::string& action, const std::string& sound,
                                                      const std::string& launchImage,
                                                      const foundation::Dictionary& userInfo);
    void schedule(services::LocalNotification notification);
    // Whether two notifications ring alike (their identifiers aside).
    static bool sameAlarm(services::LocalNotification a, services::LocalNotification b);
    void clearBadgeCount();
    // Clears the count, whatever the number: the badge is never raised.
    void decreaseBadgeCountBy(int count);
    // A timer's alarm arrived: its "TimerID" and integer "index" reach the
    // timers page; an alarm with neither is no timer's.
    void handleReceivedNotification(const services::LocalNotification& notification);
    // Cancels every pending timer alarm (those with a "TimerID" or an
    // "index"), never an event's.
    void cancelTimerNotifications();
    // The pending alarms worded again in the language now chosen, for the
    // desktop's notice of an alarm that rings while the window is away.
    void sayPendingAlarmsAgain();
    // Cancels the first scheduled notification whose integer "index" is `id`.
    static void cancelLocalNotificationWithID(const std::string& id);

    int badgeCount() const { return _badgeCount; }
    void setBadgeCount(int count) { _badgeCount = count; }

    LocalNotificationScheduler(const LocalNotificationScheduler&) = delete;
    LocalNotificationScheduler& operator=(const LocalNotificationScheduler&) = delete;

private:
    LocalNotificationScheduler() = default;
    int _badgeCount = 0;
};
