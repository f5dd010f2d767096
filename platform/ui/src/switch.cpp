/*
 * Draws and drives an on/off switch whose knob can be tapped or dragged. on_ is the setting, and
 * position_ is where the knob is drawn, from 0 for off to 1 for on. Dragging moves only position_;
 * the setting is decided on release, after which slideTo brings the knob to the matching end. The
 * words beside the knob are looked up at each draw.
 */
#include "ui/switch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {
constexpr double kSwitchSlideSeconds = 0.2;
// A drag shorter than this is a tap.
constexpr double kDragThreshold = 4;
const Color kOnColor = Color::rgb255(0, 127, 234);
}  // namespace

// Only the origin of the frame is used; the size is fixed.
Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)) { setOpaque(false); }

// Changes the setting without sending an event; only a finished touch sends one.
void Switch::setOn(bool on, bool animated) {
    on_ = on;
    slideTo(on ? 1 : 0, animated);
}

void Switch::slideTo(double target, bool animated) {
    if (!animated) {
        position_ = target;
        setNeedsDisplay();
        return;
    }
    double from = position_;
    std::weak_ptr<View> weak = weak_from_this();
    // The time follows the distance left: from 0.25 to 1 it takes 0.2 * 0.75 + 0.01 = 0.16
    // seconds. The added 0.01 keeps it above zero when the knob is already there.
    Animator::shared().addCustom(this, kSwitchSlideSeconds * std::fabs(target - from) + 0.01, AnimationCurve::EaseOut,
                                 [this, weak, from, target](double p) {
                                     // The switch may be gone before the animation ends, so
                                     // nothing of it is touched until this test passes.
                                     if (weak.expired()) return;
                                     position_ = from + (target - from) * p;
                                     setNeedsDisplay();
                                 });
}

bool Switch::beginTracking(const Touch& touch, const Event&) {
    touchStartX_ = touch.locationInView(this).x;
    positionAtTouch_ = position_;
    dragged_ = false;
    return true;
}

bool Switch::continueTracking(const Touch& touch, const Event&) {
    double dx = touch.locationInView(this).x - touchStartX_;
    // Once set, this stays set for the touch, so a finger that returns to its start is still a
    // drag and not a tap.
    if (std::fabs(dx) > kDragThreshold) dragged_ = true;
    if (dragged_) {
        // The knob is as wide as the switch is high, so this is the distance it can move. On a
        // switch 90 by 30 that is 60, and dragging 15 to the right from off gives 0.25.
        double travel = bounds().width() - bounds().height();
        position_ = std::clamp(positionAtTouch_ + dx / travel, 0.0, 1.0);
        setNeedsDisplay();
    }
    return true;
}

void Switch::endTracking(const Touch*, const Event& event) {
    bool was = on_;
    // A tap flips the setting; a drag takes the nearer end, with exactly half counting as on. A
    // drag that ends on its old side slides back and sends nothing.
    bool now = dragged_ ? position_ >= 0.5 : !on_;
    on_ = now;
    slideTo(now ? 1 : 0, true);
    if (now != was) sendActionsForControlEvents(kControlEventValueChanged, &event);
}

namespace {

Switch::LanguageWords& languageWords() {
    // One function shared by all switches, created on first use.
    static Switch::LanguageWords words;
    return words;
}

}  // namespace

void Switch::setWords(std::string onWord, std::string offWord) {
    std::pair<std::string, std::string> words{std::move(onWord), std::move(offWord)};
    // Empty ownWords_ never equals a pair, so the first call takes effect whatever the words are.
    if (ownWords_ == words) return;
    ownWords_ = std::move(words);
    setNeedsDisplay();
}

// Redraws nothing itself; switches on screen show the new words when they are next drawn.
void Switch::setLanguageWords(LanguageWords words) { languageWords() = std::move(words); }

// Words set on this switch win, then the shared language function, then the built-in pair.
std::pair<std::string, std::string> Switch::shownWords() const {
    if (ownWords_) return *ownWords_;
    if (languageWords()) return languageWords()();
    return {"ON", "OFF"};
}

// on_ was not changed during the drag, so the knob goes back to where the setting says.
void Switch::cancelTracking(const Event&) { slideTo(on_ ? 1 : 0, true); }

void Switch::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds().insetBy(0.5, 0.5);
    double r = b.height() / 2;
    double knobX = b.x() + position_ * (b.width() - b.height());
    Rect knob(knobX, b.y(), b.height(), b.height());

    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(b, r);
    ctx.clip();
    // The "on" half left of the knob, the "off" half right of it.
    ctx.drawLinearGradient(Gradient::evenly({Color::rgb255(0, 108, 210), kOnColor, Color::rgb255(60, 160, 245)}),
                           {0, b.y()}, {0, b.maxY()});
    ctx.save();
    // The blue already covers the whole switch; the light half is painted over it from the knob's
    // centre, where the knob hides the seam.
    ctx.clipToRect(Rect(knob.midX(), b.y(), b.maxX() - knob.midX(), b.height()));
    ctx.drawLinearGradient(Gradient::evenly({Color::white(0.86), Color::white(0.99)}), {0, b.y()}, {0, b.maxY()});
    ctx.restore();
    Font font = Font::boldSystem(16);
    double textY = b.y() + (b.height() - gfx::defaultTextMetrics().fontMetrics(font).lineHeight) / 2;
    double onWidth = b.width() - b.height();
    const auto [onWord, offWord] = shownWords();
    // Each word slides in with the knob; the one wholly behind the edge is
    // not drawn at all.
    if (knob.minX() > b.minX() + 0.5) {
        ctx.setFillColor(Color::whiteColor());
        // The word's right edge is tied to the knob's left edge. On a switch 90 by 30 the word is
        // 60 wide: fully on it spans 0.5 to 60.5, and halfway it starts at -29.5 and the rounded
        // clip hides the rest.
        ctx.drawText(onWord, Rect(knob.minX() - onWidth, textY, onWidth, b.height()), font, LineBreakMode::Clip,
                     TextAlignment::Center);
    }
    if (knob.maxX() < b.maxX() - 0.5) {
        ctx.setFillColor(Color::white(0.5));
        ctx.drawText(offWord, Rect(knob.maxX(), textY, onWidth, b.height()), font, LineBreakMode::Clip,
                     TextAlignment::Center);
    }
    ctx.restore();

    ctx.beginPath();
    ctx.addRoundedRect(b, r);
    ctx.setStrokeColor(Color::white(0.55));
    ctx.setLineWidth(1);
    ctx.strokePath();

    ctx.beginPath();
    ctx.addEllipseInRect(knob);
    ctx.save();
    ctx.clip();
    ctx.drawLinearGradient(Gradient::evenly({Color::white(isHighlighted() ? 0.8 : 0.96), Color::white(0.78)}),
                           {0, knob.y()}, {0, knob.maxY()});
    ctx.restore();
    ctx.beginPath();
    ctx.addEllipseInRect(knob);
    ctx.setStrokeColor(Color::white(0.6));
    ctx.strokePath();
}

}  // namespace ui
