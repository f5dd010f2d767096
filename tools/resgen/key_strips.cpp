// The keyboards' skin pictures: for each skin, the key-picture strips the
// keyboard table names (normal faces in the upper half, shift faces at the
// same places in the lower half), the key-cap background strips with their
// pressed variants, and the LED display's background and line pictures.
//
// Nothing here knows where a face goes by hand: every rectangle comes from
// walking the keyboard table exactly as the keyboard view cuts it, so a
// change to the table moves the faces with it.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "keyboard/key_faces.h"
#include "keyboard/keyboard_info.h"
#include "pictures.h"

namespace resgen {

namespace {
namespace key_strips {

struct KindLook {
    Color cap;   // the cap's middle colour
    Color ink;   // the face's colour
};

struct SkinLook {
    const char* name;
    KindLook kinds[6];  // by KeyFaceKind
    Color shiftInk;     // second functions
    Color ledTop, ledBottom, ledFrame, ledLine;
};

// The caps follow each skin's ColorText.plist: the Default skin's light
// display with graphite digits, the Black skin's dark keys, Leather's brown
// hide and Wood's grain tones.
const SkinLook kSkins[] = {
    {"Default",
     {{Color::rgb255(236, 238, 241), Color::rgb255(20, 24, 28)},     // digit
      {Color::rgb255(206, 214, 226), Color::rgb255(176, 70, 20)},    // operator
      {Color::rgb255(92, 98, 110), Color::rgb255(245, 247, 250)},    // function
      {Color::rgb255(170, 178, 190), Color::rgb255(24, 82, 160)},    // memory
      {Color::rgb255(60, 64, 72), Color::rgb255(255, 200, 90)},      // command
      {Color::rgb255(190, 84, 20), Color::rgb255(255, 255, 255)}},  // equals
     Color::rgb255(255, 176, 60), Color::rgb255(214, 224, 206), Color::rgb255(176, 190, 168),
     Color::rgb255(60, 66, 72), Color::rgb255(150, 160, 140)},
    {"Black",
     {{Color::rgb255(58, 60, 64), Color::rgb255(240, 240, 240)},
      {Color::rgb255(40, 44, 52), Color::rgb255(120, 200, 255)},
      {Color::rgb255(30, 30, 32), Color::rgb255(210, 210, 214)},
      {Color::rgb255(46, 50, 58), Color::rgb255(160, 220, 140)},
      {Color::rgb255(22, 22, 24), Color::rgb255(255, 190, 80)},
      {Color::rgb255(30, 120, 200), Color::rgb255(255, 255, 255)}},
     Color::rgb255(255, 170, 60), Color::rgb255(54, 60, 54), Color::rgb255(24, 28, 24),
     Color::rgb255(0, 0, 0), Color::rgb255(90, 100, 90)},
    {"Leather",
     {{Color::rgb255(226, 206, 176), Color::rgb255(70, 40, 20)},
      {Color::rgb255(190, 150, 110), Color::rgb255(56, 28, 8)},
      {Color::rgb255(120, 78, 46), Color::rgb255(250, 232, 204)},
      {Color::rgb255(164, 124, 86), Color::rgb255(255, 240, 210)},
      {Color::rgb255(84, 52, 30), Color::rgb255(255, 210, 140)},
      {Color::rgb255(150, 60, 30), Color::rgb255(255, 246, 230)}},
     Color::rgb255(255, 200, 120), Color::rgb255(232, 220, 190), Color::rgb255(196, 180, 146),
     Color::rgb255(70, 44, 24), Color::rgb255(160, 130, 100)},
    {"Wood",
     {{Color::rgb255(232, 206, 160), Color::rgb255(60, 36, 16)},
      {Color::rgb255(200, 160, 104), Color::rgb255(90, 30, 10)},
      {Color::rgb255(140, 96, 52), Color::rgb255(255, 238, 206)},
      {Color::rgb255(176, 132, 80), Color::rgb255(40, 24, 8)},
      {Color::rgb255(100, 64, 30), Color::rgb255(255, 220, 150)},
      {Color::rgb255(60, 110, 60), Color::rgb255(255, 250, 230)}},
     Color::rgb255(255, 214, 120), Color::rgb255(226, 216, 186), Color::rgb255(190, 176, 140),
     Color::rgb255(80, 52, 24), Color::rgb255(150, 126, 90)},
};

Color shade(Color c, double f) {
    // f > 0 lightens towards white, f < 0 darkens towards black.
    auto ch = [f](double v) { return f >= 0 ? v + (1 - v) * f : v * (1 + f); };
    return Color(ch(c.r), ch(c.g), ch(c.b), c.a);
}

const Font kFaceFont = Font::named("Liberation Sans Bold", 16);

struct FaceCut {
    Rect rect;
    int code;
    bool shift;
    bool secondFunction;  // the shift code differs from the normal one
    KeyFaceKind cap;      // the cap the face sits on (a bracket may sit on a function cap)
};

// The WCAG contrast ratio of two opaque colours.
double contrast(Color a, Color b) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast a face wants on the middle of its cap (the small text's
// measure, leaving room for the cap's shading).
constexpr double kWanted = 4.5;

// The face's colour, darkened or lightened as little as it takes to read
// at kWanted on the middle of its cap, keeping its hue.
Color readableOn(Color ink, Color cap) {
    if (contrast(ink, cap) >= kWanted) return ink;
    for (double f = 0.05; f <= 1.0001; f += 0.05) {
        const Color darker(ink.r * (1 - f), ink.g * (1 - f), ink.b * (1 - f), ink.a);
        const Color lighter(ink.r + (1 - ink.r) * f, ink.g + (1 - ink.g) * f, ink.b + (1 - ink.b) * f, ink.a);
        const double d = contrast(darker, cap), l = contrast(lighter, cap);
        if (d >= kWanted || l >= kWanted) return d >= l ? darker : lighter;
    }
    return contrast(Color(0, 0, 0, 1), cap) > contrast(Color(1, 1, 1, 1), cap) ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
}

struct StripPlan {
    double width = 0;
    double height = 0;  // normal half
    std::vector<FaceCut> cuts;
};

struct CapCut {
    Rect rect;
    KeyFaceKind kind;
};

struct CapPlan {
    double width = 0;
    double height = 0;
    std::vector<CapCut> cuts;
};

// The colour of a face of kind `own` on a cap made for `capKind`. A face on
// a cap of its own kind is drawn in its own ink. One that sits on another
// kind's cap (a bracket on a function cap) keeps its own ink where that
// reads there as it is; where it would have to be washed out to read (a
// dark ink lightened to grey on a brown cap, the look of a resting key), it
// takes the ink made for that cap, as the cap's other faces have it.
Color faceInk(const SkinLook& skin, KeyFaceKind own, KeyFaceKind capKind, bool secondFunction) {
    const KindLook& cap = skin.kinds[static_cast<int>(capKind)];
    const Color ink = secondFunction ? skin.shiftInk : skin.kinds[static_cast<int>(own)].ink;
    if (secondFunction || own == capKind || contrast(ink, cap.cap) >= kWanted) return readableOn(ink, cap.cap);
    return readableOn(cap.ink, cap.cap);
}

void drawFace(Context& ctx, const FaceCut& cut, Color ink) {
    const std::string_view text = KeyFaceText(cut.code);
    if (text.empty()) return;
    // Sized for the smallest cut of the place (a short upper key shows the
    // middle 40 points of a 50-point cell) and kept inside its width.
    const double room = cut.rect.width() - 8;
    double size = std::min(17.0, cut.rect.height() * 0.42);
    Font font = kFaceFont.withSize(size);
    while (size > 7 && textSize(text, font).width > room) font = kFaceFont.withSize(size -= 0.5);
    ctx.save();
    ctx.clipToRect(cut.rect.insetBy(1, 1));
    ctx.setFillColor(ink);
    centeredText(ctx, text, {cut.rect.midX(), cut.rect.midY()}, font);
    ctx.restore();
}

void drawCap(Context& ctx, const Rect& r, const KindLook& look, bool pressed) {
    const Rect cap = r.insetBy(2, 2);
    const double radius = std::min(7.0, std::min(cap.width(), cap.height()) / 4);
    // A soft drop shadow under a raised cap; none under a pressed one.
    if (!pressed) {
        ctx.setFillColor(Color(0, 0, 0, 0.28));
        ctx.beginPath();
        ctx.addRoundedRect(cap.offsetBy(0, 1.2), radius);
        ctx.fillPath();
    }
    const Color top = pressed ? shade(look.cap, -0.35) : shade(look.cap, 0.30);
    const Color bottom = pressed ? shade(look.cap, -0.15) : shade(look.cap, -0.18);
    gradientRoundedRect(ctx, cap, radius, top, bottom);
    // Rim light along the top edge of a raised cap, an inner shade when pressed.
    ctx.beginPath();
    ctx.addRoundedRect(cap.insetBy(0.75, 0.75), radius - 0.5);
    strokeWith(ctx, pressed ? Color(0, 0, 0, 0.35) : Color(1, 1, 1, 0.35), 1);
    ctx.beginPath();
    ctx.addRoundedRect(cap, radius);
    strokeWith(ctx, shade(look.cap, -0.55), 0.8);
}

std::string skinFile(const SkinLook& skin, const std::string& path) {
    return std::string("skins/") + skin.name + "/" + path;
}

void collect(std::map<std::string, StripPlan>& strips, std::map<std::string, CapPlan>& caps) {
    // The kind each cap place is drawn in: the first key cut there decides,
    // as writeCaps draws each place once.
    std::map<std::pair<std::string, std::tuple<double, double, double, double>>, KeyFaceKind> capKinds;
    for (int r = 0; r < kKeyboardTableCount; ++r) {
        const KeyboardInfo& info = KeyboardTable[r];
        std::map<int, Rect> fixedBackground;  // an index keeps the size of its first key
        PlaceKeysOnGrid(info, [&](int k, int) {
            const KeyInfo& key = info.keys[k];
            const bool single = info.isSameSizeSingleLineKeyImageList;
            if (!fixedBackground.count(key.backgroundImageIdx))
                fixedBackground[key.backgroundImageIdx] =
                    StripRect(info.backgroundImages, key.backgroundImageIdx, key.xBaseSize, key.yBaseSize);
            const Rect capRect = fixedBackground[key.backgroundImageIdx];
            const KeyFaceKind capKind =
                capKinds
                    .try_emplace({info.backgroundImages.path,
                                  std::make_tuple(capRect.x(), capRect.y(), capRect.width(), capRect.height())},
                                 KeyFaceKindOf(key.normalCode))
                    .first->second;
            if (info.images.path[0]) {
                StripPlan& plan = strips[info.images.path];
                const Rect rect = StripRect(info.images, key.imageIdx, single ? 1 : key.xBaseSize,
                                            single ? 1 : key.yBaseSize);
                plan.width = std::max(plan.width, info.images.numColumn * (double)info.images.cellWidth);
                plan.height = std::max(plan.height, rect.maxY());
                const bool second = key.shiftCode != key.normalCode;
                plan.cuts.push_back({rect, key.normalCode, false, false, capKind});
                plan.cuts.push_back({rect, key.shiftCode, true, second, capKind});
            }
            const Rect rect = capRect;
            for (const KeyImageStrip* strip : {&info.backgroundImages, &info.highlightedBackgroundImages}) {
                CapPlan& plan = caps[strip->path];
                plan.width = std::max(plan.width, strip->numColumn * (double)strip->cellWidth);
                plan.height = std::max(plan.height, rect.maxY());
                plan.cuts.push_back({rect, KeyFaceKindOf(key.normalCode)});
            }
        });
    }
}

void writeStrip(Output& out, const SkinLook& skin, const std::string& path, const StripPlan& plan) {
    out.picture(skinFile(skin, path), {plan.width, plan.height * 2}, [&](Context& ctx, Size) {
        // One face per place: the short and tall records of a pair cut the
        // same centre at two heights, and the smaller cut decides the size.
        std::map<std::tuple<double, double, int, bool>, FaceCut> faces;
        for (FaceCut cut : plan.cuts) {
            if (cut.shift) cut.rect = cut.rect.offsetBy(0, plan.height);
            const auto key = std::make_tuple(cut.rect.midX(), cut.rect.midY(), cut.code, cut.shift);
            auto it = faces.find(key);
            if (it == faces.end() || cut.rect.height() < it->second.rect.height()) faces[key] = cut;
        }
        for (const auto& [key, cut] : faces)
            drawFace(ctx, cut, faceInk(skin, KeyFaceKindOf(cut.code), cut.cap, cut.secondFunction));
    });
}

void writeCaps(Output& out, const SkinLook& skin, const std::string& path, const CapPlan& plan) {
    const bool pressed = path.find("_press") != std::string::npos;
    out.picture(skinFile(skin, path), {plan.width, plan.height}, [&](Context& ctx, Size) {
        std::set<std::tuple<double, double, double, double>> drawn;
        for (const CapCut& cut : plan.cuts) {
            const auto key = std::make_tuple(cut.rect.x(), cut.rect.y(), cut.rect.width(), cut.rect.height());
            if (!drawn.insert(key).second) continue;
            drawCap(ctx, cut.rect, skin.kinds[static_cast<int>(cut.kind)], pressed);
        }
    });
}

void writeLedPictures(Output& out, const SkinLook& skin) {
    // Stretched with a left cap of 20 and a top cap of 40 points over the
    // display and the toolbar (134 or 190 points high): drawn smaller than
    // both, so it only ever grows and the frame stays in the corners.
    out.picture(skinFile(skin, "led_bgr.png"), {320, 100}, [&](Context& ctx, Size s) {
        const Rect panel{3, 3, s.width - 6, s.height - 6};
        ctx.setFillColor(skin.ledFrame);
        ctx.beginPath();
        ctx.addRoundedRect(panel.insetBy(-2, -2), 9);
        ctx.fillPath();
        gradientRoundedRect(ctx, panel, 8, shade(skin.ledTop, 0.1), skin.ledBottom);
        ctx.beginPath();
        ctx.addRoundedRect(panel.insetBy(0.5, 0.5), 8);
        strokeWith(ctx, Color(0, 0, 0, 0.3), 1);
    });
    out.picture(skinFile(skin, "led_seperate_line.png"), {300, 2}, [&](Context& ctx, Size s) {
        ctx.setFillColor(skin.ledLine);
        ctx.fillRect({0, 0, s.width, 1});
        ctx.setFillColor(Color(1, 1, 1, 0.25));
        ctx.fillRect({0, 1, s.width, 1});
    });
}

}  // namespace key_strips
}  // namespace

void writeKeyboardPictures(Output& out) {
    using namespace key_strips;
    std::map<std::string, StripPlan> strips;
    std::map<std::string, CapPlan> caps;
    collect(strips, caps);
    for (const SkinLook& skin : kSkins) {
        for (const auto& [path, plan] : strips) writeStrip(out, skin, path, plan);
        for (const auto& [path, plan] : caps) writeCaps(out, skin, path, plan);
        writeLedPictures(out, skin);
    }
    // The option keys' marks, and the history list's tick boxes (34 points).
    out.picture("images/base_conversion_option_selected.png", {14, 14}, [](Context& ctx, Size s) {
        ctx.setFillColor(Color::rgb255(236, 120, 40));
        ctx.fillEllipseInRect({1, 1, s.width - 2, s.height - 2});
        ctx.setFillColor(Color::whiteColor());
        ctx.fillEllipseInRect({4.5, 4.5, s.width - 9, s.height - 9});
    });
    out.picture("images/base_conversion_option_normal.png", {14, 14}, [](Context& ctx, Size s) {
        ctx.beginPath();
        ctx.addEllipseInRect({1.5, 1.5, s.width - 3, s.height - 3});
        strokeWith(ctx, Color::rgb255(120, 126, 136), 1.2);
    });
    for (const bool ticked : {false, true}) {
        out.picture(ticked ? "images/history/tickRandom.png" : "images/history/tick-box.png", {34, 34},
                    [ticked](Context& ctx, Size) {
                        // An open box with a firm rim: the row shows through,
                        // and the rim stands out from the white row as a box
                        // to tick (a pale filled box read as a smudge).
                        const Rect box{8, 8, 18, 18};
                        ctx.beginPath();
                        ctx.addRoundedRect(box.insetBy(1, 1), 3);
                        strokeWith(ctx, Color::rgb255(84, 90, 100), 2);
                        if (!ticked) return;
                        ctx.beginPath();
                        ctx.moveTo({11.5, 17});
                        ctx.lineTo({15.5, 21.5});
                        ctx.lineTo({23, 11.5});
                        strokeWith(ctx, Color::rgb255(24, 130, 60), 2.4);
                    });
    }
}

}  // namespace resgen
