// Every user file of every module, from one registry, against what a disk
// can hold in its place: cut short, random bytes, empty, a folder, a dangling
// link, a FIFO. The application starts with every module on, shows each
// page (so every module reads its files) and goes to the background (so every
// module saves). Nothing may hang or crash, and the user's original must be
// kept: untouched, or beside the file as ".damaged"; a file that cannot be
// read is never written over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/user_file.h"
#include "shell/module_catalogue.h"
#include "shell/user_files.h"

namespace {

// The registry: every file the modules keep for the user, under the home
// root. A reader of a new file that is not listed here fails the first test.
const char* const kUserFileRegistry[] = {
#include "user_file_registry.inc"
};

constexpr int kModuleIds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13};

enum class Damage { Cut, RandomBytes, Empty, Folder, DanglingLink, Fifo };

struct DamageCase {
    Damage damage;
    const char* name;
};

mode_t typeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class UserFilesAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        ResetUserFilesForTesting();
    }
    void TearDown() override {
        AppTest::TearDown();
        ResetUserFilesForTesting();
    }

    // Every module reads its files, then every module saves.
    void runEveryModule() {
        writeAllModulesOn();
        launch();
        for (int id : kModuleIds) {
            pager().displayModule(id);
            host->advance(0.3);
        }
        host->enterBackground();
        host->advance(0.1);
    }
    // A second start in the same home.
    void restart() {
        TearDown();
        SetUp();
    }
};

TEST_F(UserFilesAppTest, TheRegistryNamesEveryFileTheModulesRead) {
    runEveryModule();
    const std::set<std::string> registry(std::begin(kUserFileRegistry), std::end(kUserFileRegistry));
    const std::string root = home.str() + "/";
    for (const std::string& path : foundation::userFilesReadSoFar()) {
        ASSERT_TRUE(path.starts_with(root)) << path;
        EXPECT_TRUE(registry.contains(path.substr(root.size()))) << "not in the registry: " << path.substr(root.size());
    }
}

// Files the application leaves in the home that are not the user's: the
// installed unit database's version, and everything under the caches (copies
// of the bundle's resources and language packs, made again when missing).
const char* const kNotTheUsersFiles[] = {"Documents/version.txt"};
constexpr const char* kCachesFolder = "Library/Caches/";

TEST_F(UserFilesAppTest, EveryFileTheModulesLeaveIsInTheRegistry) {
    // A reader that does not go through the user-file rule reads nothing the
    // first test sees; what it saves is still found here.
    runEveryModule();
    const std::set<std::string> registry(std::begin(kUserFileRegistry), std::end(kUserFileRegistry));
    const std::set<std::string> others(std::begin(kNotTheUsersFiles), std::end(kNotTheUsersFiles));
    const std::string root = home.str() + "/";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        if (entry.is_directory()) continue;
        const std::string relative = entry.path().string().substr(root.size());
        if (relative.starts_with(kCachesFolder) || others.contains(relative)) continue;
        ++files;
        EXPECT_TRUE(registry.contains(relative)) << "not in the registry: " << relative;
    }
    EXPECT_GT(files, 0);
}

class UserFilesDamageTest : public UserFilesAppTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(UserFilesDamageTest, NoHangNoCrashAndTheOriginalIsKept) {
    // A first run leaves every file as the modules write it; the second
    // start runs on a copy of that home, so what the process keeps read
    // (the preferences) is read again from the damaged files.
    runEveryModule();
    restart();
    foundation::TemporaryFolder second{"zorvex-app"};
    foundation::removeItem(second.path());
    ASSERT_TRUE(foundation::copyItem(home.path(), second.path()));
    useHome.reset();
    useHome.emplace(second.path());
    const std::string root = second.str() + "/";
    std::mt19937 random(45);
    struct Placed {
        std::string path;
        std::vector<std::uint8_t> bytes;  // what a damaged file held
        mode_t type = 0;                  // what stands there
    };
    std::vector<Placed> placed;
    for (const char* relative : kUserFileRegistry) {
        const std::string path = root + relative;
        // The order file says which modules run: its own damage is the
        // shell's table (user_files_test). The alarms are read once per
        // process by the notification centre, so a second start in one
        // process cannot show their reading; it is the rule of
        // foundation/user_file.h, tested on its own.
        if (path == MenuOptionsPath() || path.ends_with("/LocalNotifications.plist")) continue;
        std::vector<std::uint8_t> bytes = foundation::readFileBytes(path).value_or(std::vector<std::uint8_t>(64, 'x'));
        foundation::createDirectories(std::filesystem::path(path).parent_path());
        foundation::removeItem(path);
        switch (GetParam().damage) {
            case Damage::Cut: bytes.resize(bytes.size() / 2); break;
            case Damage::RandomBytes:
                for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
                break;
            case Damage::Empty: bytes.clear(); break;
            case Damage::Folder:
                ASSERT_TRUE(foundation::createDirectories(path));
                ASSERT_TRUE(foundation::writeFileAtomically(path + "/inside", std::string_view("kept")));
                break;
            case Damage::DanglingLink: ASSERT_EQ(::symlink((path + ".gone").c_str(), path.c_str()), 0); break;
            case Damage::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        }
        const bool isFile = GetParam().damage == Damage::Cut || GetParam().damage == Damage::RandomBytes ||
                            GetParam().damage == Damage::Empty;
        if (isFile) {
            ASSERT_TRUE(foundation::writeFileAtomically(path, bytes));
        }
        placed.push_back({path, isFile ? bytes : std::vector<std::uint8_t>(), typeOf(path)});
    }

    runEveryModule();  // a FIFO read with a blocking open would hang here

    for (const Placed& p : placed) {
        SCOPED_TRACE(p.path);
        if (p.type == S_IFREG) {
            // Untouched, still read as damage at the next start, or kept aside.
            const bool kept = foundation::readFileBytes(p.path) == p.bytes ||
                              foundation::readFileBytes(p.path + ".damaged") == p.bytes;
            EXPECT_TRUE(kept);
        } else {
            // Never written over: still there, or moved aside whole.
            const bool kept = typeOf(p.path) == p.type || typeOf(p.path + ".damaged") == p.type;
            EXPECT_TRUE(kept);
            if (p.type == S_IFDIR) {
                EXPECT_TRUE(foundation::readFileText(p.path + "/inside") == "kept" ||
                            foundation::readFileText(p.path + ".damaged/inside") == "kept");
            }
            EXPECT_FALSE(foundation::fileExists(p.path + ".gone"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, UserFilesDamageTest,
                         ::testing::Values(DamageCase{Damage::Cut, "Cut"}, DamageCase{Damage::RandomBytes, "RandomBytes"},
                                           DamageCase{Damage::Empty, "Empty"}, DamageCase{Damage::Folder, "Folder"},
                                           DamageCase{Damage::DanglingLink, "DanglingLink"},
                                           DamageCase{Damage::Fifo, "Fifo"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
