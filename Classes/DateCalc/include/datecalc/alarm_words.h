// What an alarm of the date module says when it rings: a countdown timer's
// "Egg done!" under "Timer", an event's 'Event "Launch" is now happening'
// under "Alert". The words are made when the alarm rings, from the name the
// alarm carries, so an alarm set before a language switch rings in the
// language of that moment; the timers page and the notification's alert
// both say it with these words, and never with an empty message.
//
//   const AlarmWords words = AlarmWordsFor(notification.userInfo, notification.alertBody);
//   alertPresenter().showAlert(AlertRequest::simple(words.title, words.message, "OK"));
#pragma once

#include <string>

#include "foundation/value.h"

// The alarm's name as its notification carries it, next to "TimerID" or
// "IndexEventCount".
inline constexpr const char* kAlarmNameKey = "AlarmName";

struct AlarmWords {
    std::string title;
    std::string message;
};

// A timer's finish: "<name> done!", or "Timer done!" for a timer without a name.
AlarmWords TimerAlarmWords(const std::string& name);
// An event's arrival: 'Event "<name>" is now happening'.
AlarmWords EventAlarmWords(const std::string& name);
// The words of a notification by what it carries. A timer's alarm names its
// timer (an older one without the name carries it as `body`); an event's
// names its event (an older one carries the whole sentence as `body`).
// Anything else says `body` under "Alert".
AlarmWords AlarmWordsFor(const foundation::Dictionary& userInfo, const std::string& body);
