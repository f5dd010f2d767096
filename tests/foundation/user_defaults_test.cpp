#include "foundation/user_defaults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"

using namespace foundation;

namespace {

TEST(UserDefaultsTest, ValuesPersistThroughTheFile) {
    TemporaryFolder temp;
    const auto file = temp.path() / "prefs.plist";
    {
        UserDefaults defaults(file);
        defaults.setInteger("countOpenApp", 3);
        defaults.setBool("flag", true);
        defaults.set("name", "x");
        EXPECT_TRUE(defaults.synchronize());
    }
    UserDefaults again(file);
    EXPECT_EQ(again.integer("countOpenApp"), 3);
    EXPECT_TRUE(again.boolean("flag"));
    EXPECT_EQ(again.string("name"), "x");
    again.remove("name");
    again.synchronize();
    EXPECT_FALSE(readDictionary(file)->contains("name"));
}

TEST(UserDefaultsTest, PendingChangesAreWrittenOnDestruction) {
    TemporaryFolder temp;
    const auto file = temp.path() / "prefs.plist";
    { UserDefaults(file).setInteger("k", 9); }
    EXPECT_EQ(UserDefaults(file).integer("k"), 9);
}

TEST(UserDefaultsTest, RegisteredDefaultsAnswerButAreNotSaved) {
    TemporaryFolder temp;
    const auto file = temp.path() / "prefs.plist";
    UserDefaults defaults(file);
    defaults.registerDefaults(Dictionary{{"volume", 5}, {"set", 1}});
    defaults.setInteger("set", 2);
    EXPECT_EQ(defaults.integer("volume"), 5);
    EXPECT_EQ(defaults.integer("set"), 2);
    defaults.synchronize();
    EXPECT_FALSE(readDictionary(file)->contains("volume"));
}

TEST(UserDefaultsTest, DamagedFileStartsEmptyAndIsRepairedOnSave) {
    TemporaryFolder temp;
    const auto file = temp.path() / "prefs.plist";
    writeFileAtomically(file, std::string_view("<plist><dict><key>broken"));
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.integer("countOpenApp"), 0);
    defaults.setInteger("countOpenApp", 1);
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(readDictionary(file)->getInt("countOpenApp"), 1);
    // What the user had is kept beside it.
    EXPECT_EQ(readFileText(file.string() + ".damaged"), "<plist><dict><key>broken");
}

// Mended: a preferences file that could not be read (a dangling link, a
// folder, a FIFO) was left in place and refused every save, so each choice
// was lost at the next start without a word. What stands there is moved
// aside whole (a link stays a link, never written through), the user is
// told once, and the choices are kept in a file of their own.
TEST(UserDefaultsTest, AFileThatCannotBeReadIsSetAsideAndTheChoicesAreKept) {
    resetUserFilesForTesting();
    std::vector<std::string> resets;
    setUserFileReporter({.fileReset = [&](const std::string& path, const std::string&) { resets.push_back(path); }, .saveFailed = {}});
    TemporaryFolder temp;
    const auto file = temp.path() / "prefs.plist";
    ASSERT_EQ(::symlink((temp.str() + "/elsewhere.plist").c_str(), file.c_str()), 0);
    {
        UserDefaults defaults(file);
        defaults.setInteger("countOpenApp", 1);
        EXPECT_TRUE(defaults.synchronize());
    }
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_symlink(file.string() + ".damaged", ec));
    EXPECT_FALSE(fileExists(temp.str() + "/elsewhere.plist"));
    EXPECT_EQ(UserDefaults(file).integer("countOpenApp"), 1);
    EXPECT_EQ(resets, std::vector<std::string>{file.string()});
    setUserFileReporter({});
    resetUserFilesForTesting();
}

// Mended: a preference of another kind than its reader takes (the start
// reminder's "Don't show again" as a date) was read as false, the reminder
// came back at every start and the file was written over without a word.
// The file cannot be used whole: as read it is kept aside, the user told
// once, and its values dropped (what this run set stays).
TEST(UserDefaultsTest, AValueOfAnotherKindSetsTheFileAside) {
    resetUserFilesForTesting();
    std::vector<std::string> resets;
    setUserFileReporter({.fileReset = [&](const std::string& path, const std::string&) { resets.push_back(path); }, .saveFailed = {}});
    TemporaryFolder temp;
    const auto file = temp.path() / "prefs.plist";
    ASSERT_TRUE(writePropertyList(file, Dictionary{{"dontShowAgain", Date{1e9}}, {"scale", 1.5}, {"tab", "all"}}));
    const auto bytes = readFileBytes(file);
    {
        UserDefaults defaults(file);
        defaults.setInteger("count", 3);
        EXPECT_EQ(defaults.real("scale"), 1.5);
        EXPECT_FALSE(defaults.boolean("dontShowAgain"));
        EXPECT_EQ(defaults.string("tab"), "");  // dropped with the file
        EXPECT_EQ(defaults.integer("count"), 3);
        EXPECT_EQ(defaults.string("count"), "");  // the program's own slip: dropped, no word
        EXPECT_FALSE(defaults.boolean("dontShowAgain"));
    }
    EXPECT_EQ(resets, std::vector<std::string>{file.string()});
    EXPECT_EQ(readFileBytes(file.string() + ".damaged"), bytes);
    EXPECT_EQ(*readDictionary(file), Dictionary());
    setUserFileReporter({});
    resetUserFilesForTesting();
}

TEST(UserDefaultsTest, StandardDefaultsFollowTheHomeRoot) {
    TemporaryFolder first, second;
    {
        ScopedHomeRoot home(first.path());
        UserDefaults::standard().setInteger("countOpenApp", 7);
        UserDefaults::standard().synchronize();
        EXPECT_EQ(UserDefaults::standard().file(),
                  first.path() / "Library/Preferences" / UserDefaults::kStandardFileName);
    }
    {
        ScopedHomeRoot home(second.path());
        EXPECT_EQ(UserDefaults::standard().integer("countOpenApp"), 0);
    }
    ScopedHomeRoot home(first.path());
    EXPECT_EQ(UserDefaults::standard().integer("countOpenApp"), 7);
}

// A test's home is removed when the test ends: changes not yet written go
// into the home before it is left, and nothing is written there afterwards
// (a late write made the removed folder again and left it behind).
TEST(UserDefaultsTest, StandardDefaultsAreWrittenBeforeTheirHomeIsLeftAndNeverAfter) {
    std::filesystem::path removedHome;
    {
        TemporaryFolder first;
        removedHome = first.path();
        {
            ScopedHomeRoot home(first.path());
            UserDefaults::standard().setInteger("countOpenApp", 5);  // left pending
        }
        const auto stored = readDictionary(first.path() / "Library/Preferences" / UserDefaults::kStandardFileName);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->getInt("countOpenApp"), 5);
    }
    TemporaryFolder second;
    ScopedHomeRoot home(second.path());
    EXPECT_EQ(UserDefaults::standard().integer("countOpenApp"), 0);
    UserDefaults::standard().setInteger("countOpenApp", 1);
    UserDefaults::standard().synchronize();
    EXPECT_FALSE(std::filesystem::exists(removedHome));
}

// A private home used for a while and removed: a preference set in it
// never brings its folder back once another home is in use.
TEST(UserDefaultsTest, ARemovedHomeStaysRemoved) {
    std::filesystem::path removed;
    {
        TemporaryFolder home;
        removed = home.path();
        ScopedHomeRoot useHome(home.path());
        UserDefaults::standard().setBool("reminderDontShowAgain", true);
    }
    ASSERT_FALSE(std::filesystem::exists(removed));
    TemporaryFolder other;
    ScopedHomeRoot useOther(other.path());
    UserDefaults::standard().setInteger("countOpenApp", 1);
    EXPECT_FALSE(std::filesystem::exists(removed));
}

}  // namespace
