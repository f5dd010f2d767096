/*
 * Lays the tiles' pictures out in a captioned grid and writes it as one PNG; a first pass finds
 * the largest width and height, which size every cell.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "graphics/bitmap.h"
#include "graphics/context.h"

namespace tour {

namespace {
constexpr int kColumns = 6;
constexpr double kGap = 8;
constexpr double kCaption = 20;
}  // namespace

bool WriteContactSheet(const std::vector<SheetTile>& tiles, const std::string& path) {
    // Without tiles, columns would be 0 and the row count would divide by it.
    if (tiles.empty()) return false;
    double tileW = 0, tileH = 0;
    for (const auto& t : tiles) {
        tileW = std::max(tileW, t.picture.size().width);
        tileH = std::max(tileH, t.picture.size().height);
    }
    const int columns = std::min<int>(kColumns, static_cast<int>(tiles.size()));
    // Rounds up: 13 tiles in 6 columns give (13 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    const gfx::Size size(kGap + columns * (tileW + kGap), kGap + rows * (tileH + kCaption + kGap));
    gfx::Bitmap sheet(size, 1);
    sheet.clear(gfx::Color::white(0.85));
    gfx::Context ctx(sheet);
    const gfx::Font font = gfx::Font::system(12);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const double x = kGap + (i % columns) * (tileW + kGap);
        const double y = kGap + (i / columns) * (tileH + kCaption + kGap);
        const auto& t = tiles[i];
        // A null picture leaves its cell blank but keeps its caption.
        if (!t.picture.isNull()) ctx.drawImage(t.picture, gfx::Rect(x, y, t.picture.size().width, t.picture.size().height));
        ctx.setFillColor(t.flagged ? gfx::Color::rgb255(180, 0, 0) : gfx::Color::black());
        // Placed from tileH, not the picture's own height, so a row's captions line up.
        ctx.drawText(t.caption, gfx::Rect(x, y + tileH + 3, tileW, kCaption - 4), font, gfx::LineBreakMode::TailTruncation,
                     gfx::TextAlignment::Left);
    }
    return sheet.writePng(path);
}

}  // namespace tour
