/*
 * Draws a dark rounded box with a spinner, a message and a note for refused keys. The box starts
 * transparent; show and hide fade its alpha and start or stop the spinner, without removing the
 * view. The note stays hidden until refuseTypedKey has words for it, and keyNote reads it back.
 */
#include "ui/wait_indicator_view.h"

#include <algorithm>

#include "ui/screen.h"

namespace ui {

WaitIndicatorView::WaitIndicatorView(const Rect& frame) : View(frame) {
    setOpaque(false);
    setBackgroundColor(Color::clear());
    // Keeps the starting alpha from being animated when the box is built inside an animation
    // block.
    View::performWithoutAnimation([&] { setAlpha(0); });
    Rect b = bounds();
    double s = Screen::main().idiom() == UserInterfaceIdiom::Pad ? 80 : 50;
    indicator_ = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    // Spinner and message, each s high, are centred as one stack: in a 200 by 200 box with s 50,
    // the spinner sits at y 50 and the message at y 100.
    indicator_->setFrame(Rect((b.width() - s) / 2, (b.height() - 2 * s) / 2, s, s));
    indicator_->setTag(kIndicatorTag);
    addSubview(indicator_);
    // Two lines, broken between words, so the whole text shows in the box.
    label_ = std::make_shared<Label>(Rect(8, s + indicator_->frame().y(), b.width() - 16, s));
    label_->setNumberOfLines(2);
    label_->setLineBreakMode(LineBreakMode::WordWrap);
    label_->setTextColor(Color::whiteColor());
    label_->setBackgroundColor(Color::clear());
    label_->setOpaque(false);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setMinimumFontSize(14);
    label_->setTextAlignment(TextAlignment::Center);
    addSubview(label_);
    // Under the text, in the room the box keeps below it: the words a
    // refused key brings.
    const double noteTop = label_->frame().maxY();
    // In that box the note starts at y 150 and is 44 high; a box too short for it gets height 0,
    // not a negative one.
    keyNoteLabel_ = std::make_shared<Label>(Rect(8, noteTop, b.width() - 16, std::max(0.0, b.height() - noteTop - 6)));
    keyNoteLabel_->setNumberOfLines(0);
    keyNoteLabel_->setLineBreakMode(LineBreakMode::WordWrap);
    keyNoteLabel_->setFont(Font::italicSystem(13));
    keyNoteLabel_->setTextColor(Color::whiteColor());
    keyNoteLabel_->setBackgroundColor(Color::clear());
    keyNoteLabel_->setOpaque(false);
    keyNoteLabel_->setAdjustsFontSizeToFitWidth(true);
    keyNoteLabel_->setMinimumFontSize(10);
    keyNoteLabel_->setTextAlignment(TextAlignment::Center);
    keyNoteLabel_->setHidden(true);
    addSubview(keyNoteLabel_);
}

void WaitIndicatorView::refuseTypedKey() {
    keyNoteLabel_->setText(keyNoteWords_);
    keyNoteLabel_->setHidden(keyNoteWords_.empty());
}

std::string WaitIndicatorView::keyNote() const {
    return keyNoteLabel_->isHidden() ? std::string() : keyNoteLabel_->text();
}

void WaitIndicatorView::show(const std::string& text) {
    label_->setText(text);
    indicator_->startAnimating();
    View::animate(kShowSeconds, [this] { setAlpha(1); });
}

void WaitIndicatorView::hide() {
    indicator_->stopAnimating();
    View::animate(kHideSeconds, [this] { setAlpha(0); });
}

void WaitIndicatorView::draw(gfx::Context& ctx, const Rect&) {
    Rect b = bounds();
    // The translucent fill and round corners need the clear, non-opaque background set in the
    // constructor.
    ctx.setFillColor(Color(0, 0, 0, 0.7));
    ctx.addRoundedRect(Rect(b.x(), b.y(), b.width() - 2, b.height()), 8);
    ctx.fillPath();
}

}  // namespace ui
