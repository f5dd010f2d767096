// The number box of the finance forms: an LED-style picture behind a
// right-aligned label. A tap focuses the box (the lit picture and blue
// text) and tells the delegate, which unfocuses the others. A value the next
// digit types over shows on a selection plate, as a desktop field shows its
// selected text.
#pragma once

#include <memory>
#include <string>

#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/view.h"

class UITextBox;

class UITextBoxDelegate {
public:
    virtual ~UITextBoxDelegate() = default;
    virtual void selectTextBox(UITextBox* box) { (void)box; }
};

class UITextBox : public ui::View {
public:
    explicit UITextBox(const ui::Rect& frame);

    void setDelegate(UITextBoxDelegate* delegate) { delegate_ = delegate; }
    UITextBoxDelegate* delegate() const { return delegate_; }

    void setFocus();
    void killFocus();
    bool isFocused() const { return focused_; }

    std::string getText() const { return label_->text(); }
    void setText(const std::string& text);

    // Whether the value shows on the selection plate (the form says: the
    // next digit replaces it); killFocus ends it.
    void setValueHighlighted(bool highlighted);
    bool isValueHighlighted() const { return highlighted_; }
    // The plate behind the value (hidden unless highlighted).
    ui::View* selectionPlate() const { return selection_.get(); }
    ui::Label* label() const { return label_.get(); }

    void layoutSubviews() override;

private:
    void placeSelection();

    std::shared_ptr<ui::ImageView> imgvBkrg_;
    std::shared_ptr<ui::View> selection_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::Button> tapArea_;
    UITextBoxDelegate* delegate_ = nullptr;  // not owned
    bool focused_ = false;
    bool highlighted_ = false;
};
