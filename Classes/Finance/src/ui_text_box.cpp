#include "finance/ui_text_box.h"

#include <algorithm>

#include "foundation/image.h"
#include "ui/image_loading.h"


namespace {
// The plate behind a value the next digit replaces: a class of its own, so
// that a view tree names it for what it is.
class ValuePlate : public ui::View {
public:
    using ui::View::View;
};
}  // namespace

namespace {

// A desktop's selection blue: the box's blue text on it stays above 4.5:1.
const ui::Color kSelectionColor = ui::Color::rgb255(179, 215, 255);
// The plate reaches this far past the drawn text on each side.
constexpr double kSelectionMargin = 2;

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
    selection_ = std::make_shared<ValuePlate>(ui::Rect(0, 0, 0, 0));
    selection_->setBackgroundColor(kSelectionColor);
    selection_->setHidden(true);
    selection_->setUserInteractionEnabled(false);
    addSubview(selection_);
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
    placeSelection();
}

void UITextBox::setText(const std::string& text) {
    label_->setText(text);
    placeSelection();
}

void UITextBox::setValueHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    placeSelection();
}

// The plate covers the value as the label draws it (right-aligned, at the
// size it shrank to), never past the label.
void UITextBox::placeSelection() {
    const ui::Label::DisplayLayout shown = label_->displayLayout();
    const ui::Rect field = label_->frame();
    const double width = std::min(shown.block.size.width + 2 * kSelectionMargin, field.width() + kSelectionMargin);
    const double height = shown.block.size.height;
    selection_->setFrame({field.maxX() + kSelectionMargin - width, field.y() + shown.textRect.y(), width, height});
    selection_->setHidden(!highlighted_ || label_->text().empty());
}

void UITextBox::setFocus() {
    focused_ = true;
    label_->setTextColor(ui::Color(0, 0, 1, 1));
    imgvBkrg_->setImage(boxPicture(true));
    if (delegate_) delegate_->selectTextBox(this);
}

void UITextBox::killFocus() {
    focused_ = false;
    setValueHighlighted(false);
    imgvBkrg_->setImage(boxPicture(false));
    label_->setTextColor(ui::Color::black());
}
