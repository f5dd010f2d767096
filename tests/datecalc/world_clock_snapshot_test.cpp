// Pictures of the world clock tab at both phone heights, written to
// $ZORVEX_SNAPSHOT_DIR (else the temporary folder) for a person to look at.
#include "datecalc/city_chooser.h"
#include "foundation/property_list.h"
#include "ui/search_bar.h"
#include "world_clock_support.h"

namespace {

// Renders the world clock tab with three clocks: at rest, in edit mode, after a converted time,
// with the city chooser filtered, and with the skin popover open. Each test runs at both heights,
// and suffix() keeps the two pictures under separate names. The tests start from
// openThreeClocks(), then let run() move time on before snapshot(). No expectation here compares
// pictures.
class WorldClockSnapshotTest : public WorldClockTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone568 ? "-568" : "-480"; }
    void openThreeClocks() {
        RandomClockSkin = true;
        // The page takes its cities from this file when it opens, so the list must be written
        // before openWorldClock().
        ASSERT_TRUE(foundation::writePropertyList(
            WorldClockFilePath(), foundation::Array{"Vietnam - Hanoi", "Andorra - Andorra la Vella",
                                                    "U.S.A. - District of Columbia - Washington DC"}));
        openWorldClock(GetParam(), 2);
        // One dial of each of three designs, whatever the random picks.
        for (int i = 0; i < 3; ++i) clock(static_cast<size_t>(i)).setDialDesign(i * 2 + 1);
        run(0.5);
    }
};

TEST_P(WorldClockSnapshotTest, ThreeClocksAndEditing) {
    openThreeClocks();
    snapshot("world-clock" + suffix());
    host->tap(page().editButton());
    run(0.5);
    snapshot("world-clock-edit" + suffix());
}

TEST_P(WorldClockSnapshotTest, ConvertedWithTheNowButton) {
    openThreeClocks();
    // 08:15 in Hanoi is 01:15 GMT, hours away from the tests' present of 10:00 GMT, so the Now
    // button appears.
    pickTime(0, wall(2024, 5, 10, 8, 15));
    controller->hideDateTimerView();
    run(0.5);
    snapshot("world-clock-now" + suffix());
}

TEST_P(WorldClockSnapshotTest, ChooserMidSearch) {
    openThreeClocks();
    host->tap(page().addButton());
    run(0.6);
    ASSERT_TRUE(page().chooser());
    ui::SearchBar& bar = *page().chooser()->searchBar();
    host->tap(&bar);
    host->typeText("ton");
    run(0.5);
    snapshot("world-clock-chooser" + suffix());
}

TEST_P(WorldClockSnapshotTest, SkinPopover) {
    openThreeClocks();
    host->tap(page().skinButton());
    run(0.5);
    ASSERT_TRUE(page().skinPopover() && page().skinPopover()->isPopoverVisible());
    snapshot("world-clock-skins" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Heights, WorldClockSnapshotTest,
                         ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568));

}  // namespace
