/*
 * Shows the span between now and one chosen event, counting down to it or up from it by mode. The
 * event comes from the list's messages or, at first activation, from the stored index; its moment
 * is kept by takeEventInstant. A timer then calls updateInfoTimer, which works the span out again
 * and refills the labels when the clock's second has changed. An event without a date, or outside
 * the mode's side of now, gets a message instead of the counting panel. m_bRefreshCalc must be set
 * before an update that follows a change of event.
 */
#include "datecalc/counter_engine_view.h"

#include <cstdlib>

#include "datecalc/alarm_words.h"
#include "datecalc/clock_timer_ui.h"
#include "datecalc/date_ui.h"
#include "datecalc/local_notification_scheduler.h"
#include "foundation/folders.h"
#include "services/local_notification_center.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"

namespace {

using foundation::Date;

const ui::Color kYellow(1, 1, 0);

const LanguageText kNotCompleted{"kUIDateTimeCount_evennot", "DateCal"};
const LanguageText kPassed{"kUIDateTimeCount_Thiseventispassed", "DateCal"};
const LanguageText kInFuture{"kUIDateTimeCount_evendisable", "DateCal"};
// English wording that sayMessage hands to getText as the fallback. Callers that pass no default,
// such as activeForm for a passed event, give it an empty string instead.
constexpr const char* kNotCompletedDefault = "This event is not completed! Event date not specified";
constexpr const char* kPassedDefault = "This event is passed!";
constexpr const char* kInFutureDefault = "This event is in future, counting up is disable";
// Said by a counter with no event on show (none chosen yet, or the shown one deleted).
const LanguageText kNoEvent{"kUIDateTimeCount_noevent", "DateCal"};
constexpr const char* kNoEventDefault = "No event is chosen. Tap here to pick one from the list.";

bool Tall() { return DateCalcScreenHeight() >= 568; }

}  // namespace

// initElement hides the counting panel, so the views must have been built by then.
CounterEngineView::CounterEngineView(const ui::Rect& frame, int modeCount) : ui::View(frame), m_iModeCount(modeCount) {
    initView();
    initElement();
}

CounterEngineView::~CounterEngineView() {
    // The timer's callback holds a bare pointer to this view, so it must be cancelled before the
    // view goes.
    stopTimer();
    stopAudioPlayer();
}

void CounterEngineView::initView() {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    const double pictureH = Tall() ? 466 : 368;
    m_pInfoBgrImgView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, pictureH));
    addSubview(m_pInfoBgrImgView);

    // The panel lies over the picture and holds the counts, so hiding it clears them all at once.
    // The title labels are children of the view itself and stay visible beside a message.
    m_pViewBgr = std::make_shared<ui::View>(m_pInfoBgrImgView->frame());
    m_pViewBgr->setBackgroundColor(std::nullopt);
    m_pViewBgr->setOpaque(false);
    m_pViewBgr->setUserInteractionEnabled(false);
    addSubview(m_pViewBgr);

    static const LanguageText kCaptions[4] = {
        {"kCounterDays", "DateCal"}, {"kCounterHours", "DateCal"}, {"kCounterMinutes", "DateCal"}, {"kCounterSeconds", "DateCal"}};
    static const char* const kCaptionDefaults[4] = {"days", "hours", "minutes", "seconds"};
    // The counts lie on the picture's darker band (from 78 points down, as
    // resgen draws it), clear of the title's three lines above it.
    const double captionY[4] = {90, 120, 150, 180}, countY[4] = {83, 113, 145, 175};
    // Pointers to the four members let one loop build the labels and still leave each in its own
    // field, in the order days, hours, minutes, seconds.
    std::shared_ptr<ui::Label>* counts[4] = {&m_pLblDay, &m_pLblHour, &m_pLblMin, &m_plblSec};
    for (int i = 0; i < 4; ++i) {
        auto caption = MakeLabel(170, captionY[i], 190, 20, "", kYellow, std::nullopt, ui::Font::boldSystem(17));
        m_pViewBgr->addSubview(caption);
        // Label, language key and English word are kept together so that sayCaptions can fill the
        // caption now and again after a change of language.
        captions_.push_back({caption, kCaptions[i], kCaptionDefaults[i]});
        auto count = MakeLabel(0, countY[i], 160, 30, "", ui::Color::whiteColor(), std::nullopt, ui::Font::boldSystem(20.5));
        count->setTextAlignment(ui::TextAlignment::Right);
        count->setAdjustsFontSizeToFitWidth(true);
        m_pViewBgr->addSubview(count);
        *counts[i] = count;
    }
    auto centred = [this](double y, const std::string& text, ui::Color color, ui::Font font) {
        auto label = MakeLabel(0, y, 320, 20, text, color, std::nullopt, font);
        label->setTextAlignment(ui::TextAlignment::Center);
        m_pViewBgr->addSubview(label);
        return label;
    };
    static const LanguageText kSimpleStyle{"kSimpleOutputStyle", "DateCal"}, kCurrentTime{"kCurrentTimeIs", "DateCal"};
    captions_.push_back({centred(216, "", kYellow, ui::Font::boldSystem(16)), kSimpleStyle, "Simple output style"});
    // The short form shrinks to the screen's width less a margin each side:
    // German's "6.593 Tage, 03 Std., 14 Min., 04 Sek." ran from edge to edge.
    m_pLblDetail = centred(246, "", ui::Color::whiteColor(), ui::Font::boldSystem(17));
    m_pLblDetail->setFrame(ui::Rect(10, 246, 300, 20));
    m_pLblDetail->setAdjustsFontSizeToFitWidth(true);
    m_pLblDetail->setMinimumFontSize(12);
    captions_.push_back({centred(278, "", kYellow, ui::Font::boldSystem(16)), kCurrentTime, "Current time is"});
    // The captions were made with empty text; this fills them, and it has to come after the last
    // one is added to captions_.
    sayCaptions();
    m_pLblCurTimer = centred(308, "", ui::Color::whiteColor(), ui::Font::boldSystem(17));

    m_pLblError = MakeLabel(0, 0, 320, pictureH, "", kYellow, std::nullopt, ui::Font::boldSystem(15));
    m_pLblError->setNumberOfLines(2);
    m_pLblError->setTextAlignment(ui::TextAlignment::Center);
    m_pLblError->setHidden(true);
    // The message label belongs to the picture and not to the panel, so it can be seen while the
    // panel is hidden.
    m_pInfoBgrImgView->addSubview(m_pLblError);

    auto plain = [this](ui::Rect frame, ui::Font font) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setBackgroundColor(std::nullopt);
        label->setOpaque(false);
        label->setTextColor(ui::Color::whiteColor());
        label->setFont(font);
        addSubview(label);
        return label;
    };
    m_pLblNameEvent = plain(ui::Rect(10, 5, 300, 30), ui::Font::boldSystem(20));
    m_pLblNameEvent->setAdjustsFontSizeToFitWidth(true);
    m_pLblNameEvent->setMinimumFontSize(12);
    m_pLblDate = plain(ui::Rect(10, 30, 300, 30), ui::Font::italicSystem(17.4));
    m_pLblTime = plain(ui::Rect(57, 52, 253, 22), ui::Font::system(17));
}

void CounterEngineView::initElement() {
    foundation::Array fileOrder;
    // The list comes back sorted, while fileOrder keeps the order on disk, which the stored index
    // refers to.
    events_ = LoadEventList(m_iModeCount, &fileOrder);
    const int stored = DateCalcSettingsDictionary
                           ? static_cast<int>(DateCalcSettingsDictionary->getInt(CurrentIndexKey(m_iModeCount), -1))
                           : -1;
    // The stored place is translated into the sorted list. If the chosen event was third on disk
    // and is now first, 2 becomes 0, and the flag below tells saveEvent to write the new place.
    storedChoice_ = ChosenIndexAfterSort(fileOrder, events_, stored);
    storedChoiceMoved_ = storedChoice_ != stored;
    // Nothing is counted yet; activeForm or a choice from the list brings the panel up.
    m_pViewBgr->setHidden(true);
    settingsObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyUpdateLEDSettingChanged, [this](const foundation::Notification&) { updateSettingChanges(); });
}

// ---------------------------------------------------------------- pieces

bool CounterEngineView::checkDateExpired(Date date) const { return IsEventDateOutsideMode(date, m_iModeCount); }

void CounterEngineView::loadImgBgr() {
    const unsigned r = static_cast<unsigned>(random_()) % 5;
    // The remainders 0 to 4 give pictures 1, 1, 2, 3, 2, so the third turns up half as often as
    // each of the others.
    const int number = r == 0 ? 1 : (r == 4 ? 2 : static_cast<int>(r));
    ui::Image picture = DateCalcImage("images/DateCalc/Countdown/Bgr/img" + std::to_string(number) + ".jpg");
    // If the drawn picture cannot be loaded the first one is tried; if that fails too, the view
    // keeps the picture it had.
    if (!picture) picture = DateCalcImage("images/DateCalc/Countdown/Bgr/img1.jpg");
    if (picture) m_pInfoBgrImgView->setImage(picture);
}

void CounterEngineView::sayExpired(bool withDefault) {
    if (m_iModeCount == kCounterModeDown) sayMessage(kPassed, withDefault ? kPassedDefault : nullptr);
    else sayMessage(kInFuture, withDefault ? kInFutureDefault : nullptr);
}

void CounterEngineView::sayMessage(const LanguageText& text, const char* english) {
    showMessage(LanguageManager::shared().getText(text.key, text.module, english ? english : ""));
    // Set after showMessage, which clears messageWords_. updateLanguage needs the key and the
    // default to say the same message in another language.
    messageWords_ = std::make_pair(text, english);
}

void CounterEngineView::showMessage(const std::string& text) {
    // A bare text has no language key, so words remembered from an earlier message must not be
    // said again in its place.
    messageWords_.reset();
    m_pViewBgr->setHidden(true);
    m_pLblError->setHidden(false);
    m_pLblError->setText(text);
}

void CounterEngineView::storeCurrentIndex(const foundation::Value& value) {
    // On disk at once, with the list it points into: the index is a place
    // in the list as written, so the two go together.
    SaveEventList(m_iModeCount, events_);
    KeepDateCalcSetting(CurrentIndexKey(m_iModeCount), value);
}

void CounterEngineView::startTimer() {
    // A start while a timer is running replaces it; otherwise the old one would go on ticking with
    // its handle lost.
    stopTimer();
    // The counter counts with the system clock's seconds, whenever it started.
    m_pTimerUpdate = StartWallSecondTimer([this] { updateInfoTimer(); });
}

void CounterEngineView::stopTimer() {
    if (m_pTimerUpdate) foundation::RunLoop::main().cancelTimer(m_pTimerUpdate);
    // Zero stands for no timer, which makes a second stop do nothing.
    m_pTimerUpdate = 0;
}

// This and the next three setters format all the totals and use one of them; relabelAll formats
// once for all four labels.
void CounterEngineView::setTextLabelDay() { m_pLblDay->setText(FormatCounterTotals(m_Countdown, GetGroupSeparator()).days); }
void CounterEngineView::setTextLabelHour() { m_pLblHour->setText(FormatCounterTotals(m_Countdown, GetGroupSeparator()).hours); }
void CounterEngineView::setTextLabelMin() { m_pLblMin->setText(FormatCounterTotals(m_Countdown, GetGroupSeparator()).minutes); }
void CounterEngineView::setTextLabelSecond() {
    m_plblSec->setText(FormatCounterTotals(m_Countdown, GetGroupSeparator()).seconds);
}
void CounterEngineView::showTextLabelDetail() { m_pLblDetail->setText(FormatCounterDetail(m_Countdown, GetGroupSeparator(), CounterWordsInLanguage())); }

void CounterEngineView::relabelAll() {
    const CounterTotals totals = FormatCounterTotals(m_Countdown, GetGroupSeparator());
    m_pLblDay->setText(totals.days);
    m_pLblHour->setText(totals.hours);
    m_pLblMin->setText(totals.minutes);
    m_plblSec->setText(totals.seconds);
    showTextLabelDetail();
}

// Blanks the running texts before another event is counted. It leaves m_Countdown alone, so the
// labels stay empty until the next relabelAll.
void CounterEngineView::refreshLabel() {
    for (const auto& l : {m_pLblCurTimer, m_pLblDetail, m_pLblDay, m_pLblHour, m_pLblMin, m_plblSec}) l->setText("");
}

void CounterEngineView::resetCounter() {
    m_Countdown = ITEM_COUNTDOWN{};
    relabelAll();
}

void CounterEngineView::updateTitleDate(Date date) {
    m_pLblDate->setText(GetFullWeekdayName(date) + " " + FormatDate(CurrentOutputMode(), date));
}

void CounterEngineView::updateTitleTimer(Date date) { m_pLblTime->setText(FormatTime(date, Use24HourClock)); }

// Writes the current time on each call, but returns true only when the second differs from the
// last one seen. With 6 remembered, a reading of 12:00:07 returns true and a second call within
// that second returns false.
bool CounterEngineView::setTextTimeCur(Date now) {
    m_pLblCurTimer->setText(GetShortWeekdayName(now) + ", " + FormatDate(CurrentOutputMode(), now) + ", " +
                            FormatTime(now, Use24HourClock));
    const auto parts = SplitTime(now, true);
    // A time without a seconds part counts as -1, the same value that stands for no second seen
    // yet.
    const int second = parts.size() > 2 ? std::atoi(parts[2].c_str()) : -1;
    if (second == m_iOldSecond) return false;
    m_iOldSecond = second;
    return true;
}

// ---------------------------------------------------------------- the shown event's instant

Date CounterEngineView::shownInstant() const { return eventInstant_.value_or(m_pDateTimerEngine.getDate(2)); }

void CounterEngineView::takeEventInstant(Date instant) {
    m_pDateTimerEngine.setElementDate(instant);
    m_pDateTimerEngine.setElementTime(instant, Use24HourClock);
    // The exact moment is kept beside the engine's date and time, and shownInstant prefers it to
    // the one the engine puts together.
    eventInstant_ = instant;
}

// Both have to go: a leftover eventInstant_ would still be returned by shownInstant, and a valid
// date in the engine would keep activeForm from reading the event again.
void CounterEngineView::forgetEvent() {
    m_pDateTimerEngine.reset();
    eventInstant_.reset();
}

// ---------------------------------------------------------------- counting

void CounterEngineView::activeForm(bool active) {
    // Going out of sight stops the ticking. The refresh flag makes the first update after the
    // return work the span out from scratch instead of showing the one from before the pause.
    if (!active) {
        m_bRefreshCalc = true;
        m_pLblError->setHidden(false);
        stopTimer();
        m_iOldSecond = -1;
        return;
    }
    Date d;
    // A valid date in the engine means an event is already loaded, so its titles and picture stay
    // as they are and just the counting starts again.
    if (m_pDateTimerEngine.checkDateIsValid()) {
        d = shownInstant();
    } else {
        // The event chosen, followed by identity: this session's choice, or
        // the stored one as found again after the sort at load.
        const int index = curEventSet_ ? m_iCurEvent : storedChoice_;
        m_iCurEvent = index;
        curEventSet_ = true;
        if (m_pInfoBgrImgView->image().isNull()) loadImgBgr();
        // Covers both -1 for no choice and a stored place past the end of the list.
        if (index < 0 || static_cast<std::size_t>(index) >= events_.size()) {
            m_bRefreshCalc = true;
            stopTimer();
            m_iOldSecond = -1;
            sayMessage(kNoEvent, kNoEventDefault);
            return;
        }
        const foundation::Value& event = events_.at(static_cast<std::size_t>(index));
        const auto* dict = event.asDictionary();
        m_pLblNameEvent->setText(dict ? ShownEventName(dict->getString(kEventNameKey)) : std::string());
        loadImgBgr();
        const auto time = EventTime(event);
        if (!time) {
            // An event without a date keeps its name on show but loses the date and time titles,
            // which may belong to the event before it.
            m_iOldSecond = -1;
            sayMessage(kNotCompleted, nullptr);
            m_pLblDate->setText("");
            m_pLblTime->setText("");
            forgetEvent();
            return;
        }
        d = *time;
        takeEventInstant(d);
        // An event without a time of day is shown as midnight, in the form the clock setting asks
        // for.
        m_pLblTime->setText(m_pDateTimerEngine.hasTime() ? m_pDateTimerEngine.getStringTime(Use24HourClock)
                                                         : (Use24HourClock ? "00:00:00" : "12:00:00 AM"));
        updateTitleDate(d);
    }
    m_bRefreshCalc = true;
    // Tested on every activation, since an event can pass while the view is out of sight.
    if (checkDateExpired(d)) {
        stopTimer();
        m_iOldSecond = -1;
        sayExpired(false);
        return;
    }
    m_pViewBgr->setHidden(false);
    m_pLblError->setHidden(true);
    m_pLblError->setText("");
    // Called once by hand so that the labels are filled at once and not only at the timer's first
    // tick.
    updateInfoTimer();
    startTimer();
}

void CounterEngineView::updateInfoTimer() {
    const Date now = CurrentDate();
    // First update after a change: the labels are filled here, and because the current second is
    // remembered, setTextTimeCur below writes the time, returns false and ends the call.
    if (m_bRefreshCalc) {
        m_Countdown = ComputeSpan(now, shownInstant(), m_iModeCount);
        // The clock's own second: the span shown then equals the calendar's,
        // and each change of the clock's second ticks exactly once.
        const auto parts = SplitTime(now, true);
        m_iOldSecond = parts.size() > 2 ? std::atoi(parts[2].c_str()) : -1;
        relabelAll();
        m_bRefreshCalc = false;
    }
    // More than one call within the same second goes no further, apart from having rewritten the
    // current time.
    if (!setTextTimeCur(now)) return;
    // Each second the span is worked again from the two instants, as the
    // list's rows work theirs: rolled back a second at a time by hand, the
    // breakdown kept 24-hour days through a day the clocks change and
    // showed an hour off. The totals count elapsed time and the breakdown
    // calendar time; they roll over at different seconds on such a day.
    const Date event = shownInstant();
    ITEM_COUNTDOWN span = ComputeSpan(now, event, m_iModeCount);
    // A count-down stops at zero.
    if (m_iModeCount == kCounterModeDown && now.secondsSince1970 >= event.secondsSince1970) {
        span = ITEM_COUNTDOWN{};
        span.nsElapsedSeconds = 0.0;
    }
    // The elapsed seconds are compared as well, so a change in either redraws the labels. Once a
    // count-down stands at zero, the ticks stop here.
    if (span == m_Countdown && span.nsElapsedSeconds == m_Countdown.nsElapsedSeconds) return;
    m_Countdown = span;
    relabelAll();
}

// ---------------------------------------------------------------- the list's messages

void CounterEngineView::modeTableSelectionChangedAtIndex(int index) {
    // The choice is noted before the range check, so an index outside the list leaves the labels
    // and the running count as they were.
    m_iCurEvent = index;
    curEventSet_ = true;
    if (index < 0 || static_cast<std::size_t>(index) >= events_.size()) return;
    const foundation::Value& event = events_.at(static_cast<std::size_t>(index));
    const auto* dict = event.asDictionary();
    m_pLblNameEvent->setText(dict ? ShownEventName(dict->getString(kEventNameKey)) : std::string());
    loadImgBgr();
    // The old event's count must stop before the branches below, two of which leave a message on
    // show and return without starting a timer.
    stopTimer();
    // Writes the list and the index even if the event turns out to have no date, so the choice is
    // remembered either way.
    storeCurrentIndex(index);
    const auto time = EventTime(event);
    if (!time) {
        m_iOldSecond = -1;
        sayMessage(kNotCompleted, kNotCompletedDefault);
        m_pLblDate->setText("");
        m_pLblTime->setText("");
        forgetEvent();
        return;
    }
    takeEventInstant(*time);
    updateTitleDate(*time);
    updateTitleTimer(*time);
    if (checkDateExpired(*time)) {
        m_iOldSecond = -1;
        sayExpired(true);
        return;
    }
    m_pLblError->setHidden(true);
    m_pLblError->setText("");
    // Without this flag the update would not refill the blanked labels until the clock's second
    // changed.
    m_bRefreshCalc = true;
    m_iOldSecond = -1;
    refreshLabel();
    m_pViewBgr->setHidden(false);
    updateInfoTimer();
    startTimer();
}

void CounterEngineView::updateInfoDateTime(Date date) {
    m_pDateTimerEngine.setElementDate(date);
    updateTitleDate(date);
    stopTimer();
    // With no valid date there is nothing to count: the timer is already stopped, and the event in
    // the list keeps the time it had.
    if (!m_pDateTimerEngine.checkDateIsValid()) {
        m_pViewBgr->setHidden(true);
        m_pLblError->setHidden(false);
        return;
    }
    // A new date: the instant is its wall-clock reading.
    const Date d = m_pDateTimerEngine.getDate(2);
    eventInstant_ = d;
    if (m_iCurEvent >= 0 && static_cast<std::size_t>(m_iCurEvent) < events_.size()) {
        // The new moment goes into the list in memory before the notifications are rebuilt from
        // it. Writing it to disk is left to saveEvent or storeCurrentIndex.
        if (auto* dict = events_.find(static_cast<std::size_t>(m_iCurEvent))->asDictionary()) dict->set(kEventTimeKey, d);
        createAllNotification();
    }
    // The notifications are already up to date here, so a date outside the mode just replaces the
    // panel with its message.
    if (checkDateExpired(d)) {
        sayExpired(false);
        return;
    }
    m_bRefreshCalc = true;
    refreshLabel();
    updateInfoTimer();
    m_pViewBgr->setHidden(false);
    m_pLblError->setHidden(true);
    m_pLblError->setText("");
    startTimer();
}

// Takes the event's new place in the list. The shown texts and the running timer are left alone
// until the view is activated again.
void CounterEngineView::didMoveCurEvent(int index) {
    m_iCurEvent = index;
    curEventSet_ = true;
    storeCurrentIndex(index);
    // The next activation reads the event again: an edited date counts.
    forgetEvent();
    createAllNotification();
}

void CounterEngineView::didDeleteCurEvent(int index) {
    // An index of -1 says that no event is left on show, so everything about it is cleared. For
    // any other index the view takes the new place and goes on counting.
    if (index == -1) {
        createAllNotification();
        loadImgBgr();
        // The message label is among those blanked, so this must come before sayMessage below.
        for (const auto& l : {m_pLblDate, m_pLblTime, m_pLblNameEvent, m_pLblError}) l->setText("");
        storeCurrentIndex("-1");
        stopTimer();
        forgetEvent();
        sayMessage(kNoEvent, kNoEventDefault);
        m_iCurEvent = -1;
        curEventSet_ = true;
        return;
    }
    m_iCurEvent = index;
    curEventSet_ = true;
    storeCurrentIndex(std::to_string(index));
}

// The list is written first, because neither branch below needs to run. Example: a stored 2 that
// the sort turned into 0 is written as 0, while an unmoved one is left as it is on disk.
void CounterEngineView::saveEvent() {
    SaveEventList(m_iModeCount, events_);
    // A counter never shown this session keeps the stored choice, written
    // again only where the sort at load moved its event.
    if (curEventSet_) storeCurrentIndex(m_iCurEvent);
    else if (storedChoiceMoved_) storeCurrentIndex(storedChoice_);
}

void CounterEngineView::createAllNotification() {
    // Counting up deals with events already past, so there is nothing to announce.
    if (m_iModeCount != kCounterModeDown) return;
    auto& centre = services::LocalNotificationCenter::shared();
    centre.setApplicationIconBadgeNumber(0);
    // Only the events' own notifications: the countdown timers keep theirs.
    for (const auto& n : centre.scheduledLocalNotifications())
        if (n.userInfo.getInt("IndexEventCount") == kEventCounterNotification) centre.cancelLocalNotification(n);
    const Date now = CurrentDate();
    for (const auto& event : events_) {
        const auto time = EventTime(event);
        // Events without a date, and those not later than now, get no notification.
        if (!time || CompareDates(*time, now) != 1) continue;
        const auto* dict = event.asDictionary();
        const std::string sound = dict->getString(kEventSoundKey);
        // This number marks the notification as an event's, and the cancelling loop above looks
        // for it.
        foundation::Dictionary info{{"IndexEventCount", std::to_string(kEventCounterNotification)}};
        // The key is left out for an event without a sound setting, so the receiver can tell that
        // from an empty one.
        if (dict->contains(kEventSoundKey)) info.set(kEventSoundKey, sound);
        info.set(kEventTimeKey, *time);
        // The name goes with the alarm: its words are made when it rings.
        const std::string name = dict->getString(kEventNameKey);
        info.set(kAlarmNameKey, name);
        LocalNotificationScheduler::sharedInstance()->scheduleNotificationOn(*time, EventAlarmWords(name).message, "",
                                                                             sound, "", info);
    }
}

void CounterEngineView::finishNotification(const std::string& sound, Date date) {
    if (m_iModeCount == kCounterModeDown) {
        // Only the event on show is passed; another one's alarm leaves it counting.
        const bool shown = m_iCurEvent >= 0 && static_cast<std::size_t>(m_iCurEvent) < events_.size() &&
                           EventTime(events_.at(static_cast<std::size_t>(m_iCurEvent))) == date;
        if (shown) {
            stopTimer();
            sayMessage(kPassed, kPassedDefault);
        } else {
            // The next tick then works the span out from scratch for the event that stays on show.
            m_bRefreshCalc = true;
        }
        m_iCurEvent = MoveFinishedEvent(events_, date, m_iCurEvent);
        curEventSet_ = true;
        // Writes the changed list together with the index that MoveFinishedEvent returned for it.
        storeCurrentIndex(m_iCurEvent);
    }
    // An alarm still sounding is stopped before its player is replaced. This part runs in both
    // modes, and without a player the alarm stays silent.
    stopAudioPlayer();
    m_pAudioPlayer = OpenAlarmSound(sound);
    if (m_pAudioPlayer) m_pAudioPlayer->play();
}

void CounterEngineView::stopAudioPlayer() { StopSound(m_pAudioPlayer); }

void CounterEngineView::updateSettingChanges() {
    // The notification covers settings in general; if the output format is the one recorded, the
    // texts are still right.
    if (CurrentOutputMode() == RecordedOutputMode) return;
    // The span itself does not depend on the format, so the last one is written again without
    // working it out.
    relabelAll();
    sayEventTitles();  // the date's order follows the format
}

void CounterEngineView::sayCaptions() {
    const LanguageManager& texts = LanguageManager::shared();
    for (const Caption& c : captions_) c.label->setText(texts.getText(c.text.key, c.text.module, c.english));
}

void CounterEngineView::sayEventTitles() {
    // With no event on show the titles are blank and must stay so.
    if (!curEventSet_ || m_iCurEvent < 0 || static_cast<std::size_t>(m_iCurEvent) >= events_.size()) return;
    if (const auto* dict = events_.at(static_cast<std::size_t>(m_iCurEvent)).asDictionary())
        m_pLblNameEvent->setText(ShownEventName(dict->getString(kEventNameKey)));
    // An empty date label belongs to an event without a date, and it is not filled here.
    if (m_pDateTimerEngine.checkDateIsValid() && !m_pLblDate->text().empty()) updateTitleDate(shownInstant());
}

void CounterEngineView::updateLanguage() {
    sayCaptions();
    sayEventTitles();
    // The notice on show is said again in the new words, the one it is (an
    // empty one stays empty); the breakdown's unit words too.
    if (messageWords_ && !m_pLblError->text().empty()) {
        // A copy is needed: sayMessage takes the words by reference, and showMessage clears
        // messageWords_ before they are used a second time.
        const auto words = *messageWords_;
        // sayMessage shows the label and hides the panel, so both states are noted here and put
        // back afterwards.
        const bool hidden = m_pLblError->isHidden();
        const bool panel = !m_pViewBgr->isHidden();
        sayMessage(words.first, words.second);
        m_pLblError->setHidden(hidden);
        m_pViewBgr->setHidden(!panel);
    }
    // An empty breakdown means that nothing is being counted, and a change of language must not
    // bring old figures back.
    if (!m_pLblDetail->text().empty()) showTextLabelDetail();
}
