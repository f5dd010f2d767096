/*
 * Builds local notifications, hands them to the notification centre and looks after them until
 * they fire or are cancelled. What a notification belongs to is read from its userInfo: a timer id
 * or index marks a timer's alarm. New alarms pass through schedule, which also counts them for the
 * badge, and a received one is passed to the timer page and clears that count.
 */
#include "datecalc/local_notification_scheduler.h"

#include "datecalc/alarm_words.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/countdown_timers.h"
#include "datecalc/more_page.h"
#include "datecalc/timer_page.h"
#include "foundation/time_zone.h"
#include "services/local_notification_center.h"

// Created on the first call and kept until the program ends; callers must not delete the pointer.
LocalNotificationScheduler* LocalNotificationScheduler::sharedInstance() {
    static LocalNotificationScheduler scheduler;
    return &scheduler;
}

// Only fills in the notification; nothing is scheduled until it is passed to schedule.
services::LocalNotification LocalNotificationScheduler::notificationOn(foundation::Date fireDate, const std::string& text,
                                                                    const std::string& action, const std::string& sound,
                                                                    const std::string& launchImage,
                                                                    const foundation::Dictionary& userInfo) {
    services::LocalNotification n;
    n.fireDate = fireDate;
    n.timeZone = foundation::TimeZone::system();
    n.alertBody = text;
    n.alertAction = action;
    // An empty name selects the system's default sound; another is looked for inside
    // kAlarmSoundFolder, so "a.wav" becomes that folder, a slash and "a.wav".
    n.soundName = sound.empty() ? std::string(services::kDefaultNotificationSoundName)
                                : std::string(kAlarmSoundFolder) + "/" + sound;
    n.alertLaunchImage = launchImage;
    n.userInfo = userInfo;
    return n;
}

// The count rises once per alarm passed in here. Rewording in sayPendingAlarmsAgain goes straight
// to the centre, so a replaced alarm is not counted twice.
void LocalNotificationScheduler::schedule(services::LocalNotification notification) {
    ++_badgeCount;
    services::LocalNotificationCenter::shared().scheduleLocalNotification(std::move(notification));
}

void LocalNotificationScheduler::scheduleNotificationOn(foundation::Date fireDate, const std::string& text,
                                                        const std::string& action, const std::string& sound,
                                                        const std::string& launchImage,
                                                        const foundation::Dictionary& userInfo) {
    schedule(notificationOn(fireDate, text, action, sound, launchImage, userInfo));
}

// Both arguments are copies, so their identifiers can be blanked: two alarms are the same if
// everything else agrees.
bool LocalNotificationScheduler::sameAlarm(services::LocalNotification a, services::LocalNotification b) {
    a.identifier.clear();
    b.identifier.clear();
    return a.toDictionary() == b.toDictionary();
}

void LocalNotificationScheduler::clearBadgeCount() {
    _badgeCount = 0;
    services::LocalNotificationCenter::shared().setApplicationIconBadgeNumber(0);
}

// The amount is ignored and the whole badge goes.
void LocalNotificationScheduler::decreaseBadgeCountBy(int) { clearBadgeCount(); }

void LocalNotificationScheduler::handleReceivedNotification(const services::LocalNotification& notification) {
    // An event's alarm, or a damaged one, has neither an id nor an integer
    // "index": reading it as 0 would finish a timer the notification never named.
    const auto* index = notification.userInfo.get(kTimerIndexKey).asInt();
    const auto* id = notification.userInfo.get(kTimerIdKey).asString();
    // One of the two is enough. The missing one is passed on as -1 or as an empty string.
    if (index || (id && !id->empty())) {
        // The page exists only once it has been opened. With a link of this chain missing, the
        // notification merely clears the badge.
        if (ZRDateCalculatorController* module = CurrentDateCalculatorController)
            if (UIDateCalMoreViewController* more = module->m_pMoreDateCalcViewCtrl.get())
                if (UITimerViewController* timers = more->m_pTimerViewCtrl.get())
                    timers->alarmEventAtIndex(index ? static_cast<int>(*index) : -1, id ? *id : std::string());
    }
    decreaseBadgeCountBy(1);
}

// Either key marks a timer's alarm; those with neither, such as events' alarms, stay scheduled.
void LocalNotificationScheduler::cancelTimerNotifications() {
    auto& centre = services::LocalNotificationCenter::shared();
    for (const auto& n : centre.scheduledLocalNotifications())
        if (n.userInfo.contains(kTimerIdKey) || n.userInfo.contains(kTimerIndexKey)) centre.cancelLocalNotification(n);
}

// Puts the text of waiting alarms into the words AlarmWordsFor gives now, by cancelling each and
// scheduling a changed copy. The copy keeps its fire date, sound and userInfo.
void LocalNotificationScheduler::sayPendingAlarmsAgain() {
    auto& centre = services::LocalNotificationCenter::shared();
    for (services::LocalNotification n : centre.scheduledLocalNotifications()) {
        const std::string words = AlarmWordsFor(n.userInfo, n.alertBody).message;
        // An alarm that could not be cancelled is not scheduled again, as it might then ring
        // twice.
        if (words == n.alertBody || !centre.cancelLocalNotification(n)) continue;
        n.alertBody = words;
        centre.scheduleLocalNotification(std::move(n));
    }
}

// The id is the decimal text of the stored index: 7 matches "7" but not "07". Only the first match
// is cancelled.
void LocalNotificationScheduler::cancelLocalNotificationWithID(const std::string& id) {
    auto& centre = services::LocalNotificationCenter::shared();
    for (const auto& n : centre.scheduledLocalNotifications()) {
        const auto* index = n.userInfo.get("index").asInt();
        if (index && std::to_string(*index) == id) {
            centre.cancelLocalNotification(n);
            return;
        }
    }
}
