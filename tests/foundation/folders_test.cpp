/*
 * Checks where the program's folders lie and which setting decides it. Environment variables are
 * changed through a guard that puts the old value back, so that the tests do not affect each other
 * or depend on the caller's environment. The root is tested by order of precedence, then the
 * layout below it, then the resource folder with its variable and its override.
 */
#include "foundation/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/file_system.h"
#include "source_tree.h"

using namespace foundation;

namespace {

// Sets or unsets an environment variable for one test and restores it.
class ScopedEnv {
public:
    // A null value unsets the variable, while "" sets it to empty. The old value is copied, as
    // setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous_) ::setenv(name_, previous_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set before, so the destructor unsets it instead of setting
    // it to "".
    std::optional<std::string> previous_;
};

TEST(FoldersTest, RootComesFromZorvexHomeThenXdgThenHome) {
    TemporaryFolder temp;
    // Has to outlive the table, whose first row keeps a pointer into this string.
    const std::string zorvexHome = temp.str() + "/zh";
    struct Case {
        const char* zorvex;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {zorvexHome.c_str(), "/xdg", "/home/u", zorvexHome},
        {"", "/xdg", "/home/u", "/xdg/zorvex"},                 // empty counts as unset
        {nullptr, "/xdg/", "/home/u", "/xdg/zorvex"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/zorvex"},  // XDG: ignored
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/zorvex"},
    };
    for (const Case& c : cases) {
        // The guards end with each round, so every row starts from the original environment.
        ScopedEnv z("ZORVEX_HOME", c.zorvex), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(homeRoot(), c.expected);
    }
}

TEST(FoldersTest, LayoutUnderTheRootAndStandardFoldersExist) {
    TemporaryFolder temp;
    // Declared after temp, so the root is given back before the folder is deleted.
    ScopedHomeRoot home(temp.path());
    const std::string root = temp.str();
    EXPECT_EQ(applicationLibraryPath(), root + "/Library");
    EXPECT_EQ(appDataPath(), root + "/Library/AppData");
    EXPECT_EQ(applicationPreferencesPath(), root + "/Library/Preferences");
    EXPECT_EQ(applicationCachesPath(), root + "/Library/Caches");
    EXPECT_EQ(applicationSupportDirectoryPath(), root + "/Library/Application Support");
    EXPECT_EQ(applicationDocumentsPath(), root + "/Documents");
    EXPECT_EQ(applicationTempPath(), root + "/tmp");
    for (const char* always : {"/Library", "/Library/Preferences", "/Library/Caches", "/Documents", "/tmp"})
        EXPECT_TRUE(directoryExists(root + always)) << always;
    // The application creates AppData itself at start-up.
    EXPECT_FALSE(directoryExists(root + "/Library/AppData"));
}

TEST(FoldersTest, ResourcePathDefaultsToTheSourceTreeAndFollowsTheEnvironment) {
    {
        ScopedEnv r("ZORVEX_RESOURCES", nullptr);
        // The exact path can be compared only when the source folder is known from the
        // environment; the ending is checked either way.
        if (std::getenv("ZORVEX_SOURCE_DIR")) {
            EXPECT_EQ(resourcePath(), testing_support::SourcePath("resources"));
        }
        EXPECT_TRUE(resourcePath().ends_with("/resources"));
    }
    {
        ScopedEnv r("ZORVEX_RESOURCES", "/opt/zorvex/resources/");
        EXPECT_EQ(resourcePath(), "/opt/zorvex/resources");
        setResourcePathOverride("/override");
        EXPECT_EQ(resourcePath(), "/override");
        // The override outranks the variable and applies to the whole process, so it is cleared
        // here for later tests.
        setResourcePathOverride(std::nullopt);
        EXPECT_EQ(resourcePath(), "/opt/zorvex/resources");
    }
}

}  // namespace
