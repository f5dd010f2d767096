// Which libraries a start loads. A headless start (and a window that has not
// played a sound yet) needs neither the window system's libraries nor the
// sound libraries, nor the unit converter's database and the HTML reader of
// its online quotes; they come with their first use. Its own
// program: what a process has mapped only grows, and no other test may have
// opened a window or played a sound before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/app_runner.h"
#include "shell/audio_fx.h"

namespace {

// Libraries a start does not need, each with what it brings along: SDL2
// (displays, sound servers), libsndfile (codecs), libxml2 (compression), and
// SQLite (the unit converter's database).
const char* const kNotNeededAtStart[] = {
    "libSDL2",  "libsndfile", "libFLAC",           "libvorbis",    "libopus",  "libmpg123",
    "libpulse", "libasound",  "libwayland-client", "libxkbcommon", "libdecor", "libxml2",
    "liblzma",  "libsqlite3"};

// Those of `names` the process has mapped, in the order given.
std::vector<std::string> mappedOf(const std::vector<std::string>& names) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::vector<bool> seen(names.size(), false);
    while (std::getline(maps, line))
        for (size_t i = 0; i < names.size(); ++i)
            if (line.find("/" + names[i]) != std::string::npos) seen[i] = true;
    std::vector<std::string> found;
    for (size_t i = 0; i < names.size(); ++i)
        if (seen[i]) found.push_back(names[i]);
    return found;
}

TEST(StartLibrariesTest, LibrariesWaitForTheirFirstUse) {
    const std::vector<std::string> all(std::begin(kNotNeededAtStart), std::end(kNotNeededAtStart));
    foundation::TemporaryFolder folder("zorvex-start");
    foundation::ScopedHomeRoot home(folder.path() / "home");
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a sound device wherever the test runs

    // The program's own headless start, to its first frame.
    host::LaunchOptions options;
    options.headless = true;
    options.snapshotPath = (folder.path() / "first.png").string();
    ZorvexAppDelegate delegate;
    ASSERT_EQ(host::runApplication(options, delegate), 0);
    ASSERT_TRUE(std::filesystem::exists(options.snapshotPath));
    EXPECT_EQ(mappedOf(all), std::vector<std::string>{});

    // The key click, played for the first time: now the sound file is
    // decoded and the device opened.
    std::shared_ptr<AudioFX> click = AudioFX::initWithPath("Sounds/Sound 01.wav");
    ASSERT_TRUE(click);
    EXPECT_EQ(mappedOf({"libSDL2", "libsndfile"}), std::vector<std::string>{});
    click->play();
    EXPECT_EQ(mappedOf({"libSDL2", "libsndfile"}),
              (std::vector<std::string>{"libSDL2", "libsndfile"}));
    click->stop();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
