/*
 * Chooses the title and text an alarm shows. AlarmWordsFor looks at the alarm's user info and
 * passes on to the timer or event wording, or keeps the given body under the general alert title.
 */
#include "datecalc/alarm_words.h"

#include "datecalc/countdown_timers.h"
#include "datecalc/event_model.h"
#include "datecalc/local_notification_scheduler.h"
#include "shell/language_manager.h"

namespace {

std::string Text(const char* key, const char* english) {
    return LanguageManager::shared().getText(key, "DateCal", english);
}

std::string AlertTitle() { return LanguageManager::shared().getText("kAlert", "More", "Alert"); }

}  // namespace

AlarmWords TimerAlarmWords(const std::string& name) {
    const std::string timer = Text("kTimer", "Timer");
    // A timer without a name is called what it is: "Timer done!". The editor
    // keeps an unnamed timer's name as a blank, which names nothing.
    const bool unnamed = name.find_first_not_of(" \t") == std::string::npos;
    return {timer, (unnamed ? timer : name) + Text("kTimerDone", " done!")};
}

AlarmWords EventAlarmWords(const std::string& name) {
    std::string text = Text("kEventHappening", "Event \"%@\" is now happening");
    // Only the first "%@" is replaced; a translation without one is shown as it stands.
    if (const size_t at = text.find("%@"); at != std::string::npos) text.replace(at, 2, ShownEventName(name));
    return {AlertTitle(), text};
}

AlarmWords AlarmWordsFor(const foundation::Dictionary& userInfo, const std::string& body) {
    const bool named = userInfo.contains(kAlarmNameKey);
    const std::string name = userInfo.getString(kAlarmNameKey);
    // Timer keys are checked first, so they win over an event's. A timer alarm without a stored
    // name uses the body as its name.
    if (userInfo.contains(kTimerIdKey) || userInfo.contains(kTimerIndexKey)) return TimerAlarmWords(named ? name : body);
    if (userInfo.getInt("IndexEventCount") == kEventCounterNotification && named) return EventAlarmWords(name);
    return {AlertTitle(), body};
}
