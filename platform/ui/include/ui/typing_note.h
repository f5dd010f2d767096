// The line over a pad that says why a typed key was not taken. A refusal
// holds back the keys typed after it until the user takes it back
// (Backspace), clears (Escape) or taps the pad, so that what follows a
// refused key is never read as if it had not been typed; a note says why a
// key that was taken changed nothing, and holds nothing back.
//
//   auto line = std::make_shared<ui::TypingNote>();
//   pad->addSubview(line);
//   line->refuse("\u201Cs\u201D is no key of this page", "Backspace takes it back");
//   if (line->isHolding()) ...;   // the next typed key is refused too
//   line->end();                   // Backspace, Escape, a tap
#pragma once

#include <string>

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
    // Laid over the top of `pad`'s bounds, in front of its keys.
    void placeOver(View& pad);

    // The dump names it by its class; its words are its label.
    std::string accessibilityLabel() const override { return text(); }

private:
    void show(const std::string& text);

    std::string reason_;
    bool noting_ = false;
};

}  // namespace ui
