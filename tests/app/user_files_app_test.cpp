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
#include "file_damage.h"
#include "foundation/background_saves.h"
#include "foundation/user_file.h"
#include "shell/module_catalogue.h"
#include "shell/user_files.h"

namespace {

// The registry: every file the modules keep for the user, under the home
// root. A reader of a new file that is not listed here fails the first test.
const char* const kUserFileRegistry[] = {
#include "user_file_registry.inc"
};

using namespace file_damage;

class UserFilesAppTest : public EveryModuleAppTest {
protected:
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

// Mended: the calculation history was written by a background save that
// went round the user files' writer, and its result was not looked at: with
// a folder, a FIFO or a dangling link in the file's place when "7×6 =" was
// added, the entry was taken without a word and gone at the next start. It
// goes through the one writer now: what stands there is set aside whole, an
// alert names the copy, and the History lists the entry after a kill.
TEST_F(UserFilesAppTest, AHistoryEntryIsKeptWhateverStandsInTheFilesPlace) {
    for (const DamageCase& damage : kEveryDamage) {
        if (holdsBytes(damage.damage) || damage.damage == Damage::LinkToFile) continue;
        SCOPED_TRACE(damage.name);
        startOverInAnEmptyHome();
        ResetUserFilesForTesting();
        launchOnlyOn(kModuleScientific);
        // Put there after the page read its history: the write meets it.
        const std::string file = foundation::appDataPath() + "/history_string.plist";
        std::mt19937 random(106);
        const Placed placed = placeDamage(damage.damage, file, {}, random, home.str() + "/elsewhere");
        runScriptLines({"type 7*6", "key Return"});
        host->advance(0.5);
        foundation::finishBackgroundSaves();
        host->advance(0.5);
        bool named = false;
        for (const AlertRequest& alert : alerts->shown())
            named = named || alert.message.find(file + ".damaged") != std::string::npos;
        EXPECT_TRUE(named) << "no alert names the file's copy";
        expectOriginalKept(placed);
        killApp();  // a kill after the key finds it on disk too
        restart();
        launchOnlyOn(kModuleScientific);
        runScriptLines({"press HIS"});
        host->finishAnimations();
        host->advance(0.5);
        const std::string shown = dumpText();
        EXPECT_NE(shown.find("\"7×6 =\""), std::string::npos) << "the entry is lost\n" << shown;
        EXPECT_NE(shown.find("\"42\""), std::string::npos) << shown;
    }
}

class UserFilesDamageTest : public UserFilesAppTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // The home of the second start. A member, not a local of the test: the
    // application is taken down after the test's body and still writes to
    // its home then, which must not have been removed yet (a folder made
    // again there was left behind).
    foundation::TemporaryFolder second{"zorvex-app"};
};

TEST_P(UserFilesDamageTest, NoHangNoCrashAndTheOriginalIsKept) {
    // A first run leaves every file as the modules write it; the second
    // start runs on a copy of that home, so what the process keeps read
    // (the preferences) is read again from the damaged files.
    runEveryModule();
    restart();
    foundation::removeItem(second.path());
    ASSERT_TRUE(foundation::copyItem(home.path(), second.path()));
    useHome.reset();
    useHome.emplace(second.path());
    const std::string root = second.str() + "/";
    std::mt19937 random(45);
    std::vector<Placed> placed;
    for (const char* relative : kUserFileRegistry) {
        const std::string path = root + relative;
        // The order file says which modules run: its own damage is the
        // shell's table (user_files_test).
        if (path == MenuOptionsPath()) continue;
        std::vector<std::uint8_t> bytes = foundation::readFileBytes(path).value_or(std::vector<std::uint8_t>(64, 'x'));
        placed.push_back(placeDamage(GetParam().damage, path, bytes, random, root + "elsewhere"));
    }

    runEveryModule();  // a FIFO read with a blocking open would hang here

    // Untouched, still read as damage at the next start, or kept aside.
    for (const Placed& p : placed) expectOriginalKept(p);

    // Mended: 28 of these starts kept a folder, a FIFO or a dangling link in
    // the file's place with no word (the history among them), and every
    // change to the file was lost. What cannot be read is set aside whole
    // when it is read, and an alert names the copy that keeps it.
    if (holdsBytes(GetParam().damage)) return;
    const std::vector<std::string> read = foundation::userFilesReadSoFar();
    int setAside = 0;
    for (const Placed& p : placed) {
        if (!std::binary_search(read.begin(), read.end(), p.path)) continue;
        SCOPED_TRACE(p.path);
        ++setAside;
        EXPECT_EQ(typeOf(p.path + ".damaged"), p.type) << "not set aside";
        bool named = false;
        for (const AlertRequest& alert : alerts->shown())
            named = named || alert.message.find(p.path + ".damaged") != std::string::npos;
        EXPECT_TRUE(named) << "no alert names the copy";
    }
    EXPECT_GT(setAside, 20) << "the start read few of the files";
}

// The user's files meet every damage but a link to a file elsewhere.
INSTANTIATE_TEST_SUITE_P(Damages, UserFilesDamageTest,
                         ::testing::ValuesIn(std::begin(kEveryDamage), std::end(kEveryDamage) - 1), caseName);

}  // namespace
