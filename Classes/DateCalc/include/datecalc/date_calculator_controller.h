// The date and time module: five tabs (difference, add and subtract, event
// counters, world clock, More), each in its own navigation controller. The
// controller keeps the module's settings file, seeds the event files, hosts
// the shared date and time picker and passes its choices and the pager's
// messages to the page that needs them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/time_zone.h"
#include "foundation/value.h"
#include "modules/module_controller.h"
#include "ui/tab_bar_controller.h"

class UIDateTimeDifferenceViewController;
class AddSubTrackViewCtrl;
class UICounterViewCtrl;
class UIWorldClockViewController;
class UIDateCalMoreViewController;
class UIPickerDateTime;
namespace ui {
class NavigationController;
class ImageView;
class TypingNote;
}  // namespace ui

inline constexpr const char* kDateCalcSettingFile = "DateCalcSetting.plist";
inline constexpr const char* kClockSkinFile = "skin.plist";

class ZRDateCalculatorController : public ZRModuleController, public ui::TabBarControllerDelegate {
public:
    enum Tab { kTabDifference = 0, kTabAddSubtract = 1, kTabCounters = 2, kTabWorldClock = 3, kTabMore = 4 };

    ZRDateCalculatorController();
    ~ZRDateCalculatorController() override;

    // ---- messages from the pager ----
    // Loads the settings once and seeds missing event files.
    virtual void initElement();
    virtual void activeCounter();
    virtual void turnoffTimer();
    virtual void saveSettingDateCalc();
    virtual void handleReceivedNotification(const foundation::Dictionary& userInfo);
    void updateSkin() override;
    void updateLanguage() override;
    void loadView() override;
    // The add and subtract page, whose pad types (it takes keys only while
    // its tab is on screen).
    ui::Responder* typingResponder() override;
    // On the other tabs the page itself takes the keys: a typed key
    // brings up the add and subtract pad, which takes or refuses it; under
    // a screen opened over a tab's list a line over the tabs says why not.
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view text) override;
    // Escape leaves a screen a tab opened over its list (the timers, the
    // stopwatch), as that screen's back button does; Ctrl+C copies the
    // answer of the difference or the add and subtract tab.
    bool keyDown(const ui::KeyPress& key) override;

    // ---- messages from the pages and the picker ----
    // The chooser under `field`, its wheels on `date`; over an empty box
    // (`boxEmpty`) the box takes what the wheels show (reportShown).
    void showPickerDate(const ui::Rect& field, foundation::Date date, bool boxEmpty = false);
    void showPickerTimer(const ui::Rect& field, foundation::Date date, bool boxEmpty = false);
    void setTimeZoneName(const foundation::Value& zone, bool byName);
    void hideDateTimerView();
    void disableFocusView();
    void sendInfoDate(foundation::Date date);

    void didSelectViewController(ui::TabBarController& tabs, ui::ViewController& controller) override;

    ui::TabBarController* tabBarController() const { return m_pTabBarCtrl.get(); }
    UIPickerDateTime* pickerView() const { return m_pPickerDateTimerView.get(); }
    UIDateTimeDifferenceViewController* differencePage() const { return m_pDifferenceViewCtrl.get(); }
    AddSubTrackViewCtrl* addSubtractPage() const { return m_pAddSubtrackViewCtrl.get(); }
    UICounterViewCtrl* counterPage() const { return m_pCounterDownViewCtrl.get(); }
    UIWorldClockViewController* worldClockPage() const { return m_pWorldClockViewCtrl.get(); }
    int selectedTab() const;
    // Shows the add and subtract tab, as its tab button does, unless a tab
    // has a screen open over its list (that screen keeps the page).
    void showAddSubtractTab();
    int curMode() const { return m_iCurMode; }

    // The More page, through which the scheduler reaches the timers.
    std::shared_ptr<UIDateCalMoreViewController> m_pMoreDateCalcViewCtrl;

    // Hands DateCalcSettingsDictionary to the disk worker (written atomically).
    static bool writeSettings();

private:
    void seedEventFiles();
    void readClockSkin();
    std::shared_ptr<UIPickerDateTime> makePicker();
    std::optional<foundation::TimeZone> worldClockZone() const;
    void endTypingNote();

    std::shared_ptr<ui::NavigationController> m_pNavDifference, m_pNavAddSubtrack, m_pNavCounter, m_pNavWorldClock,
        m_pNavMore;
    std::shared_ptr<UIDateTimeDifferenceViewController> m_pDifferenceViewCtrl;
    std::shared_ptr<AddSubTrackViewCtrl> m_pAddSubtrackViewCtrl;
    std::shared_ptr<UICounterViewCtrl> m_pCounterDownViewCtrl;
    std::shared_ptr<UIWorldClockViewController> m_pWorldClockViewCtrl;
    std::shared_ptr<UIPickerDateTime> m_pPickerDateTimerView;
    int m_iCurMode = 0;
    bool _bUsingDaylight = false;
    foundation::Array arrTimeZone;
    std::shared_ptr<ui::TabBarController> m_pTabBarCtrl;
    std::shared_ptr<ui::ImageView> m_pBackground;
    std::shared_ptr<ui::TypingNote> typingNote_;
};

// The date module's controller once it has built its view; null before.
extern ZRDateCalculatorController* CurrentDateCalculatorController;
