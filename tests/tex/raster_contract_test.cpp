// The bitmap contract the views rely on: layout of the bits, ownership, and
// failures that leave the caller's out-parameters alone.
#include <gtest/gtest.h>

#include <string>

#include "raster_test_support.h"
#include "tex/tex.h"

namespace {

class RasterContract : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MathFontAvailable()) GTEST_SKIP() << "no OpenType math font installed";
    }
};

// A framed empty box is drawn as four rules, so its ink spans exactly the
// box; a negative space inside tunes its width to the pixel.
Rendered FramedBoxOfInkWidth(int wanted) {
    for (int tenths = -60; tenths <= 60; ++tenths) {
        const std::string text = "\\normalsize \\fbox{\\hspace{" + std::to_string(tenths / 10.0) + "}}";
        Rendered rendered = Render(text);
        if (rendered.ok() && rendered.inkWidth() == wanted) return rendered;
    }
    return {};
}

TEST_F(RasterContract, TenPixelPictureIsWidenedToSixteenCentredLeastSignificantBitFirst) {
    const Rendered box = FramedBoxOfInkWidth(10);
    ASSERT_TRUE(box.ok()) << "no framed box came out 10 pixels wide";
    EXPECT_EQ(box.width, 16);
    EXPECT_EQ(box.bits.size(), static_cast<std::size_t>(2 * box.height));  // 2 bytes a row
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.right, 12);
    // The top rule covers columns 3..12: bits 3-7 of byte 0 and 0-4 of byte 1.
    EXPECT_EQ(box.bits[0], 0xF8);
    EXPECT_EQ(box.bits[1], 0x1F);
    // A middle row has only the side rules: column 3 and column 12.
    const int middle = box.height / 2;
    EXPECT_EQ(box.bits[static_cast<std::size_t>(2 * middle)], 0x08);
    EXPECT_EQ(box.bits[static_cast<std::size_t>(2 * middle + 1)], 0x10);
}

TEST_F(RasterContract, EveryBitmapIsAWholeNumberOfBytesWide) {
    for (const char* text : {"\\normalsize x", "\\normalsize 1", "\\tiny -", "\\Huge \\frac{1}{2}", "\\normalsize .",
                             "\\large \\sum_{k=1}^{n}k", "\\normalsize |"}) {
        SCOPED_TRACE(text);
        const Rendered rendered = Render(text);
        ASSERT_TRUE(rendered.ok());
        EXPECT_EQ(rendered.width % 8, 0);
        EXPECT_GT(rendered.height, 0);
        EXPECT_EQ(rendered.bits.size(), static_cast<std::size_t>(rendered.width / 8 * rendered.height));
        // Widening adds less than a byte, and the room a formula keeps beside
        // its ink (a fraction's or a slanted letter's) is small.
        EXPECT_LE(rendered.left, 10);
        EXPECT_LE(rendered.width - 1 - rendered.right, 10);
    }
}

// Views read every row as width / 8 bytes, so a picture one pixel high is
// widened like any other; left narrow, its last pixels would never be drawn.
TEST_F(RasterContract, OnePixelHighPicturesAreWidenedToo) {
    const Rendered dots = Render("\\tiny ..........");
    ASSERT_TRUE(dots.ok());
    ASSERT_EQ(dots.height, 1);
    EXPECT_EQ(dots.width % 8, 0);
    EXPECT_EQ(dots.bits.size(), static_cast<std::size_t>(dots.width / 8));
    EXPECT_EQ(dots.inkCount(), 10);
}

TEST_F(RasterContract, TextsWithNothingToDrawLeaveTheOutputsUntouched) {
    for (const char* text : {"", "   ", "\\normalsize ", "\\normalsize {}", "{ }", "\\hspace{20}", "\\text{   }",
                             "\\displaystyle", "\\Huge \\\\ \\\\"}) {
        SCOPED_TRACE(text);
        int width = -7, height = -9;
        TexRaster* raster = reinterpret_cast<TexRaster*>(0x1234);
        EXPECT_EQ(RasterizeLatex(text, "tmp.gif", &width, &height, &raster), kTexNothingToDraw);
        EXPECT_EQ(width, -7);
        EXPECT_EQ(height, -9);
        EXPECT_EQ(raster, reinterpret_cast<TexRaster*>(0x1234));
    }
}

TEST_F(RasterContract, MissingArgumentsAreRefusedWithoutTouchingTheOthers) {
    int width = -1, height = -1;
    TexRaster* raster = nullptr;
    EXPECT_EQ(RasterizeLatex(nullptr, "tmp.gif", &width, &height, &raster), kTexBadArgument);
    EXPECT_EQ(RasterizeLatex("x", "tmp.gif", nullptr, &height, &raster), kTexBadArgument);
    EXPECT_EQ(RasterizeLatex("x", "tmp.gif", &width, nullptr, &raster), kTexBadArgument);
    EXPECT_EQ(RasterizeLatex("x", "tmp.gif", &width, &height, nullptr), kTexBadArgument);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(raster, nullptr);
    // The file name is never used, so none is needed.
    ASSERT_EQ(RasterizeLatex("x", nullptr, &width, &height, &raster), kTexOk);
    FreeRaster(raster);
}

TEST_F(RasterContract, FreeRasterAcceptsNoneAndReturnsOne) {
    EXPECT_EQ(FreeRaster(nullptr), 1);
    EXPECT_EQ(RasterPixels(nullptr), nullptr);
    EXPECT_EQ(RasterSmoothPixels(nullptr), nullptr);
    int width = 0, height = 0;
    TexRaster* raster = nullptr;
    ASSERT_EQ(RasterizeLatex("\\normalsize x+1", "tmp.gif", &width, &height, &raster), kTexOk);
    EXPECT_NE(RasterPixels(raster), nullptr);
    EXPECT_EQ(FreeRaster(raster), 1);
}

TEST_F(RasterContract, SmoothPictureHasTwiceTheSizeAndTheSamePlacement) {
    int width = 0, height = 0;
    TexRaster* raster = nullptr;
    ASSERT_EQ(RasterizeLatex("\\normalsize {(1+x)}^{2}+\\frac{1}{2}\\sqrt{3}", "tmp.gif", &width, &height, &raster),
              kTexOk);
    const unsigned char* bits = RasterPixels(raster);
    const unsigned char* smooth = RasterSmoothPixels(raster);
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(RasterSmoothPixels(raster), smooth);  // painted once, then kept
    // Nearly every inked pixel of the bitmap has coverage in its 2x2 block of
    // the smooth picture, give or take a pixel of hinting.
    int inked = 0, matched = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!((bits[y * (width / 8) + x / 8] >> (x % 8)) & 1)) continue;
            ++inked;
            bool covered = false;
            for (int sy = std::max(0, 2 * y - 1); sy <= std::min(2 * height - 1, 2 * y + 2); ++sy) {
                for (int sx = std::max(0, 2 * x - 1); sx <= std::min(2 * width - 1, 2 * x + 2); ++sx) {
                    covered = covered || smooth[sy * 2 * width + sx] > 0;
                }
            }
            matched += covered ? 1 : 0;
        }
    }
    ASSERT_GT(inked, 50);
    EXPECT_GE(matched * 100, inked * 97);
    FreeRaster(raster);
}

TEST_F(RasterContract, OnlyTheFirst32767BytesAreRead) {
    const std::string limit(static_cast<std::size_t>(kTexMaxTextBytes), '1');
    const Rendered atLimit = Render(limit);
    const Rendered beyond = Render(limit + std::string(5000, '2') + "\\frac{1}{2}");
    ASSERT_TRUE(atLimit.ok());
    ASSERT_TRUE(beyond.ok());
    EXPECT_EQ(beyond.width, atLimit.width);
    EXPECT_EQ(beyond.height, atLimit.height);
    EXPECT_EQ(beyond.bits, atLimit.bits);
}

TEST_F(RasterContract, NestingUpToTheLimitRendersAndOneLevelMoreFailsCleanly) {
    struct Nest {
        const char* name;
        std::string open;
        std::string close;
    };
    const Nest nests[] = {
        {"braces", "{", "}"},
        {"fractions", "\\frac{1}{", "}"},
        {"roots", "\\sqrt{", "}"},
        {"delimiters", "\\left( ", " \\right)"},
        {"text", "\\text{", "}"},
        {"superscripts", "x^{", "}"},
    };
    for (const Nest& nest : nests) {
        SCOPED_TRACE(nest.name);
        const auto nested = [&](int levels) {
            std::string text = "\\normalsize ";
            for (int i = 0; i < levels; ++i) text += nest.open;
            text += "x";
            for (int i = 0; i < levels; ++i) text += nest.close;
            return text;
        };
        EXPECT_TRUE(Render(nested(kTexMaxNesting)).ok());
        int width = -3, height = -4;
        TexRaster* raster = nullptr;
        EXPECT_EQ(RasterizeLatex(nested(kTexMaxNesting + 1).c_str(), "tmp.gif", &width, &height, &raster), kTexTooDeep);
        EXPECT_EQ(width, -3);
        EXPECT_EQ(height, -4);
        EXPECT_EQ(raster, nullptr);
    }
}

TEST_F(RasterContract, ArgumentsWithoutBracesCountAsNesting) {
    std::string roots;
    for (int i = 0; i < 200; ++i) roots += "\\sqrt";
    EXPECT_EQ(Render(roots + "x").status, kTexTooDeep);
    std::string fractions;
    for (int i = 0; i < 200; ++i) fractions += "\\frac1";
    EXPECT_EQ(Render(fractions + "2").status, kTexTooDeep);
}

TEST_F(RasterContract, LongChainsOfScriptsCountAsNesting) {
    std::string chain = "x";
    for (int i = 0; i < 200; ++i) chain += "^2";
    EXPECT_EQ(Render(chain).status, kTexTooDeep);
    EXPECT_TRUE(Render("{2}^{{3}}^{2}").ok());
}

TEST_F(RasterContract, HugePicturesAreRefused) {
    // 32 kB of lines at the largest size would need gigabytes of bitmap.
    std::string lines = "\\Huge ";
    while (lines.size() < static_cast<std::size_t>(kTexMaxTextBytes) - 8) lines += "\\hspace{2000}W\\\\";
    int width = -1, height = -1;
    TexRaster* raster = nullptr;
    EXPECT_EQ(RasterizeLatex(lines.c_str(), "tmp.gif", &width, &height, &raster), kTexTooLarge);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(raster, nullptr);
}

}  // namespace

TEST(TexCommandQuery, AnswersForLetterCommandsOnly) {
    struct Case {
        const char* name;
        int known;
    } cases[] = {{"frac", 1}, {"Omega", 1}, {"cdot", 1}, {"sqrt", 1}, {"text", 1},
                 {"notacommand", 0}, {"", 0}, {"Frac", 0}};
    for (const Case& c : cases) EXPECT_EQ(TexKnowsCommand(c.name), c.known) << c.name;
    EXPECT_EQ(TexKnowsCommand(nullptr), 0);
}
