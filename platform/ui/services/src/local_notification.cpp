/*
 * Works out when an alarm goes off on this device and turns it into a dictionary and back.
 * toDictionary and fromDictionary share the key names below, so a key changed here no longer
 * matches alarms already stored under the old one. fromLaunchOptions unwraps the alarm put among
 * the launch options and hands it to fromDictionary.
 */
#include "services/local_notification.h"

namespace services {

namespace {

// Keys of the stored form.
constexpr std::string_view kFireDate = "fireDate";
constexpr std::string_view kTimeZone = "timeZone";
constexpr std::string_view kAlertBody = "alertBody";
constexpr std::string_view kAlertAction = "alertAction";
constexpr std::string_view kSoundName = "soundName";
constexpr std::string_view kLaunchImage = "alertLaunchImage";
constexpr std::string_view kBadge = "applicationIconBadgeNumber";
constexpr std::string_view kUserInfo = "userInfo";
constexpr std::string_view kIdentifier = "identifier";

}  // namespace

foundation::Date LocalNotification::effectiveFireDate() const {
    if (!timeZone) return fireDate;
    // Same wall-clock reading in the device's zone: shift by the difference
    // of the two offsets, taken at the shifted instant itself so that a
    // daylight-saving change in between is honoured.
    const auto device = foundation::TimeZone::system();
    // The wall-clock reading in the alarm's own zone, in seconds. With that zone at +3600, the
    // device at +7200 and a fire date of 1000000, wall is 1003600 and the instant becomes 996400:
    // the same reading, one hour earlier.
    const double wall = fireDate.secondsSince1970 + timeZone->offsetFromGMT(fireDate);
    double instant = wall - device.offsetFromGMT(fireDate);
    instant = wall - device.offsetFromGMT(foundation::Date{instant});
    return foundation::Date{instant};
}

foundation::Dictionary LocalNotification::toDictionary() const {
    foundation::Dictionary d;
    d.set(kFireDate, fireDate);
    if (timeZone) d.set(kTimeZone, timeZone->name());
    d.set(kAlertBody, alertBody);
    d.set(kAlertAction, alertAction);
    d.set(kSoundName, soundName);
    d.set(kLaunchImage, alertLaunchImage);
    d.set(kBadge, applicationIconBadgeNumber);
    // A deep copy, so the stored form shares no nested containers with the alarm.
    d.set(kUserInfo, userInfo.deepCopy());
    d.set(kIdentifier, identifier);
    return d;
}

std::optional<LocalNotification> LocalNotification::fromDictionary(const foundation::Dictionary& d) {
    const foundation::Date* fire = d.get(kFireDate).asDate();
    // The fire date is the one entry that must be there; without it there is no alarm to return.
    if (!fire) return std::nullopt;
    LocalNotification n;
    n.fireDate = *fire;
    if (const std::string* zone = d.get(kTimeZone).asString())
        n.timeZone = foundation::TimeZone::named(*zone);  // an unknown zone reads as absolute
    n.alertBody = d.getString(kAlertBody);
    n.alertAction = d.getString(kAlertAction);
    n.soundName = d.getString(kSoundName);
    n.alertLaunchImage = d.getString(kLaunchImage);
    n.applicationIconBadgeNumber = static_cast<int>(d.getInt(kBadge));
    if (auto info = d.getDictionary(kUserInfo)) n.userInfo = info->deepCopy();
    n.identifier = d.getString(kIdentifier);
    return n;
}

std::optional<LocalNotification> LocalNotification::fromLaunchOptions(const foundation::Dictionary& options) {
    auto stored = options.getDictionary(kLaunchOptionsLocalNotificationKey);
    if (!stored) return std::nullopt;
    return fromDictionary(*stored);
}

}  // namespace services
