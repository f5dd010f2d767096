// The shell's own pictures: the status strip's buttons, the back button,
// the module pages' menu button, the rate prompt and the about picture.
#include <cmath>
#include <numbers>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace shell_pictures {

constexpr double kPi = std::numbers::pi;

// ---- status strip (20 x 20) ----

void helpButton(Context& ctx, Size s) {
    const Rect disc{3, 3, s.width - 6, s.height - 6};
    ctx.setFillColor(Color::rgb255(0, 204, 255, 0.18));
    ctx.fillEllipseInRect(disc);
    ctx.beginPath();
    ctx.addEllipseInRect(disc.insetBy(0.5, 0.5));
    strokeWith(ctx, palette::kAccent, 1.2);
    ctx.setFillColor(palette::kAccent);
    centeredText(ctx, "?", {s.width / 2, s.height / 2}, Font::named("Verdana-Bold", 10));
}

void padlock(Context& ctx, Size s, bool locked) {
    const Color ink = locked ? palette::kWarm : palette::kRest;
    const Rect body{4.5, 9, 11, 8};
    // The shackle: closed over the body, or swung open to the right.
    ctx.beginPath();
    const double cx = locked ? 10 : 13.5;
    ctx.moveTo({cx - 3.5, locked ? body.y() : body.y() - 2});
    ctx.addArc({cx, 6.5}, 3.5, kPi, 2 * kPi, true);
    ctx.lineTo({cx + 3.5, body.y()});
    strokeWith(ctx, ink, 1.6);
    ctx.setFillColor(ink);
    ctx.beginPath();
    ctx.addRoundedRect(body, 1.5);
    ctx.fillPath();
    ctx.setFillColor(Color::black());
    ctx.fillEllipseInRect({s.width / 2 - 1.2, body.y() + 2.4, 2.4, 2.4});
}

// ---- navigation and page buttons ----

void backButton(Context& ctx, Size s) {
    // A dark key with a pointed left end, as the black navigation bar wants.
    const double h = s.height, w = s.width, r = 4, tip = 11;
    ctx.beginPath();
    ctx.moveTo({1, h / 2});
    ctx.lineTo({tip, 1});
    ctx.lineTo({w - 1 - r, 1});
    ctx.addArcToPoint({w - 1, 1}, {w - 1, 1 + r}, r);
    ctx.lineTo({w - 1, h - 1 - r});
    ctx.addArcToPoint({w - 1, h - 1}, {w - 1 - r, h - 1}, r);
    ctx.lineTo({tip, h - 1});
    ctx.closePath();
    ctx.save();
    ctx.setShadow({0, 1}, 0, Color(1, 1, 1, 0.12));
    ctx.fillPathWithLinearGradient(gfx::Gradient::evenly({Color::rgb255(74, 77, 86), Color::rgb255(28, 30, 34)}),
                                   {0, 0}, {0, h});
    ctx.restore();
    ctx.beginPath();
    ctx.moveTo({1.5, h / 2});
    ctx.lineTo({tip, 1.5});
    ctx.lineTo({w - 1.5, 1.5});
    ctx.lineTo({w - 1.5, h - 1.5});
    ctx.lineTo({tip, h - 1.5});
    ctx.closePath();
    strokeWith(ctx, Color(0, 0, 0, 0.7), 1);
    // The chevron.
    ctx.beginPath();
    ctx.moveTo({w / 2 + 5, h / 2 - 6});
    ctx.lineTo({w / 2 - 1, h / 2});
    ctx.lineTo({w / 2 + 5, h / 2 + 6});
    ctx.setLineCap(gfx::LineCap::Round);
    strokeWith(ctx, palette::kPaper, 2.4);
}

}  // namespace shell_pictures
}  // namespace

void drawMenuButton(Context& ctx, Size s) {
    gradientRoundedRect(ctx, {1, 1, s.width - 2, s.height - 2}, 6, Color::rgb255(66, 69, 78),
                        Color::rgb255(34, 36, 41));
    ctx.beginPath();
    ctx.addRoundedRect({1.5, 1.5, s.width - 3, s.height - 3}, 5.5);
    strokeWith(ctx, Color(0, 0, 0, 0.6), 1);
    // Four small tiles: the menu's grid of modules.
    ctx.setFillColor(palette::kAccent);
    moduleGrid(ctx, {s.width / 2, s.height / 2}, 7, 2, 1.5);
}

namespace {
namespace shell_pictures {

// ---- the rate prompt (338 x 330) ----
// The prompt lays its text at (43, 100, 240, 145) and its two clear buttons
// at (35, 270, 100, 40) and (191, 270, 112, 45) over this picture; the card
// leaves 14 points on each side, so the buttons sit 21 points inside it.

void ratePrompt(Context& ctx, Size s) {
    const Rect card{14, 4, s.width - 28, s.height - 8};
    ctx.save();
    ctx.setShadow({0, 4}, 10, Color(0, 0, 0, 0.6));
    gradientRoundedRect(ctx, card, 14, Color::rgb255(250, 251, 253), Color::rgb255(221, 226, 234));
    ctx.restore();
    // The header band with five stars.
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(card, 14);
    ctx.clip();
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(0, 150, 200), Color::rgb255(0, 96, 140)}),
                           {0, card.y()}, {0, card.y() + 86}, false, false);
    ctx.restore();
    ctx.setFillColor(Color::rgb255(0, 96, 140));
    ctx.fillRect({card.x(), card.y() + 70, card.width(), 16});
    for (int i = 0; i < 5; ++i) {
        star(ctx, {s.width / 2 + (i - 2) * 38.0, 46}, 15, 6.5);
        ctx.save();
        ctx.setShadow({0, 1}, 2, Color(0, 0, 0, 0.4));
        ctx.setFillColor(palette::kWarm);
        ctx.fillPath();
        ctx.restore();
    }
    // The two button plates under the clear buttons.
    const auto plate = [&](const Rect& r, Color top, Color bottom, Color rim) {
        gradientRoundedRect(ctx, r, 9, top, bottom);
        ctx.beginPath();
        ctx.addRoundedRect(r.insetBy(0.5, 0.5), 8.5);
        strokeWith(ctx, rim, 1);
    };
    plate({35, 270, 100, 40}, Color::rgb255(245, 246, 248), Color::rgb255(206, 211, 219), Color::rgb255(150, 158, 170));
    plate({191, 270, 112, 45}, Color::rgb255(255, 214, 120), Color::rgb255(240, 168, 40), Color::rgb255(190, 126, 20));
}

// ---- the about picture (320 wide) ----
// The page shows its version line at (0, 185, 320, 30) in slate blue, so the
// card leaves a light band there.

void emblem(Context& ctx, const Rect& r) {
    ctx.save();
    ctx.setShadow({0, 3}, 6, Color(0, 0, 0, 0.45));
    gradientRoundedRect(ctx, r, r.width() * 0.22, Color::rgb255(0, 170, 220), Color::rgb255(0, 84, 128));
    ctx.restore();
    // A display and a small key grid.
    const Rect display{r.x() + r.width() * 0.16, r.y() + r.height() * 0.14, r.width() * 0.68, r.height() * 0.24};
    ctx.setFillColor(Color::rgb255(8, 30, 42));
    ctx.beginPath();
    ctx.addRoundedRect(display, 3);
    ctx.fillPath();
    ctx.setFillColor(palette::kAccent);
    const Font digits = Font::named("Courier-Bold", r.height() * 0.17);
    const Size t = textSize("3.14", digits);
    ctx.drawText("3.14", {display.maxX() - t.width - 4, display.midY() - t.height / 2}, digits);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const double k = r.width() * 0.18;
            const Rect key{r.x() + r.width() * 0.16 + col * (k + r.width() * 0.07),
                           r.y() + r.height() * 0.48 + row * (k + r.height() * 0.06), k, k};
            ctx.setFillColor(row == 1 && col == 2 ? palette::kWarm : Color(1, 1, 1, 0.85));
            ctx.beginPath();
            ctx.addRoundedRect(key, 2.5);
            ctx.fillPath();
        }
}

void aboutPicture(Context& ctx, Size s) {
    ctx.setFillColor(Color(0.12, 0.14, 0.18));
    ctx.fillRect({0, 0, s.width, s.height});
    const Rect card{16, 14, s.width - 32, s.height - 28};
    ctx.save();
    ctx.setShadow({0, 3}, 8, Color(0, 0, 0, 0.6));
    gradientRoundedRect(ctx, card, 14, Color::rgb255(248, 250, 252), Color::rgb255(214, 220, 230));
    ctx.restore();
    emblem(ctx, {s.width / 2 - 36, 36, 72, 72});
    ctx.setFillColor(palette::kInk);
    centeredText(ctx, "Zorvex Pro", {s.width / 2, 138}, Font::named("Georgia-Bold", 25));
    // The tagline, the list of what the application holds and the closing
    // line are the page's own labels, in the language of the texts; the
    // picture gives them their rules and bullets.
    // A slim rule above and below the version band.
    ctx.setFillColor(Color::rgb255(63, 79, 108, 0.25));
    ctx.fillRect({card.x() + 30, 180, card.width() - 60, 1});
    ctx.fillRect({card.x() + 30, 221, card.width() - 60, 1});
    const double first = 248, step = 22;
    for (int i = 0; i < 5; ++i) {
        ctx.setFillColor(palette::kAccentDeep);
        ctx.fillEllipseInRect({46, first + i * step - 2.5, 5, 5});
    }
}

}  // namespace shell_pictures
}  // namespace

void writeShellPictures(Output& out) {
    using namespace shell_pictures;
    out.picture("images/help.png", {20, 20}, helpButton);
    out.picture("images/lock.png", {20, 20}, [](Context& ctx, Size s) { padlock(ctx, s, true); });
    out.picture("images/unlock.png", {20, 20}, [](Context& ctx, Size s) { padlock(ctx, s, false); });
    out.picture("images/back_btn.png", {50, 30}, backButton);
    out.picture("images/menu_button.png", {44, 30}, drawMenuButton);
    // The periodic table's lists ask for the same button by this name.
    out.picture("images/menu_btn.png", {44, 30}, drawMenuButton);
    out.picture("images/Rate.png", {338, 330}, ratePrompt);
    // The about page fills 320 x (screen height - 44): 436 or 524 points.
    out.picture("about.jpg", {320, 436}, aboutPicture, Color(0.12, 0.14, 0.18));
    out.variant("about-568h@2x.jpg", {320, 524}, 2, aboutPicture, Color(0.12, 0.14, 0.18));
}

}  // namespace resgen
