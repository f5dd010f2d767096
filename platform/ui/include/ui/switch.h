// The on/off switch: a rounded track with "ON" and "OFF" (in the user's
// language) and a knob. A tap
// flips it; dragging the knob sets it where the knob is let go. Either way
// "value changed" is sent when the value changed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ui/control.h"

namespace ui {

class Switch : public Control {
public:
    static constexpr Size kSize{79, 27};

    // The size is always kSize; only the frame's origin is used.
    explicit Switch(const Rect& frame = Rect());

    bool isOn() const { return on_; }
    std::string accessibilityValue() const override { return on_ ? "on" : "off"; }
    void setOn(bool on, bool animated = false);
    // The words on the track, for this switch alone. Unless set, every
    // switch shows the words the shell gives in the user's language (read
    // when drawn, so a switch of language shows at the next frame), else
    // "ON" and "OFF".
    void setWords(std::string onWord, std::string offWord);
    using LanguageWords = std::function<std::pair<std::string, std::string>()>;
    static void setLanguageWords(LanguageWords words);
    // The words the track shows now: on, then off.
    std::pair<std::string, std::string> shownWords() const;
    // Where the knob is, 0 (off) to 1 (on), including while it slides.
    double knobPosition() const { return position_; }

    Size sizeThatFits(Size size) const override { (void)size; return kSize; }
    void draw(gfx::Context& ctx, const Rect& dirty) override;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event& event) override;
    void cancelTracking(const Event& event) override;

private:
    void slideTo(double position, bool animated);

    std::optional<std::pair<std::string, std::string>> ownWords_;
    bool on_ = false;
    double position_ = 0;
    double touchStartX_ = 0;
    double positionAtTouch_ = 0;
    bool dragged_ = false;
};

}  // namespace ui
