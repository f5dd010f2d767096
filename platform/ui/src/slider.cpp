/*
 * Lets the user pick a number from a range by dragging a thumb along a track. Two numbers are
 * kept: value_ is the real value and changes at once, while shownValue_ is what gets drawn and may
 * glide after it. Layout runs from trackRect to thumbRect, and valueForX inverts that same layout,
 * so dragging and drawing stay in step. A drag starts only on or near the thumb, and events go out
 * during it or once at the end, depending on continuous_.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kThumbDiameter = 23;
constexpr double kTrackHeight = 9;
constexpr double kSlideSeconds = 0.2;
// A touch this close to the thumb still picks it up.
constexpr double kThumbTouchMargin = 10;
}  // namespace

Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

// Raising the minimum past the maximum takes the maximum along: with a maximum of 1, a minimum of
// 5 makes both 5. This keeps minimum_ <= maximum_, which std::clamp requires, and setValue then
// pulls the value into the new range.
void Slider::setMinimumValue(double v) {
    minimum_ = v;
    if (maximum_ < minimum_) maximum_ = minimum_;
    setValue(value_);
}

void Slider::setMaximumValue(double v) {
    maximum_ = v;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
}

// Values outside the range are clamped. An animated change sets value_ right away, so callers read
// the final number while the thumb is still moving. No event is sent from here.
void Slider::setValue(double value, bool animated) {
    value = std::clamp(value, minimum_, maximum_);
    double from = shownValue_;
    value_ = value;
    if (!animated) {
        shownValue_ = value;
        setNeedsDisplay();
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    Animator::shared().addCustom(this, kSlideSeconds, AnimationCurve::EaseInOut, [this, weak, from, value](double p) {
        // The animation can outlast the slider, so the weak pointer is tested before this is
        // touched.
        if (weak.expired()) return;
        shownValue_ = from + (value - from) * p;
        setNeedsDisplay();
    });
}

// Tries the exact state, then its highlighted bit alone, then normal. A highlighted and selected
// slider with no image for that pair uses the highlighted one. A stored null image counts as not
// set.
Image Slider::pick(const std::map<unsigned, Image>& images, unsigned state) const {
    for (unsigned s : {state, state & unsigned(kControlStateHighlighted), unsigned(kControlStateNormal)}) {
        auto it = images.find(s);
        if (it != images.end() && !it->second.isNull()) return it->second;
    }
    return {};
}

void Slider::setThumbImage(const Image& image, unsigned state) {
    thumbs_[state] = image;
    setNeedsDisplay();
}

Image Slider::thumbImageForState(unsigned state) const { return pick(thumbs_, state); }

void Slider::setMinimumTrackImage(const Image& image, unsigned state) {
    minTracks_[state] = image;
    setNeedsDisplay();
}

void Slider::setMaximumTrackImage(const Image& image, unsigned state) {
    maxTracks_[state] = image;
    setNeedsDisplay();
}

Rect Slider::trackRect(const Rect& b) const {
    Image minImage = pick(minTracks_, state());
    // The minimum track image decides the height for both sides of the track.
    double h = minImage.isNull() ? kTrackHeight : minImage.size().height;
    return Rect(b.x() + 2, b.y() + std::round((b.height() - h) / 2), std::max(0.0, b.width() - 4), h);
}

// The 2 and 4 undo the inset of trackRect, so the thumb can reach both ends of the bounds. For a
// slider 118 wide, a thumb 23 wide and a value halfway, x is 0.5 * 95 = 47.5, rounded to 48. An
// empty range puts the thumb at the left end and avoids dividing by zero.
Rect Slider::thumbRect(const Rect& b, const Rect& track, double value) const {
    Image thumb = thumbImageForState(state());
    Size s = thumb.isNull() ? Size(kThumbDiameter, kThumbDiameter) : thumb.size();
    double span = maximum_ > minimum_ ? (value - minimum_) / (maximum_ - minimum_) : 0;
    double x = track.x() - 2 + span * (track.width() + 4 - s.width);
    return Rect(std::round(x), std::round(b.y() + (b.height() - s.height) / 2), s.width, s.height);
}

Size Slider::sizeThatFits(Size size) const { return {size.width > 0 ? size.width : 118, kThumbDiameter}; }

// Takes the left edge of the thumb, not its centre. With a range of 0 to 1 and a travel of 95, an
// edge at 19 gives 0.2. With no travel, because the range is empty or the slider is no wider than
// its thumb, the minimum is returned.
double Slider::valueForX(double thumbX) const {
    Rect b = bounds();
    Rect track = trackRect(b);
    Rect t0 = thumbRect(b, track, minimum_), t1 = thumbRect(b, track, maximum_);
    double travel = t1.x() - t0.x();
    if (travel <= 0) return minimum_;
    return std::clamp(minimum_ + (thumbX - t0.x()) / travel * (maximum_ - minimum_), minimum_, maximum_);
}

bool Slider::beginTracking(const Touch& touch, const Event&) {
    Rect b = bounds();
    Rect thumb = thumbRect(b, trackRect(b), value_);
    Point p = touch.locationInView(this);
    if (!thumb.insetBy(-kThumbTouchMargin, -kThumbTouchMargin).contains(p)) return false;
    // Remembers where the thumb was gripped so it does not jump under the finger: a thumb at 48
    // touched at 55 gives 7, which continueTracking subtracts. It is negative for a touch in the
    // margin to the left.
    grabOffset_ = p.x - thumb.x();
    setNeedsDisplay();
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event& event) {
    double v = valueForX(touch.locationInView(this).x - grabOffset_);
    if (v != value_) {
        setValue(v);
        if (continuous_) sendActionsForControlEvents(kControlEventValueChanged, &event);
    }
    return true;
}

void Slider::endTracking(const Touch*, const Event& event) {
    // Without continuous events this is the one report of the drag, sent even if the value ended
    // where it began.
    if (!continuous_) sendActionsForControlEvents(kControlEventValueChanged, &event);
    setNeedsDisplay();
}

void Slider::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    Rect track = trackRect(b);
    Rect thumb = thumbRect(b, track, shownValue_);
    double split = thumb.midX();
    Image minImage = pick(minTracks_, state()), maxImage = pick(maxTracks_, state());
    Rect left(track.x(), track.y(), std::max(0.0, split - track.x()), track.height());
    Rect right(split, track.y(), std::max(0.0, track.maxX() - split), track.height());
    // One track image is enough to replace the built-in track on both sides.
    if (!minImage.isNull() || !maxImage.isNull()) {
        ctx.drawImage(minImage, left);
        ctx.drawImage(maxImage, right);
    } else {
        double r = track.height() / 2;
        ctx.save();
        // Both halves fill the same full rounded track, each clipped to its side of the thumb's
        // centre. That rounds the outer ends and keeps the cut under the thumb straight.
        ctx.clipToRect(left.insetBy(0, -1));
        ctx.beginPath();
        ctx.addRoundedRect(track, r);
        ctx.clip();
        ctx.drawLinearGradient(Gradient::evenly({Color::rgb255(40, 110, 220), Color::rgb255(110, 170, 245)}),
                               {0, track.y()}, {0, track.maxY()});
        ctx.restore();
        ctx.save();
        ctx.clipToRect(right.insetBy(0, -1));
        ctx.beginPath();
        ctx.addRoundedRect(track, r);
        ctx.clip();
        ctx.drawLinearGradient(Gradient::evenly({Color::white(0.75), Color::white(0.98)}), {0, track.y()},
                               {0, track.maxY()});
        ctx.restore();
        ctx.beginPath();
        ctx.addRoundedRect(track.insetBy(0.5, 0.5), r);
        ctx.setStrokeColor(Color::white(0.45, 0.8));
        ctx.strokePath();
    }
    Image thumbImage = thumbImageForState(state());
    if (!thumbImage.isNull()) {
        ctx.drawImage(thumbImage, thumb);
        return;
    }
    ctx.save();
    ctx.setShadow({0, 1}, 2, Color(0, 0, 0, 0.4));
    ctx.setFillColor(Color::white(isTracking() ? 0.88 : 0.97));
    ctx.fillEllipseInRect(thumb.insetBy(1, 1));
    // Ends the shadow, so the outline below is drawn without one.
    ctx.restore();
    ctx.beginPath();
    ctx.addEllipseInRect(thumb.insetBy(1.5, 1.5));
    ctx.setStrokeColor(Color::white(0.6));
    ctx.strokePath();
}

}  // namespace ui
