// The LED toolbar's picture buttons per skin (memory store, history,
// alignment, formula, mail, binary digits, "more"), the history screen's
// bars, paper edge, close button and separator.
#include <cmath>
#include <numbers>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace toolbar_pictures {

// Draws the LED toolbar's icons once per skin and the history screen's bars, edge, close button
// and separator once for all skins. The writer walks the skin table, builds a folder from the
// skin's name and hands the output a drawing callback for each icon. Icon functions work in fixed
// coordinates on a 30 x 22 canvas and pass their shape to a shared two-pass helper, which supplies
// first the glow and then the ink. The history pictures skip that helper and mostly take their
// measures from the canvas size.
constexpr double kPi = std::numbers::pi;

// The ink of each skin's toolbar: the first colour of its "InputMode"
// entry, so pictures sit with the text buttons beside them, and at least
// 4.5:1 on the display's lower part the toolbar lies on.
struct ToolbarSkin {
    // Becomes the folder part of the output path, so "Wood" writes to skins/Wood/; renaming an
    // entry moves its pictures.
    const char* name;
    // Opaque in all four entries, so the second pass hides the glow wherever the two overlap and
    // only the shifted edge stays visible.
    Color ink;
    Color glow;  // a one-point light edge under the ink, as the titles have
};

// The pale ink of Black is paired with a dark edge, the three dark inks with a white one; an edge
// close to its ink would not show.
const ToolbarSkin kToolbarSkins[] = {
    {"Default", Color::rgb255(60, 66, 58), Color(1, 1, 1, 0.55)},
    {"Black", Color::rgb255(190, 198, 208), Color(0, 0, 0, 0.6)},
    {"Leather", Color::rgb255(75, 65, 50), Color(1, 1, 1, 0.35)},
    {"Wood", Color::rgb255(70, 48, 26), Color(1, 1, 1, 0.35)},
};

// Every toolbar picture is 30 x 22 points: the button's 50 points less its
// insets of 10 on each side.
constexpr Size kButton{30, 22};

// Draws `shape` twice: once one point lower in the glow colour, then in ink.
template <class Shape>
void embossed(Context& ctx, const ToolbarSkin& skin, Shape shape) {
    // The shift has to end before the ink pass, or both passes would land on the same spot. The
    // shape runs twice, so it must begin its own paths and set its own colours from the argument.
    ctx.save();
    ctx.translate(0, 1);
    shape(skin.glow);
    ctx.restore();
    shape(skin.ink);
}

void lines(Context& ctx, const ToolbarSkin& skin, bool right) {
    embossed(ctx, skin, [&](Color ink) {
        ctx.setFillColor(ink);
        const double widths[] = {20, 13, 20, 10};
        for (int i = 0; i < 4; ++i) {
            // Right alignment fixes the right edge at 25: the widths 20, 13, 20 and 10 start at x
            // = 5, 12, 5 and 15. Left alignment starts them all at 5.
            const double w = widths[i], x = right ? 25 - w : 5;
            ctx.beginPath();
            ctx.addRoundedRect({x, 4.0 + i * 4, w, 2}, 1);
            ctx.fillPath();
        }
    });
}

void envelope(Context& ctx, const ToolbarSkin& skin) {
    embossed(ctx, skin, [&](Color ink) {
        const Rect body{5, 5, 20, 13};
        ctx.beginPath();
        ctx.addRoundedRect(body, 1.5);
        strokeWith(ctx, ink, 1.6);
        ctx.beginPath();
        // The flap's ends lie 0.8 inside the body's sides and its tip at x = 15, halfway between 5
        // and 25.
        ctx.moveTo({5.8, 6});
        ctx.lineTo({15, 12.5});
        ctx.lineTo({24.2, 6});
        strokeWith(ctx, ink, 1.4);
    });
}

void clock(Context& ctx, const ToolbarSkin& skin) {
    embossed(ctx, skin, [&](Color ink) {
        const Point c{15, 11};
        ctx.beginPath();
        ctx.addArc(c, 7.5, -kPi * 0.15, kPi * 1.55, false);
        strokeWith(ctx, ink, 1.6);
        // The arrow head of the turning-back arc.
        ctx.setFillColor(ink);
        ctx.beginPath();
        // The head sits on the arc's starting point, so its angle and radius must change together
        // with the arc's. With 7.5 and -0.15 pi that point is about (21.7, 7.6), and the three
        // corners fall near (24.7, 7.6), (18.7, 6.6) and (22.2, 3.1).
        ctx.moveTo({c.x + 7.5 * std::cos(-kPi * 0.15) + 3, c.y + 7.5 * std::sin(-kPi * 0.15)});
        ctx.lineTo({c.x + 7.5 * std::cos(-kPi * 0.15) - 3, c.y + 7.5 * std::sin(-kPi * 0.15) - 1});
        ctx.lineTo({c.x + 7.5 * std::cos(-kPi * 0.15) + 0.5, c.y + 7.5 * std::sin(-kPi * 0.15) - 4.5});
        ctx.closePath();
        ctx.fillPath();
        ctx.beginPath();
        ctx.moveTo({c.x, c.y - 4.5});
        ctx.lineTo(c);
        ctx.lineTo({c.x + 3.5, c.y + 2});
        ctx.setLineCap(gfx::LineCap::Round);
        strokeWith(ctx, ink, 1.5);
    });
}

void memoryStore(Context& ctx, const ToolbarSkin& skin) {
    embossed(ctx, skin, [&](Color ink) {
        // Three stacked cells, the top one marked M.
        for (int i = 2; i >= 0; --i) {
            // Counting down paints back to front: the cells start at (11, 7), (9, 5) and (7, 3),
            // so the solid front cell covers the faint ones behind it.
            const Rect cell{7.0 + i * 2, 3.0 + i * 2, 14, 12};
            ctx.setFillColor(i == 0 ? ink : ink.withAlpha(0.45));
            ctx.beginPath();
            ctx.addRoundedRect(cell, 2);
            ctx.fillPath();
        }
        // White in both passes, whatever the skin. The letter from the glow pass lies one point
        // lower, still within the front cell, and the ink pass paints over it.
        ctx.setFillColor(Color::whiteColor());
        centeredText(ctx, "M", {14, 9.2}, Font::named("LiberationSans-Bold", 9));
    });
}

void formula(Context& ctx, const ToolbarSkin& skin) {
    embossed(ctx, skin, [&](Color ink) {
        // A root over a fraction: the typeset picture's sign.
        ctx.beginPath();
        ctx.moveTo({4, 12});
        ctx.lineTo({6.5, 11});
        ctx.lineTo({9.5, 19});
        ctx.lineTo({13, 3.5});
        ctx.lineTo({26, 3.5});
        strokeWith(ctx, ink, 1.4);
        ctx.setFillColor(ink);
        centeredText(ctx, "x", {19.5, 8}, Font::named("LiberationSerif-Italic", 9));
        // The bar runs from x = 15 to 24, so its middle is 19.5, the centre of both the x above
        // and the 2 below; move all three together.
        ctx.fillRect({15, 11.5, 9, 1.2});
        centeredText(ctx, "2", {19.5, 16.5}, Font::named("LiberationSerif", 8.5));
    });
}

void binary(Context& ctx, const ToolbarSkin& skin) {
    embossed(ctx, skin, [&](Color ink) {
        ctx.setFillColor(ink);
        centeredText(ctx, "101", {15, 11}, Font::named("LiberationMono-Bold", 12));
    });
}

void more(Context& ctx, const ToolbarSkin& skin) {
    embossed(ctx, skin, [&](Color ink) {
        ctx.setFillColor(ink);
        // The dots start at x = 7, 13.5 and 20 and the last ends at 23.5, which centres the row
        // near 15 on a 30-point canvas.
        for (int i = 0; i < 3; ++i) ctx.fillEllipseInRect({7.0 + i * 6.5, 9, 3.5, 3.5});
    });
}

// ---- history screen ----

void navigatorBar(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(74, 79, 90), Color::rgb255(33, 36, 42)}), {0, 0},
                           {0, s.height});
    // The edge lines go on after the gradient, which would otherwise cover them.
    ctx.setFillColor(Color(1, 1, 1, 0.18));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.setFillColor(Color(0, 0, 0, 0.6));
    ctx.fillRect({0, s.height - 1, s.width, 1});
}

void closeIcon(Context& ctx, Size s) {
    const Rect disc{3, 3, s.width - 6, s.height - 6};
    // A radius of half the width gives a circle only on a square canvas; at 30 x 30 the disc is 24
    // across with radius 12.
    gradientRoundedRect(ctx, disc, disc.width() / 2, Color::rgb255(96, 102, 114), Color::rgb255(48, 52, 60));
    ctx.beginPath();
    ctx.addEllipseInRect(disc.insetBy(0.5, 0.5));
    strokeWith(ctx, Color(0, 0, 0, 0.55), 1);
    // One centre value serves both axes, which again relies on a square canvas: at 30 points the
    // cross runs from 10 to 20.
    const double c = s.width / 2, r = 5;
    ctx.beginPath();
    ctx.moveTo({c - r, c - r});
    ctx.lineTo({c + r, c + r});
    ctx.moveTo({c + r, c - r});
    ctx.lineTo({c - r, c + r});
    ctx.setLineCap(gfx::LineCap::Round);
    strokeWith(ctx, palette::kPaper, 2.2);
}

void paperEdge(Context& ctx, Size s) {
    // The shadow the bar throws on the sheet below it.
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(0, 0, 0, 0.35), Color(0, 0, 0, 0)}), {0, 0}, {0, s.height});
}

void bottomBar(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(250, 250, 251), Color::rgb255(214, 217, 222)}),
                           {0, 0}, {0, s.height});
    // A grey line with a white one directly below reads as a bevel along the bar's top edge.
    ctx.setFillColor(Color::rgb255(170, 174, 181));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.setFillColor(Color::whiteColor());
    ctx.fillRect({0, 1, s.width, 1});
}

void lineBar(Context& ctx, Size s) {
    ctx.setFillColor(Color::rgb255(170, 174, 181));
    // Both columns are one point wide whatever the canvas width, so they fill the picture exactly
    // only at the width of 2 it is written with.
    ctx.fillRect({0, 0, 1, s.height});
    ctx.setFillColor(Color::whiteColor());
    ctx.fillRect({1, 0, 1, s.height});
}

}  // namespace toolbar_pictures
}  // namespace

void writeToolbarPictures(Output& out) {
    using namespace toolbar_pictures;
    for (const ToolbarSkin& skin : kToolbarSkins) {
        const std::string folder = std::string("skins/") + skin.name + "/";
        out.picture(folder + "store_btn.png", kButton, [&](Context& ctx, Size) { memoryStore(ctx, skin); });
        out.picture(folder + "his_btn.png", kButton, [&](Context& ctx, Size) { clock(ctx, skin); });
        out.picture(folder + "left_align_btn.png", kButton, [&](Context& ctx, Size) { lines(ctx, skin, false); });
        out.picture(folder + "right_align_btn.png", kButton, [&](Context& ctx, Size) { lines(ctx, skin, true); });
        out.picture(folder + "latex_btn.png", kButton, [&](Context& ctx, Size) { formula(ctx, skin); });
        out.picture(folder + "mail_btn.png", kButton, [&](Context& ctx, Size) { envelope(ctx, skin); });
        out.picture(folder + "101.png", kButton, [&](Context& ctx, Size) { binary(ctx, skin); });
        out.picture(folder + "more.png", {25, 22}, [&](Context& ctx, Size) {
            // This canvas is 5 points narrower than the others, so half of that, 2.5, is taken off
            // the left to keep the dots centred: they now span 4.5 to 21 of 25. The glow's own
            // shift adds to this one.
            ctx.translate(-2.5, 0);
            more(ctx, skin);
        });
    }
    out.picture("images/history/navigatorBar.png", {320, 44}, navigatorBar);
    out.picture("images/history/icon_close.png", {30, 30}, closeIcon);
    out.picture("images/history/paper.png", {320, 11}, paperEdge);
    out.picture("images/history/bottom_bar.png", {320, 43}, bottomBar);
    out.picture("images/history/line_bar.png", {2, 20}, lineBar);
}

}  // namespace resgen
