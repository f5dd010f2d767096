/*
 * Draws a ring of twelve fading spokes that seems to turn. A repeating timer on the main run loop
 * advances a phase and asks for a redraw, and drawing turns each spoke's distance behind the phase
 * into its alpha. A zero timer id means stopped, which is what starting and stopping test.
 */
#include "ui/activity_indicator.h"

#include <cmath>
#include <numbers>

namespace ui {

namespace {
constexpr int kSpokes = 12;
constexpr double kStepSeconds = 1.0 / kSpokes;  // one turn a second
}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : View(Rect()), style_(style) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    setBounds(Rect(Point(), sizeThatFits({})));
    setHidden(true);
}

ActivityIndicator::~ActivityIndicator() {
    // The timer's closure holds a bare this, so the timer has to go with the object.
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    if (style == style_) return;
    style_ = style;
    Point c = center();
    setBounds(Rect(Point(), sizeThatFits({})));
    setCenter(c);
    setNeedsDisplay();
}

Size ActivityIndicator::sizeThatFits(Size) const {
    return style_ == ActivityIndicatorStyle::WhiteLarge ? Size(37, 37) : Size(20, 20);
}

void ActivityIndicator::startAnimating() {
    if (timer_) return;
    setHidden(false);
    // An indicator not owned by a shared_ptr gives an expired weak pointer, so its ticks change
    // nothing.
    std::weak_ptr<View> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().addRepeatingTimer(kStepSeconds, [this, weak] {
        if (weak.expired()) return;
        phase_ = (phase_ + 1) % kSpokes;
        setNeedsDisplay();
    });
}

void ActivityIndicator::stopAnimating() {
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    if (hides && !timer_) setHidden(true);
}

void ActivityIndicator::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    double r = std::min(b.width(), b.height()) / 2;
    Color base = style_ == ActivityIndicatorStyle::Gray ? Color::white(0.35) : Color::whiteColor();
    ctx.setLineWidth(r * 0.2);
    ctx.setLineCap(gfx::LineCap::Round);
    for (int i = 0; i < kSpokes; ++i) {
        double angle = (i - 3) * 2 * std::numbers::pi / kSpokes;  // spoke 0 points up
        // Steps since the phase was at this spoke; adding kSpokes keeps the remainder from going
        // negative. With phase 0, spoke 11 has age 1 and alpha 0.93, spoke 1 has age 11 and alpha
        // 0.23.
        int age = (phase_ - i + kSpokes) % kSpokes;
        ctx.setStrokeColor(base.withAlpha(1.0 - 0.07 * age));
        Point c = b.center();
        Point inner(c.x + std::cos(angle) * r * 0.5, c.y + std::sin(angle) * r * 0.5);
        Point outer(c.x + std::cos(angle) * r * 0.9, c.y + std::sin(angle) * r * 0.9);
        ctx.strokeLine(inner, outer);
    }
}

}  // namespace ui
