// What the application says about itself: its name, version and identifier,
// sent to servers and shown in mails and alerts.
#pragma once

#include <string>

namespace AppInfo {

// The product's name as mails and alerts show it.
inline constexpr const char* kProductName = "Zorvex Pro";
// The bundle's short name (the title of the shell's own alerts).
const std::string& getProductName();
// The bundle version, e.g. "1.0".
const std::string& getProductVersion();
// The reverse-domain identifier servers know the application by.
const std::string& bundleIdentifier();

}  // namespace AppInfo
