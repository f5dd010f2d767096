// Replacing several files together: all take their new content or none
// does, and an interrupted replacement is rolled back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

bool isLink(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A target that is the user's link to a file elsewhere is written through:
// the link stays, the file it leads to takes the new content, and nothing
// is left beside either. A dangling link is no file: nothing is replaced.
TEST_F(ReplaceFiles, ALinkToAFileIsWrittenThroughAndStays) {
    foundation::TemporaryFolder elsewhere{"replace-files-elsewhere"};
    const std::filesystem::path real = elsewhere.path() / "real";
    ASSERT_TRUE(foundation::writeFileAtomically(real, std::string("old b")));
    ASSERT_TRUE(foundation::removeItem(b));
    ASSERT_EQ(::symlink(real.c_str(), b.c_str()), 0);
    ASSERT_TRUE(foundation::replaceFilesTogether(change()).ok());
    EXPECT_TRUE(isLink(b));
    EXPECT_EQ(read(real), "new b");
    EXPECT_EQ(read(a), "new a");
    EXPECT_EQ(foundation::listDirectory(folder.path()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(foundation::listDirectory(elsewhere.path()), (std::vector<std::string>{"real"}));

    // A failed rename puts the linked file back, and the link stays.
    foundation::setAtomicRenameForTesting([](const char* from, const char* to) {
        return std::string(to).ends_with("/c") ? -1 : std::rename(from, to);
    });
    EXPECT_FALSE(foundation::replaceFilesTogether({{b, bytes("newer b")}, {c, bytes("newer c")}}).ok());
    foundation::setAtomicRenameForTesting({});
    EXPECT_TRUE(isLink(b));
    EXPECT_EQ(read(real), "new b");
    EXPECT_EQ(foundation::listDirectory(elsewhere.path()), (std::vector<std::string>{"real"}));

    // A crash after the linked file's rename is rolled back through the link.
    foundation::writeFileAtomically(folder.path() / ".replace-journal", std::string("E b\n"));
    std::filesystem::create_hard_link(real, elsewhere.path() / ".real.backup");
    foundation::writeFileAtomically(elsewhere.path() / ".real.staged", std::string("newest b"));
    std::rename((elsewhere.path() / ".real.staged").c_str(), real.c_str());
    EXPECT_EQ(foundation::recoverReplacedFiles(folder.path()), 1);
    EXPECT_TRUE(isLink(b));
    EXPECT_EQ(read(real), "new b");
    EXPECT_EQ(foundation::listDirectory(elsewhere.path()), (std::vector<std::string>{"real"}));

    ASSERT_TRUE(foundation::removeItem(c));
    ASSERT_EQ(::symlink((elsewhere.path() / "gone").c_str(), c.c_str()), 0);
    EXPECT_EQ(foundation::replaceFilesTogether(change()).failedStep, foundation::ReplaceStep::Stage);
    EXPECT_EQ(read(a), "new a");
    EXPECT_TRUE(isLink(c));
    EXPECT_FALSE(foundation::fileExists(elsewhere.path() / "gone"));
}

}  // namespace
