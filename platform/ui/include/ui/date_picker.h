// Wheels for choosing a date, a time of day, or both, in the picker's own
// time zone and calendar.
//
//   auto birthday = std::make_shared<ui::DatePicker>(ui::Rect(0, 127, 320, 216));
//   birthday->setDatePickerMode(ui::DatePickerMode::Date);
//   birthday->setDate(profileBirthday, false);
//   birthday->addTarget(this, [this](ui::Control&, const ui::Event*) { changed(); },
//                       ui::kControlEventValueChanged);
//
// The picker keeps the instant it was given: date() answers exactly that
// until the user turns a wheel. Turning the date wheels keeps the time of day
// (to the fraction of a second), turning the time wheels keeps the day. A
// day the month lacks (30 February) turns back to the month's last day, and
// a date outside the minimum and maximum turns back inside them. Each time
// the user's turn comes to rest the value-changed event is sent; setDate()
// sends none.
#pragma once

#include <memory>
#include <optional>

#include "foundation/calendar.h"
#include "foundation/locale.h"
#include "foundation/time_zone.h"
#include "foundation/value.h"
#include "ui/control.h"
#include "ui/picker_view.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime };

class DatePicker : public Control {
public:
    // The first and last years of the year wheel when no limit says otherwise.
    static constexpr int kFirstYear = 1600;
    static constexpr int kLastYear = 2400;

    explicit DatePicker(const Rect& frame = Rect(0, 0, 320, 216));
    ~DatePicker() override;

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);

    foundation::Date date() const { return date_; }
    // Shows `date` (brought within the limits), turning the wheels when animated.
    void setDate(foundation::Date date, bool animated = false);

    std::optional<foundation::Date> minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<foundation::Date> date);
    std::optional<foundation::Date> maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<foundation::Date> date);

    // The zone the wheels read in; unset follows the device's zone.
    std::optional<foundation::TimeZone> timeZone() const { return timeZone_; }
    void setTimeZone(std::optional<foundation::TimeZone> zone);
    // The calendar the wheels count in; its own zone gives way to the
    // picker's when one is set.
    const foundation::Calendar& calendar() const { return calendar_; }
    void setCalendar(foundation::Calendar calendar);
    // Month names, weekday names, AM/PM and the 12- or 24-hour clock.
    const foundation::Locale& locale() const { return locale_; }
    void setLocale(foundation::Locale locale);

    // The wheels, for tests and for styling (the picker is their data
    // source and delegate).
    PickerView& pickerView() { return *picker_; }
    bool uses24HourClock() const;

    void layoutSubviews() override;

private:
    class Wheels;
    friend class Wheels;

    void rebuild();
    void showDate(bool animated);
    void wheelSettled(int component);

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    foundation::Date date_;
    std::optional<foundation::Date> minimum_, maximum_;
    std::optional<foundation::TimeZone> timeZone_;
    foundation::Calendar calendar_;
    foundation::Locale locale_ = foundation::Locale::current();
    std::shared_ptr<PickerView> picker_;
    std::unique_ptr<Wheels> wheels_;
};

}  // namespace ui
