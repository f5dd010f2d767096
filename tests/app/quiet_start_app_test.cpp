// A start that changes nothing writes nothing: every file the program keeps
// in its home that a start and a quit rewrote must hold something new.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"

namespace {

// A file as the disk has it: which inode holds it, when it was last
// written, and its bytes.
struct Stamp {
    ino_t inode = 0;
    long long modified = 0;
    std::vector<std::uint8_t> bytes;
};

std::map<std::string, Stamp> filesUnder(const std::filesystem::path& home) {
    std::map<std::string, Stamp> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        out[std::filesystem::relative(entry.path(), home).string()] = {
            st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            foundation::readFileBytes(entry.path()).value_or(std::vector<std::uint8_t>())};
    }
    return out;
}

class QuietStartAppTest : public RealPagesAppTest {
protected:
    // A start on the home as it is, its first page shown, and a quit.
    void startShowAndQuit() {
        launch();
        settle();
        quitApp();
        foundation::finishBackgroundSaves();
    }
};

// Fault: a start on a home that already existed wrote settings.dat and
// skinSettings.dat three times each and the Basic page's memory file once,
// each the same bytes again. Only a file whose bytes changed is written:
// a start and a quit that change nothing leave every other file where it
// was (the same inode, never written).
TEST_F(QuietStartAppTest, AStartThatChangesNothingRewritesNoFile) {
    writeAllModulesOn();
    startShowAndQuit();
    // The first start made the files; the second may settle what the first
    // left to settle (a count of starts); the third changes nothing new.
    startShowAndQuit();
    const std::map<std::string, Stamp> before = filesUnder(home.path());
    ASSERT_TRUE(before.contains("Library/AppData/settings.dat"));
    ASSERT_TRUE(before.contains("Library/AppData/skinSettings.dat"));
    startShowAndQuit();
    const std::map<std::string, Stamp> after = filesUnder(home.path());
    for (const auto& [path, was] : before) {
        const auto now = after.find(path);
        if (now == after.end()) continue;
        const bool written = now->second.inode != was.inode || now->second.modified != was.modified;
        EXPECT_FALSE(written && now->second.bytes == was.bytes) << path << " written again with the same bytes";
    }
}

}  // namespace
