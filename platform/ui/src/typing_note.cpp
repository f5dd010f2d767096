#include "ui/typing_note.h"

namespace ui {

TypingNote::TypingNote() {
    // It takes no touches: the keys under it still work.
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::rgb255(120, 40, 0));
    setTextColor(Color::whiteColor());
    setFont(Font::boldSystem(12));
    setNumberOfLines(0);
    setTextAlignment(TextAlignment::Center);
    setHidden(true);
}

void TypingNote::refuse(const std::string& reason, const std::string& goOn) {
    noting_ = false;
    reason_ = reason;
    show(goOn.empty() ? reason : reason + "\n" + goOn);
}

void TypingNote::note(const std::string& text) {
    if (isHolding()) return;
    noting_ = true;
    show(text);
}

void TypingNote::endNote() {
    if (!noting_) return;
    noting_ = false;
    setHidden(true);
}

void TypingNote::end() {
    noting_ = false;
    reason_.clear();
    setHidden(true);
}

void TypingNote::placeOver(View& pad) {
    // Over the pad's top row, where the eye is after the display.
    setFrame(Rect(0, 0, pad.bounds().width(), 44));
    if (superview() != &pad) pad.addSubview(shared_from_this());
    pad.bringSubviewToFront(this);
}

void TypingNote::show(const std::string& text) {
    setText(text);
    if (View* pad = superview()) placeOver(*pad);
    setHidden(false);
}

}  // namespace ui
