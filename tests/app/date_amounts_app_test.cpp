// Large amounts on the date page's add and subtract screen, in a zone with
// daylight saving, as a user enters them: the date picked on the date
// chooser, the amount's row tapped and the amount typed one key event a
// digit. Expected dates come from Python's zoneinfo (the call is given).
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/difference_page.h"
#include "datecalc/picker_date_time.h"
#include "foundation/calendar.h"
#include "foundation/time_zone.h"
#include "shell/settings_store.h"
#include "ui/date_picker.h"
#include "ui/event.h"
#include "ui/label.h"
#include "ui/pasteboard.h"
#include "ui/tab_bar_controller.h"
#include "ui/typing_note.h"

namespace {

class DateAmountsAppTest : public RealPagesAppTest {
protected:
    void SetUp() override {
        RealPagesAppTest::SetUp();
        writeAllModulesOn();
        launch();
        SettingsDictionary->set(kSetting_OutputMode, 1);  // USA: month/day/year
        pager().displayModule(kModuleDateTime);
        settle();
        date_ = pager().dateCalculatorController();
        ASSERT_NE(date_, nullptr);
        ui::TabBar& tabs = date_->tabBarController()->tabBar();
        host->tap(tabs.viewForItem(tabs.items().at(ZRDateCalculatorController::kTabAddSubtract).get()));
        settle();
        page_ = date_->addSubtractPage();
        ASSERT_NE(page_, nullptr);
    }
    // The date label tapped, the chooser's wheels set to that day (as they
    // come to rest) and the chooser closed with Return.
    void pickDay(int year, int month, int day, ui::Label* field = nullptr) {
        ASSERT_TRUE(host->tap(field ? field : page_->m_pLblDate.get()));
        host->advance(0.5);
        UIPickerDateTime* picker = date_->pickerView();
        ASSERT_NE(picker, nullptr);
        foundation::DateComponents c;
        c.year = year, c.month = month, c.day = day;
        picker->datePicker().setDate(*foundation::Calendar().dateFromComponents(c));
        picker->datePicker().sendActionsForControlEvents(ui::kControlEventValueChanged);
        host->pressKey(ui::Key::Return);
        host->advance(0.5);
    }
    // The amount's row tapped (the pad comes up), Escape to clear the
    // amounts, then the digits typed.
    std::string add(int field, const std::string& digits) {
        EXPECT_TRUE(host->tap(&page_->amountLabel(field)));
        host->advance(0.6);
        host->pressKey(ui::Key::Escape);
        for (char c : digits) host->typeText(std::string(1, c));
        host->advance(0.1);
        return page_->resultLabel()->text();
    }

    foundation::ScopedSystemTimeZone zone{*foundation::TimeZone::named("America/New_York")};
    ZRDateCalculatorController* date_ = nullptr;
    AddSubTrackViewCtrl* page_ = nullptr;
};

}  // namespace

// Seconds are elapsed time at every size: from 2^31 seconds on they were
// carried as calendar days that keep the wall time, an hour off across the
// change to daylight saving. Expected: (datetime(2020, 3, 1, tzinfo=NY)
// .astimezone(UTC) + timedelta(seconds=s)).astimezone(NY), NY =
// ZoneInfo("America/New_York").
TEST_F(DateAmountsAppTest, LargeSecondAmountsAreElapsedTime) {
    pickDay(2020, 3, 1);
    struct Case {
        const char* seconds;
        const char* shown;
    } cases[] = {
        {"2147483646", "Friday, 03/19/2088, 04:14:06 AM"},
        {"2147483647", "Friday, 03/19/2088, 04:14:07 AM"},  // was 03:14:07 AM
        {"99999999999", "Saturday, 01/14/5189, 09:46:39 AM"},
    };
    for (const Case& c : cases) EXPECT_EQ(add(kAmountSeconds, c.seconds), c.shown) << c.seconds;
}

// Fault: the date page's answers could not be copied. Ctrl+C copies the
// answer of the tab on screen as it shows it; a result out of range is no
// answer and copies nothing. By hand: 1 March 2020 + 45 days = 15 April 2020
// (31 days to 1 April, 14 more), a Wednesday (Python: (date(2020, 3, 1) +
// timedelta(days=45)).strftime("%A")); from 1 March to 15 April is one
// month and two weeks.
TEST_F(DateAmountsAppTest, CtrlCCopiesTheAnswerShown) {
    const auto copied = [this] {
        ui::Pasteboard::general().setString("(before)");
        host->pressKey(ui::Key::Copy, ui::kModControl);
        host->advance(0.1);
        return ui::Pasteboard::general().string().value_or("");
    };
    pickDay(2020, 3, 1);
    ASSERT_EQ(add(kAmountDays, "45"), "Wednesday, 04/15/2020, 12:00:00 AM");
    EXPECT_EQ(copied(), "Wednesday, 04/15/2020, 12:00:00 AM");
    ASSERT_EQ(add(kAmountYears, "9999"), kOutOfRangeMessage);
    EXPECT_EQ(copied(), "(before)");
    host->pressKey(ui::Key::Return);  // the pad's done
    settle();

    ui::TabBar& tabs = date_->tabBarController()->tabBar();
    ASSERT_TRUE(host->tap(tabs.viewForItem(tabs.items().at(ZRDateCalculatorController::kTabDifference).get())));
    settle();
    UIDateTimeDifferenceViewController& difference = *date_->differencePage();
    pickDay(2020, 3, 1, difference.m_pLblDate1.get());
    pickDay(2020, 4, 15, difference.m_pLblDate2.get());
    const std::string shown = difference.m_pLblResult->text();
    EXPECT_NE(shown.find("1 Month, 2 Weeks"), std::string::npos) << shown;
    EXPECT_EQ(copied(), shown);
}

// Mended: German took the singular for a count of zero ("0 Monat", "0 Tag");
// German counts zero in the plural ("0 Monate", "0 Tage") and one in the
// singular ("1 Tag"), written here by hand.
TEST_F(DateAmountsAppTest, GermanCountsZeroInThePlural) {
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    pager().displayModule(kModuleDateTime);
    settle();
    ui::TabBar& tabs = date_->tabBarController()->tabBar();
    ASSERT_TRUE(host->tap(tabs.viewForItem(tabs.items().at(ZRDateCalculatorController::kTabDifference).get())));
    settle();
    UIDateTimeDifferenceViewController& difference = *date_->differencePage();
    pickDay(2020, 3, 1, difference.m_pLblDate1.get());
    pickDay(2020, 3, 1, difference.m_pLblDate2.get());
    const std::string none = difference.m_pLblResult->text() + ",";
    EXPECT_NE(none.find("0 Tage,"), std::string::npos) << none;
    for (const char* singular : {"0 Jahr,", "0 Monat,", "0 Woche,", "0 Tag,"})
        EXPECT_EQ(none.find(singular), std::string::npos) << none;
    pickDay(2020, 3, 2, difference.m_pLblDate2.get());
    const std::string one = difference.m_pLblResult->text() + ",";
    EXPECT_NE(one.find("1 Tag,"), std::string::npos) << one;
}

// Mended: a digit typed into a full amount box was said to change nothing
// ("“5” changes nothing here" after 12345 in Years), while the finance forms
// and the tip page say the box is full. Every amount box says so, in the
// same words, once it holds all the digits it takes (Years 4, by the
// amounts' limits); the box keeps what it had.
TEST_F(DateAmountsAppTest, ADigitPastAFullAmountSaysTheBoxIsFull) {
    const auto said = [this] {
        ui::View* note = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::TypingNote*>(&v); });
        return note ? static_cast<ui::TypingNote*>(note)->text() : std::string("(no word)");
    };
    add(kAmountYears, "1234");
    EXPECT_EQ(page_->amountLabel(kAmountYears).text(), "1,234");
    EXPECT_EQ(said(), "(no word)");
    host->typeText("5");
    host->advance(0.1);
    EXPECT_EQ(page_->amountLabel(kAmountYears).text(), "1,234");
    EXPECT_EQ(said(), "This box is full: no more digits fit in it");
}
