// Opening the sound device where there may be none (this machine, CI).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/backend.h"
#include "foundation/file_system.h"

namespace audio {
namespace {

// What the process writes on stderr while `work` runs.
template <class Work>
std::string stderrOf(Work work) {
    foundation::TemporaryFolder folder;
    const std::string file = folder.str() + "/stderr.txt";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* capture = std::fopen(file.c_str(), "w");
    if (saved < 0 || !capture) return "cannot capture stderr";
    dup2(fileno(capture), STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(capture);
    return foundation::readFileText(file).value_or("");
}

// Mended: without a sound card, ALSA's library printed eight lines of its
// own before the application said there was no device.
TEST(DeviceBackend, OpeningTheDevicePrintsNothingOfItsOwn) {
    // ALSA itself, whatever driver an earlier test chose: that is the library
    // that talks (where it is missing, SDL fails quietly).
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::string why;
    std::shared_ptr<Backend> device;
    const std::string printed = stderrOf([&] { device = openDeviceBackend(&why); });
    device.reset();
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(printed, "") << printed;
    // Either a device, or a reason for the one line the caller prints.
    EXPECT_TRUE(device != nullptr || !why.empty());
}

}  // namespace
}  // namespace audio
