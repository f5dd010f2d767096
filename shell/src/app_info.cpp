/*
 * Answers the application's fixed name, version and identifier by reference to function-local
 * statics, each built on its getter's first call.
 */
#include "shell/app_info.h"

namespace AppInfo {

const std::string& getProductName() {
    static const std::string name = "Zorvex";
    return name;
}

const std::string& getProductVersion() {
    static const std::string version = "1.0";
    return version;
}

const std::string& bundleIdentifier() {
    static const std::string identifier = "org.zorvex.ZorvexPro";
    return identifier;
}

}  // namespace AppInfo
