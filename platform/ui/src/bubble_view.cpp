/*
 * Shows a message or a content view in a rounded bubble whose pointer touches a target view.
 * presentPointingAtView picks the side, places the bubble and sets pointsDown_ and tipX_, which
 * hit testing and drawing then both read. A bubble appears by sliding or popping, and leaves by
 * fading or at once, either on request or when the user taps it. Presenting and dismissing both
 * raise generation_, so that callbacks from an earlier animation can tell they are out of date.
 */
#include "ui/bubble_view.h"

#include <algorithm>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"

namespace ui {

namespace {

const Font kBubbleMessageFont = Font::system(15);
constexpr double kSlideDistance = 10;
constexpr double kAppearSeconds = 0.25;
constexpr double kPopGrowSeconds = 0.15;
constexpr double kPopSettleSeconds = 0.1;
constexpr double kFadeSeconds = 0.2;

}  // namespace

BubbleView::BubbleView(std::shared_ptr<View> content) : content_(std::move(content)) {
    // Calls the base version on purpose: the override would only store a fill colour, while the
    // view itself must have no background outside the rounded shape.
    View::setBackgroundColor(std::nullopt);
    setOpaque(false);
    if (content_) {
        content_->removeFromSuperview();
        addSubview(content_);
    }
    // The body is measured from the content's current frame, so the content needs its size before
    // it is passed in.
    setFrame(Rect(0, 0, bodySize().width, bodySize().height + kPointerLength));
}

BubbleView::BubbleView(std::string message) : message_(std::move(message)) {
    View::setBackgroundColor(std::nullopt);
    setOpaque(false);
    setFrame(Rect(0, 0, bodySize().width, bodySize().height + kPointerLength));
}

void BubbleView::setBackgroundColor(std::optional<Color> color) {
    fill_ = color.value_or(Color::clear());
    setNeedsDisplay();
}

void BubbleView::setBorderColor(Color color) {
    border_ = color;
    setNeedsDisplay();
}

void BubbleView::setTextColor(Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

Size BubbleView::bodySize() const {
    if (content_) {
        const Size s = content_->frame().size;
        return {s.width + 2 * kPadding, s.height + 2 * kPadding};
    }
    // The huge height lets the message wrap to as many lines as it needs at the fixed width.
    const Size text = gfx::measureText(gfx::defaultTextMetrics(), message_, kBubbleMessageFont,
                                       Size(kMessageWidth, 1e6), LineBreakMode::WordWrap);
    // Short or empty messages still get room for two corner arcs.
    return {std::max(text.width, 2 * kCornerRadius) + 2 * kPadding, text.height + 2 * kPadding};
}

Rect BubbleView::bodyRect() const {
    const Size s = bodySize();
    return Rect(0, pointsDown_ ? 0 : kPointerLength, s.width, s.height);
}

Point BubbleView::pointerTip() const {
    const Rect f = frame();
    return Point(f.minX() + tipX_, pointsDown_ ? f.maxY() : f.minY());
}

void BubbleView::presentPointingAtView(View* target, View* container, bool animated) {
    if (!target || !container) return;
    const Rect t = target->convertRect(target->bounds(), container);
    const Rect area = container->bounds();
    const Size body = bodySize();
    // Above the target is preferred, with the pointer down; otherwise the bubble goes below. A
    // target 20 points from the top has no room for a 40 point body, even before the pointer and
    // margin are counted.
    pointsDown_ = t.minY() - kPointerLength - body.height >= area.minY() + kEdgeMargin;
    // std::clamp needs its lower bound not to exceed the upper one. The inner max ensures that
    // when the body is too wide for the container, and the bubble then starts at the left margin.
    const double x = std::clamp(t.midX() - body.width / 2, area.minX() + kEdgeMargin,
                                std::max(area.minX() + kEdgeMargin, area.maxX() - kEdgeMargin - body.width));
    const double y = pointsDown_ ? t.minY() - kPointerLength - body.height : t.maxY();

    // Makes a pending fade-out callback stale, so it cannot remove the bubble that is being shown
    // again.
    ++generation_;
    removeAllAnimations();
    setTransform(AffineTransform::identity());
    setFrame(Rect(x, y, body.width, body.height + kPointerLength));
    const double keep = kCornerRadius + kPointerBase / 2;
    // The tip follows the target's middle, in the bubble's own coordinates, but stays clear of the
    // rounded corners. On a body narrower than twice keep, both bounds become half the width: with
    // width 20 and keep 16 the tip sits at 10.
    tipX_ = std::clamp(t.midX() - x, std::min(keep, body.width / 2), std::max(body.width / 2, body.width - keep));
    // Depends on pointsDown_ set above, as bodyRect starts lower when the pointer is on top.
    if (content_) content_->setFrame(Rect(bodyRect().origin + Point(kPadding, kPadding), content_->frame().size));
    setNeedsDisplay();

    if (superview() != container) {
        removeFromSuperview();
        container->addSubview(shared_from_this());
    } else {
        container->bringSubviewToFront(this);
    }
    // A bubble that is already up just moves to its new target. One that is fading out counts as
    // not shown and plays its entrance again.
    const bool wasShown = shown_;
    shown_ = true;
    setAlpha(1);
    if (animated && !wasShown) appear();
}

void BubbleView::appear() {
    const int generation = generation_;
    std::weak_ptr<View> weak = weak_from_this();
    if (animation_ == BubbleAnimation::Slide) {
        const Point home = center();
        // The starting values must take hold at once, or there would be nothing to animate from.
        // The slide starts 10 points further from the target and moves towards it.
        performWithoutAnimation([&] {
            setAlpha(0);
            setCenter(Point(home.x, home.y + (pointsDown_ ? -kSlideDistance : kSlideDistance)));
        });
        View::animate(AnimationOptions{kAppearSeconds, 0, AnimationCurve::EaseOut}, [this, home] {
            setAlpha(1);
            setCenter(home);
        });
        return;
    }
    performWithoutAnimation([&] {
        setAlpha(0);
        setTransform(AffineTransform::scaling(0.3, 0.3));
    });
    View::animate(
        AnimationOptions{kPopGrowSeconds, 0, AnimationCurve::EaseOut},
        [this] {
            setAlpha(1);
            setTransform(AffineTransform::scaling(1.08, 1.08));
        },
        [this, weak, generation](bool finished) {
            // The weak pointer is tested before generation_, since reading the member would touch
            // a destroyed bubble. An interrupted or outdated pop skips the settling step.
            if (!finished || weak.expired() || generation != generation_) return;
            View::animate(AnimationOptions{kPopSettleSeconds, 0, AnimationCurve::EaseInOut},
                          [this] { setTransform(AffineTransform::identity()); });
        });
}

void BubbleView::dismissAnimated(bool animated) {
    if (!shown_) return;
    shown_ = false;
    const int generation = ++generation_;
    if (!animated) {
        removeAllAnimations();
        removeFromSuperview();
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(kFadeSeconds, [this] { setAlpha(0); },
                  [this, weak, generation](bool) {
                      // Holding a strong reference matters because removeFromSuperview may drop
                      // the last other one, and setAlpha still runs after it.
                      auto self = weak.lock();
                      if (!self || generation != generation_) return;
                      removeFromSuperview();
                      setAlpha(1);
                  });
}

bool BubbleView::pointInside(Point point, const Event*) const {
    if (bodyRect().contains(point)) return true;
    // The pointer's whole bounding box takes touches, not just the triangle.
    const double tipY = pointsDown_ ? bounds().maxY() - kPointerLength : 0;
    return Rect(tipX_ - kPointerBase / 2, tipY, kPointerBase, kPointerLength).contains(point);
}

void BubbleView::touchesBegan(const TouchList&, const Event&) {}
void BubbleView::touchesMoved(const TouchList&, const Event&) {}
void BubbleView::touchesCancelled(const TouchList&, const Event&) {}

void BubbleView::touchesEnded(const TouchList& touches, const Event&) {
    // Only a touch that ends inside the bubble dismisses it, and shown_ keeps a second tap during
    // the fade from being reported again.
    if (!shown_ || !pointInside(touches.front()->locationInView(this))) return;
    auto keepAlive = shared_from_this();  // the delegate may let go of it
    // Dismissing comes before the delegate call, so a delegate that presents the bubble again is
    // not undone by it.
    dismissAnimated(true);
    if (delegate_) delegate_->bubbleViewWasDismissedByUser(*this);
}

void BubbleView::draw(gfx::Context& ctx, const Rect&) {
    const Rect b = bodyRect().insetBy(0.5, 0.5);
    const double half = kPointerBase / 2;
    const double tipY = pointsDown_ ? bounds().maxY() - 0.5 : 0.5;
    const double edgeY = pointsDown_ ? b.maxY() : b.minY();
    auto outline = [&] {
        ctx.beginPath();
        ctx.addRoundedRect(b, kCornerRadius);
        // The pointer's base reaches 1 point into the body, so the two filled shapes overlap and
        // show no gap.
        ctx.moveTo({tipX_ - half, edgeY + (pointsDown_ ? -1 : 1)});
        ctx.lineTo({tipX_, tipY});
        ctx.lineTo({tipX_ + half, edgeY + (pointsDown_ ? -1 : 1)});
        ctx.closePath();
    };
    ctx.save();
    ctx.setShadow({0, 2}, 4, Color(0, 0, 0, 0.35));
    outline();
    ctx.setFillColor(fill_);
    ctx.fillPath();
    // Drops the shadow, so that the border and the text are drawn without one.
    ctx.restore();
    // The border around body and pointer as one shape.
    ctx.beginPath();
    // The fill path cannot be reused, as stroking it would draw the body's edge across the
    // pointer's base. This one runs clockwise and takes in the pointer on the top edge from left
    // to right, or on the bottom edge from right to left.
    ctx.moveTo({b.minX() + kCornerRadius, b.minY()});
    if (!pointsDown_) {
        ctx.lineTo({tipX_ - half, b.minY()});
        ctx.lineTo({tipX_, tipY});
        ctx.lineTo({tipX_ + half, b.minY()});
    }
    ctx.addArcToPoint({b.maxX(), b.minY()}, {b.maxX(), b.maxY()}, kCornerRadius);
    ctx.addArcToPoint({b.maxX(), b.maxY()}, {b.minX(), b.maxY()}, kCornerRadius);
    if (pointsDown_) {
        ctx.lineTo({tipX_ + half, b.maxY()});
        ctx.lineTo({tipX_, tipY});
        ctx.lineTo({tipX_ - half, b.maxY()});
    }
    ctx.addArcToPoint({b.minX(), b.maxY()}, {b.minX(), b.minY()}, kCornerRadius);
    ctx.addArcToPoint({b.minX(), b.minY()}, {b.maxX(), b.minY()}, kCornerRadius);
    ctx.closePath();
    ctx.setStrokeColor(border_);
    ctx.setLineWidth(1);
    ctx.strokePath();
    // A bubble built around a content view has no message, so it draws no text here.
    if (!message_.empty()) {
        ctx.setFillColor(textColor_);
        ctx.drawText(message_, bodyRect().insetBy(kPadding, kPadding), kBubbleMessageFont, LineBreakMode::WordWrap,
                     TextAlignment::Center);
    }
}

}  // namespace ui
