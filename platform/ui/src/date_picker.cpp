#include "ui/date_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "foundation/date_formatter.h"
#include "ui/label.h"

namespace ui {

namespace {

// ---- the proleptic Gregorian calendar by day numbers (0 = 1970-01-01) ----

std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int daysInMonth(std::int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[std::clamp(m, 1, 12) - 1];
}

// A date as the wheels read it: calendar fields in the picker's zone, plus
// the part of a second the fields cannot hold.
struct Fields {
    std::int64_t year = 2001;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    std::int64_t dayNumber() const { return daysFromCivil(year, month, day); }
};

enum class Column { Month, Day, Year, DayOfYear, Hour, Minute, AmPm };

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

// ---- the wheels' data source and delegate ---------------------------------

class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Wheels(DatePicker& owner) : owner_(owner) {}

    std::vector<Column> columns;

    foundation::Calendar calendar() const {
        foundation::Calendar c = owner_.calendar_;
        c.setTimeZone(owner_.timeZone_ ? *owner_.timeZone_ : foundation::TimeZone::system());
        return c;
    }

    Fields fieldsOf(foundation::Date date) const {
        using U = foundation::CalendarUnit;
        const auto c = calendar().components(U::Year | U::Month | U::Day | U::Hour | U::Minute | U::Second, date);
        Fields f;
        f.year = c.year.value_or(2001);
        f.month = static_cast<int>(c.month.value_or(1));
        f.day = static_cast<int>(c.day.value_or(1));
        f.hour = static_cast<int>(c.hour.value_or(0));
        f.minute = static_cast<int>(c.minute.value_or(0));
        f.second = static_cast<int>(c.second.value_or(0));
        f.fraction = date.secondsSince1970 - std::floor(date.secondsSince1970);
        return f;
    }

    std::optional<foundation::Date> dateOf(const Fields& f) const {
        foundation::DateComponents c;
        c.year = f.year;
        c.month = f.month;
        c.day = f.day;
        c.hour = f.hour;
        c.minute = f.minute;
        c.second = f.second;
        auto d = calendar().dateFromComponents(c);
        if (d) d->secondsSince1970 += f.fraction;
        return d;
    }

    // Columns, ranges and names for the owner's mode, clock, locale, limits and date.
    void configure() {
        const bool h24 = owner_.uses24HourClock();
        const std::string& id = owner_.locale_.identifier();
        const bool monthFirst = id == "en" || id.rfind("en_US", 0) == 0 || id == "C" || id == "POSIX";
        switch (owner_.mode_) {
            case DatePickerMode::Date:
                columns = monthFirst ? std::vector{Column::Month, Column::Day, Column::Year}
                                     : std::vector{Column::Day, Column::Month, Column::Year};
                break;
            case DatePickerMode::Time:
                columns = h24 ? std::vector{Column::Hour, Column::Minute}
                              : std::vector{Column::Hour, Column::Minute, Column::AmPm};
                break;
            case DatePickerMode::DateAndTime:
                columns = h24 ? std::vector{Column::DayOfYear, Column::Hour, Column::Minute}
                              : std::vector{Column::DayOfYear, Column::Hour, Column::Minute, Column::AmPm};
                break;
        }
        const Fields now = fieldsOf(owner_.date_);
        firstYear_ = std::min<std::int64_t>(kFirstYear, now.year);
        lastYear_ = std::max<std::int64_t>(kLastYear, now.year);
        firstDay_ = daysFromCivil(1900, 1, 1);
        lastDay_ = daysFromCivil(2100, 12, 31);
        minDay_ = maxDay_ = std::nullopt;
        if (owner_.minimum_) {
            const Fields m = fieldsOf(*owner_.minimum_);
            firstYear_ = std::min(firstYear_, m.year);
            minDay_ = m.dayNumber();
            firstDay_ = *minDay_;
        }
        if (owner_.maximum_) {
            const Fields m = fieldsOf(*owner_.maximum_);
            lastYear_ = std::max(lastYear_, m.year);
            maxDay_ = m.dayNumber();
            lastDay_ = *maxDay_;
        }
        firstDay_ = std::min(firstDay_, now.dayNumber());
        lastDay_ = std::max(lastDay_, now.dayNumber());

        foundation::DateFormatter months("MMMM", owner_.locale_, foundation::TimeZone::gmt());
        monthNames_.clear();
        for (int m = 1; m <= 12; ++m)
            monthNames_.push_back(months.format({static_cast<double>(daysFromCivil(2001, m, 15)) * 86400}));
        dayFormatter_ = std::make_unique<foundation::DateFormatter>("EEE MMM d", owner_.locale_,
                                                                    calendar().timeZone());
        am_ = owner_.locale_.amSymbol();
        pm_ = owner_.locale_.pmSymbol();
        if (am_.empty()) am_ = "AM";
        if (pm_.empty()) pm_ = "PM";
    }

    bool covers(const Fields& f) const {
        return f.year >= firstYear_ && f.year <= lastYear_ && f.dayNumber() >= firstDay_ && f.dayNumber() <= lastDay_;
    }

    // The row of each column showing `f`.
    int rowFor(Column column, const Fields& f) const {
        switch (column) {
            case Column::Month: return f.month - 1;
            case Column::Day: return f.day - 1;
            case Column::Year: return static_cast<int>(f.year - firstYear_);
            case Column::DayOfYear: return static_cast<int>(f.dayNumber() - firstDay_);
            case Column::Hour: return owner_.uses24HourClock() ? f.hour : f.hour % 12;
            case Column::Minute: return f.minute;
            case Column::AmPm: return f.hour >= 12 ? 1 : 0;
        }
        return 0;
    }

    // `f` with the wheels' rows read in.
    Fields readWheels(Fields f, PickerView& picker) const {
        int hourRow = -1;
        bool pm = f.hour >= 12;
        for (size_t c = 0; c < columns.size(); ++c) {
            const int row = picker.selectedRowInComponent(static_cast<int>(c));
            if (row < 0) continue;
            switch (columns[c]) {
                case Column::Month: f.month = row + 1; break;
                case Column::Day: f.day = row + 1; break;
                case Column::Year: f.year = firstYear_ + row; break;
                case Column::DayOfYear: civilFromDays(firstDay_ + row, f.year, f.month, f.day); break;
                case Column::Hour: hourRow = row; break;
                case Column::Minute: f.minute = row; break;
                case Column::AmPm: pm = row == 1; break;
            }
        }
        if (hourRow >= 0) f.hour = owner_.uses24HourClock() ? hourRow : hourRow + (pm ? 12 : 0);
        else if (!owner_.uses24HourClock()) f.hour = f.hour % 12 + (pm ? 12 : 0);
        f.day = std::min(f.day, daysInMonth(f.year, f.month));
        return f;
    }

    // Rows that would take the date outside its limits, or name a day the
    // month lacks, are shown pale.
    bool rowEnabled(Column column, int row) const {
        const Fields now = fieldsOf(owner_.date_);
        auto within = [&](std::int64_t from, std::int64_t to) {
            return (!minDay_ || to >= *minDay_) && (!maxDay_ || from <= *maxDay_);
        };
        switch (column) {
            case Column::Month: {
                const int m = row + 1;
                return within(daysFromCivil(now.year, m, 1), daysFromCivil(now.year, m, daysInMonth(now.year, m)));
            }
            case Column::Day: {
                if (row + 1 > daysInMonth(now.year, now.month)) return false;
                const auto day = daysFromCivil(now.year, now.month, row + 1);
                return within(day, day);
            }
            case Column::Year: {
                const std::int64_t y = firstYear_ + row;
                return within(daysFromCivil(y, 1, 1), daysFromCivil(y, 12, 31));
            }
            default: return true;
        }
    }

    std::string title(Column column, int row) const {
        switch (column) {
            case Column::Month: return monthNames_.at(static_cast<size_t>(row));
            case Column::Day: return std::to_string(row + 1);
            case Column::Year: return std::to_string(firstYear_ + row);
            case Column::DayOfYear: {
                const std::int64_t day = firstDay_ + row;
                const Fields today = fieldsOf({foundation::currentClock().wallTime()});
                if (day == today.dayNumber()) return "Today";
                return dayFormatter_->format({static_cast<double>(day) * 86400 + 43200 -
                                              calendar().timeZone().offsetFromGMT(
                                                  {static_cast<double>(day) * 86400 + 43200})});
            }
            case Column::Hour:
                if (owner_.uses24HourClock()) return twoDigits(row);
                return std::to_string(row == 0 ? 12 : row);
            case Column::Minute: return twoDigits(row);
            case Column::AmPm: return row == 0 ? am_ : pm_;
        }
        return {};
    }

    void recolourVisibleRows(PickerView& picker) const {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int component = static_cast<int>(c);
            const int rows = picker.numberOfRowsInComponent(component);
            const int selected = picker.selectedRowInComponent(component);
            for (int row = std::max(0, selected - 6); row < std::min(rows, selected + 7); ++row)
                if (auto* label = dynamic_cast<Label*>(picker.viewForRow(row, component)))
                    label->setTextColor(colourFor(columns[c], row));
        }
    }

    // ---- data source and delegate ----
    int numberOfComponentsInPickerView(PickerView&) override { return static_cast<int>(columns.size()); }

    int numberOfRowsInComponent(PickerView&, int component) override {
        switch (columns.at(static_cast<size_t>(component))) {
            case Column::Month: return 12;
            case Column::Day: return 31;
            case Column::Year: return static_cast<int>(lastYear_ - firstYear_ + 1);
            case Column::DayOfYear: return static_cast<int>(lastDay_ - firstDay_ + 1);
            case Column::Hour: return owner_.uses24HourClock() ? 24 : 12;
            case Column::Minute: return 60;
            case Column::AmPm: return 2;
        }
        return 0;
    }

    std::optional<double> widthForComponent(PickerView&, int component) override {
        const bool h24 = owner_.uses24HourClock();
        switch (columns.at(static_cast<size_t>(component))) {
            case Column::Month: return 140;
            case Column::Day: return 52;
            case Column::Year: return 90;
            case Column::DayOfYear: return h24 ? 150 : 128;
            case Column::Hour: return owner_.mode_ == DatePickerMode::Time ? 80 : (h24 ? 62 : 52);
            case Column::Minute: return owner_.mode_ == DatePickerMode::Time ? 80 : (h24 ? 62 : 52);
            case Column::AmPm: return owner_.mode_ == DatePickerMode::Time ? 80 : 58;
        }
        return std::nullopt;
    }

    std::shared_ptr<View> viewForRow(PickerView& picker, int row, int component,
                                     std::shared_ptr<View> reusing) override {
        const Column column = columns.at(static_cast<size_t>(component));
        auto label = std::dynamic_pointer_cast<Label>(reusing);
        const Size size = picker.rowSizeForComponent(component);
        if (label) {
            // A row kept from before a new locale reordered the wheels is
            // sized for the wheel it came from.
            label->setFrame(Rect(0, 0, size.width, size.height));
        } else {
            label = std::make_shared<Label>(Rect(0, 0, size.width, size.height));
            label->setBackgroundColor(std::nullopt);
            label->setOpaque(false);
            label->setFont(Font::boldSystem(column == Column::DayOfYear ? 18 : 20));
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumFontSize(12);
        }
        label->setTextAlignment(column == Column::Month || column == Column::DayOfYear ? TextAlignment::Right
                                                                                       : TextAlignment::Center);
        label->setText(title(column, row));
        label->setTextColor(colourFor(column, row));
        return label;
    }

    void didSelectRow(PickerView&, int, int component) override { owner_.wheelSettled(component); }

private:
    Color colourFor(Column column, int row) const {
        return rowEnabled(column, row) ? Color::black() : Color::white(0.62);
    }

    DatePicker& owner_;
    std::int64_t firstYear_ = kFirstYear, lastYear_ = kLastYear;
    std::int64_t firstDay_ = 0, lastDay_ = 0;
    std::optional<std::int64_t> minDay_, maxDay_;
    std::vector<std::string> monthNames_;
    std::unique_ptr<foundation::DateFormatter> dayFormatter_;
    std::string am_, pm_;
};

// ---- the picker ------------------------------------------------------------

DatePicker::DatePicker(const Rect& frame) : Control(frame) {
    date_ = {foundation::currentClock().wallTime()};
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    picker_ = std::make_shared<PickerView>(bounds());
    picker_->setAutoresizingMask(kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight);
    picker_->setShowsSelectionIndicator(true);
    addSubview(picker_);
    wheels_ = std::make_unique<Wheels>(*this);
    rebuild();
}

DatePicker::~DatePicker() {
    picker_->setDataSource(nullptr);
    picker_->setDelegate(nullptr);
}

bool DatePicker::uses24HourClock() const {
    return locale_.shortTimePattern().find('a') == std::string::npos;
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    rebuild();
}

void DatePicker::setDate(foundation::Date date, bool animated) {
    if (minimum_ && date < *minimum_) date = *minimum_;
    if (maximum_ && date > *maximum_) date = *maximum_;
    date_ = date;
    // A date beyond the wheels' years or days needs longer wheels.
    if (!wheels_->covers(wheels_->fieldsOf(date_))) {
        rebuild();
        return;
    }
    showDate(animated);
}

void DatePicker::setMinimumDate(std::optional<foundation::Date> date) {
    minimum_ = date;
    if (minimum_ && maximum_ && *maximum_ < *minimum_) maximum_ = minimum_;
    if (minimum_ && date_ < *minimum_) date_ = *minimum_;
    rebuild();
}

void DatePicker::setMaximumDate(std::optional<foundation::Date> date) {
    maximum_ = date;
    if (minimum_ && maximum_ && *maximum_ < *minimum_) minimum_ = maximum_;
    if (maximum_ && date_ > *maximum_) date_ = *maximum_;
    rebuild();
}

void DatePicker::setTimeZone(std::optional<foundation::TimeZone> zone) {
    timeZone_ = std::move(zone);
    rebuild();
}

void DatePicker::setCalendar(foundation::Calendar calendar) {
    calendar_ = std::move(calendar);
    rebuild();
}

void DatePicker::setLocale(foundation::Locale locale) {
    locale_ = std::move(locale);
    rebuild();
}

void DatePicker::layoutSubviews() { picker_->setFrame(bounds()); }

void DatePicker::rebuild() {
    wheels_->configure();
    picker_->setDelegate(wheels_.get());
    picker_->setDataSource(wheels_.get());
    showDate(false);
}

void DatePicker::showDate(bool animated) {
    const Fields f = wheels_->fieldsOf(date_);
    for (size_t c = 0; c < wheels_->columns.size(); ++c) {
        const int component = static_cast<int>(c);
        const int row = wheels_->rowFor(wheels_->columns[c], f);
        if (picker_->selectedRowInComponent(component) != row || !animated)
            picker_->selectRow(row, component, animated);
    }
    wheels_->recolourVisibleRows(*picker_);
}

void DatePicker::wheelSettled(int) {
    const Fields was = wheels_->fieldsOf(date_);
    const Fields chosen = wheels_->readWheels(was, *picker_);
    auto candidate = wheels_->dateOf(chosen);
    if (!candidate) {
        showDate(true);
        return;
    }
    // Outside the limits: the limit's day at the chosen time of day when
    // that fits, else the limit itself.
    auto limitedBy = [&](foundation::Date limit, bool isMinimum) {
        if (mode_ == DatePickerMode::Time) return limit;
        Fields onLimitDay = wheels_->fieldsOf(limit);
        onLimitDay.hour = chosen.hour;
        onLimitDay.minute = chosen.minute;
        onLimitDay.second = chosen.second;
        onLimitDay.fraction = chosen.fraction;
        auto d = wheels_->dateOf(onLimitDay);
        if (!d) return limit;
        return (isMinimum ? *d >= limit : *d <= limit) ? *d : limit;
    };
    if (minimum_ && *candidate < *minimum_) candidate = limitedBy(*minimum_, true);
    if (maximum_ && *candidate > *maximum_) candidate = limitedBy(*maximum_, false);
    date_ = *candidate;
    showDate(true);
    sendActionsForControlEvents(kControlEventValueChanged);
}

}  // namespace ui
