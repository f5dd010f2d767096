#include "screens/ui_image_control.h"

UIImageControl::UIImageControl(const ui::Rect& frame) : ui::Button(frame, ui::ButtonType::Custom) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setUserInteractionEnabled(true);
}

void UIImageControl::setImage(const ui::Image& picture) {
    image_ = picture;
    ui::Button::setImage(picture, ui::kControlStateNormal);
}

void UIImageControl::addTarget(const void* target, ImageAction action) {
    // One binding per control: a new pair replaces the old one, so a row that
    // is reused never calls two owners.
    if (target_ != nullptr) ui::Control::removeTarget(target_, ui::kControlEventTouchUpInside);
    target_ = target;
    action_ = std::move(action);
    if (!hasImageAction()) return;
    // Delivered by the control's tracking at lift inside only: no delivery at
    // touch-down, none for a touch that slides off or is cancelled.
    ui::Control::addTarget(
        target_,
        [this](ui::Control&, const ui::Event*) {
            if (hasImageAction()) action_(*this);
        },
        ui::kControlEventTouchUpInside);
}
