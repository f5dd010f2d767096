/*
 * Builds images on Cairo surfaces from PNG files or pixel memory, crops them, reads single pixels
 * and writes surfaces out as PNG. The ways of building an image end in adoptSurface, which takes
 * over the surface and turns an unusable one into an empty Image. Copies of an Image share one
 * surface through a shared pointer. Sizes and crop rectangles are in points, and the image's scale
 * converts between these and pixels. Writing goes to a temporary file first, which is then renamed
 * over the target.
 */
#include "graphics/image.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace gfx {

namespace {

std::shared_ptr<cairo_surface_t> own(cairo_surface_t* s) {
    return std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy);
}

// Cairo reports a failed creation through a non-null surface with an error status, so a null test
// alone is not enough.
bool usable(cairo_surface_t* s) {
    return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE && cairo_image_surface_get_width(s) > 0 &&
           cairo_image_surface_get_height(s) > 0;
}

// Any decoded PNG (RGB24, A8...) becomes ARGB32 so every image draws alike.
cairo_surface_t* toARGB32(cairo_surface_t* src) {
    // Consumes its argument: the caller gets back either the same surface or a new one, with the
    // old one destroyed. A failed new surface is caught later by adoptSurface.
    if (cairo_image_surface_get_format(src) == CAIRO_FORMAT_ARGB32) return src;
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(dst);
    // Alpha-only formats carry coverage but no colour, so black is painted through them as a mask.
    if (cairo_image_surface_get_format(src) == CAIRO_FORMAT_A8 ||
        cairo_image_surface_get_format(src) == CAIRO_FORMAT_A1) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_mask_surface(cr, src, 0, 0);
    } else {
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    return dst;
}

}  // namespace

Image Image::fromPngFile(const std::string& path, double scale) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (!usable(s)) {
        if (s) cairo_surface_destroy(s);
        return {};
    }
    return adoptSurface(toARGB32(s), scale);
}

Image Image::fromARGB32(int w, int h, int stride, const uint8_t* pixels, double scale) {
    // The stride may exceed the row's pixel bytes but not fall short: 10 pixels need at least 40
    // bytes. Cairo's image surfaces go no further than 32767 pixels a side.
    if (w <= 0 || h <= 0 || !pixels || stride < w * 4 || w > 32767 || h > 32767) return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return {};
    }
    // Cairo needs a flush before its memory is touched directly, and mark_dirty afterwards so that
    // it notices the new pixels.
    cairo_surface_flush(s);
    uint8_t* dst = cairo_image_surface_get_data(s);
    int dstStride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) std::memcpy(dst + y * dstStride, pixels + static_cast<size_t>(y) * stride, w * 4);
    cairo_surface_mark_dirty(s);
    return adoptSurface(s, scale);
}

Image Image::adoptPixels(std::vector<uint32_t> pixels, int w, int h, double scale) {
    return sharePixels(std::make_shared<const std::vector<uint32_t>>(std::move(pixels)), w, h, scale);
}

Image Image::sharePixels(std::shared_ptr<const std::vector<uint32_t>> pixels, int w, int h, double scale) {
    using Pixels = std::shared_ptr<const std::vector<uint32_t>>;
    // The words must be packed without row padding, as the surface is given a stride of exactly w
    // * 4 bytes.
    if (!pixels || w <= 0 || h <= 0 || w > 32767 || h > 32767 || pixels->size() != static_cast<size_t>(w) * h)
        return {};
    // The surface borrows the words and holds a share of them until it goes.
    // Cairo only reads an image's surface: pictures are never drawn into.
    auto* held = new Pixels(std::move(pixels));
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>((*held)->data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, w * 4);
    static cairo_user_data_key_t pixelsKey;
    // Once attached, the holder is deleted by Cairo along with the surface. On failure it was not
    // attached, so it is deleted here, after the surface that points into its memory.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &pixelsKey, held, [](void* p) { delete static_cast<Pixels*>(p); }) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        delete held;
        return {};
    }
    return adoptSurface(s, scale);
}

// Takes over the caller's reference even when it fails, so callers must not destroy the surface
// afterwards. A scale that is not above zero becomes 1.
Image Image::adoptSurface(cairo_surface_t* surface, double scale) {
    Image img;
    if (!usable(surface)) {
        if (surface) cairo_surface_destroy(surface);
        return img;
    }
    img.data_ = own(surface);
    img.scale_ = scale > 0 ? scale : 1;
    return img;
}

// The size is in points: 200 pixels at scale 2 measure 100.
Size Image::size() const {
    if (isNull()) return {};
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const { return isNull() ? 0 : cairo_image_surface_get_width(data_.get()); }
int Image::pixelHeight() const { return isNull() ? 0 : cairo_image_surface_get_height(data_.get()); }

Image Image::stretchable(int leftCapWidth, int topCapHeight) const {
    Image img = *this;
    Size s = size();
    // A cap must leave the one-point band inside the picture.
    img.leftCap_ = std::clamp(leftCapWidth, 0, std::max(0, static_cast<int>(s.width) - 1));
    img.topCap_ = std::clamp(topCapHeight, 0, std::max(0, static_cast<int>(s.height) - 1));
    return img;
}

Image Image::cropped(const Rect& points) const {
    if (isNull()) return {};
    // Points become whole pixels before clipping: at scale 2, an x of 10.3 gives 20.6 and rounds
    // to 21. Parts outside the picture are then cut away, and nothing left gives an empty Image.
    Rect px(std::round(points.minX() * scale_), std::round(points.minY() * scale_),
            std::round(points.standardized().width() * scale_), std::round(points.standardized().height() * scale_));
    px = px.intersection(Rect(0, 0, pixelWidth(), pixelHeight()));
    if (px.isNull() || px.isEmpty()) return {};
    int x = static_cast<int>(px.x()), y = static_cast<int>(px.y());
    int w = static_cast<int>(px.width()), h = static_cast<int>(px.height());
    cairo_surface_flush(data_.get());
    const uint8_t* src = cairo_image_surface_get_data(data_.get());
    int stride = cairo_image_surface_get_stride(data_.get());
    // The source's stride is passed on because the cropped rows still lie a full picture row
    // apart. The result has its own copy of the pixels, and the stretch caps are not carried over.
    return fromARGB32(w, h, stride, src + static_cast<size_t>(y) * stride + x * 4, scale_);
}

namespace {

// The straight-alpha bytes Cairo's PNG writer makes of a premultiplied pixel,
// to the same byte, so a picture reads back the same whichever wrote it.
void unpremultiply(uint32_t pixel, uint8_t* out) {
    const uint32_t a = pixel >> 24;
    if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    // Adding a / 2 rounds to nearest instead of down. With alpha 128 and stored red 64: (64 * 255
    // + 64) / 128 = 128.
    out[0] = static_cast<uint8_t>((((pixel >> 16) & 0xFF) * 255 + a / 2) / a);
    out[1] = static_cast<uint8_t>((((pixel >> 8) & 0xFF) * 255 + a / 2) / a);
    out[2] = static_cast<uint8_t>(((pixel & 0xFF) * 255 + a / 2) / a);
    out[3] = static_cast<uint8_t>(a);
}

// Writes an ARGB32 surface as an 8-bit RGB PNG when every pixel is opaque,
// RGBA otherwise, as Cairo would, but compressed for speed: a frame written
// for a test or a script wants to be on disk soon more than small. libpng
// reports errors by a long jump back here; the row buffer is made before.
bool writeArgbPng(cairo_surface_t* surface, FILE* out) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0) return false;
    auto word = [&](int x, int y) {
        uint32_t v;
        // The bytes are read as a native 32-bit word with alpha on top, so the shifts below do not
        // depend on byte order.
        std::memcpy(&v, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
        return v;
    };
    bool opaque = true;
    // Both loops stop at the first pixel that is not opaque.
    for (int y = 0; y < h && opaque; ++y)
        for (int x = 0; x < w && opaque; ++x) opaque = (word(x, y) >> 24) == 0xFF;
    const int channels = opaque ? 3 : 4;
    // Four bytes a pixel are enough for either layout; opaque rows fill just three of them.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below lands here with a nonzero value, and the structs are
    // freed. Neither pointer is reassigned in between, so both still hold their values after the
    // jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 1);
    // One fixed filter spares libpng from comparing several for each row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, w, h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        if (opaque) {
            // Nothing to undo where alpha is 255: the colour bytes go as
            // they are (three divisions a pixel were most of a frame's writing).
            uint8_t* rgb = row.data();
            for (int x = 0; x < w; ++x, rgb += 3) {
                const uint32_t v = word(x, y);
                rgb[0] = static_cast<uint8_t>(v >> 16);
                rgb[1] = static_cast<uint8_t>(v >> 8);
                rgb[2] = static_cast<uint8_t>(v);
            }
        } else {
            for (int x = 0; x < w; ++x) {
                uint8_t rgba[4];
                unpremultiply(word(x, y), rgba);
                std::memcpy(row.data() + static_cast<size_t>(x) * channels, rgba, channels);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writeSurfacePngFile(cairo_surface_t* surface, const std::string& path) {
    // The fast writer reads 32-bit ARGB words straight from memory, so other surface types and
    // formats go to Cairo's own writer.
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = writeArgbPng(surface, out);
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    // fclose stands first so that the file is closed even when writing failed; its own result
    // counts because closing can report a late write error.
    return std::fclose(out) == 0 && written && flushed;
}

}  // namespace

bool writeSurfacePng(cairo_surface_t* surface, const std::string& path) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    // The temporary sits beside the target, which keeps the rename within one directory. The
    // target is replaced just after a complete write, so a failed one leaves the old file as it
    // was.
    std::string tmp = path + ".tmp" + std::to_string(getpid());
    if (!writeSurfacePngFile(surface, tmp)) {
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool Image::writePng(const std::string& path) const { return !isNull() && writeSurfacePng(data_.get(), path); }

uint32_t Image::pixel(int x, int y) const {
    // Outside the picture the answer is 0, the same as for a fully transparent pixel. Other values
    // are premultiplied ARGB words.
    if (isNull() || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
    cairo_surface_flush(data_.get());
    const uint8_t* row = cairo_image_surface_get_data(data_.get()) + y * cairo_image_surface_get_stride(data_.get());
    uint32_t value;
    std::memcpy(&value, row + x * 4, 4);
    return value;
}

}  // namespace gfx
