// The date module's last tab: a list of two rows, "Timer" and "Stopwatch",
// each opening its page. The More page owns both pages, decides which of
// them ticks, and is the one place through which the module switches their
// ticking off and on. dateCalcMore.dat remembers which page was open when
// ticking was switched off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/value.h"
#include "ui/navigation_controller.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class UITimerViewController;
class UIStopWatchViewController;

inline constexpr const char* kMoreSettingFile = "dateCalcMore.dat";

enum MoreMode : int { MoreModeNone = -1, MoreModeTimer = 28052011, MoreModeStopwatch = 28052012 };

class UIDateCalMoreViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::NavigationControllerDelegate {
public:
    UIDateCalMoreViewController();
    ~UIDateCalMoreViewController() override;

    void loadView() override;

    // ---- from the module controller ----
    // The tab was selected: resumes the open page, if any.
    void activeTimer();
    // Resumes the page named by the file; a page that still ticks is only redrawn.
    void updateViewWhenAppear();
    // Saves and stops the open page; the mode stays for a later resume and
    // is written for it (`forResume`), unless the application is ending.
    // False: the list comes back (the page left, the tab chosen again) and
    // nothing resumes from it.
    void turnOffTimer(bool forResume = true);
    // The list's title, its rows' names and the open page's title in the current language.
    void updateLanguage();

    void loadSetting();
    void saveSetting();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didShowViewController(ui::NavigationController& nav, ui::ViewController& controller, bool animated) override;

    // The timers page, through which the scheduler reaches a timer's alarm.
    std::shared_ptr<UITimerViewController> m_pTimerViewCtrl;

    int curMode() const { return m_iCurMode; }
    UIStopWatchViewController* stopwatchPage() const { return m_pStopwatchViewCtrl.get(); }
    ui::TableView* tableView() const { return m_pTableView.get(); }

private:
    void openTimers();
    void openStopwatch();
    void push(std::shared_ptr<ui::ViewController> page);

    std::shared_ptr<ui::TableView> m_pTableView;
    std::vector<std::string> m_pArrCountTimer;
    std::shared_ptr<UIStopWatchViewController> m_pStopwatchViewCtrl;
    int m_iCurMode = MoreModeNone;
    foundation::Dictionary dictSetting;
};
