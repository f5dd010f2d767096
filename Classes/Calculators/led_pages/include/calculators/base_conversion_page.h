// Module 1, base conversion: an LED calculator in radix 2, 8, 10 or 16 with
// a word size, over a keyboard kept in step with the radix. Digits the radix
// lacks (and the point, and the sign outside decimal) are disabled on the
// keyboard, and codes that get past it anyway are dropped before they reach
// the calculator. The LED toolbar's radix and word-size choices come in
// through didPressKey too, so the same rule follows each of them.
#pragma once

#include <memory>

#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controller.h"
#include "shell/module_catalogue.h"

class ZRBaseConversionController : public ZRModuleController, public ZRKeyboardDelegate {
public:
    ZRBaseConversionController() : ZRModuleController(kModuleBaseConversion) {}

    void loadView() override;
    // The keyboard of the input mode: 18/19 for string input, 20/21 for
    // standard input (short/tall screen).
    void refreshKeyboard();
    // Disables what the current radix forbids; never enables.
    void updateDistableState(ZRKeyboard* keyboard);

    // ---- messages from the pager ----
    void saveData() override;
    void updateSkin() override;
    void updateLanguage() override;
    void updateViewAppear() override;
    ui::Responder* typingResponder() override { return keyboard_.get(); }
    // Ctrl+C and Ctrl+V copy the result and paste, from the pad's chain.
    bool keyDown(const ui::KeyPress& key) override;

    // ---- keyboard ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // Backspace, Delete, Home, End, Up and Down edit at the display's caret.
    bool takesEditingKey(ZRKeyboard*, ui::Key) override { return m_pLEDView != nullptr; }
    void didPressEditingKey(ZRKeyboard* keyboard, ui::Key key) override;
    // The letters a to f (either case) are the digit keys A to F: in
    // hexadecimal typed as digits, in the other radixes refused (their keys
    // rest) unless they go on a name typed before them.
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override;
    // A typed sign is taken where the pad has its key (the keys the radix
    // rests are refused before) and the input mode in force takes it: a sign
    // with no key here (^, !, %) is refused, never worked out unseen. A blank
    // parts words in an expression.
    bool takesTypedCode(ZRKeyboard* keyboard, int code) override {
        return m_pLEDView && m_pLEDView->takesTypedCode(code) && ZRKeyboardDelegate::takesTypedCode(keyboard, code);
    }
    bool didTypeBlank(ZRKeyboard*) override {
        spellingName_ = false;
        return m_pLEDView && m_pLEDView->typeBlank();
    }
    void keyboardDidLayoutUI(ZRKeyboard* keyboard) override;
    void didSelectConstantValue(ZRKeyboard* keyboard, const std::string& value) override;

    UILEDView* ledView() const { return m_pLEDView.get(); }
    ZRKeyboard* m_pKeyboard() const { return keyboard_.get(); }
    ZRKeyboard* keyboard() const { return keyboard_.get(); }
    int keyboardRecord() const { return record_; }

    // The codes the radix forbids (digits beyond it and code 226), and
    // whether a code is dropped by the key handler in that radix.
    static bool IsForbiddenDigit(int radixCode, int keyCode);

private:
    int inputModeSetting() const;
    int record_ = -1;
    // The last typed key was a letter of a name (mod, not): a letter A to F
    // typed next goes on with the name rather than being a digit.
    bool spellingName_ = false;
    std::shared_ptr<UILEDView> m_pLEDView;
    std::shared_ptr<ZRKeyboard> keyboard_;
};
