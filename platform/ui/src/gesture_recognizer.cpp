#include "ui/gesture_recognizer.h"

#include <algorithm>
#include <cmath>

#include "ui/view.h"
#include "ui/window.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(const void* target, Action action) {
    if (action) targets_.push_back({target, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* target) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [&](auto& t) { return t.owner == target; }),
                   targets_.end());
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && (state_ == State::Began || state_ == State::Changed)) setState(State::Cancelled);
}

Point GestureRecognizer::locationInView(const View* view) const {
    Point p = lastLocation_;
    if (!touches_.empty()) {
        p = {0, 0};
        for (auto& t : touches_) p = p + t->locationInView(nullptr);
        p = p * (1.0 / static_cast<double>(touches_.size()));
    }
    return view ? view->convertPointFrom(p, nullptr) : p;
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
    if (index >= touches_.size()) return locationInView(view);
    return touches_[index]->locationInView(view);
}

void GestureRecognizer::handleTouches(const TouchList& touches, const Event& event, TouchPhase phase) {
    if (!enabled_ || state_ == State::Failed || state_ == State::Ended || state_ == State::Cancelled) return;
    switch (phase) {
        case TouchPhase::Began:
            for (auto& t : touches) touches_.push_back(t);
            lastLocation_ = locationInView(nullptr);
            touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            lastLocation_ = locationInView(nullptr);
            touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            lastLocation_ = locationInView(nullptr);
            if (phase == TouchPhase::Ended)
                touchesEnded(touches, event);
            else
                touchesCancelled(touches, event);
            for (auto& t : touches) touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
            break;
    }
}

void GestureRecognizer::releaseDelayedTouches() {
    if (view_ && view_->window()) view_->window()->releaseHeldTouches(this, true);
}

void GestureRecognizer::failBecauseAnotherRecognized() {
    if (state_ != State::Possible) return;
    state_ = State::Failed;
    reset();
    if (view_ && view_->window()) view_->window()->releaseHeldTouches(this, false);
}

void GestureRecognizer::allTouchesEnded() {
    if (state_ == State::Began || state_ == State::Changed) setState(State::Cancelled);
    state_ = State::Possible;
    touches_.clear();
    reset();
}

void GestureRecognizer::setState(State state) {
    State previous = state_;
    state_ = state;
    Window* w = view_ ? view_->window() : nullptr;
    bool recognised = state == State::Began || (state == State::Ended && previous == State::Possible);
    if (recognised && w) {
        double now = foundation::RunLoop::main().clock().now();
        // Claim the touches first: the others failing must not hand a held
        // touch to its view only for it to be cancelled at once.
        if (cancelsTouchesInView_) w->cancelTouchesForRecognizer(this, now);
        w->recognizerDidRecognize(this);
    }
    if (state == State::Failed && w) w->releaseHeldTouches(this, false);
    if (state == State::Possible || state == State::Failed) return;
    auto keep = weak_from_this().lock();  // an action may drop the last reference
    auto targets = targets_;
    for (auto& t : targets) t.action(*this);
}

// ---------------------------------------------------------------- long press

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const TouchList&, const Event&) {
    if (static_cast<int>(trackedTouches().size()) > touchesRequired_) {
        cancelTimer();
        setState(State::Failed);
        return;
    }
    if (static_cast<int>(trackedTouches().size()) < touchesRequired_) return;
    start_ = locationInView(nullptr);
    cancelTimer();
    // A right click has been held long enough already.
    const auto& held = trackedTouches();
    if (std::any_of(held.begin(), held.end(), [](const auto& t) { return t->isSecondaryClick(); })) {
        for (const auto& t : held) t->takeAsHold();
        setState(State::Began);
        return;
    }
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().addTimer(minimumPressDuration_, [this, weak] {
        if (weak.expired()) return;
        timer_ = 0;
        if (state() == State::Possible) setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchList&, const Event&) {
    Point p = locationInView(nullptr);
    if (state() == State::Possible) {
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) {
            cancelTimer();
            setState(State::Failed);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchList&, const Event&) {
    cancelTimer();
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchList&, const Event&) {
    cancelTimer();
    if (state() == State::Began || state() == State::Changed)
        setState(State::Cancelled);
    else
        setState(State::Failed);
}

void LongPressGestureRecognizer::reset() { cancelTimer(); }

}  // namespace ui
