/*
 * Scrolls by moving the bounds origin: drags, animated offsets, coasting, settling and wheel turns
 * all go through applyOffset, which refreshes the bars and tells the delegate. Each timed motion
 * remembers motionGeneration_ from its start, and stopMotion raises it, so leftover steps of a
 * replaced motion do nothing. indicatorGeneration_ does the same for the delayed hiding of the
 * bars. A drag runs through dragBegan, dragMoved and dragEnded, and its release rests, settles on
 * an edge or page, or coasts. Delegate calls may start other motions or release the view, so
 * dragEnded checks the state again after them.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "scroll_indicator.h"
#include "scroll_pan_recognizer.h"
#include "scroll_physics.h"
#include "ui/control.h"
#include "ui/window.h"

namespace ui {

namespace {
// Indicators stay this long after scrolling stops, then fade.
constexpr double kIndicatorLinger = 0.25;
constexpr double kIndicatorFade = 0.3;
constexpr double kFlashDuration = 0.6;

void visitScrollViews(View& view, const std::function<void(ScrollView&)>& visit) {
    // A hidden or almost transparent view is skipped together with everything inside it.
    if (view.isHidden() || view.alpha() < 0.01) return;
    if (auto* sv = dynamic_cast<ScrollView*>(&view)) visit(*sv);
    for (auto& sub : view.subviews()) visitScrollViews(*sub, visit);
}

}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<ScrollPanRecognizer>(*this);
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() {
    // Steps of a running motion check the generation: none may act now.
    ++motionGeneration_;
    ++indicatorGeneration_;
    // The recognizer keeps a plain reference to this view and uses it only while attached, so it
    // has to be detached before the view is gone.
    removeGestureRecognizer(pan_.get());
}

GestureRecognizer& ScrollView::panGestureRecognizer() { return *pan_; }

// ---------------------------------------------------------------- content

void ScrollView::setContentSize(Size size) {
    size = Size(std::max(0.0, size.width), std::max(0.0, size.height));
    // Only the bars follow a new size. The offset is left where it is, even if it now lies past
    // the new maximum.
    if (size == contentSize_) return;
    contentSize_ = size;
    updateIndicators();
}

Point ScrollView::maximumContentOffset() const {
    Size b = bounds().size;
    // Content of 320 by 1000 in a 320 by 480 view gives a maximum of (0, 520). Content smaller
    // than the view gives 0 rather than a negative number, which keeps the range valid for
    // clampedOffset().
    return {std::max(0.0, contentSize_.width - b.width), std::max(0.0, contentSize_.height - b.height)};
}

Point ScrollView::clampedOffset(Point p) const {
    Point max = maximumContentOffset();
    return {std::clamp(p.x, 0.0, max.x), std::clamp(p.y, 0.0, max.y)};
}

void ScrollView::applyOffset(Point offset) {
    Rect b = bounds();
    // An unchanged offset ends here, so the delegate hears only of real movement.
    if (offset == b.origin) return;
    auto keep = weak_from_this().lock();  // the delegate may remove this view
    setBounds(Rect(offset, b.size));
    contentOffsetDidChange();
    updateIndicators();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    // An offset that is not finite is ignored before stopMotion(), so a running motion carries on.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    stopMotion();
    Point from = contentOffset();
    if (!animated || from == offset || weak_from_this().expired() || !View::areAnimationsEnabled()) {
        // The offset is not clamped, so a caller can place the content past an edge.
        applyOffset(offset);
        // A motion this call stopped can no longer end and hide the bars.
        if (!dragging_ && (verticalScrollIndicator() || horizontalScrollIndicator())) hideIndicatorsSoon();
        return;
    }
    motion_ = Motion::Animating;
    int generation = motionGeneration_;
    showIndicators();
    Animator::shared().addCustom(
        this, kScrollAnimationDuration, AnimationCurve::EaseInOut,
        [this, generation, from, offset](double p) {
            if (generation != motionGeneration_) return;
            applyOffset(gfx::lerp(from, offset, p));
        },
        [this, generation](bool finished) {
            // Only an animation that ran to its end and was not replaced reports to the delegate.
            if (!finished || generation != motionGeneration_) return;
            finishMotion(Motion::Animating);
        });
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    if (rect.isNull()) return;
    Rect r = rect.standardized();
    Rect b = bounds();
    Point o = b.origin;
    // Moves the offset as little as possible. In a 480-point view at offset 100, a range from 550
    // to 600 ends past 580, so the offset becomes 120. A range longer than the view is aligned at
    // its start.
    auto axis = [](double& offset, double lo, double hi, double length) {
        if (hi - lo > length || lo < offset)
            offset = lo;
        else if (hi > offset + length)
            offset = hi - length;
    };
    axis(o.x, r.minX(), r.maxX(), b.width());
    axis(o.y, r.minY(), r.maxY(), b.height());
    o = clampedOffset(o);
    // When the rectangle is already visible nothing is called, so a running motion is not stopped.
    if (o != b.origin) setContentOffset(o, animated);
}

// ---------------------------------------------------------------- behaviour

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

// This is the same range that Coast::make() enforces; a rate of 1 would never slow down.
void ScrollView::setDecelerationRate(double rate) { decelerationRate_ = std::clamp(rate, 0.5, 0.9999); }

bool ScrollView::delaysContentTouches() const { return delaysContentTouches_; }

void ScrollView::setDelaysContentTouches(bool delays) {
    delaysContentTouches_ = delays;
    pan_->setDelaysTouchesBegan(delays);
}

View* ScrollView::hitTest(Point point, const Event* event) {
    View* hit = View::hitTest(point, event);
    // The window reads the recognizer's choice right after the hit test.
    if (hit) pan_->setDelaysTouchesBegan(delaysContentTouches_ && shouldDelayContentTouch(hit));
    return hit;
}

// When a Control already holds the touch, this makes mayStartDrag() refuse and the recognizer
// fail, so the control keeps the touch. A null view counts as no control.
bool ScrollView::touchesShouldCancelInContentView(View* view) { return dynamic_cast<Control*>(view) == nullptr; }

bool ScrollView::canScrollHorizontally() const {
    return contentSize_.width > bounds().width() || alwaysBounceHorizontal_;
}

bool ScrollView::canScrollVertically() const {
    return contentSize_.height > bounds().height() || alwaysBounceVertical_;
}

// ---------------------------------------------------------------- dragging

Point ScrollView::rubberBanded(Point p) const {
    Point max = maximumContentOffset();
    Size size = bounds().size;
    // With a maximum of 520 in a 480-point view, a requested 620 is 100 past the edge and becomes
    // about 569. Without bouncing it becomes 520.
    auto axis = [&](double v, double hi, double length) {
        if (v >= 0 && v <= hi) return v;
        if (!bounces_) return std::clamp(v, 0.0, hi);
        double edge = v < 0 ? 0 : hi;
        return edge + scroll::rubberBand(v - edge, length);
    };
    return {axis(p.x, max.x, size.width), axis(p.y, max.y, size.height)};
}

void ScrollView::dragBegan() {
    stopMotion();
    dragging_ = true;
    // Taken after stopMotion(), as the fixed point from which the whole drag is measured.
    dragStartOffset_ = contentOffset();
    Size size = bounds().size;
    // pageTarget() allows at most one page to either side of this one. An offset of 330 with
    // 320-point pages counts as page 1.
    pageAtDragStart_ = {size.width > 0 ? std::round(dragStartOffset_.x / size.width) : 0,
                        size.height > 0 ? std::round(dragStartOffset_.y / size.height) : 0};
    // 0 means undecided, 1 horizontal only, 2 vertical only and 3 free. The choice is made once,
    // at the first movement of the drag, and holds until the next drag.
    lockedAxis_ = 0;
    showIndicators();
    if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragMoved(Point t) {
    if (!dragging_) return;
    if (directionalLock_ && lockedAxis_ == 0) {
        // A clearly horizontal or vertical start locks the other axis.
        if (std::abs(t.x) > 2 * std::abs(t.y))
            lockedAxis_ = 1;
        else if (std::abs(t.y) > 2 * std::abs(t.x))
            lockedAxis_ = 2;
        else
            lockedAxis_ = 3;  // diagonal: free
    }
    if (lockedAxis_ == 1 || !canScrollVertically()) t.y = 0;
    if (lockedAxis_ == 2 || !canScrollHorizontally()) t.x = 0;
    // Each step starts again from the offset at the beginning of the drag. Adding to the current
    // offset would apply the resistance past the edge repeatedly.
    applyOffset(rubberBanded(dragStartOffset_ - t));
}

Point ScrollView::pageTarget(Point velocity) const {
    Size size = bounds().size;
    Point o = contentOffset();
    auto axis = [](double offset, double page, double content, double v, double start) {
        if (page <= 0) return 0.0;
        // 1000 points of content in 320-point pages make 4 pages, and the last one is clamped to
        // offset 680. The small subtraction keeps a rounding error in an exact multiple from
        // adding a page.
        int count = std::max(1, static_cast<int>(std::ceil(content / page - 1e-6)));
        return page * scroll::targetPage(offset, page, v, static_cast<int>(start), count);
    };
    Point target = {axis(o.x, size.width, contentSize_.width, velocity.x, pageAtDragStart_.x),
                    axis(o.y, size.height, contentSize_.height, velocity.y, pageAtDragStart_.y)};
    // An axis that cannot scroll keeps its own offset instead of snapping to a page.
    if (!canScrollHorizontally()) target.x = clampedOffset(o).x;
    if (!canScrollVertically()) target.y = clampedOffset(o).y;
    return clampedOffset(target);
}

void ScrollView::dragEnded(Point velocity) {
    if (!dragging_) return;
    dragging_ = false;
    if (lockedAxis_ == 1 || !canScrollVertically()) velocity.y = 0;
    if (lockedAxis_ == 2 || !canScrollHorizontally()) velocity.x = 0;
    auto keep = weak_from_this().lock();
    // Worked out ahead of the delegate call, because the delegate is told whether motion will
    // follow.
    bool willDecelerate = releaseMotionNeeded(velocity);
    if (delegate_) delegate_->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate) {
        hideIndicatorsSoon();
        return;
    }
    if (motion_ != Motion::None || dragging_) return;  // the delegate started something else
    decelerating_ = true;
    if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
    // Any call that stops motion, made from the delegate, clears decelerating_ and so ends the
    // release here.
    if (!decelerating_ || motion_ != Motion::None) return;
    // The delegate may have moved the content: plan from where it is now.
    if (!releaseMotionNeeded(velocity)) {
        // The delegate has already been told that deceleration begins, so it must also hear that
        // it ended.
        finishMotion(Motion::Decelerating);
        return;
    }
    Point o = contentOffset();
    // Paging and content past an edge glide to a fixed target; only content within its range
    // coasts. If just one axis lies past its edge, the other stays where it is and its velocity is
    // dropped.
    Point settleAt = pagingEnabled_ ? pageTarget(velocity) : clampedOffset(o);
    if (settleAt != o) {
        startSettle(settleAt);
        return;
    }
    Point max = maximumContentOffset();
    scroll::Coast cx = scroll::Coast::make(o.x, velocity.x, decelerationRate_, 0, max.x);
    scroll::Coast cy = scroll::Coast::make(o.y, velocity.y, decelerationRate_, 0, max.y);
    motion_ = Motion::Decelerating;
    int generation = motionGeneration_;
    // The slower axis sets the length. positionAt() holds the other at its end once its own time
    // is up.
    double duration = std::max(cx.duration, cy.duration);
    // A view that no shared pointer owns, or one with animations switched off, jumps straight to
    // the end and still reports it.
    if (weak_from_this().expired() || !View::areAnimationsEnabled()) {
        applyOffset({cx.end(), cy.end()});
        finishMotion(Motion::Decelerating);
        return;
    }
    // The curve is linear because positionAt() already contains the slowing down; p times the
    // duration is simply the elapsed time.
    Animator::shared().addCustom(
        this, duration, AnimationCurve::Linear,
        [this, generation, cx, cy, duration](double p) {
            if (generation != motionGeneration_) return;
            double t = p * duration;
            applyOffset({cx.positionAt(t), cy.positionAt(t)});
        },
        [this, generation](bool finished) {
            if (!finished || generation != motionGeneration_) return;
            finishMotion(Motion::Decelerating);
        });
}

bool ScrollView::releaseMotionNeeded(Point velocity) const {
    Point o = contentOffset();
    if (pagingEnabled_) return pageTarget(velocity) != o;
    if (clampedOffset(o) != o) return true;
    Point max = maximumContentOffset();
    // The duration is 0 at or below the resting speed, and also when the content sits at an edge
    // and moves outward, so neither case counts as motion.
    return scroll::Coast::make(o.x, velocity.x, decelerationRate_, 0, max.x).duration > 0 ||
           scroll::Coast::make(o.y, velocity.y, decelerationRate_, 0, max.y).duration > 0;
}

// Joins the current generation instead of raising it. Two motions of one generation would both
// move the content, so no other may be running when this is called.
void ScrollView::startSettle(Point target) {
    motion_ = Motion::Decelerating;
    decelerating_ = true;
    int generation = motionGeneration_;
    Point from = contentOffset();
    if (weak_from_this().expired() || !View::areAnimationsEnabled()) {
        applyOffset(target);
        finishMotion(Motion::Decelerating);
        return;
    }
    Animator::shared().addCustom(
        this, kScrollAnimationDuration, AnimationCurve::EaseOut,
        [this, generation, from, target](double p) {
            if (generation != motionGeneration_) return;
            applyOffset(gfx::lerp(from, target, p));
        },
        [this, generation](bool finished) {
            if (!finished || generation != motionGeneration_) return;
            finishMotion(Motion::Decelerating);
        });
}

void ScrollView::touchCaught() {
    // A finger on moving content stops it where it is.
    bool wasDecelerating = decelerating_;
    stopMotion();
    // Set after stopMotion(), which clears it. It records that the delegate is still owed the end
    // of a deceleration.
    caughtDeceleration_ = wasDecelerating;
}

void ScrollView::caughtTouchEnded() {
    bool reported = caughtDeceleration_;
    caughtDeceleration_ = false;
    Point o = contentOffset();
    // dragBegan() did not run for this touch, so the page that pageTarget() starts from is taken
    // from the place where the content was stopped.
    pageAtDragStart_ = {bounds().width() > 0 ? std::round(o.x / bounds().width()) : 0,
                        bounds().height() > 0 ? std::round(o.y / bounds().height()) : 0};
    Point target = pagingEnabled_ ? pageTarget({0, 0}) : clampedOffset(o);
    if (target != o) {
        // finishMotion() reports the end when this glide arrives, so it is not reported here as
        // well.
        startSettle(target);
        return;
    }
    hideIndicatorsSoon();
    // The coasting that the finger stopped has ended here.
    if (reported && delegate_) delegate_->scrollViewDidEndDecelerating(*this);
}

// Stops without telling the delegate and without hiding the bars; both are left to the caller.
void ScrollView::stopMotion() {
    ++motionGeneration_;
    wheelTarget_.reset();
    motion_ = Motion::None;
    decelerating_ = false;
    caughtDeceleration_ = false;
}

void ScrollView::finishMotion(Motion kind) {
    // The state is cleared before the delegate is called, so a new scroll started from the
    // callback is not overwritten here.
    motion_ = Motion::None;
    decelerating_ = false;
    hideIndicatorsSoon();
    auto keep = weak_from_this().lock();
    if (!delegate_) return;
    if (kind == Motion::Decelerating)
        delegate_->scrollViewDidEndDecelerating(*this);
    else
        delegate_->scrollViewDidEndScrollingAnimation(*this);
}

// ---------------------------------------------------------------- wheel

bool ScrollView::canScrollByWheel(Point delta) const {
    if (!scrollEnabled_ || dragging_ || isHidden()) return false;
    // A glide already heading for the end counts as being there. With a maximum of 520 and a
    // target of 520, another downward turn gives false although the content is still moving.
    // Bouncing does not count either: the content has to be larger than the view.
    const Point o = wheelTarget_.value_or(contentOffset());
    const Point max = maximumContentOffset();
    const bool x = delta.x != 0 && contentSize_.width > bounds().width() &&
                   (delta.x < 0 ? o.x > 0 : o.x < max.x);
    const bool y = delta.y != 0 && contentSize_.height > bounds().height() &&
                   (delta.y < 0 ? o.y > 0 : o.y < max.y);
    return x || y;
}

bool ScrollView::wheelTurned(Point, Point delta) { return canScrollByWheel(delta) && scrollWheel(delta); }

bool ScrollView::scrollWheel(Point delta) {
    if (!canScrollByWheel(delta)) return false;
    if (pagingEnabled_) {
        // One page per turn: the glide to it has to end before the next.
        if (motion_ != Motion::None) return true;
        Size page = bounds().size;
        Point o = contentOffset();
        auto step = [](double d) { return d > 0 ? 1.0 : d < 0 ? -1.0 : 0.0; };
        // Rounds to the current page and then goes one further in the direction of the turn,
        // whatever its size. At offset 320 with 320-point pages, a delta of 5 leads to 640.
        Point target = clampedOffset({std::round(o.x / std::max(1.0, page.width) + step(delta.x)) * page.width,
                                      std::round(o.y / std::max(1.0, page.height) + step(delta.y)) * page.height});
        if (target == o) return false;
        showIndicators();
        startSettle(target);
        return true;
    }
    const Point from = contentOffset();
    // Quick turns add up. If the content is at 130 on its way to 160, a turn of 60 leads to 220,
    // not 190. The old target has to be read before stopMotion() clears it.
    const Point target = clampedOffset(wheelTarget_.value_or(from) + delta);
    if (target == from) return false;
    stopMotion();
    motion_ = Motion::Decelerating;
    decelerating_ = true;
    wheelTarget_ = target;
    int generation = motionGeneration_;
    showIndicators();
    auto arrive = [this, generation](bool finished) {
        if (!finished || generation != motionGeneration_) return;
        wheelTarget_.reset();
        finishMotion(Motion::Decelerating);
    };
    if (weak_from_this().expired() || !View::areAnimationsEnabled()) {
        applyOffset(target);
        // If the delegate stopped or replaced this motion during applyOffset(), the generation no
        // longer matches and this does nothing.
        arrive(true);
        return true;
    }
    Animator::shared().addCustom(
        this, kWheelGlide, AnimationCurve::EaseOut,
        [this, generation, from, target](double p) {
            if (generation != motionGeneration_) return;
            applyOffset(gfx::lerp(from, target, p));
        },
        arrive);
    return true;
}

// ---------------------------------------------------------------- scroll to top

bool ScrollView::scrollToTopInWindow(Window& window) {
    std::vector<ScrollView*> candidates;
    visitScrollViews(window, [&](ScrollView& sv) {
        if (sv.scrollsToTop() && sv.window()) candidates.push_back(&sv);
    });
    // With several candidates it is unclear which one is meant, so none of them scrolls.
    if (candidates.size() != 1) return false;
    ScrollView& sv = *candidates.front();
    if (sv.delegate() && !sv.delegate()->scrollViewShouldScrollToTop(sv)) return false;
    Point o = sv.contentOffset();
    // Content already at the top is reported as not handled. Content pulled above the top has a
    // negative offset and still goes back to 0.
    if (o.y == 0) return false;
    sv.setContentOffset({o.x, 0}, true);
    // Sent as soon as the scroll has been started, without waiting for the animation to arrive.
    if (sv.delegate()) sv.delegate()->scrollViewDidScrollToTop(sv);
    return true;
}

// ---------------------------------------------------------------- indicators

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    showsHorizontal_ = shows;
    updateIndicators();
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    showsVertical_ = shows;
    updateIndicators();
}

void ScrollView::setIndicatorStyle(ScrollIndicatorStyle style) {
    indicatorStyle_ = style;
    if (hIndicator_) hIndicator_->setStyle(style);
    if (vIndicator_) vIndicator_->setStyle(style);
}

View* ScrollView::horizontalScrollIndicator() const {
    // A bar that has been hidden is kept for reuse but has no superview, so it is reported as
    // absent.
    return hIndicator_ && hIndicator_->superview() == this ? hIndicator_.get() : nullptr;
}

View* ScrollView::verticalScrollIndicator() const {
    return vIndicator_ && vIndicator_->superview() == this ? vIndicator_.get() : nullptr;
}

void ScrollView::showIndicators() {
    // Makes any pending hide or fade completion stale, so it cannot remove a bar that is shown
    // again.
    ++indicatorGeneration_;
    auto show = [&](std::shared_ptr<ScrollIndicator>& indicator, bool wanted) {
        if (!wanted) {
            if (indicator) indicator->removeFromSuperview();
            return;
        }
        if (!indicator) indicator = std::make_shared<ScrollIndicator>(indicatorStyle_);
        View::performWithoutAnimation([&] { indicator->setAlpha(1); });
        // Together with the unanimated alpha above, this brings a half-faded bar back to full
        // strength at once.
        indicator->removeAllAnimations();
        if (indicator->superview() != this) addSubview(indicator);
    };
    // A bar needs content larger than the view. An axis that scrolls only because it always
    // bounces shows none.
    show(hIndicator_, showsHorizontal_ && contentSize_.width > bounds().width());
    show(vIndicator_, showsVertical_ && contentSize_.height > bounds().height());
    updateIndicators();
}

void ScrollView::hideIndicatorsSoon() {
    if (!horizontalScrollIndicator() && !verticalScrollIndicator()) return;
    // Each call makes the earlier timers stale, so the wait counts from the latest one.
    int generation = ++indicatorGeneration_;
    std::weak_ptr<View> weak = weak_from_this();
    if (weak.expired()) return;
    foundation::RunLoop::main().addTimer(kIndicatorLinger, [this, weak, generation] {
        if (weak.expired() || generation != indicatorGeneration_) return;
        for (auto* indicator : {hIndicator_.get(), vIndicator_.get()}) {
            if (!indicator || indicator->superview() != this) continue;
            // The bar may be gone before its fade completes, so the completion holds it weakly.
            std::weak_ptr<View> bar = indicator->weak_from_this();
            View::animate(kIndicatorFade, [indicator] { indicator->setAlpha(0); },
                          [this, weak, bar, generation](bool) {
                              if (weak.expired() || generation != indicatorGeneration_) return;
                              if (auto b = bar.lock()) b->removeFromSuperview();
                          });
        }
    });
}

void ScrollView::flashScrollIndicators() {
    showIndicators();
    // Read after showIndicators(), which has just raised it; an earlier value would make the timer
    // below do nothing.
    int generation = indicatorGeneration_;
    std::weak_ptr<View> weak = weak_from_this();
    if (weak.expired()) return;
    foundation::RunLoop::main().addTimer(kFlashDuration, [this, weak, generation] {
        if (weak.expired() || generation != indicatorGeneration_) return;
        // During a drag or motion the bars stay, and the end of that scroll hides them. Otherwise
        // the linger and the fade follow, so a flash lasts about 1.15 seconds in all.
        if (!dragging_ && motion_ == Motion::None) hideIndicatorsSoon();
    });
}

// The bars are subviews and would scroll away with the content, so their frames are placed
// relative to the bounds origin again after each change of offset.
void ScrollView::updateIndicators() {
    Rect b = bounds();
    Point max = maximumContentOffset();
    bool both = horizontalScrollIndicator() && verticalScrollIndicator();
    constexpr double t = ScrollIndicator::kThickness, inset = ScrollIndicator::kInset;
    // Length in proportion to the visible share, shortened while the content
    // is pulled past an edge.
    auto bar = [&](double visible, double content, double offset, double maxOffset, double track) {
        // With 480 of 1000 points visible and a track of 476, the bar is about 228 long. Halfway
        // through the content it starts about 124 along the track. Pulled 50 past the end it
        // shrinks to about 178 and stays against the end of the track.
        double length = content > 0 ? track * std::min(1.0, visible / content) : track;
        double over = offset < 0 ? -offset : offset > maxOffset ? offset - maxOffset : 0;
        length = std::max(ScrollIndicator::kMinimumLength, length - over);
        double share = maxOffset > 0 ? std::clamp(offset / maxOffset, 0.0, 1.0) : 0;
        return std::pair<double, double>(share * (track - length), length);
    };
    if (View* v = verticalScrollIndicator()) {
        // When both bars show, each track gives up one bar thickness so that they do not meet in
        // the corner: 480 points leave 469.
        double track = b.height() - 2 * inset - (both ? t : 0);
        auto [pos, len] = bar(b.height(), contentSize_.height, b.y(), max.y, track);
        v->setFrame(Rect(b.maxX() - t - 1, b.y() + inset + pos, t, len));
    }
    if (View* h = horizontalScrollIndicator()) {
        double track = b.width() - 2 * inset - (both ? t : 0);
        auto [pos, len] = bar(b.width(), contentSize_.width, b.x(), max.x, track);
        h->setFrame(Rect(b.x() + inset + pos, b.maxY() - t - 1, len, t));
    }
}

void ScrollView::boundsSizeDidChange(Size oldSize) {
    View::boundsSizeDidChange(oldSize);
    updateIndicators();
}

void ScrollView::didAddSubview(View* subview) {
    View::didAddSubview(subview);
    // Indicators stay above the content.
    for (View* indicator : {horizontalScrollIndicator(), verticalScrollIndicator()})
        if (indicator && indicator != subview) bringSubviewToFront(indicator);
}

// ---------------------------------------------------------------- indicator view

ScrollIndicator::ScrollIndicator(ScrollIndicatorStyle style) : style_(style) {
    // The rounded shape leaves parts of the frame unpainted, so the content behind must still be
    // drawn.
    setOpaque(false);
    // Touches on the bar go to the content below it.
    setUserInteractionEnabled(false);
}

void ScrollIndicator::setStyle(ScrollIndicatorStyle style) {
    if (style == style_) return;
    style_ = style;
    // The bar object is reused between scrolls, so a new style needs a fresh drawing.
    setNeedsDisplay();
}

void ScrollIndicator::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    double thin = std::min(b.width(), b.height());
    // Takes one point off each long side and leaves the ends alone, so a bar 7 points thick gets a
    // band of 5.
    Rect shape = b.insetBy(b.width() > b.height() ? 0 : 1, b.width() > b.height() ? 1 : 0);
    double radius = (thin - 2) / 2;
    switch (style_) {
        case ScrollIndicatorStyle::Default:
            // The light shape is drawn first and the dark one inside it, leaving a pale rim that
            // keeps the bar visible on dark content as well as light.
            ctx.setFillColor(Color(1, 1, 1, 0.5));
            ctx.addRoundedRect(shape, radius + 1);
            ctx.fillPath();
            ctx.setFillColor(Color(0, 0, 0, 0.5));
            ctx.addRoundedRect(shape.insetBy(1, 1), radius);
            ctx.fillPath();
            break;
        case ScrollIndicatorStyle::Black:
            ctx.setFillColor(Color(0, 0, 0, 0.5));
            ctx.addRoundedRect(shape.insetBy(1, 1), radius);
            ctx.fillPath();
            break;
        case ScrollIndicatorStyle::White:
            ctx.setFillColor(Color(1, 1, 1, 0.8));
            ctx.addRoundedRect(shape.insetBy(1, 1), radius);
            ctx.fillPath();
            break;
    }
}

}  // namespace ui
