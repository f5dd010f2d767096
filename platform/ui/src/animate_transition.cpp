/*
 * Adds an eased transition of fixed duration to a view under one shared key, dropping the subtype
 * for a fade.
 */
#include "ui/animate_transition.h"

namespace ui {

void AnimateTransition(View& view, TransitionType type, TransitionSubtype subtype) {
    Transition t;
    t.type = type;
    t.subtype = type == TransitionType::Fade ? TransitionSubtype::None : subtype;
    t.duration = kAnimateTransitionDuration;
    t.curve = AnimationCurve::EaseInOut;
    view.addTransition(t, kAnimationTransitionKey);
}

}  // namespace ui
