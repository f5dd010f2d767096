// Every file the shell keeps for the user, against what a disk can hold in
// its place: a damaged or empty file, a folder, a file that cannot be read.
// None of them may crash the start, lose the user's file, or fail a save
// without a word.
#include "shell/user_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "shell_test_support.h"
#include "source_tree.h"

using foundation::Dictionary;
using foundation::readFileBytes;

namespace {

std::string sourceFile(const std::string& relative) {
    return testing_support::SourcePath(relative);
}

// One user file, and how the application reads it at start and saves it.
// Each sets aside what cannot be read and starts afresh, so that the
// user's later changes are kept.
struct UserFileCase {
    const char* name;
    std::function<void()> load;
    std::function<bool()> save;
};

const UserFileCase kUserFiles[] = {
    {"settings.dat", [] { LoadSettings(); }, [] { return SaveSettings(); }},
    {"skinSettings.dat", [] { LoadSettings(); }, [] { return SaveSettings(); }},
    {"menuOptions.dat", [] { (void)getMenuItems(); }, [] { return writeMenuItems(getMenuItems()); }},
    // The remote notices keep their state the same way.
    {"qmconfigsettings.dat",
     [] { (void)LoadUserFile(foundation::appDataPath() + "/qmconfigsettings.dat", foundation::PlistShape::dictionary({})); },
     [] { return SaveUserFile(foundation::appDataPath() + "/qmconfigsettings.dat", Dictionary{{"UDID", "x"}}); }},
};

enum class Damage { RandomBytes, Truncated, NulKeyList, Empty };

struct DamageCase {
    Damage damage;
    const char* what;
};

class UserFilesTest : public ShellTest,
                      public ::testing::WithParamInterface<std::tuple<UserFileCase, DamageCase>> {
protected:
    std::string path(const UserFileCase& f) const { return foundation::appDataPath() + "/" + f.name; }
    static std::vector<std::uint8_t> damagedBytes(Damage damage) {
        switch (damage) {
            case Damage::RandomBytes: return {0x7f, 0x00, 0xff, 'b', 'p', 'l', 0x13, 0x37};
            case Damage::Truncated: {
                auto bytes = foundation::serializePropertyList(Dictionary{{"Setting_Skin", "Wood"}},
                                                               foundation::PlistFormat::Xml);
                bytes->resize(bytes->size() / 2);
                return *bytes;
            }
            case Damage::NulKeyList: {
                // A fixture that cannot be read fails the case, it never
                // crashes the run (the path is under ZORVEX_SOURCE_DIR).
                const std::string fixture = sourceFile("fuzz/plist/corpus/nul-key.bplist");
                auto bytes = readFileBytes(fixture);
                if (!bytes) {
                    ADD_FAILURE() << "cannot read " << fixture
                                  << " (ZORVEX_SOURCE_DIR names the source tree; CTest sets it)";
                    return {};
                }
                return *bytes;
            }
            case Damage::Empty: return {};
        }
        return {};
    }
};

TEST_P(UserFilesTest, ADamagedFileIsKeptAsideAndReplacedByDefaults) {
    const auto& [file, damage] = GetParam();
    foundation::createDirectories(foundation::appDataPath());
    const auto bytes = damagedBytes(damage.damage);
    ASSERT_TRUE(foundation::writeFileAtomically(path(file), bytes));
    file.load();
    EXPECT_EQ(readFileBytes(path(file) + ".damaged"), bytes);
    EXPECT_TRUE(file.save());
    EXPECT_TRUE(foundation::readPropertyList(path(file)));
    EXPECT_EQ(readFileBytes(path(file) + ".damaged"), bytes);  // a save keeps the copy
    // The user hears once which file was reset.
    file.load();
    drainMainLoop();
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_NE(alerts->shown()[0].message.find("has been reset"), std::string::npos) << alerts->shown()[0].message;
    EXPECT_NE(alerts->shown()[0].message.find(path(file)), std::string::npos) << alerts->shown()[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserFilesTest,
    ::testing::Combine(::testing::ValuesIn(kUserFiles),
                       ::testing::Values(DamageCase{Damage::RandomBytes, "random_bytes"},
                                         DamageCase{Damage::Truncated, "truncated"},
                                         DamageCase{Damage::NulKeyList, "nul_key_list"},
                                         DamageCase{Damage::Empty, "empty"})),
    [](const auto& info) {
        std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

class UnreadableUserFileTest : public ShellTest, public ::testing::WithParamInterface<UserFileCase> {
protected:
    std::string path() const { return foundation::appDataPath() + "/" + GetParam().name; }
    // Where what could not be read is after the start: set aside whole.
    std::string kept() const { return path() + ".damaged"; }
    // One alert naming the copy, however often a save is tried: the reset
    // of a file set aside, whose saves then go through.
    void expectOneAlertNamingTheFile() {
        EXPECT_TRUE(GetParam().save());
        EXPECT_TRUE(GetParam().save());
        EXPECT_TRUE(foundation::readPropertyList(path())) << "the changes are not kept";
        drainMainLoop();
        ASSERT_EQ(alerts->shown().size(), 1u);
        EXPECT_NE(alerts->shown()[0].message.find(kept()), std::string::npos) << alerts->shown()[0].message;
    }
};

// Mended: a folder in a user file's place refused every change the user
// made (the settings files' and then every other's), and each was lost at
// the next start.
TEST_P(UnreadableUserFileTest, AFolderInItsPlaceIsKeptWholeAndTheUserToldOnce) {
    ASSERT_TRUE(foundation::createDirectories(path()));
    ASSERT_TRUE(foundation::writeFileAtomically(path() + "/inside", std::string_view("kept")));
    GetParam().load();
    expectOneAlertNamingTheFile();
    EXPECT_TRUE(foundation::directoryExists(kept()));
    EXPECT_EQ(foundation::readFileText(kept() + "/inside"), "kept");
}

TEST_P(UnreadableUserFileTest, AFileWithoutReadPermissionIsNeverOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    foundation::createDirectories(foundation::appDataPath());
    ASSERT_TRUE(foundation::writePropertyList(path(), Dictionary{{"mine", 1}}));
    ASSERT_EQ(::chmod(path().c_str(), 0), 0);
    GetParam().load();
    expectOneAlertNamingTheFile();
    ::chmod(kept().c_str(), 0644);
    EXPECT_EQ(foundation::readDictionary(kept())->getInt("mine"), 1);
}

TEST_P(UnreadableUserFileTest, AFileWithAReadErrorIsNeverOverwritten) {
    // Reading /proc/self/mem from its start fails with an I/O error, even for
    // root: the stand-in for a disk that cannot give the file back.
    foundation::createDirectories(foundation::appDataPath());
    ASSERT_EQ(::symlink("/proc/self/mem", path().c_str()), 0);
    GetParam().load();
    expectOneAlertNamingTheFile();
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_symlink(kept(), ec));
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableUserFileTest, ::testing::ValuesIn(kUserFiles),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class UserFileStateTest : public ShellTest {};

TEST_F(UserFileStateTest, AFileThatReadsAgainMayBeSavedAgain) {
    // A file that reads again later (after the user mended its permissions)
    // may be saved once more in a later run.
    const std::string file = foundation::appDataPath() + "/settings.dat";
    ASSERT_TRUE(foundation::createDirectories(file));
    foundation::setAtomicRenameForTesting([](const char*, const char*) {
        errno = EACCES;
        return -1;
    });
    EXPECT_EQ(LoadUserFile(file, foundation::PlistShape::dictionary({})).status, UserFileStatus::Unreadable);
    foundation::setAtomicRenameForTesting(nullptr);
    EXPECT_FALSE(SaveUserFile(file, Dictionary{{"k", 1}})) << "what could not be moved aside is written over";
    foundation::removeItem(file);
    EXPECT_EQ(LoadUserFile(file, foundation::PlistShape::dictionary({})).status, UserFileStatus::Missing);
    ResetUserFilesForTesting();
    EXPECT_TRUE(SaveUserFile(file, Dictionary{{"k", 1}}));
    EXPECT_EQ(LoadUserFile(file, foundation::PlistShape::dictionary({})).status, UserFileStatus::Read);
}

TEST_F(UserFileStateTest, SavesCutShortLeaveNothingAfterTheNextStart) {
    const std::string appData = foundation::appDataPath();
    foundation::createDirectories(appData);
    for (const char* name : {".settings.dat.a1B2c3", ".menuOptions.dat.XyZ123"})
        ASSERT_TRUE(foundation::writeFileAtomically(appData + "/" + name, std::string_view("half")));
    ASSERT_TRUE(foundation::writeFileAtomically(appData + "/settings.dat.damaged", std::string_view("kept")));
    ASSERT_TRUE(foundation::writeFileAtomically(appData + "/.hidden", std::string_view("not ours")));
    RemoveStaleUserFileTemporaries();
    EXPECT_EQ(foundation::listDirectory(appData), (std::vector<std::string>{".hidden", "settings.dat.damaged"}));
}

}  // namespace
