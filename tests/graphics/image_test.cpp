#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "graphics/image.h"

namespace gfx {
namespace {

namespace fs = std::filesystem;

class ImageTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("zorvex_image_test_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // 10 x 10 points at scale 1: a red 3-point frame around a blue middle.
    static Image framed() {
        Bitmap b({10, 10}, 1);
        Context ctx(b);
        ctx.setFillColor(Color::red());
        ctx.fillRect({0, 0, 10, 10});
        ctx.setFillColor(Color::blue());
        ctx.fillRect({3, 3, 4, 4});
        return b.image();
    }
};

TEST_F(ImageTest, PngRoundTripAndBadFiles) {
    Image img = framed();
    std::string path = (dir / "framed.png").string();
    ASSERT_TRUE(img.writePng(path));
    Image back = Image::fromPngFile(path, 2);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), Size(5, 5));  // 10 pixels at scale 2
    EXPECT_EQ(back.pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(back.pixel(0, 0), 0xFFFF0000u);

    EXPECT_TRUE(Image::fromPngFile((dir / "missing.png").string()).isNull());
    std::ofstream((dir / "bad.png").string()) << "not a png";
    EXPECT_TRUE(Image::fromPngFile((dir / "bad.png").string()).isNull());
    EXPECT_TRUE(Image::fromPngFile(dir.string()).isNull());  // a folder
    EXPECT_FALSE(img.writePng((dir / "no" / "such" / "x.png").string()));
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(ImageTest, AWrittenPngReadsBackAsCairosOwnWriterWouldHaveIt) {
    // Every alpha, with colours spread under it; and an opaque picture, which
    // is written without alpha.
    std::vector<uint32_t> words;
    for (int y = 0; y < 4; ++y)
        for (int a = 0; a < 256; ++a) {
            const auto part = [&](int k) { return uint32_t(((a + 37 * y + k * 91) % 256) * a / 255); };
            words.push_back(uint32_t(a) << 24 | part(0) << 16 | part(1) << 8 | part(2));
        }
    const Image translucent =
        Image::fromARGB32(256, 4, 256 * 4, reinterpret_cast<const uint8_t*>(words.data()));
    for (const Image& picture : {translucent, framed()}) {
        const std::string ours = (dir / "ours.png").string(), cairos = (dir / "cairos.png").string();
        ASSERT_TRUE(picture.writePng(ours));
        ASSERT_EQ(cairo_surface_write_to_png(picture.cairoSurface(), cairos.c_str()), CAIRO_STATUS_SUCCESS);
        const Image a = Image::fromPngFile(ours), b = Image::fromPngFile(cairos);
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.pixelWidth(), b.pixelWidth());
        ASSERT_EQ(a.pixelHeight(), b.pixelHeight());
        int differing = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0) << picture.pixelWidth();
    }
}

TEST_F(ImageTest, FromPixelsRejectsBadDimensions) {
    std::vector<uint8_t> px(16, 0xFF);
    EXPECT_FALSE(Image::fromARGB32(2, 2, 8, px.data()).isNull());
    EXPECT_TRUE(Image::fromARGB32(0, 2, 8, px.data()).isNull());
    EXPECT_TRUE(Image::fromARGB32(2, 2, 4, px.data()).isNull());  // stride shorter than a row
    EXPECT_TRUE(Image::fromARGB32(2, 2, 8, nullptr).isNull());
}

TEST_F(ImageTest, CropIsInPointsTimesScale) {
    Bitmap b({10, 10}, 2);
    {
        Context ctx(b);
        ctx.setFillColor(Color::red());
        ctx.fillRect({5, 0, 5, 10});
    }
    Image right = b.image().cropped({5, 0, 5, 10});
    EXPECT_EQ(right.pixelWidth(), 10);
    EXPECT_EQ(right.size(), Size(5, 10));
    EXPECT_EQ(right.pixel(0, 0), 0xFFFF0000u);
    Image clipped = b.image().cropped({8, 8, 10, 10});  // runs off the picture
    EXPECT_EQ(clipped.size(), Size(2, 2));
    EXPECT_TRUE(b.image().cropped({20, 20, 5, 5}).isNull());
}

TEST_F(ImageTest, StretchableKeepsItsCaps) {
    Image img = framed().stretchable(3, 3);
    EXPECT_TRUE(img.isStretchable());
    Bitmap b({40, 20}, 1);
    {
        Context ctx(b);
        ctx.drawImage(img, Rect(0, 0, 40, 20));
    }
    // Corners and edges keep the 3-point red frame; the band stretches blue.
    EXPECT_EQ(b.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b.pixel(38, 18), 0xFFFF0000u);
    EXPECT_EQ(b.pixel(2, 10), 0xFFFF0000u);
    EXPECT_EQ(b.pixel(37, 10), 0xFFFF0000u);
    EXPECT_EQ(b.pixel(20, 10), 0xFF0000FFu);
    EXPECT_EQ(b.pixel(4, 4), 0xFF0000FFu);
    // Stretched plainly, the frame would grow with the picture.
    Bitmap plain({40, 20}, 1);
    {
        Context ctx(plain);
        ctx.drawImage(framed(), Rect(0, 0, 40, 20));
    }
    EXPECT_EQ(plain.pixel(8, 10), 0xFFFF0000u);
}

TEST_F(ImageTest, DrawAtPointUsesNaturalSizeInPoints) {
    Bitmap src({4, 4}, 2);
    src.clear(Color::green());
    Image img = src.image();  // 8 x 8 pixels, 4 x 4 points
    Bitmap b({10, 10}, 2);
    {
        Context ctx(b);
        ctx.drawImage(img, Point(1, 1));
    }
    EXPECT_EQ(b.pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(b.pixel(9, 9), 0xFF00FF00u);
    EXPECT_EQ(b.pixel(10, 10), 0u);
}

}  // namespace
}  // namespace gfx
