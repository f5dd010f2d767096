// The one scheduler of the timers' alarms (the date module's countdown
// timers). A timer's notification carries the timer's "index"; when it falls
// due while the application runs, the scheduler has the timer list sound
// that timer's alarm and takes one off the application badge.
#pragma once

#include <functional>
#include <memory>

#include "services/local_notification.h"

class MKLocalNotificationsScheduler {
public:
    // Created on first use.
    static MKLocalNotificationsScheduler* sharedInstance();

    // The timer list's alarm; the date module installs it with its timers.
    using AlarmHandler = std::function<void(int timerIndex)>;
    void setAlarmHandler(AlarmHandler handler) { alarm_ = std::move(handler); }

    void handleReceivedNotification(const services::LocalNotification& notification);

    // The timer index of the last notification handled, -1 before any.
    int lastHandledIndex() const { return lastIndex_; }

private:
    AlarmHandler alarm_;
    int lastIndex_ = -1;
};
