#include "foundation/image.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <jpeglib.h>

#include <cstdio>

#include "foundation/file_system.h"
#include "foundation/folders.h"

using namespace foundation;

namespace {

// Writes a PNG of one colour (0xAARRGGBB, premultiplied) through Cairo.
void writePng(const std::string& path, int w, int h, std::uint32_t argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data[y * stride + x] = argb;
    cairo_surface_mark_dirty(s);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

// A PNG whose pixel (x, y) has red = x and green = y, so crops can be checked.
void writeGradientPng(const std::string& path, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data[y * stride + x] = (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8);
    cairo_surface_mark_dirty(s);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

void writeJpeg(const std::string& path, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_stdio_dest(&info, out);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

constexpr std::uint32_t kPlain = 0xFF0000FF;   // blue
constexpr std::uint32_t kRetina = 0xFF00FF00;  // green
constexpr std::uint32_t kTall = 0xFFFF0000;    // red

constexpr ScreenMetrics kShort2x{2, 320, 480};
constexpr ScreenMetrics kTall2x{2, 320, 568};
constexpr ScreenMetrics kScale1{1, 320, 480};

struct VariantCase {
    bool plain, retina, tall;
    ScreenMetrics screen;
    std::optional<std::uint32_t> colour;  // which file loaded, or none
    double scale;
};

void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << (c.plain ? "plain " : "") << (c.retina ? "@2x " : "") << (c.tall ? "568h " : "")
        << "on " << c.screen.widthPoints << "x" << c.screen.heightPoints << "@" << c.screen.scale;
}

class ImageVariantTest : public ::testing::TestWithParam<VariantCase> {
protected:
    TemporaryFolder folder;
};

TEST_P(ImageVariantTest, PicksTheScreensVariant) {
    const VariantCase& c = GetParam();
    const std::string base = folder.str() + "/key.png";
    if (c.plain) writePng(base, 4, 4, kPlain);
    if (c.retina) writePng(folder.str() + "/key@2x.png", 8, 8, kRetina);
    if (c.tall) writePng(folder.str() + "/key-568h@2x.png", 8, 8, kTall);
    auto image = Image::imageImmediateLoadWithContentsOfFile(base, c.screen);
    ASSERT_EQ(image.has_value(), c.colour.has_value());
    if (!image) return;
    EXPECT_EQ(image->pixel(0, 0), *c.colour);
    EXPECT_EQ(image->scale(), c.scale);
    EXPECT_EQ(image->pointWidth(), image->pixelWidth() / c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageVariantTest,
    ::testing::Values(
        //          plain  @2x    568h   screen   loads          scale
        VariantCase{true, true, true, kTall2x, kTall, 2},
        VariantCase{true, true, false, kTall2x, kRetina, 2},  // only @2x: it loads
        VariantCase{true, false, false, kTall2x, kPlain, 1},  // neither: the plain file
        VariantCase{false, false, true, kTall2x, kTall, 2},
        VariantCase{true, true, true, kShort2x, kRetina, 2},  // 568h only on the tall screen
        VariantCase{true, false, true, kShort2x, kPlain, 1},
        VariantCase{true, true, true, kScale1, kPlain, 1},    // variants only at scale 2
        VariantCase{false, true, false, kScale1, std::nullopt, 1},
        VariantCase{false, false, false, kTall2x, std::nullopt, 1}));

TEST(ImageTest, DamagedTallVariantFallsBackButDamagedRetinaDoesNot) {
    TemporaryFolder folder;
    const std::string base = folder.str() + "/bg.png";
    writePng(base, 2, 2, kPlain);
    writePng(folder.str() + "/bg@2x.png", 4, 4, kRetina);
    writeFileAtomically(folder.str() + "/bg-568h@2x.png", std::string_view("not a png"));
    EXPECT_EQ(Image::imageImmediateLoadWithContentsOfFile(base, kTall2x)->pixel(0, 0), kRetina);
    writeFileAtomically(folder.str() + "/bg@2x.png", std::string_view("\x89PNG\r\n\x1a\n broken"));
    // The @2x file exists, so it is the one chosen; it does not load.
    EXPECT_FALSE(Image::imageImmediateLoadWithContentsOfFile(base, kShort2x));
}

TEST(ImageTest, DecodesPngWithAlphaPremultiplied) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/half.png";
    writePng(path, 3, 2, 0x80800000);  // half-transparent red, premultiplied
    auto image = Image::decodeFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 3);
    EXPECT_EQ(image->pixelHeight(), 2);
    EXPECT_EQ(image->pixel(2, 1), 0x80800000u);
}

TEST(ImageTest, DecodesJpegIntoOpaqueArgb) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/photo.jpg";
    writeJpeg(path, 5, 3, 200, 100, 50);
    auto image = Image::decodeFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 5);
    EXPECT_EQ(image->pixelHeight(), 3);
    const std::uint32_t p = image->pixel(4, 2);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(int(p & 0xFF), 50, 3);
}

TEST(ImageTest, DamagedOrForeignDataDecodesToNothing) {
    TemporaryFolder folder;
    const std::string png = folder.str() + "/a.png";
    const std::string jpg = folder.str() + "/a.jpg";
    writePng(png, 16, 16, kPlain);
    writeJpeg(jpg, 16, 16, 1, 2, 3);
    for (const auto& path : {png, jpg}) {
        auto bytes = *readFileBytes(path);
        for (std::size_t n = 0; n < bytes.size(); n += 7) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
            (void)Image::decode(cut);  // must not crash; may or may not decode
        }
    }
    EXPECT_FALSE(Image::decode(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_FALSE(Image::decode({}));
    EXPECT_FALSE(Image::decodeFile(folder.str() + "/missing.png"));
    // A header that claims an enormous image is refused before decoding.
    std::vector<std::uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                      'I', 'H', 'D', 'R', 0, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_FALSE(Image::decode(huge));
}

TEST(ImageTest, CropInPointsCutsScaleTimesThePixels) {
    TemporaryFolder folder;
    const std::string path = folder.str() + "/strip@2x.png";
    writeGradientPng(path, 100, 60);
    auto strip = Image::decodeFile(path);
    ASSERT_TRUE(strip);
    Image retina(strip->pixelWidth(), strip->pixelHeight(), strip->pixels(), 2);
    auto key = retina.croppedImage({10, 5, 20, 15});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->pixelWidth(), 40);
    EXPECT_EQ(key->pixelHeight(), 30);
    EXPECT_EQ(key->scale(), 2);
    EXPECT_EQ(key->pixel(0, 0), 0xFF000000u | (20u << 16) | (10u << 8));
    EXPECT_EQ(key->pixel(39, 29), 0xFF000000u | (59u << 16) | (39u << 8));
}

TEST(ImageTest, CropEdgeCases) {
    Image image(10, 10, std::vector<std::uint32_t>(100, 0xFFFFFFFF), 2);
    EXPECT_FALSE(image.croppedImage({3, 3, 0, 0}));        // zero size: nothing
    EXPECT_FALSE(image.croppedImage({20, 20, 5, 5}));      // outside the image
    auto clipped = image.croppedImage({3, 3, 10, 10});     // clipped at the edge
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->pixelWidth(), 4);
    EXPECT_FALSE(image.croppedImage({0, 0, 2, 0}));        // no rows to cut
    auto pixelCrop = CropImage(image, {1, 1, 3, 2});       // pixel grid, no scaling
    ASSERT_TRUE(pixelCrop);
    EXPECT_EQ(pixelCrop->pixelWidth(), 3);
    EXPECT_EQ(pixelCrop->pixelHeight(), 2);
    EXPECT_EQ(pixelCrop->scale(), 1);
    EXPECT_FALSE(CropImage(Image(), {0, 0, 1, 1}));
}

TEST(ImageTest, InsertBeforeExtension) {
    EXPECT_EQ(insertBeforeExtension("a/b/key.png", "@2x"), "a/b/key@2x.png");
    EXPECT_EQ(insertBeforeExtension("a.b/key", "@2x"), "a.b/key@2x");
    EXPECT_EQ(insertBeforeExtension("dir/.hidden", "@2x"), "dir/.hidden@2x");
    EXPECT_EQ(insertBeforeExtension("key.tar.png", "-568h@2x"), "key.tar-568h@2x.png");
}

TEST(ImageTest, ImageWithWrongPixelCountIsEmpty) {
    EXPECT_TRUE(Image(2, 2, std::vector<std::uint32_t>(3)).empty());
    EXPECT_TRUE(Image(-1, 2, {}).empty());
}

}  // namespace
