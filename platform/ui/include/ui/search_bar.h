// A search field on a bar, with an optional Cancel button. The delegate
// hears every change of the text the user makes, including the clear
// control emptying it, and the keyboard's search key.
//
//   auto bar = std::make_shared<ui::SearchBar>(ui::Rect(40, 0, 240, 44));
//   bar->setBarStyle(ui::BarStyle::Black);
//   bar->setAutocorrectionType(ui::TextAutocorrectionType::No);
//   bar->setDelegate(this);     // textDidChange, searchButtonClicked, ...
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/bar_button_item.h"
#include "ui/text_field.h"

namespace ui {

// The delegate below takes the bar by reference before the class is defined, so the name has to be
// declared first.
class SearchBar;
// Declared by name alone because the header just holds a shared_ptr to it; code that calls its
// members, or converts it to View, needs the full definition.
class BarButtonView;

// No method is pure, so a delegate overrides just what it needs: the questions answer true by
// default and the notices do nothing.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar& bar) {
        (void)bar;
        return true;
    }
    virtual void searchBarTextDidBeginEditing(SearchBar& bar) { (void)bar; }
    virtual bool searchBarShouldEndEditing(SearchBar& bar) {
        (void)bar;
        return true;
    }
    virtual void searchBarTextDidEndEditing(SearchBar& bar) { (void)bar; }
    virtual bool shouldChangeTextInRange(SearchBar& bar, TextRange range, const std::string& replacement) {
        (void)bar, (void)range, (void)replacement;
        return true;
    }
    virtual void textDidChange(SearchBar& bar, const std::string& text) { (void)bar, (void)text; }
    virtual void searchButtonClicked(SearchBar& bar) { (void)bar; }
    virtual void cancelButtonClicked(SearchBar& bar) { (void)bar; }
};

// TextFieldDelegate is a private base: the bar's own members can pass the bar as a field's
// delegate, but outside code cannot convert it to one.
class SearchBar : public View, private TextFieldDelegate {
public:
    static constexpr double kHeight = 44;

    explicit SearchBar(const Rect& frame = Rect(0, 0, 320, kHeight));
    ~SearchBar() override;

    SearchBarDelegate* delegate() const { return delegate_; }
    // Stores a bare pointer and takes no ownership, so the delegate must outlive the bar or be
    // cleared with nullptr first.
    void setDelegate(SearchBarDelegate* delegate) { delegate_ = delegate; }

    // Gives a reference, not a copy; copy the string to keep it past a later change or the bar's
    // own life.
    const std::string& text() const;
    // From code: the delegate is not told.
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string placeholder);
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(std::optional<Color> tint);
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows, bool animated = false);

    void setAutocorrectionType(TextAutocorrectionType type);
    void setAutocapitalizationType(TextAutocapitalizationType type);
    void setKeyboardType(KeyboardType type);

    // Editing happens in the field.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const;

    TextField* searchField() const;
    View* cancelButton() const;

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    Size sizeThatFits(Size size) const override;

    // The field reports the user's edits here.
    void fieldTextChanged();

private:
    // These overrides are private here yet still reachable through a TextFieldDelegate reference,
    // since access is checked against the static type.
    bool textFieldShouldBeginEditing(TextField& field) override;
    void textFieldDidBeginEditing(TextField& field) override;
    bool textFieldShouldEndEditing(TextField& field) override;
    void textFieldDidEndEditing(TextField& field) override;
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(TextField& field) override;

    // Null until setDelegate is called, so a call through it needs a check first.
    SearchBarDelegate* delegate_ = nullptr;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<BarButtonView> cancel_;
    BarStyle barStyle_ = BarStyle::Default;
    // Empty means no tint was set, which stays distinct from every real colour, black included.
    std::optional<Color> tint_;
    bool showsCancel_ = false;
};

}  // namespace ui
