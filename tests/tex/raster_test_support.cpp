/*
 * Turns LaTeX into a Rendered that owns its own copy of the pixels, then scans that copy for the
 * outermost ink, so tests compare measurements without holding a raster.
 */
#include "raster_test_support.h"

#include "rasterizer.h"

int Rendered::inkCount() const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) count += pixel(x, y) ? 1 : 0;
    }
    return count;
}

Rendered Render(const std::string& text) {
    Rendered result;
    TexRaster* raster = nullptr;
    result.status = RasterizeLatex(text.c_str(), "tmp.gif", &result.width, &result.height, &raster);
    if (result.status != kTexOk) return result;
    const unsigned char* bits = RasterPixels(raster);
    // Rows are packed at width / 8 bytes, so 16 by 10 copies 20 bytes; this must happen before
    // FreeRaster.
    result.bits.assign(bits, bits + static_cast<std::size_t>(result.width / 8) * result.height);
    result.missing = raster->missing;
    FreeRaster(raster);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            if (!result.pixel(x, y)) continue;
            if (result.left < 0 || x < result.left) result.left = x;
            if (x > result.right) result.right = x;
            // Rows are visited top down: the first inked row fixes top, the last one leaves
            // bottom.
            if (result.top < 0) result.top = y;
            result.bottom = y;
        }
    }
    return result;
}

bool MathFontAvailable() { return tex::Rasterizer::Shared()->font() != nullptr; }
