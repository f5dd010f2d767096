/*
 * Moves the slider's value to the touched position during the hit test itself, within a vertical
 * band sized from the thumb rectangle that thumbRect last stored.
 */
#include "ui/vn_slider.h"

#include <algorithm>

namespace ui {

Rect VNSlider::thumbRect(const Rect& bounds, const Rect& track, double value) const {
    lastBounds_ = Slider::thumbRect(bounds, track, value);
    return lastBounds_;
}

View* VNSlider::hitTest(Point point, const Event* event) {
    View* hit = Slider::hitTest(point, event);
    if (point.y >= -kBand && point.y < lastBounds_.height() + kBand) {
        Rect b = bounds();
        // In bounds 200 wide starting at 0, x 50 gives 0.25; on a range of 0 to 8 that sets 2.
        double f = b.width() > 0 ? std::clamp((point.x - b.x()) / b.width(), 0.0, 1.0) : 0;
        auto keep = weak_from_this().lock();
        setValue(minimumValue() + f * (maximumValue() - minimumValue()), true);
        if (hit != this) {
            sendActionsForControlEvents(kControlEventValueChanged);
            sendActionsForControlEvents(kControlEventTouchUpInside);
        }
    }
    return hit;
}

}  // namespace ui
