#include "foundation/file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace foundation;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string at(const std::string& relative) const { return folder.str() + "/" + relative; }
};

TEST_F(FileSystemTest, CreateDirectoriesMakesParentsAndToleratesExisting) {
    EXPECT_TRUE(createDirectories(at("a/b/c")));
    EXPECT_TRUE(createDirectories(at("a/b/c")));
    EXPECT_TRUE(directoryExists(at("a/b/c")));
    ASSERT_TRUE(writeFileAtomically(at("file"), std::string_view("x")));
    EXPECT_FALSE(createDirectories(at("file/sub")));  // a file is in the way
    EXPECT_FALSE(createDirectories(""));
}

TEST_F(FileSystemTest, CopyFolderRecursivelyAndRefuseToOverwrite) {
    createDirectories(at("src/inner"));
    writeFileAtomically(at("src/one.txt"), std::string_view("1"));
    writeFileAtomically(at("src/inner/two.txt"), std::string_view("2"));
    EXPECT_TRUE(copyItem(at("src"), at("dst")));
    EXPECT_EQ(readFileText(at("dst/inner/two.txt")), "2");
    EXPECT_EQ(listDirectory(at("dst")), (std::vector<std::string>{"inner", "one.txt"}));
    EXPECT_FALSE(copyItem(at("src"), at("dst")));
    EXPECT_FALSE(copyItem(at("missing"), at("elsewhere")));
    EXPECT_TRUE(copyItem(at("src/one.txt"), at("copy.txt")));
    EXPECT_EQ(readFileText(at("copy.txt")), "1");
}

TEST_F(FileSystemTest, MoveAndRemove) {
    writeFileAtomically(at("a.txt"), std::string_view("a"));
    writeFileAtomically(at("b.txt"), std::string_view("b"));
    EXPECT_FALSE(moveItem(at("a.txt"), at("b.txt")));  // target exists
    EXPECT_TRUE(removeItem(at("b.txt")));
    EXPECT_TRUE(moveItem(at("a.txt"), at("b.txt")));
    EXPECT_FALSE(fileExists(at("a.txt")));
    EXPECT_EQ(readFileText(at("b.txt")), "a");
    createDirectories(at("tree/x/y"));
    EXPECT_TRUE(removeItem(at("tree")));
    EXPECT_FALSE(removeItem(at("tree")));
}

TEST_F(FileSystemTest, ListingIsSortedAndEmptyWhenUnreadable) {
    for (const char* name : {"c", "a", "b"}) writeFileAtomically(at(name), std::string_view());
    EXPECT_EQ(listDirectory(folder.path()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(listDirectory(at("missing")).empty());
}

TEST_F(FileSystemTest, AtomicWriteReplacesContentAndKeepsPermissions) {
    ASSERT_TRUE(writeFileAtomically(at("f"), std::string_view("first, longer")));
    ::chmod(at("f").c_str(), 0640);
    ASSERT_TRUE(writeFileAtomically(at("f"), std::string_view("second")));
    EXPECT_EQ(readFileText(at("f")), "second");
    struct stat st {};
    ::stat(at("f").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_TRUE(writeFileAtomically(at("new"), std::string_view("n")));
    ::stat(at("new").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileSystemTest, ReadingMissingOrFolderGivesNothing) {
    EXPECT_FALSE(readFileBytes(at("missing")));
    EXPECT_FALSE(readFileBytes(folder.path()));
    EXPECT_FALSE(modificationTime(at("missing")));
}

TEST(TemporaryFolderTest, RemovedWithItsContents) {
    std::filesystem::path kept;
    {
        TemporaryFolder folder("zorvex-test");
        kept = folder.path();
        createDirectories(kept / "inner");
        writeFileAtomically(kept / "inner/file", std::string_view("x"));
        EXPECT_TRUE(directoryExists(kept));
    }
    EXPECT_FALSE(fileExists(kept));
}

}  // namespace
