#include "golden.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testing_support {

namespace {

// Each test runs in its own source folder (see zorvex_add_test), so the
// goldens of every suite that uses this helper sit beside its sources.
std::filesystem::path goldenDir() { return std::filesystem::current_path() / "golden"; }

int channel(uint32_t px, int shift) { return static_cast<int>((px >> shift) & 0xFF); }

}  // namespace

void expectMatchesGolden(const gfx::Image& actual, const std::string& name) {
    ASSERT_FALSE(actual.isNull()) << name << ": nothing rendered";
    std::filesystem::path golden = goldenDir() / (name + ".png");
    const char* update = std::getenv("ZORVEX_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(actual.writePng(golden.string())) << "cannot write " << golden;
        return;
    }
    gfx::Image expected = gfx::Image::fromPngFile(golden.string(), actual.scale());
    std::filesystem::path out = std::filesystem::temp_directory_path() / ("zorvex-" + name + "-actual.png");
    if (expected.isNull()) {
        actual.writePng(out.string());
        FAIL() << "no golden " << golden << "; the picture is in " << out
               << " (run with ZORVEX_UPDATE_GOLDEN=1 to accept it)";
    }
    ASSERT_EQ(expected.pixelWidth(), actual.pixelWidth()) << name;
    ASSERT_EQ(expected.pixelHeight(), actual.pixelHeight()) << name;
    long changed = 0;
    for (int y = 0; y < actual.pixelHeight(); ++y)
        for (int x = 0; x < actual.pixelWidth(); ++x) {
            uint32_t a = actual.pixel(x, y), e = expected.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                if (std::abs(channel(a, shift) - channel(e, shift)) > kPixelTolerance) {
                    ++changed;
                    break;
                }
        }
    double share = static_cast<double>(changed) / (actual.pixelWidth() * actual.pixelHeight());
    if (share > kChangedShare) actual.writePng(out.string());
    EXPECT_LE(share, kChangedShare) << name << ": " << changed << " pixels differ; the picture is in " << out;
}

}  // namespace testing_support
