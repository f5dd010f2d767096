// The biorhythm module's pictures (BiorhythmRes/images/Pulvane/): a dark
// charcoal ground matching the module's 36, 36, 38 screens, grey 186 for
// text and rims, and the module's cyan (0, 200, 221) for the chosen state.
#include <cmath>
#include <numbers>

#include "pictures.h"

namespace resgen {

namespace {
namespace biorhythm_pictures {

constexpr double kPi = std::numbers::pi;
const std::string kFolder = "BiorhythmRes/images/Pulvane/";

constexpr Color kScreen = Color::rgb255(36, 36, 38);
constexpr Color kScreenTop = Color::rgb255(48, 48, 52);
constexpr Color kScreenBottom = Color::rgb255(24, 24, 26);
constexpr Color kGrey = Color::rgb255(186, 186, 186);
constexpr Color kCyan = Color::rgb255(0, 200, 221);
constexpr Color kKeyTop = Color::rgb255(66, 67, 72);
constexpr Color kKeyBottom = Color::rgb255(34, 35, 38);
// background() takes one colour per wave by index, so it needs at least four here. face() repeats
// the first and last values for its sad and happy faces.
constexpr Color kCycles[] = {Color::rgb255(236, 0, 140), Color::rgb255(0, 200, 221), Color::rgb255(115, 43, 144),
                             Color::rgb255(108, 201, 0)};

// A rounded key with a soft top light and a dark rim.
void key(Context& ctx, const Rect& r, double radius, Color top, Color bottom) {
    gradientRoundedRect(ctx, r, radius, top, bottom);
    ctx.beginPath();
    // Half a unit inwards, so that the rim of width 1 lies wholly on the key: with the key's top
    // at 1 it covers 1 to 2.
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), radius);
    strokeWith(ctx, Color(0, 0, 0, 0.65), 1);
    ctx.beginPath();
    // The light line sits directly under the rim, from r.y + 1 to r.y + 2, and stops one radius
    // short of each side, where the corners begin to curve.
    ctx.moveTo({r.x() + radius, r.y() + 1.5});
    ctx.lineTo({r.x() + r.width() - radius, r.y() + 1.5});
    strokeWith(ctx, Color(1, 1, 1, 0.14), 1);
}

// The page's ground; `topBar`: with the page's own top bar and its rule.
// The screens shown under a navigation bar (the profile editor, go to
// date) have that bar already: there the rule would cross their first row.
void background(Context& ctx, Size s, bool topBar) {
    // Must be painted first, as it covers the whole picture and everything later lies on top of
    // it.
    ctx.drawLinearGradient(gfx::Gradient::evenly({kScreenTop, kScreen, kScreenBottom}), {0, 0}, {0, s.height});
    if (topBar) {
        // The top bar and a faint rule under it.
        ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(58, 59, 64), Color::rgb255(30, 30, 33)}), {0, 0},
                               {0, 44}, false, false);
        ctx.setFillColor(kCyan.withAlpha(0.45));
        // The rule takes the bar's last row, 43 to 44, so it adds nothing to the bar's height.
        ctx.fillRect({0, 43, s.width, 1});
    }
    // Four faint waves across the middle: the module's signature.
    for (int i = 0; i < 4; ++i) {
        ctx.beginPath();
        // The periods are 70, 84, 98 and 112, and the phase i shifts each wave by one more radian,
        // so the four do not lie on one another. At height 548 mid is 301.4, and the waves stay
        // between 275.4 and 327.4.
        const double period = 70 + 14 * i, mid = s.height * 0.55, amp = 26;
        for (double x = 0; x <= s.width; x += 2) {
            const double y = mid - amp * std::sin(2 * kPi * x / period + i);
            // x steps through whole even numbers, which a double holds exactly, so the test for 0
            // is exact and a width of 320 gets its last point.
            if (x == 0) ctx.moveTo({x, y}); else ctx.lineTo({x, y});
        }
        strokeWith(ctx, kCycles[i].withAlpha(0.07), 1.5);
    }
    // The bottom bar's ground.
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(30, 30, 33), Color::rgb255(14, 14, 15)}),
                           {0, s.height - 50}, {0, s.height}, false, false);
}

void menuButton(Context& ctx, Size s) {
    key(ctx, {1, 1, s.width - 2, s.height - 2}, 5, kKeyTop, kKeyBottom);
    ctx.setLineCap(gfx::LineCap::Round);
    for (int i = -1; i <= 1; ++i) {
        ctx.beginPath();
        // The bars lie at -6, 0 and 6 from the middle: at y 10, 16 and 22 for height 32. The round
        // ends add 1.1 on each side.
        ctx.moveTo({s.width / 2 - 9, s.height / 2 + 6 * i});
        ctx.lineTo({s.width / 2 + 9, s.height / 2 + 6 * i});
        strokeWith(ctx, kGrey, 2.2);
    }
}

void barButton(Context& ctx, Size s, bool pressed) {
    const Rect r{2, 3, s.width - 4, s.height - 6};
    if (pressed) {
        key(ctx, r, 7, Color::rgb255(20, 62, 70), Color::rgb255(12, 30, 35));
        ctx.setFillColor(kCyan);
        // In the 104 by 46 picture the strip covers x 16 to 88 and y 39 to 41, two units above the
        // key's lower edge at 43, so it stays clear of the rim.
        ctx.fillRect({r.x() + 14, r.y() + r.height() - 4, r.width() - 28, 2});
    } else {
        key(ctx, r, 7, Color::rgb255(50, 51, 55), Color::rgb255(26, 26, 29));
    }
}

void nameBar(Context& ctx, Size s) {
    const Rect r{1, 1, s.width - 2, s.height - 2};
    ctx.beginPath();
    ctx.addRoundedRect(r, 6);
    ctx.setFillColor(Color::rgb255(18, 18, 20));
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), 6);
    strokeWith(ctx, Color::rgb255(86, 87, 92), 1);
}

void line(Context& ctx, Size s) {
    ctx.setFillColor(Color(0, 0, 0, 0.6));
    ctx.fillRect({0, 0, s.width, 1});
    // Start and end share one y, so the colour changes only along x: clear at both ends and
    // half-strength cyan in the middle.
    ctx.drawLinearGradient(gfx::Gradient::evenly({kCyan.withAlpha(0), kCyan.withAlpha(0.5), kCyan.withAlpha(0)}),
                           {0, 1}, {s.width, 1});
    ctx.setFillColor(Color::rgb255(36, 36, 38));
}

void smallKey(Context& ctx, Size s) { key(ctx, {1, 1, s.width - 2, s.height - 2}, 6, kKeyTop, kKeyBottom); }

void editAdd(Context& ctx, Size s) {
    smallKey(ctx, s);
    ctx.setFillColor(Color(0, 0, 0, 0.5));
    // A dark line with a light one directly to its right reads as a groove that splits the key in
    // two. At width 100 they cover 49.5 to 50.5 and 50.5 to 51.5.
    ctx.fillRect({s.width / 2 - 0.5, 6, 1, s.height - 12});
    ctx.setFillColor(Color(1, 1, 1, 0.1));
    ctx.fillRect({s.width / 2 + 0.5, 6, 1, s.height - 12});
}

void magnifier(Context& ctx, Size s, bool plus) {
    // The lens sits 3 up and left of the middle to make room for the handle. At 50 by 45 its
    // centre is 22, 19.5 and the handle ends at 41, 38.5.
    const double cx = s.width / 2 - 3, cy = s.height / 2 - 3, r = 11;
    ctx.setFillColor(Color(0, 0, 0, 0.45));
    ctx.fillEllipseInRect({cx - r - 2, cy - r - 2, 2 * r + 4, 2 * r + 4});
    ctx.beginPath();
    ctx.addEllipseInRect({cx - r, cy - r, 2 * r, 2 * r});
    strokeWith(ctx, kGrey, 2.4);
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    // 0.72 is just over the cosine of 45 degrees, so the handle starts on the ring: 11 * 0.72 =
    // 7.92 each way is about 11.2 from the centre.
    ctx.moveTo({cx + r * 0.72, cy + r * 0.72});
    ctx.lineTo({cx + r + 8, cy + r + 8});
    strokeWith(ctx, kGrey, 4);
    ctx.beginPath();
    ctx.moveTo({cx - 5, cy});
    ctx.lineTo({cx + 5, cy});
    if (plus) {
        ctx.moveTo({cx, cy - 5});
        ctx.lineTo({cx, cy + 5});
    }
    strokeWith(ctx, kCyan, 2.4);
}

void subbar(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(44, 44, 48), Color::rgb255(28, 28, 31)}), {0, 0},
                           {0, s.height});
    ctx.setFillColor(Color(1, 1, 1, 0.08));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.setFillColor(Color(0, 0, 0, 0.6));
    ctx.fillRect({0, s.height - 1, s.width, 1});
}

void ring(Context& ctx, Size s, bool ticked) {
    const Rect r{3, 3, s.width - 6, s.height - 6};
    ctx.setFillColor(Color::rgb255(20, 20, 22));
    ctx.fillEllipseInRect(r);
    ctx.beginPath();
    // Inset by half the line width, so the ring's outer edge meets the edge of the disc.
    ctx.addEllipseInRect(r.insetBy(0.75, 0.75));
    strokeWith(ctx, ticked ? kCyan : Color::rgb255(96, 97, 102), 1.5);
    if (!ticked) return;
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({s.width * 0.3, s.height * 0.52});
    ctx.lineTo({s.width * 0.45, s.height * 0.67});
    ctx.lineTo({s.width * 0.72, s.height * 0.36});
    strokeWith(ctx, kCyan, 3);
}

void toggleMark(Context& ctx, Size s, bool on) {
    const Rect box{3, 3, s.width - 6, s.height - 6};
    ctx.beginPath();
    ctx.addRoundedRect(box, 4);
    ctx.setFillColor(Color::rgb255(20, 20, 22));
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(box.insetBy(0.75, 0.75), 4);
    // The on state is green here, unlike ring() and barButton(), which mark it in the module's
    // cyan.
    strokeWith(ctx, on ? Color::rgb255(0, 220, 0) : Color::rgb255(96, 97, 102), 1.5);
    if (!on) return;
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({s.width * 0.28, s.height * 0.52});
    ctx.lineTo({s.width * 0.44, s.height * 0.7});
    ctx.lineTo({s.width * 0.74, s.height * 0.32});
    strokeWith(ctx, Color::rgb255(0, 230, 0), 2.6);
}

void face(Context& ctx, Size s, bool happy) {
    const Color ink = happy ? Color::rgb255(108, 201, 0) : Color::rgb255(236, 0, 140);
    const Rect r{2, 2, s.width - 4, s.height - 4};
    ctx.setFillColor(ink.withAlpha(0.18));
    ctx.fillEllipseInRect(r);
    ctx.beginPath();
    ctx.addEllipseInRect(r.insetBy(0.75, 0.75));
    strokeWith(ctx, ink, 1.5);
    ctx.setFillColor(ink);
    const double eyeY = s.height * 0.4;
    ctx.fillEllipseInRect({s.width * 0.35 - 1.5, eyeY - 1.5, 3, 3});
    ctx.fillEllipseInRect({s.width * 0.65 - 1.5, eyeY - 1.5, 3, 3});
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    // y grows downwards, so a positive bend gives a smile. The curve reaches three quarters of the
    // bend: at height 30 the happy mouth goes from 17.4 down to 21.15, the sad one from 21 up to
    // 18.
    const double mouthY = s.height * (happy ? 0.58 : 0.7), bend = happy ? 5 : -4;
    ctx.moveTo({s.width * 0.3, mouthY});
    ctx.addCurveTo({s.width * 0.4, mouthY + bend}, {s.width * 0.6, mouthY + bend}, {s.width * 0.7, mouthY});
    strokeWith(ctx, ink, 1.6);
}

}  // namespace biorhythm_pictures
}  // namespace

void writeBiorhythmPictures(Output& out) {
    using namespace biorhythm_pictures;
    // picture() is given a painter that takes the context and the size, so functions with a
    // further flag are wrapped in a lambda that fixes it. Both states of a pair use the same size,
    // which keeps their drawings aligned.
    out.picture(kFolder + "bgrPulvane.png", {320, 548}, [](Context& c, Size s) { background(c, s, true); });
    out.picture(kFolder + "bgrPulvaneUnderBar.png", {320, 548}, [](Context& c, Size s) { background(c, s, false); });
    out.picture(kFolder + "menu_btn.png", {44, 32}, menuButton);
    out.picture(kFolder + "btnBarButton_normal.png", {104, 46}, [](Context& c, Size s) { barButton(c, s, false); });
    out.picture(kFolder + "btnBarButton_press.png", {104, 46}, [](Context& c, Size s) { barButton(c, s, true); });
    out.picture(kFolder + "nameBar.png", {245, 33}, nameBar);
    out.picture(kFolder + "line.png", {320, 2}, line);
    out.picture(kFolder + "btnGotodate.png", {72, 32}, smallKey);
    out.picture(kFolder + "zoomIn.png", {50, 45}, [](Context& c, Size s) { magnifier(c, s, false); });
    out.picture(kFolder + "zoomOut.png", {50, 45}, [](Context& c, Size s) { magnifier(c, s, true); });
    out.picture(kFolder + "btnEditAdd.png", {100, 35}, editAdd);
    out.picture(kFolder + "imgBgrSubbar.png", {320, 45}, subbar);
    out.picture(kFolder + "tron.png", {33, 33}, [](Context& c, Size s) { ring(c, s, false); });
    out.picture(kFolder + "tron_tick.png", {33, 33}, [](Context& c, Size s) { ring(c, s, true); });
    // The plain name is the on state here, while for tron.png it is the off state.
    out.picture(kFolder + "mark.png", {25, 25}, [](Context& c, Size s) { toggleMark(c, s, true); });
    out.picture(kFolder + "mark1.png", {25, 25}, [](Context& c, Size s) { toggleMark(c, s, false); });
    out.picture(kFolder + "happy.png", {30, 30}, [](Context& c, Size s) { face(c, s, true); });
    out.picture(kFolder + "sad.png", {30, 30}, [](Context& c, Size s) { face(c, s, false); });
}

}  // namespace resgen
