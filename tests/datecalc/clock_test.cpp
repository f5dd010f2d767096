// One city clock on its own, the city chooser and the dial skins.
#include <cmath>
#include <filesystem>

#include "datecalc/city_chooser.h"
#include "datecalc/clock_skins.h"
#include "datecalc/date_ui.h"
#include "foundation/folders.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"
#include "shell/settings_store.h"
#include "world_clock_support.h"

using foundation::Date;

namespace {

// The expected angles are in degrees because those can be checked by hand; the clock itself works
// in radians.
double Degrees(double radians) { return Clock::degreeValueFromRadianValue(radians); }

// ---------------------------------------------------------------- the clock

TEST(ClockHands, AnglesFromThreeOClockClockwise) {
    const struct {
        int h, m, s;
        double hour, minute, second;
    } cases[] = {
        {12, 0, 0, 270, 270, 270},
        {0, 0, 0, 270, 270, 270},
        {3, 0, 0, 360, 270, 270},
        {10, 30, 0, 225, 90, 270},
        {15, 45, 30, 382.5, 183, 90},
    };
    for (const auto& c : cases) {
        // Worked for 15:45:30: the hour hand stands at 360 for three o'clock plus 45 * 0.5 = 22.5,
        // and the seconds do not move it. The minute hand is at 45 * 6 - 90 = 180 plus 30 * 0.1 =
        // 3. Angles are compared as they come, not modulo a full turn, so 360 and 382.5 must not
        // turn into 0 and 22.5.
        const HandAngles a = Clock::radianFromTimeWithHour(c.h, c.m, c.s);
        EXPECT_NEAR(Degrees(a.hour), c.hour, 1e-9) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_NEAR(Degrees(a.minute), c.minute, 1e-9) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_NEAR(Degrees(a.second), c.second, 1e-9) << c.h << ":" << c.m << ":" << c.s;
    }
}

class ClockTest : public WorldClockTest {};

TEST_F(ClockTest, TheLastSecondOfTheDayTicksIntoTheNextDate) {
    openWorldClock();
    Clock& hanoi = clock(0);
    pickDate(0, wall(2024, 12, 31, 12));
    // Puts the clock one second before midnight on the last day of the year, so that a single tick
    // has to carry through second, minute, hour, day, month and year.
    pickTime(0, wall(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(hanoi._displayDate->text(), "Tue 12/31/2024");
    run(1);
    EXPECT_EQ(hanoi._displayDate->text(), "Wed 01/01/2025");
    EXPECT_EQ(hanoi._displayAM->text(), "12:00 AM");
    // None of the parts is negative, so the sum is 0 only if all three are.
    EXPECT_EQ(hanoi.mnHour * 3600 + hanoi.mnMinute * 60 + hanoi.mnSecond, 0);
    // The hands are placed around the dial's centre.
    const ui::Point c = hanoi.centre();
    // The hand's length is its width, as it lies along the x axis at angle 0. At second 0 it
    // points straight up, so its middle is above the dial's centre by half that length less the
    // piece that sticks out behind the pivot, and x is unchanged.
    const double along = hanoi.mpImgViewSecHand->bounds().width() / 2 - Clock::kHandExcess;
    EXPECT_NEAR(hanoi.mpImgViewSecHand->center().y, c.y - along, 1e-6);
    EXPECT_NEAR(hanoi.mpImgViewSecHand->center().x, c.x, 1e-6);
}

TEST_F(ClockTest, SecondsTheLoopSkippedAreCountedAtTheNextFire) {
    openWorldClock();
    Clock& hanoi = clock(0);
    const int before = hanoi.mnSecond;
    // Five seconds go by while the loop is busy: one fire, five seconds.
    host->clock()->advance(5);
    // Moving the clock alone runs no task; the due timer fires only here. The next check shows
    // that the clock counts the time passed and not the number of fires.
    EXPECT_EQ(foundation::RunLoop::main().runDueTasks() > 0, true);
    // There is no wrap at 60 in this sum or the one below, so the start time must have a second of
    // at most 53.
    EXPECT_EQ(hanoi.mnSecond, before + 5);
    run(1);
    EXPECT_EQ(hanoi.mnSecond, before + 6);
}

TEST_F(ClockTest, ANameWiderThanItsLabelTakesTwoCentredLines) {
    const struct {
        const char* key;
        const char* name;
        int lines;
    } cases[] = {{"Vietnam - Hanoi", " Hanoi", 1},
                 {"Andorra - Andorra la Vella", " Andorra la Vella", 2},
                 {"Russia - Kamchatka Krai - Petropavlovsk-Kamchatsky", " Petropavlovsk-Kamchatsky", 2}};
    openWorldClock();
    for (const auto& c : cases) {
        // Calls the page with a key just as a pick in the chooser would. The new clock goes to the
        // end of the list, and the clocks of earlier cases stay.
        page().backFromAddClock(c.key);
        Clock& added = *page().clocks().back();
        EXPECT_EQ(added._displayTimeZone->text(), c.name);
        EXPECT_EQ(added._displayTimeZone->numberOfLines(), c.lines) << c.key;
        // The label grows from 30 to 45 points with the second line, so the height is checked
        // along with the number of lines.
        EXPECT_EQ(added._displayTimeZone->frame().height(), c.lines == 2 ? 45 : 30) << c.key;
    }
    // Changing to a short name goes back to one line.
    page().clocks().back()->selectedIndexTimeZone(CityTable::bundled()->indexOf("Japan - Tokyo"));
    EXPECT_EQ(page().clocks().back()->_displayTimeZone->numberOfLines(), 1);
}

// ---------------------------------------------------------------- the chooser

class CityChooserTest : public WorldClockTest {
protected:
    // The reference is valid only as long as the page keeps its chooser. EXPECT is used because
    // ASSERT cannot leave a function that returns a value.
    UIViewCtrlTableTimeZone& openChooser() {
        openWorldClock();
        page().add();
        EXPECT_TRUE(page().chooser());
        return *page().chooser();
    }
    // Sets the text and calls the delegate method directly, so that the bar and the filter agree
    // without any keyboard events. Tests that are about typing use the host's tap and keys
    // instead.
    void type(UIViewCtrlTableTimeZone& chooser, const std::string& text) {
        chooser.searchBar()->setText(text);
        chooser.textDidChange(*chooser.searchBar(), text);
    }
};

TEST_F(CityChooserTest, SearchListsTheMatchesInFileOrderAndClearingRestoresTheList) {
    UIViewCtrlTableTimeZone& chooser = openChooser();
    const int all = CityTable::bundled()->size();
    EXPECT_EQ(chooser.tableView()->numberOfRowsInSection(0), all);
    host->tap(chooser.searchBar());
    host->typeText("BeR");
    EXPECT_EQ(chooser.listedCities(),
              (std::vector<std::string>{"Australia - Australian Capital Territory - Canberra",
                                        "Canada - Alberta - Calgary", "Canada - Alberta - Edmonton",
                                        "Germany - Berlin", "Liberia - Monrovia", "Switzerland - Bern"}));
    EXPECT_EQ(chooser.tableView()->numberOfRowsInSection(0), 6);
    // Typing leaves the bar in editing. Clearing the text below ends it, besides bringing back the
    // full list.
    EXPECT_TRUE(chooser.searchBar()->isEditing());
    type(chooser, "");
    EXPECT_EQ(chooser.tableView()->numberOfRowsInSection(0), all);
    EXPECT_FALSE(chooser.searchBar()->isEditing());
}

TEST_F(CityChooserTest, EscapeClosesTheChooserWithoutAPick) {
    UIViewCtrlTableTimeZone& chooser = openChooser();
    host->tap(chooser.searchBar());
    host->typeText("tok");
    // Kept only to compare addresses. The chooser may be gone after Escape, so neither this
    // pointer nor the reference may be dereferenced from then on.
    const ui::View* shown = chooser.view().get();
    host->pressKey(ui::Key::Escape);
    run(0.1);
    EXPECT_FALSE(page().chooser());
    EXPECT_EQ(page().clocks().size(), 2u);
    for (const auto& v : host->window().subviews()) EXPECT_NE(v.get(), shown);
}

TEST_F(CityChooserTest, ACityOnTheWorldClockIsTickedAndCannotBePickedAgain) {
    UIViewCtrlTableTimeZone& chooser = openChooser();
    type(chooser, "hanoi");
    // Gives the table a few frames to build its rows, since the cell is asked for next.
    run(0.1);
    ui::TableViewCell* row = chooser.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    // Picking a ticked row must do nothing at all: no third clock is added, and the view still has
    // a superview, so the chooser has stayed open.
    chooser.didSelectRowAtIndexPath(*chooser.tableView(), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(page().clocks().size(), 2u);
    EXPECT_TRUE(chooser.view()->superview());
    type(chooser, "tokyo");
    run(0.1);
    EXPECT_EQ(chooser.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->accessoryType(),
              ui::TableViewCellAccessoryType::None);
}

TEST_F(CityChooserTest, ChangeModeReplacesTheKeyInPlaceWithTheFullTablesIndex) {
    openWorldClock();
    Clock& washington = clock(1);
    // 6:30 in Washington on 10 May is 10:30 GMT, as daylight saving time puts it 4 hours behind.
    // Berlin is 2 hours ahead on that day, which gives the 12:30 PM expected after the change.
    pickTime(1, wall(2024, 5, 10, 6, 30));
    washington.touchAt(washington._displayTimeZone->frame().center());
    UIViewCtrlTableTimeZone* chooser = washington.chooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->mode(), UIViewCtrlTableTimeZone::kModeChange);
    chooser->searchBar()->setText("BeR");
    chooser->textDidChange(*chooser->searchBar(), "BeR");
    // Row 3 counts within the six matches, not within the table. The clock must end up with the
    // city's index in the full table, which is why the check below looks it up again by key.
    chooser->didSelectRowAtIndexPath(*chooser->tableView(), ui::IndexPath::forRow(3, 0));  // Germany - Berlin
    EXPECT_EQ(WorldClockCityKeys, (std::vector<std::string>{"Vietnam - Hanoi", "Germany - Berlin"}));
    EXPECT_EQ(storedKeys(), WorldClockCityKeys);
    EXPECT_EQ(washington._indexSelectTimeZone, CityTable::bundled()->indexOf("Germany - Berlin"));
    // The same Clock object is still in place: the change alters the clock and does not put a new
    // one in its stead.
    EXPECT_EQ(page().clocks().at(1).get(), &washington);
    EXPECT_EQ(washington._displayAM->text(), "12:30 PM");  // the same instant
    // The view leaves the window at once, but the clock lets go of the chooser later. The pointer
    // may be used here, before the loop runs, and not after it.
    EXPECT_FALSE(chooser->view()->superview());
    run(0.1);
    EXPECT_FALSE(washington.chooser());
}

TEST_F(CityChooserTest, ChangeModeNeverWritesPastTheList) {
    openWorldClock();
    // With two clocks the valid places are 0 and 1, so these are the nearest ones outside.
    for (int outside : {-1, 2}) {
        auto chooser = std::make_shared<UIViewCtrlTableTimeZone>();
        chooser->setMode(UIViewCtrlTableTimeZone::kModeChange);
        chooser->setIndexChange(outside);
        chooser->set_delegate(page().clocks().at(0));
        // Called for its effect only: the view has to be there before the search and the table are
        // used.
        chooser->view();
        chooser->filterContentForSearchText("tokyo");
        chooser->didSelectRowAtIndexPath(*chooser->tableView(), ui::IndexPath::forRow(0, 0));
        EXPECT_EQ(WorldClockCityKeys.size(), 2u);
        EXPECT_EQ(storedKeys(),
                  (std::vector<std::string>{"Vietnam - Hanoi", "U.S.A. - District of Columbia - Washington DC"}));
    }
}

TEST_F(CityChooserTest, AnEmptyTableGivesAnEmptyListAndClocksInTheDeviceZone) {
    // An empty folder as the resource path means there is no city file. It has to be set before
    // the page is opened; SetUp() puts the normal path back for the next test.
    foundation::TemporaryFolder bundle{"zorvex-no-cities"};
    ResourcePath = bundle.path().string();
    UIViewCtrlTableTimeZone& chooser = openChooser();
    EXPECT_EQ(chooser.tableView()->numberOfRowsInSection(0), 0);
    type(chooser, "ber");
    EXPECT_EQ(chooser.tableView()->numberOfRowsInSection(0), 0);
    ASSERT_EQ(page().clocks().size(), 2u);
    // The names still appear because they come from the keys of the clocks and need no table.
    EXPECT_EQ(clock(0)._displayTimeZone->text(), " Hanoi");
    EXPECT_EQ(clock(1)._displayTimeZone->text(), " Washington DC");
    EXPECT_EQ(clock(0)._displayAM->text(), "12:00 PM");  // Berlin, the device's zone
    EXPECT_EQ(clock(0).zone(), foundation::TimeZone::system());
    chooser.back();
    // Index 0 is already out of range in an empty table, so the clock must keep the city it has.
    clock(0).selectedIndexTimeZone(0);
    EXPECT_EQ(clock(0)._displayTimeZone->text(), " Hanoi");
}

// ---------------------------------------------------------------- the skins

class SkinTest : public WorldClockTest {
protected:
    // Returns the stored choice as texts in file order: the random setting as YES or NO, then the
    // dial's number. A file that is missing or holds no array gives an empty list.
    static std::vector<std::string> storedSkin() {
        std::vector<std::string> items;
        if (auto stored = foundation::readArray(std::filesystem::path(foundation::appDataPath()) / kClockSkinFile))
            for (const auto& item : *stored) items.push_back(item.toString());
        return items;
    }
    SkinClock& openPanel() {
        openWorldClock();
        host->tap(page().skinButton());
        run(0.3);
        EXPECT_TRUE(page().skinPopover()->isPopoverVisible());
        return *page().skinPanel()->panel();
    }
};

// Compares the sizes first, so that one pair of bounds fits both pictures, then every third pixel
// in both directions. For 100 by 100 pixels that is 34 * 34 = 1156 samples; a difference lying
// wholly between them goes unnoticed.
bool SamePicture(const ui::Image& a, const ui::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); y += 3)
        for (int x = 0; x < a.pixelWidth(); x += 3)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// Mended: with random dials on, a tapped tile changed nothing the user
// could see. The tile's dial is chosen: random dials go off (the tick box
// shows it), every clock shows the dial, and the file keeps both.
TEST_F(SkinTest, ATileWithRandomDialsOnTurnsThemOffAndShowsItsDial) {
    SkinClock& panel = openPanel();
    // Tiles are counted from 0 and dials from 1, so tile 5 stands for dial 6.
    host->tap(panel._skin[5].get());
    EXPECT_EQ(ClockSkinIndex, 6);
    EXPECT_FALSE(RandomClockSkin);
    EXPECT_EQ(storedSkin(), (std::vector<std::string>{"NO", "6"}));
    EXPECT_TRUE(SamePicture(panel._saveSettingRandom->backgroundImageForState(ui::kControlStateNormal),
                            DateCalcImage("images/tick-box.png")));
    for (const auto& c : page().clocks()) EXPECT_EQ(c->dialDesign(), 6);
}

TEST_F(SkinTest, RandomOffWithSkinFiveWritesNoAndRedrawsTheClocks) {
    // Set before the panel opens and with no skin file stored, so 5 is the dial in force when
    // random dials go off. The single tap turns them off because they start switched on.
    ClockSkinIndex = 5;
    SkinClock& panel = openPanel();
    host->tap(panel._saveSettingRandom.get());
    EXPECT_FALSE(RandomClockSkin);
    EXPECT_EQ(storedSkin(), (std::vector<std::string>{"NO", "5"}));
    EXPECT_TRUE(SamePicture(panel._saveSettingRandom->backgroundImageForState(ui::kControlStateNormal),
                            DateCalcImage("images/tick-box.png")));
    for (const auto& c : page().clocks()) EXPECT_EQ(c->dialDesign(), 5);
    EXPECT_TRUE(SamePicture(clock(0)._backgroundView->image(),
                            DateCalcImage("images/DateCalc/world Clock/Clock 5/bgr5.png")));
    // A new clock takes the chosen dial too, and so does the next module start.
    page().backFromAddClock("Japan - Tokyo");
    EXPECT_EQ(page().clocks().back()->dialDesign(), 5);
}

TEST_F(SkinTest, AStoredSkinOutOfRangeGivesTheNearestDial) {
    const struct {
        const char* number;
        int design;
    } cases[] = {{"99", 6}, {"-3", 1}, {"2", 2}};
    for (const auto& c : cases) {
        // Starts from a dial that no case expects, so a stored number that was ignored would show
        // up as 5. Out of range, 99 goes down to 6 and -3 up to 1.
        ClockSkinIndex = 5;
        ASSERT_TRUE(foundation::writePropertyList(std::filesystem::path(foundation::appDataPath()) / kClockSkinFile,
                                                  foundation::Array{"NO", c.number}));
        openWorldClock();
        for (const auto& clock : page().clocks()) EXPECT_EQ(clock->dialDesign(), c.design) << c.number;
        // Ends this case and prepares a new page for the next one. The calls stay balanced with
        // the framework's own: its SetUp() served the first case, and its TearDown() closes the
        // last one made here.
        TearDown();
        SetUp();
    }
}

// Mended: a dial that is no number ("two") was read as the dial in force
// and the file written over at the next choice. A choice the page cannot
// use is a damaged file: kept aside as it was.
TEST_F(SkinTest, AStoredSkinThatIsNoNumberIsKeptAside) {
    const auto file = std::filesystem::path(foundation::appDataPath()) / kClockSkinFile;
    ASSERT_TRUE(foundation::writePropertyList(file, foundation::Array{"NO", "two"}));
    // Read before the page opens, because opening it is what sets the file aside. The copy must
    // match byte for byte.
    const auto bytes = foundation::readFileBytes(file);
    openWorldClock();
    EXPECT_EQ(foundation::readFileBytes(file.string() + ".damaged"), bytes);
}

TEST_F(SkinTest, ATouchOutsideTheTilesChangesNothing) {
    SkinClock& panel = openPanel();
    panel.touchAt(panel._lbRandom->frame().center());
    panel.touchAt(ui::Point(panel.bounds().width() - 10, panel.bounds().height() - 10));
    // The file was never there, so its absence shows that neither touch saved anything, not even
    // the settings already in force.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(foundation::appDataPath()) / kClockSkinFile));
    EXPECT_TRUE(RandomClockSkin);
}

}  // namespace
