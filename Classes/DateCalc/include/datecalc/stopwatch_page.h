// The stopwatch page: the total and the current lap in minutes, seconds and
// hundredths, a start/stop button, a lap/reset button, and the laps, newest
// first. While it ticks, a 0.01 s main-loop timer adds the hundredths that
// went by. Switched off while running, it stays marked running and saves its
// times with the moment they were current; switched on, it reads them back
// and adds the time that went by.
#pragma once

#include <memory>
#include <optional>

#include "datecalc/stopwatch_model.h"
#include "foundation/run_loop.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class UIStopwatchTableViewCell : public ui::TableViewCell {
public:
    explicit UIStopwatchTableViewCell(const std::string& reuseIdentifier);
    void setInfo(const foundation::Dictionary& lap);
    void layoutSubviews() override;

    const ui::Label& lapLabel() const { return *m_pLblLap; }
    const ui::Label& differentLabel() const { return *m_pLblDifferent; }
    const ui::Label& timeLabel() const { return *m_pLblTime; }

private:
    std::shared_ptr<ui::Label> m_pLblLap, m_pLblDifferent, m_pLblTime;
};

class UIStopWatchViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    UIStopWatchViewController();
    ~UIStopWatchViewController() override;

    void loadView() override;

    // ---- from the More page ----
    void loadSetting();
    void saveSetting();
    void updateTimeDisplay();
    // Resumes a running stopwatch that does not tick; otherwise redraws.
    void activeTimer();
    // Stops ticking; a running stopwatch stays marked running.
    void disableTimer();

    // ---- user controls ----
    void onClickStarStop();
    void onClickResetLap();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {}

    // One tick: the hundredths since the last one.
    void countTime();

    const StopwatchModel& model() const { return m_model; }
    bool isTicking() const { return m_bIsStart; }
    bool isRunning() const { return m_model.running; }
    ui::Label* totalLabel() const { return m_pLblTimerCount.get(); }
    ui::Label* lapLabel() const { return m_pLblDifferentTime.get(); }
    ui::Label* startStopCaption() const { return m_pLblStartStop.get(); }
    ui::Label* resetLapCaption() const { return m_pLblResetLap.get(); }
    ui::TableView* tableView() const { return m_pTableView.get(); }
    // The captions and the empty list's words in the current language.
    void updateLanguage() { setCaptions(); }

private:
    void startTimer();
    void stopTimer();
    void resetInfo();
    void setCaptions();
    // The laps again, and the words that say how they come while there are none.
    void reloadLaps();
    foundation::Date valuesAt() const;

    std::shared_ptr<ui::Label> m_pLblDifferentTime, m_pLblTimerCount, m_pLblStartStop, m_pLblResetLap, m_pLblNoLaps;
    std::shared_ptr<ui::TableView> m_pTableView;
    foundation::TimerId m_pTimer = 0;
    bool m_bIsStart = false;
    StopwatchModel m_model;
    std::optional<foundation::Dictionary> m_pdictSetting;
    // What the page showed as it opened when no file kept anything yet:
    // saved unchanged, it writes nothing.
    std::optional<foundation::Dictionary> m_dictAsOpened;
    // Ticks count clock time, not fires: the monotonic instant up to which
    // hundredths were counted, and the calendar moment the times were
    // current when ticking stopped.
    double m_dLastTick = 0;
    foundation::Date m_dValuesAt;
};
