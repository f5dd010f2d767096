// The views a screen shows, in the order they are painted, for the checks
// that ask what lies over what (an empty list's hint, a bar over the way
// back): each view's frame and what its clipping ancestors leave of it, in
// window points, and where its descendants end.
//
//   const auto shown = tour::ShownViews(window);
//   for (size_t i = 0; i < shown.size(); ++i)
//       if (!tour::HiddenBehind(shown, i, shown[i].visible)) ...;
#pragma once

#include <vector>

#include "ui/view.h"

namespace tour {

struct ShownEntry {
    const ui::View* view = nullptr;
    ui::Rect full;     // the whole frame
    ui::Rect visible;  // what clipping ancestors leave of it (may be empty)
    double alpha = 1;  // its own fading times its ancestors'
    size_t end = 0;    // one past its last descendant
};

// Every view under `root` (itself first) not hidden nor faded out, in paint
// order.
std::vector<ShownEntry> ShownViews(const ui::View& root);

// Is `area` of entry i out of the user's sight or reach: wholly under a
// view painted after it (not its own descendant) that is opaque there, or
// behind a layer tinted over the whole window (an alert's dimming, a screen
// presented over it)?
bool HiddenBehind(const std::vector<ShownEntry>& shown, size_t i, const ui::Rect& area);

// Does the view's picture, stretched over it, hide all of `area` (window
// points) under pixels with no see-through (a panel's backdrop drawn as a
// picture)?
bool PictureHides(const ui::View& view, const ui::Rect& area);

// Does the rectangle have room in it (more than half a point each way)?
bool HasRoom(const ui::Rect& r);

// The common part of two rectangles (zero sized when they do not meet).
ui::Rect CommonPart(const ui::Rect& a, const ui::Rect& b);

}  // namespace tour
