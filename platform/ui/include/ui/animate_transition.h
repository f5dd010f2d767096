// The 0.3-second layer transition the shell's pages and many screens use:
// a fade, or a type with a subtype such as move-in from the top.
//
//   ui::AnimateTransition(window, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
#pragma once

#include "ui/view.h"

namespace ui {

inline constexpr const char* kAnimationTransitionKey = "animationTransition";
inline constexpr double kAnimateTransitionDuration = 0.3;

// Runs on the view's layer with ease-in-ease-out timing and no delegate;
// a fade ignores the subtype. A new one replaces one still running.
void AnimateTransition(View& view, TransitionType type, TransitionSubtype subtype);

}  // namespace ui
