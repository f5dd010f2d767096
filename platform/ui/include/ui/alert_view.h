// A message over a dimmed screen with one or more buttons. show() returns
// at once; the alert keeps itself on screen (and alive) until a button is
// tapped, then tells its delegate which.
//
//   auto alert = std::make_shared<ui::AlertView>("Modules Setting", message, this, "Remind me later",
//                                                std::vector<std::string>{"Go to [Settings]", "Don't show this again"});
//   alert->setTag(7);
//   alert->show();                    // the caller may drop its reference
//   ... clickedButtonAtIndex(alert, 1), later didDismissWithButtonIndex(alert, 1)
//
// The cancel button, when there is one, has index 0; the other buttons
// follow in the order given, then those added with addButtonWithTitle. The
// cancel is a question's way out, the answer that changes nothing ("No",
// "Cancel", "Keep editing"): Return, Escape and the window's close answer it,
// so a question never puts its action ("Yes", "Delete") there.
// Two buttons whose titles show whole on half the panel sit side by side
// (cancel on the left); otherwise they stack, cancel last. A second alert shown on top hides the first
// until it is dismissed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
public:
    // A delegate that goes away is forgotten by every alert that knew it.
    virtual ~AlertViewDelegate();
    virtual void clickedButtonAtIndex(AlertView& alert, int index) { (void)alert, (void)index; }
    virtual void willDismissWithButtonIndex(AlertView& alert, int index) { (void)alert, (void)index; }
    virtual void didDismissWithButtonIndex(AlertView& alert, int index) { (void)alert, (void)index; }
};

class AlertView : public View {
public:
    static constexpr double kWidth = 284;
    static constexpr double kButtonHeight = 43;
    static constexpr double kShowDuration = 0.2;
    static constexpr double kDismissDuration = 0.2;

    AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& message() const { return message_; }
    void setMessage(std::string message);
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }

    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;
    // The button Return and Escape press: the only one, else the cancel
    // (the answer that changes nothing); -1 when the user must tap one.
    int keyButtonIndex() const;

    // A key typed while the alert is in front that is none of its
    // shortcuts: the alert says under its message how to answer it, so the
    // key is never lost without a word. The words stay until it goes.
    void refuseTypedKey();
    const std::string& keyNote() const { return keyNote_; }
    // The sentence a refused key shows, given the title of the button the
    // keys press (none when only a tap answers). The shell gives it in the
    // user's language; English until then.
    using KeyNoteWords = std::function<std::string(const std::optional<std::string>& keyButton)>;
    static void setKeyNoteWords(KeyNoteWords words);
    static std::string englishKeyNote(const std::optional<std::string>& keyButton);

    // Shows the alert over the key window; nothing happens without one or
    // when it already shows.
    void show();
    bool isVisible() const { return visible_; }
    // Puts the alert away as if that button were tapped, without telling
    // the delegate of a click.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // Runs once, with the dismissing button's index, when the alert has
    // gone; attaching it replaces the delegate.
    void setCompletionBlock(std::function<void(int buttonIndex)> completion);
    bool hasCompletionBlock() const { return static_cast<bool>(completion_); }

    // ---- for tests and hosts ----
    // The alert in front, if any.
    static AlertView* visibleAlert();
    // What a tap on button `index` does: the delegate hears the click, then
    // the alert goes. False for an index out of range.
    bool pressButtonAtIndex(int index);
    // The button's view while shown.
    View* buttonView(int index) const;

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    Size sizeThatFits(Size size) const override;

private:
    struct Entry {
        std::string title;
        std::shared_ptr<Button> view;
    };
    void buildButtons();
    bool sideBySide() const;
    void dismiss(int index, bool animated, bool clicked);
    void finishDismiss(int index);

    std::string title_, message_;
    AlertViewDelegate* delegate_ = nullptr;
    std::vector<Entry> buttons_;
    int cancelIndex_ = -1;
    std::shared_ptr<Label> titleLabel_, messageLabel_, keyNoteLabel_;
    std::string keyNote_;
    // The dimming layer that holds this panel while shown; the window owns it.
    std::weak_ptr<View> overlay_;
    bool visible_ = false;
    bool dismissing_ = false;
    std::function<void(int)> completion_;

    friend class AlertViewDelegate;
};

}  // namespace ui
