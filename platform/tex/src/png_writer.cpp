/*
 * Turns rasterizer output into PNG files. Both public writers check their arguments, then hand
 * WriteSurface the output size and a callback that gives the ink at a pixel, from 0 for none to
 * 255 for full. WriteSurface fills a Cairo surface from it, saves that under a temporary name and
 * renames the result, so a failed save leaves an existing file at the path as it was.
 */
#include "png_writer.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

bool WriteSurface(int width, int height, const std::function<std::uint8_t(int, int)>& grayAt,
                  const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure with an error surface rather than null, and it is released the
        // same way.
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Ink is inverted into brightness: 255 becomes 0, which is black.
            const std::uint32_t level = 255u - grayAt(x, y);
            row[x] = (level << 16) | (level << 8) | level;
        }
    }
    cairo_surface_mark_dirty(surface);
    const std::string temporary = path + ".tmp";
    const bool written = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteMonoPng(const unsigned char* bits, int width, int height, int zoom, const std::string& path) {
    if (bits == nullptr || width <= 0 || height <= 0 || zoom <= 0) return false;
    const int stride = width / 8;
    return WriteSurface(width * zoom, height * zoom, [&](int x, int y) -> std::uint8_t {
        const int column = x / zoom, row = y / zoom;
        // With width 16 and zoom 3, output pixel (29, 4) is column 9 of row 1: byte 1 * 2 + 1 = 3,
        // bit 1.
        return (bits[row * stride + column / 8] >> (column % 8)) & 1 ? 255 : 0;
    }, path);
}

bool WriteGrayPng(const unsigned char* coverage, int width, int height, const std::string& path) {
    if (coverage == nullptr || width <= 0 || height <= 0) return false;
    return WriteSurface(width, height, [&](int x, int y) { return coverage[y * width + x]; }, path);
}
