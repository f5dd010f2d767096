/*
 * An overlay with two panels, the date wheels and the time wheels, of which setMode shows one. A
 * pick goes to delegate_ if there is one and otherwise to CurrentDateCalculatorController, except
 * that the time wheels serving a world clock report to the controller directly. For a world clock,
 * setDateWithTimeZone and setTimer remember the city's zone in m_pTimeZone, and later reports
 * shift their dates by it. Wheels 0, 1 and 2 hold hour, minute and second; in twelve-hour form,
 * wheel 3 adds AM or PM.
 */
#include "datecalc/picker_date_time.h"

#include <string>

#include "datecalc/date_calculator_controller.h"
#include "datecalc/date_timer_engine.h"
#include "datecalc/date_ui.h"
#include "foundation/calendar.h"
#include "shell/language_manager.h"
#include "ui/label.h"

namespace {

using foundation::Date;

constexpr double kWheelRowHeight = 36;
constexpr double kMaskX = 28, kMaskY = 23;
// Where the wheels show through the mask pictures.
constexpr ui::Rect kDateWheels(40, 69, 240, 172);
constexpr ui::Rect kTimeWheels(40, 69, 240, 172);

// The fallback is the same day at midnight GMT: 135140 days of 86400 seconds before 1970 make
// -11676096000.
Date YearStart1600() {
    foundation::DateComponents c;
    c.year = 1600, c.month = 1, c.day = 1;
    return foundation::Calendar().dateFromComponents(c).value_or(Date{-11676096000});
}

// The button over the mask's pill: its word is drawn dark on the amber.
std::shared_ptr<ui::Button> PillButton(const ui::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setShowsTouchWhenHighlighted(true);
    button->setTitleColor(ui::Color::rgb255(40, 24, 0), ui::kControlStateNormal);
    button->titleLabel()->setFont(ui::Font::boldSystem(15));
    return button;
}

// The panel's name in the mask's header band, left of the pill.
std::shared_ptr<ui::Label> PanelTitle(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::boldSystem(17));
    label->setTextColor(ui::Color::rgb255(214, 224, 240));
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setUserInteractionEnabled(false);
    return label;
}

}  // namespace

UIPickerDateTime::UIPickerDateTime(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::white(0.1, 0.6));
    setOpaque(false);
    initView();
}

// The time wheels hold this object as data source and delegate by plain pointer, and being shared
// they might outlive it.
UIPickerDateTime::~UIPickerDateTime() {
    if (m_pTimePicker) {
        m_pTimePicker->setDataSource(nullptr);
        m_pTimePicker->setDelegate(nullptr);
    }
}

// Asked afresh at each use, so the number of wheels, their widths and the reading of the hour all
// follow the one setting.
bool UIPickerDateTime::twelveHour() const { return !Use24HourClock; }

void UIPickerDateTime::initView() {
    m_pViewBgrDate = std::make_shared<ui::View>(ui::Rect(0, 0, 320, kPanelHeight));
    m_pViewBgrTimer = std::make_shared<ui::View>(ui::Rect(0, 0, 320, kPanelHeight));
    for (const auto& panel : {m_pViewBgrDate, m_pViewBgrTimer}) {
        panel->setBackgroundColor(std::nullopt);
        panel->setOpaque(false);
        addSubview(panel);
    }
    initPickerDate();
    initPickerTimer();
    // Has to come last, because applyTexts uses the titles, the buttons and the date wheels
    // without testing that they exist.
    applyTexts();
}

void UIPickerDateTime::initPickerDate() {
    m_pDatePicker = std::make_shared<ui::DatePicker>(kDateWheels);
    m_pDatePicker->setDatePickerMode(ui::DatePickerMode::Date);
    m_pDatePicker->setLocale(DateWordsLocale());
    m_pDatePicker->addTarget(this, [this](ui::Control&, const ui::Event*) { onPickerDateChange(); },
                             ui::kControlEventValueChanged);
    m_pDatePicker->setDate(CurrentDate());
    m_pViewBgrDate->addSubview(m_pDatePicker);

    // The mask is added after the wheels and so lies over them; with interaction off, touches
    // reach the wheels through it. The title and the button come later still, to stand on top of
    // the mask.
    auto mask = std::make_shared<ui::ImageView>(DateCalcImage("images/DateCalc/mask_date.png"));
    // Only the place is chosen here; the picture keeps its own size.
    mask->setFrame(ui::Rect(kMaskX, kMaskY, mask->frame().width(), mask->frame().height()));
    mask->setUserInteractionEnabled(false);
    m_pViewBgrDate->addSubview(mask);

    dateTitle_ = PanelTitle(ui::Rect(kMaskX + 16, kMaskY + 10, 150, 24));
    m_pViewBgrDate->addSubview(dateTitle_);
    todayButton_ = PillButton(ui::Rect(320 - 94 - 15, 30, 80, 35));
    todayButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { onDateToday(); },
                            ui::kControlEventTouchUpInside);
    m_pViewBgrDate->addSubview(todayButton_);
}

void UIPickerDateTime::initPickerTimer() {
    m_pTimePicker = std::make_shared<ui::PickerView>(kTimeWheels);
    m_pTimePicker->setShowsSelectionIndicator(true);
    m_pTimePicker->setDataSource(this);
    m_pTimePicker->setDelegate(this);
    // The wheels must know their rows before setCurTime selects some of them, and they learn these
    // from the data source set above.
    m_pTimePicker->reloadAllComponents();
    m_pViewBgrTimer->addSubview(m_pTimePicker);
    setCurTime();

    auto mask = std::make_shared<ui::ImageView>(DateCalcImage("images/DateCalc/mask_time.png"));
    mask->setFrame(ui::Rect(kMaskX + 2, kMaskY + 1, mask->frame().width(), mask->frame().height()));
    mask->setUserInteractionEnabled(false);
    m_pViewBgrTimer->addSubview(mask);

    // Moved by the same 2 and 1 as this panel's mask, so the title stays on its header band.
    timeTitle_ = PanelTitle(ui::Rect(kMaskX + 2 + 16, kMaskY + 1 + 10, 150, 24));
    m_pViewBgrTimer->addSubview(timeTitle_);
    nowButton_ = PillButton(ui::Rect(211, 25, 80, 40));
    nowButton_->addTarget(this, [this](ui::Control&, const ui::Event*) { onTimerToday(); },
                          ui::kControlEventTouchUpInside);
    m_pViewBgrTimer->addSubview(nowButton_);
}

// ---------------------------------------------------------------- showing

void UIPickerDateTime::applyTexts() {
    // Runs at each setMode as well as at the start, so a change of language shows the next time a
    // panel opens.
    const LanguageManager& texts = LanguageManager::shared();
    dateTitle_->setText(texts.getText("kDate", "DateCal", "Date"));
    timeTitle_->setText(texts.getText("kClockTime", "DateCal", "Time"));
    todayButton_->setTitle(texts.getText("kToday", "DateCal", "Today"), ui::kControlStateNormal);
    nowButton_->setTitle(texts.getText("kNow", "DateCal", "Now"), ui::kControlStateNormal);
    // The month wheel speaks the pack's language (a rebuild only when it changed).
    const foundation::Locale months = DateWordsLocale(texts);
    if (months.identifier() != m_pDatePicker->locale().identifier()) m_pDatePicker->setLocale(months);
}

// Mode 0 shows the date panel, any other the time panel. The panel's top follows rect but is held
// inside the overlay: in an overlay 480 high, a panel 260 high asked for at 400 would stand at
// 220. If the overlay is lower than the panel, the top is 0.
void UIPickerDateTime::setMode(int mode, const ui::Rect& rect) {
    applyTexts();
    ui::View& shown = mode == 0 ? *m_pViewBgrDate : *m_pViewBgrTimer;
    ui::View& other = mode == 0 ? *m_pViewBgrTimer : *m_pViewBgrDate;
    // Kept inside the overlay, so a field low on the page still gets a panel.
    const double y = std::max(0.0, std::min(rect.y(), bounds().height() - kPanelHeight));
    shown.setFrame(ui::Rect(shown.frame().x(), y, shown.frame().width(), shown.frame().height()));
    shown.setHidden(false);
    other.setHidden(true);
}

// Mode 0 sets the date wheels without animation; any other mode turns the time wheels to the time
// of day, animated.
void UIPickerDateTime::setDate(Date date, int mode) {
    if (mode == 0) {
        m_pDatePicker->setDate(date, false);
        return;
    }
    DateTimerEngine e;
    e.setElementTime(date, Use24HourClock);
    selectTime(e.m_iHour, e.m_iMin, e.m_iSec, true);
}

// Undoes the shift that shiftedNow makes: that one converts from GMT to the zone, this one from
// the zone back to GMT. The wheels are given the zone themselves, so handing them the shifted date
// would count the offset twice.
void UIPickerDateTime::setDateWithTimeZone(Date shifted, const foundation::TimeZone& zone) {
    m_pTimeZone = zone;
    m_pDatePicker->setTimeZone(zone);
    m_pDatePicker->setDate(DateTimerEngine::convertDate(shifted, zone, foundation::TimeZone::gmt()), false);
}

void UIPickerDateTime::setTimer(Date shifted, const foundation::TimeZone& zone) {
    m_pTimeZone = zone;
    const auto parts = SplitTimeInZone24(shifted, true, zone);
    // With fewer than three parts the wheels stay where they are, though the zone has been
    // remembered already.
    if (parts.size() < 3) return;
    selectTime(std::stoi(parts[0]), std::stoi(parts[1]), std::stoi(parts[2]), true);
}

// Limit 0 allows dates from 1600 on, 1 from now on, and 2 from 1600 up to now; another number
// changes nothing. Both ends are set in each case, so that none is left over from an earlier call.
// "Now" is the moment of the call and does not move on with the clock.
void UIPickerDateTime::setLimitDateTime(int limit) {
    switch (limit) {
        case 0:
            m_pDatePicker->setMinimumDate(YearStart1600());
            m_pDatePicker->setMaximumDate(std::nullopt);
            break;
        case 1:
            m_pDatePicker->setMinimumDate(CurrentDate());
            m_pDatePicker->setMaximumDate(std::nullopt);
            break;
        case 2:
            m_pDatePicker->setMinimumDate(YearStart1600());
            m_pDatePicker->setMaximumDate(CurrentDate());
            break;
        default:
            break;
    }
}

void UIPickerDateTime::setCurTime() {
    DateTimerEngine e;
    // The hour is asked for in 24-hour form whatever the clock setting, because selectTime does
    // the split into AM and PM itself.
    e.setElementTime(CurrentDate(), true);
    selectTime(e.m_iHour, e.m_iMin, e.m_iSec, false);
}

// Takes the hour as 0 to 23. In twelve-hour form 15 becomes row 3 with PM, 12 becomes row 0 with
// PM and 0 becomes row 0 with AM; selectedHour turns this back.
void UIPickerDateTime::selectTime(int hour, int minute, int second, bool animated) {
    int hourRow = hour;
    if (twelveHour()) {
        const bool pm = hour >= 12;
        if (pm) hourRow = hour - 12;
        // The AM/PM wheel is animated only on its way to PM; AM is set at once.
        m_pTimePicker->selectRow(pm ? 1 : 0, 3, animated && pm);
    }
    m_pTimePicker->selectRow(hourRow, 0, animated);
    m_pTimePicker->selectRow(minute, 1, animated);
    m_pTimePicker->selectRow(second, 2, animated);
}

// The reverse of selectTime: row 3 with PM gives 15, and row 0 with PM gives 12. Wheel 3 is asked
// only in twelve-hour form, as it does not exist otherwise.
int UIPickerDateTime::selectedHour() const {
    int hour = m_pTimePicker->selectedRowInComponent(0);
    if (twelveHour() && m_pTimePicker->selectedRowInComponent(3) == 1) hour += 12;
    return hour;
}

// ---------------------------------------------------------------- reporting

Date UIPickerDateTime::shiftedNow() const {
    // Until a world clock has handed over its city's zone, the system's zone is used.
    const auto zone = m_pTimeZone.value_or(foundation::TimeZone::system());
    return DateTimerEngine::convertDate(CurrentDate(), foundation::TimeZone::gmt(), zone);
}

// The controller gets the date without the mode. With neither receiver present the pick is
// dropped.
void UIPickerDateTime::report(Date date, int mode) {
    if (delegate_) delegate_->updateInfoDate(date, mode);
    else if (CurrentDateCalculatorController) CurrentDateCalculatorController->sendInfoDate(date);
}

void UIPickerDateTime::onPickerDateChange() {
    // A world clock reads the picked date as its city's wall clock, as the
    // time wheels and the today button hand it over.
    if (!delegate_ && PickerServesWorldClock && m_pTimeZone) {
        report(DateTimerEngine::convertDate(m_pDatePicker->date(), foundation::TimeZone::gmt(), *m_pTimeZone), 0);
        return;
    }
    report(m_pDatePicker->date(), 0);
}

// Reports what the visible panel shows, without waiting for a wheel to turn. The zeros are mere
// fillers, since didSelectRow reads all the wheels itself.
void UIPickerDateTime::reportShown() {
    if (m_pViewBgrDate->isHidden()) didSelectRow(*m_pTimePicker, 0, 0);
    else onPickerDateChange();
}

// Turns the wheels to today and reports it. The delegate and the plain calculator get the present
// moment, whereas a world clock gets it shifted to the city's zone, as with a picked date.
void UIPickerDateTime::onDateToday() {
    if (delegate_) {
        m_pDatePicker->setDate(CurrentDate(), true);
        delegate_->updateInfoDate(CurrentDate(), 0);
    } else if (PickerServesWorldClock) {
        // The zone is set before the date, so the wheels come to rest on the day it is in that
        // city.
        if (m_pTimeZone) m_pDatePicker->setTimeZone(*m_pTimeZone);
        m_pDatePicker->setDate(CurrentDate(), true);
        if (CurrentDateCalculatorController) CurrentDateCalculatorController->sendInfoDate(shiftedNow());
    } else {
        m_pDatePicker->setDate(CurrentDate(), true);
        if (CurrentDateCalculatorController) CurrentDateCalculatorController->sendInfoDate(CurrentDate());
    }
}

// Like onDateToday for the time wheels: a delegate gets the unshifted moment with mode 1, and only
// the controller of a world clock gets the shifted one.
void UIPickerDateTime::onTimerToday() {
    setCurTime();
    if (delegate_) delegate_->updateInfoDate(CurrentDate(), 1);
    else if (CurrentDateCalculatorController)
        CurrentDateCalculatorController->sendInfoDate(PickerServesWorldClock ? shiftedNow() : CurrentDate());
}

// Which wheel moved does not matter: the whole time is read again from all of them.
void UIPickerDateTime::didSelectRow(ui::PickerView&, int, int) {
    // Today's date carries the chosen time of day; receivers read the time only.
    DateTimerEngine e;
    e.setElementDate(CurrentDate());
    e.m_iHour = selectedHour();
    // Keeps minute and second from falling below 0 should a wheel report no selected row.
    e.m_iMin = std::max(0, m_pTimePicker->selectedRowInComponent(1));
    e.m_iSec = std::max(0, m_pTimePicker->selectedRowInComponent(2));
    const Date chosen = e.getDate(2);
    // Tested before delegate_ is looked at, so in this case the controller gets the time even when
    // a delegate is set.
    if (PickerServesWorldClock) {
        if (CurrentDateCalculatorController)
            CurrentDateCalculatorController->sendInfoDate(
                DateTimerEngine::convertDate(chosen, foundation::TimeZone::gmt(), foundation::TimeZone::system()));
        return;
    }
    report(chosen, 1);
}

// A touch closes the overlay only if it ended on the background or on the bare part of a panel.
// Wheels and buttons are views of their own and do not match, so using them leaves it open.
void UIPickerDateTime::touchesEnded(const ui::TouchList& touches, const ui::Event&) {
    for (const auto& touch : touches) {
        ui::View* v = touch->view();
        if (v == this || v == m_pViewBgrDate.get() || v == m_pViewBgrTimer.get()) {
            close();
            return;
        }
    }
}

// Only hides the overlay; the wheels keep their positions. The controller is told, so that it can
// drop the focus from the field being edited.
void UIPickerDateTime::close() {
    setHidden(true);
    if (CurrentDateCalculatorController) CurrentDateCalculatorController->disableFocusView();
}

// Escape and Return close the overlay only when pressed without modifiers. While it is hidden all
// keys go on to the base class, so it does not swallow keys meant for the page.
bool UIPickerDateTime::keyDown(const ui::KeyPress& key) {
    const bool closing = (key.key == ui::Key::Escape || key.key == ui::Key::Return) && key.modifiers == 0;
    if (!closing || isHidden()) return ui::View::keyDown(key);
    close();
    return true;
}

// ---------------------------------------------------------------- the time wheels

int UIPickerDateTime::numberOfComponentsInPickerView(ui::PickerView&) { return twelveHour() ? 4 : 3; }

// These numbers must agree with selectTime and selectedHour: twelve-hour form has hour rows 0 to
// 11 and two rows for AM and PM.
int UIPickerDateTime::numberOfRowsInComponent(ui::PickerView&, int component) {
    switch (component) {
        case 0: return twelveHour() ? 12 : 24;
        case 1:
        case 2: return 60;
        case 3: return twelveHour() ? 2 : 0;
        default: return 0;
    }
}

// Four wheels of 52 make 208 and three of 70 make 210, so both forms fit the 240 of kTimeWheels.
std::optional<double> UIPickerDateTime::widthForComponent(ui::PickerView&, int) { return twelveHour() ? 52.0 : 70.0; }

std::optional<double> UIPickerDateTime::rowHeightForComponent(ui::PickerView&, int) { return kWheelRowHeight; }

std::shared_ptr<ui::View> UIPickerDateTime::viewForRow(ui::PickerView&, int row, int component,
                                                       std::shared_ptr<ui::View> reusingView) {
    auto label = std::dynamic_pointer_cast<ui::Label>(reusingView);
    // A label is made only if there is none to reuse; its width matches widthForComponent.
    if (!label) label = WheelRowLabel(twelveHour() ? 52 : 70, kWheelRowHeight, 20);
    // The row number itself is the text, unpadded, so in twelve-hour form noon and midnight both
    // read 0.
    label->setText(component == 3 ? (row == 0 ? "AM" : "PM") : std::to_string(row));
    return label;
}
