#include "ui/wait_indicator_view.h"

#include "ui/screen.h"

namespace ui {

WaitIndicatorView::WaitIndicatorView(const Rect& frame) : View(frame) {
    setOpaque(false);
    setBackgroundColor(Color::clear());
    View::performWithoutAnimation([&] { setAlpha(0); });
    Rect b = bounds();
    double s = Screen::main().idiom() == UserInterfaceIdiom::Pad ? 80 : 50;
    indicator_ = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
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
    ctx.setFillColor(Color(0, 0, 0, 0.7));
    ctx.addRoundedRect(Rect(b.x(), b.y(), b.width() - 2, b.height()), 8);
    ctx.fillPath();
}

}  // namespace ui
