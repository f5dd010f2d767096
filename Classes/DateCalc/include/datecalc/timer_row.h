// One row of the countdown timers list, 120 points tall: the timer's label,
// its set duration, the time left in large digits, a bar of the elapsed
// part, and start/stop and reset buttons. The row only shows what the
// timers page hands it and reports its buttons back; shown a running timer
// with no time left, it stops itself and says so.
#pragma once

#include <memory>
#include <string>

#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/table_view_cell.h"
#include "ui/vn_slider.h"

class UIClockTimerCellDelegate {
public:
    virtual ~UIClockTimerCellDelegate() = default;
    virtual void cellTimerDidResetAtIndex(int index) = 0;
    virtual void cellTimerDidStart(bool start, int index) = 0;
    virtual void cellTimerEditAtIndex(int index) = 0;
};

class UITimerTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 120;

    explicit UITimerTableViewCell(const std::string& reuseIdentifier);

    void setIndex(int index) { m_iIdxSel = index; }
    void setEventName(const std::string& name, int hour, int minute, int second, const std::string& sound, bool running);
    void updateTimer(long remaining);
    // Each number with two digits at least: 1, 2, 5 give "01:02:05".
    static std::string formatInfo(int a, int b, int c);

    void onClickStarStopTime();
    void onClickReset();
    void onClickEdit();
    void layoutSubviews() override;

    UIClockTimerCellDelegate* delegate = nullptr;

    const ui::Label& remainingLabel() const { return *m_pLblCurrentTime; }
    const ui::Label& durationLabel() const { return *m_pLblTotalTime; }
    const ui::Label& nameLabel() const { return *m_pLblEvent; }
    const ui::Label& startStopCaption() const { return *m_pLblStartStop; }
    double progress() const { return m_pProgressView->value(); }
    bool isStart() const { return m_bIsStart; }
    ui::Button& startStopButton() const { return *m_pBtnStartStop; }
    ui::Button& resetButton() const { return *m_pBtnReset; }

private:
    void setProgress(long remaining);

    std::shared_ptr<ui::ImageView> m_pImgv;
    std::shared_ptr<ui::Label> m_pLblTotalTime, m_pLblCurrentTime, m_pLblEvent, m_pLblStartStop, m_pLblReset;
    std::shared_ptr<ui::Button> m_pBtnStartStop, m_pBtnReset;
    std::shared_ptr<ui::VNSlider> m_pProgressView;
    int m_iHour = 0, m_iMinute = 0, m_iSeconds = 0;
    int m_iCurrHours = 0, m_iCurrMinutes = 0, m_iCurrSeconds = 0;
    long m_iTotalSecond = 0;
    long m_iRemainTime = 0;
    bool m_bIsStart = false;
    int m_iIdxSel = 0;
};
