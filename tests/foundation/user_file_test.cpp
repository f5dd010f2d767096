// The one rule of the user's files, against everything a disk can hold in a
// file's place: cut short, random bytes, empty, a folder, a dangling link, a
// FIFO. No read hangs or crashes, the original is kept beside the file
// (".damaged", then ".damaged-2", ...: every copy), the user hears once which
// copy holds it, and the saves after it are kept; a file that could not be
// read and could not be moved aside is never written over.
#include "foundation/user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"

using namespace foundation;

namespace {

enum class Damage { Cut, RandomBytes, Empty, Folder, DanglingLink, Fifo };

struct DamageCase {
    Damage damage;
    const char* name;
    UserFileStatus expected;
};

const DamageCase kDamages[] = {
    {Damage::Cut, "Cut", UserFileStatus::Damaged},
    {Damage::RandomBytes, "RandomBytes", UserFileStatus::Damaged},
    {Damage::Empty, "Empty", UserFileStatus::Damaged},
    {Damage::Folder, "Folder", UserFileStatus::Unreadable},
    {Damage::DanglingLink, "DanglingLink", UserFileStatus::Unreadable},
    {Damage::Fifo, "Fifo", UserFileStatus::Unreadable},
};

const Array kStored{Dictionary{{"name", "Birthday"}, {"days", 12}}, Dictionary{{"name", "Holiday"}, {"days", 40}}};

class UserFileTest : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        resetUserFilesForTesting();
        setUserFileReporter({.fileReset =
                                 [this](const std::string& p, const std::string& copy) {
                                     resets.push_back(p);
                                     copies.push_back(copy);
                                 },
                             .saveFailed = [this](const std::string& p) { failures.push_back(p); }});
    }
    void TearDown() override {
        setUserFileReporter({});
        resetUserFilesForTesting();
    }

    // Puts the damage in the file's place; returns the bytes of a damaged
    // file (what its ".damaged" copy must hold).
    std::vector<std::uint8_t> damage(Damage kind) {
        const auto whole = *serializePropertyList(Value(kStored), PlistFormat::Xml);
        switch (kind) {
            case Damage::Cut: {
                std::vector<std::uint8_t> half(whole.begin(), whole.begin() + whole.size() / 2);
                EXPECT_TRUE(writeFileAtomically(file, half));
                return half;
            }
            case Damage::RandomBytes: {
                std::mt19937 random(45);
                std::vector<std::uint8_t> bytes(300);
                for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
                EXPECT_TRUE(writeFileAtomically(file, bytes));
                return bytes;
            }
            case Damage::Empty: EXPECT_TRUE(writeFileAtomically(file, std::string_view())); return {};
            case Damage::Folder:
                EXPECT_TRUE(createDirectories(file));
                EXPECT_TRUE(writeFileAtomically(file + "/inside", std::string_view("kept")));
                return {};
            case Damage::DanglingLink: EXPECT_EQ(::symlink((file + ".gone").c_str(), file.c_str()), 0); return {};
            case Damage::Fifo: EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0); return {};
        }
        return {};
    }
    static mode_t typeOf(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }

    TemporaryFolder folder;
    std::string file = folder.str() + "/events.plist";
    std::vector<std::string> resets, copies, failures;
};

TEST_P(UserFileTest, TheOriginalIsKeptAndTheUserIsToldOnce) {
    const DamageCase& c = GetParam();
    const auto bytes = damage(c.damage);
    const mode_t before = typeOf(file);
    UserFileStatus status = UserFileStatus::Read;
    EXPECT_FALSE(readUserPropertyList(file, Value::Type::Array, &status));  // and it returns: no hang
    EXPECT_EQ(status, c.expected);

    // What the module does next: save its defaults, and later the user's change.
    const bool saved = writeUserPropertyList(file, Value(Array()));
    const bool saved2 = writeUserPropertyList(file, Value(kStored));
    EXPECT_TRUE(saved && saved2);
    EXPECT_EQ(readUserArray(file), kStored) << "the change is not kept";
    EXPECT_EQ(resets, std::vector<std::string>{file});
    EXPECT_EQ(copies, std::vector<std::string>{file + ".damaged"});
    EXPECT_TRUE(failures.empty());
    if (c.expected == UserFileStatus::Damaged) {
        EXPECT_EQ(readFileBytes(file + ".damaged"), bytes);
    } else {
        // Moved aside whole, never opened, written through or deleted.
        EXPECT_EQ(typeOf(file + ".damaged"), before);
        EXPECT_FALSE(fileExists(file + ".gone"));
        if (c.damage == Damage::Folder) {
            EXPECT_EQ(readFileText(file + ".damaged/inside"), "kept");
        }
    }
    // A second damage later in the run: kept beside the first, which stays;
    // the user has already heard of this file.
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("again")));
    EXPECT_FALSE(readUserArray(file));
    EXPECT_FALSE(readUserArray(file));  // the same damage read twice is one copy
    EXPECT_EQ(readFileText(file + ".damaged-2"), "again");
    EXPECT_FALSE(fileExists(file + ".damaged-3"));
    if (c.expected == UserFileStatus::Damaged) {
        EXPECT_EQ(readFileBytes(file + ".damaged"), bytes);
    } else {
        EXPECT_EQ(typeOf(file + ".damaged"), before);
    }
    EXPECT_EQ(resets.size(), 1u);
}

// A later start finds the file damaged again: the alert names the new copy,
// and every earlier one is kept.
TEST_P(UserFileTest, ADamageAtEachStartIsKeptEachTime) {
    const DamageCase& c = GetParam();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        resetUserFilesForTesting();
        resets.clear();
        copies.clear();
        removeItem(file);
        auto bytes = damage(c.damage);
        if (c.expected == UserFileStatus::Damaged && start > 1) {
            // Other bytes each time (the same bytes again are the same copy).
            bytes.push_back(static_cast<std::uint8_t>('0' + start));
            ASSERT_TRUE(writeFileAtomically(file, bytes));
        }
        const mode_t placed = typeOf(file);
        EXPECT_FALSE(readUserArray(file));
        const std::string copy = file + ".damaged" + (start > 1 ? "-" + std::to_string(start) : "");
        EXPECT_EQ(copies, std::vector<std::string>{copy});
        EXPECT_EQ(typeOf(copy), placed);
        if (c.expected == UserFileStatus::Damaged) {
            EXPECT_EQ(readFileBytes(copy), bytes);
        }
        EXPECT_TRUE(writeUserPropertyList(file, Value(kStored)));
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, UserFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

class UserFileRuleTest : public UserFileTest {};

TEST_F(UserFileRuleTest, AGoodFileReadsAndAMissingOneStartsAfresh) {
    EXPECT_FALSE(readUserArray(file));
    EXPECT_TRUE(writeUserPropertyList(file, Value(kStored)));
    EXPECT_EQ(readUserArray(file), kStored);
    // The wrong kind of root is damage too: the file is moved aside whole.
    const auto bytes = readFileBytes(file);
    EXPECT_FALSE(readUserDictionary(file));
    EXPECT_EQ(readFileBytes(file + ".damaged"), bytes);
    EXPECT_FALSE(fileExists(file));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(userFilesReadSoFar(), std::vector<std::string>{file});
}

// What cannot be read and cannot be moved aside either stays as it is and
// is never written over: the save fails aloud. Once it reads again (the
// user mended it), it may be saved again.
TEST_F(UserFileRuleTest, AFileThatReadsAgainMayBeSavedAgain) {
    ASSERT_TRUE(createDirectories(file));
    setAtomicRenameForTesting([](const char*, const char*) {
        errno = EACCES;
        return -1;
    });
    EXPECT_FALSE(readUserArray(file));
    setAtomicRenameForTesting(nullptr);
    EXPECT_TRUE(directoryExists(file));
    EXPECT_FALSE(writeUserPropertyList(file, Value(Array())));
    EXPECT_FALSE(keepUserPropertyList(file, Value(Array())));
    EXPECT_TRUE(directoryExists(file));
    EXPECT_TRUE(resets.empty());
    EXPECT_EQ(failures, std::vector<std::string>{file});
    ASSERT_TRUE(removeItem(file));
    EXPECT_FALSE(readUserArray(file));  // missing now
    EXPECT_TRUE(writeUserPropertyList(file, Value(Array())));
}

// A save finds what cannot be read in the file's place, never read this
// run: it is moved aside as a read moves it, the user told, and the save kept.
TEST_F(UserFileRuleTest, ASaveOverAFolderKeepsTheFolderAndTheSave) {
    ASSERT_TRUE(createDirectories(file));
    ASSERT_TRUE(writeFileAtomically(file + "/inside", std::string_view("kept")));
    EXPECT_TRUE(writeUserPropertyList(file, Value(kStored)));
    EXPECT_EQ(readUserArray(file), kStored);
    EXPECT_EQ(readFileText(file + ".damaged/inside"), "kept");
    EXPECT_EQ(copies, std::vector<std::string>{file + ".damaged"});
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(::symlink((file + ".gone").c_str(), (file + "2").c_str()), 0);
    EXPECT_TRUE(keepUserPropertyList(file + "2", Value(kStored)));
    finishBackgroundSaves();
    EXPECT_EQ(readUserArray(file + "2"), kStored);
    EXPECT_FALSE(fileExists(file + ".gone")) << "written through a dangling link";
    EXPECT_EQ(typeOf(file + "2.damaged"), S_IFLNK);
}

// A save of the bytes the file holds since they were read or written is no
// change: the file is not written again (the same inode, never replaced).
// Bytes that differ are written; so are the same bytes once something else
// replaced or removed the file, or a failed write left what it holds unknown.
TEST_F(UserFileRuleTest, TheSameBytesAgainAreNotWrittenAgain) {
    const auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    ASSERT_TRUE(writeUserPropertyList(file, Value(kStored)));
    const ino_t first = inode();
    EXPECT_TRUE(writeUserPropertyList(file, Value(kStored)));
    EXPECT_EQ(inode(), first) << "the same bytes written again";
    EXPECT_EQ(readUserArray(file), kStored);
    EXPECT_TRUE(writeUserPropertyList(file, Value(kStored)));
    EXPECT_EQ(inode(), first) << "the bytes read written again";

    EXPECT_TRUE(writeUserPropertyList(file, Value(Array())));
    EXPECT_NE(inode(), first) << "a change was not written";
    EXPECT_EQ(readUserArray(file), Array());

    // Replaced by another writer: what we wrote last is no longer there.
    ASSERT_TRUE(writeFileAtomically(file, *serializePropertyList(Value(kStored), PlistFormat::Xml)));
    EXPECT_TRUE(writeUserPropertyList(file, Value(Array())));
    EXPECT_EQ(readUserArray(file), Array());
    ASSERT_TRUE(removeItem(file));
    EXPECT_TRUE(writeUserPropertyList(file, Value(Array())));
    EXPECT_EQ(readUserArray(file), Array());

    // A failed write forgets: the next save of the same bytes writes.
    setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    EXPECT_FALSE(writeUserPropertyList(file, Value(kStored)));
    setAtomicRenameForTesting(nullptr);
    const ino_t kept = inode();
    EXPECT_TRUE(writeUserPropertyList(file, Value(kStored)));
    EXPECT_NE(inode(), kept);
    EXPECT_EQ(readUserArray(file), kStored);
}

// What the user changed is handed to the disk worker: the next read finds
// it without waiting for anything else; a burst of keeps leaves the last; a
// file that could not be read is refused at once and aloud, and a write the
// worker cannot make is told once.
TEST_F(UserFileRuleTest, AKeptChangeIsWhatTheNextReadFinds) {
    for (int days = 1; days <= 50; ++days)
        EXPECT_TRUE(keepUserPropertyList(file, Value(Array{Dictionary{{"name", "Birthday"}, {"days", days}}})));
    EXPECT_EQ(readUserArray(file), (Array{Dictionary{{"name", "Birthday"}, {"days", 50}}}));
    EXPECT_TRUE(failures.empty());

    const std::string folderInstead = file + ".folder";
    ASSERT_TRUE(createDirectories(folderInstead));
    setAtomicRenameForTesting([](const char*, const char*) {
        errno = EACCES;
        return -1;
    });
    EXPECT_FALSE(readUserArray(folderInstead));  // and it cannot be moved aside
    setAtomicRenameForTesting(nullptr);
    EXPECT_FALSE(keepUserPropertyList(folderInstead, Value(Array())));
    EXPECT_EQ(failures, std::vector<std::string>{folderInstead});

    // A file where the file's folder belongs: the worker's write fails.
    const std::string blocked = file + ".blocked";
    ASSERT_TRUE(writeFileAtomically(blocked, std::string_view("a file, not a folder")));
    EXPECT_TRUE(keepUserPropertyList(blocked + "/inside", Value(Array())));
    finishBackgroundSaves();
    EXPECT_EQ(failures, (std::vector<std::string>{folderInstead, blocked + "/inside"}));
}

// Mended: a file where a folder of the home belongs (Library/Preferences,
// Documents) made every file in it read as missing and every save fail,
// without a word at the start and with an alert for each file. The first
// read moves it aside whole and tells once, naming its copy; the files then
// start afresh and are saved. Should it not move, every save there fails,
// told once for the folder.
TEST_F(UserFileRuleTest, WhatStandsWhereAFolderBelongsIsSetAsideOnce) {
    ScopedHomeRoot home(folder.path());
    const std::string documents = folder.str() + "/Documents";
    ASSERT_TRUE(writeFileAtomically(documents, std::string_view("mine")));
    EXPECT_FALSE(readUserArray(documents + "/a.plist"));
    EXPECT_FALSE(readUserArray(documents + "/b.plist"));
    EXPECT_EQ(resets, std::vector<std::string>{documents});
    EXPECT_EQ(copies, std::vector<std::string>{documents + ".damaged"});
    EXPECT_EQ(readFileText(documents + ".damaged"), "mine");
    EXPECT_TRUE(writeUserPropertyList(documents + "/a.plist", Value(kStored)));
    EXPECT_EQ(readUserArray(documents + "/a.plist"), kStored);
    EXPECT_TRUE(failures.empty());

    // Another folder's place, taken by a dangling link that cannot move.
    const std::string preferences = folder.str() + "/Library/Preferences";
    ASSERT_TRUE(createDirectories(folder.str() + "/Library"));
    ASSERT_EQ(::symlink((preferences + ".gone").c_str(), preferences.c_str()), 0);
    setWriteFaultForTesting([&](const std::filesystem::path& p) {
        return p == preferences ? WriteFault::DiskFull : WriteFault::None;
    });
    EXPECT_FALSE(readUserDictionary(preferences + "/zorvex.plist"));
    EXPECT_FALSE(writeUserPropertyList(preferences + "/zorvex.plist", Value(Dictionary())));
    EXPECT_TRUE(keepUserPropertyList(preferences + "/other.plist", Value(Dictionary())));  // handed over, then fails
    finishBackgroundSaves();
    setWriteFaultForTesting({});
    EXPECT_EQ(failures, std::vector<std::string>{preferences});
    EXPECT_EQ(typeOf(preferences), S_IFLNK);
    EXPECT_EQ(resets.size(), 1u);
}

// A file the program remakes itself is used when it reads, through a link
// the user put there too; anything else is moved aside whole, nothing
// written through a link or deleted.
TEST(ManagedFileTest, OnlyWhatReadsIsKept) {
    TemporaryFolder folder("zorvex-managed");
    const std::string path = folder.str() + "/stamp";
    const auto fourBytes = [](std::span<const std::uint8_t> bytes) { return bytes.size() == 4; };
    EXPECT_FALSE(keepOnlySoundManagedFile(path, fourBytes));  // nothing there
    EXPECT_FALSE(fileExists(path + ".damaged"));

    ASSERT_TRUE(writeFileAtomically(path, std::string_view("abcd")));
    EXPECT_TRUE(keepOnlySoundManagedFile(path, fourBytes));
    EXPECT_EQ(readFileText(path), "abcd");

    ASSERT_TRUE(writeFileAtomically(path, std::string_view("ab")));
    EXPECT_FALSE(keepOnlySoundManagedFile(path, fourBytes));
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(readFileText(path + ".damaged"), "ab");

    // A link to a sound file stays, and is read through.
    struct stat st {};
    const std::string elsewhere = folder.str() + "/elsewhere";
    ASSERT_TRUE(writeFileAtomically(elsewhere, std::string_view("wxyz")));
    ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
    EXPECT_TRUE(keepOnlySoundManagedFile(path, fourBytes));
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFileText(path), "wxyz");

    // A link to a file that does not read is moved aside as a link; its
    // file is untouched.
    ASSERT_TRUE(writeFileAtomically(elsewhere, std::string_view("wx")));
    EXPECT_FALSE(keepOnlySoundManagedFile(path, fourBytes));
    EXPECT_FALSE(fileExists(path));
    ASSERT_EQ(::lstat((path + ".damaged-2").c_str(), &st), 0);  // beside the first copy
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFileText(elsewhere), "wx");

    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    EXPECT_FALSE(keepOnlySoundManagedFile(path, fourBytes));  // never opened for reading
    ASSERT_EQ(::lstat((path + ".damaged-3").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(readFileText(path + ".damaged"), "ab");
}

}  // namespace
