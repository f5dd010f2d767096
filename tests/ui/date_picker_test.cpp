/*
 * Drives a date picker with simulated touches and checks the instant it reports, the rows its
 * wheels rest on and the change events it sends. The fixture puts one picker in a headless window,
 * set to Paris time and en_US, and counts value-changed events. Tests set a mode, limits and a
 * date in code, may turn a wheel by dragging it, and compare the outcome with instants built from
 * Paris wall-clock fields. Wheel rows count from zero, so March is row 2. A turned wheel needs
 * time on the host's clock to settle before it is read.
 */
#include "ui/date_picker.h"

#include <gtest/gtest.h>

#include "foundation/calendar.h"
#include "host/headless_host.h"
#include "golden.h"
#include "ui/label.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

using foundation::Date;
using ui::DatePickerMode;
using ui::Point;

const foundation::TimeZone kParis = *foundation::TimeZone::named("Europe/Paris");

// The instant at which Paris shows these fields.
Date paris(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // The calendar carries the zone, so the offset in force on that day is applied: the same hour
    // is one hour nearer UTC in winter than in summer.
    foundation::Calendar cal(kParis);
    foundation::DateComponents c;
    c.year = y;
    c.month = mo;
    c.day = d;
    c.hour = h;
    c.minute = mi;
    c.second = s;
    return *cal.dateFromComponents(c);
}

class DatePickerTest : public testing::Test {
protected:
    // The locale is set here because it decides the order of the wheels and whether the clock has
    // 12 or 24 hours; row numbers in the tests depend on it.
    void SetUp() override {
        picker->setLocale(foundation::Locale("en_US"));
        picker->setTimeZone(kParis);
        picker->addTarget(this, [this](ui::Control&, const ui::Event*) { ++changes; },
                          ui::kControlEventValueChanged);
        root->view()->addSubview(picker);
        host.window().setRootViewController(root);
    }

    // Turns a wheel by whole rows with a slow drag that comes to rest.
    void turn(int component, int rows) {
        ui::View* wheel = picker->pickerView().wheelView(component);
        ASSERT_NE(wheel, nullptr);
        const Point p = wheel->convertPoint(wheel->bounds().center(), nullptr);
        // Later rows lie further down, so the finger moves up to reach them: five rows forward is
        // a drag of minus five row heights.
        const double dy = -rows * ui::PickerView::kDefaultRowHeight;
        host.touchDown(p);
        for (int i = 1; i <= 10; ++i) {
            host.advance(0.03);
            host.touchMove(Point(p.x, p.y + dy * i / 10));
        }
        // The finger rests before it lifts, so the wheel is not flung past the wanted row; the 3
        // seconds after the release let it settle.
        host.advance(0.3);
        host.touchUp(Point(p.x, p.y + dy));
        host.advance(3);
    }
    int row(int component) { return picker->pickerView().selectedRowInComponent(component); }

    // Declared first, so the host is built before the controller and the picker and outlives the
    // fixture's own pointers to them.
    host::HeadlessHost host{{.scale = 1}};
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::DatePicker> picker = std::make_shared<ui::DatePicker>(ui::Rect(0, 100, 320, 216));
    int changes = 0;
};

TEST_F(DatePickerTest, KeepsTheExactInstantItWasGivenAndTheTimeOfDayWhenTheDayTurns) {
    picker->setDatePickerMode(DatePickerMode::Date);
    Date given = paris(2012, 3, 15, 14, 30, 15);
    // No wheel shows fractions of a second, so a picker that rebuilt its date from the rows would
    // lose this quarter.
    given.secondsSince1970 += 0.25;
    picker->setDate(given, false);
    EXPECT_EQ(picker->date(), given);
    // Month, day, year in en_US.
    EXPECT_EQ(row(0), 2);
    EXPECT_EQ(row(1), 14);
    EXPECT_EQ(changes, 0);

    turn(1, 5);
    EXPECT_EQ(changes, 1);
    // Row 14 plus five is row 19, the 20th; the time of day and the fraction come through the turn
    // unchanged.
    EXPECT_DOUBLE_EQ(picker->date().secondsSince1970, paris(2012, 3, 20, 14, 30, 15).secondsSince1970 + 0.25);

    // Across the change to summer time the wall-clock time stays.
    turn(1, 10);  // 30 March
    // Summer time began on 25 March 2012, so these ten days last 860400 seconds, not 864000.
    // Adding whole days in seconds would give 15:30:15.
    EXPECT_DOUBLE_EQ(picker->date().secondsSince1970, paris(2012, 3, 30, 14, 30, 15).secondsSince1970 + 0.25);
}

TEST_F(DatePickerTest, ADayTheMonthLacksTurnsBackToItsLastDay) {
    picker->setDatePickerMode(DatePickerMode::Date);
    picker->setDate(paris(2012, 1, 31, 9, 0, 0));
    turn(0, 1);  // February 2012 has 29 days
    // 31 January has no match in February, so the day drops to the 29th, which is row 28.
    EXPECT_EQ(picker->date(), paris(2012, 2, 29, 9, 0, 0));
    EXPECT_EQ(row(1), 28);
    turn(2, -1);  // 2011: 28 days
    EXPECT_EQ(picker->date(), paris(2011, 2, 28, 9, 0, 0));
}

TEST_F(DatePickerTest, LimitsTurnTheWheelsBackInside) {
    picker->setDatePickerMode(DatePickerMode::Date);
    picker->setMinimumDate(paris(2012, 3, 10, 12, 0, 0));
    picker->setMaximumDate(paris(2012, 6, 5, 18, 0, 0));
    picker->setDate(paris(2012, 3, 15, 14, 30, 0));

    turn(1, -10);  // 5 March: before the minimum, its day at the chosen time fits
    EXPECT_EQ(picker->date(), paris(2012, 3, 10, 14, 30, 0));
    EXPECT_EQ(row(1), 9);

    picker->setDate(paris(2012, 3, 15, 8, 0, 0));
    turn(1, -10);  // 08:00 on the 10th is still too early: the minimum itself
    EXPECT_EQ(picker->date(), paris(2012, 3, 10, 12, 0, 0));

    turn(0, 5);  // August: after the maximum
    // The turn asks for 10 August 12:00. The last allowed day is 5 June, and 12:00 on it is before
    // the 18:00 limit, so the time of day is kept.
    EXPECT_EQ(picker->date(), paris(2012, 6, 5, 12, 0, 0));
    EXPECT_EQ(row(0), 5);
    EXPECT_EQ(row(1), 4);

    // Rows the limits rule out are pale.
    auto* july = dynamic_cast<ui::Label*>(picker->pickerView().viewForRow(6, 0));
    auto* may = dynamic_cast<ui::Label*>(picker->pickerView().viewForRow(4, 0));
    // Guards the dereferences below: the cast gives null if a row's view is not a label. July lies
    // wholly after the maximum, May wholly inside the limits.
    ASSERT_TRUE(july && may);
    EXPECT_NE(july->textColor(), may->textColor());

    // setDate outside the limits is brought inside; a later minimum pulls
    // the date along.
    picker->setDate(paris(2013, 1, 1));
    EXPECT_EQ(picker->date(), paris(2012, 6, 5, 18, 0, 0));
    // The old maximum, 5 June, lies before the new minimum, so it is lifted first.
    picker->setMaximumDate(std::nullopt);
    picker->setMinimumDate(paris(2012, 7, 1));
    EXPECT_EQ(picker->date(), paris(2012, 7, 1));
}

TEST_F(DatePickerTest, TheWheelsReadThePickersOwnZone) {
    picker->setDatePickerMode(DatePickerMode::Date);
    const Date instant{1577908800};  // 2020-01-01 20:00 UTC
    picker->setDate(instant);
    EXPECT_EQ(row(1), 0);  // 21:00 on 1 January in Paris
    picker->setTimeZone(*foundation::TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(row(1), 1);  // already 2 January in Tokyo
    // A new zone changes only what the wheels show, not the instant chosen.
    EXPECT_EQ(picker->date(), instant);
}

TEST_F(DatePickerTest, TwelveHourTimeWheels) {
    picker->setDatePickerMode(DatePickerMode::Time);
    ASSERT_FALSE(picker->uses24HourClock());
    ASSERT_EQ(picker->pickerView().numberOfComponents(), 3);
    struct Case {
        int hour, minute;
        int hourRow, amPmRow;
    };
    // The hour row is the hour modulo 12, as 12 comes first on the wheel: 23 gives row 11 with PM,
    // 0 gives row 0 with AM.
    for (const Case c : {Case{23, 59, 11, 1}, Case{0, 30, 0, 0}, Case{12, 30, 0, 1}, Case{11, 5, 11, 0}}) {
        picker->setDate(paris(2012, 5, 1, c.hour, c.minute, 42));
        EXPECT_EQ(row(0), c.hourRow) << c.hour;
        EXPECT_EQ(row(1), c.minute) << c.hour;
        EXPECT_EQ(row(2), c.amPmRow) << c.hour;
    }
    // Turning to PM keeps the day and the seconds.
    turn(2, 1);
    // The last case left 11:05:42, so PM makes it 23:05:42.
    EXPECT_EQ(picker->date(), paris(2012, 5, 1, 23, 5, 42));
    turn(1, 10);
    EXPECT_EQ(picker->date(), paris(2012, 5, 1, 23, 15, 42));
    // Only the two turns count; the dates set in the loop sent no events.
    EXPECT_EQ(changes, 2);
}

TEST_F(DatePickerTest, TwentyFourHourLocalesGetTwoTimeWheels) {
    picker->setLocale(foundation::Locale("de_DE"));
    picker->setDatePickerMode(DatePickerMode::Time);
    EXPECT_TRUE(picker->uses24HourClock());
    EXPECT_EQ(picker->pickerView().numberOfComponents(), 2);
    picker->setDate(paris(2012, 5, 1, 18, 45));
    EXPECT_EQ(row(0), 18);
    EXPECT_EQ(row(1), 45);
}

TEST_F(DatePickerTest, DateAndTimeNamesTodayAndTurnsDays) {
    picker->setDatePickerMode(DatePickerMode::DateAndTime);
    const Date now = {host.clock()->wallTime()};  // 2020-01-01 01:00 in Paris
    picker->setDate(now);
    // Read from the wheel, not assumed, since the test relies only on the days being in order.
    const int today = row(0);
    auto* label = dynamic_cast<ui::Label*>(picker->pickerView().viewForRow(today, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Today");
    turn(0, 2);
    EXPECT_EQ(picker->date(), paris(2020, 1, 3, 1, 0, 0));
}

TEST_F(DatePickerTest, LooksFinished) {
    picker->setDatePickerMode(DatePickerMode::Date);
    // The limit falls a few days after the chosen date, so the month's later days are ruled out in
    // the picture.
    picker->setMaximumDate(paris(2012, 6, 20));
    picker->setDate(paris(2012, 6, 14, 10));
    testing_support::expectMatchesGolden(host.snapshot(*picker), "date_picker");
}

}  // namespace
