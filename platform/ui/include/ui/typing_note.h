// The line over a pad that says why a typed key was not taken. A refusal
// holds back the keys typed after it until the user takes it back
// (Backspace), clears (Escape) or taps the pad, so that what follows a
// refused key is never read as if it had not been typed; a note says why a
// key that was taken changed nothing, and holds nothing back.
//
//   auto line = std::make_shared<ui::TypingNote>();
//   line->placeAbove(*pad);
//   line->refuse("\u201Cs\u201D is no key of this page", "Backspace takes it back");
//   if (line->isHolding()) ...;   // the next typed key is refused too
//   line->end();                   // Backspace, Escape, a tap
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/label.h"

namespace ui {

class TypingNote : public Label {
public:
    TypingNote();

    // Shows `reason` with `goOn` (how to go on) under it; later keys are held.
    void refuse(const std::string& reason, const std::string& goOn);
    // Shows `text` until the next key; nothing is held.
    void note(const std::string& text);
    bool isHolding() const { return !reason_.empty(); }
    bool isNoting() const { return noting_; }
    const std::string& reason() const { return reason_; }
    // A note goes (a refusal stays).
    void endNote();
    // Whatever shows goes, and the held keys are let go.
    void end();
    // Laid just above `pad`, in front of what its parent shows there, as
    // tall as its words need and clear of every control that takes taps:
    // the keys stay pressable while it shows (a tap on the pad is one way
    // to go on). Placed again each time it shows, as its words change.
    void placeAbove(View& pad);

    // The frame in `parent` that a note of `height` takes above
    // `padFrame`: its bottom on the pad's top, raised over any control
    // it would cover (`controls`, in the parent's points); at the parent's
    // top when no clear place is left.
    static Rect placeFor(const Rect& padFrame, double height, const std::vector<Rect>& controls);

    // The dump names it by its class; its words are its label.
    std::string accessibilityLabel() const override { return text(); }

private:
    void show(const std::string& text);
    void place();

    std::weak_ptr<View> pad_;

    std::string reason_;
    bool noting_ = false;
};

}  // namespace ui
