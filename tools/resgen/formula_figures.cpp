// The formula library's illustrations (Formulas/<book>/Image/): one line
// diagram for every picture the library's sources name, drawn from the
// source's own description of it and labelled with the symbols of the
// formula's parameters. The detail page lays them in rows 320 points wide
// from x 20, so none is wider than 280 points.
#include <cmath>
#include <numbers>

#include "figure_drawing.h"

namespace resgen {

namespace {
namespace formula_figures {

using namespace figure;

constexpr double kPi = std::numbers::pi;

Point polar(Point centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

void disc(Context& ctx, Point centre, double radius, Color fill, Color rim) {
    const Rect box{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
    ctx.setFillColor(fill);
    ctx.fillEllipseInRect(box);
    ctx.beginPath();
    ctx.addEllipseInRect(box);
    strokeWith(ctx, rim, kBold);
}

// Two spheres m and M a distance r apart, each pulled towards the other by F.
void gravitation(Context& ctx, Size s) {
    paper(ctx, s);
    const Point small{52, 54}, big{190, 54};
    const double rs = 15, rb = 25;
    disc(ctx, small, rs, kTint, kInk);
    disc(ctx, big, rb, kTint, kInk);
    symbol(ctx, "m", small);
    symbol(ctx, "M", big);
    arrow(ctx, {small.x + rs + 3, small.y}, {small.x + rs + 40, small.y}, kAccent, kBold);
    arrow(ctx, {big.x - rb - 3, big.y}, {big.x - rb - 40, big.y}, kAccent, kBold);
    symbol(ctx, "F", {small.x + rs + 24, small.y - 13}, kAccent);
    symbol(ctx, "F", {big.x - rb - 24, big.y - 13}, kAccent);
    dashed(ctx, {small.x, small.y + rs + 3}, {small.x, 108});
    dashed(ctx, {big.x, big.y + rb + 3}, {big.x, 108});
    measure(ctx, {small.x, 100}, {big.x, 100});
    symbol(ctx, "r", {(small.x + big.x) / 2, 89});
}

// An ellipse around a star at one focus, with the semi-major axis a marked.
void keplerOrbit(Context& ctx, Size s) {
    paper(ctx, s);
    const Point centre{120, 72};
    const double a = 92, b = 52;
    const double c = std::sqrt(a * a - b * b);
    dashed(ctx, {centre.x - a - 6, centre.y}, {centre.x + a + 6, centre.y});
    ctx.beginPath();
    ctx.addEllipseInRect({centre.x - a, centre.y - b, 2 * a, 2 * b});
    strokeWith(ctx, kInk, kBold);
    // The orbiting body, moving anticlockwise on the page.
    const double at = -kPi * 0.62;
    const Point body{centre.x + a * std::cos(at), centre.y + b * std::sin(at)};
    const Point ahead{centre.x + a * std::cos(at - 0.08), centre.y + b * std::sin(at - 0.08)};
    arrowHead(ctx, body, ahead + (ahead - body) * 4, kInk, 9);
    disc(ctx, body, 5, kInk, kInk);
    // The star at the left focus, with a small ring of rays.
    const Point star{centre.x - c, centre.y};
    for (int i = 0; i < 8; ++i)
        line(ctx, polar(star, 10, i * kPi / 4), polar(star, 14, i * kPi / 4), kAccent, kThin);
    disc(ctx, star, 6, kAccent, kAccent);
    symbol(ctx, "M", {star.x + 15, star.y + 19});
    // The centre and the semi-major axis.
    line(ctx, {centre.x, centre.y - 3}, {centre.x, centre.y + 3}, kInk, kThin);
    measure(ctx, {centre.x, centre.y - 10}, {centre.x + a, centre.y - 10}, kAccent);
    symbol(ctx, "a", {centre.x + a / 2, centre.y - 21}, kAccent);
}

// A parabola from the launch point at angle theta, with range R and height H.
void projectile(Context& ctx, Size s) {
    paper(ctx, s);
    const double ground = 122;
    const Point launch{30, ground}, land{236, ground};
    const Point top{(launch.x + land.x) / 2, 34};
    // The quadratic path through the top, as a cubic with the same shape.
    const Point control{top.x, 2 * top.y - ground};
    const Point c1 = launch + (control - launch) * (2.0 / 3);
    const Point c2 = land + (control - land) * (2.0 / 3);
    line(ctx, {12, ground}, {s.width - 12, ground}, kInk, kBold);
    for (double x = 16; x < s.width - 12; x += 9) line(ctx, {x, ground + 1}, {x - 5, ground + 6}, kGuide, 1);
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo(launch);
    ctx.addCurveTo(c1, c2, land);
    strokeWith(ctx, kInk, kBold);
    // The launch velocity along the path's first tangent.
    const double theta = std::atan2(launch.y - control.y, control.x - launch.x);
    const Point tip = polar(launch, 58, -theta);
    arrow(ctx, launch, tip, kAccent, kBold);
    const Point leftOfShaft{-std::sin(theta), -std::cos(theta)};
    symbol(ctx, "v", polar(launch, 40, -theta) + leftOfShaft * 13, kAccent);
    angleArc(ctx, launch, 24, 0, -theta);
    symbol(ctx, "θ", polar(launch, 34, -theta / 2));
    // The height at the top and the range along the ground.
    dashed(ctx, top, {top.x, ground});
    measure(ctx, {top.x + 12, top.y}, {top.x + 12, ground});
    dashed(ctx, top, {top.x + 18, top.y});
    symbol(ctx, "H", {top.x + 24, (top.y + ground) / 2});
    measure(ctx, {launch.x, ground + 18}, {land.x, ground + 18});
    line(ctx, {land.x, ground + 8}, {land.x, ground + 24}, kGuide, 1);
    line(ctx, {launch.x, ground + 8}, {launch.x, ground + 24}, kGuide, 1);
    symbol(ctx, "R", {top.x, ground + 30});
    // Gravity pulls straight down.
    arrow(ctx, {s.width - 24, 20}, {s.width - 24, 52}, kInk, kThin);
    symbol(ctx, "g", {s.width - 12, 36});
}

// A battery driving current I through a resistor R, with the voltage V across it.
void ohmsLaw(Context& ctx, Size s) {
    paper(ctx, s);
    const double left = 44, right = 176, top = 28, bottom = 122;
    const double mid = (top + bottom) / 2;
    // The wires, broken where the battery and the resistor sit.
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({left, mid - 6});
    ctx.lineTo({left, top});
    ctx.lineTo({right, top});
    ctx.lineTo({right, mid - 26});
    ctx.moveTo({right, mid + 26});
    ctx.lineTo({right, bottom});
    ctx.lineTo({left, bottom});
    ctx.lineTo({left, mid + 6});
    strokeWith(ctx, kInk, kBold);
    // The battery: the long plate is the positive pole.
    line(ctx, {left - 14, mid - 6}, {left + 14, mid - 6}, kInk, kBold);
    line(ctx, {left - 7, mid + 6}, {left + 7, mid + 6}, kInk, 4);
    symbol(ctx, "+", {left - 20, mid - 15});
    // The resistor: a zigzag of six strokes.
    ctx.beginPath();
    ctx.moveTo({right, mid - 26});
    for (int i = 0; i < 6; ++i) ctx.lineTo({right + (i % 2 ? -8.0 : 8.0), mid - 26 + 52.0 * (i + 0.5) / 6});
    ctx.lineTo({right, mid + 26});
    strokeWith(ctx, kInk, kBold);
    symbol(ctx, "R", {right - 24, mid});
    // The current leaves the positive pole and runs clockwise.
    arrowHead(ctx, {90, top}, {116, top}, kAccent, 12);
    symbol(ctx, "I", {108, top - 14}, kAccent);
    // The voltage across the resistor.
    measure(ctx, {right + 26, mid - 26}, {right + 26, mid + 26}, kAccent);
    symbol(ctx, "V", {right + 40, mid}, kAccent);
    symbol(ctx, "+", {right + 26, mid - 36});
    symbol(ctx, "−", {right + 26, mid + 36});
}

// A balance curve rising in steps, one step per compounding period.
void compoundInterest(Context& ctx, Size s) {
    paper(ctx, s);
    const Point origin{36, 124};
    arrow(ctx, origin, {s.width - 14, origin.y}, kInk, kThin);
    arrow(ctx, origin, {origin.x, 14}, kInk, kThin);
    symbol(ctx, "t", {s.width - 16, origin.y + 13});
    constexpr int kPeriods = 8;
    const double width = 22, start = 26, growth = 1.16;
    // The smooth balance the steps follow.
    ctx.beginPath();
    for (int i = 0; i <= 40; ++i) {
        const double k = kPeriods * i / 40.0;
        const Point p{origin.x + k * width, origin.y - start * std::pow(growth, k)};
        i == 0 ? ctx.moveTo(p) : ctx.lineTo(p);
    }
    strokeWith(ctx, kGuide, 1);
    ctx.setLineCap(gfx::LineCap::Butt);
    ctx.beginPath();
    double level = origin.y - start;
    ctx.moveTo({origin.x, level});
    for (int k = 1; k <= kPeriods; ++k) {
        ctx.lineTo({origin.x + k * width, level});
        level = origin.y - start * std::pow(growth, k);
        ctx.lineTo({origin.x + k * width, level});
    }
    ctx.lineTo({origin.x + (kPeriods + 0.6) * width, level});
    strokeWith(ctx, kAccent, kBold);
    symbol(ctx, "P", {origin.x - 14, origin.y - start});
    dashed(ctx, {origin.x, level}, {origin.x + kPeriods * width, level});
    symbol(ctx, "A", {origin.x - 14, level});
    // One step is one period: a year divided by n.
    const double x0 = origin.x + 5 * width;
    measure(ctx, {x0, origin.y + 12}, {x0 + width, origin.y + 12});
    symbol(ctx, "1/n", {x0 + width / 2, origin.y + 25});
}

// A circle with its radius r drawn from the centre.
void circle(Context& ctx, Size s) {
    paper(ctx, s);
    const Point centre{s.width / 2, s.height / 2 + 4};
    const double r = 50;
    disc(ctx, centre, r, kTint, kInk);
    const Point edge = polar(centre, r, -kPi / 6);
    line(ctx, centre, edge, kAccent, kBold);
    ctx.setFillColor(kInk);
    ctx.fillEllipseInRect({centre.x - 2.5, centre.y - 2.5, 5, 5});
    symbol(ctx, "r", {(centre.x + edge.x) / 2 - 3, (centre.y + edge.y) / 2 - 11}, kAccent);
    symbol(ctx, "A", {centre.x, centre.y + 22});
    symbol(ctx, "C", polar(centre, r + 12, -kPi * 0.78));
}

// A triangle with its sides a, b and c labelled.
void triangle(Context& ctx, Size s) {
    paper(ctx, s);
    const Point corners[] = {{28, 112}, {176, 112}, {122, 22}};
    ctx.beginPath();
    ctx.moveTo(corners[0]);
    ctx.lineTo(corners[1]);
    ctx.lineTo(corners[2]);
    ctx.closePath();
    ctx.setFillColor(kTint);
    ctx.fillPath();
    ctx.beginPath();
    ctx.moveTo(corners[0]);
    ctx.lineTo(corners[1]);
    ctx.lineTo(corners[2]);
    ctx.closePath();
    strokeWith(ctx, kInk, kBold);
    // Each side's letter stands outside the middle of that side.
    const Point inside{(corners[0].x + corners[1].x + corners[2].x) / 3, (corners[0].y + corners[1].y + corners[2].y) / 3};
    const struct {
        int from, to;
        const char* name;
    } sides[] = {{1, 2, "a"}, {2, 0, "b"}, {0, 1, "c"}};
    for (const auto& side : sides) {
        const Point middle = (corners[side.from] + corners[side.to]) * 0.5;
        const Point out = middle - inside;
        symbol(ctx, side.name, middle + out * (13 / std::hypot(out.x, out.y)), kAccent);
    }
}

// A converging lens with an object at d_o, its image at d_i and the focal
// points at f. The distances obey the lens equation: f 45, d_o 75, d_i 112.5.
void thinLens(Context& ctx, Size s) {
    paper(ctx, s);
    const double axis = 84, lens = 132, f = 45, dObject = 75;
    const double dImage = 1 / (1 / f - 1 / dObject);
    const double hObject = 28, hImage = hObject * dImage / dObject;
    const Point object{lens - dObject, axis - hObject}, image{lens + dImage, axis + hImage};
    dashed(ctx, {8, axis}, {s.width - 8, axis});
    // The lens: two arcs meeting at sharp ends.
    const double half = 48, bulge = 9;
    const double radius = (half * half + bulge * bulge) / (2 * bulge);
    const double span = std::asin(half / radius);
    ctx.beginPath();
    ctx.addArc({lens - bulge + radius, axis}, radius, kPi - span, kPi + span, true);
    ctx.addArc({lens + bulge - radius, axis}, radius, -span, span, true);
    ctx.closePath();
    ctx.setFillColor(kTint);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addArc({lens - bulge + radius, axis}, radius, kPi - span, kPi + span, true);
    ctx.addArc({lens + bulge - radius, axis}, radius, -span, span, true);
    ctx.closePath();
    strokeWith(ctx, kInk, 1.6);
    // Three rays from the object's tip meet at the image's tip.
    const Point parallelHit{lens, object.y}, focalHit{lens, image.y};
    line(ctx, object, parallelHit, kAccent, kThin);
    line(ctx, parallelHit, image, kAccent, kThin);
    line(ctx, object, image, kAccent, kThin);
    line(ctx, object, focalHit, kAccent, kThin);
    line(ctx, focalHit, image, kAccent, kThin);
    arrowHead(ctx, object, (object + parallelHit) * 0.5, kAccent, 7);
    // The object and its inverted image.
    arrow(ctx, {object.x, axis}, object, kInk, kBold);
    arrow(ctx, {image.x, axis}, image, kInk, kBold);
    // The focal points on both sides.
    for (const double x : {lens - f, lens + f}) {
        ctx.setFillColor(kInk);
        ctx.fillEllipseInRect({x - 2.5, axis - 2.5, 5, 5});
    }
    symbol(ctx, "F", {lens - f - 10, axis + 13});
    symbol(ctx, "F", {lens + f + 2, axis - 12});
    // The focal length above, the two distances below.
    dashed(ctx, {lens, axis - half}, {lens, 12});
    dashed(ctx, {lens + f, axis - 6}, {lens + f, 12});
    measure(ctx, {lens, 18}, {lens + f, 18});
    symbol(ctx, "f", {lens + f / 2, 9});
    const double below = axis + hImage + 14;
    dashed(ctx, {object.x, axis}, {object.x, below + 6});
    dashed(ctx, {image.x, image.y + 4}, {image.x, below + 6});
    dashed(ctx, {lens, axis + half}, {lens, below + 6});
    measure(ctx, {object.x, below}, {lens, below});
    measure(ctx, {lens, below}, {image.x, below});
    symbol(ctx, "d", "o", {(object.x + lens) / 2, below + 13});
    symbol(ctx, "d", "i", {(lens + image.x) / 2, below + 13});
}

// A ray crossing a boundary, bent from theta_1 to theta_2 measured from the
// normal. The angles obey the law for n_1 = 1 and n_2 = 1.5.
void snell(Context& ctx, Size s) {
    paper(ctx, s);
    const double boundary = 78;
    const Point hit{s.width / 2, boundary};
    ctx.setFillColor(kTint);
    ctx.fillRect({0, boundary, s.width, s.height - boundary});
    line(ctx, {0, boundary}, {s.width, boundary}, kInk, kBold);
    dashed(ctx, {hit.x, 8}, {hit.x, s.height - 8});
    const double theta1 = 40 * kPi / 180;
    const double theta2 = std::asin(std::sin(theta1) / 1.5);
    // Angles on the page, clockwise from +x: up the normal is -pi/2.
    const Point from = polar(hit, 76, -kPi / 2 - theta1);
    const Point to = polar(hit, 80, kPi / 2 - theta2);
    line(ctx, from, hit, kAccent, kBold);
    line(ctx, hit, to, kAccent, kBold);
    arrowHead(ctx, from, from + (hit - from) * 0.5, kAccent, 10);
    arrowHead(ctx, hit, hit + (to - hit) * 0.62, kAccent, 10);
    angleArc(ctx, hit, 30, -kPi / 2 - theta1, -kPi / 2);
    angleArc(ctx, hit, 34, kPi / 2 - theta2, kPi / 2);
    symbol(ctx, "θ", "1", polar(hit, 50, -kPi / 2 - theta1 / 2));
    symbol(ctx, "θ", "2", polar(hit, 58, kPi / 2 - theta2 / 2));
    symbol(ctx, "n", "1", {s.width - 22, boundary - 16});
    symbol(ctx, "n", "2", {s.width - 22, boundary + 18});
}

struct Figure {
    const char* book;  // the book's folder name under Formulas/
    const char* name;
    Size size;
    void (*paint)(Context&, Size);
};

const Figure kFigures[] = {
    {"Astrophysic", "newton_gravitation.png", {240, 124}, gravitation},
    {"Astrophysic", "kepler_orbit.png", {240, 140}, keplerOrbit},
    {"Dynamics and Mechanics", "projectile.png", {280, 160}, projectile},
    {"Electric Engineering", "ohms_law.png", {240, 150}, ohmsLaw},
    {"Finance", "compound_interest.png", {240, 156}, compoundInterest},
    {"Math", "circle.png", {140, 130}, circle},
    {"Math", "heron.png", {200, 134}, triangle},
    {"Optics", "thin_lens.png", {280, 168}, thinLens},
    {"Optics", "snell.png", {200, 160}, snell},
};

}  // namespace formula_figures
}  // namespace

void writeFormulaFigures(Output& out) {
    using namespace formula_figures;
    for (const Figure& figure : kFigures)
        out.picture(std::string("Formulas/") + figure.book + "/Image/" + figure.name, figure.size, figure.paint);
}

}  // namespace resgen
