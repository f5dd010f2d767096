// A label of several lines that shrinks its font, one point at a time, until
// its text fits the label's box and no single word is wider than the label;
// optionally its height follows the text so that the text starts at the top.
// The calculate page describes each parameter with one (two lines, shrinking
// on).
//
//   auto label = std::make_shared<QMLabel>(ui::Rect(10, 0, 190, 20));
//   label->setNumberOfLines(2);
//   label->setAdjustsFontSizeToFitWidth(true);
//   label->setMinimumFontSize(12);
//   label->setFont(ui::Font::system(15));
//   label->setText(description);
//
// Every fit starts from the font size the label had at its first setText, so
// a shorter text after a long one grows back. ui::Label::setText and
// View::setFrame are not virtual: QMLabel refits in its own setText and when
// its bounds change size, so call setText through a QMLabel.
#pragma once

#include <string>

#include "ui/label.h"

class QMLabel : public ui::Label {
public:
    explicit QMLabel(const ui::Rect& frame = ui::Rect());

    // Shows the text, records the label's size as the box to fit, and refits.
    void setText(std::string text);

    // The largest size, in whole-point steps down from `font`'s size, at which
    // the text fits `box`: first by the height of the wrapped text, then by
    // the width of each word. Steps are taken only while the size is above the
    // minimum font size.
    double fontSizeWithFont(const ui::Font& font, ui::Size box) const;

    // Gives the label the height of its text, keeping position and width.
    void verticalAlignTop();
    bool alignTextOnTop() const { return alignTextOnTop_; }
    // Switches top alignment on, whatever the argument.
    void setAlignTextOnTop(bool on);

    double originalPointSize() const { return originalPointSize_; }
    ui::Size originalSize() const { return originalSize_; }

protected:
    void boundsSizeDidChange(ui::Size oldSize) override;

private:
    double originalPointSize_ = 0;
    ui::Size originalSize_{0, 0};
    bool alignTextOnTop_ = false;
};
