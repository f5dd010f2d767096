#include "foundation/background_saves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/home_root_change.h"

using namespace foundation;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(BackgroundSaves, TheLastSaveOfEachFileWinsAndMissingFoldersAreMade) {
    TemporaryFolder folder;
    const std::string first = folder.str() + "/first.plist";
    const std::string second = folder.str() + "/new/folder/second.plist";
    for (int i = 0; i < 200; ++i) {
        saveFileInBackground(first, bytesOf("first " + std::to_string(i)));
        if (i % 50 == 0) saveFileInBackground(second, bytesOf("second " + std::to_string(i)));
    }
    finishBackgroundSaves();
    EXPECT_EQ(readFileText(first), "first 199");
    EXPECT_EQ(readFileText(second), "second 150");
    // A save that cannot be written leaves nothing half done and blocks no later one.
    const std::string blocked = first + "/inside.plist";  // a file stands where the folder should be
    saveFileInBackground(blocked, bytesOf("lost"));
    saveFileInBackground(first, bytesOf("after"));
    finishBackgroundSaves();
    EXPECT_FALSE(fileExists(blocked));
    EXPECT_EQ(readFileText(first), "after");
}

TEST(BackgroundSaves, FinishingWithNothingWaitingReturnsAtOnce) { finishBackgroundSaves(); }

// A test's home is removed when the test ends: a save of that home still on
// its way is written before the home is left, not afterwards, when it would
// make the removed folder again and leave it behind.
TEST(BackgroundSaves, ASaveOfAHomeIsWrittenBeforeTheHomeIsLeft) {
    static std::atomic<bool> leaving{false};
    static std::atomic<bool> left{false};
    static std::filesystem::path slowFile;
    whenHomeRootChanges([] { leaving = true; });  // kept for the process: touches statics only
    std::filesystem::path removedHome;
    {
        TemporaryFolder home;
        removedHome = home.path();
        slowFile = home.path() / "Library/AppData/history_string.plist";
        {
            ScopedHomeRoot useHome(home.path());
            leaving = false;
            left = false;
            // The save's rename waits until the home is being left (or has
            // been), and then takes its time, as a busy disk does.
            setAtomicRenameForTesting([](const char* from, const char* to) {
                if (slowFile == to) {
                    while (!leaving && !left) std::this_thread::yield();
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                return std::rename(from, to);
            });
            saveFileInBackground(slowFile, bytesOf("1+2=3"));
        }
        left = true;
        EXPECT_EQ(readFileText(slowFile.string()), "1+2=3");
        finishBackgroundSaves();
        setAtomicRenameForTesting({});
    }
    EXPECT_FALSE(std::filesystem::exists(removedHome));
}

}  // namespace
