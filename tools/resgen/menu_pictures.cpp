// The menu's icons: one line-art glyph per module and utility item, drawn
// on a small rounded plate; at rest in grey, pressed in cyan.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace menu_pictures {

// Draws the menu's icons and page backgrounds and hands them to an Output under their file paths.
// icons() pairs a picture name with a drawing function, and writeMenuPictures walks that table,
// letting an entry's flags decide which variants are written. paintIcon lays down the plate, then
// calls the glyph with the plate's rectangle and the ink for the state, so glyphs take their
// position and colour from their arguments. They work on the context's current path and fill
// colour, so the order of calls matters. Here y grows downwards.
constexpr double kPi = std::numbers::pi;

// An icon is 56 x 42 points: the tile puts it at (5, 19) and its label at
// x 65, so the plate sits centred in the first 56 points.
constexpr Size kIconSize{56, 42};
// The margins follow from kIconSize: (56 - 42) / 2 = 7 at the sides and (42 - 40) / 2 = 1 above
// and below. Change one size and the origin has to follow.
constexpr Rect kPlate{7, 1, 42, 40};

using Glyph = std::function<void(Context&, const Rect& box, Color ink)>;

// Builds an open path and leaves the stroking, with its colour and width, to the caller. The list
// must hold at least one point, because front() on an empty vector is undefined.
void polyline(Context& ctx, const std::vector<Point>& points) {
    ctx.beginPath();
    ctx.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) ctx.lineTo(points[i]);
}

// Sets the fill colour itself, so glyphs can call it straight after a stroke. That colour stays
// set on the context afterwards.
void text(Context& ctx, Color ink, std::string_view s, Point center, const Font& font) {
    ctx.setFillColor(ink);
    centeredText(ctx, s, center, font);
}

// A wave y = mid - amplitude * sin(...) across the box.
void wave(Context& ctx, const Rect& box, double mid, double amplitude, double cycles, double phase) {
    // The path is left unstroked, so the caller picks ink and width. cycles counts full periods
    // over the box's width and phase is in radians; a positive sine lifts the curve, since it is
    // subtracted from mid.
    ctx.beginPath();
    const int steps = 48;
    // The inclusive bound gives 49 points for 48 segments, so the curve reaches the box's right
    // edge at t = 1.
    for (int i = 0; i <= steps; ++i) {
        // Without the cast this would be integer division, and t would stay 0 until the last step.
        const double t = static_cast<double>(i) / steps;
        const Point p{box.x() + t * box.width(), mid - amplitude * std::sin(phase + t * cycles * 2 * kPi)};
        i == 0 ? ctx.moveTo(p) : ctx.lineTo(p);
    }
}

// ---- the glyphs, each within a 42 x 40 plate ----

void scientific(Context& ctx, const Rect& b, Color ink) {
    text(ctx, ink, "sin", {b.midX(), b.y() + 12}, Font::named("Georgia-Italic", 11));
    // A root sign over x.
    polyline(ctx, {{b.x() + 9, b.y() + 27}, {b.x() + 12, b.y() + 25}, {b.x() + 16, b.y() + 33},
                   {b.x() + 20, b.y() + 19}, {b.x() + 33, b.y() + 19}});
    strokeWith(ctx, ink, 1.6);
    // Sits under the root's bar, which runs from x 20 to 33 at y 19, so 27 is close to its middle.
    text(ctx, ink, "x", {b.x() + 27, b.y() + 26}, Font::named("Georgia-Italic", 12));
}

void baseConversion(Context& ctx, const Rect& b, Color ink) {
    text(ctx, ink, "0x1F", {b.midX(), b.y() + 13}, Font::named("Courier-Bold", 11));
    text(ctx, ink, "1011", {b.midX(), b.y() + 28}, Font::named("Courier-Bold", 11));
}

void equationSolver(Context& ctx, const Rect& b, Color ink) {
    // The two escaped bytes are UTF-8 for a superscript two. A hex escape swallows any hex digits
    // that follow it, so the character after \xB2 must not be one; the plus sign ends it.
    text(ctx, ink, "ax\xC2\xB2+b", {b.midX(), b.y() + 13}, Font::named("Georgia-Italic", 11));
    text(ctx, ink, "x = ?", {b.midX(), b.y() + 28}, Font::named("Georgia-Italic", 12));
}

void statistics(Context& ctx, const Rect& b, Color ink) {
    const double base = b.y() + 32;
    // The loop below runs to 4, so its bound has to change along with this list.
    const double heights[] = {9, 18, 13, 22};
    ctx.setFillColor(ink);
    for (int i = 0; i < 4; ++i) {
        ctx.beginPath();
        // Bars stand on base and grow upwards, hence base - height. With a step of 7 and a width
        // of 5 they start at x 8, 15, 22 and 29, leaving gaps of 2; the tallest tops out at y 10.
        ctx.addRoundedRect({b.x() + 8 + i * 7.0, base - heights[i], 5, heights[i]}, 1);
        ctx.fillPath();
    }
    // The axis lies 1.5 below the bars' feet, which leaves a thin gap even after half its 1.2
    // width is taken off.
    polyline(ctx, {{b.x() + 6, base + 1.5}, {b.x() + 36, base + 1.5}});
    strokeWith(ctx, ink, 1.2);
}

void finance(Context& ctx, const Rect& b, Color ink) {
    ctx.beginPath();
    ctx.addEllipseInRect({b.midX() - 13, b.midY() - 13, 26, 26});
    strokeWith(ctx, ink, 1.6);
    text(ctx, ink, "$", {b.midX(), b.midY()}, Font::named("Verdana-Bold", 16));
}

void graph(Context& ctx, const Rect& b, Color ink) {
    // One path makes both axes: down the left side, then right from the corner.
    polyline(ctx, {{b.x() + 7, b.y() + 6}, {b.x() + 7, b.y() + 34}, {b.x() + 37, b.y() + 34}});
    strokeWith(ctx, ink, 1.2);
    // One and a quarter cycles from phase 0 start the curve at mid height and end it on a crest.
    // With the plate at y 1, mid is 21 and the crests reach 12.
    wave(ctx, {b.x() + 8, b.y(), 29, b.height()}, b.y() + 20, 9, 1.25, 0);
    strokeWith(ctx, ink, 1.8);
}

void unitConverter(Context& ctx, const Rect& b, Color ink) {
    // Two opposed arrows above a ruler.
    polyline(ctx, {{b.x() + 8, b.y() + 11}, {b.x() + 33, b.y() + 11}});
    polyline(ctx, {{b.x() + 28, b.y() + 7}, {b.x() + 33, b.y() + 11}, {b.x() + 28, b.y() + 15}});
    strokeWith(ctx, ink, 1.6);
    polyline(ctx, {{b.x() + 34, b.y() + 21}, {b.x() + 9, b.y() + 21}});
    polyline(ctx, {{b.x() + 14, b.y() + 17}, {b.x() + 9, b.y() + 21}, {b.x() + 14, b.y() + 25}});
    strokeWith(ctx, ink, 1.6);
    ctx.beginPath();
    ctx.addRect({b.x() + 7, b.y() + 29, 28, 6});
    strokeWith(ctx, ink, 1.1);
    // Six inner ticks, 4 apart, split the 28-wide ruler into seven parts. Odd ones are 2.5 long
    // and even ones 4, so short and long alternate; the ruler's ends need no tick.
    for (int i = 1; i < 7; ++i) {
        const double x = b.x() + 7 + i * 4.0;
        polyline(ctx, {{x, b.y() + 29}, {x, b.y() + (i % 2 ? 31.5 : 33)}});
        strokeWith(ctx, ink, 0.9);
    }
}

void dateTime(Context& ctx, const Rect& b, Color ink) {
    const Rect page{b.x() + 8, b.y() + 7, 26, 27};
    ctx.beginPath();
    ctx.addRoundedRect(page, 3);
    strokeWith(ctx, ink, 1.5);
    ctx.setFillColor(ink);
    // A filled band 7 high forms the page's header, leaving 20 points below it for the number.
    ctx.fillRect({page.x(), page.y(), page.width(), 7});
    // Two binding rings, 7 in from either side. They straddle the page's top edge by 3, and the
    // lower half merges with the header because both use the same ink.
    for (double x : {page.x() + 7, page.maxX() - 7}) {
        polyline(ctx, {{x, page.y() - 3}, {x, page.y() + 3}});
        strokeWith(ctx, ink, 1.8);
    }
    text(ctx, ink, "31", {page.midX(), page.y() + 17.5}, Font::named("Verdana-Bold", 11));
}

void tip(Context& ctx, const Rect& b, Color ink) {
    // A receipt with a torn lower edge.
    const double l = b.x() + 10, r = b.x() + 32, t = b.y() + 5, bottom = b.y() + 33;
    ctx.beginPath();
    ctx.moveTo({l, t});
    ctx.lineTo({r, t});
    ctx.lineTo({r, bottom});
    // The torn edge runs from right to left in six teeth. With r - l = 22, a tooth is about 3.67
    // wide: up 3 at its middle, back down at its end. The sixth ends exactly at l, so closePath
    // draws the straight left side.
    for (int i = 0; i < 6; ++i) {
        const double x0 = r - i * (r - l) / 6;
        ctx.lineTo({x0 - (r - l) / 12, bottom - 3});
        ctx.lineTo({x0 - (r - l) / 6, bottom});
    }
    ctx.closePath();
    strokeWith(ctx, ink, 1.4);
    text(ctx, ink, "%", {(l + r) / 2, b.y() + 18}, Font::named("Verdana-Bold", 13));
}

void basic(Context& ctx, const Rect& b, Color ink) {
    // Minus, times and divide are spelled out as UTF-8 bytes; the minus is the mathematical sign,
    // not a hyphen.
    const char* signs[] = {"+", "\xE2\x88\x92", "\xC3\x97", "\xC3\xB7"};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2, an integer division, the row. So i = 2 is the left key
        // of the second row, at x 7, y 20. A pitch of 15 leaves 2 between the 13-point keys.
        const Rect key{b.x() + 7 + (i % 2) * 15.0, b.y() + 5 + (i / 2) * 15.0, 13, 13};
        ctx.beginPath();
        ctx.addRoundedRect(key, 2.5);
        strokeWith(ctx, ink, 1.1);
        text(ctx, ink, signs[i], key.center(), Font::named("Verdana-Bold", 10));
    }
}

void formula(Context& ctx, const Rect& b, Color ink) {
    text(ctx, ink, "f(x)", {b.midX(), b.y() + 15}, Font::named("Georgia-BoldItalic", 14));
    polyline(ctx, {{b.x() + 8, b.y() + 27}, {b.x() + 34, b.y() + 27}});
    strokeWith(ctx, ink, 1.2);
    polyline(ctx, {{b.x() + 8, b.y() + 32}, {b.x() + 26, b.y() + 32}});
    strokeWith(ctx, ink, 1.2);
}

void periodicTable(Context& ctx, const Rect& b, Color ink) {
    const Rect tile{b.x() + 9, b.y() + 5, 24, 29};
    ctx.beginPath();
    ctx.addRoundedRect(tile, 2);
    strokeWith(ctx, ink, 1.4);
    ctx.setFillColor(ink);
    // This text does not go through text(), so the fill colour has to be set beforehand. 26 is the
    // atomic number of iron.
    ctx.drawText("26", {tile.x() + 3, tile.y() + 2}, Font::named("Verdana", 6.5));
    text(ctx, ink, "Fe", {tile.midX(), tile.y() + 17}, Font::named("Verdana-Bold", 11));
}

void biorhythm(Context& ctx, const Rect& b, Color ink) {
    const Rect band{b.x() + 5, b.y(), 32, b.height()};
    // The three curves differ in height, cycles and phase so they cross instead of running
    // together. They are stroked one by one because width and opacity fall from the first to the
    // last.
    wave(ctx, band, b.midY(), 10, 1, 0);
    strokeWith(ctx, ink, 1.6);
    wave(ctx, band, b.midY(), 7, 1.5, 1.8);
    strokeWith(ctx, ink.withAlpha(0.75), 1.3);
    wave(ctx, band, b.midY(), 4, 2, 3.6);
    strokeWith(ctx, ink.withAlpha(0.55), 1.1);
}

// Each tooth takes four points, two on the outer radius and two on the inner, which gives flat
// tips and flat gaps. With 8 teeth that is 32 points, 11.25 degrees apart.
void gear(Context& ctx, Point c, double outer, double inner, int teeth, Color ink) {
    ctx.beginPath();
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * kPi / (teeth * 4);
        const double r = (i % 4 < 2) ? outer : inner;
        const Point p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        i == 0 ? ctx.moveTo(p) : ctx.lineTo(p);
    }
    ctx.closePath();
    // The hub joins the same path as the outline, and the even-odd fill then leaves it open, so
    // the plate shows through. A beginPath in between would lose the teeth.
    ctx.addEllipseInRect({c.x - inner * 0.45, c.y - inner * 0.45, inner * 0.9, inner * 0.9});
    ctx.setFillColor(ink);
    ctx.eoFillPath();
}

void settings(Context& ctx, const Rect& b, Color ink) { gear(ctx, b.center(), 14, 10.5, 8, ink); }

void functionReference(Context& ctx, const Rect& b, Color ink) {
    // An open book.
    const double cx = b.midX(), top = b.y() + 9, bottom = b.y() + 32;
    ctx.beginPath();
    // The outline starts at the top of the spine, runs round the left page to the spine's foot,
    // then back up round the right page. The offsets from cx mirror each other, so a change on one
    // side needs its twin on the other.
    ctx.moveTo({cx, top + 2});
    ctx.addCurveTo({cx - 6, top - 2}, {cx - 12, top - 1}, {cx - 16, top + 1});
    ctx.lineTo({cx - 16, bottom - 1});
    ctx.addCurveTo({cx - 12, bottom - 3}, {cx - 6, bottom - 3}, {cx, bottom});
    ctx.addCurveTo({cx + 6, bottom - 3}, {cx + 12, bottom - 3}, {cx + 16, bottom - 1});
    ctx.lineTo({cx + 16, top + 1});
    ctx.addCurveTo({cx + 12, top - 1}, {cx + 6, top - 2}, {cx, top + 2});
    ctx.closePath();
    strokeWith(ctx, ink, 1.4);
    polyline(ctx, {{cx, top + 2}, {cx, bottom}});
    strokeWith(ctx, ink, 1.1);
    // The pages are 16 wide, so 8 either side of the spine is the middle of a page.
    text(ctx, ink, "f", {cx - 8, b.midY()}, Font::named("Georgia-Italic", 11));
    text(ctx, ink, "?", {cx + 8, b.midY()}, Font::named("Verdana-Bold", 10));
}

// Shared by about and help, which differ just in the mark and its font.
void circled(Context& ctx, const Rect& b, Color ink, std::string_view mark, const Font& font) {
    ctx.beginPath();
    ctx.addEllipseInRect({b.midX() - 13, b.midY() - 13, 26, 26});
    strokeWith(ctx, ink, 1.6);
    text(ctx, ink, mark, b.center(), font);
}

void about(Context& ctx, const Rect& b, Color ink) {
    circled(ctx, b, ink, "i", Font::named("Georgia-Bold", 16));
}

void help(Context& ctx, const Rect& b, Color ink) {
    circled(ctx, b, ink, "?", Font::named("Verdana-Bold", 15));
}

void feedback(Context& ctx, const Rect& b, Color ink) {
    const Rect env{b.x() + 7, b.y() + 10, 28, 20};
    ctx.beginPath();
    ctx.addRoundedRect(env, 2);
    strokeWith(ctx, ink, 1.5);
    // The flap starts 1 inside the upper corners and dips to 11, just past the middle of the
    // 20-high envelope.
    polyline(ctx, {{env.x() + 1, env.y() + 1}, {env.midX(), env.y() + 11}, {env.maxX() - 1, env.y() + 1}});
    strokeWith(ctx, ink, 1.4);
}

void person(Context& ctx, Point head, double scale, Color ink) {
    ctx.setFillColor(ink);
    ctx.fillEllipseInRect({head.x - 4 * scale, head.y - 4 * scale, 8 * scale, 8 * scale});
    ctx.beginPath();
    // The shoulders are a half circle of radius 8 * scale around a point 14 * scale below the
    // head's centre. closePath joins its ends with a straight edge before the fill.
    ctx.addArc({head.x, head.y + 14 * scale}, 8 * scale, kPi, 2 * kPi, true);
    ctx.closePath();
    ctx.fillPath();
}

void tellFriends(Context& ctx, const Rect& b, Color ink) {
    // The smaller, fainter figure comes first so that the nearer one is painted over it.
    person(ctx, {b.x() + 26, b.y() + 12}, 0.85, ink.withAlpha(0.6));
    person(ctx, {b.x() + 17, b.y() + 14}, 1.0, ink);
}

void rate(Context& ctx, const Rect& b, Color ink) {
    // star() supplies the path; the colour and the fill are applied here.
    star(ctx, {b.midX(), b.midY() + 1}, 15, 6.5);
    ctx.setFillColor(ink);
    ctx.fillPath();
}

void share(Context& ctx, const Rect& b, Color ink) {
    // The tray's outline is left open at the top, between x 15 and 27, so the arrow's shaft at the
    // plate's middle, x 21, can pass through.
    polyline(ctx, {{b.x() + 15, b.y() + 17}, {b.x() + 11, b.y() + 17}, {b.x() + 11, b.y() + 35},
                   {b.x() + 31, b.y() + 35}, {b.x() + 31, b.y() + 17}, {b.x() + 27, b.y() + 17}});
    strokeWith(ctx, ink, 1.5);
    polyline(ctx, {{b.midX(), b.y() + 26}, {b.midX(), b.y() + 6}});
    strokeWith(ctx, ink, 1.6);
    polyline(ctx, {{b.midX() - 5, b.y() + 10}, {b.midX(), b.y() + 5}, {b.midX() + 5, b.y() + 10}});
    strokeWith(ctx, ink, 1.6);
}

void hideMenu(Context& ctx, const Rect& b, Color ink) {
    // Two chevrons pointing down: the middle point lies 8 below the ends, and the second starts 9
    // lower than the first.
    for (double y : {b.y() + 11, b.y() + 20}) {
        polyline(ctx, {{b.midX() - 10, y}, {b.midX(), y + 8}, {b.midX() + 10, y}});
        strokeWith(ctx, ink, 2);
    }
}

// One row of the icon table. A row yields one picture at rest, plus one more for each flag that is
// set.
struct IconDrawing {
    const char* name;  // images/menu/<name>.png and <name>_press.png
    Glyph glyph;
    // This governs just the _press.png file; the large module picture uses the pressed look
    // whatever is set here.
    bool pressed;      // whether a pressed variant is used
    bool module = false;  // a module: also drawn large for its page
};

const std::vector<IconDrawing>& icons() {
    // Built on the first call and kept for the rest of the program, so the returned reference and
    // references to its rows stay valid. Rows that leave out the last value are not modules.
    static const std::vector<IconDrawing> list = {
        {"menu_scientific", scientific, true, true},
        {"menu_baseconversion", baseConversion, true, true},
        {"menu_equation_solver", equationSolver, true, true},
        {"menu_statistics", statistics, true, true},
        {"menu_finance", finance, true, true},
        {"menu_graph", graph, true, true},
        {"menu_unitconverter", unitConverter, true, true},
        {"menu_date_time", dateTime, true, true},
        {"menu_tip", tip, true, true},
        {"menu_basic_calc", basic, true, true},
        {"menu_formula", formula, true, true},
        {"menu_periodic", periodicTable, true, true},
        {"menu_biorhythm", biorhythm, true, true},
        {"menu_settings", settings, true},
        {"menu_function_reference", functionReference, true},
        {"menu_about", about, true},
        {"menu_feedback", feedback, true},
        {"Tell_fiends", tellFriends, false},
        {"menu_rate", rate, true},
        {"menu_help", help, true},
        {"menu_share", share, true},
        {"menu_hidemenu", hideMenu, true},
    };
    return list;
}

void paintIcon(Context& ctx, const Glyph& glyph, bool pressed) {
    const Color ink = pressed ? palette::kAccent : palette::kRest;
    // The plate: a soft dark tile with a rim of the glyph's colour.
    ctx.save();
    // The shadow is set between save and restore so that it falls from the plate alone and not
    // from the rim or the glyph.
    ctx.setShadow({0, 1}, 2, Color(0, 0, 0, 0.5));
    gradientRoundedRect(ctx, kPlate, 9,
                        pressed ? Color::rgb255(10, 58, 76) : Color::rgb255(60, 63, 71),
                        pressed ? Color::rgb255(4, 36, 50) : Color::rgb255(42, 44, 50));
    ctx.restore();
    ctx.beginPath();
    // Insetting by half the line's width keeps the 1-point rim inside the plate's edge, and the
    // radius shrinks by the same half, from 9 to 8.5.
    ctx.addRoundedRect(kPlate.insetBy(0.5, 0.5), 8.5);
    strokeWith(ctx, ink.withAlpha(pressed ? 0.8 : 0.35), 1);
    // Comes last so the glyph lies on top of the plate; it is given the plate's rectangle, not the
    // whole icon's.
    glyph(ctx, kPlate, ink);
}

// Backgrounds of the menu page.
void rowBackground(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(45, 47, 53), Color::rgb255(36, 38, 43)}), {0, 0},
                           {0, s.height});
    // The two-point gap between the tiles and the line between rows.
    ctx.setFillColor(Color::rgb255(24, 25, 29));
    // Splits a 320-wide row into 159 + 2 + 159, which is why the focus picture is 159 wide. At a
    // height of 80 the gap runs from y 8 to 72.
    ctx.fillRect({159, 8, 2, s.height - 16});
    ctx.fillRect({0, s.height - 1, s.width, 1});
    ctx.setFillColor(Color::rgb255(58, 61, 68));
    // A light line on top and a dark one at the bottom meet where rows are stacked, giving a
    // bevelled seam.
    ctx.fillRect({0, 0, s.width, 1});
}

void focusBackground(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(22, 58, 72), Color::rgb255(16, 40, 52)}), {0, 0},
                           {0, s.height});
    ctx.setFillColor(palette::kAccent);
    // An accent bar at the left edge, kept 10 clear of top and bottom: 60 high in an 80-high tile.
    ctx.fillRect({0, 10, 3, s.height - 20});
    ctx.setFillColor(Color::rgb255(0, 204, 255, 0.25));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.fillRect({0, s.height - 1, s.width, 1});
}

void bottomBar(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(30, 32, 36), Color::rgb255(18, 19, 22)}), {0, 0},
                           {0, s.height});
    ctx.setFillColor(Color::rgb255(0, 204, 255, 0.55));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.setFillColor(Color::rgb255(10, 11, 13));
    // A dark line at 159 beside a lighter one at 160 reads as a groove down the middle of the
    // 320-wide bar.
    ctx.fillRect({159, 14, 1, s.height - 28});
    ctx.setFillColor(Color::rgb255(50, 53, 60));
    ctx.fillRect({160, 14, 1, s.height - 28});
}

}  // namespace menu_pictures
}  // namespace

void writeMenuPictures(Output& out) {
    using namespace menu_pictures;
    // icon refers to a row of the static table, so what the drawing lambdas capture outlives the
    // loop.
    for (const IconDrawing& icon : icons()) {
        const std::string base = std::string("images/menu/") + icon.name;
        out.picture(base + ".png", kIconSize, [&](Context& ctx, Size) { paintIcon(ctx, icon.glyph, false); });
        if (icon.pressed)
            out.picture(base + "_press.png", kIconSize,
                        [&](Context& ctx, Size) { paintIcon(ctx, icon.glyph, true); });
        // Twice the size, for the module's own page.
        if (icon.module)
            out.picture(std::string("images/modules/") + icon.name + ".png",
                        {kIconSize.width * 2, kIconSize.height * 2}, [&](Context& ctx, Size) {
                            // Scaling has to come before painting: paintIcon works in 56 x 42
                            // coordinates, which then fill the 112 x 84 picture.
                            ctx.scaleBy(2, 2);
                            paintIcon(ctx, icon.glyph, true);
                        });
    }
    out.picture("images/menu/bgr_menu_normal.jpg", {320, 80}, rowBackground);
    // Covers one tile, not the whole row, unlike the 320-wide picture before it.
    out.picture("images/menu/bgr_menu_focus.jpg", {159, 80}, focusBackground);
    out.picture("images/menu/bgr.jpg", {320, 80}, bottomBar);
}

}  // namespace resgen
