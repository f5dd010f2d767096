// A horizontal slider: a track and a thumb the finger drags between
// minimumValue and maximumValue. Only a touch on the thumb moves it; while
// it moves "value changed" is sent (continuously, or once on release).
// Subclasses may widen or move the thumb's area by overriding thumbRect.
#pragma once

#include <map>

#include "ui/control.h"

namespace ui {

class Slider : public Control {
public:
    explicit Slider(const Rect& frame = Rect());

    double value() const { return value_; }
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double v);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    void setThumbImage(const Image& image, unsigned state);
    Image thumbImageForState(unsigned state) const;
    // Stretched along the track left and right of the thumb.
    void setMinimumTrackImage(const Image& image, unsigned state);
    void setMaximumTrackImage(const Image& image, unsigned state);

    virtual Rect trackRect(const Rect& bounds) const;
    // Where the thumb is drawn and where a touch picks it up.
    virtual Rect thumbRect(const Rect& bounds, const Rect& track, double value) const;

    Size sizeThatFits(Size size) const override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event& event) override;

private:
    Image pick(const std::map<unsigned, Image>& images, unsigned state) const;
    double valueForX(double x) const;

    double value_ = 0;
    double shownValue_ = 0;  // differs from value_ while an animated change runs
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    double grabOffset_ = 0;
    std::map<unsigned, Image> thumbs_, minTracks_, maxTracks_;
};

}  // namespace ui
