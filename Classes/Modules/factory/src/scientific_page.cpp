/*
 * Runs the calculator page: a key press arrives in didPressKey, which changes the page, opens a
 * function list or passes the key to the LED view; choices from the lists reach the LED view too.
 * refreshKeyboard alone turns basic_, trig_, the stored input mode and the screen height into a
 * keyboard, so a change to one of them shows only after it runs. The views exist from loadView on,
 * hence the null checks.
 */
#include "modules/scientific_page.h"

#include "foundation/image.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "shell/settings_store.h"
#include "ui/view.h"

namespace {

bool tallScreen() { return foundation::screenMetrics().heightPoints >= 568; }

}  // namespace

// May be called before the view loads: refreshKeyboard then returns at once, and loadView reads
// the basic_ stored here.
void ZRScientificController::setBasicMode(bool basic) {
    basic_ = basic;
    setModuleId(basic ? kModuleBasic : kModuleScientific);
    refreshKeyboard();
}

void ZRScientificController::loadView() {
    const bool tall = tallScreen();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, foundation::screenMetrics().heightPoints - kStatusStripHeight));
    root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
    // On a tall screen the LED view ends at 190 and the keyboard runs from 192 to 542; on a short
    // one they meet at 134 and 135, and the keyboard ends at 460.
    m_pLEDView = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, tall ? 190 : 134), basic_ ? kModuleBasic : kModuleScientific);
    root->addSubview(m_pLEDView);
    m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, tall ? 192 : 135, 320, tall ? 350 : 325));
    m_pKeyboard->setDelegate(this);
    root->addSubview(m_pKeyboard);
    // The keyboard was added later and would otherwise lie above the LED view.
    root->bringSubviewToFront(m_pLEDView.get());
    setView(root);
    record_ = -1;
    refreshKeyboard();
}

void ZRScientificController::refreshKeyboard() {
    if (!m_pKeyboard) return;
    const auto* settings = SettingsDictionary ? &*SettingsDictionary : nullptr;
    const char* key = basic_ ? kSetting_InputModeBasic : kSetting_InputMode;
    // Without a stored mode the basic page falls back to 1 and the scientific page to 0.
    const int mode = settings && settings->contains(key) ? static_cast<int>(settings->getInt(key)) : (basic_ ? 1 : 0);
    // A stored mode outside 0 to 2 selects no record, so record_ and the keys stay as they were.
    if (mode >= 0 && mode <= 2) {
        const bool tall = tallScreen();
        record_ = basic_ ? BasicKeyboardRecord(mode, tall) : ScientificKeyboardRecord(mode, trig_, tall);
        m_pKeyboard->setKeys(&KeyboardTable[record_]);
    }
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void ZRScientificController::saveData() {
    if (m_pLEDView) m_pLEDView->saveData();
}

void ZRScientificController::updateSkin() {
    if (m_pLEDView) m_pLEDView->updateSkin();
    refreshKeyboard();
}

void ZRScientificController::updateViewAppear() {
    if (m_pLEDView) m_pLEDView->updateViewWillAppear();
    // The page on screen types: its keyboard takes the desktop keys.
    if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
}

void ZRScientificController::didReceiveMemoryWarning() {
    if (m_pLEDView) m_pLEDView->didReceiveMemoryWarning();
}

void ZRScientificController::didPressKey(ZRKeyboard*, int code) {
    switch (code) {
        // The walk ends at the first responder that reports the action handled; if none does, the
        // press has no effect.
        case KeyCode::KeyMenu:
            // Up the responder chain to the pager, which opens the module menu.
            for (ui::Responder* r = this; r; r = r->nextResponder())
                if (r->handleAction(kPressMenuAction, nullptr)) break;
            return;
        case KeyCode::KeyTrigPage:
            trig_ = true;
            refreshKeyboard();
            return;
        case KeyCode::KeyArithmeticPage:
            trig_ = false;
            refreshKeyboard();
            return;
        case KeyCode::KeyFunctionList:
        case KeyCode::KeyRpnList:
            showFunctionList(code);
            return;
        default:
            if (m_pLEDView) m_pLEDView->InputCommand(code);
    }
}

void ZRScientificController::constantListController(ConstantListController&, const std::string& value) {
    if (m_pLEDView) m_pLEDView->insertNumbers(value);
}

void ZRScientificController::showFunctionList(int code) {
    std::shared_ptr<ZRListController> list;
    if (code == KeyCode::KeyFunctionList) {
        // Made anew each time: its rows follow the input mode.
        functionList_ = std::make_shared<ZRListController>();
        ApplyFunctionList(*functionList_, ScientificFunctionList(m_pLEDView ? m_pLEDView->_curInputMode() : 0));
        list = functionList_;
    } else {
        // Unlike the function list, this one takes no input mode, so it is built once and reused.
        if (!stackList_) {
            stackList_ = std::make_shared<ZRListController>();
            ApplyFunctionList(*stackList_, ScientificStackList());
        }
        list = stackList_;
    }
    list->setDelegate(this);
    // A plain pointer is enough, since functionList_ or stackList_ owns the list.
    openList_ = list.get();
    auto keys = m_pKeyboard ? m_pKeyboard->keyViewHasKeyCode(code) : std::vector<ui::View*>{};
    ui::View* host = view()->superview() ? view()->superview() : view().get();
    // With no such key on the current keyboard, or the page outside a window, there is nothing to
    // anchor the popover to.
    if (keys.empty() || !host->window()) return;
    const ui::Rect key = keys.front()->frame();
    // The anchor is a point halfway down the key's right edge: a key at (10, 20) sized 60 by 40
    // gives (70, 40), then converted to the host's coordinates.
    const ui::Rect anchor = m_pKeyboard->convertRect(ui::Rect(key.maxX(), key.midY(), 0, 0), host);
    list->popoverController()->presentPopoverFromRect(anchor, host, ui::kPopoverArrowDirectionLeft, true);
}

void ZRScientificController::listController(ZRListController&, int keyCode) {
    // Cleared first, so functionList() already returns null while the key is carried out.
    openList_ = nullptr;
    if (m_pLEDView) m_pLEDView->InputCommand(keyCode);
}
