// The drag recognizer every scroll view carries: it holds content touches
// back for a moment, decides whether a moving finger is a drag this scroll
// view can follow, and feeds the drag to it.
#pragma once

#include <deque>
#include <memory>

#include "foundation/run_loop.h"
#include "ui/gesture_recognizer.h"

namespace ui {

class ScrollView;

class ScrollPanRecognizer : public GestureRecognizer {
public:
    explicit ScrollPanRecognizer(ScrollView& owner) : owner_(owner) { setDelaysTouchesBegan(true); }
    ~ScrollPanRecognizer() override;

    // Finger movement since touch-down, in the scroll view's superview.
    Point translation() const;
    // Finger speed over the last moments, points per second.
    Point velocity(double now) const;

protected:
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;
    void reset() override;

private:
    ScrollView* scroller() const;
    Point location() const;
    bool mayStartDrag(Point moved) const;
    void cancelTimer();
    void sample(double time);

    ScrollView& owner_;
    std::shared_ptr<Touch> touch_;
    Point start_;
    bool contentHasTouch_ = false;
    bool caught_ = false;
    foundation::TimerId timer_ = 0;
    struct Sample {
        double time;
        Point location;
    };
    std::deque<Sample> samples_;
};

}  // namespace ui
