/*
 * Runs the countdown timer page: a clock, a list of timers and the buttons that add or edit them.
 * m_pArrCountTimer holds the timers, and rows and labels are redrawn from it. A one-second run
 * loop timer drives startTimer, which takes the elapsed whole seconds off the list, rings the
 * timers that end and refreshes the rows. Rows and the editor report changes through delegate
 * calls that alter the list and then save it. m_dLastTick and m_dValuesAt track the moment the
 * remaining times belong to, so saveSetting can give alarm dates once the page stops ticking.
 */
#include "datecalc/timer_page.h"

#include <cmath>
#include <cstdio>

#include "datecalc/alarm_words.h"
#include "datecalc/clock_timer_ui.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/date_ui.h"
#include "datecalc/local_notification_scheduler.h"
#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "ui/accessibility_name.h"
#include "shell/shell_services.h"
#include "ui/navigation_bar.h"
#include "ui/window.h"

namespace {

constexpr const char* kTimerRowId = "CountDownTime";
constexpr double kListTop = 130;

// The time of day on a 12-hour dial, without a marker: "hh:mm:ss".
std::string DialTime(foundation::Date now) {
    using foundation::CalendarUnit;
    const auto c = foundation::Calendar().components(CalendarUnit::Hour | CalendarUnit::Minute | CalendarUnit::Second, now);
    // Noon and midnight both leave 0 here and are shown as 12, so 15:04:05 reads 03:04:05 and
    // 00:10:00 reads 12:10:00.
    int hour = static_cast<int>(c.hour.value_or(0) % 12);
    if (hour == 0) hour = 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, static_cast<int>(c.minute.value_or(0)),
                  static_cast<int>(c.second.value_or(0)));
    return text;
}

// Measures the time passed between ticks; dates that are stored or shown come from CurrentDate
// instead.
double TimerMonotonic() { return foundation::currentClock().now(); }

}  // namespace

// The timers are loaded before the view exists. The label and list updates inside loadSetting do
// nothing until loadView has made their views.
UITimerViewController::UITimerViewController() {
    loadSetting();
    clearNotification();
}

// The run loop, the table and the editor hold callbacks or plain pointers to this page, so they
// are detached before its members go. The table and the editor are shared objects and could
// outlive the page.
UITimerViewController::~UITimerViewController() {
    stopTimer();
    stopAudioPlayer();
    if (m_pTableView) {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setDelegate(nullptr);
    }
    if (m_pAddEditEventViewCtrl) m_pAddEditEventViewCtrl->delegate = nullptr;
}

void UITimerViewController::loadView() {
    const double h = DateCalcScreenHeight() - 110;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, h));
    root->setBackgroundColor(ui::Color::rgb255(39, 39, 41));
    auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, 416));
    background->setImage(ClockTimerImage("Timer_bgr.png"));
    background->setUserInteractionEnabled(true);
    root->addSubview(background);

    m_pLblSystemTime = MakeLabel(0, 16, 320, 50, DialTime(CurrentDate()), ui::Color::rgb255(116, 236, 253), std::nullopt, SansFont(50));
    m_pLblSystemTime->setTextAlignment(ui::TextAlignment::Center);
    m_pLblTotalTimer = MakeLabel(0, 92, 320, 40, "", ui::Color::rgb255(0, 210, 250), std::nullopt, SansFont(12));
    m_pLblTotalTimer->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(m_pLblSystemTime);
    root->addSubview(m_pLblTotalTimer);

    // Takes the handler as a member pointer, so both buttons share one set-up and differ in
    // position, picture and action.
    auto makeButton = [&](double x, const char* picture, void (UITimerViewController::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, 75, 90, 45));
        button->setBackgroundImage(ClockTimerImage(picture), ui::kControlStateNormal);
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        root->addSubview(button);
        return button;
    };
    m_pBtnAdd = makeButton(220, "add_btn.png", &UITimerViewController::onClickAdd);
    m_pBtnEdit = makeButton(13, "edit_btn.png", &UITimerViewController::onClickEdit);
    // Pictures with their word drawn in: named for a screen reader.
    updateLanguage();

    m_pTableView = std::make_shared<ui::TableView>(ui::Rect(0, kListTop, 320, h - kListTop), ui::TableViewStyle::Plain);
    m_pTableView->setBackgroundColor(std::nullopt);
    m_pTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_pTableView->setRowHeight(UITimerTableViewCell::kRowHeight);
    // didSelectRowAtIndexPath opens the editor in edit mode, so taps must still select a row while
    // the table is being edited.
    m_pTableView->setAllowsSelectionDuringEditing(true);
    m_pTableView->setDataSource(this);
    m_pTableView->setDelegate(this);
    root->addSubview(m_pTableView);
    m_pLblNoTimers = EmptyListHint(m_pTableView->frame());
    root->addSubview(m_pLblNoTimers);
    setView(root);
    updateTotalTimer();
    // The table and the hint did not exist yet when updateLanguage called refreshList above, so
    // the list gets its first fill here.
    refreshList();

    createTheadTimer();
    // Keeps the state on file if the app is ended while in the background. saveSetting itself
    // decides, by whether the page still ticks, if alarms are handed over too.
    m_backgroundObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyAppDidEnterBackground, [this](const foundation::Notification&) { saveSetting(); });
}

void UITimerViewController::updateLanguage() {
    // Pictures with their word drawn in: named for a screen reader.
    if (m_pBtnAdd) ui::SetAccessibilityName(*m_pBtnAdd, LanguageManager::shared().getText("kAddItem", "DateCal", "Add"));
    if (m_pBtnEdit) ui::SetAccessibilityName(*m_pBtnEdit, LanguageManager::shared().getText("kEdit", "DateCal", "Edit"));
    updateTotalTimer();
    refreshList();
    // The editor kept from an earlier opening is made again at its next one,
    // in the new words (it is filled afresh at every opening).
    if (m_pAddEditEventViewCtrl && !(m_pAddEditEventViewCtrl->isViewLoaded() && m_pAddEditEventViewCtrl->view()->window())) {
        // Someone else may still hold the old editor, so it must not call back into this page
        // after it has been let go.
        m_pAddEditEventViewCtrl->delegate = nullptr;
        m_pAddEditEventViewCtrl.reset();
        m_pEditorNav.reset();
    }
}

// ---------------------------------------------------------------- file

void UITimerViewController::loadSetting() {
    m_pArrCountTimer.load(CurrentDate());
    // The loaded remaining times count as true at this wall date. The monotonic reading on the
    // next line is its partner, from which later elapsed time is measured.
    m_dValuesAt = CurrentDate();
    m_dLastTick = TimerMonotonic();
    m_iTotalTimer = m_pArrCountTimer.runningCount();
    updateTotalTimer();
    LocalNotificationScheduler::sharedInstance()->clearBadgeCount();
    refreshList();
}

// Gives the wall date at which the remaining times in the list were exact. While ticking that is
// the last counted second, not now: with m_dLastTick at 100.0 and the clock at 100.4, the answer
// is 0.4 seconds ago. Without this, alarm dates would be late by the uncounted fraction.
foundation::Date UITimerViewController::valuesAt() const {
    if (!isTicking()) return m_dValuesAt;
    return foundation::Date{CurrentDate().secondsSince1970 - (TimerMonotonic() - m_dLastTick)};
}

void UITimerViewController::saveSetting() {
    LocalNotificationScheduler& scheduler = *LocalNotificationScheduler::sharedInstance();
    // Each save hands over every running timer again: the earlier alarms go
    // first, so a timer never rings twice. Event alarms are not touched.
    // While the page ticks it rings its timers itself: an alarm handed over
    // then would ring a second time, so the hand-over waits until it stops.
    scheduler.cancelTimerNotifications();
    // Done whether or not alarms are scheduled, and before save, so that the list written below
    // carries the stamps of its running timers.
    const std::vector<TimerAlarm> alarms = m_pArrCountTimer.stampRunning(valuesAt());
    if (!isTicking())
        for (const TimerAlarm& alarm : alarms)
            scheduler.scheduleNotificationOn(alarm.fireDate, TimerAlarmWords(alarm.name).message, "", alarm.sound, "",
                                             alarm.userInfo);
    m_pArrCountTimer.save();
}

void UITimerViewController::clearNotification() { LocalNotificationScheduler::sharedInstance()->clearBadgeCount(); }

// ---------------------------------------------------------------- ticking

void UITimerViewController::createTheadTimer() { initTimer(); }

// Starts both timers, one for the countdown and one for the clock label. A second call while they
// run just refreshes the clock, so seconds are never counted by two timers at once.
void UITimerViewController::initTimer() {
    showSystemTime();  // shown again: the clock now, not at the last tick
    if (m_pTimer) return;
    // Counting starts from this moment; the first tick would otherwise take off the time since the
    // page was loaded or last ticked.
    m_dLastTick = TimerMonotonic();
    // The page rings its timers itself while it ticks.
    LocalNotificationScheduler::sharedInstance()->cancelTimerNotifications();
    // The callbacks use a plain this, so they first check through the weak pointer that the page
    // still exists.
    std::weak_ptr<ui::ViewController> alive = weak_from_this();
    m_pTimer = foundation::RunLoop::main().addRepeatingTimer(1.0, [this, alive] {
        if (!alive.expired()) startTimer();
    });
    // The clock has a timer of its own because the countdown timer fires at whatever fraction of a
    // second the page was started.
    m_pClockTimer = StartWallSecondTimer([this, alive] {
        if (!alive.expired()) showSystemTime();
    });
}

// Ends the ticking but does not save: alarms are handed over at the next saveSetting call. Calling
// it again when nothing runs has no effect, so the destructor can call it at any time.
void UITimerViewController::stopTimer() {
    if (!m_pTimer) return;
    // Read while the page still ticks, because afterwards valuesAt just returns the stored date.
    // This keeps the part of a second not yet counted.
    m_dValuesAt = valuesAt();
    foundation::RunLoop::main().cancelTimer(m_pTimer);
    foundation::RunLoop::main().cancelTimer(m_pClockTimer);
    m_pTimer = 0;
    m_pClockTimer = 0;
}

void UITimerViewController::showSystemTime() {
    if (m_pLblSystemTime) m_pLblSystemTime->setText(DialTime(CurrentDate()));
}

// One tick. It counts real elapsed time and not the number of fires, so a late or missed fire
// loses nothing; when the page is not ticking, zero seconds are taken off and the display is still
// refreshed.
void UITimerViewController::startTimer() {
    int seconds = 0;
    if (isTicking()) {
        // A hair of slack: a fire a rounding error early still counts its second.
        seconds = static_cast<int>(std::floor(TimerMonotonic() - m_dLastTick + 1e-6));
        // Moves on by the whole seconds taken, not to the present, so the fraction is carried
        // over. With the last tick at 10.0 and a fire at 12.3, two seconds are counted, the mark
        // becomes 12.0 and 0.3 waits for the next fire.
        if (seconds > 0) m_dLastTick += seconds;
    }
    showSystemTime();
    int counted = 0;
    // countDown gives back the rows that ran out in this step and puts the number of timers in
    // counted. onFinishTimer leaves the list as it is, so the row numbers stay right through the
    // loop.
    for (int row : m_pArrCountTimer.countDown(seconds, &counted)) onFinishTimer(row);
    m_iTotalTimer = counted;
    updateTotalTimer();
    if (!m_pTableView) return;
    for (std::size_t i = 0; i < m_pArrCountTimer.size(); ++i) {
        const int row = static_cast<int>(i);
        // A row without a cell of this type gives null here, which updateCell ignores. Updating
        // cells in place avoids reloading the whole table at each second.
        auto* cell = dynamic_cast<UITimerTableViewCell*>(m_pTableView->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        if (const foundation::Dictionary* timer = m_pArrCountTimer.at(row)) updateCell(cell, *timer);
    }
}

void UITimerViewController::updateTotalTimer() {
    if (!m_pLblTotalTimer) return;
    LanguageManager& texts = LanguageManager::shared();
    const int n = m_iTotalTimer;
    // The number is shown from two upwards, as in "2 TIMERS RUNNING"; a single timer has its own
    // wording without a number.
    if (n >= 2) m_pLblTotalTimer->setText(std::to_string(n) + " " + texts.getText("kTimersRunning", "DateCal", "TIMERS RUNNING"));
    else if (n == 1) m_pLblTotalTimer->setText(texts.getText("kTimerRunning", "DateCal", "TIMER RUNNING"));
    else m_pLblTotalTimer->setText(texts.getText("kTimerStop", "DateCal", "TIMER STOPPED"));
}

void UITimerViewController::updateCell(UITimerTableViewCell* row, const foundation::Dictionary& timer) {
    if (!row) return;
    // Must come before updateTimer, which relies on the running flag and the full length that
    // setEventName stores in the row.
    row->setEventName(timer.getString(kTimerNameKey), static_cast<int>(timer.getInt(kTimerHourKey)),
                      static_cast<int>(timer.getInt(kTimerMinuteKey)), static_cast<int>(timer.getInt(kTimerSecondKey)),
                      timer.getString(kTimerSoundKey), timer.getBool(kTimerRunningKey));
    row->updateTimer(static_cast<long>(timer.getInt(kTimerRemainingKey)));
}

// ---------------------------------------------------------------- the alarm

void UITimerViewController::onFinishTimer(int row) {
    const foundation::Dictionary* timer = m_pArrCountTimer.at(row);
    if (!timer) return;
    const AlarmWords words = TimerAlarmWords(timer->getString(kTimerNameKey));
    AlertRequest alert = AlertRequest::simple(words.title, words.message,
                                              LanguageManager::shared().getText("kOK", "More", "OK"));
    std::weak_ptr<ui::ViewController> alive = weak_from_this();
    // The sound lasts until the user dismisses the alert. The page may be gone by then, hence the
    // weak check.
    alert.onDismiss = [this, alive](int) {
        if (!alive.expired()) stopAudioPlayer();
    };
    alertPresenter().showAlert(std::move(alert));
    const std::string sound = timer->getString(kTimerSoundKey);
    // A timer without a sound shows its alert alone and leaves a sound that is already playing
    // untouched.
    if (sound.empty()) return;
    // One player is kept for the page, so a timer that ends while another rings takes over the
    // sound.
    stopAudioPlayer();
    m_pAudioPlayer = OpenAlarmSound(sound);
    if (m_pAudioPlayer) m_pAudioPlayer->play();
}

void UITimerViewController::stopAudioPlayer() { StopSound(m_pAudioPlayer); }

void UITimerViewController::alarmEventAtIndex(int index, const std::string& timerId) {
    // The list in memory is the truth: the file may be older than the
    // user's last changes, and rows may have moved since the alarm was set.
    if (m_pArrCountTimer.finishByAlarm(index, timerId) < 0) return;
    // Hands the alarms over again without the finished timer, unless the page is ticking.
    saveSetting();
    m_iTotalTimer = m_pArrCountTimer.runningCount();
    updateTotalTimer();
    refreshList();
}

// ---------------------------------------------------------------- rows

void UITimerViewController::refreshList() {
    // Reloading while the table is asking for a row would re-enter the table, so the call is
    // skipped then; see cellForRowAtIndexPath.
    if (m_pTableView && !m_bFillingRow) m_pTableView->reloadData();
    if (m_pLblNoTimers)
        ShowEmptyListHint(*m_pLblNoTimers,
                          LanguageManager::shared().getText("kNoTimersHint", "DateCal", "No timers yet: tap + to set one."),
                          m_pArrCountTimer.size() == 0);
}

int UITimerViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(m_pArrCountTimer.size()); }

std::shared_ptr<ui::TableViewCell> UITimerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<UITimerTableViewCell>(table.dequeueReusableCellWithIdentifier(kTimerRowId));
    if (!cell) {
        cell = std::make_shared<UITimerTableViewCell>(kTimerRowId);
        PrepareDarkRow(*cell, 118, view()->bounds().width());
    }
    // Delegate and index are set before the row is filled, since filling can already report a stop
    // to the page. A reused cell also still carries the index of its former row.
    cell->delegate = this;
    cell->setIndex(path.row);
    if (const foundation::Dictionary* timer = m_pArrCountTimer.at(path.row)) {
        // A running timer with no time left stops itself inside updateCell, which leads through
        // cellTimerDidStart to refreshList. The flag holds back the reload for that time.
        m_bFillingRow = true;
        updateCell(cell.get(), *timer);
        m_bFillingRow = false;
    }
    return cell;
}

void UITimerViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (m_bIsEdit) onEditCell(path.row);
}

ui::TableViewCellEditingStyle UITimerViewController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

void UITimerViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    m_pArrCountTimer.remove(path.row);
    m_iTotalTimer = m_pArrCountTimer.runningCount();
    updateTotalTimer();
    // The rows below have moved up by one. The reload gives their cells new indexes, without which
    // their buttons would act on the wrong timer.
    refreshList();
    saveSetting();
}

void UITimerViewController::moveRowAtIndexPath(ui::TableView&, const ui::IndexPath& from, const ui::IndexPath& to) {
    m_pArrCountTimer.move(from.row, to.row);
    // Cells report by stored index, so they are filled again in the new order.
    refreshList();
    saveSetting();
}

void UITimerViewController::cellTimerDidStart(bool start, int index) {
    m_pArrCountTimer.setRunning(index, start);
    m_iTotalTimer = m_pArrCountTimer.runningCount();
    updateTotalTimer();
    refreshList();
    // Each change is written when it is made: an end without a quit keeps
    // the timers as they were then.
    saveSetting();
}

void UITimerViewController::cellTimerDidResetAtIndex(int index) {
    // No reload is needed: the row has already put back its own time and slider before it calls
    // here.
    m_pArrCountTimer.reset(index);
    saveSetting();
}

// ---------------------------------------------------------------- edit mode and the editor

void UITimerViewController::onClickEdit() {
    m_bIsEdit = !m_bIsEdit;
    if (m_pTableView) m_pTableView->setEditing(m_bIsEdit, false);
    if (m_pBtnEdit)
        m_pBtnEdit->setBackgroundImage(ClockTimerImage(m_bIsEdit ? "edit_btn_focus.png" : "edit_btn.png"),
                                       ui::kControlStateNormal);
}

// Makes the editor at first use and keeps it for later openings. The controller exists on return
// even if there is no window to show it in, so callers may use it without a check.
void UITimerViewController::presentEditor() {
    if (!m_pAddEditEventViewCtrl) {
        m_pAddEditEventViewCtrl = std::make_shared<UIAddEditCountClockViewController>();
        m_pAddEditEventViewCtrl->delegate = this;
        m_pEditorNav = std::make_shared<ui::NavigationController>(m_pAddEditEventViewCtrl);
        m_pEditorNav->navigationBar().setBarStyle(ui::BarStyle::Black);
    }
    // A kept editor may have been left on an inner page; it starts again from its first one.
    m_pEditorNav->popToRootViewControllerAnimated(false);
    ui::Window* window = ui::Window::keyWindow();
    if (window && window->rootViewController()) window->rootViewController()->presentModalViewController(m_pEditorNav, true);
}

void UITimerViewController::onClickAdd() {
    presentEditor();
    // Set before refreshView, so the form is refreshed in the right mode; a kept editor may still
    // be in edit mode from its last use.
    m_pAddEditEventViewCtrl->m_bIsEdit = false;
    m_pAddEditEventViewCtrl->refreshView();
}

void UITimerViewController::onEditCell(int index) {
    const foundation::Dictionary* timer = m_pArrCountTimer.at(index);
    if (!timer) return;
    presentEditor();
    m_pAddEditEventViewCtrl->m_bIsEdit = true;
    // The index goes along so that the editor can name the same row when it calls
    // editEventAtIndex.
    m_pAddEditEventViewCtrl->updateWithInfo(*timer, index);
}

void UITimerViewController::closeEditor() {
    // Does nothing when the editor is not being presented, so the add, edit and cancel paths can
    // all call it.
    if (m_pEditorNav && m_pEditorNav->presentingViewController()) m_pEditorNav->dismissModalViewController(true);
}

void UITimerViewController::addEventWithInfo(const foundation::Dictionary& info) {
    m_pArrCountTimer.add(info);
    closeEditor();
    refreshList();
    saveSetting();
}

void UITimerViewController::editEventAtIndex(int index, const foundation::Dictionary& info) {
    m_pArrCountTimer.edit(index, info);
    closeEditor();
    refreshList();
    saveSetting();
}

void UITimerViewController::onClickCancel() { closeEditor(); }
