// Pictures of the module's screens at both phone heights, written to
// $ZORVEX_SNAPSHOT_DIR (else the temporary folder) for a person to look at.
#include "date_test_support.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/counter_page.h"
#include "datecalc/difference_page.h"
#include "datecalc/event_editor.h"
#include "datecalc/event_list_view.h"
#include "datecalc/picker_date_time.h"
#include "ui/navigation_controller.h"
#include "ui/window.h"

using foundation::Array;
using foundation::Date;

namespace {

// Drives the date difference, add and subtract, counter, event list and event editor screens into
// chosen states and saves pictures of them, once per screen height. Each test starts from the same
// four events, written before the module starts, and then calls the pages' own handlers in place
// of a user's touches. The run calls between a handler and a picture let flips and slides finish,
// and the height in the file name keeps the two runs apart.
class SnapshotTest : public DateModuleTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone568 ? "-568" : "-480"; }
    void startWithEvents() {
        // The events cover four cases: 41 days, 5 hours and 77 seconds ahead, 26 hours ahead, an
        // hour past, and no date at all. The 77 seconds carry into a minute and 17 seconds.
        writeEvents(kCounterModeDown, Array{event("Summer holidays", Date{kNow + 86400 * 41 + 3600 * 5 + 77}),
                                            event("Dentist", Date{kNow + 3600 * 26}),
                                            event("Gone by", Date{kNow - 3600}),
                                            event("Someday", std::nullopt)});
        start(GetParam(), 2);
    }
};

TEST_P(SnapshotTest, Difference) {
    startWithEvents();
    selectTab(ZRDateCalculatorController::kTabDifference);
    auto& page = *controller->differencePage();
    // A touch comes before each date sent: it picks the label that the next sendInfoDate is for.
    page.touchAt(page.m_pLblDate1->frame().center());
    controller->sendInfoDate(berlin(2020, 1, 15));
    page.touchAt(page.m_pLblTime1->frame().center());
    controller->sendInfoDate(berlin(2024, 5, 10, 9, 30));
    page.touchAt(page.m_pLblDate2->frame().center());
    controller->sendInfoDate(berlin(2021, 3, 20));
    controller->hideDateTimerView();
    // Keeps the selection image out of the first picture. The touch on the second time label
    // further down then brings up the picker for the other one.
    page.m_pImgSelArea->setHidden(true);
    run(0.5);
    snapshot("date-difference" + suffix());
    page.touchAt(page.m_pLblTime2->frame().center());
    run(0.5);
    snapshot("date-difference-picker" + suffix());
}

TEST_P(SnapshotTest, AddSubtractWithTheKeyboard) {
    startWithEvents();
    selectTab(ZRDateCalculatorController::kTabAddSubtract);
    auto& page = *controller->addSubtractPage();
    page.touchAt(page.m_pLblDate->frame().center());
    controller->sendInfoDate(berlin(2012, 1, 31));
    controller->hideDateTimerView();
    page.touchAt(page.amountLabel(kAmountMonths).frame().center());
    for (int key : {1, 56, 56, 2, 5, 56, 7, 3, 0}) page.didPressKey(page.keyboard(), key);
    run(0.8);
    snapshot("date-add-subtract" + suffix());
}

TEST_P(SnapshotTest, CounterCounting) {
    startWithEvents();
    run(2);
    snapshot("date-counter" + suffix());
}

TEST_P(SnapshotTest, EventListBrowsingAndEditing) {
    startWithEvents();
    auto& page = *controller->counterPage();
    page.onFlipView();
    run(1.5);
    snapshot("date-list" + suffix());
    page.onEdit();
    run(0.5);
    snapshot("date-list-edit" + suffix());
}

TEST_P(SnapshotTest, EditorWithItsPickerAndTheChooser) {
    startWithEvents();
    auto& page = *controller->counterPage();
    page.onFlipView();
    run(1.5);
    page.listView()->didSelectRowAtIndexPath(page.listView()->tableView(), ui::IndexPath::forRow(0, 0));
    run(0.2);
    page.onFlipView();
    run(1.5);
    // The row is selected in edit mode this time, which brings up the editor; the selection before
    // it was made while browsing.
    page.listView()->onEdit();
    page.listView()->didSelectRowAtIndexPath(page.listView()->tableView(), ui::IndexPath::forRow(0, 0));
    run(1.0);
    auto* editor = page.listView()->editor();
    // Without an editor the calls below would go through a null pointer, so the test ends here.
    ASSERT_TRUE(editor);
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(2, 0));
    run(0.8);
    snapshot("date-editor" + suffix());
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(0, 0));
    run(1.0);
    snapshot("date-chooser" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Heights, SnapshotTest, ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568));

}  // namespace
