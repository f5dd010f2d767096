#include "golden.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "source_tree.h"

namespace testing_support {

namespace {

// Each suite that uses this helper keeps its goldens in a golden/ folder
// beside its sources; its build names that folder relative to the source
// tree (ZORVEX_GOLDEN_DIR), so the test finds it from any folder.
std::filesystem::path goldenDir() {
    return SourcePath(ZORVEX_GOLDEN_DIR);
}

// A picture that does not match is left where the test program was built,
// beside its other products, never in the system's temporary folder.
std::filesystem::path failedPictureDir() {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "failed-pictures";
    std::filesystem::create_directories(folder, error);
    return folder;
}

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
    std::filesystem::path out = failedPictureDir() / (name + "-actual.png");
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
