// A layer transition running on a view: what the view showed before (taken
// from the window's last frame) and how far the change has come.
#pragma once

#include <string>

#include "ui/animation.h"
#include "ui/types.h"

namespace ui {

struct LayerTransitionState {
    std::string key;
    Transition transition;
    Image before;             // the old picture, may be null (nothing shown yet)
    Rect beforeRectInWindow;  // where it was, in window points
    double start = 0;         // clock time
    double progress = 0;      // eased, 0..1
    bool started = false;
};

}  // namespace ui
