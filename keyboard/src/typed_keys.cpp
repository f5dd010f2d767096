// The desktop keyboard on a pad: each typed character is one of the pad's
// keys, letters for the owner, or refused with a word. A refused key holds
// back the keys typed after it, so that `3e5` on a page without an exponent
// never becomes 35 and `1+sqrt(4)` on a page without names never becomes 5.
#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/utf8.h"
#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "shell/audio_fx.h"
#include "shell/language_manager.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "shell/typed_key_words.h"
#include "ui/accessibility_name.h"
#include "ui/event.h"
#include "ui/window.h"

namespace {

// The decimal mark the pads show: a comma in output modes 0 and 2.
bool decimalCommaShown() {
    const std::int64_t mode = SettingsDictionary ? SettingsDictionary->getInt(kSetting_OutputMode, 1) : 1;
    return mode == 0 || mode == 2;
}

std::string keyboardText(const char* key, const char* english) {
    return LanguageManager::shared().getText(key, "Keyboard", english);
}

// `text` with "%@" replaced by `what`.
std::string filledIn(std::string text, const std::string& what) {
    if (const size_t at = text.find("%@"); at != std::string::npos) text.replace(at, 2, what);
    return text;
}

// What each typed character is on a pad, besides digits and letters: the
// ASCII signs, the Unicode ones the desktop types for them, and the signs of
// keys a desktop keyboard types with a modifier (π).
struct TypedSign {
    char32_t character;
    int code;
};
constexpr TypedSign kTypedSigns[] = {
    {U'.', KeyCode::KeyPoint},        {U'+', KeyCode::KeyPlus},         {U'-', KeyCode::KeyMinus},
    {U'\u2212', KeyCode::KeyMinus},   {U'*', KeyCode::KeyMultiply},     {U'\u00D7', KeyCode::KeyMultiply},
    {U'\u00B7', KeyCode::KeyMultiply}, {U'\u22C5', KeyCode::KeyMultiply}, {U'/', KeyCode::KeyDivide},
    {U'\u00F7', KeyCode::KeyDivide},  {U'^', KeyCode::KeyPower},        {U'(', KeyCode::KeyOpenParen},
    {U')', KeyCode::KeyCloseParen},   {U'!', KeyCode::KeyFactorial},    {U'%', KeyCode::KeyPercent},
    {U';', KeyCode::KeySemicolon},    {U'\u03C0', KeyCode::KeyPi},
};

// The blanks a desktop types: the space bar, and the no-break and narrow
// no-break spaces some layouts give with a modifier.
bool isTypedBlank(char32_t c) { return c == U' ' || c == U'\u00A0' || c == U'\u202F'; }

// Parts what the page shows from what the pad's owner holds unshown.
constexpr char kHeldMark = '\x1D';

bool isTypedLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

std::string wholeNumbersText() {
    return keyboardText("kTyped_WholeNumbers", "The amounts here are whole numbers: they take no decimal mark");
}

}  // namespace

char ZRKeyboardDelegate::decimalMarkOnPad(ZRKeyboard*) {
    char decimal = '.', group = ',';
    return OutputModeSeparators(OutputModeInForce(), &decimal, &group) ? decimal : '.';
}

bool ZRKeyboardDelegate::takesTypedCode(ZRKeyboard* keyboard, int keyCode) {
    return keyboard && keyboard->takesCodeOnPad(keyCode);
}

bool ZRKeyboard::takesCodeOnPad(int code) const {
    for (const auto& view : keyViews_) {
        const auto* key = dynamic_cast<const ZRKeyboardNormalKey*>(view.get());
        if (!key || view->isHidden()) continue;
        const KeyInfo& info = key->keyInfo();
        if ((info.normalCode == code || info.shiftCode == code) && key->isUserInteractionEnabled()) return true;
    }
    return false;
}

bool ZRKeyboard::wholeNumbersOnly() const {
    // No point key shown, resting or not, and none the owner takes: the
    // pad types whole numbers (the date's amounts).
    bool hasDigits = false;
    for (const auto& view : keyViews_) {
        const auto* key = dynamic_cast<const ZRKeyboardNormalKey*>(view.get());
        if (!key || view->isHidden()) continue;
        const KeyInfo& info = key->keyInfo();
        if (info.normalCode == KeyCode::KeyPoint || info.shiftCode == KeyCode::KeyPoint) return false;
        if (info.normalCode >= KeyCode::KeyDigit0 && info.normalCode <= KeyCode::KeyDigit9) hasDigits = true;
    }
    return hasDigits && !(delegate_ && delegate_->takesTypedCode(const_cast<ZRKeyboard*>(this), KeyCode::KeyPoint));
}

bool ZRKeyboard::restsOnPad(int code) const {
    bool shown = false;
    for (const auto& view : keyViews_) {
        const auto* key = dynamic_cast<const ZRKeyboardNormalKey*>(view.get());
        if (!key || view->isHidden()) continue;
        const KeyInfo& info = key->keyInfo();
        if (info.normalCode != code && info.shiftCode != code) continue;
        if (key->isUserInteractionEnabled()) return false;
        shown = true;
    }
    return shown;
}

std::string ZRKeyboard::shownAround() const {
    std::string out;
    const ui::View* top = superview();
    while (top && top->superview()) top = top->superview();
    // Each view's place on the screen is its parent's carried one step
    // down: asking every view for its whole way up made the two walks of
    // each typed key cost the page's depth over again for every view.
    std::function<void(const ui::View&, const ui::AffineTransform&)> walk = [&](const ui::View& v,
                                                                            const ui::AffineTransform& toTop) {
        if (v.isHidden() || &v == this) return;
        // What lies off the screen (the pages beside the one shown, whose
        // clocks run on) is nothing the key changed for the user.
        if (&v != top) {
            const ui::Rect onScreen = toTop.apply(v.bounds());
            if (!onScreen.isEmpty() && !onScreen.intersects(top->bounds())) return;
        }
        out += ui::SpokenLabel(v);
        out += '\x1F';
        out += v.accessibilityValue();
        out += '\x1E';
        for (const auto& sub : v.subviews()) walk(*sub, sub->transformToSuperview().concat(toTop));
    };
    // The whole screen: a page's display need not share the pad's parent
    // (the converter's rows sit beside the pad's frame, not in it).
    if (top) walk(*top, ui::AffineTransform());
    // What the owner holds unshown goes last, after a mark of its own.
    out += kHeldMark;
    if (delegate_) out += delegate_->heldButNotShown(*this);
    return out;
}

void ZRKeyboard::noteIfUnchanged(const std::string& before, const std::string& shown, int code) {
    // A key taken that changes nothing on the page (Return on a cleared
    // display, "+" after "+") is said, holding nothing back; with the
    // owner's reason where it has one.
    if (isHoldingTypedKeys() || (typingNote_ && typingNote_->isNoting())) return;
    const std::string after = shownAround();
    if (after == before) {
        const std::string why = delegate_ && code >= 0 ? delegate_->whyTypedCodeChangedNothing(this, code) : std::string();
        noteTyped(!why.empty() ? why : filledIn(keyboardText("kTyped_ChangesNothing", "\u201C%@\u201D changes nothing here"), shown));
        return;
    }
    // Taken, and only what the owner holds unshown changed (the converter's
    // "+" after 5): said, so that the key is seen to be taken.
    if (after.substr(0, after.rfind(kHeldMark)) == before.substr(0, before.rfind(kHeldMark)))
        noteTyped(filledIn(keyboardText("kTyped_WaitsForNumber", "\u201C%@\u201D waits for the number typed next"), shown));
}

// ---------------------------------------------------------------- typed keys

int ZRKeyboard::equalsCode() const {
    for (int k = 0; k < keyboardInfo_.count; ++k)
        if (keyboardInfo_.keys[k].normalCode == KeyCode::KeyRpnEnter) return KeyCode::KeyRpnEnter;
    return KeyCode::KeyEquals;
}

void ZRKeyboard::later(std::function<void(ZRKeyboard&)> step) {
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    foundation::RunLoop::main().post([weakSelf, step = std::move(step)] {
        if (auto self = weakSelf.lock()) step(static_cast<ZRKeyboard&>(*self));
    });
}

void ZRKeyboard::insertText(std::string_view text) {
    std::string letters;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const char32_t c = foundation::decodeUtf8At(text, at);
        if (isTypedLetter(c)) {
            letters += static_cast<char>(c);
            continue;
        }
        if (!letters.empty()) typeLetters(std::exchange(letters, std::string()));
        typeCodePoint(c, text.substr(start, at - start));
    }
    if (!letters.empty()) typeLetters(std::move(letters));
}

void ZRKeyboard::typeCodePoint(char32_t c, std::string_view utf8) {
    const std::string shown(utf8);
    if (c >= U'0' && c <= U'9') {
        const int code = static_cast<int>(c - U'0');
        later([code, shown](ZRKeyboard& k) { k.deliverTypedCode(code, shown); });
        return;
    }
    // A line end is Return, which every pad takes (its "=", ENTER or done).
    if (c == U'\n' || c == U'\r') {
        later([](ZRKeyboard& k) {
            k.endNote();
            if (k.isHoldingTypedKeys()) return k.refuseTyped(k.typingNote().reason());
            const std::string before = k.shownAround();
            k.sendKeyForDelegate(k.equalsCode());
            k.noteIfUnchanged(before, keyboardText("kTyped_ReturnName", "Return"));
        });
        return;
    }
    if (c == U'=') {
        later([shown](ZRKeyboard& k) { k.deliverTypedCode(k.equalsCode(), shown); });
        return;
    }
    if (isTypedBlank(c)) {
        later([](ZRKeyboard& k) { k.deliverTypedBlank(); });
        return;
    }
    if (c == U',') {
        // The comma is the decimal mark where the pads show one (Europa,
        // France). In the USA format it groups digits, which a typed number
        // does without; read as a point it would make 1,000 one, and dropped
        // it would make 1,5 fifteen: refused.
        if (decimalCommaShown()) {
            later([shown](ZRKeyboard& k) { k.deliverTypedCode(KeyCode::KeyPoint, shown); });
        } else {
            later([](ZRKeyboard& k) {
                if (k.isHoldingTypedKeys()) return k.refuseTyped(k.typingNote().reason());
                // A pad of whole numbers has no decimal mark to point to.
                if (k.wholeNumbersOnly()) return k.refuseTyped(wholeNumbersText());
                k.refuseTyped(keyboardText("kTyped_GroupComma",
                                           "In this number format the comma groups digits: type the point as the decimal mark"));
            });
        }
        return;
    }
    const auto* sign = std::find_if(std::begin(kTypedSigns), std::end(kTypedSigns),
                                    [c](const TypedSign& s) { return s.character == c; });
    if (sign != std::end(kTypedSigns)) {
        const int code = sign->code;
        later([code, shown](ZRKeyboard& k) { k.deliverTypedCode(code, shown); });
        return;
    }
    later([shown](ZRKeyboard& k) {
        k.refuseTyped(filledIn(keyboardText("kTyped_NoKey", "\u201C%@\u201D is no key of this page"), shown));
    });
}

void ZRKeyboard::deliverTypedCode(int code, const std::string& shown) {
    endNote();
    if (isHoldingTypedKeys()) {
        refuseTyped(typingNote().reason());
        return;
    }
    if (code == KeyCode::KeyPoint && wholeNumbersOnly()) {
        refuseTyped(wholeNumbersText());
        return;
    }
    // A key the pad shows resting (the point in base conversion, a digit
    // beyond the radix) is refused whatever the owner would make of it.
    if (restsOnPad(code)) {
        refuseTyped(filledIn(keyboardText("kTyped_RestingKey", "The %@ key does nothing here"), shown));
        return;
    }
    if (delegate_ ? delegate_->takesTypedCode(this, code) : takesCodeOnPad(code)) {
        const std::string before = shownAround();
        sendKeyForDelegate(code);
        noteIfUnchanged(before, shown, code);
        return;
    }
    refuseTyped(filledIn(keyboardText("kTyped_NoKey", "\u201C%@\u201D is no key of this page"), shown));
}

void ZRKeyboard::deliverTypedBlank() {
    endNote();
    if (isHoldingTypedKeys()) {
        refuseTyped(typingNote().reason());
        return;
    }
    // The owner says first (the data editor's space key chooses the
    // separator; a typed blank ends a value); else a blank is the pad's
    // space key where it has one (the equation solver's coefficients).
    const std::string before = shownAround();
    const std::string blank = keyboardText("kTyped_BlankName", "blank");
    if (delegate_ && delegate_->didTypeBlank(this)) return noteIfUnchanged(before, blank);
    if (takesCodeOnPad(KeyCode::KeySpace)) {
        sendKeyForDelegate(KeyCode::KeySpace);
        noteIfUnchanged(before, blank);
        return;
    }
    refuseTyped(keyboardText("kTyped_Blank", "A blank is no key of this page"));
}

void ZRKeyboard::typeLetters(std::string letters) {
    later([letters = std::move(letters)](ZRKeyboard& k) { k.deliverTypedLetters(letters); });
}

void ZRKeyboard::deliverTypedLetters(const std::string& letters) {
    endNote();
    if (isHoldingTypedKeys()) {
        refuseTyped(typingNote().reason());
        return;
    }
    const std::string before = shownAround();
    if (delegate_ && delegate_->didTypeLetters(this, letters)) return noteIfUnchanged(before, letters);
    if (!isHoldingTypedKeys())
        refuseTyped(filledIn(keyboardText("kTyped_NoKey", "\u201C%@\u201D is no key of this page"), letters));
}

// ---------------------------------------------------------------- refusal

ui::TypingNote& ZRKeyboard::typingNote() {
    if (!typingNote_) typingNote_ = std::make_shared<ui::TypingNote>();
    typingNote_->placeAbove(*this, delegate_ ? delegate_->fieldTypedInto(this) : nullptr,
                            delegate_ ? delegate_->labelTheNoteMayReplace(this) : nullptr);
    return *typingNote_;
}

void ZRKeyboard::refuseTyped(const std::string& reason) {
    PlayErrorSound();
    typingNote().refuse(reason.empty() ? keyboardText("kTyped_Refused", "This key is not taken here") : reason,
                        TypedKeyGoOnWords());
}

void ZRKeyboard::noteTyped(const std::string& note) { typingNote().note(note); }

void ZRKeyboard::NoteOnTheTypingPad(const std::string& note) {
    ui::Window* window = ui::Window::keyWindow();
    if (auto* pad = window ? dynamic_cast<ZRKeyboard*>(window->firstResponder()) : nullptr) pad->noteTyped(note);
}

void ZRKeyboard::actInOrder(std::function<void()> action, bool heldBack) {
    later([action = std::move(action), heldBack](ZRKeyboard& k) {
        k.endNote();
        if (heldBack && k.isHoldingTypedKeys()) return k.refuseTyped(k.typingNote().reason());
        if (action) action();
    });
}

void ZRKeyboard::endNote() {
    if (typingNote_) typingNote_->endNote();
}

void ZRKeyboard::endRefusal() {
    if (typingNote_) typingNote_->end();
}

void ZRKeyboard::willMoveToWindow(ui::Window* newWindow) {
    if (!newWindow) endRefusal();
    ui::View::willMoveToWindow(newWindow);
}

void ZRKeyboard::pressCodeForKey(int code, std::string keyName) {
    // The page as it is right before the code arrives (after the keys typed
    // before it), and after: a key that changed nothing is said.
    auto before = std::make_shared<std::string>();
    later([before](ZRKeyboard& k) { *before = k.shownAround(); });
    pressCode(code);
    later([before, keyName = std::move(keyName)](ZRKeyboard& k) { k.noteIfUnchanged(*before, keyName); });
}

void ZRKeyboard::deleteBackward() {
    // Backspace takes the refused key back: it was never entered.
    if (isHoldingTypedKeys()) return endRefusal();
    endNote();
    pressCodeForKey(KeyCode::KeyDelete, keyboardText("kTyped_BackspaceName", "Backspace"));
}

bool ZRKeyboard::keyDown(const ui::KeyPress& key) { return pressDesktopKey(key) || ui::View::keyDown(key); }

bool ZRKeyboard::pressDesktopKey(const ui::KeyPress& key) {
    endNote();
    const bool wasHolding = isHoldingTypedKeys();
    if (isHoldingTypedKeys() && key.modifiers == 0) {
        if (key.key == ui::Key::Backspace) {
            endRefusal();
            return true;
        }
        if (key.key == ui::Key::Escape) endRefusal();
        // Return waits too: it would work out what is there without the refused key.
        if (key.key == ui::Key::Return) {
            refuseTyped(typingNote().reason());
            return true;
        }
    }
    static constexpr ui::Key kEditingKeys[] = {ui::Key::Backspace, ui::Key::Delete, ui::Key::Home,
                                               ui::Key::End,       ui::Key::Up,     ui::Key::Down};
    const bool editing = std::find(std::begin(kEditingKeys), std::end(kEditingKeys), key.key) != std::end(kEditingKeys);
    if (editing && delegate_ && delegate_->takesEditingKey(this, key.key)) {
        // In a later turn of the run loop, as the codes before it arrive;
        // Backspace with nothing to take back is said.
        const bool backspace = key.key == ui::Key::Backspace && key.modifiers == 0;
        later([k = key.key, backspace](ZRKeyboard& keyboard) {
            const std::string before = backspace ? keyboard.shownAround() : std::string();
            if (keyboard.delegate_) keyboard.delegate_->didPressEditingKey(&keyboard, k);
            if (backspace) keyboard.noteIfUnchanged(before, keyboardText("kTyped_BackspaceName", "Backspace"));
        });
        return true;
    }
    switch (key.key) {
        case ui::Key::Return: pressCodeForKey(equalsCode(), keyboardText("kTyped_ReturnName", "Return")); return true;
        case ui::Key::DecimalMark:
            later([](ZRKeyboard& k) { k.deliverTypedCode(KeyCode::KeyPoint, "."); });
            return true;
        case ui::Key::Backspace:
            pressCodeForKey(KeyCode::KeyDelete, keyboardText("kTyped_BackspaceName", "Backspace"));
            return true;
        case ui::Key::Escape:
            if (delegate_ && !delegate_->escapeClears(this)) {
                if (!wasHolding)
                    noteTyped(keyboardText("kTyped_EscapeKeeps", "Escape keeps the input: the pad's clear key empties it"));
                return true;
            }
            pressCode(KeyCode::KeyClear);
            return true;
        case ui::Key::Left: pressCode(KeyCode::KeyCaretLeft); return true;
        case ui::Key::Right: pressCode(KeyCode::KeyCaretRight); return true;
        default: return false;
    }
}
