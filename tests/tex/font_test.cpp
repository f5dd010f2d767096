// Finding and opening the math font, and failing cleanly without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "font_locator.h"
#include "math_font.h"
#include "rasterizer.h"
#include "source_tree.h"

namespace {

// Tests run in their source folder.
const std::string kThisFile = testing_support::SourcePath("tests/tex/font_test.cpp");

// The same file serves as override and as candidate and is expected twice, so duplicates are kept.
TEST(MathFontLocation, OverrideComesFirstAndUnreadablePathsAreSkipped) {
    const std::string existing = kThisFile;
    const char* const candidates[] = {"/nonexistent/a.otf", existing.c_str(), "/"};
    const std::vector<std::string> found = tex::MathFontCandidates(existing.c_str(), candidates);
    ASSERT_EQ(found.size(), 2u);  // a folder is no font file
    EXPECT_EQ(found[0], existing);
    EXPECT_EQ(found[1], existing);
    // An override that cannot be read is dropped like any other path, while a null or empty one
    // counts as none given.
    EXPECT_TRUE(tex::MathFontCandidates("/nonexistent/override.otf", {}).empty());
    EXPECT_TRUE(tex::MathFontCandidates(nullptr, {}).empty());
    EXPECT_TRUE(tex::MathFontCandidates("", {}).empty());
}

TEST(MathFontLocation, FilesThatAreNoMathFontAreRejected) {
    // A source file is no font; a text font has no MATH table.
    EXPECT_EQ(tex::MathFont::OpenFirstUsable({kThisFile}), nullptr);
    // The expectation does not need this font installed, since a file that is not there yields no
    // font either.
    EXPECT_EQ(tex::MathFont::OpenFirstUsable({"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}),
              nullptr);
    EXPECT_EQ(tex::MathFont::OpenFirstUsable({}), nullptr);
}

// A rasterizer made without a font is still an object to call; the failure shows up only in the
// status. The -1 values could not be real sizes, so any write would be noticed.
TEST(MathFontLocation, WithoutAFontEveryCallFailsAndLeavesTheOutputsAlone) {
    auto rasterizer = tex::Rasterizer::Create(nullptr);
    int width = -1, height = -1;
    TexRaster* raster = nullptr;
    EXPECT_EQ(rasterizer->rasterize("\\normalsize x", &width, &height, &raster), kTexNoFont);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(raster, nullptr);
}

TEST(MathFontLocation, EveryInstalledDebianMathFontTypesets) {
    int usable = 0;
    for (const char* path : tex::DefaultMathFontPaths()) {
        // Each path is passed on its own, since OpenFirstUsable given the whole list could stop at
        // the first good font and leave the others untried.
        const std::vector<std::string> found = tex::MathFontCandidates(nullptr, std::span<const char* const>(&path, 1));
        if (found.empty()) continue;
        SCOPED_TRACE(path);
        auto rasterizer = tex::Rasterizer::Create(tex::MathFont::OpenFirstUsable(found));
        // The file exists at this point, so failing to open it is an error and not a reason to
        // skip.
        ASSERT_NE(rasterizer->font(), nullptr);
        int width = 0, height = 0;
        TexRaster* raster = nullptr;
        ASSERT_EQ(rasterizer->rasterize("\\normalsize \\left( \\frac{1}{2} \\right)+\\sqrt{x}+\\displaystyle\\sum_{k=1}^{10}k",
                                        &width, &height, &raster),
                  kTexOk);
        // The raster's fields must be read before FreeRaster.
        EXPECT_EQ(raster->missing, 0);
        EXPECT_GT(width, 40);
        FreeRaster(raster);
        ++usable;
    }
    // Paths that are not installed were passed over silently; with none left, the test has proved
    // nothing and says so.
    if (usable == 0) GTEST_SKIP() << "no OpenType math font installed";
}

}  // namespace
