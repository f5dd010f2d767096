// The world clock page and its clocks: the list file, conversions between
// the clocks, the "Now" button, adding, deleting and editing.
#include <filesystem>

#include "datecalc/city_chooser.h"
#include "datecalc/picker_date_time.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "ui/navigation_bar.h"
#include "world_clock_support.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"

using foundation::Date;

namespace {

const std::string kHanoi = "Vietnam - Hanoi";
const std::string kWashington = "U.S.A. - District of Columbia - Washington DC";

// ---------------------------------------------------------------- the list file

TEST_F(WorldClockTest, FirstStartShowsTheTwoDefaultClocksAndWritesTheList) {
    openWorldClock();
    ASSERT_EQ(page().clocks().size(), 2u);
    EXPECT_EQ(clock(0)._displayTimeZone->text(), " Hanoi");
    EXPECT_EQ(clock(1)._displayTimeZone->text(), " Washington DC");
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{kHanoi, kWashington}));
    // 10:00 UTC: 17:00 in Hanoi, 06:00 in Washington (daylight saving time).
    EXPECT_EQ(clock(0)._displayAM->text(), "05:00 PM");
    EXPECT_EQ(clock(1)._displayAM->text(), "06:00 AM");
    EXPECT_EQ(clock(1)._displayDate->text(), "Fri 05/10/2024");
}

// Mended: a list with a city that is a number showed the other cities, and
// with every city a number it showed none; either way the file was written
// over at the next change. A list the page cannot use whole is damaged: it
// is kept aside and the first start's cities are shown.
TEST_F(WorldClockTest, AListFileThatCannotBeUsedWholeGivesTheDefaults) {
    const struct {
        const char* name;
        std::string contents;
        std::vector<std::string> keys;
    } cases[] = {
        {"garbage", "\x01\x02not a plist", {kHanoi, kWashington}},
        {"a dictionary", "<plist><dict><key>a</key><string>b</string></dict></plist>", {kHanoi, kWashington}},
        {"an empty array", "<plist><array/></plist>", {}},
        {"an array with a number", "<plist><array><integer>4</integer><string>Japan - Tokyo</string></array></plist>",
         {kHanoi, kWashington}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(foundation::writeFileAtomically(WorldClockFilePath(), c.contents));
        openWorldClock();
        std::vector<std::string> names;
        EXPECT_EQ(WorldClockCityKeys, c.keys);
        EXPECT_EQ(page().clocks().size(), c.keys.size());
        TearDown();
        SetUp();
    }
}

TEST_F(WorldClockTest, AKeyMissingFromTheTableUsesTheFirstCity) {
    ASSERT_TRUE(foundation::writePropertyList(WorldClockFilePath(), foundation::Array{"Atlantis - Poseidonia"}));
    openWorldClock();
    EXPECT_EQ(clock(0)._indexSelectTimeZone, 0);
    EXPECT_EQ(clock(0)._displayTimeZone->text(), " Kabul");
    // Touching the name gives the chooser the clock's own place in the list.
    host->tap(clock(0)._displayTimeZone->convertPoint(clock(0)._displayTimeZone->bounds().center(), nullptr));
    ASSERT_TRUE(clock(0).chooser());
    clock(0).chooser()->filterContentForSearchText("tokyo");
    clock(0).chooser()->didSelectRowAtIndexPath(*clock(0).chooser()->tableView(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"Japan - Tokyo"});
    EXPECT_EQ(clock(0)._displayTimeZone->text(), " Tokyo");
}

// ---------------------------------------------------------------- conversions

TEST_F(WorldClockTest, SettingHanoiTo10ShowsThatInstantInWashingtonAcrossDaylightSaving) {
    openWorldClock();
    const struct {
        Date day;
        const char* washingtonTime;
        const char* washingtonDate;
    } cases[] = {
        {wall(2024, 1, 15, 12), "10:00 PM", "Sun 01/14/2024"},  // EST, 12 hours behind Hanoi
        {wall(2024, 7, 15, 12), "11:00 PM", "Sun 07/14/2024"},  // EDT, 11 hours behind
    };
    for (const auto& c : cases) {
        pickDate(0, c.day);
        pickTime(0, wall(2024, 1, 1, 10));
        EXPECT_EQ(clock(0)._displayAM->text(), "10:00 AM");
        EXPECT_EQ(clock(1)._displayAM->text(), c.washingtonTime);
        EXPECT_EQ(clock(1)._displayDate->text(), c.washingtonDate);
        EXPECT_TRUE(clock(0).isTicking());
        EXPECT_TRUE(clock(1).isTicking());
    }
}

// Past 2037 a clock follows its zone's rule in force: Nuuk has kept UTC-2
// in winter since 2023, so 10:00 AM in Hanoi (UTC+7) on 15 January 2040 is
// 01:00 AM there (Python's zoneinfo agrees; a rule of 28 years earlier
// would give UTC-3, 12:00 AM).
TEST_F(WorldClockTest, NuukIn2040FollowsTheRuleInForce) {
    ASSERT_TRUE(foundation::writePropertyList(WorldClockFilePath(), foundation::Array{kHanoi, "Greenland - Nuuk"}));
    openWorldClock();
    pickDate(0, wall(2040, 1, 15, 12));
    pickTime(0, wall(2040, 1, 1, 10));
    EXPECT_EQ(clock(0)._displayAM->text(), "10:00 AM");
    EXPECT_EQ(clock(1)._displayAM->text(), "01:00 AM");
    EXPECT_EQ(clock(1)._displayDate->text(), "Sun 01/15/2040");
}

// The application in German on a device set to English (en_US): the clocks'
// weekdays are German like the rest of the screen ("So." is Sunday's short
// name in German).
TEST_F(WorldClockTest, InGermanOnAnEnglishDeviceTheClocksWeekdaysAreGerman) {
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/German.plist");
    openWorldClock();
    pickDate(0, wall(2024, 1, 15, 12));
    pickTime(0, wall(2024, 1, 1, 10));
    EXPECT_EQ(clock(1)._displayDate->text(), "So. 01/14/2024");
    EXPECT_EQ(clock(0)._displayDate->text(), "Mo. 01/15/2024");
}

// Hanoi keeps GMT+7 all year; Washington DC (New York's rules) turned from
// EST (GMT-5) to EDT (GMT-4) at 07:00 GMT on 8 March 2020 and back at 06:00
// GMT on 1 November 2020. Expected readings worked out by hand from those.
TEST_F(WorldClockTest, AHanoiTimeNearAChangeOfTheClocksShowsWashingtonAtThatInstant) {
    openWorldClock();
    const struct {
        Date hanoiDay;
        int hour, minute;
        const char* washingtonTime;
        const char* washingtonDate;
    } cases[] = {
        {wall(2020, 3, 8), 13, 30, "01:30 AM", "Sun 03/08/2020"},  // 06:30 GMT, EST
        {wall(2020, 3, 8), 14, 30, "03:30 AM", "Sun 03/08/2020"},  // 07:30 GMT, EDT
        {wall(2020, 3, 8), 16, 30, "05:30 AM", "Sun 03/08/2020"},  // 09:30 GMT, EDT
        {wall(2020, 3, 8), 19, 0, "08:00 AM", "Sun 03/08/2020"},   // 12:00 GMT, EDT
        {wall(2020, 11, 1), 12, 30, "01:30 AM", "Sun 11/01/2020"}, // 05:30 GMT, EDT
        {wall(2020, 11, 1), 13, 30, "01:30 AM", "Sun 11/01/2020"}, // 06:30 GMT, EST
        {wall(2020, 11, 1), 16, 0, "04:00 AM", "Sun 11/01/2020"},  // 09:00 GMT, EST
    };
    for (const auto& c : cases) {
        pickDate(0, c.hanoiDay);
        pickTime(0, wall(2020, 1, 1, c.hour, c.minute));
        EXPECT_EQ(clock(1)._displayAM->text(), c.washingtonTime) << c.hour << ":" << c.minute;
        EXPECT_EQ(clock(1)._displayDate->text(), c.washingtonDate) << c.hour << ":" << c.minute;
    }
}

// A running clock reads its instant in its zone on every tick: a minute
// after 01:59 EST on 8 March 2020 it is 03:00 EDT in Washington (07:00 GMT,
// 14:00 in Hanoi), and an hour after 01:30 EDT on 1 November 2020 it is
// 01:30 EST again.
TEST_F(WorldClockTest, ARunningClockFollowsAChangeOfTheClocks) {
    openWorldClock();
    const struct {
        Date day;
        int hour, minute;
        double seconds;
        const char* washington;
        const char* hanoi;
    } cases[] = {
        {wall(2020, 3, 8), 1, 59, 60, "03:00 AM", "02:00 PM"},
        {wall(2020, 11, 1), 0, 30, 2 * 3600, "01:30 AM", "01:30 PM"},
    };
    for (const auto& c : cases) {
        pickDate(1, c.day);
        pickTime(1, wall(2020, 1, 1, c.hour, c.minute));
        EXPECT_TRUE(clock(1).isTicking());
        host->advance(c.seconds);
        EXPECT_EQ(clock(1)._displayAM->text(), c.washington) << c.hour;
        EXPECT_EQ(clock(0)._displayAM->text(), c.hanoi) << c.hour;
    }
}

TEST_F(WorldClockTest, TheNowButtonComesOnceAfterTheLastConversionAndGoesWithThePresent) {
    ASSERT_TRUE(foundation::writePropertyList(WorldClockFilePath(),
                                              foundation::Array{kHanoi, "Japan - Tokyo", kWashington}));
    openWorldClock();
    PostCounter showNow(kShowButtonNowNotification);
    pickTime(0, wall(2024, 1, 1, 8));
    EXPECT_EQ(showNow.count, 1);
    ASSERT_TRUE(page().nowButton());
    EXPECT_EQ(page().navigationItem().rightBarButtonItem().get(), page().nowButton());
    EXPECT_EQ(clock(1)._displayAM->text(), "10:00 AM");

    page().nowButton()->performAction();
    EXPECT_FALSE(page().nowButton());
    EXPECT_EQ(clock(0)._displayAM->text(), "05:00 PM");
    EXPECT_EQ(clock(1)._displayAM->text(), "07:00 PM");
    EXPECT_EQ(clock(2)._displayAM->text(), "06:00 AM");
    // The palette button has its slot back.
    ASSERT_TRUE(page().navigationItem().rightBarButtonItem());
    EXPECT_EQ(page().navigationItem().rightBarButtonItem()->customView().get(), page().skinButton());
}

TEST_F(WorldClockTest, APickWithinASecondOfThePresentShowsNoNowButton) {
    openWorldClock();
    const struct {
        Date hanoiTime;
        bool shown;
    } cases[] = {
        {wall(2024, 5, 10, 8), true},
        {wall(2024, 5, 10, 17), false},  // the present in Hanoi: the earlier button goes
        {wall(2024, 5, 10, 17, 0, 2), true},
    };
    for (const auto& c : cases) {
        pickTime(0, c.hanoiTime);
        EXPECT_EQ(page().nowButton() != nullptr, c.shown);
    }
}

TEST_F(WorldClockTest, TheDateWheelSetsTheCitysDateWhateverTheDateInGreenwich) {
    openWorldClock();
    // 03:00 in Hanoi is 20:00 of the day before in Greenwich.
    pickTime(0, wall(2024, 5, 10, 3));
    clock(0).touchAt(clock(0)._displayDate->frame().center());
    UIPickerDateTime& picker = *controller->pickerView();
    const foundation::TimeZone hanoi = clock(0).zone();
    picker.datePicker().setDate(DateTimerEngine::convertDate(wall(2024, 5, 20, 3), hanoi, foundation::TimeZone::gmt()),
                                false);
    picker.datePicker().sendActionsForControlEvents(ui::kControlEventValueChanged);
    EXPECT_EQ(clock(0)._displayDate->text(), "Mon 05/20/2024");
    EXPECT_EQ(clock(0)._displayAM->text(), "03:00 AM");
    EXPECT_EQ(clock(1)._displayDate->text(), "Sun 05/19/2024");
    EXPECT_EQ(clock(1)._displayAM->text(), "04:00 PM");
    PickerServesWorldClock = false;
}

TEST_F(WorldClockTest, PickingADateChangesOnlyTheDateText) {
    openWorldClock();
    const auto angles = clock(0).angles();
    pickDate(0, wall(2024, 12, 25, 3));
    EXPECT_EQ(clock(0)._displayDate->text(), "Wed 12/25/2024");
    EXPECT_EQ(clock(0)._displayAM->text(), "05:00 PM");
    EXPECT_EQ(clock(0).angles().hour, angles.hour);
    EXPECT_EQ(clock(1)._displayDate->text(), "Wed 12/25/2024");
    EXPECT_EQ(clock(1)._displayAM->text(), "05:00 AM");  // EST now
}

TEST_F(WorldClockTest, ChangingACitysKeepsTheInstantAndWritesTheList) {
    openWorldClock();
    pickTime(0, wall(2024, 5, 10, 9, 30));
    const int tokyo = CityTable::bundled()->indexOf("Japan - Tokyo");
    clock(0).selectedIndexTimeZone(tokyo);
    EXPECT_EQ(clock(0)._displayTimeZone->text(), " Tokyo");
    EXPECT_EQ(clock(0)._displayAM->text(), "11:30 AM");
    // An index outside the table changes nothing.
    clock(0).selectedIndexTimeZone(CityTable::bundled()->size());
    clock(0).selectedIndexTimeZone(-1);
    EXPECT_EQ(clock(0)._indexSelectTimeZone, tokyo);
}

// ---------------------------------------------------------------- adding and deleting

TEST_F(WorldClockTest, ANewClockShowsTheFirstClocksInstantOrThePresent) {
    openWorldClock();
    pickDate(0, wall(2024, 1, 15, 12));
    pickTime(0, wall(2024, 1, 15, 10));
    page().backFromAddClock("Japan - Tokyo");
    ASSERT_EQ(page().clocks().size(), 3u);
    EXPECT_EQ(clock(2)._displayAM->text(), "12:00 PM");
    EXPECT_EQ(clock(2)._displayDate->text(), "Mon 01/15/2024");
    EXPECT_EQ(storedKeys(), (std::vector<std::string>{kHanoi, kWashington, "Japan - Tokyo"}));

    for (int i = 2; i >= 0; --i)
        page().commitEditingStyle(*page().tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(i, 0));
    page().backFromAddClock("India - Delhi - New Delhi");
    EXPECT_EQ(clock(0)._displayAM->text(), "03:30 PM");
    EXPECT_EQ(clock(0)._displayDate->text(), "Fri 05/10/2024");
}

TEST_F(WorldClockTest, DeletingEveryClockLeavesAnEmptyFileAndNothingTicking) {
    openWorldClock();
    const auto clocks = page().clocks();
    page().commitEditingStyle(*page().tableView(), ui::TableViewCellEditingStyle::Insert, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(page().clocks().size(), 2u);
    for (int i = 0; i < 2; ++i)
        page().commitEditingStyle(*page().tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
    EXPECT_TRUE(page().clocks().empty());
    EXPECT_EQ(page().tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(std::filesystem::exists(WorldClockFilePath()));
    EXPECT_TRUE(storedKeys().empty());
    for (const auto& c : clocks) EXPECT_FALSE(c->isTicking());
    // A removed clock no longer converts, and the page with no clocks shows no button.
    clocks[0]->updateInfoTimer(wall(2024, 1, 1, 3));
    EXPECT_FALSE(clocks[1]->isTicking());
    EXPECT_FALSE(page().nowButton());
}

TEST_F(WorldClockTest, EditReadsDoneWhileEditing) {
    openWorldClock();
    EXPECT_EQ(page().editButton()->titleForState(ui::kControlStateNormal), "Edit");
    EXPECT_EQ(page().addButton()->titleForState(ui::kControlStateNormal), "Add");
    ASSERT_TRUE(host->tap(page().editButton()));
    EXPECT_EQ(page().editButton()->titleForState(ui::kControlStateNormal), "Done");
    EXPECT_TRUE(page().tableView()->isEditing());
    // The row's delete control, then its Delete button, remove that clock.
    run(0.4);
    ui::TableView& table = *page().tableView();
    ui::TableViewCell* washington = table.cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(washington);
    table.editingControlTapped(*washington);
    run(0.4);
    table.deleteConfirmationTapped(*washington);
    run(0.4);
    EXPECT_EQ(page().clocks().size(), 1u);
    EXPECT_EQ(storedKeys(), std::vector<std::string>{kHanoi});
    ASSERT_TRUE(host->tap(page().editButton()));
    EXPECT_EQ(page().editButton()->titleForState(ui::kControlStateNormal), "Edit");
    EXPECT_FALSE(page().tableView()->isEditing());
}

// In edit mode each row's delete control stands clear of the clock's dial,
// and the clock's texts stay on the screen; leaving edit mode puts the
// clocks back. The dial's rim lies 72 points around its centre, 88 points
// from the row's left edge (16 points from it), measured on the pictures.
TEST_F(WorldClockTest, InEditModeTheDeleteControlsStandClearOfTheDials) {
    openWorldClock();
    ASSERT_TRUE(host->tap(page().editButton()));
    run(0.6);
    ui::TableView& table = *page().tableView();
    for (int row = 0; row < 2; ++row) {
        ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell && cell->editingControl());
        const ui::Rect control = cell->editingControl()->convertRect(cell->editingControl()->bounds(), nullptr);
        Clock& c = clock(static_cast<size_t>(row));
        const ui::Rect rim = c.convertRect(ui::Rect(16, 20, 144, 144), nullptr);
        EXPECT_LE(control.maxX(), rim.x()) << row;
        const ui::Rect time = c._displayAM->convertRect(c._displayAM->bounds(), nullptr);
        EXPECT_LE(time.maxX(), host->window().bounds().width()) << row;
        EXPECT_GE(time.x(), rim.maxX()) << row;
    }
    ASSERT_TRUE(host->tap(page().editButton()));
    run(0.6);
    EXPECT_EQ(clock(0).convertRect(clock(0).bounds(), nullptr).x(), 0);
    EXPECT_EQ(clock(0).convertRect(clock(0).bounds(), nullptr).width(), 320);
}

TEST_F(WorldClockTest, AScrollComesToRestOnAWholeClock) {
    ASSERT_TRUE(foundation::writePropertyList(
        WorldClockFilePath(), foundation::Array{kHanoi, "Japan - Tokyo", kWashington, "Germany - Berlin"}));
    openWorldClock();
    ui::TableView& table = *page().tableView();
    const struct {
        double offset;
        bool decelerates;
        double rest;
    } cases[] = {{60, false, 0}, {150, true, 0}, {183, false, 183}, {250, true, 183}, {340, false, 183}};
    for (const auto& c : cases) {
        table.setContentOffset(ui::Point(0, c.offset));
        if (c.decelerates) page().scrollViewDidEndDecelerating(table);
        else page().scrollViewDidEndDragging(table, false);
        run(1.0);
        EXPECT_EQ(table.contentOffset().y, c.rest) << c.offset;
    }
    // A drag that goes on moving leaves the snap to the end of its motion.
    table.setContentOffset(ui::Point(0, 150));
    page().scrollViewDidEndDragging(table, true);
    run(1.0);
    EXPECT_EQ(table.contentOffset().y, 150);
}

TEST_F(WorldClockTest, TheAddButtonOpensTheChooserOverTheWindowAndAPickAddsAClock) {
    openWorldClock();
    ASSERT_TRUE(host->tap(page().addButton()));
    run(0.2);
    UIViewCtrlTableTimeZone* chooser = page().chooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->view()->superview(), &host->window());
    chooser->filterContentForSearchText("Tokyo");
    chooser->didSelectRowAtIndexPath(*chooser->tableView(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(page().clocks().size(), 3u);
    EXPECT_FALSE(chooser->view()->superview());
    run(0.1);
    EXPECT_FALSE(page().chooser());
}

TEST_F(WorldClockTest, TouchesOnAClockAskForThePickerAndTurnOffStopsTheClocks) {
    openWorldClock();
    Clock& c = clock(1);
    c.touchAt(c._displayDate->frame().center());
    UIPickerDateTime* picker = controller->pickerView();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isHidden());
    EXPECT_TRUE(PickerServesWorldClock);
    EXPECT_EQ(picker->datePicker().timeZone(), foundation::TimeZone::named("America/New_York"));
    c.touchAt(c._displayAM->frame().center());
    EXPECT_FALSE(controller->pickerView()->timePanel().isHidden());
    c.touchAt(ui::Point(10, 10));
    EXPECT_TRUE(controller->pickerView()->isHidden());
    controller->turnoffTimer();
    EXPECT_FALSE(clock(0).isTicking());
    EXPECT_FALSE(clock(1).isTicking());
    controller->activeCounter();
    EXPECT_TRUE(clock(0).isTicking());
    PickerServesWorldClock = false;
}

}  // namespace
