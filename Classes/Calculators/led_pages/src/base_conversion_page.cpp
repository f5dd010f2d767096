/*
 * Runs a calculator page whose keyboard depends on the radix set in the LED display. Key presses
 * and typed letters come in through the keyboard's delegate calls, are checked against that radix
 * and go on to the display. The radix is not stored here: it is asked of the display each time, so
 * the display must exist before the keyboard is laid out. After a layout or a radix key, the keys
 * that do not fit the radix are disabled again.
 */
#include "calculators/base_conversion_page.h"

#include <utility>

#include "calculators/led_page_layout.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/led_typed_keys.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

// How many digit codes (0 up) each radix has; code 226 ("FF") counts as 16.
int digitCount(int radixCode) {
    switch (radixCode) {
        case KeyRadixBin: return 2;
        case KeyRadixOct: return 8;
        case KeyRadixDec: return 10;
        default: return 16;
    }
}

}  // namespace

// Digit codes equal their values, so a code is refused once it reaches the radix's digit count: in
// octal 7 passes (7 < 8) and 8 does not. The double-digit key lies outside that run and is tested
// on its own.
bool ZRBaseConversionController::IsForbiddenDigit(int radixCode, int keyCode) {
    if (keyCode == KeyDigitsFF) return radixCode != KeyRadixHex;
    return keyCode >= KeyDigit0 && keyCode <= KeyHexF && keyCode >= digitCount(radixCode);
}

int ZRBaseConversionController::inputModeSetting() const {
    // Absent reads as string input, so a first start shows a keyboard.
    const char* key = "Setting_InputModeBaseConversion";
    return SettingsDictionary && SettingsDictionary->contains(key) ? static_cast<int>(SettingsDictionary->getInt(key)) : 0;
}

void ZRBaseConversionController::loadView() {
    const LEDPageFrames frames = LEDPageLayout();
    auto root = std::make_shared<ui::View>(frames.root);
    root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
    m_pLEDView = std::make_shared<UILEDView>(frames.led, kLEDBaseConversion);
    root->addSubview(m_pLEDView);
    keyboard_ = std::make_shared<ZRKeyboard>(frames.keyboard);
    // The delegate first, so that the first layout already applies the radix rule.
    keyboard_->setDelegate(this);
    root->addSubview(keyboard_);
    root->bringSubviewToFront(m_pLEDView.get());
    setView(root);
    record_ = -1;
    refreshKeyboard();
}

// Sets the keys for the stored input mode and screen height: mode 1 on a tall screen gives record
// 20 + 1 = 21. A mode other than 0 or 1 keeps the present keys, but pictures and layout are still
// renewed.
void ZRBaseConversionController::refreshKeyboard() {
    if (!keyboard_) return;
    const int mode = inputModeSetting();
    if (mode == 0 || mode == 1) {
        record_ = (mode == 0 ? 18 : 20) + (UILEDView::IsTallScreen() ? 1 : 0);
        keyboard_->setKeys(&KeyboardTable[record_]);
    }
    keyboard_->clearCachedImages();
    keyboard_->layoutUI();
}

// This only disables keys. When the radix changes, enableAllKeyView must run first, or keys
// resting from the old radix would stay disabled.
void ZRBaseConversionController::updateDistableState(ZRKeyboard* keyboard) {
    if (!keyboard || !m_pLEDView) return;
    const int radix = m_pLEDView->GetBase();
    for (int code = KeyDigit0; code <= KeyHexF; ++code)
        if (IsForbiddenDigit(radix, code)) keyboard->disableKeyViewHasKeyCodes(code);
    if (IsForbiddenDigit(radix, KeyDigitsFF)) keyboard->disableKeyViewHasKeyCodes(KeyDigitsFF);
    keyboard->disableKeyViewHasKeyCodes(KeyPoint);
    if (radix != KeyRadixDec) keyboard->disableKeyViewHasKeyCodes(KeyNegative);
}

void ZRBaseConversionController::keyboardDidLayoutUI(ZRKeyboard* keyboard) {
    if (!keyboard || !m_pLEDView) return;
    // The casts let a layout with another kind of key at index 0 or 27 pass untouched.
    if (auto* radixKey = dynamic_cast<ZRKeyboardOptionKey*>(keyboard->keyViewAtIndex(0)))
        radixKey->setSelectedItem(m_pLEDView->GetBase());
    if (auto* wordKey = dynamic_cast<ZRKeyboardOptionKey*>(keyboard->keyViewAtIndex(27)))
        wordKey->setSelectedItem(m_pLEDView->GetBitWidth());
    updateDistableState(keyboard);
}

void ZRBaseConversionController::didPressEditingKey(ZRKeyboard*, ui::Key key) {
    // An editing key ends the name being spelled, so outside hex a following A to F is refused
    // again.
    spellingName_ = false;
    if (m_pLEDView) m_pLEDView->editingKey(key);
}

void ZRBaseConversionController::didPressKey(ZRKeyboard* keyboard, int code) {
    if (!m_pLEDView) return;
    spellingName_ = false;
    if (!keyboard) keyboard = keyboard_.get();
    const int radix = m_pLEDView->GetBase();
    // Disabled keys are not the only way in: codes from typed letters arrive here too, so the
    // radix rule is checked again before the display sees them.
    if (IsForbiddenDigit(radix, code)) return;
    if (code == KeyMenu) {
        SendMenuAction(this);
        return;
    }
    if (code == KeyPoint) {
        if (radix == KeyRadixDec) m_pLEDView->InputCommand(code);
        return;
    }
    // The display acts first; the branches below read the radix and the input mode back after it.
    m_pLEDView->InputCommand(code);
    // The range test relies on the radix codes standing together, with hex the lowest and binary
    // the highest.
    if (code >= KeyRadixHex && code <= KeyRadixBin) {
        if (keyboard) {
            keyboard->enableAllKeyView();
            updateDistableState(keyboard);
        }
    } else if (code == KeyInputMode) {
        refreshKeyboard();
        if (auto* toolbar = m_pLEDView->toolbarView()) toolbar->updateToolbarView(inputModeSetting());
    }
}

// Splits typed letters between digits and function names. In hex, "mod" sends "mo" as name letters
// and then presses D; in decimal, the d follows pending letters, so "mod" goes out whole. Returns
// false as soon as a letter is refused.
bool ZRBaseConversionController::didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) {
    if (!m_pLEDView) return false;
    std::string rest;
    const auto typeRest = [&] {
        if (rest.empty()) return true;
        // The pending letters are emptied as they are handed over, so the next flush cannot send
        // them twice. The flag is set only when they are taken, and lets a name go on in a later
        // call: "m", "o", "d" typed singly in decimal.
        if (!TypeLettersOnLED(m_pLEDView.get(), keyboard, std::exchange(rest, std::string()))) return false;
        spellingName_ = true;
        return true;
    };
    for (char c : letters) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const bool hexDigit = lower >= 'a' && lower <= 'f';
        if (hexDigit && m_pLEDView->GetBase() == KeyRadixHex) {
            // Letters waiting from before this digit go first, to keep the typed order.
            if (!typeRest()) return false;
            didPressKey(keyboard, KeyHexA + (lower - 'a'));
        } else if (hexDigit && !spellingName_ && rest.empty()) {
            // A to F are digits on this page: where the radix has no such
            // key (its key rests), the letter is refused as a tap on it does
            // nothing, unless it goes on a name typed before it (7 mod 3).
            if (keyboard) {
                std::string words = LanguageManager::shared().getText("kTyped_RestingKey", "Keyboard",
                                                                      "The %@ key does nothing here");
                if (const size_t at = words.find("%@"); at != std::string::npos)
                    words.replace(at, 2, std::string(1, static_cast<char>(lower - 'a' + 'A')));
                keyboard->refuseTyped(words);
            }
            return false;
        } else {
            rest += c;
        }
    }
    return typeRest();
}

void ZRBaseConversionController::didSelectConstantValue(ZRKeyboard*, const std::string& value) {
    if (m_pLEDView) m_pLEDView->insertConstant(value);
}

void ZRBaseConversionController::saveData() {
    if (m_pLEDView) m_pLEDView->saveData();
}

void ZRBaseConversionController::updateLanguage() {
    if (m_pLEDView) m_pLEDView->updateLanguage();
}

void ZRBaseConversionController::updateSkin() {
    if (m_pLEDView) m_pLEDView->updateSkin();
    // The keyboard is refreshed as well, since its cached key pictures belong to the old skin.
    refreshKeyboard();
}

bool ZRBaseConversionController::keyDown(const ui::KeyPress& key) {
    if (m_pLEDView && m_pLEDView->clipboardKey(key)) return true;
    return ZRModuleController::keyDown(key);
}

void ZRBaseConversionController::updateViewAppear() {
    // The page on screen types: its keyboard takes the desktop keys.
    if (keyboard_ && keyboard_->window()) keyboard_->becomeFirstResponder();
}
