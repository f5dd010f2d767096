// Pictures of the help pages. They are drawn at two pixels per point and
// the pages give their size in points, so they stay sharp on the phone.
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace help_pictures {

void arrow(Context& ctx, Point from, Point to, Color ink, double width) {
    ctx.beginPath();
    ctx.moveTo(from);
    ctx.lineTo(to);
    strokeWith(ctx, ink, width);
    const double a = std::atan2(to.y - from.y, to.x - from.x), head = 7;
    ctx.beginPath();
    ctx.moveTo(to);
    ctx.lineTo({to.x - head * std::cos(a - 0.5), to.y - head * std::sin(a - 0.5)});
    ctx.lineTo({to.x - head * std::cos(a + 0.5), to.y - head * std::sin(a + 0.5)});
    ctx.closePath();
    ctx.setFillColor(ink);
    ctx.fillPath();
}

// The words a picture shows, in the language of the page that shows it.
struct HelpWords {
    const char* names[4];  // four modules on the strip, the second the current one
    const char* lock;
    const char* current;
    const char* help;
};

// The module names and call-outs as the English and German texts name them.
constexpr HelpWords kEnglishWords{{"Formula", "Basic", "Scientific", "Tip"}, "paging lock", "current module",
                                  "quick help"};
constexpr HelpWords kGermanWords{{"Formeln", "Einfach", "Wissenschaftlich", "Trinkgeld"}, "Seitensperre",
                                 "aktuelles Modul", "Kurzhilfe"};

// The status strip as it looks, with its three parts called out.
void strip(Context& ctx, Size s, const HelpWords& words) {
    ctx.setFillColor(Color::black());
    ctx.fillRect({0, 0, s.width, 20});
    // Lock (left), names (middle, current one white), help (right).
    ctx.setFillColor(palette::kRest);
    ctx.beginPath();
    ctx.addRoundedRect({5, 10, 10, 7}, 1.5);
    ctx.fillPath();
    ctx.beginPath();
    ctx.addArc({13, 7.5}, 3, std::numbers::pi, 2 * std::numbers::pi, true);
    strokeWith(ctx, palette::kRest, 1.4);
    const Font name = Font::system(11);
    // The names run on under the help button, as the strip scrolls them:
    // they stop short of it.
    ctx.save();
    ctx.clipToRect({0, 0, s.width - 22, 20});
    double x = 26;
    for (int i = 0; i < 4; ++i) {
        ctx.setFillColor(i == 1 ? Color::whiteColor() : palette::kRest);
        x += ctx.drawText(words.names[i], {x, 4}, name).width + 14;
    }
    ctx.restore();
    ctx.setFillColor(palette::kAccent);
    ctx.beginPath();
    ctx.addEllipseInRect({s.width - 17, 3, 14, 14});
    strokeWith(ctx, palette::kAccent, 1.1);
    centeredText(ctx, "?", {s.width - 10, 10}, Font::named("Verdana-Bold", 8));
    // Call-outs.
    const Font note = Font::named("Verdana", 9);
    ctx.setFillColor(palette::kInk);
    const auto callout = [&](double xAt, const char* label, double labelX) {
        arrow(ctx, {labelX + 10, 40}, {xAt, 22}, palette::kAccentDeep, 1.2);
        ctx.setFillColor(palette::kInk);
        ctx.drawText(label, {labelX, 42}, note);
    };
    callout(10, words.lock, 2);
    callout(60, words.current, 80);
    callout(s.width - 10, words.help, s.width - 10 - textSize(words.help, note).width);
}

// Two pages side by side and a finger moving between them.
void swipe(Context& ctx, Size s, const HelpWords& words) {
    const auto page = [&](const Rect& r, const char* title, Color tint) {
        ctx.save();
        ctx.setShadow({0, 2}, 4, Color(0, 0, 0, 0.35));
        gradientRoundedRect(ctx, r, 8, Color::rgb255(58, 61, 69), Color::rgb255(34, 36, 41));
        ctx.restore();
        ctx.setFillColor(Color::black());
        ctx.fillRect({r.x() + 4, r.y() + 4, r.width() - 8, 8});
        ctx.setFillColor(tint);
        ctx.beginPath();
        ctx.addRoundedRect({r.x() + 8, r.y() + 18, r.width() - 16, 22}, 3);
        ctx.fillPath();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                ctx.setFillColor(Color(1, 1, 1, 0.75));
                ctx.beginPath();
                ctx.addRoundedRect({r.x() + 8 + col * (r.width() - 16) / 4.0 + 1, r.y() + 48 + row * 16.0,
                                    (r.width() - 16) / 4.0 - 2, 12},
                                   2);
                ctx.fillPath();
            }
        ctx.setFillColor(palette::kInk);
        centeredText(ctx, title, {r.midX(), r.maxY() + 12}, Font::named("Verdana", 10));
    };
    page({20, 10, 90, 104}, words.names[1], Color::rgb255(180, 220, 200));
    page({s.width - 110, 10, 90, 104}, words.names[2], Color::rgb255(170, 205, 235));
    arrow(ctx, {s.width / 2 + 22, 62}, {s.width / 2 - 22, 62}, palette::kAccent, 3);
    ctx.setFillColor(Color(1, 1, 1, 0.9));
    ctx.fillEllipseInRect({s.width / 2 + 16, 54, 16, 16});
}

// The RPN stack: four levels, newest at the bottom.
void rpnStack(Context& ctx, Size s) {
    const char* levels[] = {"T", "Z", "Y", "X"};
    const char* values[] = {"0", "12", "3", "4"};
    const Font label = Font::named("Verdana-Bold", 11), value = Font::named("Courier-Bold", 13);
    for (int i = 0; i < 4; ++i) {
        const Rect row{10, 8 + i * 26.0, s.width - 20, 22};
        gradientRoundedRect(ctx, row, 4, i == 3 ? Color::rgb255(20, 70, 90) : Color::rgb255(48, 51, 58),
                            i == 3 ? Color::rgb255(10, 46, 60) : Color::rgb255(34, 36, 41));
        ctx.setFillColor(i == 3 ? palette::kAccent : palette::kRest);
        ctx.drawText(levels[i], {row.x() + 8, row.y() + 4}, label);
        const Size t = textSize(values[i], value);
        ctx.setFillColor(palette::kPaper);
        ctx.drawText(values[i], {row.maxX() - t.width - 8, row.midY() - t.height / 2}, value);
    }
}

}  // namespace help_pictures
}  // namespace

void writeHelpPictures(Output& out) {
    using namespace help_pictures;
    // The German pages (Help/de) show their own pictures beside them.
    for (const auto& [folder, words] : {std::pair{"Help/images/", &kEnglishWords}, std::pair{"Help/de/images/", &kGermanWords}}) {
        out.variant(std::string(folder) + "strip.png", {240, 56}, 2,
                    [w = words](Context& ctx, Size s) { strip(ctx, s, *w); });
        out.variant(std::string(folder) + "swipe.png", {240, 134}, 2,
                    [w = words](Context& ctx, Size s) { swipe(ctx, s, *w); });
    }
    out.variant("Help/images/rpn_stack.png", {200, 112}, 2, rpnStack);
}

}  // namespace resgen
