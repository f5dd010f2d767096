// The world clock's pictures (images/DateCalc/world Clock/ and the skin
// panel's images/sk1-6.png, tick boxes and palette button). Six dial designs
// share one geometry: a 320 x 183 row (227 on the tall screen) whose dial is
// centred at (88, 93) (tall: (88, 137)) with the hour ring at radius 55, and
// hands drawn pointing at 3 o'clock with the pivot 21.5 points from their
// left end, which is where the clock view turns them.
#include <cmath>
#include <numbers>
#include <string>

#include "pictures.h"

namespace resgen {

namespace {
namespace clock_pictures {

constexpr double kPi = std::numbers::pi;
const std::string kFolder = "images/DateCalc/world Clock/";
constexpr double kRing = 55;
constexpr double kPivot = 21.5;

struct Design {
    Color rowTop, rowBottom;    // the row behind dial and texts
    Color faceInner, faceOuter;  // the dial's face
    Color bezel;                 // the ring around it
    Color marks;                 // hour and minute marks, numerals
    Color hands;                 // hour and minute hands
    Color second;                // second hand and centre cap
    bool numerals;               // 12, 3, 6, 9 written out
};

// 1 classic white, 2 night blue, 3 steel, 4 walnut, 5 night green, 6 rose.
const Design kDesigns[6] = {
    {Color::rgb255(38, 44, 58), Color::rgb255(14, 16, 24), Color::rgb255(255, 255, 252), Color::rgb255(222, 224, 226),
     Color::rgb255(170, 176, 186), Color::rgb255(30, 30, 34), Color::rgb255(26, 26, 30), Color::rgb255(214, 40, 40), true},
    {Color::rgb255(22, 34, 62), Color::rgb255(6, 10, 22), Color::rgb255(34, 52, 96), Color::rgb255(12, 20, 42),
     Color::rgb255(96, 122, 168), Color::rgb255(255, 190, 60), Color::rgb255(236, 240, 248), Color::rgb255(255, 190, 60),
     false},
    {Color::rgb255(52, 56, 62), Color::rgb255(20, 22, 26), Color::rgb255(236, 238, 242), Color::rgb255(170, 176, 186),
     Color::rgb255(110, 116, 126), Color::rgb255(40, 56, 96), Color::rgb255(30, 46, 88), Color::rgb255(40, 110, 220), true},
    {Color::rgb255(62, 40, 24), Color::rgb255(26, 14, 6), Color::rgb255(244, 228, 196), Color::rgb255(206, 176, 130),
     Color::rgb255(120, 78, 40), Color::rgb255(80, 46, 18), Color::rgb255(70, 40, 16), Color::rgb255(190, 60, 30), true},
    {Color::rgb255(14, 34, 30), Color::rgb255(4, 12, 10), Color::rgb255(20, 30, 28), Color::rgb255(4, 8, 8),
     Color::rgb255(60, 120, 100), Color::rgb255(120, 240, 170), Color::rgb255(210, 250, 230), Color::rgb255(170, 255, 60),
     false},
    {Color::rgb255(66, 34, 52), Color::rgb255(26, 10, 20), Color::rgb255(255, 240, 244), Color::rgb255(240, 196, 210),
     Color::rgb255(200, 130, 156), Color::rgb255(120, 40, 76), Color::rgb255(110, 30, 66), Color::rgb255(230, 70, 120),
     false},
};

Point onCircle(Point c, double radius, double degreesFrom12) {
    const double a = (degreesFrom12 - 90) * kPi / 180;
    return {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
}

void dial(Context& ctx, Point c, const Design& d) {
    // Bezel with a soft shadow, then the face.
    ctx.save();
    ctx.setShadow({0, 3}, 8, Color(0, 0, 0, 0.6));
    ctx.setFillColor(d.bezel);
    ctx.fillEllipseInRect(Rect(c.x - 72, c.y - 72, 144, 144));
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.addEllipseInRect(Rect(c.x - 72, c.y - 72, 144, 144));
    ctx.clip();
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(1, 1, 1, 0.35), Color(0, 0, 0, 0.35)}), {c.x, c.y - 72},
                           {c.x, c.y + 72});
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.addEllipseInRect(Rect(c.x - 66, c.y - 66, 132, 132));
    ctx.clip();
    ctx.drawRadialGradient(gfx::Gradient::evenly({d.faceInner, d.faceOuter}), c, 66);
    ctx.restore();

    // Minute marks just outside the hour ring, hour marks across it.
    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        ctx.setStrokeColor(d.marks);
        ctx.setLineWidth(hour ? 2.6 : 1);
        ctx.strokeLine(onCircle(c, hour ? kRing - 4 : kRing + 2, i * 6), onCircle(c, kRing + 7, i * 6));
    }
    if (d.numerals) {
        const char* texts[4] = {"12", "3", "6", "9"};
        for (int i = 0; i < 4; ++i) {
            ctx.setFillColor(d.marks);
            centeredText(ctx, texts[i], onCircle(c, kRing - 15, i * 90), Font::named("Liberation Sans", 13));
        }
    } else {
        // Four bright dots stand in for the numerals.
        for (int i = 0; i < 4; ++i) {
            const Point p = onCircle(c, kRing - 13, i * 90);
            ctx.setFillColor(d.marks);
            ctx.fillEllipseInRect(Rect(p.x - 3, p.y - 3, 6, 6));
        }
    }
}

void row(Context& ctx, Size s, const Design& d, Point centre) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({d.rowTop, d.rowBottom}), {0, 0}, {0, s.height});
    // A hairline under each row separates the clocks.
    ctx.setFillColor(Color(1, 1, 1, 0.10));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.setFillColor(Color(0, 0, 0, 0.5));
    ctx.fillRect({0, s.height - 1, s.width, 1});
    // The texts' side: a faint glass panel behind the name, date and time
    // labels, which keep their places on both row heights.
    gradientRoundedRect(ctx, Rect(184, 20, 132, 118), 8, Color(1, 1, 1, 0.08), Color(1, 1, 1, 0.02));
    dial(ctx, centre, d);
}

// A hand along the image's middle: a short tail behind the pivot, the blade
// towards the right end, a cap on the pivot for the second hand.
void hand(Context& ctx, Size s, Color ink, double blade, double tail, bool cap) {
    const double y = s.height / 2;
    ctx.setFillColor(ink);
    ctx.beginPath();
    ctx.moveTo({kPivot - tail, y - blade / 2});
    ctx.lineTo({s.width - 2, y - blade / 4});
    ctx.lineTo({s.width, y});
    ctx.lineTo({s.width - 2, y + blade / 4});
    ctx.lineTo({kPivot - tail, y + blade / 2});
    ctx.closePath();
    ctx.fillPath();
    if (cap) ctx.fillEllipseInRect(Rect(kPivot - 4, y - 4, 8, 8));
}

void tile(Context& ctx, Size s, const Design& d) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({d.rowTop, d.rowBottom}), {0, 0}, {0, s.height});
    ctx.save();
    const Point c{s.width / 2, s.height / 2};
    ctx.translate(c.x, c.y);
    ctx.scaleBy(0.6, 0.6);
    ctx.translate(-c.x, -c.y);
    dial(ctx, c, d);
    // Ten past ten, the look every dial is shown with.
    ctx.setStrokeColor(d.hands);
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.setLineWidth(5);
    ctx.strokeLine(c, onCircle(c, 34, 305));
    ctx.setLineWidth(3.5);
    ctx.strokeLine(c, onCircle(c, 48, 60));
    ctx.setStrokeColor(d.second);
    ctx.setLineWidth(1.5);
    ctx.strokeLine(c, onCircle(c, 52, 180));
    ctx.restore();
    ctx.setFillColor(Color(1, 1, 1, 0.15));
    ctx.fillRect({0, 0, s.width, 1});
}

void tickBox(Context& ctx, Size s, bool ticked) {
    const Rect box(8, 8, s.width - 16, s.height - 16);
    gradientRoundedRect(ctx, box, 5, Color::rgb255(250, 250, 252), Color::rgb255(200, 204, 212));
    ctx.beginPath();
    ctx.addRoundedRect(box.insetBy(0.5, 0.5), 5);
    strokeWith(ctx, Color::rgb255(90, 96, 110), 1);
    if (!ticked) return;
    ctx.setStrokeColor(Color::rgb255(30, 150, 60));
    ctx.setLineWidth(4);
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({13, 20});
    ctx.lineTo({18, 26});
    ctx.lineTo({29, 12});
    ctx.strokePath();
}

void segment(Context& ctx, Size s, bool left, bool pressed) {
    const Color top = pressed ? Color::rgb255(70, 78, 96) : Color::rgb255(92, 104, 128);
    const Color bottom = pressed ? Color::rgb255(24, 28, 38) : Color::rgb255(36, 42, 56);
    const Rect r(left ? 0.5 : 0, 0.5, s.width - 0.5, s.height - 1);
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(r, 5, left ? (gfx::kCornerTopLeft | gfx::kCornerBottomLeft)
                                  : (gfx::kCornerTopRight | gfx::kCornerBottomRight));
    ctx.clip();
    ctx.drawLinearGradient(gfx::Gradient::evenly({top, bottom}), {0, 0}, {0, s.height});
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(r, 5, left ? (gfx::kCornerTopLeft | gfx::kCornerBottomLeft)
                                  : (gfx::kCornerTopRight | gfx::kCornerBottomRight));
    strokeWith(ctx, Color(0, 0, 0, 0.7), 1);
}

void paletteButton(Context& ctx, Size s) {
    const Point c{s.width / 2, s.height / 2};
    ctx.setFillColor(Color::rgb255(232, 214, 180));
    ctx.fillEllipseInRect(Rect(c.x - 11, c.y - 9, 22, 18));
    ctx.setFillColor(Color::rgb255(30, 34, 44));
    ctx.fillEllipseInRect(Rect(c.x + 2, c.y + 2, 5, 5));
    const Color paints[4] = {Color::rgb255(214, 40, 40), Color::rgb255(255, 190, 60), Color::rgb255(40, 110, 220),
                             Color::rgb255(60, 170, 90)};
    const Point spots[4] = {{c.x - 6, c.y - 3}, {c.x - 1, c.y - 6}, {c.x + 5, c.y - 4}, {c.x - 5, c.y + 3}};
    for (int i = 0; i < 4; ++i) {
        ctx.setFillColor(paints[i]);
        ctx.fillEllipseInRect(Rect(spots[i].x - 2.2, spots[i].y - 2.2, 4.4, 4.4));
    }
}

void pageGround(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(30, 34, 46), Color::rgb255(8, 10, 16)}), {0, 0},
                           {0, s.height});
}

}  // namespace clock_pictures
}  // namespace

void writeClockPictures(Output& out) {
    using namespace clock_pictures;
    out.picture(kFolder + "Bgr_clock.jpg", {320, 387}, pageGround);
    out.variant(kFolder + "Bgr_clock-568h@2x.jpg", {320, 475}, 2, pageGround);
    out.picture(kFolder + "btn1.png", {76, 31}, [](Context& c, Size s) { segment(c, s, true, false); });
    out.picture(kFolder + "btn1_focus.png", {76, 31}, [](Context& c, Size s) { segment(c, s, true, true); });
    out.picture(kFolder + "btn2.png", {76, 31}, [](Context& c, Size s) { segment(c, s, false, false); });
    out.picture(kFolder + "btn2_focus.png", {76, 31}, [](Context& c, Size s) { segment(c, s, false, true); });
    out.picture(kFolder + "btn_skin.png", {30, 30}, paletteButton);
    for (int n = 1; n <= 6; ++n) {
        const Design d = kDesigns[n - 1];
        const std::string folder = kFolder + "Clock " + std::to_string(n) + "/";
        const std::string bgr = folder + "bgr" + std::to_string(n);
        out.picture(bgr + ".png", {320, 183}, [d](Context& c, Size s) { row(c, s, d, {88, 93}); });
        out.variant(bgr + "-568h@2x.png", {320, 227}, 2, [d](Context& c, Size s) { row(c, s, d, {88, 137}); });
        out.picture(folder + "h.png", {kPivot + 34, 10}, [d](Context& c, Size s) { hand(c, s, d.hands, 6, 6, false); });
        out.picture(folder + "m.png", {kPivot + 48, 8}, [d](Context& c, Size s) { hand(c, s, d.hands, 4.5, 8, false); });
        out.picture(folder + "s.png", {kPivot + 52, 8}, [d](Context& c, Size s) { hand(c, s, d.second, 1.6, 14, true); });
        out.picture("images/sk" + std::to_string(n) + ".png", {100, 100}, [d](Context& c, Size s) { tile(c, s, d); });
    }
    out.picture("images/tickRandom.png", {40, 40}, [](Context& c, Size s) { tickBox(c, s, true); });
    out.picture("images/tick-box.png", {40, 40}, [](Context& c, Size s) { tickBox(c, s, false); });
}

}  // namespace resgen
