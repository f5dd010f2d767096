// One alarm the program asks to be raised at a given time, even while it is
// in the background: what to say, which sound to play, and the caller's own
// information, handed back unchanged when it fires.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/time_zone.h"
#include "foundation/value.h"

namespace services {

// The sound name asking for the desktop's own alert sound.
inline constexpr std::string_view kDefaultNotificationSoundName = "DefaultNotificationSound";
// The launch-options key under which a notification that fell due while the
// program was not running is handed to didFinishLaunching.
inline constexpr std::string_view kLaunchOptionsLocalNotificationKey = "LaunchOptionsLocalNotification";

struct LocalNotification {
    foundation::Date fireDate;
    // Unset: the fire date is an absolute instant. Set: the fire date is the
    // wall-clock time it shows in this zone, and the notification fires when
    // the device's clock shows that time, even after the device moved to
    // another zone.
    std::optional<foundation::TimeZone> timeZone;
    std::string alertBody;
    std::string alertAction;       // the caption of the action; empty: the usual one
    std::string soundName;         // a bundle-relative or absolute file, the default name, or empty for none
    std::string alertLaunchImage;  // kept for the caller; the desktop shows none
    int applicationIconBadgeNumber = 0;  // becomes the badge when it fires, unless 0
    foundation::Dictionary userInfo;
    // Given when it is scheduled; tells apart notifications that look alike.
    std::string identifier;

    // The instant at which it fires.
    foundation::Date effectiveFireDate() const;

    // Its property-list form, as stored and as found in launch options.
    foundation::Dictionary toDictionary() const;
    // nullopt when the dictionary lacks a fire date.
    static std::optional<LocalNotification> fromDictionary(const foundation::Dictionary& dictionary);
    // The notification in didFinishLaunching's options, if any.
    static std::optional<LocalNotification> fromLaunchOptions(const foundation::Dictionary& options);
};

}  // namespace services
