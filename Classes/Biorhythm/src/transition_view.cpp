/*
 * Swaps one subview for another under a transition and blocks touches while it runs.
 * replaceSubview changes the views at once; the start and stop callbacks then keep the flags and
 * tell the delegate.
 */
#include "biorhythm/transition_view.h"

#include <algorithm>

void TransitionView::replaceSubview(ui::View* oldView, std::shared_ptr<ui::View> newView, ui::TransitionType type,
                                    ui::TransitionSubtype direction, double duration) {
    if (isTransitioning()) return;
    std::size_t index = 0;
    if (oldView && oldView->superview() == this) {
        const auto& subs = subviews();
        // Found before the removal, so the new view takes the same depth: an old view at 1 is
        // replaced at 1. Without an old view here, the new one goes to the bottom.
        index = static_cast<std::size_t>(
            std::find_if(subs.begin(), subs.end(), [&](const auto& v) { return v.get() == oldView; }) - subs.begin());
        oldView->removeFromSuperview();
    }
    // A view that already has a parent is not moved.
    if (newView && !newView->superview()) insertSubview(newView, index);

    ui::Transition transition;
    transition.type = type;
    // A fade has no direction.
    if (type != ui::TransitionType::Fade) transition.subtype = direction;
    transition.duration = duration;
    transition.curve = ui::AnimationCurve::EaseInOut;
    // The view may go while the transition runs: the callbacks hold it weakly.
    std::weak_ptr<ui::View> self = weak_from_this();
    transition.didStart = [self] {
        if (auto v = self.lock()) static_cast<TransitionView&>(*v).animationDidStart();
    };
    transition.didStop = [self](bool finished) {
        if (auto v = self.lock()) static_cast<TransitionView&>(*v).animationDidStop(finished);
    };
    // Covers the wait until didStart, and is set first so that a callback arriving at once can
    // clear it.
    pending_ = true;
    addTransition(transition, kAnimationKey);
}

void TransitionView::cancelTransition() { removeTransition(kAnimationKey); }

void TransitionView::animationDidStart() {
    pending_ = false;
    transitioning_ = true;
    // Remembered so that stopping does not enable a view that was disabled beforehand.
    wasEnabled_ = isUserInteractionEnabled();
    if (wasEnabled_) setUserInteractionEnabled(false);
    if (delegate_) delegate_->transitionViewDidStart(*this);
}

void TransitionView::animationDidStop(bool finished) {
    pending_ = false;
    transitioning_ = false;
    if (wasEnabled_) setUserInteractionEnabled(true);
    wasEnabled_ = false;
    // The delegate is told last, when flags and touches are already restored.
    if (!delegate_) return;
    if (finished) {
        delegate_->transitionViewDidFinish(*this);
    } else {
        delegate_->transitionViewDidCancel(*this);
    }
}
