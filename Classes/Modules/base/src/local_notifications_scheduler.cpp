/*
 * Turns a due notification into a call of the installed alarm handler, then lowers the application
 * badge by one.
 */
#include "modules/local_notifications_scheduler.h"

#include <algorithm>

#include "services/local_notification_center.h"

MKLocalNotificationsScheduler* MKLocalNotificationsScheduler::sharedInstance() {
    static MKLocalNotificationsScheduler scheduler;
    return &scheduler;
}

void MKLocalNotificationsScheduler::handleReceivedNotification(const services::LocalNotification& notification) {
    lastIndex_ = static_cast<int>(notification.userInfo.getInt("index"));
    if (alarm_) alarm_(lastIndex_);
    auto& centre = services::LocalNotificationCenter::shared();
    // The floor of 0 keeps the badge from going negative: 3 becomes 2, 0 stays 0.
    centre.setApplicationIconBadgeNumber(std::max(0, centre.applicationIconBadgeNumber() - 1));
}
