// The unit converter's pictures. The bundle's (images/unitConverter/) are
// the list marks, the bar buttons, the search box and the clothing wheels;
// each skin gets its own tab buttons, round edit buttons, cancel and menu
// buttons and row lines (skins/<skin>/images/...), in the skin's colours.
// The formula module reads the bundle copies of the tab buttons and the row
// line too.
#include <cmath>
#include <numbers>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace unit_converter_pictures {

constexpr double kPi = std::numbers::pi;
const std::string kBundle = "images/unitConverter/";

struct ConverterSkin {
    const char* name;
    Color top, bottom;  // tab and button faces
    Color rim;
    Color ink;          // titles and glyphs at rest
    Color accent;       // the chosen tab and the line under it
};

// Colours after each skin's key caps: graphite for Default, near black for
// Black, brown hide for Leather and warm grain for Wood.
const ConverterSkin kSkins[] = {
    {"Default", Color::rgb255(74, 78, 88), Color::rgb255(38, 40, 46), Color::rgb255(16, 17, 20),
     Color::rgb255(220, 224, 230), palette::kAccent},
    {"Black", Color::rgb255(48, 49, 52), Color::rgb255(14, 14, 16), Color::rgb255(0, 0, 0),
     Color::rgb255(200, 200, 204), Color::rgb255(120, 200, 255)},
    {"Leather", Color::rgb255(126, 82, 52), Color::rgb255(70, 42, 24), Color::rgb255(40, 22, 10),
     Color::rgb255(246, 226, 200), Color::rgb255(255, 196, 110)},
    {"Wood", Color::rgb255(170, 122, 74), Color::rgb255(106, 70, 38), Color::rgb255(60, 38, 18),
     Color::rgb255(255, 240, 214), Color::rgb255(255, 214, 120)},
};

// A tab or bar button face.
void face(Context& ctx, const Rect& r, double radius, Color top, Color bottom, Color rim) {
    buttonFace(ctx, r, radius, top, bottom, rim);
}

void tabButton(Context& ctx, Size s, const ConverterSkin& skin, bool focus) {
    const Rect r{1, 2, s.width - 2, s.height - 4};
    if (focus) {
        face(ctx, r, 6, skin.bottom, skin.top, skin.rim);
        ctx.setFillColor(skin.accent);
        ctx.fillRect({r.x() + 8, r.y() + r.height() - 5, r.width() - 16, 3});
    } else {
        face(ctx, r, 6, skin.top, skin.bottom, skin.rim);
    }
}

void roundButton(Context& ctx, Size s, const ConverterSkin& skin, bool done) {
    const double d = std::min(s.width, s.height) - 16;
    const Rect circle{(s.width - d) / 2, (s.height - d) / 2, d, d};
    ctx.save();
    ctx.setShadow({0, 1}, 2, Color(0, 0, 0, 0.5));
    ctx.setFillColor(done ? skin.accent : skin.top);
    ctx.fillEllipseInRect(circle);
    ctx.restore();
    ctx.setLineCap(gfx::LineCap::Round);
    const gfx::Point c{s.width / 2, s.height / 2};
    if (done) {
        // A tick: editing ends.
        ctx.beginPath();
        ctx.moveTo({c.x - 7, c.y});
        ctx.lineTo({c.x - 2, c.y + 5});
        ctx.lineTo({c.x + 8, c.y - 6});
        strokeWith(ctx, Color::whiteColor(), 3);
    } else {
        // A pencil: the list can be edited.
        ctx.beginPath();
        ctx.moveTo({c.x - 6, c.y + 6});
        ctx.lineTo({c.x + 6, c.y - 6});
        strokeWith(ctx, skin.ink, 4);
        ctx.beginPath();
        ctx.moveTo({c.x - 8, c.y + 8});
        ctx.lineTo({c.x - 6, c.y + 6});
        strokeWith(ctx, skin.accent, 3);
    }
}

void cancelButton(Context& ctx, Size s, const ConverterSkin& skin, const char* word) {
    face(ctx, {2, 4, s.width - 4, s.height - 8}, 6, skin.top, skin.bottom, skin.rim);
    ctx.setFillColor(skin.ink);
    centeredText(ctx, word, {s.width / 2, s.height / 2}, Font::boldSystem(12));
}

void menuButton(Context& ctx, Size s, const ConverterSkin& skin) {
    face(ctx, {1, 1, s.width - 2, s.height - 2}, 6, skin.top, skin.bottom, skin.rim);
    ctx.setFillColor(skin.accent);
    moduleGrid(ctx, {s.width / 2, s.height / 2}, 7, 2, 1.5);
}

void rowLine(Context& ctx, Size s, Color dark, Color light) {
    ctx.setFillColor(dark);
    ctx.fillRect({0, 0, s.width, 1});
    ctx.setFillColor(light);
    ctx.fillRect({0, 1, s.width, 1});
}

// ---- bundle pictures ----

void searchBox(Context& ctx, Size s) {
    const Rect r{1, 2, s.width - 2, s.height - 4};
    ctx.save();
    ctx.setShadow({0, 1}, 1.5, Color(0, 0, 0, 0.45));
    ctx.setFillColor(Color::whiteColor());
    ctx.beginPath();
    ctx.addRoundedRect(r, r.height() / 2);
    ctx.fillPath();
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), r.height() / 2);
    strokeWith(ctx, Color::rgb255(150, 156, 166), 1);
    // The magnifier sits in the left cap, which is never stretched.
    ctx.setFillColor(Color::rgb255(120, 126, 136));
    ctx.fillEllipseInRect({6.2, s.height / 2 - 6.2, 10.4, 10.4});
    ctx.setFillColor(Color::whiteColor());
    ctx.fillEllipseInRect({7.8, s.height / 2 - 4.6, 7.2, 7.2});
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({14, s.height / 2 + 2});
    ctx.lineTo({17, s.height / 2 + 5});
    strokeWith(ctx, Color::rgb255(120, 126, 136), 2);
}

void barGlyphButton(Context& ctx, Size s, int glyph) {
    const Rect r{8, 10, s.width - 16, s.height - 20};
    face(ctx, r, 6, Color::rgb255(70, 74, 84), Color::rgb255(34, 36, 42), Color::rgb255(10, 10, 12));
    const gfx::Point c{s.width / 2, s.height / 2};
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    switch (glyph) {
        case 0:  // add: a plus
            ctx.moveTo({c.x - 8, c.y});
            ctx.lineTo({c.x + 8, c.y});
            ctx.moveTo({c.x, c.y - 8});
            ctx.lineTo({c.x, c.y + 8});
            strokeWith(ctx, palette::kAccent, 3);
            break;
        case 1:  // edit: three list lines
            for (int i = -1; i <= 1; ++i) {
                ctx.moveTo({c.x - 8, c.y + 6 * i});
                ctx.lineTo({c.x + 8, c.y + 6 * i});
            }
            strokeWith(ctx, Color::rgb255(220, 224, 230), 2.4);
            break;
        default:  // done: a tick
            ctx.moveTo({c.x - 8, c.y});
            ctx.lineTo({c.x - 2, c.y + 6});
            ctx.lineTo({c.x + 8, c.y - 7});
            strokeWith(ctx, palette::kAccent, 3);
            break;
    }
}

void refreshGlyph(Context& ctx, Size s) {
    ctx.setFillColor(Color::rgb255(40, 44, 52));
    ctx.fillEllipseInRect({1, 1, s.width - 2, s.height - 2});
    const gfx::Point c{s.width / 2, s.height / 2};
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.addArc(c, s.width * 0.28, -kPi * 0.35, kPi * 1.3, false);
    strokeWith(ctx, palette::kAccent, 2.2);
    // The arrow head at the arc's open end.
    const double a = -kPi * 0.35, r = s.width * 0.28;
    const gfx::Point tip{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    ctx.beginPath();
    ctx.moveTo({tip.x + 4, tip.y - 1});
    ctx.lineTo(tip);
    ctx.lineTo({tip.x + 1, tip.y + 4});
    strokeWith(ctx, palette::kAccent, 2.2);
}

void tickMark(Context& ctx, Size s, bool ticked) {
    const Rect box{3, 3, s.width - 6, s.height - 6};
    ctx.beginPath();
    ctx.addRoundedRect(box, 4);
    if (ticked) {
        ctx.setFillColor(Color::rgb255(0, 150, 210));
        ctx.fillPath();
        ctx.setLineCap(gfx::LineCap::Round);
        ctx.beginPath();
        ctx.moveTo({box.x() + 4, box.y() + box.height() / 2});
        ctx.lineTo({box.x() + box.width() * 0.42, box.y() + box.height() - 5});
        ctx.lineTo({box.x() + box.width() - 4, box.y() + 4});
        strokeWith(ctx, Color::whiteColor(), 2.4);
    } else {
        ctx.setFillColor(Color::whiteColor());
        ctx.fillPath();
        ctx.beginPath();
        ctx.addRoundedRect(box.insetBy(0.5, 0.5), 4);
        strokeWith(ctx, Color::rgb255(160, 166, 176), 1);
    }
}

void favouriteMark(Context& ctx, Size s, bool remove) {
    const gfx::Point c{s.width / 2, s.height / 2};
    star(ctx, c, 12, 5.2);
    if (remove) {
        // A picked unit's star, filled in deep amber: the rows are light grey
        // (230) or white in every skin, and a bright gold star all but
        // vanished on them; this one reads at 3.7:1 on the grey, 4.6:1 on white.
        ctx.setFillColor(Color::rgb255(170, 100, 0));
        ctx.fillPath();
        star(ctx, c, 12, 5.2);
        strokeWith(ctx, Color::rgb255(112, 64, 0), 1);
    } else {
        // Dark enough to read at 3:1 on the row's light ground.
        strokeWith(ctx, Color::rgb255(92, 98, 108), 1.4);
        ctx.setLineCap(gfx::LineCap::Round);
        ctx.beginPath();
        ctx.moveTo({c.x + 9, c.y + 9});
        ctx.lineTo({c.x + 15, c.y + 9});
        ctx.moveTo({c.x + 12, c.y + 6});
        ctx.lineTo({c.x + 12, c.y + 12});
        strokeWith(ctx, Color::rgb255(0, 104, 160), 2);
    }
}

void pickerFrame(Context& ctx, Size s) {
    // A light card with a dark title strip (31 points) above the wheels.
    gradientRoundedRect(ctx, {0, 0, s.width, s.height}, 8, Color::rgb255(214, 220, 230), Color::rgb255(170, 178, 192));
    ctx.setFillColor(Color::rgb255(236, 240, 246));
    ctx.fillRect({4, 31, s.width - 8, s.height - 35});
    // The wheel's curve: shade at the top and bottom of the rows.
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(0, 0, 0, 0.28), Color(0, 0, 0, 0), Color(0, 0, 0, 0)}),
                           {0, 31}, {0, 31 + (s.height - 35) / 2}, false, false);
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0.28)}),
                           {0, 31 + (s.height - 35) / 2}, {0, s.height - 4}, false, false);
    ctx.beginPath();
    ctx.addRoundedRect({0.5, 0.5, s.width - 1, s.height - 1}, 8);
    strokeWith(ctx, Color::rgb255(96, 104, 118), 1);
}

void selectionBar(Context& ctx, Size s) {
    ctx.setFillColor(Color(0.0, 0.55, 0.85, 0.22));
    ctx.fillRect({0, 1, s.width, s.height - 2});
    ctx.setFillColor(Color(0.0, 0.45, 0.75, 0.75));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.fillRect({0, s.height - 1, s.width, 1});
}

void columnDivider(Context& ctx, Size s) {
    ctx.setFillColor(Color::rgb255(120, 128, 142));
    ctx.fillRect({0, 0, 1, s.height});
    ctx.setFillColor(Color::rgb255(250, 252, 255));
    ctx.fillRect({1, 0, 1, s.height});
}

}  // namespace unit_converter_pictures
}  // namespace

void writeUnitConverterPictures(Output& out) {
    using namespace unit_converter_pictures;
    out.picture(kBundle + "search box.png", {60, 34}, searchBox);
    out.picture(kBundle + "add_btn.png", {50, 50}, [](Context& ctx, Size s) { barGlyphButton(ctx, s, 0); });
    out.picture(kBundle + "edit_btn.png", {50, 50}, [](Context& ctx, Size s) { barGlyphButton(ctx, s, 1); });
    out.picture(kBundle + "done_btn.png", {50, 50}, [](Context& ctx, Size s) { barGlyphButton(ctx, s, 2); });
    out.picture(kBundle + "F5.png", {27, 27}, refreshGlyph);
    out.picture(kBundle + "tick.png", {24, 24}, [](Context& ctx, Size s) { tickMark(ctx, s, true); });
    out.picture(kBundle + "untick.png", {24, 24}, [](Context& ctx, Size s) { tickMark(ctx, s, false); });
    out.picture(kBundle + "addfavorite.png", {34, 34}, [](Context& ctx, Size s) { favouriteMark(ctx, s, false); });
    out.picture(kBundle + "removefavorite.png", {34, 34}, [](Context& ctx, Size s) { favouriteMark(ctx, s, true); });
    out.picture(kBundle + "line_fav.png", {320, 2},
                [](Context& ctx, Size s) { rowLine(ctx, s, Color::rgb255(196, 200, 208), Color::whiteColor()); });
    out.picture(kBundle + "picker.png", {316, 164}, pickerFrame);
    out.picture(kBundle + "picker_select_indicator.png", {316, 30}, selectionBar);
    out.picture(kBundle + "line_doc.png", {2, 160}, columnDivider);
    // Bundle copies of the Default skin's tab buttons, which the formula
    // module reads from the bundle.
    const ConverterSkin& standard = kSkins[0];
    out.picture(kBundle + "btn_small.png", {53, 46}, [&](Context& ctx, Size s) { tabButton(ctx, s, standard, false); });
    out.picture(kBundle + "btn_small_focus.png", {53, 46}, [&](Context& ctx, Size s) { tabButton(ctx, s, standard, true); });
    out.picture(kBundle + "btn_big.png", {106, 46}, [&](Context& ctx, Size s) { tabButton(ctx, s, standard, false); });

    for (const ConverterSkin& skin : kSkins) {
        const std::string folder = std::string("skins/") + skin.name + "/images/";
        out.picture(folder + "menu_btn.png", {42, 34}, [&](Context& ctx, Size s) { menuButton(ctx, s, skin); });
        const std::string uc = folder + "unitConverter/";
        out.picture(uc + "btn_small.png", {64, 46}, [&](Context& ctx, Size s) { tabButton(ctx, s, skin, false); });
        out.picture(uc + "btn_small_focus.png", {64, 46}, [&](Context& ctx, Size s) { tabButton(ctx, s, skin, true); });
        out.picture(uc + "btn_big.png", {126, 46}, [&](Context& ctx, Size s) { tabButton(ctx, s, skin, false); });
        // The search's cancel button in each language, as wide as its word
        // needs (the language packs name the picture).
        out.picture(uc + "cancel_btn.png", {52, 35}, [&](Context& ctx, Size s) { cancelButton(ctx, s, skin, "Cancel"); });
        out.picture(uc + "de/cancel_btn.png", {78, 35},
                    [&](Context& ctx, Size s) { cancelButton(ctx, s, skin, "Abbrechen"); });
        out.picture(uc + "edit_round_btn.png", {50, 50}, [&](Context& ctx, Size s) { roundButton(ctx, s, skin, false); });
        out.picture(uc + "done_round_btn.png", {50, 50}, [&](Context& ctx, Size s) { roundButton(ctx, s, skin, true); });
        out.picture(uc + "line_convert.png", {320, 2}, [&](Context& ctx, Size s) { rowLine(ctx, s, skin.bottom, skin.accent.withAlpha(0.6)); });
        out.picture(uc + "line_fav.png", {320, 2},
                    [&](Context& ctx, Size s) { rowLine(ctx, s, Color::rgb255(196, 200, 208), Color::whiteColor()); });
    }
}

}  // namespace resgen
