// Where a panel button's title shows on the window, read from the pixels:
// what a user sees of it, whatever the view tree says the title is.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "graphics/text_metrics.h"
#include "ui/types.h"

namespace button_ink {

// The columns of `shot` (the window at `scale` pixels a point) within the
// button's rectangle `r` (window points) that hold white ink, in points:
// an alert's or a sheet's title is white on its button, and nothing else
// there is. Nullopt when no column does.
struct Columns {
    double left, right;
    double width() const { return right - left; }
};

inline std::optional<Columns> whiteInkIn(const gfx::Image& shot, const ui::Rect& r, double scale) {
    const int x0 = static_cast<int>(std::ceil(r.x() * scale)),
              x1 = static_cast<int>(std::floor(r.maxX() * scale));
    const int y0 = static_cast<int>(std::ceil(r.y() * scale)),
              y1 = static_cast<int>(std::floor(r.maxY() * scale));
    int first = -1, last = -1;
    for (int x = std::max(0, x0); x < std::min(x1, shot.pixelWidth()); ++x)
        for (int y = std::max(0, y0); y < std::min(y1, shot.pixelHeight()); ++y) {
            const uint32_t p = shot.pixel(x, y);
            if (((p >> 16) & 0xFF) >= 235 && ((p >> 8) & 0xFF) >= 235 && (p & 0xFF) >= 235) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    if (first < 0) return std::nullopt;
    return Columns{first / scale, (last + 1) / scale};
}

// The width of `text`'s white ink drawn whole, on its own, in `font` at
// `scale` (on a dark ground, as a panel's button has it): what a title that
// is not cut shows, its glyphs' side bearings left out as on the button.
inline double wholeInkWidth(const std::string& text, const gfx::Font& font, double scale) {
    const gfx::Size measured = gfx::defaultTextMetrics().measureLine(text, font);
    const gfx::Size size(measured.width + 20, measured.height + 10);
    gfx::Bitmap bitmap(size, scale);
    {
        gfx::Context ctx(bitmap);
        ctx.setFillColor(gfx::Color::rgb255(8, 22, 68));
        ctx.fillRect(gfx::Rect(0, 0, size.width, size.height));
        ctx.setFillColor(gfx::Color::whiteColor());
        ctx.drawText(text, gfx::Point(10, 5), font);
    }
    const auto ink = whiteInkIn(bitmap.image(), gfx::Rect(0, 0, size.width, size.height), scale);
    return ink ? ink->width() : 0;
}

}  // namespace button_ink
