// Pictures of the More tab's screens at both phone heights, written to
// $ZORVEX_SNAPSHOT_DIR (else the temporary folder) for a person to look at.
#include "date_test_support.h"
#include "datecalc/countdown_timers.h"
#include "datecalc/more_page.h"
#include "datecalc/stopwatch_page.h"
#include "datecalc/timer_page.h"
#include "foundation/property_list.h"
#include "ui/navigation_controller.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

// Brings the More tab's list, its countdown timers and its stopwatch into known states and saves a
// picture of each, once per screen height. Each test first calls startOnTheTab, which writes the
// timer file, starts the module and selects the tab; open then taps a row of the list. The pauses
// through run move the clock on, so animations and ticks have passed when a picture is taken.
// suffix puts the height into the file name, so one run does not overwrite the other's pictures.
class MoreSnapshotTest : public DateModuleTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone568 ? "-568" : "-480"; }
    UIDateCalMoreViewController& more() { return *controller->m_pMoreDateCalcViewCtrl; }
    void open(int row) {
        more().didSelectRowAtIndexPath(*more().tableView(), ui::IndexPath::forRow(row, 0));
        run(0.6);
    }
    void startOnTheTab() {
        Array timers;
        const struct {
            const char* name;
            int h, m, s;
            bool running;
            int left;
        } rows[] = {{"Pasta", 0, 9, 0, true, 312}, {"Laundry", 1, 15, 0, true, 3725}, {"Tea", 0, 4, 0, false, 240}};
        // The time left is in seconds: Laundry has 3725 of its 4500, which is 1:02:05, and Tea the
        // full 240 of its four minutes.
        for (const auto& r : rows)
            timers.append(Dictionary{{kTimerNameKey, r.name},
                                     {kTimerHourKey, r.h},
                                     {kTimerMinuteKey, r.m},
                                     {kTimerSecondKey, r.s},
                                     {kTimerSoundKey, "alarm-01.aiff"},
                                     {kTimerRunningKey, r.running},
                                     {kTimerRemainingKey, r.left},
                                     {kTimerSavedAtKey, foundation::Date{kNow}}});
        foundation::createDirectories(CountdownFilePath().parent_path());
        ASSERT_TRUE(foundation::writePropertyList(CountdownFilePath(), Dictionary{{kTimerListKey, timers}}));
        start(GetParam(), 2);
        selectTab(ZRDateCalculatorController::kTabMore);
        run(0.3);
    }
};

TEST_P(MoreSnapshotTest, TheList) {
    startOnTheTab();
    snapshot("more-list" + suffix());
}

TEST_P(MoreSnapshotTest, TimersRunningStoppedAndEdited) {
    startOnTheTab();
    open(0);
    run(2);
    snapshot("more-timers" + suffix());
    UITimerViewController& page = *more().m_pTimerViewCtrl;
    // Rows 0 and 1 are the two that run; Tea in row 2 is stopped already, so the next picture
    // shows no running timer.
    for (int i = 0; i < 2; ++i) page.cellTimerDidStart(false, i);
    page.onClickEdit();
    run(0.5);
    snapshot("more-timers-stopped-edit" + suffix());
    page.didSelectRowAtIndexPath(*page.tableView(), ui::IndexPath::forRow(1, 0));
    run(0.8);
    snapshot("more-timer-editor" + suffix());
}

TEST_P(MoreSnapshotTest, StopwatchWithLaps) {
    startOnTheTab();
    open(1);
    UIStopWatchViewController& watch = *more().stopwatchPage();
    watch.onClickStarStop();
    // The laps add up to 61.64 s, so the total has passed one minute when the last lap is taken.
    for (double lap : {21.37, 19.82, 20.45}) {
        host->advance(lap);
        watch.onClickResetLap();
    }
    run(1.3);
    snapshot("more-stopwatch" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Heights, MoreSnapshotTest, ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568));

}  // namespace
