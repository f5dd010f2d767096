// Replacing several files together: all take their new content or none
// does, and an interrupted replacement is rolled back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/file_system.h"
#include "foundation/replace_files.h"

namespace {

using foundation::FileReplacement;

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string read(const std::filesystem::path& path) { return foundation::readFileText(path).value_or("<missing>"); }

class ReplaceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::writeFileAtomically(a, std::string("old a"));
        foundation::writeFileAtomically(b, std::string("old b"));
    }
    void TearDown() override {
        foundation::setAtomicRenameForTesting({});
        foundation::setStagedWriteFailureForTesting(0);
    }
    std::vector<FileReplacement> change() const {
        return {{a, bytes("new a")}, {b, bytes("new b")}, {c, bytes("new c")}};
    }
    void expectOld() const {
        EXPECT_EQ(read(a), "old a");
        EXPECT_EQ(read(b), "old b");
        EXPECT_FALSE(foundation::fileExists(c));
        EXPECT_EQ(foundation::listDirectory(folder.path()), (std::vector<std::string>{"a", "b"}));
    }

    foundation::TemporaryFolder folder{"replace-files"};
    std::filesystem::path a = folder.path() / "a", b = folder.path() / "b", c = folder.path() / "c";
};

TEST_F(ReplaceFiles, EveryFileTakesItsNewContentAndNothingIsLeftBehind) {
    ASSERT_TRUE(foundation::replaceFilesTogether(change()).ok());
    EXPECT_EQ(read(a), "new a");
    EXPECT_EQ(read(b), "new b");
    EXPECT_EQ(read(c), "new c");
    EXPECT_EQ(foundation::listDirectory(folder.path()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ReplaceFiles, AnyFailureLeavesTheOldFiles) {
    for (int n = 1; n <= 3; ++n) {
        foundation::setStagedWriteFailureForTesting(n);
        EXPECT_EQ(foundation::replaceFilesTogether(change()).failedStep, foundation::ReplaceStep::Stage);
        foundation::setStagedWriteFailureForTesting(0);
        expectOld();
    }
    // The journal's rename, then each file's.
    for (int n = 1; n <= 4; ++n) {
        int calls = 0;
        foundation::setAtomicRenameForTesting(
            [&calls, n](const char* from, const char* to) { return ++calls == n ? -1 : std::rename(from, to); });
        EXPECT_FALSE(foundation::replaceFilesTogether(change()).ok()) << n;
        foundation::setAtomicRenameForTesting({});
        expectOld();
    }
    const std::vector<FileReplacement> twoFolders{{a, bytes("x")}, {folder.path() / "sub" / "d", bytes("y")}};
    EXPECT_FALSE(foundation::replaceFilesTogether(twoFolders).ok());
    expectOld();
}

TEST_F(ReplaceFiles, AnInterruptedReplacementIsRolledBack) {
    // What a crash after the first rename leaves: the journal, a's backup
    // and its new content, b's staged file, and c already in place.
    foundation::writeFileAtomically(folder.path() / ".replace-journal", std::string("E a\nE b\nN c\n"));
    std::filesystem::create_hard_link(a, folder.path() / ".a.backup");
    std::filesystem::create_hard_link(b, folder.path() / ".b.backup");
    foundation::writeFileAtomically(folder.path() / ".a.staged", std::string("new a"));
    std::rename((folder.path() / ".a.staged").c_str(), a.c_str());
    foundation::writeFileAtomically(folder.path() / ".b.staged", std::string("new b"));
    foundation::writeFileAtomically(c, std::string("new c"));
    EXPECT_EQ(foundation::recoverReplacedFiles(folder.path()), 3);
    expectOld();
    // Without a journal, only leftovers go.
    foundation::writeFileAtomically(folder.path() / ".a.backup", std::string("stale"));
    EXPECT_EQ(foundation::recoverReplacedFiles(folder.path()), 0);
    expectOld();
}

}  // namespace
