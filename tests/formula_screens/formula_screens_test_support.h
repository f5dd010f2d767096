// Shared set-up of the formula screen tests: a private home, fixed text
// metrics (every character advance × size wide, lines lineSpacing × size
// high), the module's start-up values, and small fixture pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "graphics/text_metrics.h"
#include "library/start_up.h"
#include "ui/types.h"

namespace formula_screens_test {

// With the default metrics a character of the 16-point list font is 8 points
// wide and a line 20 points high.
class ScreensTest : public ::testing::Test {
protected:
    explicit ScreensTest(double advance = 0.5, double lineSpacing = 1.25);
    ~ScreensTest() override;

    foundation::TemporaryFolder home{"formula-screens"};
    foundation::ScopedHomeRoot useHome{home.path()};
    gfx::FixedTextMetrics metrics;
    gfx::ScopedTextMetrics useMetrics{metrics};
};

// A flat PNG of `width` by `height` pixels at `path` (folders made).
void WritePicture(const std::filesystem::path& path, int width, int height, std::uint32_t argb = 0xFF3A6EA5);

// Where snapshots go: $ZORVEX_SNAPSHOT_DIR or a folder under the temp folder.
std::string SnapshotFolder();

}  // namespace formula_screens_test
