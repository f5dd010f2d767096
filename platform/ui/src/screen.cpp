/*
 * Keeps one shared screen and derives its size in points from a height class and an orientation,
 * passing the matching portrait metrics on to the image loaders.
 */
#include "ui/screen.h"

#include <algorithm>

#include "foundation/image.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    double longSide = height_ == ScreenHeight::Phone568 ? 568 : 480;
    return orientation_ == InterfaceOrientation::Portrait ? Rect(0, 0, 320, longSide) : Rect(0, 0, longSide, 320);
}

void Screen::configure(ScreenHeight height, InterfaceOrientation orientation) {
    height_ = height;
    orientation_ = orientation;
    // The image loaders pick "-568h@2x" pictures by the device, whichever way it is turned.
    foundation::setScreenMetrics({scale_, 320, height == ScreenHeight::Phone568 ? 568.0 : 480.0});
}

bool IsTallPhoneScreen() {
    const Screen& s = Screen::main();
    if (s.idiom() != UserInterfaceIdiom::Phone || s.scale() != 2) return false;
    Rect b = s.bounds();
    // 568 points at scale 2 make 1136 pixels, and taking the longer side gives the same answer in
    // portrait and landscape.
    return std::max(b.width(), b.height()) * s.scale() == 1136;
}

}  // namespace ui
