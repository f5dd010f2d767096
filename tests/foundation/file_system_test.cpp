/*
 * Exercises the file helpers on real files in a temporary folder: creating, copying, moving,
 * listing, reading, atomic writing and setting damaged files aside. A second fixture puts
 * something other than a plain file where a file is expected, and a third installs a hook that
 * makes chosen writes fail or kills the process in the middle of one. Many tests end by listing
 * the folder, because a forgotten temporary or a replaced entry shows up there even when the
 * return values look right.
 */
#include "foundation/file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/replace_files.h"

#include "foundation/user_file.h"

using namespace foundation;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    // A fresh folder for each test, so exact listings and counts can be expected.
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
    // Entries come back as bare names in sorted order, and a subfolder is listed without its
    // contents.
    EXPECT_EQ(listDirectory(at("dst")), (std::vector<std::string>{"inner", "one.txt"}));
    // An existing target is refused even for a folder; the two trees are not merged.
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
    // Removing what is no longer there reports false, so true means that something was removed.
    EXPECT_FALSE(removeItem(at("tree")));
}

TEST_F(FileSystemTest, ListingIsSortedAndEmptyWhenUnreadable) {
    for (const char* name : {"c", "a", "b"}) writeFileAtomically(at(name), std::string_view());
    EXPECT_EQ(listDirectory(folder.path()), (std::vector<std::string>{"a", "b", "c"}));
    // An empty result does not tell a missing folder from an empty one.
    EXPECT_TRUE(listDirectory(at("missing")).empty());
}

TEST_F(FileSystemTest, AtomicWriteReplacesContentAndKeepsPermissions) {
    ASSERT_TRUE(writeFileAtomically(at("f"), std::string_view("first, longer")));
    ::chmod(at("f").c_str(), 0640);
    // An atomic write puts a new file in place of the old one, so the old mode has to be carried
    // over; otherwise 0640 would be lost here. The shorter text also shows that no tail of the
    // longer one remains.
    ASSERT_TRUE(writeFileAtomically(at("f"), std::string_view("second")));
    EXPECT_EQ(readFileText(at("f")), "second");
    struct stat st {};
    ::stat(at("f").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_TRUE(writeFileAtomically(at("new"), std::string_view("n")));
    ::stat(at("new").c_str(), &st);
    // With no earlier file to take the mode from, a new file gets 0644.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileSystemTest, ReadingMissingOrFolderGivesNothing) {
    EXPECT_FALSE(readFileBytes(at("missing")));
    EXPECT_FALSE(readFileBytes(folder.path()));
    EXPECT_FALSE(modificationTime(at("missing")));
}

// What can stand where a file is expected. None of it may block a reader,
// pass for a missing file, or be replaced by a write.
enum class Occupant { Fifo, DanglingLink, Folder, LinkToFolder };

struct OccupantCase {
    Occupant occupant;
    const char* name;
};

class SpecialFileTest : public FileSystemTest, public ::testing::WithParamInterface<OccupantCase> {
protected:
    // Puts the parameter's occupant at path. It returns void because the ASSERT macros leave a
    // function with a plain return.
    void place(const std::string& path) {
        switch (GetParam().occupant) {
            case Occupant::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
            // symlink does not check its target, and nothing creates the ".gone" file, so the link
            // points nowhere.
            case Occupant::DanglingLink: ASSERT_EQ(::symlink((path + ".gone").c_str(), path.c_str()), 0); break;
            case Occupant::Folder:
                ASSERT_TRUE(createDirectories(path));
                // The file inside lets the test notice if a write removed or emptied the folder.
                ASSERT_TRUE(writeFileAtomically(path + "/inside", std::string_view("kept")));
                break;
            case Occupant::LinkToFolder:
                ASSERT_TRUE(createDirectories(at("elsewhere")));
                ASSERT_EQ(::symlink(at("elsewhere").c_str(), path.c_str()), 0);
                break;
        }
    }
    // lstat's file type: what stands there, not what it points at.
    static mode_t typeOf(const std::string& path) {
        // Returns 0, which is no file type, when nothing stands at path. stat would follow a link
        // and could not tell it from its target.
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
};

TEST_P(SpecialFileTest, IsUnreadableWithoutBlockingAndIsNeverWrittenOver) {
    const std::string path = at("settings.dat");
    place(path);
    const mode_t before = typeOf(path);
    // A blocking open of a FIFO would wait here for a writer, for good.
    EXPECT_EQ(readFileContents(path).status, FileReadStatus::Unreadable);
    EXPECT_FALSE(readFileBytes(path));
    EXPECT_FALSE(readFileText(path));
    EXPECT_FALSE(writeFileAtomically(path, std::string_view("defaults")));
    // Had the write renamed a new file over a link, the type would have changed from link to
    // regular file.
    EXPECT_EQ(typeOf(path), before);
    if (GetParam().occupant == Occupant::Folder) {
        EXPECT_EQ(readFileText(path + "/inside"), "kept");
    }
    // A link to a folder brings its target "elsewhere" along, hence two entries; the others stand
    // alone. A left-over temporary, or a "settings.dat.gone" written through the dangling link,
    // would raise the count.
    EXPECT_EQ(listDirectory(folder.path()).size(), GetParam().occupant == Occupant::LinkToFolder ? 2u : 1u);
}

// The last argument turns each case's name into the test's suffix; googletest needs these to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Occupants, SpecialFileTest,
                         ::testing::Values(OccupantCase{Occupant::Fifo, "Fifo"},
                                           OccupantCase{Occupant::DanglingLink, "DanglingLink"},
                                           OccupantCase{Occupant::Folder, "Folder"},
                                           OccupantCase{Occupant::LinkToFolder, "LinkToFolder"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemTest, AWriteGoesThroughALinkToAFileAndKeepsTheLink) {
    ASSERT_TRUE(writeFileAtomically(at("real"), std::string_view("old")));
    ASSERT_EQ(::symlink(at("real").c_str(), at("link").c_str()), 0);
    EXPECT_EQ(readFileContents(at("link")).status, FileReadStatus::Read);
    ASSERT_TRUE(writeFileAtomically(at("link"), std::string_view("new")));
    std::error_code ec;
    // Renaming the new file over the link's own name would have left a plain file here and the old
    // text in "real".
    EXPECT_TRUE(std::filesystem::is_symlink(at("link"), ec));
    EXPECT_EQ(readFileText(at("real")), "new");
}

// Mended: a second damage replaced the first copy (and a folder copy
// stopped every later one). Every copy is kept, each under a name of its
// own, and the caller learns which.
TEST_F(FileSystemTest, MovingAsideKeepsEveryCopy) {
    EXPECT_FALSE(moveAsideAsDamaged(at("missing")));
    ASSERT_TRUE(writeFileAtomically(at("f"), std::string_view("first")));
    EXPECT_EQ(moveAsideAsDamaged(at("f")), std::filesystem::path(at("f.damaged")));
    EXPECT_EQ(readFileText(at("f.damaged")), "first");
    // A folder now takes the name, as moving aside has to work for folders as well as files.
    ASSERT_TRUE(createDirectories(at("f")));
    ASSERT_TRUE(writeFileAtomically(at("f/inside"), std::string_view("second")));
    // "f.damaged" is taken, so numbering goes on from 2; the first copy has no number.
    EXPECT_EQ(moveAsideAsDamaged(at("f")), std::filesystem::path(at("f.damaged-2")));
    ASSERT_TRUE(writeFileAtomically(at("f"), std::string_view("third")));
    EXPECT_EQ(moveAsideAsDamaged(at("f")), std::filesystem::path(at("f.damaged-3")));
    EXPECT_FALSE(fileExists(at("f")));
    EXPECT_EQ(readFileText(at("f.damaged")), "first");
    EXPECT_EQ(readFileText(at("f.damaged-2/inside")), "second");
    EXPECT_EQ(readFileText(at("f.damaged-3")), "third");
    // An empty folder as an earlier copy is not taken for a free name.
    ASSERT_TRUE(removeItem(at("f.damaged-2/inside")));
    ASSERT_TRUE(createDirectories(at("f")));
    // rename can put a folder in the place of an empty one without an error, so the empty
    // "f.damaged-2" would vanish if a free name were judged by whether the rename succeeds.
    EXPECT_EQ(moveAsideAsDamaged(at("f")), std::filesystem::path(at("f.damaged-4")));
    EXPECT_EQ(damagedCopiesOf(at("f")),
              (std::vector<std::filesystem::path>{at("f.damaged"), at("f.damaged-2"), at("f.damaged-3"),
                                                  at("f.damaged-4")}));
}

TEST_F(FileSystemTest, AMissingFileIsMissing) {
    EXPECT_EQ(readFileContents(at("missing")).status, FileReadStatus::Missing);
    // A missing parent folder also counts as Missing, not as Unreadable.
    EXPECT_EQ(readFileContents(at("missing/below")).status, FileReadStatus::Missing);
}

// The seam a test makes a write fail with: a full disk leaves the old
// bytes and nothing beside them, whichever writer it meets; a kill in the
// middle of the save leaves the old bytes and a temporary the next start
// removes.
class WriteFaultTest : public FileSystemTest {
protected:
    // The hook is shared by the whole process; left in place, it would make writes in later tests
    // fail.
    void TearDown() override { setWriteFaultForTesting({}); }
    void failWrites(const std::string& name, WriteFault fault) {
        // Captures by value, since the hook is called long after this function has returned. Only
        // the last path part is compared, so a file of that name in any folder is hit.
        setWriteFaultForTesting([name, fault](const std::filesystem::path& p) {
            return p.filename() == name ? fault : WriteFault::None;
        });
    }
};

TEST_F(WriteFaultTest, AFullDiskLeavesTheOldFileAndNothingBesideIt) {
    ASSERT_TRUE(writeFileAtomically(at("kept.dat"), std::string_view("old")));
    ASSERT_TRUE(writeFileAtomically(at("other.dat"), std::string_view("old")));
    failWrites("kept.dat", WriteFault::DiskFull);
    EXPECT_FALSE(writeFileAtomically(at("kept.dat"), std::string(8192, 'n')));
    // Checked straight after the write, before another call can overwrite errno.
    EXPECT_EQ(errno, ENOSPC);
    const std::vector<std::uint8_t> news(100, 'n');
    // "other.dat" could be written on its own and comes first, yet it must keep its old text:
    // either both files are replaced or neither is.
    EXPECT_FALSE(replaceFilesTogether({{at("other.dat"), news}, {at("kept.dat"), news}}).ok());
    EXPECT_FALSE(moveAsideAsDamaged(at("kept.dat")));
    EXPECT_TRUE(writeFileAtomically(at("third.dat"), std::string_view("new")));  // another file is written
    EXPECT_EQ(readFileText(at("kept.dat")), "old");
    EXPECT_EQ(readFileText(at("other.dat")), "old");
    EXPECT_EQ(listDirectory(folder.path()), (std::vector<std::string>{"kept.dat", "other.dat", "third.dat"}));
}

TEST_F(WriteFaultTest, AKillDuringTheSaveLeavesTheOldFile) {
    ASSERT_TRUE(writeFileAtomically(at("kept.dat"), std::string_view("old")));
    // The save runs in a child, as the fault kills the process that writes. The child sets the
    // hook in its own copy of memory, so the parent's writes stay normal.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        failWrites("kept.dat", WriteFault::KillMidway);
        writeFileAtomically(at("kept.dat"), std::string(8192, 'n'));
        ::_exit(0);  // not reached: the save ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the child got past the save, it would have exited with 0 and this check would fail.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(readFileText(at("kept.dat")), "old");
    EXPECT_EQ(listDirectory(folder.path()).size(), 2u) << "the save's temporary is left as a kill leaves it";
    // The result is the number of files removed: the one temporary, not "kept.dat".
    EXPECT_EQ(removeStaleTemporaries(folder.path()), 1);
}

TEST(TemporaryFolderTest, RemovedWithItsContents) {
    std::filesystem::path kept;
    {
        TemporaryFolder folder("zorvex-test");
        // The path is copied out because the folder object is gone by the time it is checked.
        kept = folder.path();
        createDirectories(kept / "inner");
        writeFileAtomically(kept / "inner/file", std::string_view("x"));
        EXPECT_TRUE(directoryExists(kept));
    }
    EXPECT_FALSE(fileExists(kept));
}

}  // namespace
