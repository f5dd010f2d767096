// The timers', stopwatch's and More list's pictures (images/DateCalc/
// ClockImage/): a graphite page with a recessed display for the cyan digits,
// pill buttons whose captions the pages draw over them, the progress groove
// with its bar and glowing thumb, and the two white row icons.
#include <cmath>
#include <numbers>
#include <string>

#include "pictures.h"

namespace resgen {

namespace {
namespace timer_pictures {

const std::string kFolder = "images/DateCalc/ClockImage/";

constexpr Color kPage = Color::rgb255(39, 39, 41);
constexpr Color kPageTop = Color::rgb255(58, 60, 66);
constexpr Color kDisplayTop = Color::rgb255(8, 14, 22);
constexpr Color kDisplayBottom = Color::rgb255(18, 28, 40);
constexpr Color kCyan = Color::rgb255(116, 236, 253);
constexpr Color kCyanDeep = Color::rgb255(0, 150, 190);
constexpr Color kPillTop = Color::rgb255(78, 80, 88);
constexpr Color kPillBottom = Color::rgb255(36, 37, 42);

// The page: a graphite gradient fading into the page colour, with the
// recessed display behind the time and the buttons' shelf under it.
void timerBackground(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({kPageTop, kPage, kPage}), {0, 0}, {0, s.height});
    const Rect display(8, 8, s.width - 16, 64);
    gradientRoundedRect(ctx, display, 10, kDisplayTop, kDisplayBottom);
    ctx.beginPath();
    ctx.addRoundedRect(display.insetBy(0.5, 0.5), 10);
    strokeWith(ctx, kCyan.withAlpha(0.35), 1);
    // A faint reflection over the upper half of the glass.
    ctx.setFillColor(Color(1, 1, 1, 0.05));
    ctx.fillRect(Rect(display.x() + 10, display.y() + 2, display.width() - 20, display.height() / 2 - 4));
    // The shelf under the buttons, and a rule where the list begins.
    ctx.setFillColor(Color(0, 0, 0, 0.25));
    ctx.fillRect(Rect(0, 76, s.width, 52));
    ctx.setFillColor(Color::rgb255(22, 22, 22));
    ctx.fillRect(Rect(0, 128, s.width, 1));
    ctx.setFillColor(Color::rgb255(70, 72, 78));
    ctx.fillRect(Rect(0, 129, s.width, 1));
}

void pill(Context& ctx, Size s, Color top, Color bottom, Color rim) {
    const Rect r(2, 3, s.width - 4, s.height - 6);
    buttonFace(ctx, r, r.height() / 2, top, bottom, rim);
}

void plainPill(Context& ctx, Size s) { pill(ctx, s, kPillTop, kPillBottom, Color(0, 0, 0, 0.7)); }

void addButton(Context& ctx, Size s) {
    plainPill(ctx, s);
    const Point c{s.width / 2, s.height / 2};
    ctx.setFillColor(kCyan);
    ctx.fillRect({c.x - 9, c.y - 1.5, 18, 3});
    ctx.fillRect({c.x - 1.5, c.y - 9, 3, 18});
}

// A pencil; in edit mode the pill glows and the pencil turns dark.
void editButton(Context& ctx, Size s, bool focus) {
    if (focus) pill(ctx, s, kCyan, kCyanDeep, Color(0, 0, 0, 0.6));
    else plainPill(ctx, s);
    const Color ink = focus ? Color::rgb255(10, 30, 40) : kCyan;
    const Point c{s.width / 2, s.height / 2};
    ctx.save();
    ctx.translate(c.x, c.y);
    ctx.rotate(-std::numbers::pi / 4);
    ctx.setFillColor(ink);
    ctx.fillRect({-9, -2.5, 14, 5});
    ctx.beginPath();
    ctx.moveTo({6, -2.5});
    ctx.lineTo({11, 0});
    ctx.lineTo({6, 2.5});
    ctx.closePath();
    ctx.fillPath();
    ctx.restore();
}

void startButton(Context& ctx, Size s) { pill(ctx, s, Color::rgb255(40, 86, 70), Color::rgb255(16, 40, 32), Color(0, 0, 0, 0.7)); }

void sideButton(Context& ctx, Size s) { plainPill(ctx, s); }

// The progress bar's groove: the bar runs inside it, 5 points in.
void slideGroove(Context& ctx, Size s) {
    const Rect r(1, 5, s.width - 2, s.height - 10);
    gradientRoundedRect(ctx, r, r.height() / 2, Color::rgb255(10, 12, 16), Color::rgb255(34, 36, 42));
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), r.height() / 2);
    strokeWith(ctx, Color::rgb255(80, 84, 92), 1);
}

// The bar's two parts, drawn stretched along the groove: the elapsed part
// lit cyan, the rest dark.
void barPart(Context& ctx, Size s, Color top, Color bottom) {
    gradientRoundedRect(ctx, Rect(0, 0, s.width, s.height), s.height / 2, top, bottom);
}

// The glowing thumb that marks how far a timer ran.
void runningThumb(Context& ctx, Size s) {
    const Point c{s.width / 2, s.height / 2};
    ctx.drawRadialGradient(gfx::Gradient::evenly({kCyan, kCyan.withAlpha(0.5), kCyan.withAlpha(0)}), c, s.width / 2);
    ctx.setFillColor(Color::whiteColor());
    ctx.beginPath();
    ctx.addEllipseInRect(Rect(c.x - 2.5, c.y - 2.5, 5, 5));
    ctx.fillPath();
}

// The More list's icons, white on clear: an hourglass over a dial, and a stopwatch.
void timerIcon(Context& ctx, Size s) {
    const Color ink = Color::whiteColor();
    const double u = s.width / 30;
    ctx.beginPath();
    ctx.addEllipseInRect({3 * u, 3 * u, 24 * u, 24 * u});
    strokeWith(ctx, ink, 2 * u);
    ctx.beginPath();
    ctx.moveTo({15 * u, 15 * u});
    ctx.lineTo({15 * u, 7 * u});
    ctx.moveTo({15 * u, 15 * u});
    ctx.lineTo({21 * u, 15 * u});
    strokeWith(ctx, ink, 2 * u);
    ctx.setFillColor(kCyan);
    ctx.beginPath();
    ctx.moveTo({15 * u, 15 * u});
    ctx.addArc({15 * u, 15 * u}, 9 * u, -std::numbers::pi / 2, 0, false);
    ctx.closePath();
    ctx.fillPath();
}

void stopwatchIcon(Context& ctx, Size s) {
    const Color ink = Color::whiteColor();
    const double u = s.width / 30;
    ctx.beginPath();
    ctx.addEllipseInRect({4 * u, 6 * u, 22 * u, 22 * u});
    strokeWith(ctx, ink, 2 * u);
    ctx.setFillColor(ink);
    ctx.fillRect({12 * u, 1.5 * u, 6 * u, 2.5 * u});
    ctx.fillRect({14 * u, 3 * u, 2 * u, 4 * u});
    ctx.beginPath();
    ctx.moveTo({15 * u, 17 * u});
    ctx.lineTo({19 * u, 11 * u});
    strokeWith(ctx, kCyan, 2 * u);
}

}  // namespace timer_pictures
}  // namespace

void writeTimerPictures(Output& out) {
    using namespace timer_pictures;
    out.picture(kFolder + "Timer_bgr.png", {320, 416}, timerBackground);
    out.picture(kFolder + "add_btn.png", {90, 45}, addButton);
    out.picture(kFolder + "edit_btn.png", {90, 45}, [](Context& ctx, Size s) { editButton(ctx, s, false); });
    out.picture(kFolder + "edit_btn_focus.png", {90, 45}, [](Context& ctx, Size s) { editButton(ctx, s, true); });
    out.picture(kFolder + "left_btn.png", {90, 45}, startButton);
    out.picture(kFolder + "right_btn.png", {90, 45}, sideButton);
    out.picture(kFolder + "btn_bgr.png", {65, 32}, plainPill);
    out.picture(kFolder + "slide_bgr.png", {250, 28}, slideGroove);
    out.picture(kFolder + "running.png", {14, 14}, runningThumb);
    out.picture(kFolder + "slide_fill.png", {12, 8}, [](Context& ctx, Size s) { barPart(ctx, s, kCyan, kCyanDeep); });
    out.picture(kFolder + "slide_track.png", {12, 8},
                [](Context& ctx, Size s) { barPart(ctx, s, Color::rgb255(20, 22, 28), Color::rgb255(44, 46, 54)); });
    out.picture(kFolder + "menu_clockTimer.png", {30, 30}, timerIcon);
    out.picture(kFolder + "menu_stopwatch.png", {30, 30}, stopwatchIcon);
}

}  // namespace resgen
