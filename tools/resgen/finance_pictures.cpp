// The finance forms' pictures (images/Financial/): LED-style number boxes,
// the target ticks, the begin/end-of-period buttons with their words in
// English and German, and the in-page switch's tabs; the forms' stretchable
// background (images/Background.png) and the menu button the finance, tip
// and date pages share (images/DateCalc/btn_Menu.png). Slate ground, the
// shell's cyan for the lit state.
#include <string>

#include "palette.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace finance_pictures {

const std::string kFolder = "images/Financial/";

constexpr Color kLcdTop = Color::rgb255(214, 224, 206);
constexpr Color kLcdBottom = Color::rgb255(186, 199, 176);
constexpr Color kLitTop = Color::rgb255(236, 250, 255);
constexpr Color kLitBottom = Color::rgb255(190, 232, 248);
constexpr Color kSlateTop = Color::rgb255(64, 68, 78);
constexpr Color kSlateBottom = Color::rgb255(30, 32, 38);

// An LED box: a recessed display window; lit, it glows in the accent.
void ledBox(Context& ctx, Size s, bool focused) {
    const Rect outer{1, 1, s.width - 2, s.height - 2};
    gradientRoundedRect(ctx, outer, 6, Color::rgb255(20, 22, 26), Color::rgb255(70, 74, 84));
    const Rect window = outer.insetBy(2.5, 2.5);
    gradientRoundedRect(ctx, window, 4.5, focused ? kLitTop : kLcdTop, focused ? kLitBottom : kLcdBottom);
    // An inner shadow along the top edge of the window.
    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(window, 4.5);
    ctx.clip();
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color(0, 0, 0, 0.22), Color(0, 0, 0, 0)}), {0, window.y()},
                           {0, window.y() + 6}, false, false);
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(outer.insetBy(0.5, 0.5), 6);
    strokeWith(ctx, focused ? palette::kAccent : Color(0, 0, 0, 0.7), focused ? 1.6 : 1);
}

// The target tick: an empty ring, or a lit disc with a check mark.
void tick(Context& ctx, Size s, bool focused) {
    const Rect disc{6, 6, s.width - 12, s.height - 12};
    if (focused) {
        ctx.save();
        ctx.setShadow({0, 0}, 5, palette::kAccent.withAlpha(0.8));
        ctx.beginPath();
        ctx.addEllipseInRect(disc);
        ctx.fillPathWithLinearGradient(gfx::Gradient::evenly({Color::rgb255(90, 226, 255), Color::rgb255(0, 140, 190)}),
                                       {0, disc.y()}, {0, disc.maxY()});
        ctx.restore();
    } else {
        ctx.beginPath();
        ctx.addEllipseInRect(disc);
        ctx.fillPathWithLinearGradient(gfx::Gradient::evenly({Color::rgb255(72, 76, 86), Color::rgb255(40, 42, 48)}),
                                       {0, disc.y()}, {0, disc.maxY()});
    }
    ctx.beginPath();
    ctx.addEllipseInRect(disc.insetBy(0.5, 0.5));
    strokeWith(ctx, focused ? Color::rgb255(180, 240, 255) : Color::rgb255(130, 134, 142), 1.2);
    ctx.beginPath();
    ctx.moveTo({disc.x() + disc.width() * 0.26, disc.y() + disc.height() * 0.52});
    ctx.lineTo({disc.x() + disc.width() * 0.44, disc.y() + disc.height() * 0.7});
    ctx.lineTo({disc.x() + disc.width() * 0.76, disc.y() + disc.height() * 0.32});
    ctx.setLineCap(gfx::LineCap::Round);
    strokeWith(ctx, focused ? Color::whiteColor() : Color::rgb255(96, 100, 110), 2.6);
}

// A segment of the begin/end choice with its word drawn in.
void periodButton(Context& ctx, Size s, const std::string& word, bool focused) {
    const Rect r{1, 1, s.width - 2, s.height - 2};
    if (focused)
        gradientRoundedRect(ctx, r, 6, Color::rgb255(40, 200, 245), Color::rgb255(0, 110, 160));
    else
        gradientRoundedRect(ctx, r, 6, kSlateTop, kSlateBottom);
    ctx.beginPath();
    ctx.addRoundedRect(r.insetBy(0.5, 0.5), 6);
    strokeWith(ctx, focused ? Color::rgb255(150, 232, 255) : Color(0, 0, 0, 0.7), 1);
    ctx.setFillColor(focused ? Color::whiteColor() : Color::rgb255(190, 194, 200));
    centeredText(ctx, word, {s.width / 2, s.height / 2}, Font::named("Verdana-Bold", 13));
}

// A tab of the in-page switch.
void tab(Context& ctx, Size s, const std::string& word, bool focused) {
    const Rect r{1, 2, s.width - 2, s.height - 2};
    ctx.beginPath();
    ctx.addRoundedRect(r, 7, gfx::kCornerTopLeft | gfx::kCornerTopRight);
    ctx.fillPathWithLinearGradient(
        gfx::Gradient::evenly(focused ? std::initializer_list<Color>{Color::rgb255(96, 102, 116), kSlateTop}
                                      : std::initializer_list<Color>{kSlateTop, kSlateBottom}),
        {0, r.y()}, {0, r.maxY()});
    if (focused) {
        ctx.setFillColor(palette::kAccent);
        ctx.fillRect({r.x() + 8, r.maxY() - 3, r.width() - 16, 3});
    }
    ctx.setFillColor(focused ? Color::whiteColor() : palette::kRest);
    centeredText(ctx, word, {s.width / 2, s.height / 2}, Font::named("Verdana-Bold", 14));
}

// The forms' ground: a lit band under the bar over the top 40 points, one
// stretchable row of slate, and a darker foot; stretched with caps 10 and 40.
void formBackground(Context& ctx, Size s) {
    ctx.setFillColor(Color::rgb255(38, 41, 48));
    ctx.fillRect({0, 0, s.width, s.height});
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(58, 62, 72), Color::rgb255(38, 41, 48)}), {0, 0},
                           {0, 40}, false, false);
    ctx.setFillColor(palette::kAccent.withAlpha(0.35));
    ctx.fillRect({0, 0, s.width, 1});
    ctx.drawLinearGradient(gfx::Gradient::evenly({Color::rgb255(38, 41, 48), Color::rgb255(26, 28, 33)}),
                           {0, 41}, {0, s.height}, false, false);
}

}  // namespace finance_pictures
}  // namespace

void writeFinancePictures(Output& out) {
    using namespace finance_pictures;
    out.picture("images/DateCalc/btn_Menu.png", {44, 30}, drawMenuButton);
    out.picture("images/Background.png", {21, 81}, formBackground);
    out.picture(kFolder + "Finance_led.png", {140, 40}, [](Context& c, Size s) { ledBox(c, s, false); });
    out.picture(kFolder + "Finance_led_focus.png", {140, 40}, [](Context& c, Size s) { ledBox(c, s, true); });
    out.picture(kFolder + "tick.png", {35, 35}, [](Context& c, Size s) { tick(c, s, false); });
    out.picture(kFolder + "tick_focus.png", {35, 35}, [](Context& c, Size s) { tick(c, s, true); });
    // The begin/end buttons, named by the language packs' picture texts.
    struct Word {
        const char* folder;
        const char* begin;
        const char* end;
    };
    for (const Word& w : {Word{"", "Begin", "End"}, Word{"de/", "Anfang", "Ende"}}) {
        const std::string base = kFolder + w.folder;
        for (const bool focused : {false, true}) {
            const std::string suffix = focused ? "_focus.png" : ".png";
            out.picture(base + "begin" + suffix, {95, 31},
                        [&](Context& c, Size s) { periodButton(c, s, w.begin, focused); });
            out.picture(base + "end" + suffix, {95, 31},
                        [&](Context& c, Size s) { periodButton(c, s, w.end, focused); });
        }
    }
    struct Tab {
        const char* name;
        const char* word;
    };
    for (const Tab& t : {Tab{"tvm", "TVM"}, Tab{"mort", "Mortgage"}, Tab{"loan", "Loan"}}) {
        out.picture(kFolder + t.name + ".png", {106, 40}, [&](Context& c, Size s) { tab(c, s, t.word, false); });
        out.picture(kFolder + t.name + "_focus.png", {106, 40}, [&](Context& c, Size s) { tab(c, s, t.word, true); });
    }
}

}  // namespace resgen
