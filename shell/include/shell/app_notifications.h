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
// The module order changed: the pager and the status strip rebuild.
inline constexpr const char* kUpdateStatusBar = "updateStatusBar";
// The application went to the background (not posted on termination).
inline constexpr const char* kNotifyAppDidEnterBackground = "NotifyAppDidEnterBackground";
inline constexpr const char* kUpdateSettingChanges = "UpdateSettingChanges";
