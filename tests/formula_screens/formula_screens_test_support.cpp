/*
 * Gives list tests a fixture with fixed text metrics and fresh start-up values, plus helpers for
 * flat pictures and a snapshot folder. The home and the metrics are members, so both are in force
 * before the constructor's body resets the module state and runs initApplication.
 */
#include "formula_screens_test_support.h"

#include <cstdlib>
#include <vector>

#include "library/module_state.h"
#include "library/start_up.h"

namespace formula_screens_test {

ScreensTest::ScreensTest(double advance, double lineSpacing) : metrics(advance, lineSpacing) {
    resetFormulaModuleState();
    // The list font and the size table come from the module's own start-up,
    // measured with the fixed metrics installed above.
    initApplication();
}

ScreensTest::~ScreensTest() { resetFormulaModuleState(); }

void WritePicture(const std::filesystem::path& path, int width, int height, std::uint32_t argb) {
    std::filesystem::create_directories(path.parent_path());
    const std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height, argb);
    // One 32-bit value per pixel makes a row width * 4 bytes: 64 for a picture 16 pixels wide.
    const gfx::Image picture =
        gfx::Image::fromARGB32(width, height, width * 4, reinterpret_cast<const std::uint8_t*>(pixels.data()));
    ASSERT_TRUE(picture.writePng(path.string())) << path;
}

std::string SnapshotFolder() {
    const char* chosen = std::getenv("ZORVEX_SNAPSHOT_DIR");
    std::filesystem::path folder =
        chosen ? chosen : std::filesystem::temp_directory_path() / "zorvex-formula-screens-snapshots";
    std::filesystem::create_directories(folder);
    return folder.string();
}

}  // namespace formula_screens_test
