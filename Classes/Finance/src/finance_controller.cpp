/*
 * Runs the finance page: a display above a keyboard, and three calculator forms that slide over
 * the whole window. Key codes arrive from the keyboard; three of them open forms, the menu key
 * travels up the responder chain, and the rest go to the display. Each form is built on first use
 * and then kept, so showing it again must bring its frame and number grouping up to date. Typed
 * keys follow whichever of the page and the form is in front.
 */
#include "finance/finance_controller.h"

#include "foundation/image.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "shell/module_catalogue.h"
#include "shell/settings_store.h"
#include "ui/animate_transition.h"

namespace {

constexpr int kFinanceKeyboard = 22;
constexpr int kFinanceKeyboardTall = 23;

bool tallScreen() { return foundation::screenMetrics().heightPoints >= 568; }

// Without a key window the frame falls back to 320 points by the full screen height, so a form can
// still be built.
ui::Rect formFrame() {
    ui::View* window = FinanceWindow();
    return window ? window->bounds() : ui::Rect(0, 0, 320, foundation::screenMetrics().heightPoints);
}

}  // namespace

ZRFinanceController::ZRFinanceController() : ZRModuleController(kModuleFinance) {}

void ZRFinanceController::loadView() {
    const bool tall = tallScreen();
    auto root = std::make_shared<ui::View>(
        ui::Rect(0, 0, 320, foundation::screenMetrics().heightPoints - kStatusStripHeight));
    root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
    m_pLEDView = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, tall ? 190 : 134), kModuleFinance);
    root->addSubview(m_pLEDView);
    root->bringSubviewToFront(m_pLEDView.get());
    // The keyboard starts just under the display: on a tall screen the display ends at 190 and the
    // keys run from 192 to 542, otherwise it ends at 134 and they run from 135 to 460.
    m_pKeyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, tall ? 192 : 135, 320, tall ? 350 : 325));
    m_pKeyboard->setDelegate(this);
    root->addSubview(m_pKeyboard);
    setView(root);
    refreshKeyboard();
}

void ZRFinanceController::refreshKeyboard() {
    // A skin change can call this before loadView has made the keyboard. The cached key images are
    // dropped before the layout, so that a new skin's keys are not laid out with old pictures.
    if (!m_pKeyboard) return;
    record_ = tallScreen() ? kFinanceKeyboardTall : kFinanceKeyboard;
    m_pKeyboard->setKeys(&KeyboardTable[record_]);
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void ZRFinanceController::saveData() {
    if (m_pLEDView) m_pLEDView->saveData();
    // The forms save themselves when they close; one still open when the
    // window closes (or the application quits) keeps what was typed too.
    if (tvmView_ && tvmView_->window()) tvmView_->saveData();
    if (mortView_ && mortView_->window()) mortView_->saveData();
    if (loanView_ && loanView_->window()) loanView_->saveData();
}

void ZRFinanceController::updateSkin() {
    if (m_pLEDView) m_pLEDView->updateSkin();
    refreshKeyboard();
    if (tvmView_) tvmView_->updateSkin();
    if (mortView_) mortView_->updateSkin();
    if (loanView_) loanView_->updateSkin();
}

void ZRFinanceController::updateLanguage() {
    ZRModuleController::updateLanguage();
    if (m_pLEDView) m_pLEDView->updateLanguage();
    if (tvmView_) tvmView_->updateLanguage();
    if (loanView_) loanView_->updateLanguage();
    if (mortView_) mortView_->updateLanguage();
}

bool ZRFinanceController::keyDown(const ui::KeyPress& key) {
    // The display gets first call on clipboard keys; only what it declines goes on to the module's
    // own handling.
    if (m_pLEDView && m_pLEDView->clipboardKey(key)) return true;
    return ZRModuleController::keyDown(key);
}

void ZRFinanceController::updateViewAppear() {
    if (m_pLEDView) m_pLEDView->updateViewWillAppear();
    if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
}

void ZRFinanceController::didPressKey(ZRKeyboard*, int code) {
    switch (code) {
        case 167: showTVMCalc(); return;
        case 168: showMortCalc(); return;
        case 169: showLoanCalc(); return;
        case KeyCode::KeyMenu:
            // Up the responder chain to the pager, which opens the module menu.
            for (ui::Responder* r = this; r; r = r->nextResponder())
                if (r->handleAction(kPressMenuAction, nullptr)) break;
            return;
        default:
            if (m_pLEDView) m_pLEDView->InputCommand(code);
    }
}

void ZRFinanceController::didSelectConstantValue(ZRKeyboard*, const std::string& value) {
    if (m_pLEDView) m_pLEDView->insertNumbers(value);
}

void ZRFinanceController::showForm(FinanceFormView& form) {
    ui::View* window = FinanceWindow();
    // Set on each opening, since a kept form may have been built for other window bounds.
    form.setFrame(formFrame());
    if (window) {
        window->addSubview(form.shared_from_this());
        ui::AnimateTransition(*window, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
    }
    // Has to come after addSubview: the form's update returns at once while it has no window. A
    // form that was closed when the output mode changed still holds the old separators, and this
    // regroups them.
    form.updateSettingChanges();
    // Typed keys go to the form while it is open, and back to the page after.
    if (form.window()) form.becomeFirstResponder();
    // The form calls this at the end of goBackView, once it has saved and left the window.
    form.setOnClose([this] {
        if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
    });
}

void ZRFinanceController::showTVMCalc() {
    if (!tvmView_) tvmView_ = std::make_shared<TVMView>(formFrame());
    showForm(*tvmView_);
}

void ZRFinanceController::showMortCalc() {
    if (!mortView_) mortView_ = std::make_shared<MortCalcView>(formFrame());
    showForm(*mortView_);
}

void ZRFinanceController::showLoanCalc() {
    if (!loanView_) loanView_ = std::make_shared<LoanCalcView>(formFrame());
    showForm(*loanView_);
}
