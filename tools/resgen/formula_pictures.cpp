// The formula module's pictures (fImages/). The calculate page's boxes and
// accessories sit on its light grey rows, so they are white marks with grey
// rims at rest and the list marks' blue when on; the row type icons are
// small coloured tiles with a white glyph; the top bars are black, so their
// glyphs are light at rest and the shell's cyan while pressed or on.
#include <cmath>
#include <numbers>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace formula_pictures {

constexpr double kPi = std::numbers::pi;
const std::string kFolder = "fImages/";

// The calculate page's marks, as the unit converter's list ticks.
constexpr Color kOn = Color::rgb255(0, 150, 210);
constexpr Color kOnRim = Color::rgb255(0, 108, 160);
// Dark enough to read at 4.5:1 against the white row it stands on.
constexpr Color kOffRim = Color::rgb255(112, 118, 128);
constexpr Color kOffTrack = Color::rgb255(204, 208, 214);
// The black bars' glyphs.
constexpr Color kBarGlyph = Color::rgb255(222, 226, 232);
// The favourite star, as the unit converter's.
constexpr Color kStar = Color::rgb255(255, 184, 40);
constexpr Color kStarRim = Color::rgb255(176, 110, 0);

Rect centredSquare(Size s, double side) { return {(s.width - side) / 2, (s.height - side) / 2, side, side}; }

void tick(Context& ctx, const Rect& box, Color ink, double width) {
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({box.x() + box.width() * 0.24, box.y() + box.height() * 0.52});
    ctx.lineTo({box.x() + box.width() * 0.43, box.y() + box.height() * 0.72});
    ctx.lineTo({box.x() + box.width() * 0.77, box.y() + box.height() * 0.3});
    strokeWith(ctx, ink, width);
}

// ---- the calculate page's rows ----

void radioBox(Context& ctx, Size s, bool checked) {
    const Rect ring = centredSquare(s, 22);
    ctx.setFillColor(checked ? kOn : Color::whiteColor());
    ctx.fillEllipseInRect(ring);
    ctx.beginPath();
    ctx.addEllipseInRect(ring.insetBy(0.75, 0.75));
    strokeWith(ctx, checked ? kOnRim : kOffRim, 1.5);
    if (checked) {
        ctx.setFillColor(Color::whiteColor());
        ctx.fillEllipseInRect(centredSquare(s, 8));
    }
}

void checkBox(Context& ctx, Size s, bool checked) {
    const Rect box = centredSquare(s, 22);
    ctx.beginPath();
    ctx.addRoundedRect(box, 5);
    ctx.setFillColor(checked ? kOn : Color::whiteColor());
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(box.insetBy(0.75, 0.75), 4.5);
    strokeWith(ctx, checked ? kOnRim : kOffRim, 1.5);
    if (checked) tick(ctx, box, Color::whiteColor(), 2.6);
}

// A yes/no switch: the knob on the right and the track lit for yes.
void yesNoSwitch(Context& ctx, Size s, bool yes) {
    const Rect track{(s.width - 36) / 2, (s.height - 20) / 2, 36, 20};
    ctx.beginPath();
    ctx.addRoundedRect(track, 10);
    ctx.setFillColor(yes ? kOn : kOffTrack);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(track.insetBy(0.5, 0.5), 9.5);
    strokeWith(ctx, yes ? kOnRim : kOffRim, 1);
    const double knobX = yes ? track.x() + track.width() - 18 : track.x() + 2;
    ctx.save();
    ctx.setShadow({0, 1}, 1.5, Color(0, 0, 0, 0.35));
    ctx.setFillColor(Color::whiteColor());
    ctx.fillEllipseInRect({knobX, track.y() + 2, 16, 16});
    ctx.restore();
}

// The list button: a blue disc with a short list on it.
void valueList(Context& ctx, Size s) {
    const Rect disc = centredSquare(s, 22);
    ctx.setFillColor(kOn);
    ctx.fillEllipseInRect(disc);
    ctx.beginPath();
    ctx.addEllipseInRect(disc.insetBy(0.75, 0.75));
    strokeWith(ctx, kOnRim, 1.5);
    const double cx = s.width / 2, cy = s.height / 2;
    ctx.setFillColor(Color::whiteColor());
    for (int row = -1; row <= 1; ++row) {
        ctx.fillEllipseInRect({cx - 6.6, cy + 4.5 * row - 1.1, 2.2, 2.2});
        ctx.fillRect({cx - 2.5, cy + 4.5 * row - 0.8, 9, 1.6});
    }
}

// ---- the row type icons ----

enum class RowType { Uncalculable, Calculable, Category, CheatSheet };

void tile(Context& ctx, Size s, Color face) {
    const Rect r = centredSquare(s, 28);
    ctx.beginPath();
    ctx.addRoundedRect(r, 6.5);
    ctx.setFillColor(face);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), 6);
    strokeWith(ctx, Color(0, 0, 0, 0.18), 1);
}

void folderGlyph(Context& ctx, Point c) {
    ctx.setFillColor(Color::whiteColor());
    ctx.beginPath();
    ctx.addRoundedRect({c.x - 9, c.y - 7, 8, 4}, 1.2);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect({c.x - 9, c.y - 5, 18, 13}, 1.6);
    ctx.fillPath();
}

void sheetGlyph(Context& ctx, Point c, Color face) {
    // A page with its corner folded over and three lines of notes.
    const double l = c.x - 7, t = c.y - 9, r = c.x + 7, b = c.y + 9, fold = 5;
    ctx.beginPath();
    ctx.moveTo({l, t});
    ctx.lineTo({r - fold, t});
    ctx.lineTo({r, t + fold});
    ctx.lineTo({r, b});
    ctx.lineTo({l, b});
    ctx.closePath();
    ctx.setFillColor(Color::whiteColor());
    ctx.fillPath();
    ctx.beginPath();
    ctx.moveTo({r - fold, t});
    ctx.lineTo({r - fold, t + fold});
    ctx.lineTo({r, t + fold});
    strokeWith(ctx, face, 1);
    ctx.setFillColor(face);
    for (int i = 0; i < 3; ++i) ctx.fillRect({l + 3, t + 8 + 3.5 * i, i == 2 ? 5.0 : 8.0, 1.4});
}

void rowTypeIcon(Context& ctx, Size s, RowType type) {
    // Formulas one can solve are blue; reading pages grey or green; books
    // and categories amber, as folders.
    static constexpr Color kFaces[] = {Color::rgb255(142, 148, 160), kOn, Color::rgb255(236, 160, 30),
                                       Color::rgb255(52, 158, 112)};
    const Color face = kFaces[static_cast<int>(type)];
    tile(ctx, s, face);
    const Point c{s.width / 2, s.height / 2};
    switch (type) {
        case RowType::Uncalculable:
        case RowType::Calculable:
            ctx.setFillColor(Color::whiteColor());
            centeredText(ctx, "fx", {c.x - 0.5, c.y - 0.5}, Font::named("Georgia-BoldItalic", 15));
            break;
        case RowType::Category:
            folderGlyph(ctx, c);
            break;
        case RowType::CheatSheet:
            sheetGlyph(ctx, c, face);
            break;
    }
}

// ---- the black bars' buttons ----

Color barInk(bool on) { return on ? palette::kAccent : kBarGlyph; }

void pencil(Context& ctx, Size s, bool on) {
    ctx.save();
    ctx.translate(s.width / 2, s.height / 2);
    ctx.rotate(-kPi / 4);
    // Body and sharpened end in one outline, so no seam shows between them.
    ctx.setFillColor(barInk(on));
    ctx.beginPath();
    ctx.moveTo({-14, -3.5});
    ctx.lineTo({5, -3.5});
    ctx.lineTo({12, 0});
    ctx.lineTo({5, 3.5});
    ctx.lineTo({-14, 3.5});
    ctx.closePath();
    ctx.fillPath();
    // The band that holds the eraser.
    ctx.setFillColor(Color(0, 0, 0, 0.55));
    ctx.fillRect({-9.5, -3.5, 1.2, 7});
    ctx.restore();
}

void trashCan(Context& ctx, Size s, bool on) {
    const Color ink = barInk(on);
    const double cx = s.width / 2, top = s.height / 2 - 11;
    ctx.setFillColor(ink);
    ctx.beginPath();
    ctx.addRoundedRect({cx - 3.5, top, 7, 3}, 1, gfx::kCornerTopLeft | gfx::kCornerTopRight);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect({cx - 10, top + 3, 20, 2.4}, 1);
    ctx.fillPath();
    // The can narrows towards its foot; its slits are cut out.
    ctx.beginPath();
    ctx.moveTo({cx - 8, top + 7});
    ctx.lineTo({cx + 8, top + 7});
    ctx.lineTo({cx + 6.5, top + 22});
    ctx.lineTo({cx - 6.5, top + 22});
    ctx.closePath();
    ctx.fillPath();
    for (int i = -1; i <= 1; ++i) ctx.clearRect({cx + 4.2 * i - 0.7, top + 10, 1.4, 9});
}

void infoButton(Context& ctx, Size s, bool pressed) {
    const Rect disc = centredSquare(s, 24);
    if (pressed) {
        ctx.setFillColor(palette::kAccent);
        ctx.fillEllipseInRect(disc);
    } else {
        ctx.beginPath();
        ctx.addEllipseInRect(disc.insetBy(1, 1));
        strokeWith(ctx, kBarGlyph, 2);
    }
    ctx.setFillColor(pressed ? palette::kGroundDark : kBarGlyph);
    const double cx = s.width / 2, cy = s.height / 2;
    ctx.fillEllipseInRect({cx - 1.7, cy - 7.5, 3.4, 3.4});
    ctx.beginPath();
    ctx.addRoundedRect({cx - 1.5, cy - 2.5, 3, 10}, 1);
    ctx.fillPath();
}

void favouriteStar(Context& ctx, Size s, bool favourite) {
    const Point c{s.width / 2, s.height / 2 + 1};
    if (favourite) {
        star(ctx, c, 14, 6);
        ctx.setFillColor(kStar);
        ctx.fillPath();
        star(ctx, c, 14, 6);
        strokeWith(ctx, kStarRim, 1);
    } else {
        star(ctx, c, 13.2, 5.6);
        strokeWith(ctx, palette::kRest, 1.6);
    }
}

// The formula list's up button: an arrow pointing up and back, light on the
// black strip, the shell's cyan while pressed.
void upArrow(Context& ctx, Size s, bool pressed) {
    const Color ink = pressed ? palette::kAccent : kBarGlyph;
    const double cx = s.width / 2, cy = s.height / 2;
    ctx.beginPath();
    ctx.moveTo({cx - 8, cy - 1});
    ctx.lineTo({cx, cy - 9});
    ctx.lineTo({cx + 8, cy - 1});
    strokeWith(ctx, ink, 2.6);
    ctx.beginPath();
    ctx.moveTo({cx, cy - 8});
    ctx.lineTo({cx, cy + 4});
    ctx.addArcToPoint({cx, cy + 9}, {cx - 5, cy + 9}, 5);
    ctx.lineTo({cx - 9, cy + 9});
    strokeWith(ctx, ink, 2.6);
}

// The formula list's hide-keyboard button: a small keyboard over a chevron
// pointing down.
void hideKeyboard(Context& ctx, Size s, bool pressed) {
    const Color ink = pressed ? palette::kAccent : kBarGlyph;
    const double cx = s.width / 2, top = s.height / 2 - 10;
    ctx.beginPath();
    ctx.addRoundedRect({cx - 11, top, 22, 13}, 2);
    strokeWith(ctx, ink, 1.6);
    ctx.setFillColor(ink);
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 5; ++key) ctx.fillRect({cx - 8.5 + key * 3.6, top + 2.5 + row * 3.4, 2.2, 2.2});
    ctx.fillRect({cx - 5, top + 9.3, 10, 1.8});
    ctx.beginPath();
    ctx.moveTo({cx - 5, top + 16});
    ctx.lineTo({cx, top + 20.5});
    ctx.lineTo({cx + 5, top + 16});
    strokeWith(ctx, ink, 2);
}

// The formula list's "+": a new formula in the user's book.
void plusGlyph(Context& ctx, Size s, bool pressed) {
    const Color ink = pressed ? palette::kAccent : kBarGlyph;
    const double cx = s.width / 2, cy = s.height / 2;
    ctx.beginPath();
    ctx.addRoundedRect({cx - 11, cy - 11, 22, 22}, 4);
    strokeWith(ctx, ink, 1.6);
    ctx.setFillColor(ink);
    ctx.fillRect({cx - 6.5, cy - 1.3, 13, 2.6});
    ctx.fillRect({cx - 1.3, cy - 6.5, 2.6, 13});
}

// The bar's menu button wears this over its tab face: the menu's grid of
// modules, as on the other pages' menu buttons.
void menuGlyph(Context& ctx, Size s) {
    ctx.setFillColor(palette::kAccent);
    moduleGrid(ctx, {s.width / 2, s.height / 2}, 9, 2, 2);
}

struct Picture {
    const char* name;
    Size size;
    void (*paint)(Context&, Size);
};

// Sizes after the frames they fill: the boxes 30 points square; the yes/no
// and list buttons in the rows' 44-point right column; the type icons in the
// 32 points the lists leave right of an item's name; the bars' buttons 44.
const Picture kPictures[] = {
    {"Radiobox_Checked", {30, 30}, [](Context& c, Size s) { radioBox(c, s, true); }},
    {"Radiobox_Unchecked", {30, 30}, [](Context& c, Size s) { radioBox(c, s, false); }},
    {"Checkbox_Checked", {30, 30}, [](Context& c, Size s) { checkBox(c, s, true); }},
    {"Checkbox_Unchecked", {30, 30}, [](Context& c, Size s) { checkBox(c, s, false); }},
    {"check_accessory", {44, 30}, [](Context& c, Size s) { yesNoSwitch(c, s, true); }},
    {"uncheck_accessory", {44, 30}, [](Context& c, Size s) { yesNoSwitch(c, s, false); }},
    {"value_accessory", {30, 30}, valueList},
    {"fx0", {32, 32}, [](Context& c, Size s) { rowTypeIcon(c, s, RowType::Uncalculable); }},
    {"fx1", {32, 32}, [](Context& c, Size s) { rowTypeIcon(c, s, RowType::Calculable); }},
    {"fx2", {32, 32}, [](Context& c, Size s) { rowTypeIcon(c, s, RowType::Category); }},
    {"cs", {32, 32}, [](Context& c, Size s) { rowTypeIcon(c, s, RowType::CheatSheet); }},
    {"edit", {44, 44}, [](Context& c, Size s) { pencil(c, s, false); }},
    {"edit_focus", {44, 44}, [](Context& c, Size s) { pencil(c, s, true); }},
    {"delete_all", {44, 44}, [](Context& c, Size s) { trashCan(c, s, false); }},
    {"delete_all_focus", {44, 44}, [](Context& c, Size s) { trashCan(c, s, true); }},
    {"show_detail", {44, 40}, [](Context& c, Size s) { infoButton(c, s, false); }},
    {"show_detail_press", {44, 40}, [](Context& c, Size s) { infoButton(c, s, true); }},
    {"Favorite", {44, 44}, [](Context& c, Size s) { favouriteStar(c, s, true); }},
    {"NotFavorite", {44, 44}, [](Context& c, Size s) { favouriteStar(c, s, false); }},
    {"menu", {22, 22}, menuGlyph},
    {"up", {44, 44}, [](Context& c, Size s) { upArrow(c, s, false); }},
    {"up_press", {44, 44}, [](Context& c, Size s) { upArrow(c, s, true); }},
    {"add", {44, 44}, [](Context& c, Size s) { plusGlyph(c, s, false); }},
    {"add_press", {44, 44}, [](Context& c, Size s) { plusGlyph(c, s, true); }},
    {"hide_keyboard", {44, 44}, [](Context& c, Size s) { hideKeyboard(c, s, false); }},
    {"hide_keyboard_press", {44, 44}, [](Context& c, Size s) { hideKeyboard(c, s, true); }},
};

}  // namespace formula_pictures
}  // namespace

void writeFormulaPictures(Output& out) {
    using namespace formula_pictures;
    for (const Picture& picture : kPictures) out.picture(kFolder + picture.name + ".png", picture.size, picture.paint);
    writeFormulaFigures(out);
}

}  // namespace resgen
