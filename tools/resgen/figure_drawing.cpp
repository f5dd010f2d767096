/*
 * Turns pairs of points into strokes, dashes, filled heads and text on a drawing context. The
 * compound shapes build on the simple ones: an arrow or a measure is a line plus one or two arrow
 * heads, with the shaft cut short to end inside them. Line caps and fill colours set here stay on
 * the context afterwards, so a caller stroking its own path next sets the cap it needs.
 */
#include "figure_drawing.h"

#include <cctype>
#include <cmath>

namespace resgen::figure {

namespace {
namespace figure_drawing {

const Font kSymbolFont = Font::named("Georgia-Italic", 15);
const Font kSubscriptLetters = Font::named("Georgia-Italic", 10);
const Font kSubscriptDigits = Font::named("Georgia", 10);

double length(Point v) { return std::hypot(v.x, v.y); }

}  // namespace figure_drawing
}  // namespace

// Has to be drawn first, since the fill covers the whole picture and anything already on it.
void paper(Context& ctx, Size s) {
    ctx.setFillColor(kPaper);
    ctx.fillRect({0, 0, s.width, s.height});
}

void line(Context& ctx, Point a, Point b, Color ink, double width) {
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo(a);
    ctx.lineTo(b);
    strokeWith(ctx, ink, width);
}

void dashed(Context& ctx, Point a, Point b, Color ink, double width) {
    using namespace figure_drawing;
    constexpr double kDash = 4, kGap = 3;
    const double total = length(b - a);
    // Coinciding points give no direction, and the division below would be by zero.
    if (total <= 0) return;
    const Point step = (b - a) * (1 / total);
    ctx.setLineCap(gfx::LineCap::Butt);
    ctx.beginPath();
    // The last dash is cut at the end point: a length of 10 gives dashes 0 to 4 and 7 to 10.
    for (double at = 0; at < total; at += kDash + kGap) {
        ctx.moveTo(a + step * at);
        ctx.lineTo(a + step * std::min(total, at + kDash));
    }
    strokeWith(ctx, ink, width);
}

void arrowHead(Context& ctx, Point from, Point tip, Color ink, double size) {
    using namespace figure_drawing;
    const double total = length(tip - from);
    if (total <= 0) return;
    const Point along = (tip - from) * (1 / total);
    // A quarter turn of the unit direction, used to place the two back corners either side of the
    // base.
    const Point across{-along.y, along.x};
    const Point base = tip - along * size;
    ctx.beginPath();
    ctx.moveTo(tip);
    ctx.lineTo(base + across * (size * 0.42));
    ctx.lineTo(base - across * (size * 0.42));
    ctx.closePath();
    ctx.setFillColor(ink);
    ctx.fillPath();
}

void arrow(Context& ctx, Point a, Point b, Color ink, double width) {
    using namespace figure_drawing;
    // The shaft stops inside the head so its round cap does not poke out.
    const double total = length(b - a);
    const double head = 6 + 2 * width;
    // With width 2 the head is 10 long, so a 40 point arrow has its shaft end at 34, 4 past the
    // head's base.
    const Point shaftEnd = total > head ? a + (b - a) * ((total - head * 0.6) / total) : a;
    line(ctx, a, shaftEnd, ink, width);
    arrowHead(ctx, a, b, ink, head);
}

void measure(Context& ctx, Point a, Point b, Color ink) {
    using namespace figure_drawing;
    const double total = length(b - a);
    const double head = 6;
    // Two heads of 6 need more than 12 points, so a shorter measure is a plain line.
    if (total <= 2 * head) return line(ctx, a, b, ink, kThin);
    const Point along = (b - a) * (1 / total);
    ctx.setLineCap(gfx::LineCap::Butt);
    line(ctx, a + along * (head * 0.6), b - along * (head * 0.6), ink, 1);
    arrowHead(ctx, b, a, ink, head);
    arrowHead(ctx, a, b, ink, head);
}

void angleArc(Context& ctx, Point centre, double radius, double from, double to, Color ink) {
    ctx.setLineCap(gfx::LineCap::Butt);
    ctx.beginPath();
    // The sweep follows the order of the angles: 0 to -1 runs anticlockwise through 1 radian, not
    // the long way round.
    ctx.addArc(centre, radius, from, to, to > from);
    strokeWith(ctx, ink, kThin);
}

void symbol(Context& ctx, std::string_view base, std::string_view subscript, Point centre, Color ink) {
    using namespace figure_drawing;
    // The first character alone picks the face; the cast keeps bytes above 127 valid for isdigit.
    const bool digits = !subscript.empty() && std::isdigit(static_cast<unsigned char>(subscript[0]));
    const Font& small = digits ? kSubscriptDigits : kSubscriptLetters;
    const Size main = textSize(base, kSymbolFont);
    const Size sub = subscript.empty() ? Size{} : textSize(subscript, small);
    // Base and subscript are centred as one: widths 10 and 6 start 8 left of the centre.
    const double left = centre.x - (main.width + sub.width) / 2;
    const double top = centre.y - main.height / 2;
    ctx.setFillColor(ink);
    ctx.drawText(base, {left, top}, kSymbolFont);
    // The subscript hangs from the baseline, a third of its height below it.
    if (!subscript.empty()) ctx.drawText(subscript, {left + main.width, top + main.height - sub.height * 0.72}, small);
}

}  // namespace resgen::figure
