/*
 * Follows a single finger and turns its movement into drag calls on the owning scroll view.
 * Touch-down records the start, catches any running motion and may start a timer that later hands
 * the touch to the content. Movement past the slop either begins a drag or fails the recognizer,
 * and the end of the touch reports a release velocity, zero when cancelled. Positions are taken in
 * the scroll view's superview, because the view's own coordinates shift with its bounds origin as
 * it scrolls.
 */
#include "scroll_pan_recognizer.h"

#include <algorithm>
#include <cmath>

#include "ui/scroll_view.h"
#include "ui/window.h"

namespace ui {

namespace {
// Finger speed is measured over this last stretch of the drag.
constexpr double kPanVelocityWindow = 0.1;
}  // namespace

ScrollPanRecognizer::~ScrollPanRecognizer() { cancelTimer(); }

void ScrollPanRecognizer::cancelTimer() {
    // An id of 0 means that no timer is pending, so a second call does nothing.
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
}

ScrollView* ScrollPanRecognizer::scroller() const {
    // The scroll view may be gone while a finger is still down.
    return view() ? &owner_ : nullptr;
}

Point ScrollPanRecognizer::location() const {
    ScrollView* sv = scroller();
    if (!touch_ || !sv) return start_;
    return touch_->locationInView(sv->superview());
}

Point ScrollPanRecognizer::translation() const { return location() - start_; }

void ScrollPanRecognizer::sample(double time) {
    samples_.push_back({time, location()});
    while (samples_.size() > 2 && samples_.front().time < time - kPanVelocityWindow) samples_.pop_front();
}

Point ScrollPanRecognizer::velocity(double now) const {
    // Only movement within the last stretch counts: a finger that rested
    // before lifting has no speed.
    const Sample* first = nullptr;
    // With now at 0.12 s the window opens at 0.02 s. Of samples at 0, 0.05 and 0.12 s the second
    // becomes the first point, and 14 points moved since then over 0.07 s give 200 points per
    // second.
    for (const Sample& s : samples_)
        if (s.time >= now - kPanVelocityWindow) {
            first = &s;
            break;
        }
    if (!first) return {0, 0};
    const Sample& last = samples_.back();
    double dt = last.time - first->time;
    // A lone recent sample is both first and last, which would otherwise divide by zero.
    if (dt <= 1e-6) return {0, 0};
    return (last.location - first->location) * (1 / dt);
}

void ScrollPanRecognizer::touchesBegan(const TouchList& touches, const Event& event) {
    ScrollView* sv = scroller();
    if (touch_ || !sv) return;  // one finger drags; others are ignored
    touch_ = touches.front();
    start_ = location();
    samples_.clear();
    sample(event.timestamp());
    // The content hears the touch now unless some recognizer holds it back.
    const auto& all = touch_->gestureRecognizers();
    contentHasTouch_ = std::none_of(all.begin(), all.end(), [](auto& r) { return r->delaysTouchesBegan(); });
    // Must be read before touchCaught(), which resets the motion to None.
    caught_ = sv->motion_ != ScrollView::Motion::None;
    sv->tracking_ = true;
    if (caught_) sv->touchCaught();
    if (!contentHasTouch_ && !caught_ && delaysTouchesBegan()) {
        std::weak_ptr<GestureRecognizer> weak = weak_from_this();
        timer_ = foundation::RunLoop::main().addTimer(ScrollView::kContentTouchDelay, [this, weak] {
            if (weak.expired()) return;
            timer_ = 0;
            // The finger may have begun a drag or lifted by now; only an undecided touch is handed
            // to the content.
            if (state() != State::Possible || !touch_) return;
            contentHasTouch_ = true;
            releaseDelayedTouches();
        });
    }
}

bool ScrollPanRecognizer::mayStartDrag(Point moved) const {
    ScrollView* sv = scroller();
    if (!sv) return false;
    bool horizontal = std::abs(moved.x) > std::abs(moved.y);
    if (horizontal ? !sv->canScrollHorizontally() : !sv->canScrollVertically()) return false;
    // There is nothing to take back when the content has not received the touch, or when the touch
    // landed on the scroll view itself.
    if (!contentHasTouch_ || !touch_ || touch_->view() == &owner_) return true;
    return sv->canCancelContentTouches() && sv->touchesShouldCancelInContentView(touch_->view());
}

void ScrollPanRecognizer::touchesMoved(const TouchList& touches, const Event& event) {
    if (!touch_ || std::find(touches.begin(), touches.end(), touch_) == touches.end()) return;
    ScrollView* sv = scroller();
    if (!sv) return;
    sample(event.timestamp());
    // The delegate calls made by the drag methods may drop the last other reference to the scroll
    // view, so it is held until this method returns.
    auto keep = sv->weak_from_this().lock();
    Point moved = translation();
    if (state() == State::Possible) {
        if (std::hypot(moved.x, moved.y) <= ScrollView::kDragSlop) return;
        cancelTimer();
        if (!mayStartDrag(moved)) {
            setState(State::Failed);
            return;
        }
        setState(State::Began);
        sv->dragBegan();
        // The slop is not subtracted: the first step moves the content by the whole distance since
        // touch-down.
        sv->dragMoved(moved);
        return;
    }
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        sv->dragMoved(moved);
    }
}

void ScrollPanRecognizer::touchesEnded(const TouchList& touches, const Event& event) {
    if (!touch_ || std::find(touches.begin(), touches.end(), touch_) == touches.end()) return;
    cancelTimer();
    ScrollView* sv = scroller();
    if (!sv) {
        setState(State::Failed);
        touch_.reset();
        return;
    }
    sample(event.timestamp());
    auto keep = sv->weak_from_this().lock();
    sv->tracking_ = false;
    if (state() == State::Began || state() == State::Changed) {
        Point v = velocity(event.timestamp());
        setState(State::Ended);
        // Content runs against the finger: a finger moving up at -300 points per second makes the
        // offset grow at +300.
        sv->dragEnded(v * -1);
    } else if (caught_) {
        // A touch that stopped moving content is the scroll view's: the
        // content never hears of it.
        setState(State::Ended);
        sv->caughtTouchEnded();
    } else {
        setState(State::Failed);
    }
    touch_.reset();
}

void ScrollPanRecognizer::touchesCancelled(const TouchList& touches, const Event&) {
    if (!touch_ || std::find(touches.begin(), touches.end(), touch_) == touches.end()) return;
    cancelTimer();
    ScrollView* sv = scroller();
    if (!sv) {
        setState(State::Failed);
        touch_.reset();
        return;
    }
    auto keep = sv->weak_from_this().lock();
    sv->tracking_ = false;
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Cancelled);
        // Zero velocity rules out a coast, but content left past an edge or between pages still
        // settles.
        sv->dragEnded({0, 0});
    } else {
        setState(State::Failed);
        if (caught_) sv->caughtTouchEnded();
    }
    touch_.reset();
}

void ScrollPanRecognizer::reset() {
    cancelTimer();
    // The flag is cleared only if this recognizer had a touch or had caught a motion, and this has
    // to be checked before both are reset below.
    if (ScrollView* sv = scroller(); sv && (touch_ || caught_)) sv->tracking_ = false;
    touch_.reset();
    samples_.clear();
    caught_ = false;
    contentHasTouch_ = false;
}

}  // namespace ui
