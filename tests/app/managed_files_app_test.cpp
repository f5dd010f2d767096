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
#include "file_damage.h"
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

using namespace file_damage;

class ManagedFilesAppTest : public EveryModuleAppTest {
protected:
    void TearDown() override {
        EveryModuleAppTest::TearDown();
        resetFormulaModuleState();
    }
    // A first run leaves every managed file as the program writes it: a
    // changed book (as a removal leaves it) gives the library's copy, its
    // version stamp and a book file that the next start refreshes from.
    void firstRun() {
        runEveryModule();
        CTreeDataFormula math;
        ASSERT_TRUE(ReadBookTree("Math", math).ok());
        // A save that changes nothing writes nothing: take one formula out.
        CTreeNode* leaf = math.m_pRoot ? math.m_pRoot->m_pChild : nullptr;
        while (leaf && leaf->m_pChild) leaf = leaf->m_pChild;
        ASSERT_NE(leaf, nullptr);
        math.RemoveNode(leaf);
        ASSERT_TRUE(SaveBookTree(math, "Math"));
        for (const char* relative : kManagedFiles)
            ASSERT_EQ(typeOf(home.str() + "/" + relative), S_IFREG) << relative;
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
};

class ManagedFilesDamageTest : public ManagedFilesAppTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ManagedFilesDamageTest, WhatDoesNotReadIsMovedAsideAndMadeAgain) {
    firstRun();
    std::mt19937 random(65);
    std::vector<Placed> placed;
    for (const char* relative : kManagedFiles) {
        const std::string path = root + relative;
        std::vector<std::uint8_t> bytes = foundation::readFileBytes(path).value_or(std::vector<std::uint8_t>());
        ASSERT_FALSE(bytes.empty()) << relative;
        placed.push_back(placeDamage(GetParam().damage, path, bytes, random, root + "elsewhere"));
    }

    runEveryModule();  // the library's refresh commits at this start

    for (const Placed& p : placed) {
        // Kept aside, or untouched because it still reads (half of the
        // version "1\n" is the version 1).
        expectOriginalKept(p);
        if (GetParam().damage == Damage::LinkToFile) {
            // A link to a file that reads is the user's: it stays, and the
            // program reads through it.
            EXPECT_EQ(typeOf(p.path), S_IFLNK) << p.path;
            EXPECT_FALSE(foundation::fileExists(p.path + ".damaged")) << p.path;
        } else {
            // The program's own copy stands in the file's place again.
            EXPECT_EQ(typeOf(p.path), S_IFREG) << p.path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, ManagedFilesDamageTest, ::testing::ValuesIn(kEveryDamage), caseName);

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
    std::string shown = dumpText();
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
