// Gesture recognizers watch the touches of a view (and of its subviews)
// before the views get them, and call their actions as a gesture is
// recognised. When a recognizer recognises its gesture it cancels those
// touches in the views (unless cancelsTouchesInView is off).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/run_loop.h"
#include "ui/event.h"
#include "ui/types.h"

namespace ui {

class View;

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    // Discrete gestures end in "recognised", which is Ended.
    static constexpr State Recognized = State::Ended;
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    GestureRecognizer(const void* target, Action action) { addTarget(target, std::move(action)); }
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addTarget(const void* target, Action action);
    void removeTarget(const void* target);

    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    // The view hears of a touch only once this recognizer has failed or
    // calls releaseDelayedTouches(); if it recognises first, never.
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }

    // Centre of the fingers being tracked, in `view`'s coordinates.
    Point locationInView(const View* view) const;
    size_t numberOfTouches() const { return touches_.size(); }
    Point locationOfTouch(size_t index, const View* view) const;

    // ---- used by the window ----
    void handleTouches(const TouchList& touches, const Event& event, TouchPhase phase);
    void allTouchesEnded();
    void attachToView(View* view) { view_ = view; }
    // Another recognizer won the touches: fail without calling the actions.
    void failBecauseAnotherRecognized();

protected:
    virtual void touchesBegan(const TouchList& touches, const Event& event) { (void)touches, (void)event; }
    virtual void touchesMoved(const TouchList& touches, const Event& event) { (void)touches, (void)event; }
    virtual void touchesEnded(const TouchList& touches, const Event& event) { (void)touches, (void)event; }
    virtual void touchesCancelled(const TouchList& touches, const Event& event) { (void)touches, (void)event; }
    // Back to Possible after a gesture: clear what the subclass tracked.
    virtual void reset() {}
    // Moves the state machine and calls the actions for Began, Changed,
    // Ended and Cancelled. Recognising (Began, or Ended straight from
    // Possible) makes the other recognizers of the same touches fail: one
    // gesture wins, the innermost view's first when both could.
    void setState(State state);
    // Lets the views hear the touches held back by delaysTouchesBegan now.
    void releaseDelayedTouches();
    const TouchList& trackedTouches() const { return touches_; }

private:
    struct Target {
        const void* owner;
        Action action;
    };
    std::vector<Target> targets_;
    View* view_ = nullptr;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    TouchList touches_;
    Point lastLocation_;  // in window points, kept after the touches end
};

// Calls its action when a finger has stayed down (within allowableMovement
// points) for minimumPressDuration seconds ("began"), as the finger moves
// afterwards ("changed"), and when it lifts ("ended").
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int count) { touchesRequired_ = count; }

protected:
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;
    void reset() override;

private:
    void cancelTimer();
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    Point start_;  // window points
    foundation::TimerId timer_ = 0;
};

}  // namespace ui
