// The contact sheet against its golden image, with a small tolerance for
// differences in font hinting between FreeType versions.
#include "contact_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "raster_test_support.h"
#include "source_tree.h"

namespace {

// Built during static initialisation, which works because SourceRoot finds its folder on first
// call.
const std::string kGolden = testing_support::SourcePath("tests/tex/golden/contact_sheet.png");
// Share of pixels that may differ before the sheet counts as changed.
constexpr double kTolerance = 0.005;

TEST(ContactSheet, MatchesTheGoldenImage) {
    if (!MathFontAvailable()) GTEST_SKIP() << "no OpenType math font installed";
    const GrayImage sheet = BuildContactSheet();
    // If every snippet failed, only margins and gaps would remain, 8 + 16 + 16 + 8 = 48 pixels, so
    // this stops an empty sheet from becoming the golden image.
    ASSERT_GT(sheet.width, 100);
    const char* update = std::getenv("ZORVEX_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the file; the skip then ends the test before any
    // comparison.
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(WriteGrayImagePng(sheet, kGolden));
        GTEST_SKIP() << "golden image rewritten";
    }
    GrayImage golden;
    ASSERT_TRUE(ReadGrayImagePng(kGolden, golden)) << "missing " << kGolden << "; run with ZORVEX_UPDATE_GOLDEN=1";

    // Pixels outside the common area count as different.
    const long width = std::max(sheet.width, golden.width), height = std::max(sheet.height, golden.height);
    long different = 0;
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const bool inSheet = x < sheet.width && y < sheet.height;
            const bool inGolden = x < golden.width && y < golden.height;
            // A pixel outside an image reads as 0, which is white.
            const int a = inSheet ? sheet.pixels[static_cast<std::size_t>(y * sheet.width + x)] : 0;
            const int b = inGolden ? golden.pixels[static_cast<std::size_t>(y * golden.width + x)] : 0;
            // Both sides are reduced to ink or paper, so gray levels on the same side of the
            // threshold agree.
            if ((a > 127) != (b > 127)) ++different;
        }
    }
    const double share = static_cast<double>(different) / static_cast<double>(width * height);
    // On a sheet of 1000 x 600 pixels, more than 3000 must differ to fail.
    if (share > kTolerance) {
        const std::string actual = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                   "/tex_contact_sheet_actual.png";
        // The sheet is kept so that it can be looked at beside the golden image.
        WriteGrayImagePng(sheet, actual);
        ADD_FAILURE() << different << " pixels (" << share * 100 << "%) differ from " << kGolden << "; this run's sheet is "
                      << actual;
    }
}

}  // namespace
