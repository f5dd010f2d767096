/*
 * Turns drawing items into pixels. RuleRect and GlyphRect map an item to whole device pixels, with
 * y growing downwards; InkBounds joins those rectangles into the canvas, and ForEachPixel walks
 * the same rectangles to paint. Because both share this rounding, a canvas measured at the same
 * mode and scale holds the ink in full. PaintMono and PaintGray supply the callback that stores a
 * pixel.
 */
#include "render.h"

#include <algorithm>
#include <cmath>

namespace tex {
namespace {

// std::lround sends halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
long Snap(float value) { return std::lround(value); }

// The size is in 64ths of a pixel, so fractions survive in an integer: 10 at scale 2 gives 1280.
int PixelSize64(float size, float scale) { return static_cast<int>(std::lround(size * scale * 64.0f)); }

// The device pixels a rule covers: at least one pixel each way, so thin bars
// never vanish.
PixelRect RuleRect(const DrawItem& rule, float scale) {
    PixelRect rect;
    rect.left = Snap(rule.x * scale);
    rect.right = Snap((rule.x + rule.width) * scale);
    rect.top = Snap(rule.y * scale);
    rect.bottom = Snap((rule.y + rule.height) * scale);
    if (rect.right <= rect.left) rect.right = rect.left + 1;
    // A bar at y 3.6 with height 0.4 snaps to 4 on both edges and is given row 4.
    if (rect.bottom <= rect.top) rect.bottom = rect.top + 1;
    return rect;
}

PixelRect GlyphRect(const DrawItem& item, const GlyphBitmap& bitmap, float scale) {
    PixelRect rect;
    rect.left = Snap(item.x * scale) + bitmap.left;
    // bitmap.top counts rows upwards from the origin, hence the subtraction: y 20.4 with top 7 and
    // 9 rows covers rows 13 to 21.
    rect.top = Snap(item.y * scale) - bitmap.top;
    rect.right = rect.left + bitmap.width;
    rect.bottom = rect.top + bitmap.rows;
    return rect;
}

void Join(PixelRect& into, const PixelRect& rect) {
    into.left = std::min(into.left, rect.left);
    into.top = std::min(into.top, rect.top);
    into.right = std::max(into.right, rect.right);
    into.bottom = std::max(into.bottom, rect.bottom);
}

// Calls `plot(x, y, coverage)` for every inked pixel of every item, in canvas
// coordinates and clipped to the canvas.
template <typename Plot>
void ForEachPixel(const DrawList& items, GlyphCache& cache, GlyphMode mode, float scale, const PixelRect& canvas,
                  Plot plot) {
    for (const DrawItem& item : items.items()) {
        if (item.kind == DrawItem::kRule) {
            const PixelRect rect = RuleRect(item, scale);
            const long left = std::max(rect.left, canvas.left), right = std::min(rect.right, canvas.right);
            const long top = std::max(rect.top, canvas.top), bottom = std::min(rect.bottom, canvas.bottom);
            for (long y = top; y < bottom; ++y) {
                for (long x = left; x < right; ++x) plot(x - canvas.left, y - canvas.top, std::uint8_t{255});
            }
            continue;
        }
        const GlyphBitmap& bitmap = cache.get(item.glyph, PixelSize64(item.size, scale), mode);
        const PixelRect rect = GlyphRect(item, bitmap, scale);
        const long top = std::max(rect.top, canvas.top), bottom = std::min(rect.bottom, canvas.bottom);
        const long left = std::max(rect.left, canvas.left), right = std::min(rect.right, canvas.right);
        for (long y = top; y < bottom; ++y) {
            // Rows and columns count from the glyph's own unclipped corner, so a glyph cut by the
            // canvas still reads the right coverage.
            const std::uint8_t* row = bitmap.coverage.data() + (y - rect.top) * bitmap.width;
            for (long x = left; x < right; ++x) {
                const std::uint8_t value = row[x - rect.left];
                if (value != 0) plot(x - canvas.left, y - canvas.top, value);
            }
        }
    }
}

}  // namespace

bool InkBounds(const DrawList& items, const Box& box, GlyphCache& cache, GlyphMode mode, float scale,
               PixelRect& bounds) {
    if (items.items().empty()) return false;
    // The origin is part of the bounds, and min and max let a box of negative width extend them to
    // the left.
    bounds.left = std::min(0L, Snap(box.width * scale));
    bounds.right = std::max(0L, Snap(box.width * scale));
    bounds.top = std::min(0L, Snap(-box.height * scale));
    bounds.bottom = std::max(0L, Snap(box.depth * scale));
    for (const DrawItem& item : items.items()) {
        if (item.kind == DrawItem::kRule) {
            Join(bounds, RuleRect(item, scale));
        } else {
            const GlyphBitmap& bitmap = cache.get(item.glyph, PixelSize64(item.size, scale), mode);
            // A blank glyph has no pixels, yet joining its empty rectangle could still stretch the
            // bounds.
            if (bitmap.width > 0 && bitmap.rows > 0) Join(bounds, GlyphRect(item, bitmap, scale));
        }
    }
    return true;
}

void PaintMono(const DrawList& items, GlyphCache& cache, const PixelRect& canvas, std::vector<std::uint8_t>& bits) {
    // canvas.width() must be a multiple of 8, as rasterize pads it, or the last columns would have
    // no byte in the row.
    const long stride = canvas.width() / 8;
    bits.assign(static_cast<std::size_t>(stride * canvas.height()), 0);
    ForEachPixel(items, cache, GlyphMode::kMono, 1.0f, canvas, [&](long x, long y, std::uint8_t) {
        // With a stride of 3, pixel (10, 2) is bit 2 of byte 7. The OR keeps the bits that earlier
        // pixels set in the same byte.
        bits[static_cast<std::size_t>(y * stride + x / 8)] |= static_cast<std::uint8_t>(1u << (x % 8));
    });
}

void PaintGray(const DrawList& items, GlyphCache& cache, float scale, const PixelRect& canvas,
               std::vector<std::uint8_t>& coverage) {
    const long width = canvas.width();
    coverage.assign(static_cast<std::size_t>(width * canvas.height()), 0);
    ForEachPixel(items, cache, GlyphMode::kGray, scale, canvas, [&](long x, long y, std::uint8_t value) {
        std::uint8_t& pixel = coverage[static_cast<std::size_t>(y * width + x)];
        // The sum is taken as int and capped, so overlapping ink of 200 and 100 gives 255 instead
        // of wrapping to 44.
        pixel = static_cast<std::uint8_t>(std::min(255, pixel + value));
    });
}

}  // namespace tex
