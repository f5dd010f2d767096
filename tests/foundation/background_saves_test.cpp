#include "foundation/background_saves.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/file_system.h"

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

}  // namespace
