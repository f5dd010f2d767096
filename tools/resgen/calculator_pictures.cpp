// The graph module's pictures (images/Graph/) and the equation solver's
// (images/EquationSolver/). The plot is black with white lines, so the graph
// buttons are graphite keys with light symbols and the shell's cyan for the
// chosen state; the solver's ground is light paper, so black formulas read well.
#include <cmath>
#include <numbers>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace calculator_pictures {

using palette::kAccent;

constexpr Color kKeyTop = Color::rgb255(72, 75, 84);
constexpr Color kKeyBottom = Color::rgb255(30, 32, 37);
constexpr Color kSymbol = Color::rgb255(226, 229, 234);

void key(Context& ctx, const Rect& r, double radius, Color top, Color bottom) {
    ctx.save();
    ctx.setShadow({0, 1}, 1.5, Color(0, 0, 0, 0.6));
    gradientRoundedRect(ctx, r, radius, top, bottom);
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), radius);
    strokeWith(ctx, Color(0, 0, 0, 0.7), 1);
    ctx.beginPath();
    ctx.moveTo({r.x() + radius, r.y() + 1.5});
    ctx.lineTo({r.x() + r.width() - radius, r.y() + 1.5});
    strokeWith(ctx, Color(1, 1, 1, 0.16), 1);
}

void graphKey(Context& ctx, Size s) { key(ctx, {1, 1, s.width - 2, s.height - 3}, 6, kKeyTop, kKeyBottom); }

void magnifier(Context& ctx, Size s, bool plus) {
    graphKey(ctx, s);
    const double cx = s.width / 2 - 3, cy = s.height / 2 - 3, r = 8.5;
    ctx.beginPath();
    ctx.addEllipseInRect({cx - r, cy - r, 2 * r, 2 * r});
    strokeWith(ctx, kSymbol, 2);
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({cx + r * 0.72, cy + r * 0.72});
    ctx.lineTo({cx + r * 1.45, cy + r * 1.45});
    strokeWith(ctx, kSymbol, 3.2);
    ctx.beginPath();
    ctx.moveTo({cx - 4.5, cy});
    ctx.lineTo({cx + 4.5, cy});
    if (plus) {
        ctx.moveTo({cx, cy - 4.5});
        ctx.lineTo({cx, cy + 4.5});
    }
    strokeWith(ctx, kSymbol, 2);
}

// A corner of axes with an arrow home to the origin.
void origin(Context& ctx, Size s) {
    graphKey(ctx, s);
    const double ox = s.width / 2 - 8, oy = s.height / 2 + 6;
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({ox, oy - 15});
    ctx.lineTo({ox, oy});
    ctx.lineTo({ox + 19, oy});
    strokeWith(ctx, kSymbol.withAlpha(0.85), 1.6);
    ctx.beginPath();
    ctx.moveTo({ox + 15, oy - 13});
    ctx.lineTo({ox + 4, oy - 2});
    ctx.moveTo({ox + 4, oy - 8});
    ctx.lineTo({ox + 4, oy - 2});
    ctx.lineTo({ox + 10, oy - 2});
    strokeWith(ctx, kSymbol, 2);
    ctx.setFillColor(Color::rgb255(255, 210, 90));
    ctx.fillEllipseInRect({ox - 2.5, oy - 2.5, 5, 5});
}

// A crosshair; lit in the accent colour while pointer mode is on.
void pointer(Context& ctx, Size s, bool on) {
    if (on)
        key(ctx, {1, 1, s.width - 2, s.height - 3}, 6, Color::rgb255(0, 96, 126), Color::rgb255(0, 44, 60));
    else
        graphKey(ctx, s);
    const Color ink = on ? Color::rgb255(150, 236, 255) : kSymbol;
    const double cx = s.width / 2, cy = s.height / 2 - 1;
    ctx.beginPath();
    ctx.addEllipseInRect({cx - 7, cy - 7, 14, 14});
    strokeWith(ctx, ink, 1.6);
    ctx.beginPath();
    for (int side : {-1, 1}) {
        ctx.moveTo({cx + side * 3, cy});
        ctx.lineTo({cx + side * 11, cy});
        ctx.moveTo({cx, cy + side * 3});
        ctx.lineTo({cx, cy + side * 11});
    }
    strokeWith(ctx, ink, 1.6);
    if (on) {
        ctx.setFillColor(kAccent);
        ctx.fillRect({8, s.height - 7, s.width - 16, 2});
    }
}

// The go-to key: an arrow into a point with "x,y" above it.
void gotoKey(Context& ctx, Size s) {
    key(ctx, {1, 1, s.width - 2, s.height - 3}, 6, Color::rgb255(0, 120, 156), Color::rgb255(0, 58, 78));
    ctx.setFillColor(Color::rgb255(236, 250, 255));
    centeredText(ctx, "x,y", {s.width / 2, 14}, Font::boldSystem(11));
    const double cy = s.height - 15;
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({9, cy});
    ctx.lineTo({s.width - 14, cy});
    ctx.moveTo({s.width - 19, cy - 5});
    ctx.lineTo({s.width - 14, cy});
    ctx.lineTo({s.width - 19, cy + 5});
    strokeWith(ctx, Color::rgb255(236, 250, 255), 2);
    ctx.setFillColor(Color::rgb255(255, 210, 90));
    ctx.fillEllipseInRect({s.width - 13, cy - 3, 6, 6});
}

void bottomBar(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(52, 55, 62), Color::rgb255(22, 23, 27)}), {0, 0},
                           {0, s.height});
    ctx.setFillColor(Color(0, 0, 0, 0.8));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.setFillColor(Color(1, 1, 1, 0.12));
    ctx.fillRect({0, 1, s.width, 1});
}

// The picker's panel: a dark rounded card with a rim, the swatches on it.
void colourPicker(Context& ctx, Size s) {
    const Rect card{3, 3, s.width - 6, s.height - 6};
    ctx.save();
    ctx.setShadow({0, 3}, 6, Color(0, 0, 0, 0.7));
    gradientRoundedRect(ctx, card, 10, Color::rgb255(64, 67, 76), Color::rgb255(30, 32, 37));
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(card.insetBy(0.5, 0.5), 10);
    strokeWith(ctx, Color::rgb255(120, 124, 134), 1);
    // The well the swatches sit in.
    ctx.beginPath();
    ctx.addRoundedRect({13, 13, 194, 170}, 6);
    ctx.setFillColor(Color(0, 0, 0, 0.35));
    ctx.fillPath();
}

// A ring that frames a colour button of 37 points.
void colourFrame(Context& ctx, Size s) {
    ctx.beginPath();
    ctx.addRoundedRect({0.75, 0.75, s.width - 1.5, s.height - 1.5}, 5);
    strokeWith(ctx, Color::rgb255(210, 214, 222), 1.5);
    ctx.beginPath();
    ctx.addRoundedRect({2.5, 2.5, s.width - 5, s.height - 5}, 3.5);
    strokeWith(ctx, Color(0, 0, 0, 0.6), 1);
}

// Light graph paper behind the three inputs, so the inputs' coloured text
// reads well.
void graphHeader(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(250, 251, 253), Color::rgb255(232, 236, 242)}),
                           {0, 0}, {0, s.height});
    for (double x = 4; x < s.width; x += 12) {
        ctx.setFillColor(Color::rgb255(120, 160, 210).withAlpha(std::fmod(x - 4, 60) == 0 ? 0.30 : 0.14));
        ctx.fillRect({x, 0, 1, s.height});
    }
    for (double y = 4; y < s.height; y += 12) {
        ctx.setFillColor(Color::rgb255(120, 160, 210).withAlpha(std::fmod(y - 4, 60) == 0 ? 0.30 : 0.14));
        ctx.fillRect({0, y, s.width, 1});
    }
    ctx.setFillColor(Color::rgb255(70, 74, 82));
    ctx.fillRect({0, s.height - 1.5, s.width, 1.5});
}

// ---- equation solver ----

void paper(Context& ctx, Size s) {
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(250, 248, 240), Color::rgb255(238, 235, 224)}),
                           {0, 0}, {0, s.height});
    // Faint ruling and a margin line, like an exercise book. The page
    // stretches the picture at its row 40 on the tall screen, so that row
    // stays plain paper.
    for (double y = 50; y < s.height; y += 20) {
        ctx.setFillColor(Color::rgb255(150, 180, 210).withAlpha(0.16));
        ctx.fillRect({0, y, s.width, 1});
    }
    ctx.setFillColor(Color::rgb255(220, 90, 90).withAlpha(0.22));
    ctx.fillRect({28, 0, 1, s.height});
}

void addButton(Context& ctx, Size s) {
    key(ctx, {4, 4, s.width - 8, s.height - 8}, 8, Color::rgb255(0, 136, 176), Color::rgb255(0, 70, 94));
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.beginPath();
    ctx.moveTo({s.width / 2 - 9, s.height / 2});
    ctx.lineTo({s.width / 2 + 9, s.height / 2});
    ctx.moveTo({s.width / 2, s.height / 2 - 9});
    ctx.lineTo({s.width / 2, s.height / 2 + 9});
    strokeWith(ctx, Color::whiteColor(), 3);
}

// A small plot card: axes and a parabola.
void showGraphButton(Context& ctx, Size s) {
    const Rect card{1, 1, s.width - 2, s.height - 2};
    key(ctx, card, 5, Color::rgb255(60, 63, 72), Color::rgb255(20, 21, 25));
    const double cx = s.width / 2, base = s.height - 7;
    ctx.beginPath();
    ctx.moveTo({5, base - 6});
    ctx.lineTo({s.width - 5, base - 6});
    ctx.moveTo({cx, 4});
    ctx.lineTo({cx, s.height - 4});
    strokeWith(ctx, Color(1, 1, 1, 0.55), 1);
    ctx.beginPath();
    for (double x = -1; x <= 1.0001; x += 0.05) {
        Point p{cx + x * (s.width / 2 - 7), base - 6 - (1.4 - 2.4 * x * x) * (s.height / 2 - 6) / 1.4};
        if (x == -1) ctx.moveTo(p); else ctx.lineTo(p);
    }
    strokeWith(ctx, Color::rgb255(255, 70, 40), 1.8);
}

void deleteButton(Context& ctx, Size s) {
    ctx.save();
    ctx.setShadow({0, 1}, 1, Color(0, 0, 0, 0.35));
    ctx.setFillColor(Color::rgb255(214, 52, 46));
    ctx.fillEllipseInRect({1.5, 1.5, s.width - 3, s.height - 3});
    ctx.restore();
    ctx.beginPath();
    ctx.addEllipseInRect({1.5, 1.5, s.width - 3, s.height - 3});
    strokeWith(ctx, Color::rgb255(140, 24, 20), 1);
    ctx.setFillColor(Color::whiteColor());
    ctx.fillRect({5, s.height / 2 - 1.25, s.width - 10, 2.5});
}

}  // namespace calculator_pictures
}  // namespace

void writeCalculatorPictures(Output& out) {
    using namespace calculator_pictures;
    const std::string graph = "images/Graph/";
    out.picture(graph + "graph_btn_1.png", {42, 35}, [](Context& c, Size s) { magnifier(c, s, false); });
    out.picture(graph + "graph_btn_2.png", {42, 35}, [](Context& c, Size s) { magnifier(c, s, true); });
    out.picture(graph + "graph_btn_3.png", {42, 35}, origin);
    out.picture(graph + "graph_btn_4.png", {42, 35}, [](Context& c, Size s) { pointer(c, s, false); });
    out.picture(graph + "graph_btn_4b.png", {42, 35}, [](Context& c, Size s) { pointer(c, s, true); });
    out.picture(graph + "graph_btn_5.png", {42, 45}, gotoKey);
    out.picture(graph + "bottom_bar.png", {320, 50}, bottomBar);
    out.picture(graph + "colour_picker.png", {220, 194}, colourPicker);
    out.picture(graph + "graph_colour.png", {39, 39}, colourFrame);
    out.picture(graph + "graph_bgr.jpg", {320, 132}, graphHeader, Color::rgb255(240, 243, 247));
    // The tall screen's header reaches down to its keyboard at 192 (from -2).
    out.picture(graph + "graph_bgr_tall.jpg", {320, 194}, graphHeader, Color::rgb255(240, 243, 247));

    const std::string solver = "images/EquationSolver/";
    out.picture(solver + "bgr.jpg", {320, 480}, paper, Color::rgb255(244, 242, 232));
    // Ruled all the way down on the tall screen: stretched, the 480-point
    // picture would lose its ruling where it stretches.
    out.picture(solver + "bgr_tall.jpg", {320, 568}, paper, Color::rgb255(244, 242, 232));
    out.picture(solver + "add_btn.png", {50, 46}, addButton);
    out.picture(solver + "showGraph_btn.png", {40, 26}, showGraphButton);
    out.picture(solver + "EquationSolver_Delete.png", {20, 20}, deleteButton);
}

}  // namespace resgen
