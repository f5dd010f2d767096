#include "finance/finance_form.h"

#include <algorithm>

#include "finance/box_editing.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/clipboard_text.h"
#include "shell/typed_key_words.h"
#include "shell/audio_fx.h"
#include "shell/app_notifications.h"
#include "shell/number_text.h"
#include "shell/setting_codes.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell_ui/window_pages.h"
#include "ui/animate_transition.h"
#include "ui/image_loading.h"
#include "ui/label.h"
#include "ui/pasteboard.h"
#include "ui/typing_note.h"
#include "ui/window.h"

namespace {

constexpr int kNumberPadRecord = 24;
constexpr ui::Color kCaptionColor(0.894, 0.894, 0.898, 1);

}  // namespace

ui::View* FinanceWindow() { return ui::Window::keyWindow(); }

FinanceFormView::FinanceFormView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::black());
    _currOutputMode = currentOutputMode();
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateSettingChanges(); });
}

FinanceFormView::~FinanceFormView() = default;

int FinanceFormView::currentOutputMode() {
    return SettingsDictionary ? static_cast<int>(SettingsDictionary->getInt(kSetting_OutputMode, 1)) : 1;
}

std::shared_ptr<UITextBox> FinanceFormView::makeBox(const ui::Rect& frame) {
    auto box = std::make_shared<UITextBox>(frame);
    box->setDelegate(this);
    return box;
}

void FinanceFormView::buildChrome(const std::string& title) {
    const ui::Rect b = bounds();
    auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 44, b.width(), b.height() - 44));
    background->setImage(ui::imageFrom(foundation::Image::resourceImageNamed("images/Background.png")).stretchable(10, 40));
    addSubview(background);

    navbar_ = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, 45));
    navbar_->setBarStyle(ui::BarStyle::Black);
    navbar_->setTintColor(ui::Color::black());
    item_ = std::make_shared<ui::NavigationItem>(title);
    item_->setLeftBarButtonItem(MakeBackBarButtonItem([this] { goBackView(); }));
    navbar_->setItems({item_}, false);
    addSubview(navbar_);

    m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(3, b.height() - 140, 314, 145));
    m_pKeyboard->setBackgroundColor(std::nullopt);
    m_pKeyboard->setClipsToBounds(true);
    m_pKeyboard->setDelegate(this);
    addSubview(m_pKeyboard);
    refreshKeyboard();
}

void FinanceFormView::setTitle(const std::string& title) {
    if (item_) item_->setTitle(title);
}

std::shared_ptr<ui::Label> FinanceFormView::addCaption(const ui::Rect& frame, const std::string& text, double size,
                                                       int lines, int tag) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setTextColor(kCaptionColor);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(gfx::Font::system(size));
    label->setNumberOfLines(lines);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // A long word of a language ("Hypothekenbetrag") shrinks the caption
    // until it fits whole rather than breaking inside.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(10);
    label->setText(text);
    label->setTag(tag);
    addSubview(label);
    return label;
}

void FinanceFormView::refreshKeyboard() {
    if (!m_pKeyboard) return;
    m_pKeyboard->setKeys(&KeyboardTable[kNumberPadRecord]);
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void FinanceFormView::updateSkin() {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    setNeedsLayout();
    setNeedsDisplay();
    initViews();
    refreshKeyboard();
}

bool FinanceFormView::regroupBoxes() {
    const int mode = currentOutputMode();
    if (mode == _currOutputMode) return false;
    for (UITextBox* box : allBoxes()) {
        if (!box) continue;
        const std::string internal = stringByRemovingSeperator(box->getText(), _currOutputMode);
        box->setText(stringByAddingSeperator(internal, mode, SettingCode::kBaseDecimal));
    }
    _currOutputMode = mode;
    return true;
}

void FinanceFormView::updateSettingChanges() {
    if (!window()) return;
    regroupBoxes();
}

void FinanceFormView::goBackView() {
    saveData();
    ui::View* window = FinanceWindow();
    removeFromSuperview();
    if (window) ui::AnimateTransition(*window, ui::TransitionType::Reveal, ui::TransitionSubtype::FromBottom);
    if (onClose_) onClose_();
}

void FinanceFormView::insertText(std::string_view text) {
    if (m_pKeyboard) m_pKeyboard->insertText(text);
}

void FinanceFormView::deleteBackward() {
    if (m_pKeyboard) m_pKeyboard->deleteBackward();
}

bool FinanceFormView::keyDown(const ui::KeyPress& key) {
    if (key.key == ui::Key::Escape && key.modifiers == 0) {
        escape();
        return true;
    }
    // The form's own keys act in order with the keys typed before them, and
    // wait, as those do, behind a typed key the pad refused: what is worked
    // out or moved to never leaves that key out.
    const auto inOrder = [this](std::function<void()> action, bool heldBack) {
        std::weak_ptr<ui::View> weak = weak_from_this();
        auto step = [weak, action = std::move(action)] {
            if (auto self = weak.lock(); self && self->window()) action();
        };
        if (m_pKeyboard) m_pKeyboard->actInOrder(std::move(step), heldBack);
        else step();
    };
    // Return (and the keypad's Enter) is the pad's CALC key; Tab and Down go
    // to the next box, Shift+Tab and Up to the one before, as in any form.
    if (key.key == ui::Key::Return && (key.modifiers & ~ui::kModShift) == 0) {
        inOrder([this] { calculateKey(); }, true);
        return true;
    }
    if ((key.key == ui::Key::Tab && (key.modifiers & ~ui::kModShift) == 0) ||
        ((key.key == ui::Key::Down || key.key == ui::Key::Up) && key.modifiers == 0)) {
        const bool back = key.key == ui::Key::Up || (key.key == ui::Key::Tab && (key.modifiers & ui::kModShift));
        inOrder([this, back] { focusNextBox(back ? -1 : 1); }, true);
        return true;
    }
    if (key.key == ui::Key::Copy || key.key == ui::Key::Paste) {
        const bool copy = key.key == ui::Key::Copy;
        inOrder([this, copy] { clipboardKey(copy); }, !copy);
        return true;
    }
    // The pad takes the keys it has; the rest go up from the form, never
    // back through the pad (which would hand them up to the form again).
    if (m_pKeyboard && m_pKeyboard->pressDesktopKey(key)) return true;
    return ui::View::keyDown(key);
}

bool FinanceFormView::handleAction(std::string_view action, ui::Control* sender) {
    if (action != ui::kGoBackAction) return ui::View::handleAction(action, sender);
    goBackView();
    return true;
}

void FinanceFormView::clipboardKey(bool copy) {
    if (!curFocusBox_) return;
    if (copy) {
        // The box's value as the calculator pages copy one: it pastes back
        // here, into another box and on those pages. Right after CALC that
        // is the answer, wherever the caret stands.
        UITextBox* box = answerBox_ ? answerBox_ : curFocusBox_;
        CopyCalculatorText(internalText(*box), _currOutputMode);
        return;
    }
    answerBox_ = nullptr;
    const std::string read = PastedCalculatorText(ui::Pasteboard::general().string().value_or(std::string()), _currOutputMode);
    if (finance::IsBoxText(read)) {
        setInternalText(*curFocusBox_, read);
        return;
    }
    // What no box can hold (a word, an exponent, more digits than a box
    // takes) is refused with the form's own input alert, not in silence.
    PlayErrorSound();
    auto& texts = LanguageManager::shared();
    alertPresenter().showAlert(AlertRequest::simple(texts.getText("kInputError", "More"),
                                                    texts.getText("kPlease", "More"), texts.getText("kOK", "More")));
}

std::string FinanceFormView::internalText(const UITextBox& box) const {
    return stringByRemovingSeperator(box.getText(), _currOutputMode);
}

void FinanceFormView::setInternalText(UITextBox& box, std::string_view text) {
    box.setText(stringByAddingSeperator(text, _currOutputMode, SettingCode::kBaseDecimal));
}

double FinanceFormView::boxValue(const UITextBox& box) const { return finance::BoxValue(internalText(box)); }

void FinanceFormView::didPressKey(ZRKeyboard*, int code) {
    switch (code) {
        case KeyCode::KeyClear: typeKey("C"); return;
        case KeyCode::KeyPoint: typeKey("."); return;
        // The pad's (−) key, and a typed minus: the sign of the value.
        case KeyCode::KeyNegative:
        case KeyCode::KeyMinus: typeKey("-"); return;
        case KeyCode::KeyDelete: typeKey("D"); return;
        // CALC, and a typed line end or "=".
        case KeyCode::KeyFormCalculate:
        case KeyCode::KeyEquals: calculateKey(); return;
        default:
            if (code >= KeyCode::KeyDigit0 && code <= KeyCode::KeyDigit9) typeKey(std::to_string(code));
    }
}

bool FinanceFormView::takesTypedCode(ZRKeyboard* keyboard, int code) {
    return code == KeyCode::KeyMinus || ZRKeyboardDelegate::takesTypedCode(keyboard, code);
}

std::string FinanceFormView::whyTypedCodeChangedNothing(ZRKeyboard*, int code) {
    if (code < KeyCode::KeyDigit0 || code > KeyCode::KeyDigit9) return {};
    if (lastDigitOverLimit_) return BoxLimitWords(std::to_string(maxWholeForBox(curFocusBox_)));
    return lastDigitDidNotFit_ ? FullBoxWords() : std::string();
}

std::string FinanceFormView::faceWordForKey(ZRKeyboard* keyboard, int keyCode) {
    if (keyCode == KeyCode::KeyClear) return LanguageManager::shared().getText("kKeyClearBox", "Keyboard", "AC");
    return ZRKeyboardDelegate::faceWordForKey(keyboard, keyCode);
}

void FinanceFormView::typeKey(const std::string& key) {
    if (!curFocusBox_) return;
    answerBox_ = nullptr;
    const std::string before = internalText(*curFocusBox_);
    // A box just focused shows its value highlighted: as in a desktop field,
    // the first digit or point types a new value over it (with the sign a
    // "-" gave meanwhile); the sign key turns the value shown and leaves it
    // highlighted; clear and delete act on it and end the highlight.
    const bool number = key == "." || (key.size() == 1 && key[0] >= '0' && key[0] <= '9');
    std::string from = before;
    if (valueHighlighted_ && number) from = typedSign_;
    if (key == "-") typedSign_ = typedSign_.empty() ? "-" : "";
    else valueHighlighted_ = false;
    const std::string after = finance::EditBoxText(from, key, maxWholeForBox(curFocusBox_));
    const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
    lastDigitDidNotFit_ = digit && after == from && finance::HoldsAllDigits(from);
    lastDigitOverLimit_ = digit && after == from && !lastDigitDidNotFit_ && maxWholeForBox(curFocusBox_) > 0;
    if (after != before) {
        setInternalText(*curFocusBox_, after);
        keepChange();
    }
    curFocusBox_->setValueHighlighted(valueHighlighted_);
}

void FinanceFormView::focusNextBox(int step) {
    std::vector<UITextBox*> boxes;
    for (UITextBox* box : allBoxes())
        if (box && box->superview() && !box->isHidden()) boxes.push_back(box);
    if (boxes.empty()) return;
    const auto at = std::find(boxes.begin(), boxes.end(), curFocusBox_);
    const long n = static_cast<long>(boxes.size());
    long next = at == boxes.end() ? (step > 0 ? 0 : n - 1) : ((at - boxes.begin()) + step + n) % n;
    boxes[static_cast<size_t>(next)]->setFocus();
}

void FinanceFormView::selectTextBox(UITextBox* box) {
    for (UITextBox* other : allBoxes())
        if (other && other != box) other->killFocus();
    curFocusBox_ = box;
    answerBox_ = nullptr;
    valueHighlighted_ = true;
    typedSign_.clear();
    if (box) box->setValueHighlighted(true);
}

std::filesystem::path FinanceFormView::documentFile(const char* name) {
    return std::filesystem::path(foundation::applicationDocumentsPath()) / name;
}

std::optional<foundation::Array> FinanceFormView::readStrings(const char* name) {
    // The boxes' texts as typed: a list holding anything else cannot be used
    // whole (it would show zeros), and is kept aside and told.
    using Shape = foundation::PlistShape;
    return foundation::readUserArray(documentFile(name), Shape::arrayOf(Shape::text()));
}

bool FinanceFormView::writeStrings(const char* name, const std::vector<std::string>& strings) {
    if (keptStrings_ == strings) return true;
    foundation::Array array;
    for (const std::string& s : strings) array.append(s);
    if (!foundation::keepUserPropertyList(documentFile(name), array)) return false;
    keptStrings_ = strings;
    return true;
}
