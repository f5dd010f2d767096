/*
 * Runs the statistics calculator page: an LED view above a key pad, plus a separate data editor
 * opened over the window. loadView builds both views and then the editor, which is initialised
 * with the LED view's calculation core, so the LED view has to exist first. Pad keys arrive at
 * didPressKey, which handles the list, menu and editor keys itself and passes other codes to the
 * LED view. The editor reports that it is done through a notification, which closes it and gives
 * typing back to the pad.
 */
#include "calculators/statistics_page.h"

#include "calculators/led_page_layout.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "ui/animate_transition.h"
#include "ui/window.h"

using namespace KeyCode;

// The observer goes first because its callback captures this page; after that no done notification
// can reach it while the editor is being torn down.
ZRStatisticsController::~ZRStatisticsController() {
    doneObserver_.reset();
    if (_statisticDataCtrl) {
        if (_statisticDataCtrl->hasNavController()) _statisticDataCtrl->releaseNavController();
        _statisticDataCtrl.reset();
    }
}

void ZRStatisticsController::loadView() {
    const LEDPageFrames frames = LEDPageLayout();
    auto root = std::make_shared<ui::View>(frames.root);
    root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
    m_pLEDView = std::make_shared<UILEDView>(frames.led, kLEDStatistics);
    root->addSubview(m_pLEDView);
    m_pKeyboard = std::make_shared<ZRKeyboard>(frames.keyboard);
    refreshKeyboard();
    m_pKeyboard->setDelegate(this);
    root->addSubview(m_pKeyboard);
    // The pad was added last and would otherwise cover the LED view wherever their frames overlap.
    root->bringSubviewToFront(m_pLEDView.get());
    setView(root);
    if (!_statisticDataCtrl) {
        _statisticDataCtrl = std::make_shared<ZRStatisticDataViewController>();
        _statisticDataCtrl->initZorvexCore(m_pLEDView->calcCore());
    }
    initNotification();
}

void ZRStatisticsController::refreshKeyboard() {
    if (!m_pKeyboard) return;
    // Picks the row of KeyboardTable: 13 on a tall screen, 12 on others. The keys are set and the
    // cached images dropped before layoutUI, so the layout works from the current keys and skin.
    record_ = UILEDView::IsTallScreen() ? 13 : 12;
    m_pKeyboard->setKeys(&KeyboardTable[record_]);
    m_pKeyboard->clearCachedImages();
    m_pKeyboard->layoutUI();
}

void ZRStatisticsController::initNotification() {
    // Passing the editor as the sender ties the observer to this one editor, so this must run
    // after the editor is created, and again if it is created anew.
    doneObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyStatisticDone, [this](const foundation::Notification&) { dissmisPopover(); },
        _statisticDataCtrl.get());
}

bool ZRStatisticsController::isDataEditorShown() const {
    // The order matters: each test guards the next, and isViewLoaded comes before view() so that
    // merely asking does not load the editor's view.
    return _statisticDataCtrl && _statisticDataCtrl->hasNavController() &&
           _statisticDataCtrl->navController()->isViewLoaded() &&
           _statisticDataCtrl->navController()->view()->superview() != nullptr;
}

void ZRStatisticsController::openDataEditor() {
    if (!m_pLEDView) return;
    // Covers a press that finds no editor, repeating the setup of loadView, observer included;
    // without the observer the editor's done notification would not close it.
    if (!_statisticDataCtrl) {
        _statisticDataCtrl = std::make_shared<ZRStatisticDataViewController>();
        _statisticDataCtrl->initZorvexCore(m_pLEDView->calcCore());
        initNotification();
    }
    auto nav = _statisticDataCtrl->navController();
    ShowWindowPage(*nav);
    // Focus is set once the page has been shown, so that typing goes to the editor's own LED.
    if (_statisticDataCtrl->statisticLed()) _statisticDataCtrl->statisticLed()->setForcus();
    if (ui::Window* window = ui::Window::keyWindow())
        ui::AnimateTransition(*window, ui::TransitionType::MoveIn, ui::TransitionSubtype::FromTop);
}

void ZRStatisticsController::dissmisPopover() {
    // Without a navigation controller the editor was not opened, so there is nothing to close or
    // animate.
    if (!_statisticDataCtrl || !_statisticDataCtrl->hasNavController()) return;
    CloseWindowPage(*_statisticDataCtrl->navController());
    if (ui::Window* window = ui::Window::keyWindow())
        ui::AnimateTransition(*window, ui::TransitionType::Reveal, ui::TransitionSubtype::FromBottom);
    // The page types again.
    if (m_pKeyboard && m_pKeyboard->window()) m_pKeyboard->becomeFirstResponder();
}

void ZRStatisticsController::saveData() {
    if (m_pLEDView) m_pLEDView->saveData();
    // Values typed in the open editor are kept as its back button would keep
    // them; the editor stays open.
    if (isDataEditorShown()) _statisticDataCtrl->commit();
}

void ZRStatisticsController::updateSkin() {
    if (m_pLEDView) m_pLEDView->updateSkin();
    refreshKeyboard();
    if (_statisticDataCtrl) _statisticDataCtrl->refreshKeyboard();
}

void ZRStatisticsController::updateLanguage() {
    if (m_pLEDView) m_pLEDView->updateLanguage();
    if (_statisticDataCtrl) _statisticDataCtrl->updateLanguage();
}

ui::Responder* ZRStatisticsController::typingResponder() {
    // Null while the editor is shown keeps typed keys from going to the pad beneath it.
    return isDataEditorShown() ? nullptr : m_pKeyboard.get();
}

bool ZRStatisticsController::keyDown(const ui::KeyPress& key) {
    // Clipboard keys are offered to the LED view first; the base class sees only what it leaves
    // unhandled.
    if (m_pLEDView && m_pLEDView->clipboardKey(key)) return true;
    return ZRModuleController::keyDown(key);
}

void ZRStatisticsController::updateViewAppear() {
    if (m_pKeyboard && m_pKeyboard->window() && !isDataEditorShown()) m_pKeyboard->becomeFirstResponder();
}

void ZRStatisticsController::didPressEditingKey(ZRKeyboard*, ui::Key key) {
    if (m_pLEDView) m_pLEDView->editingKey(key);
}

void ZRStatisticsController::didPressKey(ZRKeyboard*, int code) {
    switch (code) {
        case KeyDistributionList:
            showDistributionList();
            return;
        case KeyMenu:
            SendMenuAction(this);
            return;
        case KeyStatData:
            openDataEditor();
            return;
        default:
            if (m_pLEDView) m_pLEDView->InputCommand(code);
    }
}

void ZRStatisticsController::didSelectConstantValue(ZRKeyboard*, const std::string& value) {
    if (m_pLEDView) m_pLEDView->insertConstant(value);
}

void ZRStatisticsController::showDistributionList() {
    // Kept from press to press; its rows are set again in the language of the moment.
    if (!functionList_) functionList_ = MakeKeyList(this, StatisticsDistributionList());
    else ApplyFunctionList(*functionList_, StatisticsDistributionList());
    if (m_pKeyboard) PresentKeyList(*functionList_, *m_pKeyboard, KeyDistributionList, *view());
}

void ZRStatisticsController::listController(ZRListController&, int keyCode) {
    // A picked row's code goes straight to the LED view, bypassing the switch in didPressKey.
    if (m_pLEDView) m_pLEDView->InputCommand(keyCode);
}
