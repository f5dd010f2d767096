// A container that replaces one subview by another under a layer transition,
// ignoring touches and further replacements while it runs.
//
//   transitionView->replaceSubview(oldPage, newPage, ui::TransitionType::Fade,
//                                  ui::TransitionSubtype::FromTop, 0.3);
#pragma once

#include <memory>

#include "ui/view.h"

class TransitionView;

class TransitionViewDelegate {
public:
    virtual ~TransitionViewDelegate() = default;
    virtual void transitionViewDidStart(TransitionView& view) { (void)view; }
    virtual void transitionViewDidFinish(TransitionView& view) { (void)view; }
    virtual void transitionViewDidCancel(TransitionView& view) { (void)view; }
};

class TransitionView : public ui::View {
public:
    static constexpr const char* kAnimationKey = "transitionViewAnimation";

    explicit TransitionView(const ui::Rect& frame) : ui::View(frame) {}

    // Takes `oldView` out (keeping its place among the subviews), puts
    // `newView` there and runs the transition. Does nothing while a
    // transition runs.
    void replaceSubview(ui::View* oldView, std::shared_ptr<ui::View> newView, ui::TransitionType type,
                        ui::TransitionSubtype direction, double duration);
    void cancelTransition();
    bool isTransitioning() const { return transitioning_ || pending_; }

    TransitionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TransitionViewDelegate* delegate) { delegate_ = delegate; }

    void animationDidStart();
    void animationDidStop(bool finished);

private:
    bool transitioning_ = false;
    bool wasEnabled_ = false;
    bool pending_ = false;  // added, not yet started
    TransitionViewDelegate* delegate_ = nullptr;
};
