// The tip page's pictures (images/TipCalc/): a warm paper page with two
// result panels and the bill strip, its filler for the tall screen, the
// lower panel's mask around the wheels, the key sheet and its glyphs, the
// people wheel's person, and the tax dialog's card, button and OK button.
#include <string>

#include "pictures.h"

namespace resgen {

namespace {
namespace tip_pictures {

const std::string kFolder = "images/TipCalc/";

constexpr Color kPaperTop = Color::rgb255(246, 239, 223);
constexpr Color kPaperBottom = Color::rgb255(228, 216, 192);
constexpr Color kPanel = Color::rgb255(253, 250, 242);
constexpr Color kRim = Color::rgb255(186, 170, 142);
constexpr Color kBrown = Color::rgb255(88, 68, 44);
constexpr Color kGraphiteTop = Color::rgb255(62, 64, 72);
constexpr Color kGraphiteBottom = Color::rgb255(30, 31, 36);

// A recessed panel: a soft shadow inside its top edge and a thin rim.
void panel(Context& ctx, const Rect& r, double radius, Color fill) {
    ctx.save();
    ctx.setShadow({0, 1}, 1, Color(1, 1, 1, 0.8));
    ctx.beginPath();
    ctx.addRoundedRect(r, radius);
    ctx.setFillColor(fill);
    ctx.fillPath();
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(r, radius);
    ctx.clip();
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(0.35, 0.25, 0.1, 0.16), Color(0, 0, 0, 0)}), {0, r.y()},
                           {0, r.y() + 7}, false, false);
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), radius);
    strokeWith(ctx, kRim, 1);
}

// A person: head and shoulders.
void person(Context& ctx, gfx::Point c, double size, Color ink) {
    ctx.setFillColor(ink);
    ctx.fillEllipseInRect({c.x - size * 0.2, c.y - size * 0.5, size * 0.4, size * 0.4});
    ctx.beginPath();
    ctx.addRoundedRect({c.x - size * 0.38, c.y - size * 0.02, size * 0.76, size * 0.5}, size * 0.22,
                       gfx::kCornerTopLeft | gfx::kCornerTopRight);
    ctx.fillPath();
}

void paper(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({kPaperTop, kPaperBottom}), {0, 0}, {0, s.height});
    // Faint ruled lines, as on a till roll.
    ctx.setFillColor(Color(0.55, 0.45, 0.3, 0.06));
    for (double y = 3; y < s.height; y += 6) ctx.fillRect({0, y, s.width, 1});
}

void pageBackground(Context& ctx, Size s) {
    paper(ctx, s);
    // The heading band.
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(1, 1, 1, 0.5), Color(1, 1, 1, 0)}), {0, 0}, {0, 40}, false,
                           false);
    ctx.setFillColor(kRim.withAlpha(0.6));
    ctx.fillRect({0, 40, s.width, 1});
    // The result panels: per person above, all together below.
    panel(ctx, {48, 44, 134, 122}, 8, kPanel);
    panel(ctx, {186, 44, 130, 122}, 8, kPanel);
    ctx.setFillColor(kRim.withAlpha(0.5));
    ctx.fillRect({56, 104, 118, 1});
    ctx.fillRect({194, 104, 114, 1});
    // Row marks on the left: one person, then the whole table.
    person(ctx, {24, 76}, 22, kBrown.withAlpha(0.75));
    person(ctx, {17, 140}, 16, kBrown.withAlpha(0.55));
    person(ctx, {31, 140}, 16, kBrown.withAlpha(0.55));
    person(ctx, {24, 134}, 18, kBrown.withAlpha(0.75));
    // The bill strip.
    panel(ctx, {4, 170, s.width - 8, 62}, 8, Color::rgb255(250, 246, 234));
}

void middleFiller(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({kPaperBottom, Color::rgb255(220, 206, 180)}), {0, 0}, {0, s.height});
    ctx.setFillColor(Color(0.55, 0.45, 0.3, 0.06));
    for (double y = 3; y < s.height; y += 6) ctx.fillRect({0, y, s.width, 1});
}

// The lower panel over the wheels: the key area on the left, a bezel with a
// clear window where the two wheels turn on the right.
void mask(Context& ctx, Size s) {
    const Rect window{197, 6, 116, s.height - 12};
    ctx.drawLinearGradient(gfx::Gradient::evenly({kGraphiteTop, kGraphiteBottom}), {0, 0}, {0, s.height});
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(window, 7);
    ctx.clip();
    ctx.clearRect(window);
    // A shadow cast by the bezel over the wheels' edges.
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(0, 0, 0, 0.45), Color(0, 0, 0, 0)}), {0, window.y()},
                           {0, window.y() + 10}, false, false);
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(0, 0, 0, 0), Color(0, 0, 0, 0.45)}),
                           {0, window.maxY() - 10}, {0, window.maxY()}, false, false);
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(window.insetBy(-0.5, -0.5), 7.5);
    strokeWith(ctx, Color(0, 0, 0, 0.8), 1.5);
    ctx.beginPath();
    ctx.addRoundedRect(window.insetBy(-2, -2), 9);
    strokeWith(ctx, Color(1, 1, 1, 0.12), 1);
    ctx.setFillColor(Color(1, 1, 1, 0.1));
    ctx.fillRect({0, 0, s.width, 1});
}

// The key sheet: 2 x 2 cells of 62 x 54; column 0 the keys, column 1 the
// clear key; row 0 normal, row 1 pressed.
void keySheet(Context& ctx, Size) {
    const double w = 62, h = 54;
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 2; ++row) {
            const Rect r{column * w + 3, row * h + 3, w - 6, h - 6};
            const bool pressed = row == 1;
            Color top, bottom, rim;
            if (column == 0) {
                top = pressed ? Color::rgb255(204, 190, 162) : Color::rgb255(252, 248, 238);
                bottom = pressed ? Color::rgb255(232, 222, 200) : Color::rgb255(222, 210, 186);
                rim = Color::rgb255(120, 104, 80);
            } else {
                top = pressed ? Color::rgb255(176, 64, 34) : Color::rgb255(244, 130, 84);
                bottom = pressed ? Color::rgb255(214, 96, 60) : Color::rgb255(200, 72, 40);
                rim = Color::rgb255(110, 36, 18);
            }
            ctx.save();
            ctx.setShadow({0, pressed ? 0.5 : 2.0}, pressed ? 1 : 2, Color(0, 0, 0, 0.55));
            gradientRoundedRect(ctx, r, 7, top, bottom);
            ctx.restore();
            ctx.beginPath();
            ctx.addRoundedRect(r.insetBy(0.5, 0.5), 7);
            strokeWith(ctx, rim, 1);
            if (!pressed) {
                ctx.beginPath();
                ctx.moveTo({r.x() + 7, r.y() + 1.5});
                ctx.lineTo({r.maxX() - 7, r.y() + 1.5});
                strokeWith(ctx, Color(1, 1, 1, 0.6), 1);
            }
        }
}

// Twelve glyphs of 40 x 40: the digits 0-9 in their own cells, the point
// and the clear key's "C".
// The pad's faces, 40 points each: the digits, the point, C, and the comma
// that stands in the point's place where the number format writes one.
void glyphs(Context& ctx, Size) {
    const Font digits = Font::named("Verdana-Bold", 24);
    for (int i = 0; i < 13; ++i) {
        const bool mark = i == 10 || i == 12;
        std::string text = i < 10 ? std::string(1, static_cast<char>('0' + i)) : i == 10 ? "." : i == 11 ? "C" : ",";
        ctx.setFillColor(i == 11 ? Color::whiteColor() : kBrown);
        centeredText(ctx, text, {i * 40.0 + 20, mark ? 16.0 : 20.0}, mark ? Font::named("Verdana-Bold", 30) : digits);
    }
}

void personMark(Context& ctx, Size s) { person(ctx, {s.width / 2, s.height / 2 + 2}, s.height * 0.8, Color::rgb255(40, 40, 46)); }

void taxButton(Context& ctx, Size s, const char* word) {
    const Rect tag{5, 9, s.width - 10, s.height - 18};
    ctx.save();
    ctx.setShadow({0, 1.5}, 2, Color(0, 0, 0, 0.4));
    gradientRoundedRect(ctx, tag, 9, Color::rgb255(255, 206, 120), Color::rgb255(226, 150, 40));
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(tag.insetBy(0.5, 0.5), 9);
    strokeWith(ctx, Color::rgb255(150, 92, 20), 1);
    ctx.setFillColor(Color::rgb255(90, 52, 10));
    centeredText(ctx, "%", {s.width / 2, tag.y() + 15}, Font::named("Verdana-Bold", 17));
    centeredText(ctx, word, {s.width / 2, tag.maxY() - 10}, Font::named("Verdana-Bold", 9));
}

// The card hangs from the top of the page with square upper corners: it
// hides the page's menu button whole, where a rounded corner let a sliver of
// the button show through, too faint to read and too small to tap.
void taxCard(Context& ctx, Size s) {
    const Rect card{4, 2, s.width - 8, s.height - 6};
    constexpr unsigned kLowerCorners = gfx::kCornerBottomLeft | gfx::kCornerBottomRight;
    ctx.save();
    ctx.setShadow({0, 3}, 6, Color(0, 0, 0, 0.5));
    ctx.beginPath();
    ctx.addRoundedRect(card, 12, kLowerCorners);
    ctx.fillPathWithLinearGradient(gfx::Gradient::evenly({kPaperTop, kPaperBottom}), {0, card.y()}, {0, card.maxY()});
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(card, 12, kLowerCorners);
    ctx.clip();
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(255, 214, 130), Color::rgb255(236, 170, 70)}),
                           {0, card.y()}, {0, card.y() + 34}, false, false);
    ctx.restore();
    ctx.setFillColor(kRim);
    ctx.fillRect({card.x(), card.y() + 34, card.width(), 1});
    // The rate's well and the rule above the switch row.
    panel(ctx, {104, 68, 206, 46}, 8, kPanel);
    ctx.setFillColor(kRim.withAlpha(0.6));
    ctx.fillRect({14, 132, s.width - 28, 1});
    ctx.beginPath();
    ctx.addRoundedRect(card.insetBy(0.5, 0.5), 12, kLowerCorners);
    strokeWith(ctx, Color::rgb255(150, 130, 100), 1);
}

void okButton(Context& ctx, Size s) {
    const Rect disc{5, 5, s.width - 10, s.height - 10};
    ctx.save();
    ctx.setShadow({0, 1.5}, 2, Color(0, 0, 0, 0.45));
    ctx.beginPath();
    ctx.addEllipseInRect(disc);
    ctx.fillPathWithLinearGradient(gfx::Gradient::evenly({Color::rgb255(120, 210, 90), Color::rgb255(40, 140, 40)}),
                                   {0, disc.y()}, {0, disc.maxY()});
    ctx.restore();
    ctx.beginPath();
    ctx.addEllipseInRect(disc.insetBy(0.5, 0.5));
    strokeWith(ctx, Color::rgb255(20, 90, 20), 1);
    ctx.setFillColor(Color::whiteColor());
    centeredText(ctx, "OK", {s.width / 2, s.height / 2}, Font::named("Verdana-Bold", 14));
}

}  // namespace tip_pictures
}  // namespace

void writeTipPictures(Output& out) {
    using namespace tip_pictures;
    out.picture(kFolder + "tip_bgr.png", {320, 236}, pageBackground);
    out.picture(kFolder + "tip_mid_bgr.jpg", {320, 86}, middleFiller, kPaperBottom);
    out.picture(kFolder + "mask.png", {320, 226}, mask);
    out.picture(kFolder + "tip_btn.png", {124, 108}, keySheet);
    out.picture(kFolder + "tip_keyboard_text.png", {520, 40}, glyphs);
    out.picture(kFolder + "tip_person.png", {30, 30}, personMark);
    // The tax button in each language (the language packs name the picture).
    out.picture(kFolder + "Tax_btn.png", {50, 60}, [](Context& c, Size s) { taxButton(c, s, "TAX"); });
    out.picture(kFolder + "de/Tax_btn.png", {50, 60}, [](Context& c, Size s) { taxButton(c, s, "MwSt."); });
    out.picture(kFolder + "Tax_setting_bgr.png", {320, 234}, taxCard);
    out.picture(kFolder + "OK_btn.png", {50, 50}, okButton);
}

}  // namespace resgen
