// The date and time module's pictures (images/DateCalc/): a deep night-blue
// ground, value boxes and panels of dark glass with a steel rim, amber for
// what is chosen, and the five tab icons (black on clear, tab bars tint them).
#include <cmath>
#include <string>

#include "pictures.h"

namespace resgen {

namespace {
namespace date_pictures {

const std::string kFolder = "images/DateCalc/";

constexpr Color kNightTop = Color::rgb255(22, 34, 62);
constexpr Color kNightBottom = Color::rgb255(6, 10, 22);
constexpr Color kGlassTop = Color::rgb255(30, 42, 70);
constexpr Color kGlassBottom = Color::rgb255(12, 18, 34);
constexpr Color kRim = Color::rgb255(96, 122, 168);
constexpr Color kAmber = Color::rgb255(255, 190, 60);
constexpr Color kLabel = Color::rgb255(214, 224, 240);

// Layered like buttonFace: gradient, rim half a point inside the edge, then a light line directly
// below the rim. A radius of 0 gives square corners and lets the light line run the full width.
void glassPanel(Context& ctx, const Rect& r, double radius) {
    gradientRoundedRect(ctx, r, radius, kGlassTop, kGlassBottom);
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), radius);
    strokeWith(ctx, kRim.withAlpha(0.8), 1);
    ctx.beginPath();
    ctx.moveTo({r.x() + radius, r.y() + 1.5});
    ctx.lineTo({r.x() + r.width() - radius, r.y() + 1.5});
    strokeWith(ctx, Color(1, 1, 1, 0.12), 1);
}

void nightGround(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({kNightTop, Color::rgb255(12, 20, 40), kNightBottom}), {0, 0},
                           {0, s.height});
    // Faint rings, like a dial seen from far away: the module's signature.
    const Point c{s.width * 0.78, s.height * 0.82};
    for (int i = 1; i <= 6; ++i) {
        ctx.beginPath();
        ctx.addEllipseInRect(Rect(c.x - 40 * i, c.y - 40 * i, 80 * i, 80 * i));
        strokeWith(ctx, kRim.withAlpha(0.05), 1);
    }
}

// ---- tab icons ----

void tabIcon(Context& ctx, Size s, const std::string& kind) {
    // The fill colour is set once for every branch, while strokes get theirs through strokeWith.
    // Apart from m, the coordinates are fixed numbers laid out for a 30 x 30 image, so another
    // size would not scale the icon.
    const Color ink = Color::black();
    ctx.setFillColor(ink);
    const double m = s.width / 2;
    if (kind == "difference") {
        // Two calendar pages with an arrow between.
        for (double x : {3.0, 17.0}) {
            // The pages span 3 to 13 and 17 to 27, leaving the same 3-point margin on both sides.
            // The filled strip forms each page's heading.
            ctx.beginPath();
            ctx.addRoundedRect({x, 8, 10, 12}, 2);
            strokeWith(ctx, ink, 2);
            ctx.fillRect({x, 8, 10, 3});
        }
        ctx.beginPath();
        ctx.moveTo({6, 25});
        ctx.lineTo({24, 25});
        strokeWith(ctx, ink, 2);
        // The arrowhead's tip lies on the shaft's end at (24, 25).
        ctx.beginPath();
        ctx.moveTo({24, 25});
        ctx.lineTo({20, 22});
        ctx.lineTo({20, 28});
        ctx.closePath();
        ctx.fillPath();
    } else if (kind == "addsubtract") {
        // Both bars of the plus are centred on (9, 8.25); move one and the other has to follow.
        // The minus sits diagonally opposite, across the slash.
        ctx.fillRect({4, 7, 10, 2.5});
        ctx.fillRect({7.75, 3.25, 2.5, 10});
        ctx.fillRect({16, 19, 10, 2.5});
        ctx.beginPath();
        ctx.moveTo({22, 5});
        ctx.lineTo({8, 25});
        strokeWith(ctx, ink, 2);
    } else if (kind == "countdown") {
        // An hourglass.
        ctx.fillRect({7, 3, 16, 2.5});
        ctx.fillRect({7, 24.5, 16, 2.5});
        ctx.beginPath();
        // The outline starts and ends on the inner edges of the two bars, 5.5 and 24.5, and
        // narrows to a neck 3 points wide at y 15.
        ctx.moveTo({9, 5.5});
        ctx.lineTo({21, 5.5});
        ctx.lineTo({16.5, 15});
        ctx.lineTo({21, 24.5});
        ctx.lineTo({9, 24.5});
        ctx.lineTo({13.5, 15});
        ctx.closePath();
        strokeWith(ctx, ink, 2);
        // The sand is a filled triangle in the lower half.
        ctx.beginPath();
        ctx.moveTo({11, 24});
        ctx.lineTo({19, 24});
        ctx.lineTo({15, 18});
        ctx.closePath();
        ctx.fillPath();
    } else if (kind == "worldclock") {
        ctx.beginPath();
        ctx.addEllipseInRect({3, 3, 24, 24});
        strokeWith(ctx, ink, 2);
        ctx.beginPath();
        // The narrower ellipse shares the circle's centre (15, 15) and height, so it reads as a
        // pair of meridians.
        ctx.addEllipseInRect({9.5, 3, 11, 24});
        strokeWith(ctx, ink, 1.5);
        ctx.beginPath();
        // Each moveTo starts a separate line, so a single stroke draws all three parallels. At y 9
        // and 21 the circle is about 10.4 points wide on each side of the centre, so lines
        // reaching 10 end just within it.
        ctx.moveTo({3, m});
        ctx.lineTo({27, m});
        ctx.moveTo({5, 9});
        ctx.lineTo({25, 9});
        ctx.moveTo({5, 21});
        ctx.lineTo({25, 21});
        strokeWith(ctx, ink, 1.5);
    } else {
        // A stopwatch.
        ctx.beginPath();
        // This branch takes any kind not matched above. "more" arrives here that way, and so would
        // a misspelt kind, without any error.
        ctx.addEllipseInRect({4, 6, 22, 22});
        strokeWith(ctx, ink, 2);
        ctx.fillRect({12, 1.5, 6, 2.5});
        ctx.fillRect({14, 3, 2, 4});
        ctx.beginPath();
        // Both hands start from (15, 17), the centre of the case.
        ctx.moveTo({15, 17});
        ctx.lineTo({15, 10});
        ctx.moveTo({15, 17});
        ctx.lineTo({20, 20});
        strokeWith(ctx, ink, 2);
    }
}

// ---- the picker's masks ----

// A frame of dark glass around the wheels' window, with a header band that
// carries the pill of the "Today"/"Now" button at its right. The panel's name
// and the button's word are laid over it in the current language.
void pickerMask(Context& ctx, Size s, double buttonX, double buttonY, double buttonH) {
    // On the 264 x 230 masks this leaves 12 points of frame at the left, right and bottom, and 46
    // at the top for the header band.
    const Rect window(12, 46, 240, 172);
    gradientRoundedRect(ctx, Rect(0, 0, s.width, s.height), 10, Color::rgb255(44, 58, 92), kGlassBottom);
    // The wheels show through the window.
    ctx.clearRect(window);
    ctx.beginPath();
    ctx.addRoundedRect(Rect(0.5, 0.5, s.width - 1, s.height - 1), 10);
    strokeWith(ctx, kRim, 1);
    ctx.beginPath();
    // The negative inset grows the rectangle, so the line is centred half a point outside the
    // window and only a quarter point of its 1.5 width covers the opening.
    ctx.addRect(window.insetBy(-0.5, -0.5));
    strokeWith(ctx, Color(0, 0, 0, 0.7), 1.5);
    // The button the picker lays over this spot.
    const Rect pill(buttonX + 4, buttonY + 4, 72, buttonH - 8);
    gradientRoundedRect(ctx, pill, pill.height() / 2, Color::rgb255(255, 206, 96), Color::rgb255(214, 140, 20));
    ctx.beginPath();
    ctx.addRoundedRect(pill.insetBy(0.5, 0.5), pill.height() / 2);
    strokeWith(ctx, Color(0, 0, 0, 0.5), 1);
}

// These two fit the Painter signature and differ only in where the button lies. Their pills end at
// y 38 and 37, both above the window's top at 46.
void maskDate(Context& ctx, Size s) { pickerMask(ctx, s, 183, 7, 35); }
void maskTime(Context& ctx, Size s) { pickerMask(ctx, s, 181, 1, 40); }

// ---- boxes, panels and marks ----

void valueBox(Context& ctx, Size s) {
    const Rect r(0, 0, s.width, s.height);
    // Darker at the top and lighter at the bottom, the reverse of glassPanel, which makes the box
    // look sunken.
    gradientRoundedRect(ctx, r.insetBy(0.5, 0.5), 4, Color::rgb255(8, 12, 24), Color::rgb255(26, 36, 60));
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), 4);
    strokeWith(ctx, kRim, 1);
}

void selectArea(Context& ctx, Size s) {
    // The 1-point inset keeps the whole 2-point outline inside the image, as it reaches 1 point to
    // either side of the path.
    const Rect r(1, 1, s.width - 2, s.height - 2);
    ctx.beginPath();
    ctx.addRoundedRect(r, 6);
    ctx.setFillColor(kAmber.withAlpha(0.16));
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(r, 6);
    strokeWith(ctx, kAmber, 2);
}

// The add and subtract page's panel: seven rows, years to seconds.
void addSubtractBox(Context& ctx, Size s) {
    glassPanel(ctx, Rect(4, 1, s.width - 8, s.height - 2), 8);
    // Six dividers part the seven rows, each 27 points high: y runs 31, 58 and so on to 166. The
    // dark line with a light one directly under it looks like a groove. The spacing is fixed, so
    // it has to change along with the image's height of 196.
    for (int i = 1; i < 7; ++i) {
        const double y = 4 + 27 * i;
        ctx.setFillColor(Color(0, 0, 0, 0.45));
        ctx.fillRect({12, y, s.width - 24, 1});
        ctx.setFillColor(Color(1, 1, 1, 0.07));
        ctx.fillRect({12, y + 1, s.width - 24, 1});
    }
    ctx.setFillColor(Color(0, 0, 0, 0.35));
    ctx.fillRect({70, 6, 1, s.height - 12});
}

void answerPanel(Context& ctx, Size s) {
    glassPanel(ctx, Rect(4, 1, s.width - 8, s.height - 2), 8);
    // Drawn after the panel so that the amber strip lies over its top edge. Everything else
    // follows the size, which lets the 60 and 148 point high answers share this painter.
    ctx.setFillColor(kAmber.withAlpha(0.7));
    ctx.fillRect({12, 1, s.width - 24, 2});
}

void ruleLine(Context& ctx, Size s) {
    // The dark and the light line take one point each and together fill the 2-point height of the
    // image.
    ctx.setFillColor(Color(0, 0, 0, 0.6));
    ctx.fillRect({8, 0, s.width - 16, 1});
    ctx.setFillColor(kRim.withAlpha(0.5));
    ctx.fillRect({8, 1, s.width - 16, 1});
}

void tickBox(Context& ctx, Size s) { valueBox(ctx, s); }

void tick(Context& ctx, Size s) {
    ctx.beginPath();
    // The corners are fractions of the size: at 30 x 27 they fall near (6.6, 14), (12.6, 20.5) and
    // (24, 5.9). The line width stays 3.5 whatever the size.
    ctx.moveTo({s.width * 0.22, s.height * 0.52});
    ctx.lineTo({s.width * 0.42, s.height * 0.76});
    ctx.lineTo({s.width * 0.8, s.height * 0.22});
    strokeWith(ctx, kAmber, 3.5);
}

// The seven unit boxes with their names above, where the page takes touches.
// The units' names are laid over the strip in the current language.
void unitStrip(Context& ctx, Size s) {
    glassPanel(ctx, Rect(0, 0, s.width, s.height), 0);
    // Left edges of the unit columns, 45 points apart at first and 46 after that. Each box starts
    // 7 points further in, so the first spans 9 to 39 and the last 284 to 314 of the 320-point
    // strip. The 32 points above the boxes are left for the names.
    const double xs[7] = {2, 47, 93, 139, 185, 231, 277};
    for (int i = 0; i < 7; ++i) {
        const Rect box(xs[i] + 7, 32, 30, 27);
        gradientRoundedRect(ctx, box, 4, Color::rgb255(8, 12, 24), Color::rgb255(26, 36, 60));
        ctx.beginPath();
        ctx.addRoundedRect(box.insetBy(0.5, 0.5), 4);
        strokeWith(ctx, kRim, 1);
    }
}

// Calm backgrounds of the counters: soft two-colour gradients with a glow.
void counterBackground(Context& ctx, Size s, Color top, Color bottom, Color glow) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({top, bottom}), {0, 0}, {0, s.height});
    ctx.save();
    ctx.clipToRect(Rect(0, 0, s.width, s.height));
    // The glow fades to its own colour at zero alpha, so it ends without a visible edge. Its
    // centre follows the height, about y 129 at 368 and 163 at 466, while the band below keeps its
    // place from 78 to 210.
    ctx.drawRadialGradient(gfx::Gradient::evenly({glow, glow.withAlpha(0)}), {s.width * 0.5, s.height * 0.35},
                           s.width * 0.75);
    ctx.restore();
    // A darker band behind the counts keeps white text readable. It starts
    // below the title's three lines (the event's name, date and time end at
    // 74 points), so that the time does not straddle its edge.
    ctx.setFillColor(Color(0, 0, 0, 0.22));
    ctx.fillRect({0, 78, s.width, 132});
}

void addButton(Context& ctx, Size s) {
    const Rect r(6, 4, s.width - 12, s.height - 8);
    gradientRoundedRect(ctx, r, r.height() / 2, Color::rgb255(255, 206, 96), Color::rgb255(214, 140, 20));
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), r.height() / 2);
    strokeWith(ctx, Color(0, 0, 0, 0.5), 1);
    ctx.setFillColor(Color::rgb255(40, 24, 0));
    const Point c{s.width / 2, s.height / 2};
    // Both bars are centred on c, 16 points long and 3 thick, so the plus stays in the middle at
    // any size.
    ctx.fillRect({c.x - 8, c.y - 1.5, 16, 3});
    ctx.fillRect({c.x - 1.5, c.y - 8, 3, 16});
}

void listButton(Context& ctx, Size s) {
    glassPanel(ctx, Rect(2, 2, s.width - 4, s.height - 4), 5);
    ctx.setFillColor(kLabel);
    // The bars sit at y 9, 15 and 21. Writing 9.0 makes the sum a double, since an int computed
    // from i would be a narrowing conversion inside the braces.
    for (int i = 0; i < 3; ++i) ctx.fillRect({10, 9.0 + 6 * i, s.width - 20, 2});
}

}  // namespace date_pictures
}  // namespace

// The results of the calls are not checked here, because Output counts each failure and prints the
// file's name. Tall-screen files go through variant, which adds no suffix, so their names carry
// "-568h@2x" already.
void writeDatePictures(Output& out) {
    using namespace date_pictures;
    // Pairs each file name with the kind that picks a branch in tabIcon; the strings have to match
    // those compared there.
    const struct {
        const char* file;
        const char* kind;
    } tabs[] = {{"tab_Difference.png", "difference"},
                {"tab_AddSubtrack.png", "addsubtract"},
                {"tab_CountDown.png", "countdown"},
                {"tab_worldtime_btn.png", "worldclock"},
                {"tab_more.png", "more"}};
    for (const auto& t : tabs) {
        const std::string kind = t.kind;
        out.picture(kFolder + t.file, {30, 30}, [kind](Context& ctx, Size s) { tabIcon(ctx, s, kind); });
    }
    out.picture(kFolder + "bgr_dateCalc.jpg", {320, 460}, nightGround);
    out.variant(kFolder + "bgr_dateCalc-568h@2x.jpg", {320, 548}, 2, nightGround);
    out.picture(kFolder + "date_box.png", {11, 34}, valueBox);
    out.picture(kFolder + "mask_date.png", {264, 230}, maskDate);
    out.picture(kFolder + "mask_time.png", {264, 230}, maskTime);
    out.picture(kFolder + "AddSubtrack/add_subtract_box.png", {320, 196}, addSubtractBox);
    out.picture(kFolder + "AddSubtrack/select_area.png", {40, 30}, selectArea);
    out.picture(kFolder + "Difference/Difference_answer.png", {320, 60}, answerPanel);
    out.variant(kFolder + "Difference/Difference_answer-568h@2x.png", {320, 148}, 2, answerPanel);
    out.picture(kFolder + "Difference/line.png", {320, 2}, ruleLine);
    out.picture(kFolder + "Difference/tick_box.png", {27, 27}, tickBox);
    out.picture(kFolder + "Difference/tick.png", {30, 27}, tick);
    out.picture(kFolder + "Difference/Difference.png", {320, 64}, unitStrip);
    const struct {
        Color top, bottom, glow;
    } grounds[3] = {
        {Color::rgb255(24, 52, 92), Color::rgb255(6, 14, 32), Color::rgb255(70, 130, 200, 0.25)},
        {Color::rgb255(40, 30, 78), Color::rgb255(10, 8, 28), Color::rgb255(150, 100, 210, 0.22)},
        {Color::rgb255(14, 60, 66), Color::rgb255(4, 18, 24), Color::rgb255(60, 180, 170, 0.2)},
    };
    for (int i = 0; i < 3; ++i) {
        // Entry i goes to the file numbered i + 1, so the order of the table decides which colours
        // img1 to img3 get. The same painter serves both heights.
        const auto g = grounds[i];
        auto paint = [g](Context& ctx, Size s) { counterBackground(ctx, s, g.top, g.bottom, g.glow); };
        const std::string name = kFolder + "Countdown/Bgr/img" + std::to_string(i + 1);
        out.picture(name + ".jpg", {320, 368}, paint);
        out.variant(name + "-568h@2x.jpg", {320, 466}, 2, paint);
    }
    out.picture(kFolder + "Countdown/add_btn.png", {56, 40}, addButton);
    out.picture(kFolder + "Countdown/list_btn.png", {40, 30}, listButton);
}

}  // namespace resgen
