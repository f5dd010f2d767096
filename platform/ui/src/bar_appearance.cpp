/*
 * Paints bar backgrounds and the buttons that sit on them, deriving gradients, edges and disabled
 * titles from one base colour by mixing it towards black or white. A button's look depends on its
 * shape, the bar's style and tint, whether it sits in a toolbar, and its control state. hasFace
 * and faceBase turn these into one decision that both the title and the drawing follow, so the two
 * stay matched. The setters do not resize the button, so a caller that changes title, shape, width
 * or look calls sizeToFit afterwards.
 */
#include "bar_appearance.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace bars {

namespace {
const Color kDefaultBar = Color::rgb255(109, 132, 162);
const Color kBlackBar = Color::white(0.12);
}  // namespace

// Moves each channel the fraction t of the way from a to b: 0.12 mixed towards white by 0.32 gives
// 0.12 + 0.88 * 0.32 = 0.4016. t is not clamped, and the result is opaque whatever alpha the
// inputs had.
Color mix(const Color& a, const Color& b, double t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1);
}

Color baseColor(BarStyle style, std::optional<Color> tint) {
    if (tint) return tint->withAlpha(1);
    return style == BarStyle::Default ? kDefaultBar : kBlackBar;
}

void drawBarBackground(gfx::Context& ctx, const Rect& r, BarStyle style, std::optional<Color> tint) {
    // Rounding puts the seam between the halves a whole number of points below the top: a height
    // of 45 splits into 23 and 22.
    double mid = r.y() + std::round(r.height() / 2);
    if (!tint && style == BarStyle::Default) {
        // The classic blue-grey bar, in two halves.
        ctx.save();
        ctx.clipToRect(Rect(r.x(), r.y(), r.width(), mid - r.y()));
        ctx.drawLinearGradient(Gradient::evenly({Color(0.69, 0.737, 0.804), Color(0.533, 0.608, 0.702)}), {0, r.y()},
                               {0, mid});
        ctx.restore();
        ctx.save();
        ctx.clipToRect(Rect(r.x(), mid, r.width(), r.maxY() - mid));
        ctx.drawLinearGradient(Gradient::evenly({Color(0.506, 0.584, 0.686), Color(0.427, 0.518, 0.635)}), {0, mid},
                               {0, r.maxY()});
        ctx.restore();
        ctx.setFillColor(Color(1, 1, 1, 0.55));
        ctx.fillRect(Rect(r.x(), r.y(), r.width(), 1));
        ctx.setFillColor(Color::rgb255(45, 55, 72));
        ctx.fillRect(Rect(r.x(), r.maxY() - 1, r.width(), 1));
        return;
    }
    // Any tint leads here, even with the default style. The upper half ends 14% towards white
    // while the lower half starts at the plain colour, and that jump makes the glossy edge across
    // the middle.
    Color c = baseColor(style, tint);
    ctx.save();
    ctx.clipToRect(Rect(r.x(), r.y(), r.width(), mid - r.y()));
    ctx.drawLinearGradient(Gradient::evenly({mix(c, Color::whiteColor(), 0.32), mix(c, Color::whiteColor(), 0.14)}),
                           {0, r.y()}, {0, mid});
    ctx.restore();
    ctx.save();
    ctx.clipToRect(Rect(r.x(), mid, r.width(), r.maxY() - mid));
    ctx.drawLinearGradient(Gradient::evenly({c, mix(c, Color::black(), 0.35)}), {0, mid}, {0, r.maxY()});
    ctx.restore();
    ctx.setFillColor(Color(1, 1, 1, 0.3));
    ctx.fillRect(Rect(r.x(), r.y(), r.width(), 1));
    ctx.setFillColor(Color::black());
    ctx.fillRect(Rect(r.x(), r.maxY() - 1, r.width(), 1));
}

}  // namespace bars

namespace {
constexpr double kTitlePadding = 10;
constexpr double kBackArrow = 9;
constexpr double kRadius = 5;
constexpr double kMinimumWidth = 48;
}  // namespace

BarButtonView::BarButtonView(Shape shape, std::string title) : shape_(shape) {
    setOpaque(false);
    title_ = std::make_shared<Label>();
    title_->setBackgroundColor(std::nullopt);
    title_->setOpaque(false);
    title_->setFont(Font::boldSystem(12));
    title_->setTextColor(Color::whiteColor());
    title_->setShadowColor(Color(0, 0, 0, 0.5));
    title_->setShadowOffset({0, -1});
    title_->setTextAlignment(TextAlignment::Center);
    title_->setText(std::move(title));
    addSubview(title_);
    sizeToFit();
}

void BarButtonView::setShape(Shape shape) {
    if (shape == shape_) return;
    shape_ = shape;
    applyTitleLook();
    setNeedsDisplay();
    setNeedsLayout();
}

void BarButtonView::setTitle(std::string title) {
    title_->setText(std::move(title));
    setNeedsLayout();
}

// Negative widths become 0, which sizeThatFits takes as "fit the title".
void BarButtonView::setFixedWidth(double width) { fixedWidth_ = std::max(0.0, width); }

// The font chosen here changes the measured title width, so sizeToFit has to come after this call.
void BarButtonView::setBarLook(BarStyle style, std::optional<Color> tint, bool inToolbar) {
    style_ = style;
    tint_ = tint;
    inToolbar_ = inToolbar;
    // Plain items show as plain only on toolbars.
    title_->setFont(Font::boldSystem(shape_ == Shape::Plain && inToolbar ? 16 : 12));
    applyTitleLook();
    setNeedsDisplay();
}

// Only a plain button on a toolbar lacks a face; on other bars a plain button is drawn like a
// bordered one.
bool BarButtonView::hasFace() const { return !(shape_ == Shape::Plain && inToolbar_); }

// Done keeps its own blue whatever the bar's style or tint.
Color BarButtonView::faceBase() const {
    return shape_ == Shape::Done ? Color::rgb255(40, 95, 215) : bars::baseColor(style_, tint_);
}

// A disabled button with a face washes the face out and writes its title in
// a dark shade of the face's own colour, engraved: it looks off and still
// reads (a faded white title on the glossy face fell to about 3:1).
void BarButtonView::applyTitleLook() {
    const bool faded = !isEnabled() && hasFace();
    title_->setTextColor(faded ? bars::mix(faceBase(), Color::black(), 0.6) : Color::whiteColor());
    title_->setShadowColor(faded ? Color(1, 1, 1, 0.5) : Color(0, 0, 0, 0.5));
    title_->setShadowOffset({0, faded ? 1.0 : -1.0});
    // Fading by alpha is left to disabled buttons without a face; those with one already show it
    // through their colours.
    title_->setAlpha(isEnabled() || faded ? 1 : 0.45);
}

Size BarButtonView::sizeThatFits(Size) const {
    Size text = title_->sizeThatFits({0, 0});
    // A 40.3 wide title gives 41 + 20 = 61, or 70 with the back arrow. A 12 wide title gives 32,
    // raised to 48 unless the button is faceless. A fixed width replaces all of this, the minimum
    // included.
    double w = std::ceil(text.width) + 2 * kTitlePadding + (shape_ == Shape::Back ? kBackArrow : 0);
    if (fixedWidth_ > 0) w = fixedWidth_;
    else if (shape_ != Shape::Plain || !inToolbar_) w = std::max(w, kMinimumWidth);
    return {w, kHeight};
}

void BarButtonView::layoutSubviews() {
    Rect b = bounds();
    double left = shape_ == Shape::Back ? kBackArrow : 0;
    // The title starts after the arrow and keeps 4 points free on each side; a back button 70 wide
    // gives it 53. The clamp keeps very narrow buttons from getting a negative width.
    title_->setFrame(Rect(b.x() + left + 4, b.y(), std::max(0.0, b.width() - left - 8), b.height()));
}

bool BarButtonView::pointInside(Point p, const Event*) const {
    // Bar buttons are small; the whole height of the bar counts.
    return bounds().insetBy(-6, -7).contains(p);
}

void BarButtonView::stateDidChange() {
    applyTitleLook();
    setNeedsDisplay();
}

void BarButtonView::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    bool pressed = isHighlighted();
    if (!hasFace()) {
        if (pressed) ctx.drawRadialGradient({{0, Color(1, 1, 1, 0.6)}, {1, Color(1, 1, 1, 0)}}, b.center(), b.height());
        return;
    }
    Color base = faceBase();
    if (pressed) base = bars::mix(base, Color::black(), 0.3);
    if (!isEnabled()) base = bars::mix(base, Color::whiteColor(), 0.6);
    // A 1 point stroke reaches half a point to each side of its path, so this inset keeps the
    // border within the bounds.
    Rect r = b.insetBy(0.5, 0.5);
    auto outline = [&] {
        ctx.beginPath();
        if (shape_ != Shape::Back) {
            ctx.addRoundedRect(r, kRadius);
            return;
        }
        // A button with a point on its left.
        double tip = r.x(), body = r.x() + kBackArrow + 2;
        ctx.moveTo({tip, r.midY()});
        ctx.lineTo({body, r.y() + 0.5});
        ctx.addArcToPoint({r.maxX(), r.y()}, {r.maxX(), r.maxY()}, kRadius);
        ctx.addArcToPoint({r.maxX(), r.maxY()}, {body, r.maxY()}, kRadius);
        ctx.lineTo({body, r.maxY() - 0.5});
        ctx.closePath();
    };
    ctx.save();
    outline();
    ctx.clip();
    ctx.drawLinearGradient(Gradient::evenly({bars::mix(base, Color::whiteColor(), 0.28),
                                             bars::mix(base, Color::black(), 0.12)}),
                           {0, r.y()}, {0, r.maxY()});
    // The clip has to go before the border is stroked, or the outer half of the line would be cut
    // away.
    ctx.restore();
    ctx.setStrokeColor(bars::mix(base, Color::black(), 0.55));
    ctx.setLineWidth(1);
    outline();
    ctx.strokePath();
}

}  // namespace ui
