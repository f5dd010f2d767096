// One event of a mode's list as a live counter: the time left until a
// count-down event or passed since a count-up event, in total days, hours,
// minutes and seconds, a one-line breakdown and the current time, ticking
// once a second. The view owns the mode's event list and its file, schedules
// the count-down events' notifications and plays an event's alarm.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_player.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/event_model.h"
#include "foundation/notification_center.h"
#include "foundation/run_loop.h"
#include "foundation/value.h"
#include "shell/language_manager.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/view.h"

class CounterEngineView : public ui::View {
public:
    CounterEngineView(const ui::Rect& frame, int modeCount);
    ~CounterEngineView() override;

    void activeForm(bool active);
    void updateInfoTimer();
    void resetCounter();
    void saveEvent();
    void createAllNotification();
    void modeTableSelectionChangedAtIndex(int index);
    void didDeleteCurEvent(int index);
    void didMoveCurEvent(int index);
    void updateInfoDateTime(foundation::Date date);
    void finishNotification(const std::string& sound, foundation::Date date);
    void stopAudioPlayer();
    void updateSettingChanges();
    void updateLanguage();

    bool checkDateExpired(foundation::Date date) const;
    void refreshLabel();
    bool setTextTimeCur(foundation::Date now);

    int modeCount() const { return m_iModeCount; }
    foundation::Array& m_pArrEvent() { return events_; }
    int m_iCurEvent = -1;
    // m_iCurEvent was read or chosen this session (else it is no choice).
    bool curEventSet_ = false;
    // The stored choice, found again among the events as sorted at load
    // (see ChosenIndexAfterSort), and whether the sort moved it.
    int storedChoice_ = -1;
    bool storedChoiceMoved_ = false;

    const ITEM_COUNTDOWN& span() const { return m_Countdown; }
    bool isCounting() const { return m_pTimerUpdate != 0; }
    bool isPanelShown() const { return !m_pViewBgr->isHidden(); }
    ui::Label& messageLabel() { return *m_pLblError; }
    ui::Label& dayLabel() { return *m_pLblDay; }
    ui::Label& hourLabel() { return *m_pLblHour; }
    ui::Label& minuteLabel() { return *m_pLblMin; }
    ui::Label& secondLabel() { return *m_plblSec; }
    ui::Label& detailLabel() { return *m_pLblDetail; }
    ui::Label& nameLabel() { return *m_pLblNameEvent; }
    ui::Label& dateLabel() { return *m_pLblDate; }
    ui::Label& timeLabel() { return *m_pLblTime; }
    ui::Label& currentTimeLabel() { return *m_pLblCurTimer; }
    audio::AudioPlayer* alarmPlayer() const { return m_pAudioPlayer.get(); }
    const DateTimerEngine& engine() const { return m_pDateTimerEngine; }

private:
    void initView();
    void initElement();
    void loadImgBgr();
    void setTextLabelDay();
    void setTextLabelHour();
    void setTextLabelMin();
    void setTextLabelSecond();
    void showTextLabelDetail();
    void relabelAll();
    void updateTitleDate(foundation::Date date);
    void updateTitleTimer(foundation::Date date);
    void startTimer();
    void stopTimer();
    void showMessage(const std::string& text);
    // Shows the message of `text` and keeps which it is, so that a change of
    // language says it again in the new words.
    void sayMessage(const LanguageText& text, const char* english);
    std::optional<std::pair<LanguageText, const char*>> messageWords_;
    // The shown event's name and date in the language in force.
    void sayEventTitles();
    // The mode's message for an event it cannot count.
    void sayExpired(bool withDefault);
    void storeCurrentIndex(const foundation::Value& value);

    std::shared_ptr<ui::Label> m_pLblDate, m_pLblTime, m_pLblNameEvent;
    foundation::TimerId m_pTimerUpdate = 0;
    std::shared_ptr<ui::ImageView> m_pInfoBgrImgView;
    std::shared_ptr<ui::View> m_pViewBgr;
    // The panel's fixed captions and where their words come from, said
    // again when the language changes.
    struct Caption {
        std::shared_ptr<ui::Label> label;
        LanguageText text;
        const char* english;
    };
    std::vector<Caption> captions_;
    void sayCaptions();
    std::shared_ptr<ui::Label> m_pLblDay, m_pLblHour, m_pLblMin, m_plblSec, m_pLblDetail, m_pLblCurTimer, m_pLblError;
    bool m_bRefreshCalc = true;
    int m_iModeCount;
    int m_iOldSecond = -1;
    ITEM_COUNTDOWN m_Countdown;
    DateTimerEngine m_pDateTimerEngine;
    // The shown event's own instant. The engine's wall-clock fields name two
    // instants in the hour the clocks repeat when they go back; the counter
    // counts to the one the event holds.
    std::optional<foundation::Date> eventInstant_;
    foundation::Date shownInstant() const;
    void takeEventInstant(foundation::Date instant);
    void forgetEvent();
    foundation::Array events_;
    std::unique_ptr<audio::AudioPlayer> m_pAudioPlayer;
    std::mt19937 random_{std::random_device{}()};
    foundation::ObserverToken settingsObserver_;
};
