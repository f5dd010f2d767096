// The countdown timers page: the time of day, how many timers run, and the
// list of named timers, each a row with start/stop and reset. While the page
// ticks, a one-second main-loop timer counts the running timers down by the
// whole seconds that went by; a timer that reaches zero stops, raises an
// alert and rings. When ticking stops, the page saves the list and hands each
// running timer's alarm to the notification scheduler; when it starts again,
// it reads the list back and takes off the time that went by.
#pragma once

#include <memory>
#include <string>

#include "audio/audio_player.h"
#include "datecalc/countdown_timers.h"
#include "datecalc/timer_editor.h"
#include "datecalc/timer_row.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class UITimerViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewEditingDataSource,
                              public ui::TableViewMovingDataSource,
                              public ui::TableViewDelegate,
                              public AddEditCountClockDelegate,
                              public UIClockTimerCellDelegate {
public:
    // Reads the list (with catch-up) and clears the badge.
    UITimerViewController();
    ~UITimerViewController() override;

    void loadView() override;

    // ---- from the More page ----
    void loadSetting();
    void saveSetting();
    // One tick: the whole seconds since the last tick come off the running
    // timers (none when the page does not tick), then labels and rows redraw.
    void startTimer();
    // Starts the one-second tick; does nothing while it runs.
    void createTheadTimer();
    void stopTimer();
    void clearNotification();
    bool isTicking() const { return m_pTimer != 0; }

    // ---- from the notification scheduler ----
    // The alarm of the timer `timerId` (or, without an id, of the running
    // timer at `index`) fell due while the application ran.
    void alarmEventAtIndex(int index, const std::string& timerId = {});

    // ---- user controls ----
    void onClickAdd();
    // The names its picture buttons are read by, and its count, in the language chosen now.
    void updateLanguage();
    void onClickEdit();
    void onEditCell(int index);

    // ---- editor and rows ----
    void addEventWithInfo(const foundation::Dictionary& info) override;
    void editEventAtIndex(int index, const foundation::Dictionary& info) override;
    void onClickCancel() override;
    void cellTimerDidResetAtIndex(int index) override;
    void cellTimerDidStart(bool start, int index) override;
    void cellTimerEditAtIndex(int) override {}

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;

    void updateTotalTimer();

    CountdownTimerList& timers() { return m_pArrCountTimer; }
    int totalTimer() const { return m_iTotalTimer; }
    bool isEditing() const { return m_bIsEdit; }
    ui::Label* systemTimeLabel() const { return m_pLblSystemTime.get(); }
    ui::Label* totalTimerLabel() const { return m_pLblTotalTimer.get(); }
    ui::TableView* tableView() const { return m_pTableView.get(); }
    UIAddEditCountClockViewController* editor() const { return m_pAddEditEventViewCtrl.get(); }
    audio::AudioPlayer* audioPlayer() const { return m_pAudioPlayer.get(); }

private:
    // The one-second main-loop tick; a second start does nothing.
    void initTimer();
    void showSystemTime();
    void updateCell(UITimerTableViewCell* row, const foundation::Dictionary& timer);
    void onFinishTimer(int row);
    void stopAudioPlayer();
    void presentEditor();
    void closeEditor();
    void refreshList();
    // The moment the remaining times in memory were last current.
    foundation::Date valuesAt() const;

    std::shared_ptr<ui::Label> m_pLblSystemTime, m_pLblTotalTimer;
    std::shared_ptr<ui::Button> m_pBtnEdit, m_pBtnAdd;
    // Over the list while it holds no timer: how to add one.
    std::shared_ptr<ui::Label> m_pLblNoTimers;
    foundation::TimerId m_pTimer = 0;
    // The time of day turns with the wall clock's seconds; the timers count
    // whole seconds from the moment the page began ticking.
    foundation::TimerId m_pClockTimer = 0;
    std::shared_ptr<UIAddEditCountClockViewController> m_pAddEditEventViewCtrl;
    std::shared_ptr<ui::NavigationController> m_pEditorNav;
    CountdownTimerList m_pArrCountTimer;
    bool m_bIsEdit = false;
    int m_iTotalTimer = 0;
    std::shared_ptr<ui::TableView> m_pTableView;
    std::unique_ptr<audio::AudioPlayer> m_pAudioPlayer;
    foundation::ObserverToken m_backgroundObserver;
    // The run loop skips fires it fell behind on, so ticks count clock time:
    // the monotonic instant of the last counted second, and the calendar
    // moment the values were current when ticking stopped.
    double m_dLastTick = 0;
    foundation::Date m_dValuesAt;
    // A row that stops itself while the table builds it must not reload it.
    bool m_bFillingRow = false;
};
