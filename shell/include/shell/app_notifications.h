// Names of the notifications the shell posts and hears.
#pragma once

// Posted by the application delegate after each step of the life cycle, so
// services such as the remote notices client can follow it.
inline constexpr const char* kApplicationDidBecomeActiveNotification =
    "ApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification =
    "ApplicationDidEnterBackgroundNotification";

// The language pack changed (a switch in the settings): what is drawn from
// the pack at layout time (a key whose face is a word) is laid out again.
inline constexpr const char* kLanguageDidChangeNotification = "LanguageDidChangeNotification";
// Settings changed: displays and pages reload.
inline constexpr const char* kNotifyUpdateLEDSettingChanged = "NotifyUpdateLEDSettingChanged";
// The number format was chosen on the settings page, as it is chosen: what
// shows the format's decimal mark of its own (a pad's decimal key) shows the
// new one at once; the pages regroup their numbers when the page closes
// (kNotifyUpdateLEDSettingChanged).
inline constexpr const char* kNumberFormatDidChangeNotification = "NumberFormatDidChangeNotification";
// The module order changed: the pager and the status strip rebuild.
inline constexpr const char* kUpdateStatusBar = "updateStatusBar";
// The application went to the background (not posted on termination).
inline constexpr const char* kNotifyAppDidEnterBackground = "NotifyAppDidEnterBackground";
inline constexpr const char* kUpdateSettingChanges = "UpdateSettingChanges";
