// The date module's date-or-time chooser: a dimmed overlay over the whole
// window with a date panel (a date wheel) and a time panel (hour, minute,
// second and, on a 12-hour clock, AM/PM wheels), each under a mask picture
// with a "Today"/"Now" button. The panels' names and the buttons' words are
// the current language's, read again each time a panel shows. One panel
// shows at a time.
//
// Choices go to the delegate when there is one (the event editor), else to
// the module controller's sendInfoDate (the pages). A tap on the dimmed area
// hides the picker.
#pragma once

#include <memory>
#include <optional>

#include "foundation/time_zone.h"
#include "foundation/value.h"
#include "ui/button.h"
#include "ui/date_picker.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/picker_view.h"
#include "ui/view.h"

class UIPickerDateTimeDelegate {
public:
    virtual ~UIPickerDateTimeDelegate() = default;
    // mode 0 from the date panel, 1 from the time panel.
    virtual void updateInfoDate(foundation::Date date, int mode) = 0;
};

class UIPickerDateTime : public ui::View, private ui::PickerViewDataSource, private ui::PickerViewDelegate {
public:
    static constexpr double kPanelHeight = 260;

    explicit UIPickerDateTime(const ui::Rect& frame);
    ~UIPickerDateTime() override;

    UIPickerDateTimeDelegate* delegate() const { return delegate_; }
    void setDelegate(UIPickerDateTimeDelegate* delegate) { delegate_ = delegate; }

    // Mode 0 shows the date panel, 1 the time panel, at the rect's y.
    void setMode(int mode, const ui::Rect& rect);
    // Mode 0: the date wheel shows the date; otherwise the time wheels its time.
    void setDate(foundation::Date date, int mode);
    void setDateWithTimeZone(foundation::Date shifted, const foundation::TimeZone& zone);
    void setTimer(foundation::Date shifted, const foundation::TimeZone& zone);
    // 0: from 1 January 1600; 1: from now on; 2: from 1600 up to now.
    void setLimitDateTime(int limit);
    void setCurTime();

    void onDateToday();
    void onTimerToday();
    void onPickerDateChange();
    // Hands over what the shown panel's wheels show, as a turn of them
    // would: a box the chooser opens over empty shows at once the date (or
    // time) the wheels open on, and closing the chooser leaves it there.
    void reportShown();

    ui::DatePicker& datePicker() { return *m_pDatePicker; }
    ui::PickerView& timePicker() { return *m_pTimePicker; }
    ui::View& datePanel() { return *m_pViewBgrDate; }
    ui::View& timePanel() { return *m_pViewBgrTimer; }
    ui::Button& todayButton() { return *todayButton_; }
    ui::Button& nowButton() { return *nowButton_; }
    ui::Label& dateTitle() { return *dateTitle_; }
    ui::Label& timeTitle() { return *timeTitle_; }
    // The time the wheels show, as the hour of the day, minute and second.
    int selectedHour() const;

    void touchesEnded(const ui::TouchList& touches, const ui::Event& event) override;
    // Escape and Return close the chooser as a tap beside its panel does
    // (each turn of a wheel is already taken).
    bool keyDown(const ui::KeyPress& key) override;

private:
    void close();
    void initView();
    void initPickerDate();
    void initPickerTimer();
    void applyTexts();
    void selectTime(int hour, int minute, int second, bool animated);
    void report(foundation::Date date, int mode);
    foundation::Date shiftedNow() const;
    bool twelveHour() const;

    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View> reusingView) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    std::shared_ptr<ui::DatePicker> m_pDatePicker;
    std::shared_ptr<ui::PickerView> m_pTimePicker;
    std::optional<foundation::TimeZone> m_pTimeZone;
    std::shared_ptr<ui::View> m_pViewBgrDate, m_pViewBgrTimer;
    std::shared_ptr<ui::Button> todayButton_, nowButton_;
    std::shared_ptr<ui::Label> dateTitle_, timeTitle_;
    UIPickerDateTimeDelegate* delegate_ = nullptr;
};
