// A button that shows one picture and calls one action on its target: the
// radio buttons, check boxes and accessories of the formula rows, and the
// type icon of the list rows.
//
//   auto box = std::make_shared<UIImageControl>(ui::Rect(0, 5, 30, 30));
//   box->setImage(checkedPicture);
//   box->addTarget(this, [this](UIImageControl& c) { toggleCheck(c); });
//
// The action is delivered once per tap, when the finger lifts inside the
// control; a touch that slides off the control does nothing. Owners flip a
// check box or open a list on every call, so a second delivery per tap (at
// touch-down as well as at lift) would undo or repeat what the tap did.
#pragma once

#include <functional>

#include "ui/button.h"

class UIImageControl : public ui::Button {
public:
    using ImageAction = std::function<void(UIImageControl& sender)>;

    explicit UIImageControl(const ui::Rect& frame = ui::Rect());

    // The picture shown in the normal state; a null image shows nothing.
    void setImage(const ui::Image& picture);
    const ui::Image& image() const { return image_; }

    // Stores the target (not owned; it must outlive the control or set a new
    // pair) and the action, replacing any earlier pair.
    void addTarget(const void* target, ImageAction action);
    const void* m_Target() const { return target_; }
    bool hasImageAction() const { return target_ != nullptr && static_cast<bool>(action_); }

    using ui::Button::addTarget;
    using ui::Button::setImage;

private:
    const void* target_ = nullptr;
    ImageAction action_;
    ui::Image image_;
};
