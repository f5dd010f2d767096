/*
 * Shows a row of titles or pictures of which one can be chosen by touch. Segments live in a
 * vector, and the selection is an index into it that inserting and removing keep on the same
 * segment. segmentRects is the single source of geometry: drawing and hit testing both use it, so
 * what is seen and what is touched agree. A touch acts when it goes down, updating the index
 * before the value event is sent; changes made by code only redraw. In momentary mode the
 * highlight follows the pressed segment and goes out on release.
 */
#include "ui/segmented_control.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The heights sizeThatFits asks for; drawing itself fills whatever bounds the control is given.
constexpr double kDefaultHeight = 44;
constexpr double kBarHeight = 30;
constexpr double kSegmentCornerRadius = 8;
constexpr double kBarCornerRadius = 5;
const Color kDefaultTint = Color::rgb255(41, 118, 222);
}  // namespace

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles) : Control(Rect()) {
    setOpaque(false);
    // The last value is the width, where 0 means the segment shares the space left over.
    for (const std::string& t : titles) segments_.push_back({t, {}, true, 0});
    // Has to follow the loop, since the natural width is summed over the segments.
    setBounds(Rect(Point(), sizeThatFits({})));
}

// An index out of range is pulled in: with 3 segments, -1 inserts at the front and 9 appends. A
// selection at or after the new place moves up by one, so selecting 1 and inserting at 1 leaves
// the old segment selected as 2. The last argument is ignored and the change shows without
// animation.
void SegmentedControl::insertSegment(const std::string& title, int index, bool) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{title, {}, true, 0});
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegment(const Image& image, int index, bool) {
    index = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{{}, image, true, 0});
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

// Removing the selected segment leaves none selected. Removing an earlier one shifts the selection
// down, so 3 becomes 2 when segment 1 goes. No event is sent, and an invalid index does nothing.
void SegmentedControl::removeSegment(int index, bool) {
    if (!valid(index)) return;
    segments_.erase(segments_.begin() + index);
    if (selected_ == index)
        selected_ = kNoSegment;
    else if (selected_ > index)
        --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitle(const std::string& title, int segment) {
    if (!valid(segment)) return;
    segments_[segment].title = title;
    // A segment shows either a title or a picture. The picture wins when drawing and measuring, so
    // it must be cleared for the title to appear.
    segments_[segment].image = {};
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegment(int segment) const {
    return valid(segment) ? segments_[segment].title : std::string();
}

void SegmentedControl::setImage(const Image& image, int segment) {
    if (!valid(segment)) return;
    segments_[segment].image = image;
    segments_[segment].title.clear();
    setNeedsDisplay();
}

Image SegmentedControl::imageForSegment(int segment) const { return valid(segment) ? segments_[segment].image : Image(); }

void SegmentedControl::setEnabled(bool enabled, int segment) {
    if (!valid(segment)) return;
    segments_[segment].enabled = enabled;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegment(int segment) const { return valid(segment) && segments_[segment].enabled; }

void SegmentedControl::setWidth(double width, int segment) {
    if (!valid(segment)) return;
    // Negative widths become 0, which returns the segment to automatic width.
    segments_[segment].width = std::max(0.0, width);
    setNeedsDisplay();
}

double SegmentedControl::widthForSegment(int segment) const { return valid(segment) ? segments_[segment].width : 0; }

// An invalid index clears the selection. No value event is sent from here; those come from
// touches.
void SegmentedControl::setSelectedSegmentIndex(int index) {
    if (!valid(index)) index = kNoSegment;
    if (index == selected_) return;
    selected_ = index;
    setNeedsDisplay();
}

void SegmentedControl::setStyle(SegmentedControlStyle style) {
    style_ = style;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(std::optional<Color> color) {
    tint_ = color;
    setNeedsDisplay();
}

// Fixed widths are taken first and the rest is split evenly among the automatic segments. In 300
// units with widths 0, 80 and 0 the share is 110, so the segments start at 0, 110 and 190. If the
// fixed widths use up everything, the share is 0; if every segment is fixed, they are not
// stretched to fill the bounds.
std::vector<Rect> SegmentedControl::segmentRects() const {
    std::vector<Rect> out;
    Rect b = bounds();
    double fixed = 0;
    int automatic = 0;
    for (const Segment& s : segments_) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++automatic;
    }
    double share = automatic ? std::max(0.0, b.width() - fixed) / automatic : 0;
    double x = b.x();
    for (const Segment& s : segments_) {
        double w = s.width > 0 ? s.width : share;
        out.push_back(Rect(x, b.y(), w, b.height()));
        x += w;
    }
    return out;
}

// Left edges count and right edges do not, so a point on a shared edge belongs to the segment on
// its right. The slop widens the target above and below, but not sideways.
int SegmentedControl::segmentAt(Point p) const {
    auto rects = segmentRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (p.x >= rects[i].minX() && p.x < rects[i].maxX() && p.y >= rects[i].minY() - kTrackingSlop &&
            p.y < rects[i].maxY() + kTrackingSlop)
            return static_cast<int>(i);
    return kNoSegment;
}

Size SegmentedControl::sizeThatFits(Size) const {
    double w = 0;
    // Must match the font chosen in draw, or titles are measured at one size and drawn at another.
    Font font = Font::boldSystem(style_ == SegmentedControlStyle::Bar ? 12 : 13);
    for (const Segment& s : segments_) {
        double content = s.image.isNull() ? gfx::defaultTextMetrics().measureLine(s.title, font).width
                                          : s.image.size().width;
        // A title measuring 31.2 takes 32 plus 20 for padding, 52 in all. The proposed size is not
        // used.
        w += s.width > 0 ? s.width : std::ceil(content) + 20;
    }
    return {w, style_ == SegmentedControlStyle::Bar ? kBarHeight : kDefaultHeight};
}

bool SegmentedControl::beginTracking(const Touch& touch, const Event& event) {
    int i = segmentAt(touch.locationInView(this));
    // Refusing the touch here means a disabled segment neither changes the selection nor sends an
    // event.
    if (!valid(i) || !segments_[i].enabled) return false;
    // A momentary control reports every press, even on the same segment again; otherwise only a
    // real change is reported. The index is set before sending, so handlers read the new one.
    if (momentary_) {
        pressed_ = i;
        selected_ = i;
        setNeedsDisplay();
        sendActionsForControlEvents(kControlEventValueChanged, &event);
    } else if (i != selected_) {
        selected_ = i;
        setNeedsDisplay();
        sendActionsForControlEvents(kControlEventValueChanged, &event);
    }
    return true;
}

void SegmentedControl::endTracking(const Touch*, const Event&) {
    // Turns off the momentary highlight. The selected index is left alone, so it still names the
    // last segment pressed.
    pressed_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::cancelTracking(const Event&) {
    pressed_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds().insetBy(0.5, 0.5);
    bool bar = style_ == SegmentedControlStyle::Bar;
    double radius = bar ? kBarCornerRadius : kSegmentCornerRadius;
    Color tint = tint_.value_or(bar ? Color::rgb255(110, 132, 162) : kDefaultTint);
    auto rects = segmentRects();
    // After release a momentary control has no lit segment even though selected_ still holds an
    // index.
    int lit = momentary_ ? pressed_ : selected_;
    Font font = Font::boldSystem(bar ? 12 : 13);

    ctx.save();
    ctx.beginPath();
    ctx.addRoundedRect(b, radius);
    // Everything up to the matching restore is cut to the rounded outline, which gives the first
    // and last segments their round corners when lit.
    ctx.clip();
    if (bar)
        ctx.drawLinearGradient(Gradient::evenly({lerp(tint, Color::whiteColor(), 0.35), tint}), {0, b.y()},
                               {0, b.maxY()});
    else
        ctx.drawLinearGradient(Gradient::evenly({Color::whiteColor(), Color::white(0.9)}), {0, b.y()}, {0, b.maxY()});
    for (size_t i = 0; i < rects.size(); ++i) {
        Rect r = rects[i];
        bool on = static_cast<int>(i) == lit;
        if (on) {
            Color deep = bar ? lerp(tint, Color::black(), 0.25) : tint;
            ctx.save();
            ctx.clipToRect(r);
            ctx.drawLinearGradient(Gradient::evenly({lerp(deep, Color::whiteColor(), 0.25), deep}), {0, r.y()},
                                   {0, r.maxY()});
            ctx.restore();
        }
        if (i > 0) {
            ctx.setStrokeColor(bar ? lerp(tint, Color::black(), 0.4) : Color::white(0.6));
            ctx.setLineWidth(1);
            // The half unit puts the 1 wide line on whole units: a segment starting at 110 gets
            // its line from 110 to 111.
            ctx.strokeLine({std::round(r.x()) + 0.5, r.y()}, {std::round(r.x()) + 0.5, r.maxY()});
        }
        const Segment& s = segments_[i];
        // Disabled segments are drawn at 40 percent opacity, pictures and titles alike.
        double dim = s.enabled ? 1 : 0.4;
        if (!s.image.isNull()) {
            Size is = s.image.size();
            ctx.save();
            ctx.setAlpha(dim);
            ctx.drawImage(s.image, Point(std::round(r.midX() - is.width / 2), std::round(r.midY() - is.height / 2)));
            ctx.restore();
        } else {
            Color text = (on || bar) ? Color::whiteColor() : Color::white(0.3);
            ctx.save();
            ctx.setFillColor(text.withAlpha(dim));
            if (on || bar) ctx.setShadow({0, -1}, 0, Color(0, 0, 0, 0.35));
            double lh = gfx::defaultTextMetrics().fontMetrics(font).lineHeight;
            ctx.drawText(s.title, Rect(r.x() + 4, std::round(r.midY() - lh / 2), r.width() - 8, lh), font,
                         LineBreakMode::TailTruncation, TextAlignment::Center);
            ctx.restore();
        }
    }
    // The clip ends before the border is stroked, because it would cut off the outer half of the
    // line.
    ctx.restore();
    ctx.beginPath();
    ctx.addRoundedRect(b, radius);
    ctx.setStrokeColor(bar ? lerp(tint, Color::black(), 0.4) : Color::white(0.55));
    ctx.setLineWidth(1);
    ctx.strokePath();
}

// Titles in order, one to a line. A segment with a picture has an empty title and leaves an empty
// line, so line numbers still match segment indices.
std::string SegmentedControl::accessibilityLabel() const {
    std::string out;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (i > 0) out += "\n";
        out += titleForSegment(i);
    }
    return out;
}

std::string SegmentedControl::accessibilityValue() const {
    return selected_ >= 0 && selected_ < numberOfSegments() ? titleForSegment(selected_) : std::string();
}

}  // namespace ui
