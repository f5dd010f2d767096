// A one-line editable text. A tap starts editing (the keyboard shows); text
// typed on the keyboard or the desktop, pasted or cleared is a user edit:
// the delegate may refuse it (shouldChangeCharactersInRange; a paste comes
// as one replacement), and afterwards UITextFieldTextDidChangeNotification
// is posted with the field as its object. Setting the text from code is
// not a user edit and posts nothing.
//
//   auto field = std::make_shared<ui::TextField>(ui::Rect(15, 2, 295, 36));
//   field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
//   field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
//   field->setReturnKeyType(ui::ReturnKeyType::Done);
//   field->setDelegate(this);          // textFieldShouldReturn, ...
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/run_loop.h"
#include "ui/control.h"
#include "ui/text_input.h"

namespace ui {

class TextField;
class Button;

inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) {
        (void)field;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual bool textFieldShouldEndEditing(TextField& field) {
        (void)field;
        return true;
    }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
    // `range` of the current text is to become `replacement`.
    virtual bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) {
        (void)field, (void)range, (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field) {
        (void)field;
        return true;
    }
    // The return key; the field stays first responder unless told otherwise.
    virtual bool textFieldShouldReturn(TextField& field) {
        (void)field;
        return true;
    }
};

class TextField : public Control, public EditableTextInput {
public:
    static constexpr double kCaretBlink = 0.5;

    explicit TextField(const Rect& frame = Rect());
    ~TextField() override;

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    // ---- text ----
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    std::string accessibilityLabel() const override { return placeholder_; }
    std::string accessibilityValue() const override { return text_; }
    void setPlaceholder(std::string placeholder);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    size_t length() const;

    // ---- look ----
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    // Stretched behind the text when set (the border style is then not drawn).
    void setBackgroundImage(const Image& image);
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    View* rightView() const { return rightView_.get(); }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

    // ---- keyboard ----
    // The other keyboard settings come from EditableTextInput.
    void setEnablesReturnKeyAutomatically(bool on) { traits_.enablesReturnKeyAutomatically = on; }

    // ---- editing ----
    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.empty(); }
    bool keyDown(const KeyPress& key) override;
    // Edit-menu actions on the selection, as the user would use them.
    virtual void cut();
    virtual void copy();
    virtual void paste();
    void selectAll();
    // The clear button's action.
    void clearText();
    // The clear button while shown (for tests and hosts).
    View* clearButton() const;

    // Where the text and the placeholder are drawn.
    virtual Rect textRect(const Rect& bounds) const;
    Point caretPosition() const;

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;

protected:
    // A user edit changed the text; posts the text-did-change notification.
    virtual void textDidChangeByUser();
    void willMoveToWindow(Window* newWindow) override;

private:
    // A user edit: asks the delegate, applies, tells observers.
    bool replace(TextRange range, const std::string& replacement);
    void endEditing();
    void startBlinking();
    void stopBlinking();
    bool shows(TextFieldViewMode mode) const;
    double textOrigin(const Rect& rect, double textWidth) const;
    size_t indexAtX(double x) const;
    double xOfIndex(size_t index) const;

    TextFieldDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeholder_;
    Font font_ = Font::system(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextRange selection_;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    Image background_;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    std::shared_ptr<Button> clearButton_;
    bool clearsOnBeginEditing_ = false;
    bool editing_ = false;
    bool caretOn_ = false;
    double scroll_ = 0;  // how far long text is shifted left to keep the caret in sight
    foundation::TimerId blink_ = 0;
};

}  // namespace ui
