// Paints laid-out drawing items into bitmaps: 1-bit for the raster, 8-bit
// coverage for the smooth picture. Glyph origins and rule edges snap to whole
// pixels so stems and bars come out crisp.
#pragma once

#include <cstdint>
#include <vector>

#include "box.h"
#include "glyph_cache.h"

namespace tex {

// A rectangle of device pixels, right and bottom excluded.
struct PixelRect {
    long left = 0, top = 0, right = 0, bottom = 0;
    long width() const { return right - left; }
    long height() const { return bottom - top; }
};

// The pixels that the items' ink covers at `scale`, joined with `box`'s
// extent; false when there is no item at all.
bool InkBounds(const DrawList& items, const Box& box, GlyphCache& cache, GlyphMode mode, float scale, PixelRect& bounds);

// Paints the items in black and white into `bits`, `canvas.width()` / 8 bytes
// a row, the leftmost pixel of a byte in its least significant bit. `canvas`
// gives the device pixels the bitmap covers.
void PaintMono(const DrawList& items, GlyphCache& cache, const PixelRect& canvas, std::vector<std::uint8_t>& bits);

// Paints the items as coverage at `scale`, one byte a pixel.
void PaintGray(const DrawList& items, GlyphCache& cache, float scale, const PixelRect& canvas,
               std::vector<std::uint8_t>& coverage);

}  // namespace tex
