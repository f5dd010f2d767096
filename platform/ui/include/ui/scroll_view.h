// A view whose bounds origin (the content offset) moves over a larger
// content area, by the finger or from code.
//
//   auto pager = std::make_shared<ui::ScrollView>(ui::Rect(0, 20, 320, 460));
//   pager->setContentSize({320 * 5, 460});
//   pager->setPagingEnabled(true);
//   pager->setDelegate(this);          // scrollViewDidScroll, ...DidEndDecelerating
//   pager->setContentOffset({640, 0}, true);
//
// A drag moves the content; on release it coasts, slowing down on the
// clock (or, with paging, settles on a whole page), and the delegate hears
// every step: willBeginDragging, didScroll, didEndDragging(willDecelerate),
// didEndDecelerating. Programmatic changes of the offset report didScroll
// too, and an animated one ends with didEndScrollingAnimation.
//
// Touches on the content are held back a moment (delaysContentTouches) to
// see whether they become a drag; a drag then takes the touch from the
// content when canCancelContentTouches and touchesShouldCancelInContentView
// allow. A drag that starts on an inner scroll view belongs to that one,
// unless it cannot move in the drag's direction.
#pragma once

#include <memory>
#include <optional>

#include "ui/view.h"

namespace ui {

class ScrollView;
class ScrollPanRecognizer;
class ScrollIndicator;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
        (void)scrollView, (void)willDecelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    // An animated setContentOffset or scrollRectToVisible came to its end.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }
    virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) {
        (void)scrollView;
        return true;
    }
    virtual void scrollViewDidScrollToTop(ScrollView& scrollView) { (void)scrollView; }
};

enum class ScrollIndicatorStyle { Default, Black, White };

class ScrollView : public View {
public:
    // Velocity kept per second of coasting: the normal and the fast rate.
    static constexpr double kDecelerationRateNormal = 0.998;  // per millisecond
    static constexpr double kDecelerationRateFast = 0.99;
    // How far a finger moves before a touch counts as a drag.
    static constexpr double kDragSlop = 10;
    // How long content touches are held back when delaysContentTouches is on.
    static constexpr double kContentTouchDelay = 0.15;
    // Animated offset changes and page settling take this long.
    static constexpr double kScrollAnimationDuration = 0.3;

    explicit ScrollView(const Rect& frame = Rect());
    ~ScrollView() override;

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    // ---- content ----
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Moves the content; out-of-range offsets are kept (the caller asked for
    // them). Animated: slides there over kScrollAnimationDuration.
    void setContentOffset(Point offset, bool animated = false);
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);
    // The offsets the content may rest at.
    Point minimumContentOffset() const { return {0, 0}; }
    Point maximumContentOffset() const;

    // ---- behaviour ----
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool enabled) { directionalLock_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }

    // ---- touches ----
    bool delaysContentTouches() const;
    // Subclasses decide per touch with shouldDelayContentTouch (or by
    // changing this from an overridden hitTest, which runs before the touch
    // begins).
    void setDelaysContentTouches(bool delays);
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool on) { canCancelContentTouches_ = on; }
    // Asked when a drag starts on content that already has the touch: true
    // takes the touch from it (the content hears "cancelled") and scrolls;
    // false leaves the touch with the content and does not scroll. The
    // default takes it from anything but a control.
    virtual bool touchesShouldCancelInContentView(View* view);
    GestureRecognizer& panGestureRecognizer();

    // ---- mouse wheel and touchpad ----
    // Points one notch of a mouse wheel moves the content.
    static constexpr double kWheelStep = 40;
    // How long the content takes to come to rest after a wheel step.
    static constexpr double kWheelGlide = 0.15;
    // Whether a wheel turn of `delta` (content points, positive moves the
    // content offset up) can move this view's content at all.
    bool canScrollByWheel(Point delta) const;
    // Moves the content by `delta`, kept within the content, gliding to rest;
    // quick steps add up. A paging view moves one page per turn instead.
    // The delegate hears didScroll, then didEndDecelerating at rest. False
    // when nothing could move.
    bool scrollWheel(Point delta);
    bool wheelTurned(Point location, Point delta) override;
    View* hitTest(Point point, const Event* event = nullptr) override;

    // ---- state ----
    // A finger is down on the scroll view (not necessarily dragging).
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // An animated offset change is running.
    bool isScrollAnimating() const { return motion_ == Motion::Animating; }

    // ---- indicators ----
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows);
    ScrollIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollIndicatorStyle style);
    // Shows the indicators for a moment.
    void flashScrollIndicators();
    // The indicator views while shown (null otherwise), for tests and layout.
    View* horizontalScrollIndicator() const;
    View* verticalScrollIndicator() const;

    // A tap on the status strip: scrolls the one visible scroll view of the
    // window that has scrollsToTop on (and whose delegate agrees) to the
    // top, animated. Nothing happens when none or several qualify.
    static bool scrollToTopInWindow(Window& window);

protected:
    // Called after every change of the content offset, before the delegate
    // hears didScroll (tables place their rows here).
    virtual void contentOffsetDidChange() {}
    // Asked at each touch-down (when delaysContentTouches is on) whether the
    // touch on `hit` waits to see if it becomes a drag.
    virtual bool shouldDelayContentTouch(View* hit) {
        (void)hit;
        return true;
    }
    void boundsSizeDidChange(Size oldSize) override;
    void didAddSubview(View* subview) override;

private:
    friend class ScrollPanRecognizer;
    enum class Motion { None, Decelerating, Animating };

    // Drag steps, from the pan recognizer.
    void dragBegan();
    void dragMoved(Point translation);
    void dragEnded(Point velocity);
    void touchCaught();
    void caughtTouchEnded();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    void applyOffset(Point offset);
    Point clampedOffset(Point offset) const;
    Point rubberBanded(Point offset) const;
    Point pageTarget(Point velocity) const;
    // True when a release at this velocity leaves the content moving.
    bool releaseMotionNeeded(Point velocity) const;
    void startDeceleration(Point velocity);
    void startSettle(Point target);
    void stopMotion();
    void finishMotion(Motion kind);

    void updateIndicators();
    void showIndicators();
    void hideIndicatorsSoon();

    ScrollViewDelegate* delegate_ = nullptr;
    Size contentSize_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool directionalLock_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    double decelerationRate_ = kDecelerationRateNormal;
    bool scrollsToTop_ = true;
    bool canCancelContentTouches_ = true;
    bool delaysContentTouches_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    ScrollIndicatorStyle indicatorStyle_ = ScrollIndicatorStyle::Default;

    std::shared_ptr<ScrollPanRecognizer> pan_;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    Motion motion_ = Motion::None;
    int motionGeneration_ = 0;   // a newer motion makes older steps no-ops
    std::optional<Point> wheelTarget_;  // where a wheel glide is heading
    Point dragStartOffset_;
    int lockedAxis_ = 0;         // 0 free, 1 horizontal, 2 vertical
    Point pageAtDragStart_;
    bool caughtDeceleration_ = false;  // a finger stopped coasting content

    std::shared_ptr<ScrollIndicator> hIndicator_, vIndicator_;
    int indicatorGeneration_ = 0;
};

}  // namespace ui
