/*
 * Checks how server addresses are read from a property list: which file is used, how trailing
 * slashes are treated, and that absent keys or an unreadable file leave empty strings. load()
 * takes a path, while current() follows the environment variable and has to be reset before it
 * notices a change.
 */
#include "shell/server_config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/property_list.h"
#include "shell_test_support.h"

namespace {

class ServerConfigTest : public ShellTest {};

TEST_F(ServerConfigTest, TheBundledFileConfiguresNoServer) {
    // Loads by path instead of through current(), so a file named in the environment has no part
    // in the result.
    const ServerConfig shipped = ServerConfig::load(foundation::resourcePath() + "/server.plist");
    EXPECT_EQ(shipped.languagePackBaseURL, "");
    EXPECT_EQ(shipped.notificationServerURL, "");
    EXPECT_EQ(shipped.storePageURL, "");
    EXPECT_EQ(shipped.productWebPageURL, "");
    EXPECT_EQ(shipped.socialPageURL, "");
    EXPECT_EQ(shipped.supportMailAddress, "");
    EXPECT_EQ(shipped.unitDatabaseBaseURL, "");
    EXPECT_EQ(shipped.currencyRateServerURL, "");
    EXPECT_EQ(shipped.currencyQuoteOnlineAURL, "");
    EXPECT_EQ(shipped.currencyQuoteOnlineBURL, "");
    EXPECT_EQ(shipped.elementInfoURLTemplate, "");
    EXPECT_EQ(shipped.elementVideoURLTemplate, "");
    // A missing file would also give empty strings, so this makes sure that the bundled one exists
    // and can be read.
    EXPECT_TRUE(foundation::readDictionary(foundation::resourcePath() + "/server.plist"));
}

TEST_F(ServerConfigTest, AFileNamedByTheEnvironmentIsRead) {
    const std::string path = home.str() + "/servers.plist";
    foundation::writePropertyList(
        path, foundation::Dictionary{{"LanguagePackBaseURL", "http://127.0.0.1:8080/packs//"},
                                     {"NotificationServerURL", "http://127.0.0.1:8080/"},
                                     {"SupportMailAddress", "support@example.org"},
                                     {"UnitDatabaseBaseURL", "http://127.0.0.1:8080/units/"},
                                     {"ElementVideoURLTemplate", "http://127.0.0.1:8080/videos/{number}.htm"},
                                     {"CurrencyRateServerURL", "http://127.0.0.1:8080/"},
                                     {"CurrencyQuoteOnlineBURL", "http://127.0.0.1:8080/q?s=$from$$to$"}});
    setenv("ZORVEX_SERVER_CONFIG", path.c_str(), 1);
    // Drops the configuration held so far; the variable must be set before current() loads again.
    ServerConfig::reset();
    // Taken as a copy, and the variable is removed before the checks so that later tests do not
    // see it.
    const ServerConfig c = ServerConfig::current();
    unsetenv("ZORVEX_SERVER_CONFIG");
    // Both trailing slashes go, not just one.
    EXPECT_EQ(c.languagePackBaseURL, "http://127.0.0.1:8080/packs");
    EXPECT_EQ(c.notificationServerURL, "http://127.0.0.1:8080");
    EXPECT_EQ(c.supportMailAddress, "support@example.org");
    // Templates keep their slashes and placeholders.
    EXPECT_EQ(c.elementVideoURLTemplate, "http://127.0.0.1:8080/videos/{number}.htm");
    EXPECT_EQ(c.storePageURL, "");
    EXPECT_EQ(c.unitDatabaseBaseURL, "http://127.0.0.1:8080/units/");  // a folder: its slash stays
    EXPECT_EQ(c.currencyRateServerURL, "http://127.0.0.1:8080");       // a path is appended to it
    EXPECT_EQ(c.currencyQuoteOnlineBURL, "http://127.0.0.1:8080/q?s=$from$$to$");
    EXPECT_EQ(c.currencyQuoteOnlineAURL, "");
}

TEST_F(ServerConfigTest, AMissingOrDamagedFileConfiguresNothing) {
    EXPECT_EQ(ServerConfig::load(home.str() + "/none.plist").languagePackBaseURL, "");
    // The markup breaks off inside the dictionary, so it cannot be parsed.
    foundation::writeFileAtomically(home.str() + "/bad.plist", std::string_view("<plist><dict>"));
    EXPECT_EQ(ServerConfig::load(home.str() + "/bad.plist").notificationServerURL, "");
}

}  // namespace
