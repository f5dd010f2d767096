// The tour's check that nothing lies over a screen's way back:
//
//   back covered   a view painted over the back control (or the left
//                  control that stands in its place) or the title of a
//                  navigation bar or a screen's own title bar, while that
//                  bar is in front: a refusal line, a notice bar, a panel
//                  or any overlay that hides the way back or the screen's
//                  name. A screen or an alert laid over the whole window is
//                  in front of the bar, not over it.
//
//   auto findings = ViewsOverWayBack(host.window());
#pragma once

#include <vector>

#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

std::vector<Finding> ViewsOverWayBack(const ui::View& root);

}  // namespace tour
