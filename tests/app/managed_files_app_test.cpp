// Files the program makes and remakes itself (the formula library's copy and
// its version stamp, the unit database's installed version, the language
// caches), against what a disk can hold in their place: cut short, random
// bytes, empty, a folder, a dangling link, a FIFO, a link to a file. They hold
// nothing typed by the user, but the one rule holds for them too: what cannot
// be read is moved aside to "<file>.damaged", never written over or deleted,
// and a folder or link the program did not make is left alone or moved aside
// whole. Afterwards the program has its own sound copy in place again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/user_file.h"
#include "host/script_runner.h"
#include "library/module_state.h"
#include "shell/user_files.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "tree/formula_tree.h"

namespace {

const char* const kManagedFiles[] = {
    "Documents/formulas.data",
    "Documents/FormulasVersion.ver",
    "Documents/version.txt",
    "Library/Caches/languages/languages_config.plist",
    "Library/Caches/languages/languages.plist",
    "Library/Caches/languages/English.plist",
    "Library/Caches/languages/German.plist",
};

enum class ManagedDamage { Cut, RandomBytes, Empty, Folder, DanglingLink, Fifo, LinkToFile };

struct ManagedDamageCase {
    ManagedDamage damage;
    const char* name;
};

mode_t managedTypeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class ManagedFilesAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        ResetUserFilesForTesting();
    }
    void TearDown() override {
        AppTest::TearDown();
        ResetUserFilesForTesting();
        resetFormulaModuleState();
    }
    // Every module shown, then the application goes to the background.
    void runEveryModule() {
        writeAllModulesOn();
        launch();
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) {
            pager().displayModule(id);
            host->advance(0.3);
        }
        host->enterBackground();
        host->advance(0.1);
    }
    // A first run leaves every managed file as the program writes it: a
    // changed book (as a removal leaves it) gives the library's copy, its
    // version stamp and a book file that the next start refreshes from.
    void firstRun() {
        runEveryModule();
        CTreeDataFormula math;
        ASSERT_TRUE(ReadBookTree("Math", math).ok());
        ASSERT_TRUE(SaveBookTree(math, "Math"));
        for (const char* relative : kManagedFiles)
            ASSERT_EQ(managedTypeOf(home.str() + "/" + relative), S_IFREG) << relative;
        TearDown();
        SetUp();
        // The next start runs on a copy of that home, so that nothing the
        // process keeps read is taken from memory.
        foundation::removeItem(second.path());
        ASSERT_TRUE(foundation::copyItem(home.path(), second.path()));
        useHome.reset();
        useHome.emplace(second.path());
        root = second.str() + "/";
    }
    foundation::TemporaryFolder second{"zorvex-app"};
    std::string root;
    // The dump a script writes, read back.
    std::string dump() {
        const std::string path = home.str() + "/tree.txt";
        std::istringstream script("dump " + path + "\n");
        std::string error;
        EXPECT_TRUE(host::ScriptRunner(*host).run(script, error)) << error;
        return foundation::readFileText(path).value_or("");
    }
};

class ManagedFilesDamageTest : public ManagedFilesAppTest, public ::testing::WithParamInterface<ManagedDamageCase> {};

TEST_P(ManagedFilesDamageTest, WhatDoesNotReadIsMovedAsideAndMadeAgain) {
    firstRun();
    std::mt19937 random(65);
    struct Placed {
        std::string path;
        std::vector<std::uint8_t> bytes;  // what a damaged file held, or the linked file
        mode_t type = 0;
    };
    std::vector<Placed> placed;
    for (const char* relative : kManagedFiles) {
        const std::string path = root + relative;
        std::vector<std::uint8_t> bytes = foundation::readFileBytes(path).value_or(std::vector<std::uint8_t>());
        ASSERT_FALSE(bytes.empty()) << relative;
        ASSERT_TRUE(foundation::removeItem(path));
        const std::string linked = root + "elsewhere/" + std::filesystem::path(path).filename().string();
        switch (GetParam().damage) {
            case ManagedDamage::Cut: bytes.resize(bytes.size() / 2); break;
            case ManagedDamage::RandomBytes:
                // Four bytes of anything are a version stamp by its format:
                // what is random here is longer than any stamp.
                bytes.resize(std::max<std::size_t>(bytes.size(), 8));
                for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
                bytes.front() = 0xFF;  // not a digit, not the start of a property list
                break;
            case ManagedDamage::Empty: bytes.clear(); break;
            case ManagedDamage::Folder:
                ASSERT_TRUE(foundation::createDirectories(path));
                ASSERT_TRUE(foundation::writeFileAtomically(path + "/inside", std::string_view("kept")));
                break;
            case ManagedDamage::DanglingLink: ASSERT_EQ(::symlink((path + ".gone").c_str(), path.c_str()), 0); break;
            case ManagedDamage::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
            case ManagedDamage::LinkToFile:
                ASSERT_TRUE(foundation::createDirectories(root + "elsewhere"));
                ASSERT_TRUE(foundation::writeFileAtomically(linked, bytes));
                ASSERT_EQ(::symlink(linked.c_str(), path.c_str()), 0);
                break;
        }
        const bool isFile = GetParam().damage == ManagedDamage::Cut || GetParam().damage == ManagedDamage::RandomBytes ||
                            GetParam().damage == ManagedDamage::Empty;
        if (isFile) ASSERT_TRUE(foundation::writeFileAtomically(path, bytes));
        placed.push_back({path, isFile || GetParam().damage == ManagedDamage::LinkToFile ? bytes : std::vector<std::uint8_t>(),
                          managedTypeOf(path)});
    }

    runEveryModule();  // the library's refresh commits at this start

    for (const Placed& p : placed) {
        SCOPED_TRACE(p.path);
        if (p.type == S_IFREG) {
            // Kept aside, or untouched because it still reads (half of the
            // version "1\n" is the version 1).
            EXPECT_TRUE(foundation::readFileBytes(p.path + ".damaged") == p.bytes ||
                        foundation::readFileBytes(p.path) == p.bytes)
                << "no copy kept";
        } else {
            // Never deleted, never replaced: still there, or moved aside whole.
            const bool kept = managedTypeOf(p.path) == p.type || managedTypeOf(p.path + ".damaged") == p.type;
            EXPECT_TRUE(kept);
            if (p.type == S_IFDIR) {
                EXPECT_TRUE(foundation::readFileText(p.path + "/inside") == "kept" ||
                            foundation::readFileText(p.path + ".damaged/inside") == "kept");
            }
            EXPECT_FALSE(foundation::fileExists(p.path + ".gone"));
            if (GetParam().damage == ManagedDamage::LinkToFile) {
                // Nothing was written through the link either.
                const std::string linked = root + "elsewhere/" + std::filesystem::path(p.path).filename().string();
                EXPECT_TRUE(foundation::readFileBytes(linked) == p.bytes);
            }
        }
        // The program's own copy stands in the file's place again.
        EXPECT_EQ(managedTypeOf(p.path), S_IFREG);
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, ManagedFilesDamageTest,
                         ::testing::Values(ManagedDamageCase{ManagedDamage::Cut, "Cut"}, ManagedDamageCase{ManagedDamage::RandomBytes, "RandomBytes"},
                                           ManagedDamageCase{ManagedDamage::Empty, "Empty"}, ManagedDamageCase{ManagedDamage::Folder, "Folder"},
                                           ManagedDamageCase{ManagedDamage::DanglingLink, "DanglingLink"},
                                           ManagedDamageCase{ManagedDamage::Fifo, "Fifo"},
                                           ManagedDamageCase{ManagedDamage::LinkToFile, "LinkToFile"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A newer German pack downloaded since (version 99, as an update leaves it)
// is kept when the languages' version file is damaged: only the version is
// made again; the screen still shows the downloaded words.
TEST_F(ManagedFilesAppTest, ADownloadedNewerPackIsKeptWhenTheVersionFileIsDamaged) {
    firstRun();
    const std::string cache = root + "Library/Caches/languages/";
    // What an update of version 99 writes: its version, its list and its pack
    // with a word of its own where the bundle's pack says "Einstellungen".
    ASSERT_TRUE(foundation::writeFileAtomically(
        cache + "languages.plist",
        std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
                         "<dict><key>name</key><string>English</string><key>version</key><integer>4</integer></dict>"
                         "<dict><key>name</key><string>German</string><key>version</key><integer>99</integer></dict>"
                         "</array></plist>\n")));
    std::string german = foundation::readFileText(cache + "German.plist").value_or("");
    for (std::size_t at; (at = german.find("Einstellungen")) != std::string::npos;)
        german.replace(at, 13, "Neunundneunzig");
    ASSERT_TRUE(foundation::writeFileAtomically(cache + "German.plist", german));
    const std::string config = cache + "languages_config.plist";
    ASSERT_TRUE(foundation::writeFileAtomically(config, std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist ver")));
    ASSERT_TRUE(foundation::writeFileAtomically(
        root + "Library/AppData/settings.dat",
        std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                         "<key>Setting_Language</key><string>German</string></dict></plist>\n")));

    launch({}, /*dismissReminder=*/false);
    std::string shown = dump();
    for (const AlertRequest& alert : alerts->shown()) {
        shown += alert.title + "\n" + alert.message + "\n" + alert.cancelButton + "\n";
        for (const std::string& button : alert.otherButtons) shown += button + "\n";
    }
    EXPECT_NE(shown.find("Neunundneunzig"), std::string::npos);
    EXPECT_EQ(shown.find("Einstellungen"), std::string::npos);
    EXPECT_NE(foundation::readFileText(cache + "German.plist")->find("Neunundneunzig"), std::string::npos);
    EXPECT_EQ(foundation::readFileText(config + ".damaged"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist ver");
}

}  // namespace
