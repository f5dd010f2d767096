// What the three full-screen finance forms share: the background, a black
// bar with the back button and the title, number boxes of which one takes
// the typed keys, the number pad (keyboard entry 24), the box texts kept in
// the display form of the output mode, and closing back to the page.
//
// A form lies on the application window above the pager. Subclasses build
// their boxes, captions and buttons in initViews, read and write their file,
// and act on the pad's calculate key.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/ui_text_box.h"
#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "keyboard/zr_keyboard.h"
#include "ui/image_view.h"
#include "ui/navigation_bar.h"
#include "ui/view.h"

class FinanceFormView : public ui::View, public UITextBoxDelegate, public ZRKeyboardDelegate {
public:
    explicit FinanceFormView(const ui::Rect& frame);
    ~FinanceFormView() override;

    // Builds the controls; boxes that exist already are kept.
    virtual void initViews() = 0;
    // Re-reads the title and captions.
    virtual void updateLanguage() = 0;
    // Rebuilds the controls for a new skin.
    virtual void updateSkin();
    // Regroups the boxes when the output mode changed (only while on screen).
    virtual void updateSettingChanges();
    // Keeps the form's values on disk (handed to the disk worker; nothing
    // is written when they are what was kept last, or what the form showed
    // as it opened).
    virtual void saveData() = 0;
    virtual void loadData() = 0;
    // The form's values as its file keeps them.
    virtual std::vector<std::string> formStrings() = 0;
    // A value of the form changed (a key, a result, a choice): kept at once,
    // so that an end without a quit or a close finds it.
    void keepChange() { saveData(); }
    // The back button: saves, leaves the window with a reveal to the bottom.
    virtual void goBackView();
    void refreshKeyboard();
    // Runs after the form has left the window (the page takes the keys back).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    // ---- desktop keys: typed keys go to the pad, Escape goes back ----
    bool canBecomeFirstResponder() const override { return true; }
    bool hasText() const override { return true; }
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool keyDown(const ui::KeyPress& key) override;
    // Escape: closes what is on top (the form, or its result).
    virtual void escape() { goBackView(); }
    // Alt+Left, the desktop's back key: what the back control does.
    bool handleAction(std::string_view action, ui::Control* sender) override;

    // ---- typing ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // A typed "-" (or the desktop's minus sign) is the pad's sign key.
    bool takesTypedCode(ZRKeyboard* keyboard, int keyCode) override;
    std::string whyTypedCodeChangedNothing(ZRKeyboard* keyboard, int keyCode) override;
    // The clear key empties the box in focus only: where the language tells
    // clearing one entry from clearing all (German's C and AC), it says so.
    std::string faceWordForKey(ZRKeyboard* keyboard, int keyCode) override;
    // "D" delete, "C" clear, "." point, "-" sign, or a digit.
    virtual void typeKey(const std::string& key);
    // The pad's calculate key.
    virtual void calculateKey() = 0;
    void selectTextBox(UITextBox* box) override;
    // Focuses the box `step` places on (wrapping round): Tab, Down and Up.
    void focusNextBox(int step);

    UITextBox* focusedBox() const { return curFocusBox_; }
    // Ctrl+C copies the answer just worked out (until a key or a tap acts
    // on the boxes), else the focused box's value; Ctrl+V puts a pasted
    // number in the focused box, and says so when the paste is no number a
    // box holds.
    void clipboardKey(bool copy);
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    ui::NavigationBar* navigationBar() const { return navbar_.get(); }
    int outputMode() const { return _currOutputMode; }

    // A box's text in internal form, and set from internal form.
    std::string internalText(const UITextBox& box) const;
    void setInternalText(UITextBox& box, std::string_view text);
    double boxValue(const UITextBox& box) const;

protected:
    // The boxes in their file order.
    virtual std::vector<UITextBox*> allBoxes() const = 0;
    // The largest whole part the focused box takes (0: no limit).
    virtual int maxWholeForBox(const UITextBox* box) const { (void)box; return 0; }
    // A box at that frame with the form as delegate.
    std::shared_ptr<UITextBox> makeBox(const ui::Rect& frame);
    // Background, bar with back button and title, the pad.
    void buildChrome(const std::string& title);
    void setTitle(const std::string& title);
    // A caption label in the forms' light grey.
    std::shared_ptr<ui::Label> addCaption(const ui::Rect& frame, const std::string& text, double size, int lines,
                                          int tag = 0);
    // Converts every box from the old mode's display form to the current one.
    bool regroupBoxes();

    // The file of strings in the documents folder.
    static std::filesystem::path documentFile(const char* name);
    static std::optional<foundation::Array> readStrings(const char* name);
    // Hands the strings to the disk worker when they differ from the ones
    // this form kept last.
    bool writeStrings(const char* name, const std::vector<std::string>& strings);
    // What the form shows as it opens (read from its file, or its defaults)
    // counts as kept: a visit that changes nothing writes nothing.
    void keepAsOpened() { keptStrings_ = formStrings(); }

    static int currentOutputMode();

    std::shared_ptr<ui::NavigationBar> navbar_;
    std::shared_ptr<ui::NavigationItem> item_;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    UITextBox* curFocusBox_ = nullptr;
    // The answer a calculation just wrote into its box: what Ctrl+C copies
    // until a key or a tap acts on the boxes.
    void showAnswerIn(UITextBox* box) { answerBox_ = box; }

    // The focused box's value is highlighted until a key acts on it; the
    // sign typed while it is ("-" or none) goes before the new value.
    bool valueHighlighted_ = false;
    std::string typedSign_;
    UITextBox* answerBox_ = nullptr;
    // Why the last digit typed changed nothing (the box holds no more
    // digits), for the line over the pad.
    bool lastDigitDidNotFit_ = false;
    // The last digit would have put the box's whole part over its largest
    // (maxWholeForBox): the note names that largest.
    bool lastDigitOverLimit_ = false;
    int _currOutputMode = 1;

private:
    std::optional<std::vector<std::string>> keptStrings_;
    foundation::ObserverToken settingsObserver_;
    std::function<void()> onClose_;
};

// The window a form or result view goes onto (the key window).
ui::View* FinanceWindow();
