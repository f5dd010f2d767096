// The module controller, its shared picker, and the difference and add and
// subtract pages on the headless host.
#include <filesystem>
#include <functional>

#include "date_test_support.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/counter_page.h"
#include "datecalc/difference_page.h"
#include "datecalc/event_model.h"
#include "datecalc/picker_date_time.h"
#include "datecalc/more_page.h"
#include "datecalc/stopwatch_page.h"
#include "foundation/background_saves.h"
#include "foundation/property_list.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/tab_bar_controller.h"

using foundation::Date;
using foundation::Dictionary;

namespace {

// The fields of a day, with no time of day.
foundation::DateComponents dayFields(std::int64_t year, std::int64_t month, std::int64_t day) {
    foundation::DateComponents fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    return fields;
}

// Resolved at each call, so the path follows the application data folder in force at that moment.
std::filesystem::path SettingsFile() {
    return std::filesystem::path(foundation::appDataPath()) / kDateCalcSettingFile;
}

// Adds nothing to the shared fixture on purpose: these tests call start() themselves, so that
// settings, the resource folder, the language or the time zone can be put in place before the
// module loads. AddSubtractTest below starts the module in its SetUp instead.
class ModuleTest : public DateModuleTest {};

TEST_F(ModuleTest, FirstStartSeedsTheEventsAndWritesSettingsAtTheFirstTabChange) {
    start();
    EXPECT_EQ(LoadEventList(kCounterModeDown).size(), 3u);
    EXPECT_EQ(LoadEventList(kCounterModeUp).size(), 4u);
    // The settings exist in memory straight after the start, while the next check shows that no
    // file has been written for them yet.
    EXPECT_EQ(DateCalcSettingsDictionary->getString(kCurIndexCountdownKey), "0");
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    selectTab(ZRDateCalculatorController::kTabDifference);
    foundation::finishBackgroundSaves();  // handed to the disk worker by the tab change
    // Reading is only meaningful after the wait above: the save runs in the background, and
    // without the wait the file might be absent or not yet complete.
    auto stored = foundation::readDictionary(SettingsFile());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getString("CurViewActive"), "0");
    EXPECT_EQ(stored->getString("ImgBgrCountUp"), "2");
}

TEST_F(ModuleTest, AFailedSeedCopyLeavesAnEmptyList) {
    foundation::TemporaryFolder bundle{"zorvex-empty-bundle"};
    // Must come before start(), which copies the seed events out of this folder. The folder is
    // empty, so the copy finds nothing, and start() has to carry on with no event file.
    ResourcePath = bundle.path().string();
    start();
    EXPECT_FALSE(std::filesystem::exists(EventFilePath(kCounterModeDown)));
    EXPECT_TRUE(controller->counterPage()->counter(kCounterModeDown)->m_pArrEvent().empty());
    EXPECT_FALSE(controller->counterPage()->counter(kCounterModeDown)->isPanelShown());
}

TEST_F(ModuleTest, OpensOnTheEventsTabWhateverTabWasLast) {
    // Written before start(), because the stored tab is something the module could only pick up
    // while loading. The module still opens on the counters tab.
    writeSettings(Dictionary{{"CurViewActive", "4"}});
    start();
    EXPECT_EQ(controller->selectedTab(), ZRDateCalculatorController::kTabCounters);
    EXPECT_EQ(controller->curMode(), 0);
}

TEST_F(ModuleTest, TheMoreTabIsWokenAndPutToSleep) {
    start();
    selectTab(ZRDateCalculatorController::kTabMore);
    UIDateCalMoreViewController& more = *controller->m_pMoreDateCalcViewCtrl;
    // Choosing the row through the table's own callback is what opens the stopwatch page. Half a
    // second is then run before stopwatchPage() is dereferenced.
    more.didSelectRowAtIndexPath(*more.tableView(), ui::IndexPath::forRow(1, 0));
    run(0.5);
    UIStopWatchViewController& stopwatch = *more.stopwatchPage();
    stopwatch.onClickStarStop();
    // Each message of the module switches the running stopwatch's ticking
    // off or on; it stays marked running throughout.
    const struct {
        // The steps form one sequence on a single stopwatch, each beginning in the state the
        // previous one left, so they cannot be reordered freely. For example, coming back to the
        // tab expects ticking to resume only because the two steps before it had stopped it.
        const char* step;
        std::function<void()> act;
        bool ticking;
    } steps[] = {
        {"the tab reselected", [&] { selectTab(ZRDateCalculatorController::kTabMore); }, false},
        {"another tab", [&] { selectTab(ZRDateCalculatorController::kTabDifference); }, false},
        {"back to the tab", [&] { selectTab(ZRDateCalculatorController::kTabMore); }, true},
        {"the module active again", [&] { controller->activeCounter(); }, true},
        {"the module switched off", [&] { controller->turnoffTimer(); }, false},
    };
    for (const auto& s : steps) {
        s.act();
        // Ticking and running are separate states: ticking is whether the display is being driven,
        // running is whether the user has started the watch. Sleeping the tab may change only the
        // first, otherwise a started stopwatch would be lost by changing tabs.
        EXPECT_EQ(stopwatch.isTicking(), s.ticking) << s.step;
        EXPECT_TRUE(stopwatch.isRunning()) << s.step;
    }
}

TEST_F(ModuleTest, PickerPlacementAndLimitsFollowTheTabAndTheCounterMode) {
    start();
    // The top edge, 8, is the number the expected panel positions below are worked from: 8 + 74 =
    // 82 for the date panel and 8 + 24 = 32 for the time panel.
    const ui::Rect field(72, 8, 238, 30);
    struct Case {
        int tab;
        int counterMode;
        double panelY;
        // Whether the current moment is the earliest or the latest date on offer. Counting down
        // needs a date still to come, counting up one already past, and the other two pages are
        // bounded by neither.
        bool minimumIsNow, maximumIsNow;
    } cases[] = {
        {ZRDateCalculatorController::kTabDifference, 0, 8 + 74, false, false},
        {ZRDateCalculatorController::kTabAddSubtract, 0, 8 + 74, false, false},
        {ZRDateCalculatorController::kTabCounters, kCounterModeDown, 8 + 74, true, false},
        {ZRDateCalculatorController::kTabCounters, kCounterModeUp, 8 + 74, false, true},
    };
    for (const auto& c : cases) {
        selectTab(c.tab);
        // Set after the tab is selected and before the picker is shown, since the limits are
        // chosen when it opens. The same tab gives opposite limits for the two modes, so the mode
        // has to be read at that point.
        controller->counterPage()->m_iModeCount = c.counterMode;
        controller->showPickerDate(field, now());
        UIPickerDateTime& picker = *controller->pickerView();
        EXPECT_EQ(picker.datePanel().frame().y(), c.panelY);
        EXPECT_FALSE(picker.datePanel().isHidden());
        EXPECT_TRUE(picker.timePanel().isHidden());
        // The limits are optional dates. An unset limit compares unequal to now(), so a missing
        // maximum and a different maximum both count as false here.
        EXPECT_EQ(picker.datePicker().minimumDate() == now(), c.minimumIsNow);
        EXPECT_EQ(picker.datePicker().maximumDate() == now(), c.maximumIsNow);
        if (!c.minimumIsNow) {
            EXPECT_EQ(GetYearOfDate(*picker.datePicker().minimumDate()), 1600);
        }
    }
    // Runs with the counters tab still in front, left there by the last pass of the loop.
    controller->showPickerTimer(field, now());
    EXPECT_EQ(controller->pickerView()->timePanel().frame().y(), 8 + 24);

    selectTab(ZRDateCalculatorController::kTabWorldClock);
    // The zone is given before the date picker is shown, and the picker then works in that zone
    // instead of the device's.
    controller->setTimeZoneName("Asia/Tokyo", true);
    controller->showPickerDate(ui::Rect(0, 200, 100, 30), now());
    // Here the panel starts above the field's top edge, not below it: 200 - 18 = 182.
    EXPECT_EQ(controller->pickerView()->datePanel().frame().y(), 200 - 18);
    EXPECT_EQ(controller->pickerView()->datePicker().timeZone(), foundation::TimeZone::named("Asia/Tokyo"));
    // This flag is shared state that redirects what pickers report, so it is cleared here instead
    // of being left set for whatever runs next.
    PickerServesWorldClock = false;
}

// ---------------------------------------------------------------- the picker

struct PickerReports : UIPickerDateTimeDelegate {
    // Keeps each report in order with its mode, so a test can check how many arrived as well as
    // what they said. Mode 1 marks a choice of time.
    std::vector<std::pair<Date, int>> reports;
    void updateInfoDate(Date date, int mode) override { reports.push_back({date, mode}); }
};

TEST_F(ModuleTest, TwelveHourWheelsReportTheHourOfTheDay) {
    start();
    // A precondition: the four wheels and the twelve hour rows checked below belong to the 12-hour
    // clock.
    ASSERT_FALSE(Use24HourClock);
    UIPickerDateTime picker(ui::Rect(0, 0, 320, 480));
    PickerReports reports;
    picker.setDelegate(&reports);
    ui::PickerView& wheels = picker.timePicker();
    EXPECT_EQ(wheels.numberOfComponents(), 4);
    EXPECT_EQ(wheels.numberOfRowsInComponent(0), 12);
    for (int ampm : {1, 0}) {
        // Row 0 of the hour wheel stands for 12 o'clock, and the last wheel adds twelve hours for
        // PM. Row 0 with PM is 0 + 12, reported as 12:30:00, and row 0 with AM is 0, reported as
        // 00:30:00.
        wheels.selectRow(0, 0, false);
        wheels.selectRow(30, 1, false);
        wheels.selectRow(0, 2, false);
        wheels.selectRow(ampm, 3, false);
        // Turning the wheels from code reports nothing, so the callback a user's turn would cause
        // is made by hand. That gives one report per pass, hence exactly two after the loop.
        wheels.delegate()->didSelectRow(wheels, ampm, 3);
    }
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(FormatTime(reports.reports[0].first, true), "12:30:00");
    EXPECT_EQ(FormatTime(reports.reports[1].first, true), "00:30:00");
    EXPECT_EQ(reports.reports[0].second, 1);

    // The opposite direction, from a time to the wheels: 23:59:59 is 11 PM, so the hour wheel
    // stands on row 11 and the last wheel on row 1.
    picker.setDate(berlin(2024, 5, 10, 23, 59, 59), 1);
    // The wheels' rows are read only once any animated turn has come to rest.
    host->finishAnimations();
    EXPECT_EQ(wheels.selectedRowInComponent(0), 11);
    EXPECT_EQ(wheels.selectedRowInComponent(1), 59);
    EXPECT_EQ(wheels.selectedRowInComponent(2), 59);
    EXPECT_EQ(wheels.selectedRowInComponent(3), 1);
}

TEST_F(ModuleTest, PickerLimits) {
    start();
    UIPickerDateTime picker(ui::Rect(0, 0, 320, 480));
    // The modes are applied to one picker in turn, which shows that each replaces the limits of
    // the one before. Mode 2 sets a maximum of now, and mode 1 must take it away again; mode 0
    // then moves the minimum from now back to 1600.
    picker.setLimitDateTime(2);
    EXPECT_EQ(picker.datePicker().maximumDate(), now());
    EXPECT_EQ(GetYearOfDate(*picker.datePicker().minimumDate()), 1600);
    picker.setLimitDateTime(1);
    EXPECT_EQ(picker.datePicker().minimumDate(), now());
    EXPECT_EQ(picker.datePicker().maximumDate(), std::nullopt);
    picker.setLimitDateTime(0);
    EXPECT_EQ(picker.datePicker().minimumDate(), berlin(1600, 1, 1));
    // A mode outside 0 to 2 is accepted and ends with the same minimum as mode 0.
    picker.setLimitDateTime(7);
    EXPECT_EQ(picker.datePicker().minimumDate(), berlin(1600, 1, 1));
}

TEST_F(ModuleTest, ChoicesGoToTheDelegateElseToThePageInFront) {
    start();
    selectTab(ZRDateCalculatorController::kTabDifference);
    auto& page = *controller->differencePage();
    controller->showPickerDate(page.m_pLblDate1->frame(), now());
    UIPickerDateTime& shared = *controller->pickerView();
    // No delegate is set on the shared picker in this test, so today's date lands in the field of
    // the page in front. The host's clock stands at 10 May 2024, a Friday.
    shared.onDateToday();
    EXPECT_EQ(page.m_pLblDate1->text(), "Friday 05/10/2024");

    UIPickerDateTime own(ui::Rect(0, 0, 320, 480));
    PickerReports reports;
    own.setDelegate(&reports);
    own.onTimerToday();
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].second, 1);
    // A world-clock time always goes to the module.
    PickerServesWorldClock = true;
    // The delegate is still set, yet the count stays at one: with the world clock flag on, the
    // choice bypasses the delegate.
    own.timePicker().delegate()->didSelectRow(own.timePicker(), 3, 0);
    PickerServesWorldClock = false;
    EXPECT_EQ(reports.reports.size(), 1u);
}

TEST_F(ModuleTest, ATapOnTheDimmedAreaHidesThePickerAndTheHighlight) {
    start();
    selectTab(ZRDateCalculatorController::kTabDifference);
    auto& page = *controller->differencePage();
    // A tap on the date field both opens the picker and shows the highlight, so the two must also
    // disappear together when the tap at the bottom of the screen closes it.
    ASSERT_TRUE(host->tap(page.m_pLblDate1.get()));
    UIPickerDateTime* picker = controller->pickerView();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isHidden());
    EXPECT_FALSE(page.m_pImgSelArea->isHidden());
    host->tap(ui::Point(160, 470));
    EXPECT_TRUE(picker->isHidden());
    EXPECT_TRUE(page.m_pImgSelArea->isHidden());
}

// ---------------------------------------------------------------- the difference page

TEST_F(ModuleTest, DifferenceShowsOnceBothDatesAreSetAndFollowsTheBoxes) {
    start();
    selectTab(ZRDateCalculatorController::kTabDifference);
    auto& page = *controller->differencePage();
    // Touching a date field makes it the one that the next sendInfoDate fills. Leaving out the
    // touch would send the date to whichever field was touched last.
    page.touchAt(page.m_pLblDate1->frame().center());
    controller->sendInfoDate(berlin(2020, 1, 15));
    EXPECT_EQ(page.m_pLblResult->text(), "");
    page.touchAt(page.m_pLblDate2->frame().center());
    controller->sendInfoDate(berlin(2021, 3, 20));
    // Worked by hand: a year from 15 January 2020 reaches 15 January 2021, two months more 15
    // March, and five days more the 20th. Five days do not fill a week, so weeks show zero.
    EXPECT_EQ(page.m_pLblResult->text(), "1 Year, 2 Months, 0 Week, 5 Days, 0 Hour, 0 Minute, 0 Second");
    // Boxes 0 to 6 follow the units from years down to seconds, so this unticks weeks, hours,
    // minutes and seconds, and leaves years, months and days.
    for (int box : {2, 4, 5, 6}) page.touchAt(page.m_arrRect[static_cast<std::size_t>(box)].center());
    EXPECT_EQ(page.m_pLblResult->text(), "1 Year, 2 Months, 5 Days");
    // Counting the end date as well adds one day, from 5 to 6.
    page.touchAt(page.m_arrRect[kIncludeEndDateBox].center());
    EXPECT_EQ(page.m_pLblResult->text(), "1 Year, 2 Months, 6 Days");
    EXPECT_FALSE(page.m_pArrTickView[kIncludeEndDateBox]->isHidden());

    // A new output mode regroups the answer at once.
    for (int box : {0, 1, kIncludeEndDateBox}) page.touchAt(page.m_arrRect[static_cast<std::size_t>(box)].center());
    // With only days left, and the end date no longer counted, the units taken away are carried
    // into them: 366 days to 15 January 2021, as 2020 is a leap year, then 59 to 15 March and 5
    // more make 430.
    EXPECT_EQ(page.m_pLblResult->text(), "430 Days");
    page.touchAt(page.m_pLblDate1->frame().center());
    // An earlier first date is needed because 430 has no thousands to group. From 1 January 2000
    // to 20 March 2021 is 7,671 days to the start of 2021 plus 78, which is 7,749.
    controller->sendInfoDate(berlin(2000, 1, 1));
    SettingsDictionary->set(kSetting_OutputMode, 2);
    // The new mode is stored before the message is posted, as the page rewrites its answer in
    // response to the message and the text is checked directly afterwards. Mode 2 separates
    // thousands with a space.
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateLEDSettingChanged);
    EXPECT_EQ(page.m_pLblResult->text(), "7 749 Days");
}

// The application in German on a device set to English (en_US): the
// difference page's fields name their weekdays in German, like its month
// wheel; so does the add and subtract page's answer. 1 January 2020 was a
// Wednesday (Mittwoch), 15 January 2020 too.
TEST_F(ModuleTest, InGermanOnAnEnglishDeviceTheDatesWeekdaysAreGerman) {
    // Loaded before start(), so that the pages are built in German from the beginning.
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/German.plist");
    start();
    selectTab(ZRDateCalculatorController::kTabDifference);
    auto& page = *controller->differencePage();
    page.touchAt(page.m_pLblDate1->frame().center());
    controller->sendInfoDate(berlin(2020, 1, 1));
    EXPECT_EQ(page.m_pLblDate1->text(), "Mittwoch 01/01/2020");
    selectTab(ZRDateCalculatorController::kTabAddSubtract);
    AddSubTrackViewCtrl& add = *controller->addSubtractPage();
    add.touchAt(add.m_pLblDate->frame().center());
    controller->sendInfoDate(berlin(2020, 1, 1));
    add.touchAt(add.amountLabel(kAmountWeeks).frame().center());
    add.didPressKey(add.keyboard(), 2);
    // A search from position 0 with rfind can only match at the very start, so this is a test of
    // the prefix. The time that follows the date is left unchecked.
    EXPECT_EQ(add.resultLabel()->text().rfind("Mittwoch, 01/15/2020", 0), 0u) << add.resultLabel()->text();
}

// Samoa skipped 30 December 2011: from 24 December 2011 to 7 January 2012 is
// 14 calendar days (13 days of elapsed time, by hand), and the page says it
// counts calendar days; across an ordinary change of the clocks it says
// nothing.
TEST_F(ModuleTest, AcrossSamoasSkippedDayTheDifferenceSaysItCountsCalendarDays) {
    // The zone is replaced before the module starts and before any date is made, so page and test
    // agree on where midnights fall.
    zone.reset();
    zone.emplace(*foundation::TimeZone::named("Pacific/Apia"));
    start();
    selectTab(ZRDateCalculatorController::kTabDifference);
    auto& page = *controller->differencePage();
    // Gives midnight on the calendar of the zone just set; berlin() would give moments that are
    // not midnight in Samoa.
    const auto day = [](int y, int m, int d) {
        return *foundation::Calendar().dateFromComponents(dayFields(y, m, d));
    };
    page.touchAt(page.m_pLblDate1->frame().center());
    controller->sendInfoDate(day(2011, 12, 24));
    page.touchAt(page.m_pLblDate2->frame().center());
    controller->sendInfoDate(day(2012, 1, 7));
    // Days only: untick years, months, weeks, hours, minutes and seconds.
    for (int box : {0, 1, 2, 4, 5, 6}) page.touchAt(page.m_arrRect[static_cast<std::size_t>(box)].center());
    EXPECT_EQ(page.m_pLblResult->text(), "14 Days");
    ASSERT_TRUE(page.m_pLblCalendarDays);
    EXPECT_FALSE(page.m_pLblCalendarDays->isHidden());
    EXPECT_EQ(page.m_pLblCalendarDays->text(), "In calendar days: a day was skipped here");
    // An ellipsis in a laid-out line would mean the sentence had been cut to fit the label. The
    // text itself would still compare equal, so the layout has to be checked too.
    for (const auto& line : page.m_pLblCalendarDays->displayLayout().block.lines)
        EXPECT_EQ(line.find("\u2026"), std::string::npos) << line;
    snapshot("date-difference-calendar-days");
    // The same in German.
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/German.plist");
    // Rewrites the note in the new language from the dates already chosen, with no further touch.
    page.updateLangugage();
    EXPECT_EQ(page.m_pLblCalendarDays->text(), "In Kalendertagen: hier fiel ein Tag aus");
    for (const auto& line : page.m_pLblCalendarDays->displayLayout().block.lines)
        EXPECT_EQ(line.find("\u2026"), std::string::npos) << line;
    snapshot("date-difference-calendar-days-de");
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/English.plist");
    page.updateLangugage();
    // Both dates after the skip: nothing to say.
    page.touchAt(page.m_pLblDate1->frame().center());
    // From 1 to 7 January is six days under either way of counting, so the note has to be hidden
    // again after having been shown.
    controller->sendInfoDate(day(2012, 1, 1));
    EXPECT_EQ(page.m_pLblResult->text(), "6 Days");
    EXPECT_TRUE(page.m_pLblCalendarDays->isHidden());
}

// ---------------------------------------------------------------- add and subtract

class AddSubtractTest : public DateModuleTest {
protected:
    // The base set-up has to come first, as start() relies on it. Every test of this class then
    // begins with the add and subtract page in front.
    void SetUp() override {
        DateModuleTest::SetUp();
        start();
        selectTab(ZRDateCalculatorController::kTabAddSubtract);
    }
    AddSubTrackViewCtrl& page() { return *controller->addSubtractPage(); }
    void pickDate(Date d) {
        page().touchAt(page().m_pLblDate->frame().center());
        controller->sendInfoDate(d);
    }
    // Sends key codes to the page as its keyboard would. Small codes are the digits themselves;
    // others are commands, such as 17 to clear the current amount, 55 and 56 to move to the
    // previous and next one, and 218 to hide the keyboard.
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) page().didPressKey(page().keyboard(), code);
    }
};

TEST_F(AddSubtractTest, AMonthAfterTheLastOfJanuaryIsTheLastOfFebruary) {
    pickDate(berlin(2012, 1, 31));
    EXPECT_EQ(page().m_pLblTime->text(), "12:00:00 AM");
    page().touchAt(page().amountLabel(kAmountMonths).frame().center());
    ASSERT_TRUE(page().keyboard());
    EXPECT_FALSE(page().isKeyboardHidden());
    keys({1});
    // February has no 31st, so the day is drawn back to the month's last, the 29th in the leap
    // year 2012.
    EXPECT_EQ(page().resultLabel()->text(), "Wednesday, 02/29/2012, 12:00:00 AM");
}

TEST_F(AddSubtractTest, SubtractingADayInDayFirstOrderAndA24HourClock) {
    Use24HourClock = true;
    SettingsDictionary->set(kSetting_OutputMode, 0);
    pickDate(berlin(2012, 3, 1));
    page().segmentedControl()->setSelectedSegmentIndex(1);
    // The test makes the call that a tap on the segment would cause, so that the page takes up the
    // new choice. Segment 1 is subtraction.
    page().onSegmentAction();
    // Input modes run in the order of the amounts, starting at kInputYears, so adding an amount's
    // index selects its box without a touch. The cast makes this plain integer arithmetic rather
    // than a sum of two different enumerations.
    page().m_iCurModeInput = static_cast<int>(AddSubTrackViewCtrl::kInputYears) + kAmountDays;
    keys({1});
    EXPECT_EQ(page().resultLabel()->text(), "Wednesday, 29/02/2012, 00:00:00");
}

TEST_F(AddSubtractTest, ResultsBeyondTheYear6000AreRefusedInRed) {
    pickDate(berlin(5999, 6, 1));
    // With no amount touched, typing goes to the years. One year after June 5999 falls in 6000,
    // which is still answered.
    keys({1});
    EXPECT_EQ(page().resultLabel()->text(), "Thursday, 06/01/6000, 12:00:00 AM");
    keys({54, 2});
    EXPECT_EQ(page().resultLabel()->text(), kOutOfRangeMessage);
    EXPECT_EQ(page().resultLabel()->textColor(), ui::Color::red());
}

TEST_F(AddSubtractTest, TypingLimitsClearingAndMovingBetweenAmounts) {
    pickDate(berlin(2012, 1, 1));
    keys({1, 2, 3, 4, 5});
    // The fifth digit is dropped: years hold four at most. The minutes in the last test take
    // eight, so the limit depends on the amount.
    EXPECT_EQ(page().amountLabel(kAmountYears).text(), "1,234");
    keys({17});
    EXPECT_EQ(page().amountLabel(kAmountYears).text(), "");
    // With every amount empty there is nothing to add, and the answer is blank instead of
    // repeating the date.
    EXPECT_EQ(page().resultLabel()->text(), "");
    keys({55});  // from years back round to seconds
    EXPECT_EQ(page().m_iCurModeInput, AddSubTrackViewCtrl::kInputSeconds);
    // The 5 goes into the seconds box reached by the step back, and 56 then wraps forward from
    // seconds to years. The answer is five seconds past midnight.
    keys({5, 56});
    EXPECT_EQ(page().m_iCurModeInput, AddSubTrackViewCtrl::kInputYears);
    EXPECT_EQ(page().resultLabel()->text(), "Sunday, 01/01/2012, 12:00:05 AM");
    keys({218});
    EXPECT_TRUE(page().isKeyboardHidden());
}

// Samoa skipped Friday 30 December 2011 (from UTC-10 to UTC+14): whole days
// and weeks count on the local date, so two weeks keep the weekday. Worked by
// hand, checked with Python's zoneinfo: 24/12/2011 is a Saturday, fourteen
// calendar days later is Saturday 07/01/2012 (13 days of elapsed time).
TEST_F(AddSubtractTest, DaysAndWeeksOverSamoasSkippedDayKeepTheWeekday) {
    // SetUp has already opened the page in the earlier zone, so the page must work with the zone
    // in force when it calculates, not the one it started in.
    zone.reset();
    zone.emplace(*foundation::TimeZone::named("Pacific/Apia"));
    pickDate(*foundation::Calendar().dateFromComponents(dayFields(2011, 12, 24)));
    page().touchAt(page().amountLabel(kAmountDays).frame().center());
    keys({1, 4});
    EXPECT_EQ(page().resultLabel()->text(), "Saturday, 01/07/2012, 12:00:00 AM");
    // The 14 days are cleared first because the amounts add up: left in place, they would make 28
    // days with the two weeks.
    keys({17});
    page().touchAt(page().amountLabel(kAmountWeeks).frame().center());
    keys({2});
    EXPECT_EQ(page().resultLabel()->text(), "Saturday, 01/07/2012, 12:00:00 AM");
    // And back: the same two weeks subtracted.
    pickDate(*foundation::Calendar().dateFromComponents(
        dayFields(2012, 1, 7)));
    page().segmentedControl()->setSelectedSegmentIndex(1);
    page().onSegmentAction();
    // The two weeks typed earlier are still in their box, and changing to subtraction recalculates
    // from them without another key.
    EXPECT_EQ(page().resultLabel()->text(), "Saturday, 12/24/2011, 12:00:00 AM");
}

// After 2037 the zone follows its file's footer rule: in 2105 New York's
// daylight time starts on Sunday 8 March (second Sunday, by hand; zoneinfo
// agrees), so 48 hours after midnight on Saturday 14 March is midnight on
// Monday (a rule of 28 years earlier would start it on 15 March: 01:00).
TEST_F(AddSubtractTest, FortyEightHoursIn2105FollowTheRulesInForce) {
    zone.reset();
    zone.emplace(*foundation::TimeZone::named("America/New_York"));
    pickDate(*foundation::Calendar().dateFromComponents(
        dayFields(2105, 3, 14)));
    page().touchAt(page().amountLabel(kAmountHours).frame().center());
    // Hours are needed here, not two days. Days count on the local date and would reach midnight
    // under either rule, while elapsed hours show which change of the clocks was applied.
    keys({4, 8});
    EXPECT_EQ(page().resultLabel()->text(), "Monday, 03/16/2105, 12:00:00 AM");
}

// A change of number format regroups the amounts and writes the date box
// and the answer in the new format's order, as a start in it shows them.
// Python's zoneinfo: Monday 2012-01-02 00:00 in Berlin plus 1,234,567
// minutes of elapsed time is Thursday 2014-05-08 09:07 CEST.
TEST_F(AddSubtractTest, AnOutputModeChangeRegroupsTheAmountsAndWritesTheAnswerInItsOrder) {
    pickDate(berlin(2012, 1, 2));
    page().m_iCurModeInput = static_cast<int>(AddSubTrackViewCtrl::kInputYears) + kAmountMinutes;
    keys({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(page().amountLabel(kAmountMinutes).text(), "1,234,567");
    EXPECT_EQ(page().m_pLblDate->text(), "Monday 01/02/2012");
    // 1,234,567 minutes are 857 days, 8 hours and 7 minutes. That leads to 08:07 winter time on 8
    // May 2014, shown as 09:07 because summer time is in force by then.
    EXPECT_EQ(page().resultLabel()->text(), "Thursday, 05/08/2014, 09:07:00 AM");
    SettingsDictionary->set(kSetting_OutputMode, 0);
    // The message alone has to bring amounts, date box and answer up to date. Mode 0 writes the
    // day first and groups with full stops.
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateLEDSettingChanged);
    EXPECT_EQ(page().amountLabel(kAmountMinutes).text(), "1.234.567");
    EXPECT_EQ(page().m_pLblDate->text(), "Monday 02/01/2012");
    EXPECT_EQ(page().resultLabel()->text(), "Thursday, 08/05/2014, 09:07:00 AM");
    // A digit typed after the change must extend the number itself, with the new separators taken
    // out and set again: 1.234.567 followed by 8 becomes 12.345.678.
    keys({8});
    EXPECT_EQ(page().amountLabel(kAmountMinutes).text(), "12.345.678");
}

}  // namespace
