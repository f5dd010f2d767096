/*
 * Draws one timer row: name, full length, time left, a progress slider and the Start/Stop and
 * Reset buttons. The page fills it with setEventName, which stores the length and running state,
 * and then updateTimer, which uses both to show the time left. The row does not count by itself;
 * it shows the numbers it is given. Button taps change the row's own display first and then tell
 * the delegate, naming the timer by the index in m_iIdxSel, so that index must match the row's
 * place in the list.
 */
#include "datecalc/timer_row.h"

#include <cstdio>

#include "datecalc/clock_timer_ui.h"
#include "datecalc/date_ui.h"
#include "shell/language_manager.h"

namespace {

const ui::Color kRowPale = ui::Color::rgb255(209, 210, 212);
const ui::Color kCyan = ui::Color::rgb255(0, 210, 250);

std::string RowText(const char* key, const char* fallback) { return LanguageManager::shared().getText(key, "DateCal", fallback); }

std::shared_ptr<ui::Label> RowLabel(const std::string& text, ui::Font font, ui::Color colour, ui::TextAlignment align) {
    // The small frame is a placeholder; layoutSubviews sets the real one from the row's width.
    auto label = MakeLabel(0, 0, 10, 10, text, colour, std::nullopt, font);
    label->setTextAlignment(align);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

std::string Padded(int n) {
    char text[16];
    // Adds the zero below ten, so 7 gives "07" and 12 gives "12". A number of three digits, such
    // as 100 hours, is shown in full.
    std::snprintf(text, sizeof text, n <= 9 ? "0%d" : "%d", n);
    return text;
}

}  // namespace

UITimerTableViewCell::UITimerTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    ui::View& content = *contentView();
    m_pLblEvent = RowLabel(RowText("Name", "Event Name"), ui::Font::system(16), kRowPale, ui::TextAlignment::Left);
    m_pLblTotalTime = RowLabel("00:00", SansFont(16), kRowPale, ui::TextAlignment::Left);
    m_pLblCurrentTime = RowLabel("00:00", ui::Font::system(26), kCyan, ui::TextAlignment::Left);

    m_pImgv = std::make_shared<ui::ImageView>(ui::Rect(35, 40, 250, 28));
    m_pImgv->setImage(ClockTimerImage("slide_bgr.png"));
    m_pImgv->setUserInteractionEnabled(false);
    // The slider serves as a progress bar: no action is attached to it, and interaction is off on
    // the picture that holds it.
    m_pProgressView = std::make_shared<ui::VNSlider>(ui::Rect(5, 7, 240, 14));
    m_pProgressView->setThumbImage(ClockTimerImage("running.png"), ui::kControlStateNormal);
    const struct {
        const char* picture;
        void (ui::Slider::*set)(const ui::Image&, unsigned);
    } bars[] = {{"slide_fill.png", &ui::Slider::setMinimumTrackImage}, {"slide_track.png", &ui::Slider::setMaximumTrackImage}};
    // A picture that cannot be loaded is skipped, which leaves the slider's own track in place.
    for (const auto& bar : bars)
        if (ui::Image part = ClockTimerImage(bar.picture)) (m_pProgressView.get()->*bar.set)(part.stretchable(4, 0), ui::kControlStateNormal);
    m_pProgressView->setMinimumValue(0);
    // The range of 0 to 1 matches the fraction that setProgress works out.
    m_pProgressView->setMaximumValue(1.0);
    m_pProgressView->setValue(0);
    m_pProgressView->setContinuous(true);
    m_pImgv->addSubview(m_pProgressView);

    auto makeButton = [&](std::shared_ptr<ui::Button>& button, std::shared_ptr<ui::Label>& caption, const std::string& text,
                          void (UITimerTableViewCell::*action)()) {
        button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(0, 80, 65, 32));
        button->setImage(ClockTimerImage("btn_bgr.png"), ui::kControlStateNormal);
        button->setBackgroundColor(std::nullopt);
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        caption = RowLabel(text, SansFont(16), kRowPale, ui::TextAlignment::Center);
        // The caption lies over its button with the same frame, so it must let taps through.
        caption->setUserInteractionEnabled(false);
    };
    makeButton(m_pBtnStartStop, m_pLblStartStop, RowText("kStart", "Start"), &UITimerTableViewCell::onClickStarStopTime);
    makeButton(m_pBtnReset, m_pLblReset, RowText("kReset", "Reset"), &UITimerTableViewCell::onClickReset);

    // Order matters: each caption follows its button and is therefore drawn on top of it.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{m_pLblEvent, m_pLblTotalTime, m_pLblCurrentTime,
                                                                         m_pImgv, m_pBtnStartStop, m_pLblStartStop,
                                                                         m_pBtnReset, m_pLblReset})
        content.addSubview(v);
}

void UITimerTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Read after the base class has laid out the row, since the content width changes with edit
    // mode. At a width of 320 the buttons start at 155 and 240, the slider picture is 250 wide and
    // the slider 240, leaving 5 at each end.
    const double w = contentView()->bounds().width();
    m_pLblEvent->setFrame(ui::Rect(10, 0, 190, 40));
    m_pLblTotalTime->setFrame(ui::Rect(w - 70, 0, 200, 40));
    m_pLblCurrentTime->setFrame(ui::Rect(10, 55, 200, 80));
    m_pBtnStartStop->setFrame(ui::Rect(w - 165, 80, 65, 32));
    m_pLblStartStop->setFrame(m_pBtnStartStop->frame());
    m_pBtnReset->setFrame(ui::Rect(w - 80, 80, 65, 32));
    m_pLblReset->setFrame(m_pBtnReset->frame());
    m_pImgv->setFrame(ui::Rect(35, 40, w - 70, 28));
    // While the list is edited the row is narrower and its buttons would
    // cover the time left; they come back when editing ends.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{m_pBtnStartStop, m_pLblStartStop, m_pBtnReset,
                                                                         m_pLblReset})
        v->setHidden(isEditing());
    m_pProgressView->setFrame(ui::Rect(5, 7, w - 80, 14));
}

std::string UITimerTableViewCell::formatInfo(int a, int b, int c) { return Padded(a) + ":" + Padded(b) + ":" + Padded(c); }

// Resets the row to a timer's full length, so updateTimer must follow to show the time left. An
// hour and 30 minutes gives "01:30:00" and 5400 seconds. The sound is not shown in the row.
void UITimerTableViewCell::setEventName(const std::string& name, int hour, int minute, int second, const std::string&,
                                        bool running) {
    m_bIsStart = running;
    m_pLblStartStop->setText(running ? RowText("kStop", "Stop") : RowText("kStart", "Start"));
    m_pLblReset->setText(RowText("kReset", "Reset"));
    m_pLblEvent->setText(name);
    m_iHour = hour, m_iMinute = minute, m_iSeconds = second;
    m_pLblTotalTime->setText(formatInfo(hour, minute, second));
    m_iTotalSecond = hour * 3600L + minute * 60L + second;
    m_pLblCurrentTime->setText(m_pLblTotalTime->text());
}

void UITimerTableViewCell::setProgress(long remaining) {
    // The slider shows the part that has passed: 75 seconds left of 300 gives 0.75. A timer of
    // zero length stays at 0 instead of dividing by zero.
    m_pProgressView->setValue(m_iTotalSecond == 0 ? 0 : 1 - static_cast<double>(remaining) / static_cast<double>(m_iTotalSecond));
}

// Splits the seconds left for display, 3725 becoming 1 hour, 2 minutes and 5 seconds, and then
// draws the row by its state. Needs the values stored by setEventName.
void UITimerTableViewCell::updateTimer(long r) {
    m_iRemainTime = r;
    m_iCurrHours = static_cast<int>(r / 3600);
    const long rest = r % 3600;
    m_iCurrMinutes = static_cast<int>(rest / 60);
    m_iCurrSeconds = static_cast<int>(rest % 60);
    if (m_bIsStart) {
        if (r <= 0) {
            // A running timer with nothing left ran out while no one watched:
            // the row stops it and tells the page, without an alarm.
            onClickStarStopTime();
            r = 0;
        }
        m_pLblCurrentTime->setText(formatInfo(m_iCurrHours, m_iCurrMinutes, m_iCurrSeconds));
        setProgress(r);
    }
    // Also replaces the text built above from a negative r, because the split was made before r
    // was set to 0.
    if (r <= 0) m_pLblCurrentTime->setText("00:00:00");
    if (m_iTotalSecond == 0) m_pProgressView->setValue(0);
    // Tested again and not as an else, because a timer that ran out has just been switched to
    // stopped above.
    if (!m_bIsStart) {
        // A paused timer shows its time left and progress: 45 of 60 seconds gives "00:00:45" and
        // 0.25. An untouched one keeps the full length that setEventName wrote, with the slider at
        // 0.
        if (r != m_iTotalSecond) {
            if (r > 0) m_pLblCurrentTime->setText(formatInfo(m_iCurrHours, m_iCurrMinutes, m_iCurrSeconds));
            setProgress(r);
        } else {
            m_pProgressView->setValue(0);
        }
    }
}

// Serves both the button and updateTimer when time has run out. The state is flipped before the
// delegate is told, so the page receives the new state.
void UITimerTableViewCell::onClickStarStopTime() {
    m_bIsStart = !m_bIsStart;
    m_pLblStartStop->setText(m_bIsStart ? RowText("kStop", "Stop") : RowText("kStart", "Start"));
    if (delegate) delegate->cellTimerDidStart(m_bIsStart, m_iIdxSel);
}

// Puts the display back to the full length without touching m_bIsStart, so the row of a running
// timer keeps its Stop caption.
void UITimerTableViewCell::onClickReset() {
    m_iCurrHours = m_iHour, m_iCurrMinutes = m_iMinute, m_iCurrSeconds = m_iSeconds;
    m_iTotalSecond = m_iHour * 3600L + m_iMinute * 60L + m_iSeconds;
    m_iRemainTime = m_iTotalSecond;
    m_pLblCurrentTime->setText(m_pLblTotalTime->text());
    m_pProgressView->setValue(0);
    if (delegate) delegate->cellTimerDidResetAtIndex(m_iIdxSel);
}

void UITimerTableViewCell::onClickEdit() {
    if (delegate) delegate->cellTimerEditAtIndex(m_iIdxSel);
}
