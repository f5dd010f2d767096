#include "foundation/image.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "source_tree.h"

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

// Writes 8-bit RGBA (or RGB) rows with straight alpha, as image editors save
// them, uncompressed, so the rows follow each other in the file.
void writeStraightPng(const std::string& path, int w, int h, bool alpha,
                      const std::function<std::array<std::uint8_t, 4>(int x, int y)>& colour) {
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_compression_level(png, 0);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * channels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto c = colour(x, y);
            std::copy_n(c.begin(), channels, row.begin() + x * channels);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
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

TEST(ImageTest, AStraightAlphaPngIsPremultipliedToTheNearestValue) {
    TemporaryFolder folder;
    const std::string rgba = folder.str() + "/rgba.png";
    const std::array<std::array<std::uint8_t, 4>, 5> colours = {{
        {200, 100, 50, 128},  // 200 * 128 / 255 = 100.4, 50.2, 25.1
        {128, 0, 0, 3},       // 128 * 3 / 255 = 1.51 rounds up
        {255, 255, 255, 1},   // 1 each
        {10, 20, 30, 0},      // nothing shows: all zero
        {7, 8, 9, 255},       // opaque: as it is
    }};
    writeStraightPng(rgba, 5, 2, true, [&](int x, int) { return colours[x]; });
    auto image = Image::decodeFile(rgba);
    ASSERT_TRUE(image);
    const std::uint32_t expected[] = {0x80643219, 0x03020000, 0x01010101, 0, 0xFF070809};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(image->pixel(x, 0), expected[x]) << x;
        EXPECT_EQ(image->pixel(x, 1), expected[x]) << x;
    }
    const std::string rgb = folder.str() + "/rgb.png";
    writeStraightPng(rgb, 2, 1, false, [](int x, int) { return std::array<std::uint8_t, 4>{1, 2, std::uint8_t(3 + x), 0}; });
    auto opaque = Image::decodeFile(rgb);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->pixel(0, 0), 0xFF010203u);
    EXPECT_EQ(opaque->pixel(1, 0), 0xFF010204u);
}

TEST(ImageTest, APngDecodesToCairosPixelsForEveryAlpha) {
    // Every alpha against a spread of colours, checked against Cairo's own loader.
    TemporaryFolder folder;
    const std::string path = folder.str() + "/alphas.png";
    writeStraightPng(path, 256, 8, true, [](int x, int y) {
        return std::array<std::uint8_t, 4>{std::uint8_t(37 * y + x), std::uint8_t(255 - x), std::uint8_t(y * 36),
                                           std::uint8_t(x)};
    });
    auto image = Image::decodeFile(path);
    ASSERT_TRUE(image);
    cairo_surface_t* cairo = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(cairo), CAIRO_STATUS_SUCCESS);
    const auto* data = cairo_image_surface_get_data(cairo);
    const int stride = cairo_image_surface_get_stride(cairo);
    int differing = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x) {
            std::uint32_t word;
            std::memcpy(&word, data + y * stride + x * 4, 4);
            differing += image->pixel(x, y) != word;
        }
    cairo_surface_destroy(cairo);
    EXPECT_EQ(differing, 0);
}

TEST(ImageTest, PartsOfAFileAreCutAsCroppedImageCutsThem) {
    TemporaryFolder folder;
    const std::string base = folder.str() + "/strip.png";
    // Only the @2x file: a scale-2 screen picks it and the parts have scale 2.
    writeStraightPng(insertBeforeExtension(base, "@2x"), 100, 60, true,
                     [](int x, int y) { return std::array<std::uint8_t, 4>{std::uint8_t(x), std::uint8_t(y), 9, 255}; });
    setScreenMetrics(kShort2x);
    const std::vector<Rect> parts = {{10, 5, 20, 15}, {0, 0, 1, 1}, {45, 25, 10, 10}, {60, 40, 5, 5}, {3, 3, 0, 0}};
    auto cut = Image::partsOfFile(base, parts);
    setScreenMetrics({});
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->size(), 5u);
    const auto& key = (*cut)[0];  // pixels 20..59 across, 10..39 down
    ASSERT_TRUE(key);
    EXPECT_EQ(key->pixelWidth(), 40);
    EXPECT_EQ(key->pixelHeight(), 30);
    EXPECT_EQ(key->scale(), 2);
    EXPECT_EQ(key->pixel(0, 0), 0xFF140A09u);
    EXPECT_EQ(key->pixel(39, 29), 0xFF3B2709u);
    ASSERT_TRUE((*cut)[1]);
    EXPECT_EQ((*cut)[1]->pixel(1, 1), 0xFF010109u);
    const auto& edge = (*cut)[2];  // clipped at the right and bottom edges: 90..99, 50..59
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->pixelWidth(), 10);
    EXPECT_EQ(edge->pixelHeight(), 10);
    EXPECT_EQ(edge->pixel(9, 9), 0xFF633B09u);
    EXPECT_FALSE((*cut)[3]);  // outside
    EXPECT_FALSE((*cut)[4]);  // no size
    EXPECT_FALSE(Image::partsOfFile(folder.str() + "/missing.png", parts));
}

TEST(ImageTest, PartsNeedOnlyTheRowsDownToTheLowestPart) {
    TemporaryFolder folder;
    const std::string whole = folder.str() + "/whole.png";
    writeStraightPng(whole, 64, 64, true,
                     [](int x, int y) { return std::array<std::uint8_t, 4>{std::uint8_t(x), std::uint8_t(y), 0, 255}; });
    // The file cut off after about half its rows: the picture as a whole is lost.
    auto bytes = *readFileBytes(whole);
    const std::string half = folder.str() + "/half.png";
    ASSERT_TRUE(writeFileAtomically(half, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size() / 2)));
    EXPECT_FALSE(Image::decodeFile(half));
    // Parts in the rows still there are cut; a part reaching into the lost rows is not.
    auto top = Image::partsOfFile(half, std::vector<Rect>{{0, 0, 8, 8}, {30, 10, 4, 4}});
    ASSERT_TRUE(top);
    ASSERT_TRUE((*top)[1]);
    EXPECT_EQ((*top)[1]->pixel(3, 3), 0xFF210D00u);
    EXPECT_FALSE(Image::partsOfFile(half, std::vector<Rect>{{0, 0, 8, 8}, {0, 56, 8, 8}}));
}

// Mended: a palette picture whose sPLT chunk claims 1.9 GB in a file of a
// few dozen bytes (the image fuzzer's find) made the reader reserve the
// claim: 9.8 s and 3.7 GB for one cached picture at a start. No chunk may
// claim more than a picture needs; such a file is refused at once, and a
// copy whose chunks do not lie whole within it is no whole picture.
TEST(ImageTest, AChunkClaimingMoreThanAPictureNeedsIsRefused) {
    const auto corpus = [](const char* name) {
        return *readFileBytes(testing_support::SourcePath(std::string("fuzz/image/corpus/") + name));
    };
    const auto claiming = corpus("splt_claims_gigabytes.png");
    EXPECT_FALSE(Image::decode(claiming));
    EXPECT_FALSE(Image::looksWhole(claiming));
    const auto whole = corpus("palette_6x4.png");
    EXPECT_TRUE(Image::decode(whole));
    EXPECT_TRUE(Image::looksWhole(whole));
    // Cut short, or a byte changed under its CRC: decoding may still take
    // the rows there are, but the copy is not whole.
    EXPECT_FALSE(Image::looksWhole(std::span(whole).first(whole.size() - 5)));
    auto changed = whole;
    changed[40] ^= 0xFF;
    EXPECT_FALSE(Image::looksWhole(changed));
    EXPECT_FALSE(Image::looksWhole(corpus("jpeg_start_only.jpg")));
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

TEST(ImageTest, AChangedByteInThePixelDataIsRefused) {
    // The zlib stream's checksum is not computed; each IDAT chunk's CRC
    // (ISO/IEC 15948, 5.3) must still refuse any byte changed in it.
    TemporaryFolder folder;
    const std::string path = folder.str() + "/gradient.png";
    writeGradientPng(path, 40, 30);
    const std::vector<std::uint8_t> bytes = *readFileBytes(path);
    ASSERT_TRUE(Image::decode(bytes));
    // Chunks: 4-byte length, 4-byte type, data, 4-byte CRC, after the 8-byte signature.
    std::size_t at = 8, dataStart = 0, dataLength = 0;
    while (at + 8 <= bytes.size()) {
        const std::size_t length = (std::size_t(bytes[at]) << 24) | (std::size_t(bytes[at + 1]) << 16) |
                                   (std::size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
            dataStart = at + 8;
            dataLength = length;
            break;
        }
        at += 12 + length;
    }
    ASSERT_GT(dataLength, 0u);
    int decoded = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        std::vector<std::uint8_t> changed = bytes;
        changed[dataStart + i] ^= 0x10;
        decoded += Image::decode(changed).has_value();
    }
    EXPECT_EQ(decoded, 0) << "of " << dataLength << " changed bytes";
}

// A picture loaded before is kept for the next load of its file; every way
// the file can change under the same name must still show its new content.
TEST(ImageTest, AFileChangedUnderItsNameLoadsAsItNowIs) {
    struct Change {
        const char* how;
        std::function<void(const std::string&)> change;
        std::optional<std::uint32_t> colour;  // nullopt: loads nothing
    };
    const std::uint32_t red = 0xFFFF0000, blue = 0xFF0000FF;
    const std::vector<Change> changes = {
        // Rewritten in place at once: same file, same size, same moment.
        {"rewritten in place", [&](const std::string& p) { writePng(p, 3, 3, blue); }, blue},
        {"replaced", [&](const std::string& p) {
             const std::string other = p + ".new";
             writePng(other, 3, 3, blue);
             std::filesystem::rename(other, p);
         }, blue},
        {"resized", [&](const std::string& p) { writePng(p, 5, 2, blue); }, blue},
        {"damaged", [](const std::string& p) { writeFileAtomically(p, std::string_view("\x89PNG\r\n\x1a\n broken")); },
         std::nullopt},
        {"removed", [](const std::string& p) { std::filesystem::remove(p); }, std::nullopt},
    };
    for (const Change& c : changes) {
        TemporaryFolder folder;
        const std::string path = folder.str() + "/box.png";
        writePng(path, 3, 3, red);
        for (int load = 0; load < 2; ++load) ASSERT_EQ(Image::decodeFile(path)->pixel(2, 2), red) << c.how;
        c.change(path);
        const auto now = Image::imageImmediateLoadWithContentsOfFile(path, kScale1);
        ASSERT_EQ(now.has_value(), c.colour.has_value()) << c.how;
        if (now) {
            EXPECT_EQ(now->pixel(now->pixelWidth() - 1, now->pixelHeight() - 1), *c.colour) << c.how;
        }
    }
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

TEST(ImageTest, APageBackgroundIsDecodedOnceWhicheverFileHoldsItsBytes) {
    // A tall screen's background at two pixels a point, as a page loads it
    // each time it opens, from the bundle or from its copy in the home.
    TemporaryFolder folder;
    const std::string bundle = folder.str() + "/bgr@2x.png";
    const std::string copy = folder.str() + "/home/bgr@2x.png";
    writePng(bundle, 640, 1136, 0xFF204060);
    std::filesystem::create_directories(folder.str() + "/home");
    std::filesystem::copy_file(bundle, copy);
    const auto first = Image::decodeFile(bundle);
    const auto again = Image::decodeFile(copy);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(&first->pixels(), &again->pixels());  // the kept picture, not a second decode
    // The file changed on the disk: decoded afresh, with its new pixels.
    writePng(copy, 640, 1136, 0xFF000000);
    const auto changed = Image::decodeFile(copy);
    ASSERT_TRUE(changed);
    EXPECT_NE(&changed->pixels(), &first->pixels());
    EXPECT_EQ(changed->pixel(639, 1135), 0xFF000000u);
    EXPECT_EQ(first->pixel(639, 1135), 0xFF204060u);
}
