/*
 * Paints the buttons of alerts and action sheets and the shade behind them. lookFor() turns a
 * button kind into colours, shadow and height, buttonImage() paints those into a small stretchable
 * picture and keeps it, and makeButton() dresses a button in the normal and pressed pictures.
 * DimmingView fills its bounds with an even shade or one that darkens outwards, and forgetShown()
 * prunes a list of weakly held panels.
 */
#include "overlay_panels.h"

#include <algorithm>

#include <map>

#include "graphics/bitmap.h"

namespace ui::panels {

namespace {

// Not to be confused with DimmingView::Look, which picks a shade. The height fixes the picture's
// height; its width comes from stretching.
struct Look {
    Color top, bottom, border, title;
    std::optional<Color> titleShadow;
    Size shadowOffset;
    double height;
};

// Black titles get a light shadow below the letters, white ones a dark shadow above.
Look lookFor(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::AlertNormal:
            return {Color(1, 1, 1, 0.42), Color(1, 1, 1, 0.14), Color(0, 0, 0, 0.55), Color::whiteColor(),
                    Color(0, 0, 0, 0.6), {0, -1}, 43};
        case ButtonKind::AlertCancel:
            return {Color(1, 1, 1, 0.22), Color(1, 1, 1, 0.04), Color(0, 0, 0, 0.6), Color::whiteColor(),
                    Color(0, 0, 0, 0.6), {0, -1}, 43};
        case ButtonKind::SheetNormal:
            return {Color::white(1), Color::white(0.86), Color::white(0.25), Color::black(), Color(1, 1, 1, 0.8),
                    {0, 1}, 44};
        case ButtonKind::SheetCancel:
            return {Color::white(0.52), Color::white(0.22), Color::white(0.1), Color::whiteColor(), Color(0, 0, 0, 0.6),
                    {0, -1}, 44};
        case ButtonKind::SheetDestructive:
            return {Color::rgb255(242, 96, 96), Color::rgb255(192, 12, 12), Color::rgb255(90, 0, 0),
                    Color::whiteColor(), Color(0, 0, 0, 0.5), {0, -1}, 44};
    }
    // Reached only for a value outside the enum; the call ends there because SheetNormal returns
    // from the switch.
    return lookFor(ButtonKind::SheetNormal);
}

}  // namespace

Image buttonImage(ButtonKind kind, bool pressed) {
    // Kept for the life of the program, at most ten pictures: five kinds, each normal and pressed.
    static std::map<std::pair<int, bool>, Image> cache;
    auto key = std::make_pair(static_cast<int>(kind), pressed);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    Look look = lookFor(kind);
    constexpr double kRadius = 6;
    Size size(2 * kRadius + 8, look.height);
    gfx::Bitmap bitmap(size, 2);
    {
        gfx::Context ctx(bitmap);
        Rect r = Rect(0, 0, size.width, size.height).insetBy(0.5, 0.5);
        Color top = look.top, bottom = look.bottom;
        if (pressed) {
            // Pressed buttons glow blue, as the platform's do.
            top = Color::rgb255(66, 140, 240);
            bottom = Color::rgb255(18, 80, 210);
        }
        // The clip is for the gradient only; left in place it would cut off the outer half of the
        // border.
        ctx.save();
        ctx.beginPath();
        ctx.addRoundedRect(r, kRadius);
        ctx.clip();
        // Two stops at 0.5 make a sharp edge halfway down, the gloss. For SheetNormal the grey
        // falls from 1 to 0.937, jumps to 0.916 and ends at 0.86.
        ctx.drawLinearGradient(Gradient({{0, top}, {0.5, gfx::lerp(top, bottom, 0.45)}, {0.5, gfx::lerp(top, bottom, 0.6)},
                                         {1, bottom}}),
                               {0, r.y()}, {0, r.maxY()});
        ctx.restore();
        ctx.setStrokeColor(look.border);
        ctx.setLineWidth(1);
        ctx.addRoundedRect(r, kRadius);
        ctx.strokePath();
    }
    // The picture is 20 wide, and a side cap of 8 keeps the 6 point corners from being stretched.
    // The top cap is 21 for a height of 43 and 22 for 44.
    Image image = bitmap.image().stretchable(static_cast<int>(kRadius) + 2, static_cast<int>(look.height / 2));
    cache[key] = image;
    return image;
}

Font titleFont(ButtonKind kind) {
    const bool sheet =
        kind == ButtonKind::SheetNormal || kind == ButtonKind::SheetCancel || kind == ButtonKind::SheetDestructive;
    return Font::boldSystem(sheet ? 19 : 18);
}

std::shared_ptr<Button> makeButton(ButtonKind kind, const std::string& title) {
    Look look = lookFor(kind);
    auto b = Button::create(ButtonType::Custom);
    b->setBackgroundImage(buttonImage(kind, false), kControlStateNormal);
    b->setBackgroundImage(buttonImage(kind, true), kControlStateHighlighted);
    b->setTitle(title, kControlStateNormal);
    b->setTitleColor(look.title, kControlStateNormal);
    // The pressed picture is blue for every kind, so even a title that is normally black turns
    // white on it.
    b->setTitleColor(Color::whiteColor(), kControlStateHighlighted);
    b->setTitleShadowColor(look.titleShadow, kControlStateNormal);
    b->titleLabel()->setShadowOffset(look.shadowOffset);
    b->titleLabel()->setFont(titleFont(kind));
    // A long title (a German one, a value with its unit) shrinks or ends
    // short of the rounded ends instead of running over them.
    b->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    b->titleLabel()->setMinimumFontSize(kSmallestTitleSize);
    b->setContentEdgeInsets(EdgeInsets{0, kTitleSideMargin, 0, kTitleSideMargin});
    // The pressed state has a picture of its own, so no further highlight effect is wanted.
    b->setAdjustsImageWhenHighlighted(false);
    return b;
}

DimmingView::DimmingView(const Rect& frame, Look look) : View(frame), look_(look) {
    // The window beneath has to show through the shade.
    setOpaque(false);
    setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
}

void DimmingView::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    // Flat is 40 percent black throughout. The other shade runs from 25 percent at the centre
    // towards 70 at 0.7 of the longer side: in 320 by 480 that is 336 away, beyond the corners at
    // about 288.
    if (look_ == Look::Flat) {
        ctx.setFillColor(Color(0, 0, 0, 0.4));
        ctx.fillRect(b);
        return;
    }
    // Lighter in the middle, where the alert is.
    ctx.drawRadialGradient({{0, Color(0, 0, 0, 0.25)}, {1, Color(0, 0, 0, 0.7)}}, b.center(),
                           std::max(b.width(), b.height()) * 0.7);
}

void forgetShown(ShownPanels& shown, const View* panel) {
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [&](auto& w) {
                                   // Panels that are gone are dropped along with the one named.
                                   // The pointer is only compared, not followed, so it may belong
                                   // to a panel being destroyed.
                                   auto v = w.lock();
                                   return !v || v.get() == panel;
                               }),
                shown.end());
}

}  // namespace ui::panels
