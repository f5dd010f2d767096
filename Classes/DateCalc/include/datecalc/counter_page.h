// The events tab: the count-down and count-up counters switched by a
// two-segment control, flipping to the event list when the counter is
// tapped. It hears the list's notifications, forwards the module's
// life-cycle messages to its counters and takes the event alarms.
#pragma once

#include <memory>

#include "datecalc/counter_engine_view.h"
#include "foundation/notification_center.h"
#include "ui/segmented_control.h"
#include "ui/view_controller.h"

// A forward declaration is enough here, since the header only holds the list view by shared_ptr
// and hands out a plain pointer; code that calls into it needs the full type.
class UIListEventView;

inline constexpr const char* kNotifySelectedEvent = "NotifySelectedEvent";
inline constexpr const char* kNotifyMoveCurEvent = "NotifyMoveCurEvent";
inline constexpr const char* kNotifyDeleteEvent = "NotifyDeleteEvent";
inline constexpr const char* kNotifyCreateNotification = "NotifyCreateNotification";
inline constexpr const char* kIdxEventKey = "IDX_EVENT_KEY";
inline constexpr const char* kModeEventKey = "MODE_EVENT_KEY";

class UICounterViewCtrl : public ui::ViewController {
public:
    static constexpr double kFlipDuration = 1.0;

    UICounterViewCtrl();
    ~UICounterViewCtrl() override;

    void loadView() override;
    void viewDidAppear(bool animated) override;

    void activeCounter();
    void turnoffTimer();
    void saveData();
    void resetCounter();
    void handleReceivedNotification(const foundation::Dictionary& userInfo);
    void updateInfoDateTime(foundation::Date date);
    void updateLanguage();
    void disableView() {}

    void onSegmentAction();
    void onFlipView();
    void onEdit();
    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;

    // Any mode other than kCounterModeUp gives the count-down view, so a wrong mode is not
    // refused. The page keeps ownership, and the pointer is null while that view has not been
    // made.
    CounterEngineView* counter(int mode) const { return mode == kCounterModeUp ? m_pCounterUpView.get() : m_pCounterDownView.get(); }
    UIListEventView* listView() const { return m_pListEventView.get(); }
    ui::SegmentedControl* segmentedControl() const { return m_pSegmentedControl.get(); }
    ui::View* container() const { return m_pViewBgr.get(); }
    bool isListShown() const { return m_bShowList; }

    // Starts on count-down, the same view that counter() falls back to.
    int m_iModeCount = kCounterModeDown;

private:
    void finishAnimation();
    void flip();
    void showCurrentCounter();
    void onNotifySelectEvent(const foundation::Notification& n);
    // Serves both the move and the delete notification; `deleted` tells them apart.
    void onNotifyMoveCurEvent(const foundation::Notification& n, bool deleted);
    void onNotifyCreateNotification();

    // Two views exist side by side because a CounterEngineView takes its mode at construction and
    // owns that mode's events, chosen index and timer.
    std::shared_ptr<CounterEngineView> m_pCounterDownView, m_pCounterUpView;
    std::shared_ptr<ui::SegmentedControl> m_pSegmentedControl;
    std::shared_ptr<UIListEventView> m_pListEventView;
    std::shared_ptr<ui::View> m_pViewBgr;
    bool m_bShowList = false;
    // One token for each of the four notification names above. Members are destroyed in reverse
    // order, so declared last these go before the counters and the list view.
    foundation::ObserverToken selectObserver_, moveObserver_, deleteObserver_, createObserver_;
};
