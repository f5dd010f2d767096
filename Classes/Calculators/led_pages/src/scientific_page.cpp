#include "calculators/scientific_page.h"

#include "calculators/led_page_layout.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/led_typed_keys.h"
#include "shell/settings_store.h"

using namespace KeyCode;

void ZRScientificController::setBasicMode(bool basic) {
    bBasic_ = basic;
    setModuleId(basic ? kModuleBasic : kModuleScientific);
    refreshKeyboard();
}

void ZRScientificController::prepareAhead() {
    if (m_pKeyboard) return;
    m_pKeyboard = std::make_shared<ZRKeyboard>(LEDPageLayout().keyboard);
    m_pKeyboard->setDelegate(this);
    setKeyboardRecord();
    m_pKeyboard->cutAheadForLayout();
}

void ZRScientificController::loadView() {
    const LEDPageFrames frames = LEDPageLayout();
    auto root = std::make_shared<ui::View>(frames.root);
    root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
    // The keys' pictures are cut on a worker while the display is built; on
    // the page the program opens on, since the pager asked ahead.
    prepareAhead();
    m_pLEDView = std::make_shared<UILEDView>(frames.led, bBasic_ ? kModuleBasic : kModuleScientific);
    root->addSubview(m_pLEDView);
    root->addSubview(m_pKeyboard);
    root->bringSubviewToFront(m_pLEDView.get());
    setView(root);
    record_ = -1;
    refreshKeyboard();
}

int ZRScientificController::inputModeSetting() const {
    // The LED calculator owns the key; without it the basic page starts in
    // standard input, as the calculator itself does.
    const char* key = bBasic_ ? kSetting_InputModeBasic : kSetting_InputMode;
    if (!SettingsDictionary || !SettingsDictionary->contains(key)) return bBasic_ ? 1 : 0;
    return static_cast<int>(SettingsDictionary->getInt(key));
}

void ZRScientificController::setKeyboardRecord() {
    const int mode = inputModeSetting();
    if (mode >= 0 && mode <= 2) {
        const bool tall = UILEDView::IsTallScreen();
        record_ = bBasic_ ? BasicKeyboardRecord(mode, tall) : ScientificKeyboardRecord(mode, bTrig_, tall);
        m_pKeyboard->setKeys(&KeyboardTable[record_]);
    }
}

void ZRScientificController::refreshKeyboard() {
    if (!m_pKeyboard) return;
    setKeyboardRecord();
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void ZRScientificController::saveData() {
    if (m_pLEDView) m_pLEDView->saveData();
}

void ZRScientificController::updateLanguage() {
    if (m_pLEDView) m_pLEDView->updateLanguage();
}

void ZRScientificController::updateSkin() {
    if (m_pLEDView) m_pLEDView->updateSkin();
    refreshKeyboard();
}

bool ZRScientificController::keyDown(const ui::KeyPress& key) {
    if (m_pLEDView && m_pLEDView->clipboardKey(key)) return true;
    return ZRModuleController::keyDown(key);
}

void ZRScientificController::updateViewAppear() {
    if (m_pLEDView) m_pLEDView->updateViewWillAppear();
    // The page on screen types: its keyboard takes the desktop keys.
    if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
}

bool ZRScientificController::didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) {
    return TypeLettersOnLED(m_pLEDView.get(), keyboard, letters);
}

void ZRScientificController::didPressEditingKey(ZRKeyboard*, ui::Key key) {
    if (m_pLEDView) m_pLEDView->editingKey(key);
}

void ZRScientificController::didPressKey(ZRKeyboard*, int code) {
    switch (code) {
        case KeyMenu:
            SendMenuAction(this);
            return;
        case KeyTrigPage:
        case KeyArithmeticPage:
            bTrig_ = code == KeyTrigPage;
            refreshKeyboard();
            return;
        case KeyFunctionList:
            showFunctionList();
            return;
        case KeyRpnList:
            showStackList();
            return;
        default:
            if (m_pLEDView) m_pLEDView->InputCommand(code);
    }
}

void ZRScientificController::constantListController(ConstantListController&, const std::string& value) {
    if (m_pLEDView) m_pLEDView->insertConstant(value);
}

void ZRScientificController::showFunctionList() {
    // Made anew on each press: its rows follow the input mode and the
    // language of the moment.
    functionList_ = MakeKeyList(this, ScientificFunctionList(inputModeSetting()));
    if (m_pKeyboard) PresentKeyList(*functionList_, *m_pKeyboard, KeyFunctionList, *view());
}

void ZRScientificController::showStackList() {
    // Kept from press to press; its rows are set again in the language of the moment.
    if (!functionListRPN_) functionListRPN_ = MakeKeyList(this, ScientificStackList());
    else ApplyFunctionList(*functionListRPN_, ScientificStackList());
    if (m_pKeyboard) PresentKeyList(*functionListRPN_, *m_pKeyboard, KeyRpnList, *view());
}

void ZRScientificController::listController(ZRListController&, int keyCode) {
    if (m_pLEDView) m_pLEDView->InputCommand(keyCode);
}
