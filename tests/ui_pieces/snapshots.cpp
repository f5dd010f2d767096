#include "snapshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace pieces_test {

namespace {

// A pixel counts as changed when a channel moves by more than this...
constexpr int kChannelSlack = 48;
// ...and the picture as changed when more than this share of pixels did.
constexpr double kChangedShare = 0.01;

// Tests run in their own source folder; the goldens sit beside them.
std::filesystem::path goldenFolder() { return std::filesystem::current_path() / "golden"; }

bool differs(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(d) > kChannelSlack) return true;
    }
    return false;
}

}  // namespace

void expectLooksLike(const gfx::Image& picture, const std::string& name) {
    ASSERT_FALSE(picture.isNull()) << name;
    const auto golden = goldenFolder() / (name + ".png");
    const auto actual = std::filesystem::temp_directory_path() / ("zorvex-" + name + ".png");
    const char* update = std::getenv("ZORVEX_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(picture.writePng(golden.string()));
        return;
    }
    const gfx::Image expected = gfx::Image::fromPngFile(golden.string(), picture.scale());
    if (expected.isNull()) {
        picture.writePng(actual.string());
        FAIL() << "no golden picture " << golden << "; this run's is " << actual;
    }
    ASSERT_EQ(expected.pixelWidth(), picture.pixelWidth()) << name;
    ASSERT_EQ(expected.pixelHeight(), picture.pixelHeight()) << name;
    long changed = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) changed += differs(picture.pixel(x, y), expected.pixel(x, y));
    const double share = static_cast<double>(changed) / (static_cast<double>(picture.pixelWidth()) * picture.pixelHeight());
    if (share > kChangedShare) picture.writePng(actual.string());
    EXPECT_LE(share, kChangedShare) << name << ": " << changed << " pixels changed; this run's picture is " << actual;
}

}  // namespace pieces_test
