/*
 * Reads the server addresses from a property list and keeps one configuration for the whole
 * process. current() loads it on first use and returns a copy; setCurrent() replaces it, and
 * reset() drops it so that the next current() reads the file again. These three share gCurrent and
 * hold gMutex while they touch it.
 */
#include "shell/server_config.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "foundation/folders.h"
#include "foundation/property_list.h"

namespace {

std::mutex gMutex;
std::optional<ServerConfig> gCurrent;

// Trailing slashes would double up when paths are appended.
std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

ServerConfig ServerConfig::fromDictionary(const foundation::Dictionary& d) {
    ServerConfig c;
    c.languagePackBaseURL = withoutTrailingSlash(d.getString("LanguagePackBaseURL"));
    c.notificationServerURL = withoutTrailingSlash(d.getString("NotificationServerURL"));
    c.storePageURL = d.getString("StorePageURL");
    c.productWebPageURL = d.getString("ProductWebPageURL");
    c.socialPageURL = d.getString("SocialPageURL");
    c.supportMailAddress = d.getString("SupportMailAddress");
    // A folder URL: file names are appended to it as they are.
    c.unitDatabaseBaseURL = d.getString("UnitDatabaseBaseURL");
    // Scheme and host: "/currency/save.txt" is appended.
    c.currencyRateServerURL = withoutTrailingSlash(d.getString("CurrencyRateServerURL"));
    c.currencyQuoteOnlineAURL = d.getString("CurrencyQuoteOnlineAURL");
    c.currencyQuoteOnlineBURL = d.getString("CurrencyQuoteOnlineBURL");
    c.elementInfoURLTemplate = d.getString("ElementInfoURLTemplate");
    c.elementVideoURLTemplate = d.getString("ElementVideoURLTemplate");
    return c;
}

ServerConfig ServerConfig::load(const std::filesystem::path& file) {
    if (auto dictionary = foundation::readDictionary(file)) return fromDictionary(*dictionary);
    ServerConfig none;
    // The path is recorded so that a caller can tell a failed read from a file that was read.
    none.unreadableFile = file.string();
    return none;
}

std::filesystem::path ServerConfig::defaultFile() {
    // A variable that is set but empty counts as unset.
    if (const char* file = std::getenv("ZORVEX_SERVER_CONFIG"); file && *file) return file;
    return std::filesystem::path(foundation::resourcePath()) / "server.plist";
}

ServerConfig ServerConfig::current() {
    std::lock_guard lock(gMutex);
    // Loading under the lock keeps two first callers from both reading the file. A failed load is
    // kept as well, and is not tried again until reset().
    if (!gCurrent) gCurrent = load(defaultFile());
    return *gCurrent;
}

void ServerConfig::setCurrent(const ServerConfig& config) {
    std::lock_guard lock(gMutex);
    gCurrent = config;
}

void ServerConfig::reset() {
    std::lock_guard lock(gMutex);
    gCurrent.reset();
}
