// A slider that jumps to where it is touched: a touch anywhere in a band
// 10 points above and below the thumb's height moves the thumb to the
// touch's x (the minimum left of the slider, the maximum right of it).
#pragma once

#include "ui/slider.h"

namespace ui {

class VNSlider : public Slider {
public:
    static constexpr double kBand = 10;

    using Slider::Slider;

    // The thumb rectangle last computed.
    Rect lastBounds() const { return lastBounds_; }

    Rect thumbRect(const Rect& bounds, const Rect& track, double value) const override;
    // What the slider's hit test answers; a point in the band also moves the
    // thumb there, and when the hit lands elsewhere reports the change as a
    // finished touch (value changed, then touch up inside).
    View* hitTest(Point point, const Event* event = nullptr) override;

private:
    mutable Rect lastBounds_;
};

}  // namespace ui
