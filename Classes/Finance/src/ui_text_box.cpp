#include "finance/ui_text_box.h"

#include "foundation/image.h"
#include "ui/image_loading.h"

namespace {

ui::Image boxPicture(bool focused) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(focused ? "images/Financial/Finance_led_focus.png"
                                                                       : "images/Financial/Finance_led.png"));
}

}  // namespace

UITextBox::UITextBox(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    imgvBkrg_ = std::make_shared<ui::ImageView>(ui::Rect(0, 0, frame.width(), frame.height()));
    imgvBkrg_->setBackgroundColor(std::nullopt);
    imgvBkrg_->setImage(boxPicture(false));
    addSubview(imgvBkrg_);
    label_ = std::make_shared<ui::Label>(ui::Rect(10, 0, frame.width() - 20, frame.height()));
    label_->setBackgroundColor(std::nullopt);
    label_->setOpaque(false);
    label_->setTextColor(ui::Color::black());
    label_->setFont(gfx::Font::system(20));
    label_->setTextAlignment(ui::TextAlignment::Right);
    // Fifteen digits with their separators still fit the box.
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setMinimumFontSize(11);
    label_->setText("0");
    addSubview(label_);
    tapArea_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(0, 0, frame.width(), frame.height()));
    tapArea_->addTarget(this, [this](ui::Control&, const ui::Event*) { setFocus(); },
                        ui::kControlEventTouchUpInside);
    addSubview(tapArea_);
}

void UITextBox::layoutSubviews() {
    const ui::Rect b = bounds();
    imgvBkrg_->setFrame(b);
    label_->setFrame({10, 0, b.width() - 20, b.height()});
    tapArea_->setFrame(b);
}

void UITextBox::setFocus() {
    focused_ = true;
    label_->setTextColor(ui::Color(0, 0, 1, 1));
    imgvBkrg_->setImage(boxPicture(true));
    if (delegate_) delegate_->selectTextBox(this);
}

void UITextBox::killFocus() {
    focused_ = false;
    imgvBkrg_->setImage(boxPicture(false));
    label_->setTextColor(ui::Color::black());
}
