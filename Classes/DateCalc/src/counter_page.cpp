/*
 * Shows a countdown and a count-up counter that lie on top of each other in one container, and
 * flips that container to a shared event list and back when it is tapped. m_iModeCount picks the
 * counter that is visible and running, and m_bShowList tells whether the list covers them. On the
 * way to the list both event arrays and both current indexes are handed over, and choices made in
 * the list come back through the notification centre. The counters exist only once loadView has
 * run, so methods that can be called earlier test m_pCounterDownView or m_pSegmentedControl first.
 */
#include "datecalc/counter_page.h"

#include "datecalc/date_ui.h"
#include "datecalc/event_list_view.h"
#include "shell/language_manager.h"
#include "ui/animation.h"
#include "ui/bar_button_item.h"
#include "ui/event.h"
#include "ui/navigation_bar.h"

namespace {

// Answers false, and leaves both outputs as they were, when the payload has no event index. A
// payload without a mode still passes with mode -1, so a handler that cares about the mode has to
// compare it itself, as onNotifyMoveCurEvent does.
bool PayloadMode(const foundation::Notification& n, int* index, int* mode) {
    if (n.userInfo.empty() || !n.userInfo.contains(kIdxEventKey)) return false;
    *index = static_cast<int>(n.userInfo.getInt(kIdxEventKey, -1));
    *mode = static_cast<int>(n.userInfo.getInt(kModeEventKey, -1));
    return true;
}

}  // namespace

UICounterViewCtrl::UICounterViewCtrl() {
    auto& centre = foundation::NotificationCenter::defaultCenter();
    // Registered in the constructor, so a message can arrive before the view is loaded; that is
    // why each handler tests m_pCounterDownView. Move and delete share one handler and differ only
    // in its flag.
    selectObserver_ = centre.addObserver(this, kNotifySelectedEvent, [this](const auto& n) { onNotifySelectEvent(n); });
    moveObserver_ = centre.addObserver(this, kNotifyMoveCurEvent, [this](const auto& n) { onNotifyMoveCurEvent(n, false); });
    deleteObserver_ = centre.addObserver(this, kNotifyDeleteEvent, [this](const auto& n) { onNotifyMoveCurEvent(n, true); });
    createObserver_ = centre.addObserver(this, kNotifyCreateNotification, [this](const auto&) { onNotifyCreateNotification(); });
}

UICounterViewCtrl::~UICounterViewCtrl() = default;

void UICounterViewCtrl::loadView() {
    const double h = DateCalcScreenHeight();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(std::nullopt);
    root->setOpaque(false);

    SetDateCalcMenuButton(navigationItem(), -5);
    LanguageManager& texts = LanguageManager::shared();
    // The order of the two titles matters: onSegmentAction stores the chosen index directly as
    // m_iModeCount, so it has to agree with the values of kCounterModeDown and kCounterModeUp.
    m_pSegmentedControl = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{texts.getText("KCountdown", "DateCal"), texts.getText("kCountup", "DateCal")});
    m_pSegmentedControl->setFrame(ui::Rect(85, 9, 170, 30));
    m_pSegmentedControl->setStyle(ui::SegmentedControlStyle::Bar);
    // Chosen before the target is attached, so this first choice cannot reach onSegmentAction
    // while the counters do not exist yet.
    m_pSegmentedControl->setSelectedSegmentIndex(0);
    m_pSegmentedControl->addTarget(this, [this](ui::Control&, const ui::Event*) { onSegmentAction(); },
                                   ui::kControlEventValueChanged);
    navigationItem().setTitleView(m_pSegmentedControl);

    // The room between the navigation bar and the tab bar: the screen less
    // the status strip (20), the navigation bar (44) and the tab bar (49).
    const double containerH = h - 20 - 44 - 49;
    // For a screen 480 high, containerH is 480 - 113 = 367.
    m_pViewBgr = std::make_shared<ui::View>(ui::Rect(0, 0, 320, containerH));
    m_pViewBgr->setBackgroundColor(std::nullopt);
    m_pViewBgr->setOpaque(false);
    root->addSubview(m_pViewBgr);
    // Both counters get the same bounds and both stay in the container for good. Switching only
    // hides one of them, so saving, resetting and translating can reach the hidden one too.
    m_pCounterDownView = std::make_shared<CounterEngineView>(m_pViewBgr->bounds(), kCounterModeDown);
    m_pCounterUpView = std::make_shared<CounterEngineView>(m_pViewBgr->bounds(), kCounterModeUp);
    m_pViewBgr->addSubview(m_pCounterDownView);
    m_pViewBgr->addSubview(m_pCounterUpView);
    setView(root);
    showCurrentCounter();
    counter(m_iModeCount)->activeForm(true);
}

// Sets only the visibility again; starting the counter is left to activeCounter, which also knows
// about the list.
void UICounterViewCtrl::viewDidAppear(bool) {
    if (m_pCounterDownView) showCurrentCounter();
}

void UICounterViewCtrl::showCurrentCounter() {
    m_pCounterDownView->setHidden(m_iModeCount != kCounterModeDown);
    m_pCounterUpView->setHidden(m_iModeCount != kCounterModeUp);
}

// ---------------------------------------------------------------- the module's messages

void UICounterViewCtrl::activeCounter() {
    // While the list covers the counters none is started; onFlipView does that when the list goes
    // away.
    if (m_pCounterDownView && !m_bShowList) counter(m_iModeCount)->activeForm(true);
}

// Stops both counters whatever the mode, so the caller need not know which one was running.
void UICounterViewCtrl::turnoffTimer() {
    if (!m_pCounterDownView) return;
    m_pCounterUpView->activeForm(false);
    m_pCounterDownView->activeForm(false);
}

// Both counters save their events, but notifications are created for the countdown alone, as in
// updateInfoDateTime and onNotifyCreateNotification.
void UICounterViewCtrl::saveData() {
    if (!m_pCounterDownView) return;
    m_pCounterDownView->saveEvent();
    m_pCounterDownView->createAllNotification();
    m_pCounterUpView->saveEvent();
}

void UICounterViewCtrl::resetCounter() {
    if (!m_pCounterDownView) return;
    m_pCounterDownView->resetCounter();
    m_pCounterUpView->resetCounter();
}

// The countdown is reset before the payload is examined, so a payload without a date still causes
// the reset and then stops. The mode on screen plays no part: notifications belong to the
// countdown.
void UICounterViewCtrl::handleReceivedNotification(const foundation::Dictionary& info) {
    if (!m_pCounterDownView) return;
    m_pCounterDownView->resetCounter();
    // An event without a sound passes like one with: only the alarm is left out.
    const std::string sound = info.getString(kEventSoundKey);
    const auto* date = info.get(kEventTimeKey).asDate();
    if (!date) return;
    m_pCounterDownView->finishNotification(sound, *date);
    // The list shows the moved event at once.
    if (m_bShowList && m_pListEventView) m_pListEventView->reloadRows();
}

// The date goes to the counter of the current mode. A changed countdown date makes its
// notifications out of date, so they are created again; counting up has none to renew.
void UICounterViewCtrl::updateInfoDateTime(foundation::Date date) {
    if (!m_pCounterDownView) return;
    if (m_iModeCount == kCounterModeUp) {
        m_pCounterUpView->updateInfoDateTime(date);
    } else {
        m_pCounterDownView->updateInfoDateTime(date);
        m_pCounterDownView->createAllNotification();
    }
}

void UICounterViewCtrl::updateLanguage() {
    // The control is made in loadView together with both counters, so this one test also covers
    // the counters used below.
    if (!m_pSegmentedControl) return;
    LanguageManager& texts = LanguageManager::shared();
    m_pSegmentedControl->setTitle(texts.getText("KCountdown", "DateCal"), 0);
    m_pSegmentedControl->setTitle(texts.getText("kCountup", "DateCal"), 1);
    m_pCounterDownView->updateLanguage();
    m_pCounterUpView->updateLanguage();
    if (m_pListEventView) m_pListEventView->updateLanguage();
    // The list's bar button, when the list shows, in the new words.
    if (auto item = navigationItem().rightBarButtonItem(); item && m_bShowList && m_pListEventView)
        item->setTitle(m_pListEventView->m_bModeEdit ? texts.getText("kDone", "More", "Done")
                                                     : texts.getText("kEdit", "More", "Edit"));
}

// ---------------------------------------------------------------- switching and flipping

void UICounterViewCtrl::onSegmentAction() {
    const int selected = m_pSegmentedControl->selectedSegmentIndex();
    // A negative index means that no segment is chosen; letting it through would leave
    // m_iModeCount without a counter to match.
    if (selected == m_iModeCount || selected < 0) return;
    m_iModeCount = selected;
    // With the list in front only its rows change. The counters beneath stay stopped and take over
    // the new mode when onFlipView or onNotifySelectEvent uncovers them.
    if (m_bShowList && m_pListEventView) {
        m_pListEventView->m_iModeCount = m_iModeCount;
        m_pListEventView->reloadRows();
        return;
    }
    showCurrentCounter();
    counter(m_iModeCount)->activeForm(true);
    // 1 - m_iModeCount names the other counter: 0 gives 1 and 1 gives 0. This holds only while
    // there are exactly two modes with these values.
    counter(1 - m_iModeCount)->activeForm(false);
}

void UICounterViewCtrl::touchesEnded(const ui::TouchList& touches, const ui::Event&) {
    if (touches.empty() || !isViewLoaded()) return;
    // The first touch alone decides. Its place is taken in the root view's coordinates, because
    // the container's frame is expressed in those.
    if (m_pViewBgr->frame().contains(touches.front()->locationInView(view().get()))) onFlipView();
}

// The transition is put on the container, so whatever was swapped inside it turns over while the
// navigation bar stays still. The callers change the subviews or their visibility in the same
// pass.
void UICounterViewCtrl::flip() {
    ui::Transition t;
    t.type = ui::TransitionType::FlipFromLeft;
    t.duration = kFlipDuration;
    t.curve = ui::AnimationCurve::EaseInOut;
    m_pViewBgr->addTransition(t, "flipView");
}

// Toggles between counter and list. The flag is turned first, so everything called from here on
// already sees the new state.
void UICounterViewCtrl::onFlipView() {
    m_bShowList = !m_bShowList;
    if (m_bShowList) {
        if (!m_pListEventView) {
            m_pListEventView = std::make_shared<UIListEventView>(m_pViewBgr->bounds(), m_iModeCount);
        }
        // The list is built at the first flip and then reused, so its mode has to be set again:
        // the segment may have changed since it was made.
        m_pListEventView->m_iModeCount = m_iModeCount;
        m_pViewBgr->addSubview(m_pListEventView);
        // Arrays and current indexes are handed over at each flip, for both modes, because the
        // user can switch segments while the list shows.
        m_pListEventView->setArrContentCountDown(m_pCounterDownView->m_pArrEvent());
        m_pListEventView->setArrContentCountUp(m_pCounterUpView->m_pArrEvent());
        m_pListEventView->m_iCurIdxCountDown = m_pCounterDownView->m_iCurEvent;
        m_pListEventView->m_iCurIdxCountUp = m_pCounterUpView->m_iCurEvent;
        counter(m_iModeCount)->activeForm(false);
        flip();
        // The list's viewWillAppear and the Edit button wait until the flip has run its time. The
        // name given here is what lets a flip back cancel the call.
        foundation::RunLoop::main().performAfterDelay(kFlipDuration, [this] { finishAnimation(); }, this, "finishAnimation");
        return;
    }
    // Without this, a quick flip back and forth would leave the first call pending; it would find
    // m_bShowList true again and finish the second flip too early.
    foundation::RunLoop::main().cancelPerforms(this, "finishAnimation");
    showCurrentCounter();
    counter(1 - m_iModeCount)->activeForm(false);
    counter(m_iModeCount)->activeForm(true);
    if (m_pListEventView) {
        m_pListEventView->viewWillDisAppear();
        m_pListEventView->removeFromSuperview();
    }
    navigationItem().setRightBarButtonItem(nullptr);
    flip();
}

void UICounterViewCtrl::finishAnimation() {
    // Runs later than the flip that asked for it, so the state is tested again before the button
    // is added.
    if (!m_bShowList || !m_pListEventView) return;
    m_pListEventView->viewWillAppear();
    LanguageManager& texts = LanguageManager::shared();
    const std::string title = m_pListEventView->m_bModeEdit ? texts.getText("kDone", "More", "Done")
                                                            : texts.getText("kEdit", "More", "Edit");
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        title, ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { onEdit(); }));
}

void UICounterViewCtrl::onEdit() {
    if (!m_pListEventView) return;
    // The list handles the edit first and the title is read afterwards, so the button follows the
    // mode the list ended up in.
    m_pListEventView->onEdit();
    LanguageManager& texts = LanguageManager::shared();
    if (auto item = navigationItem().rightBarButtonItem())
        item->setTitle(m_pListEventView->m_bModeEdit ? texts.getText("kDone", "More", "Done")
                                                     : texts.getText("kEdit", "More", "Edit"));
}

// ---------------------------------------------------------------- the list's notifications

void UICounterViewCtrl::onNotifySelectEvent(const foundation::Notification& n) {
    int index = -1, mode = -1;
    if (!m_pCounterDownView || !PayloadMode(n, &index, &mode)) return;
    // Leaves the list as onFlipView does, but by its own steps, because the counter has to take
    // the chosen index on the way.
    showCurrentCounter();
    counter(1 - m_iModeCount)->activeForm(false);
    counter(m_iModeCount)->modeTableSelectionChangedAtIndex(index);
    // Cleared by hand, as onFlipView is not involved here; left set, the next tap would count as
    // leaving the list instead of opening it.
    m_bShowList = false;
    foundation::RunLoop::main().cancelPerforms(this, "finishAnimation");
    if (m_pListEventView) {
        m_pListEventView->viewWillDisAppear();
        m_pListEventView->removeFromSuperview();
    }
    flip();
    navigationItem().setRightBarButtonItem(nullptr);
}

void UICounterViewCtrl::onNotifyMoveCurEvent(const foundation::Notification& n, bool deleted) {
    int index = -1, mode = -1;
    // An index has meaning only within the events of its own mode, so a message for the other mode
    // must not shift the current event of this counter.
    if (!m_pCounterDownView || !PayloadMode(n, &index, &mode) || mode != m_iModeCount) return;
    if (deleted) counter(m_iModeCount)->didDeleteCurEvent(index);
    else counter(m_iModeCount)->didMoveCurEvent(index);
}

void UICounterViewCtrl::onNotifyCreateNotification() {
    // A request that comes while counting up is on screen is dropped.
    if (m_pCounterDownView && m_iModeCount == kCounterModeDown) m_pCounterDownView->createAllNotification();
}
