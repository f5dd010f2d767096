// The periodic table's pictures (PeriodicTableRes/images/): the ten tile
// colours and legend swatches from the module's palette, the focus frame,
// the grid's background, its back and options buttons, the card's detail
// button and the five tab icons; and the lists' menu button in the bundle's
// images/ (the module pages' menu button under the name the lists ask for).
#include <cmath>
#include <numbers>
#include <string>

#include "palette.h"
#include "periodic/element_palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace periodic_pictures {

constexpr double kPi = std::numbers::pi;

Color paletteColor(int index, double lighten = 0) {
    const ElementPaletteColor c = kElementPalette[static_cast<std::size_t>(index)];
    auto mix = [lighten](std::uint8_t v) { return (v + (255 - v) * lighten) / 255.0; };
    return Color(mix(c.red), mix(c.green), mix(c.blue), 1);
}

Color darker(Color c, double by) { return Color(c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), 1); }

// A tile: the colour with a soft top light and a darker rim, square corners
// so neighbouring tiles line up in the grid.
void tile(Context& ctx, Size s, int index) {
    const Color base = paletteColor(index);
    ctx.drawLinearGradient(gfx::Gradient::evenly({paletteColor(index, 0.35), base, darker(base, 0.06)}), {0, 0},
                           {0, s.height}, false, false);
    ctx.beginPath();
    ctx.addRect({0.5, 0.5, s.width - 1, s.height - 1});
    strokeWith(ctx, darker(base, 0.35), 1);
}

void swatch(Context& ctx, Size s, int index) {
    const Color base = paletteColor(index);
    const Rect r{3, 3, s.width - 6, s.height - 6};
    gradientRoundedRect(ctx, r, 3, paletteColor(index, 0.3), base);
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), 2.5);
    strokeWith(ctx, darker(base, 0.45), 1);
}

void focusFrame(Context& ctx, Size s) {
    ctx.beginPath();
    ctx.addRoundedRect({1, 1, s.width - 2, s.height - 2}, 2);
    strokeWith(ctx, Color::rgb255(255, 255, 255), 2);
    ctx.beginPath();
    ctx.addRoundedRect({2.5, 2.5, s.width - 5, s.height - 5}, 1.5);
    strokeWith(ctx, Color::rgb255(220, 40, 40), 1.2);
}

void tableBackground(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(58, 62, 70), Color::rgb255(30, 32, 37)}), {0, 0},
                           {0, s.height}, false, false);
    // A faint grid of the table's cells, as on a printed wall chart.
    ctx.setFillColor(Color(1, 1, 1, 0.035));
    for (double y = 74; y < s.height; y += 26) ctx.fillRect({0, y, s.width, 1});
}

// The grid's round corner buttons, 36 x 51: a dark key with a glyph.
void cornerKey(Context& ctx, Size s, const std::function<void(Context&, Point)>& glyph) {
    const Rect key{3, 8, s.width - 6, s.width - 6};
    ctx.save();
    ctx.setShadow({0, 1}, 2, Color(0, 0, 0, 0.6));
    gradientRoundedRect(ctx, key, 7, Color::rgb255(82, 86, 96), Color::rgb255(36, 38, 44));
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(key.insetBy(0.5, 0.5), 6.5);
    strokeWith(ctx, Color(0, 0, 0, 0.7), 1);
    glyph(ctx, {key.midX(), key.midY()});
}

void backArrow(Context& ctx, Point c) {
    ctx.beginPath();
    ctx.moveTo({c.x + 3, c.y - 7});
    ctx.lineTo({c.x - 4, c.y});
    ctx.lineTo({c.x + 3, c.y + 7});
    ctx.setLineCap(gfx::LineCap::Round);
    strokeWith(ctx, palette::kPaper, 2.6);
}

void gear(Context& ctx, Point c) {
    ctx.beginPath();
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8, r = (i % 2 == 0) ? 8.5 : 6.2;
        const Point p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        if (i == 0)
            ctx.moveTo(p);
        else
            ctx.lineTo(p);
    }
    ctx.closePath();
    ctx.setFillColor(palette::kPaper);
    ctx.fillPath();
    ctx.setFillColor(Color::rgb255(46, 48, 55));
    ctx.fillEllipseInRect({c.x - 2.8, c.y - 2.8, 5.6, 5.6});
}

void detailButton(Context& ctx, Size s) {
    gradientRoundedRect(ctx, {1, 1, s.width - 2, s.height - 2}, 4, Color::rgb255(0, 150, 210), Color::rgb255(0, 96, 150));
    ctx.setFillColor(Color::whiteColor());
    centeredText(ctx, "Details ›", {s.width / 2, s.height / 2}, Font::boldSystem(10));
}

// The tab icons, 30 x 30: drawn in black on clear, as tab bars tint them.
void tabIcon(Context& ctx, Size s, const std::string& kind) {
    ctx.setFillColor(Color::black());
    if (kind == "option") {
        // A cog: a ring with eight teeth.
        const Point c{s.width / 2, s.height / 2};
        ctx.beginPath();
        ctx.addEllipseInRect({c.x - 7, c.y - 7, 14, 14});
        strokeWith(ctx, Color::black(), 4);
        ctx.setLineCap(gfx::LineCap::Round);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            ctx.beginPath();
            ctx.moveTo({c.x + 9 * std::cos(a), c.y + 9 * std::sin(a)});
            ctx.lineTo({c.x + 12 * std::cos(a), c.y + 12 * std::sin(a)});
            strokeWith(ctx, Color::black(), 3.5);
        }
        return;
    }
    if (kind == "category") {
        // Four tiles of a small table.
        for (int i = 0; i < 4; ++i) {
            ctx.beginPath();
            ctx.addRoundedRect({4 + (i % 2) * 12.0, 4 + (i / 2) * 12.0, 10, 10}, 2);
            ctx.fillPath();
        }
        return;
    }
    // A tile outline with a letter, a number or a name line.
    ctx.beginPath();
    ctx.addRoundedRect({3, 3, s.width - 6, s.height - 6}, 4);
    strokeWith(ctx, Color::black(), 2);
    const std::string text = kind == "name" ? "Aa" : kind == "number" ? "12" : "Sy";
    ctx.setFillColor(Color::black());
    centeredText(ctx, text, {s.width / 2, s.height / 2}, Font::boldSystem(kind == "symbol" ? 12 : 11));
}

}  // namespace periodic_pictures
}  // namespace

void writePeriodicPictures(Output& out) {
    using namespace periodic_pictures;
    const std::string folder = "PeriodicTableRes/images/";
    for (int i = 0; i < 10; ++i) {
        out.picture(folder + "Color-Category_" + std::to_string(i) + ".png", {40, 40},
                    [i](Context& ctx, Size s) { tile(ctx, s, i); });
        out.picture(folder + "Color-Legend_" + std::to_string(i) + ".png", {29.6, 22},
                    [i](Context& ctx, Size s) { swatch(ctx, s, i); });
    }
    out.picture(folder + "focus_elementcell.png", {30, 26}, focusFrame);
    out.picture(folder + "periodictable_bg.png", {480, 320}, tableBackground);
    out.picture(folder + "periodictable_bg-568h.png", {568, 320}, tableBackground);
    out.picture(folder + "back_btn.png", {36, 51}, [](Context& ctx, Size s) { cornerKey(ctx, s, backArrow); });
    out.picture(folder + "option_btn.png", {36, 51}, [](Context& ctx, Size s) { cornerKey(ctx, s, gear); });
    out.picture(folder + "detail_btn.png", {110, 17}, detailButton);
    for (const char* kind : {"name", "number", "symbol", "category", "option"})
        out.picture(folder + "tabbaritem_" + kind + ".png", {30, 30},
                    [kind = std::string(kind)](Context& ctx, Size s) { tabIcon(ctx, s, kind); });
}

}  // namespace resgen
