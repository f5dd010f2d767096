// Editable text of several lines that scrolls when it grows. Typing,
// insertText and paste are user edits: the delegate may refuse them
// (shouldChangeTextInRange), then hears textViewDidChange, and
// UITextViewTextDidChangeNotification is posted. Setting the text from code
// is not a user edit.
//
//   auto view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 300, 120));
//   view->setInputView(std::make_shared<ui::View>());   // no system keyboard
//   view->becomeFirstResponder();
//   view->insertText("12.5");
//
// cut, copy and paste are virtual so that a subclass can route them
// elsewhere.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/run_loop.h"
#include "ui/scroll_view.h"
#include "ui/text_input.h"

namespace ui {

class TextView;
namespace text_editing {
struct WrapCache;
}

inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView& view) {
        (void)view;
        return true;
    }
    virtual void textViewDidBeginEditing(TextView& view) { (void)view; }
    virtual bool textViewShouldEndEditing(TextView& view) {
        (void)view;
        return true;
    }
    virtual void textViewDidEndEditing(TextView& view) { (void)view; }
    virtual bool shouldChangeTextInRange(TextView& view, TextRange range, const std::string& replacement) {
        (void)view, (void)range, (void)replacement;
        return true;
    }
    virtual void textViewDidChange(TextView& view) { (void)view; }
    virtual void textViewDidChangeSelection(TextView& view) { (void)view; }
};

class TextView : public ScrollView, public EditableTextInput {
public:
    static constexpr double kPadding = 8;

    explicit TextView(const Rect& frame = Rect());
    ~TextView() override;

    TextViewDelegate* delegate() const { return textDelegate_; }
    void setDelegate(TextViewDelegate* delegate);

    const std::string& text() const { return text_; }
    std::string accessibilityValue() const override { return text_; }
    void setText(std::string text);
    // Replaces characters [range) with `replacement` from code (not a user
    // edit: no delegate calls); only the paragraphs it touches are laid out
    // again, so a key in a long text costs what its paragraph costs. The
    // selection is left to the caller.
    void replaceText(TextRange range, std::string_view replacement);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    size_t length() const;
    void scrollRangeToVisible(TextRange range);

    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.empty(); }
    bool keyDown(const KeyPress& key) override;
    virtual void cut();
    virtual void copy();
    virtual void paste();
    void selectAll();

    // Where the caret is, in content coordinates (top of its line).
    Rect caretRect() const;

    void layoutSubviews() override;
    void touchesEnded(const TouchList& touches, const Event& event) override;

protected:
    void boundsSizeDidChange(Size oldSize) override;
    void contentOffsetDidChange() override;
    void willMoveToWindow(Window* newWindow) override;

private:
    class TextContent;
    bool replace(TextRange range, const std::string& replacement);
    void drawContent(gfx::Context& ctx, const Rect& dirty);
    void relayout();
    void placeContent();
    void endEditing();
    void startBlinking();
    void stopBlinking();
    size_t indexAt(Point contentPoint) const;
    double xOf(size_t line, size_t index) const;
    double lineLeft(size_t line) const;
    double lineHeight() const;
    void moveVertically(int lines);

    TextViewDelegate* textDelegate_ = nullptr;
    std::string text_;
    Font font_ = Font::system(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    TextRange selection_;
    bool editing_ = false;
    bool caretOn_ = false;
    foundation::TimerId blink_ = 0;
    struct LineInfo {
        size_t start = 0, end = 0;
        // Where the line starts and ends in the text's bytes: a line is
        // measured and drawn without walking the text from its start.
        size_t startByte = 0, endByte = 0;
    };
    // The line holding character `index` (the last line for the end).
    size_t lineContaining(size_t index) const;
    // Characters [line.start, to) of a line, to clamped to the line.
    std::string_view lineText(const LineInfo& line, size_t to) const;
    std::vector<LineInfo> lines_;
    // Paragraphs already broken into lines: an edit re-measures only its own.
    std::unique_ptr<text_editing::WrapCache> wrapCache_;
    std::shared_ptr<TextContent> content_;
};

}  // namespace ui
