// The event counters, their notifications and alarms, the event list and
// editor, the sound chooser and the scheduler, on the headless host.
#include <filesystem>

#include "date_test_support.h"
#include "datecalc/counter_page.h"
#include "datecalc/event_editor.h"
#include "datecalc/event_list_view.h"
#include "datecalc/local_notification_scheduler.h"
#include "datecalc/more_page.h"
#include "datecalc/timer_page.h"
#include "foundation/property_list.h"
#include "datecalc/select_sound.h"
#include "foundation/folders.h"
#include "services/local_notification_center.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"

using foundation::Array;
using foundation::Date;
using foundation::Dictionary;

namespace {

// Drives the counters, the event list, the editor, the sound chooser and the scheduler through
// their own methods, posted notifications and simulated touches, then checks texts, settings,
// pending notifications and recorded plays. A test first writes its event files and settings, then
// calls start(), acts, and lets the virtual clock run where an animation or a tick must finish
// before the result is read. The page holds one counter for each mode; the list reports its
// changes to them by posted notifications, so the index of the shown event has to agree between
// list, counter and settings.
constexpr double kDay = 86400;
// 93,784 seconds, one day and 02:03:04, which the expected totals below are worked out from.
constexpr double kSpan = kDay + 2 * 3600 + 3 * 60 + 4;

// Measured from the fixture's fixed start and not from the moving clock, so the same offset gives
// the same instant before and after time has passed.
Date Later(double seconds) { return Date{DateModuleTest::kNow + seconds}; }

class CounterTest : public DateModuleTest {
protected:
    // Reaches through the module that start() builds, so start() has to come first.
    UICounterViewCtrl& page() { return *controller->counterPage(); }
    CounterEngineView& down() { return *page().counter(kCounterModeDown); }
    CounterEngineView& up() { return *page().counter(kCounterModeUp); }
    std::vector<services::LocalNotification> scheduled() const {
        return services::LocalNotificationCenter::shared().scheduledLocalNotifications();
    }
};

TEST_F(CounterTest, ACountDownShowsItsTotalsAndTicksOncePerSecond) {
    writeEvents(kCounterModeDown, Array{event("Launch", Later(kSpan))});
    start();
    EXPECT_TRUE(down().isPanelShown());
    EXPECT_EQ(down().nameLabel().text(), "Launch");
    EXPECT_EQ(down().dayLabel().text(), "1");
    EXPECT_EQ(down().hourLabel().text(), "26");
    EXPECT_EQ(down().minuteLabel().text(), "1,563");
    EXPECT_EQ(down().secondLabel().text(), "93,784");
    EXPECT_EQ(down().detailLabel().text(), "1 day, 02 hours, 03 mins, 04 secs");
    // The event's own time of day in Berlin: noon plus 2:03:04 is 14:03:04.
    EXPECT_EQ(down().timeLabel().text(), "02:03:04 PM");
    EXPECT_EQ(down().currentTimeLabel().text(), "Fri, 05/10/2024, 12:00:00 PM");
    // Read inside a second, not on its first instant: 10.5 s on, the whole
    // seconds left are floor(93,784 - 10.5) = 93,773.
    host->advance(10.5);
    EXPECT_EQ(down().secondLabel().text(), "93,773");
    // Eleven whole seconds have gone from the display, so 03 mins 04 secs has become 02 mins 53
    // secs.
    EXPECT_EQ(down().detailLabel().text(), "1 day, 02 hours, 02 mins, 53 secs");

    for (auto [mode, text] : {std::pair{0, "93.773"}, {2, "93 773"}}) {
        // The mode must be stored before the post: the label is read straight after it with the
        // clock standing still, so the redraw happens while the notification is delivered. Only
        // the separator may change, not the number.
        SettingsDictionary->set(kSetting_OutputMode, mode);
        foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateLEDSettingChanged);
        EXPECT_EQ(down().secondLabel().text(), text);
    }
}

TEST_F(CounterTest, ACountDownStopsAtZero) {
    writeEvents(kCounterModeDown, Array{event("Soon", Later(3))});
    start();
    // Runs three seconds past the event, so that time goes on after zero is reached and a span
    // that went below it would show.
    run(6);
    EXPECT_EQ(down().span(), ITEM_COUNTDOWN{});
    EXPECT_EQ(down().detailLabel().text(), "0 day, 00 hour, 00 min, 00 sec");
    EXPECT_EQ(down().secondLabel().text(), "0");
}

TEST_F(CounterTest, EventsThatCannotBeCountedSayWhy) {
    // Sorting puts the dated event before the undated one, so "Gone" is at index 0 and is shown
    // first, and "Open" is chosen at index 1 further down.
    writeEvents(kCounterModeDown, Array{event("Gone", Later(-60)), event("Open", std::nullopt)});
    writeEvents(kCounterModeUp, Array{event("Ahead", Later(60))});
    start();
    EXPECT_FALSE(down().isPanelShown());
    EXPECT_EQ(down().messageLabel().text(), "This event is passed!");
    page().segmentedControl()->setSelectedSegmentIndex(1);
    // Setting the segment is followed by an explicit call of its action; the tests here do both
    // whenever they change the mode.
    page().onSegmentAction();
    EXPECT_EQ(up().messageLabel().text(), "This event is in future, counting up is disable");
    EXPECT_TRUE(down().isHidden());
    // The count-down counter is hidden by now, but a selection must still update its message.
    down().modeTableSelectionChangedAtIndex(1);
    EXPECT_EQ(down().messageLabel().text(), "This event is not completed! Event date not specified");
}

TEST_F(CounterTest, OnlyFutureCountDownEventsGetANotificationAndTimersKeepTheirs) {
    writeEvents(kCounterModeDown, Array{event("Past", Later(-60)), event("Open", std::nullopt),
                                        event("Future", Later(3600), "bell.aiff")});
    start();
    services::LocalNotification timer;
    timer.fireDate = Later(600);
    // An integer under "index" marks a timer's notification, which the rebuilding of event
    // notifications has to leave alone.
    timer.userInfo = Dictionary{{"index", 0}};
    services::LocalNotificationCenter::shared().scheduleLocalNotification(timer);
    down().createAllNotification();
    // Called a second time to show that a rebuild replaces the earlier notification instead of
    // adding another. With the count-up call adding none, two remain: the timer's and the one for
    // "Future".
    down().createAllNotification();
    up().createAllNotification();
    const auto all = scheduled();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].userInfo.getInt("index", -1), 0);
    EXPECT_EQ(all[1].alertBody, "Event \"Future\" is now happening");
    // The event stores a bare file name; the notification needs the path inside the resources, so
    // the folder is put in front.
    EXPECT_EQ(all[1].soundName, "ClockTimerRes/sound/bell.aiff");
    EXPECT_EQ(all[1].userInfo.getString("IndexEventCount"), "20581");
    // The event's time travels in the payload, where the page can later use it to find the event
    // that has passed.
    EXPECT_EQ(all[1].userInfo.get(kEventTimeKey), foundation::Value(Later(3600)));
}

TEST_F(CounterTest, AFinishedEventGoesBetweenTwoUndatedOnesAndRingsTwice) {
    writeEvents(kCounterModeDown, Array{event("Due", Later(5)), event("U1", std::nullopt), event("U2", std::nullopt)});
    start();
    // The clock is not moved on to the event: the payload alone marks it as passed. Taking "Due"
    // out leaves U1 and U2, and it goes back in before the last undated one, at index 1.
    page().handleReceivedNotification(Dictionary{{kEventSoundKey, "alarm-01.aiff"}, {kEventTimeKey, Later(5)}});
    std::vector<std::string> names;
    for (const auto& e : down().m_pArrEvent()) names.push_back(e.asDictionary()->getString(kEventNameKey));
    EXPECT_EQ(names, (std::vector<std::string>{"U1", "Due", "U2"}));
    // The counter must follow its event to the new place; the old index 0 would now point at U1.
    EXPECT_EQ(down().m_iCurEvent, 1);
    EXPECT_EQ(down().messageLabel().text(), "This event is passed!");
    ASSERT_EQ(plays().size(), 1u);
    // A single play with one loop, so the sound is heard once and repeated once.
    EXPECT_EQ(plays()[0].loops, 1);
    EXPECT_NE(plays()[0].source.find("ClockTimerRes/sound/alarm-01.aiff"), std::string::npos);
}

TEST_F(CounterTest, AnotherEventsAlarmLeavesTheShownEventCounting) {
    writeEvents(kCounterModeDown, Array{event("Shown", Later(kSpan)), event("Other", Later(2 * kSpan))});
    start();
    // The time in the payload belongs to "Other", so the counter must go on with "Shown" as if
    // nothing had come.
    page().handleReceivedNotification(Dictionary{{kEventSoundKey, "alarm-01.aiff"}, {kEventTimeKey, Later(2 * kSpan)}});
    EXPECT_TRUE(down().isPanelShown());
    run(1.5);  // floor(93,784 - 1.5)
    EXPECT_EQ(down().secondLabel().text(), "93,782");
}

// New events start without a sound: passing, such an event says so and
// moves behind the dated ones like any other, in silence.
TEST_F(CounterTest, AnEventWithoutASoundPassesLikeAnyOtherInSilence) {
    writeEvents(kCounterModeDown,
                Array{event("Due", Later(kSpan), nullptr), event("U1", std::nullopt), event("U2", std::nullopt)});
    start();
    // There is no sound key here, and the event is matched by its time alone.
    page().handleReceivedNotification(Dictionary{{kEventTimeKey, Later(kSpan)}});
    // More than a day is left on the clock, so the zero comes from the handling of the
    // notification and not from ticking.
    EXPECT_EQ(down().span(), ITEM_COUNTDOWN{});
    EXPECT_EQ(down().messageLabel().text(), "This event is passed!");
    std::vector<std::string> names;
    for (const auto& e : down().m_pArrEvent()) names.push_back(e.asDictionary()->getString(kEventNameKey));
    EXPECT_EQ(names, (std::vector<std::string>{"U1", "Due", "U2"}));
    EXPECT_TRUE(plays().empty());
}

TEST_F(CounterTest, FlippingEitherWayLeavesNoEditButtonAndOtherModesPayloadsAreIgnored) {
    writeEvents(kCounterModeDown, Array{event("A", Later(kDay)), event("B", Later(2 * kDay))});
    start();
    page().onFlipView();
    // Gives the flip time to finish before the page is asked what it shows.
    run(1.2);
    ASSERT_TRUE(page().isListShown());
    ASSERT_TRUE(page().navigationItem().rightBarButtonItem());
    EXPECT_EQ(page().navigationItem().rightBarButtonItem()->title(), "Edit");
    page().onEdit();
    EXPECT_EQ(page().navigationItem().rightBarButtonItem()->title(), "Done");
    page().onEdit();
    page().onFlipView();
    // Read without letting time pass, so the button has to go when the flip back starts and not
    // when it ends. The counter is also expected to be counting again at once.
    EXPECT_FALSE(page().navigationItem().rightBarButtonItem());
    EXPECT_TRUE(down().isCounting());

    page().onFlipView();
    run(1.2);
    // Names mode 1, counting up. The count-down counter has to compare the mode before it takes
    // over the index, or it would lose its event to a deletion in the other list.
    foundation::NotificationCenter::defaultCenter().post(kNotifyDeleteEvent, nullptr,
                                                         Dictionary{{kIdxEventKey, -1}, {kModeEventKey, 1}});
    EXPECT_EQ(down().m_iCurEvent, 0);
    // This one names the count-down mode, so it takes effect: the page turns back to the counter,
    // shows "B" and stores index 1 in the settings.
    foundation::NotificationCenter::defaultCenter().post(kNotifySelectedEvent, nullptr,
                                                         Dictionary{{kIdxEventKey, 1}, {kModeEventKey, 0}});
    run(1.2);
    EXPECT_FALSE(page().isListShown());
    EXPECT_FALSE(page().navigationItem().rightBarButtonItem());
    EXPECT_EQ(down().nameLabel().text(), "B");
    EXPECT_EQ(DateCalcSettingsDictionary->getInt(kCurIndexCountdownKey), 1);
}

// ---------------------------------------------------------------- the list

class ListTest : public CounterTest {
protected:
    UIListEventView& list() { return *page().listView(); }
    // The flip is a toggle, so call this only while the counter is in front; otherwise it would
    // close the list.
    void openList() {
        page().onFlipView();
        run(1.2);
    }
    // Goes through the table's own delete callback, so that the list, the settings and the posts
    // react as they would to a deletion by hand.
    void remove(int row) {
        list().commitEditingStyle(list().tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(row, 0));
    }
};

TEST_F(ListTest, DeleteRulesInBothModes) {
    const Array four{event("0", Later(kDay)), event("1", Later(2 * kDay)), event("2", Later(3 * kDay)),
                     event("3", Later(4 * kDay))};
    writeEvents(kCounterModeDown, four);
    writeEvents(kCounterModeUp, Array{event("0", Later(-4 * kDay)), event("1", Later(-3 * kDay)),
                                      event("2", Later(-2 * kDay)), event("3", Later(-kDay))});
    // One index is stored as a number and the other as text; both forms have to be read as 2.
    writeSettings(Dictionary{{kCurIndexCountdownKey, 2}, {kCurIndexCountupKey, "2"}});
    start();
    for (int mode : {kCounterModeDown, kCounterModeUp}) {
        if (mode == kCounterModeUp) {
            page().segmentedControl()->setSelectedSegmentIndex(1);
            page().onSegmentAction();
        }
        openList();
        // Made anew for each mode, so the counts start at zero and the posts of the first round do
        // not show up in the second.
        PostCounter deletes(kNotifyDeleteEvent), rebuilds(kNotifyCreateNotification);
        // The rows are chosen in this order because each deletion renumbers the rest. Row 3 lies
        // after the shown row 2 and moves nothing, so no index is posted. Row 0 shifts the shown
        // event to 1, which is posted. Row 1 is then the shown event itself, and -1 is posted.
        remove(3);  // after the shown one
        remove(0);  // before it
        remove(1);  // the shown one
        ASSERT_EQ(deletes.infos.size(), 2u);
        EXPECT_EQ(deletes.infos[0].getInt(kIdxEventKey), 1);
        EXPECT_EQ(deletes.infos[1].getInt(kIdxEventKey), -1);
        EXPECT_EQ(deletes.infos[1].getInt(kModeEventKey), mode);
        // Only count-down events have notifications, so only that mode asks for them to be
        // rebuilt, once for each of the three deletions.
        EXPECT_EQ(rebuilds.count, mode == kCounterModeDown ? 3 : 0);
        EXPECT_EQ(page().counter(mode)->m_iCurEvent, -1);
        // Read back as text, whichever form the setting had at the start.
        EXPECT_EQ(DateCalcSettingsDictionary->getString(CurrentIndexKey(mode)), "-1");
        EXPECT_EQ(page().counter(mode)->m_pArrEvent().size(), 1u);
        page().onFlipView();
        run(1.2);
        EXPECT_FALSE(page().counter(mode)->isPanelShown());
    }
}

// With its event deleted the counter says what to do instead of showing an
// empty panel, in both modes; so does a counter with no event chosen yet.
TEST_F(ListTest, ACounterWhoseEventWasDeletedSaysHowToPickAnother) {
    writeEvents(kCounterModeDown, Array{event("A", Later(kDay)), event("B", Later(2 * kDay))});
    writeSettings(Dictionary{{kCurIndexCountdownKey, 0}});
    start();
    EXPECT_EQ(down().nameLabel().text(), "A");
    openList();
    remove(0);
    page().onFlipView();
    run(1.2);
    EXPECT_FALSE(down().isPanelShown());
    EXPECT_FALSE(down().messageLabel().isHidden());
    EXPECT_EQ(down().messageLabel().text(), "No event is chosen. Tap here to pick one from the list.");
    // An ellipsis in a laid-out line would mean that the text was cut to fit; the label must show
    // the sentence whole.
    for (const auto& line : down().messageLabel().displayLayout().block.lines)
        EXPECT_EQ(line.find("\u2026"), std::string::npos) << line;
    snapshot("date-counter-no-event");
    // As it says, a tap there shows the list.
    host->tap(&down().messageLabel());
    // The tap starts the same kind of flip as the button does, so it needs the same wait.
    run(1.2);
    EXPECT_TRUE(page().isListShown());
    page().onFlipView();
    run(1.2);

    // The count-up counter, never given an event.
    page().segmentedControl()->setSelectedSegmentIndex(1);
    // No count-up file was written, so this list is empty and there is no first event to fall back
    // on.
    page().onSegmentAction();
    run(0.5);
    EXPECT_FALSE(up().messageLabel().isHidden());
    EXPECT_EQ(up().messageLabel().text(), "No event is chosen. Tap here to pick one from the list.");
}

// The same words in German, whole on the short screen.
TEST_F(ListTest, InGermanACounterWithoutAnEventSaysSoInGerman) {
    // Loaded before start(), so the views are built with the German texts already in place.
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/German.plist");
    writeEvents(kCounterModeDown, Array{event("A", Later(kDay))});
    // An index of -1 means that no event is chosen, even though the list holds one.
    writeSettings(Dictionary{{kCurIndexCountdownKey, -1}});
    start();
    EXPECT_FALSE(down().messageLabel().isHidden());
    EXPECT_EQ(down().messageLabel().text(), "Kein Ereignis gew\u00e4hlt. Hier tippen, um eines aus der Liste zu w\u00e4hlen.");
    for (const auto& line : down().messageLabel().displayLayout().block.lines)
        EXPECT_EQ(line.find("\u2026"), std::string::npos) << line;
    snapshot("date-counter-no-event-de");
}

// The add button sits over the list's lower right corner: scrolled to its
// end, the list leaves the last row's breakdown whole above the button.
TEST_F(ListTest, TheLastRowsBreakdownEndsAboveTheAddButton) {
    Array events;
    // The dates rise with i, so row 7 is the last after sorting. Its breakdown is eight times the
    // span, 8 days and 16:24:32.
    for (int i = 0; i < 8; ++i) events.append(event("Event " + std::to_string(i), Later((i + 1) * kSpan)));
    writeEvents(kCounterModeDown, events);
    start();
    openList();
    ASSERT_FALSE(list().addButton().isHidden());
    // Drag the list up as a finger does, twice, to its end.
    const ui::Rect table = list().tableView().convertRect(list().tableView().bounds(), nullptr);
    for (int i = 0; i < 3; ++i) {
        host->drag(ui::Point(table.x() + 100, table.maxY() - 20), ui::Point(table.x() + 100, table.y() + 20), 0.3);
        // Lets the scrolling settle before the next drag or the measuring.
        run(2);
    }
    ui::TableViewCell* last = list().tableView().cellForRowAtIndexPath(ui::IndexPath::forRow(7, 0));
    ASSERT_TRUE(last);
    // The row's view is looked up by its tag inside the cell. The cast gives null for a view of
    // another class, which the assertion catches before it is used.
    auto* item = dynamic_cast<UIItemEventView*>(last->contentView()->viewWithTag(kEventViewTag));
    ASSERT_TRUE(item);
    const ui::Rect detail = item->detailLabel().convertRect(item->detailLabel().bounds(), nullptr);
    const ui::Rect button = list().addButton().convertRect(list().addButton().bounds(), nullptr);
    // The vertical axis points down, so a lower edge no greater than the button's top means the
    // text ends above it.
    EXPECT_LE(detail.maxY(), button.y()) << item->detailLabel().text();
    EXPECT_LE(detail.maxY(), table.maxY());
}

// While the list is edited each row makes room for its delete control, and
// its texts stay whole and on the screen.
TEST_F(ListTest, EditingKeepsEveryRowAndItsBreakdownOnTheScreen) {
    // 41 days and 18,077 seconds read as 41 days, 05 hours, 01 min, 17 secs, a long line for a row
    // that has just been narrowed.
    writeEvents(kCounterModeDown, Array{event("Summer holidays", Later(41 * kDay + 5 * 3600 + 77)),
                                        event("Dentist", Later(26 * 3600 + 51))});
    start();
    openList();
    list().onEdit();
    // Waits for the rows to take their editing layout; measured earlier, they could still be on
    // the move.
    run(0.6);
    const double screenWidth = host->window().bounds().width();
    const auto cells = list().tableView().visibleCells();
    ASSERT_EQ(cells.size(), 2u);
    for (ui::TableViewCell* cell : cells) {
        auto* item = dynamic_cast<UIItemEventView*>(cell->contentView()->viewWithTag(kEventViewTag));
        ASSERT_TRUE(item);
        const ui::Rect row = item->convertRect(item->bounds(), nullptr);
        const ui::Rect content = cell->contentView()->convertRect(cell->contentView()->bounds(), nullptr);
        EXPECT_GE(row.x(), content.x()) << item->detailLabel().text();
        EXPECT_LE(row.maxX(), content.maxX()) << item->detailLabel().text();
        // Lying inside the content view is not enough, because that view could itself reach past
        // the edge of the screen.
        EXPECT_LE(row.maxX(), screenWidth) << item->detailLabel().text();
        for (const auto& line : item->detailLabel().displayLayout().block.lines)
            EXPECT_EQ(line.find("\u2026"), std::string::npos) << line;
    }
    snapshot("date-list-editing");
    list().onEdit();
}

TEST_F(ListTest, AnUndatedEventOpensTheEditorAndADatedOneIsShown) {
    // "Open" is made without a sound, so the default found after it has been opened must have been
    // filled in by the list.
    writeEvents(kCounterModeDown, Array{event("Dated", Later(kDay)), event("Open", std::nullopt, nullptr)});
    start();
    openList();
    // An undated event cannot be counted, so choosing it leads to the editor, where a date can be
    // given, and not back to the counter.
    list().didSelectRowAtIndexPath(list().tableView(), ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(list().editor());
    EXPECT_EQ(list().editor()->title(), "Edit Event");
    // The list fills in the default sound of the event it opens.
    EXPECT_EQ(down().m_pArrEvent().at(1).asDictionary()->getString(kEventSoundKey), "alarm-01.aiff");
    list().editor()->onCancel();
    // Lets the editor go away before the next row is chosen.
    run(0.5);
    list().didSelectRowAtIndexPath(list().tableView(), ui::IndexPath::forRow(0, 0));
    run(1.2);
    EXPECT_FALSE(page().isListShown());
    EXPECT_EQ(down().nameLabel().text(), "Dated");
}

TEST_F(ListTest, AnAddedEarlierEventKeepsTheShownEventAndAnEditedDateCounts) {
    writeEvents(kCounterModeDown, Array{event("A", Later(kDay)), event("B", Later(2 * kDay)), event("C", Later(3 * kDay))});
    writeSettings(Dictionary{{kCurIndexCountdownKey, 1}});
    start();
    ASSERT_EQ(down().nameLabel().text(), "B");
    openList();
    PostCounter moves(kNotifyMoveCurEvent), rebuilds(kNotifyCreateNotification);
    // The same onClickDone ends both adding and editing; the call before it decides which. Here it
    // makes the next event a new one.
    list().onAddNewEvent();
    list().onClickDone(event("Earlier", Later(kDay / 2)));
    ASSERT_EQ(moves.infos.size(), 1u);
    // "Earlier" is due in half a day and goes in at index 0, so the shown "B" moves from 1 to 2.
    // Without the post the counter would keep 1 and show "A".
    EXPECT_EQ(moves.infos[0].getInt(kIdxEventKey), 2);
    EXPECT_EQ(rebuilds.count, 1);
    page().onFlipView();
    run(1.2);
    EXPECT_EQ(down().nameLabel().text(), "B");
    // Two days ahead of the start, less the 2.6 s the flips took.
    EXPECT_EQ(down().secondLabel().text(), "172,797");

    // B edited to five days ahead: it moves to the end and is counted anew.
    openList();
    // In editing mode a tap on a dated row opens it for change instead of showing it on the
    // counter.
    list().onEdit();
    list().didSelectRowAtIndexPath(list().tableView(), ui::IndexPath::forRow(2, 0));
    list().onClickDone(event("B", Later(5 * kDay)));
    list().onEdit();
    // The list was Earlier, A, B, C. At five days "B" comes after "C" at three, so it moves from 2
    // to 3 and the counter's index has to follow.
    EXPECT_EQ(down().m_iCurEvent, 3);
    page().onFlipView();
    run(1.2);
    EXPECT_EQ(down().nameLabel().text(), "B");
    // Five days ahead of the start, a few seconds gone: 4 days and 23 hours.
    EXPECT_EQ(down().hourLabel().text(), "119");
}

// ---------------------------------------------------------------- the editor

class EditorTest : public CounterTest {
protected:
    // Builds the editor by itself, without the list, and takes the list's place as its delegate.
    // The view is requested before refreshLayout, so the fields exist when they are filled.
    void SetUp() override {
        CounterTest::SetUp();
        start();
        editor = std::make_shared<UIAddEditCounterViewController>();
        editor->delegate = &results;
        editor->view();
        editor->refreshLayout();
    }
    // Keeps the finished events instead of storing them. An empty record shows that a check turned
    // the input down.
    struct Results : AddEditCounterDelegate {
        std::vector<Dictionary> done;
        void onClickDone(const Dictionary& e) override { done.push_back(e); }
        void closeView() override {}
    } results;
    std::string lastAlert() const { return alerts->shown().empty() ? "" : alerts->shown().back().message; }
    // Declared after results, so this reference is let go before the delegate it points to is
    // destroyed.
    std::shared_ptr<UIAddEditCounterViewController> editor;
};

TEST_F(EditorTest, ChecksComeInOrderAndAnEventWithoutTimeStartsAtMidnight) {
    // The second argument tells which half is being given: 0 for the date, 1 for the time of day.
    // The date is set here already, so the complaint about the missing name shows that the name is
    // checked first.
    editor->updateInfoDate(berlin(2024, 6, 1, 15, 0), 0);
    editor->onClickDone();
    EXPECT_EQ(lastAlert(), "Please input name for event");
    EXPECT_EQ(alerts->shown().back().title, "Error");
    editor->nameField()->setText("Trip");
    // Starting afresh drops the date given above, and the name is then put in again, so only the
    // date is missing at the next check.
    editor->refreshLayout();
    editor->nameField()->setText("Trip");
    editor->onClickDone();
    EXPECT_EQ(lastAlert(), "Please specify Date for event");
    editor->updateInfoDate(now(), 0);
    // Today's date with a time one minute back: the two halves are joined before the result is
    // compared with now.
    editor->updateInfoDate(Date{kNow - 60}, 1);
    editor->onClickDone();
    EXPECT_EQ(lastAlert(), "This event is passed!");
    EXPECT_TRUE(results.done.empty());

    editor->refreshLayout();
    editor->nameField()->setText("Trip");
    editor->updateInfoDate(berlin(2024, 6, 1, 15, 0), 0);
    editor->onClickDone();
    ASSERT_EQ(results.done.size(), 1u);
    // The 15:00 in the date given is ignored; with no time chosen the event falls on 00:00 in
    // Berlin.
    EXPECT_EQ(results.done[0].get(kEventTimeKey), foundation::Value(berlin(2024, 6, 1)));
    // No sound was chosen, so the key is left out altogether, while the background is written with
    // its default of 0.
    EXPECT_FALSE(results.done[0].contains(kEventSoundKey));
    EXPECT_EQ(results.done[0].getInt(kEventBackgroundKey, -1), 0);

    // Counting up turns the rule round: a time one hour ahead is refused, where counting down
    // refused one in the past.
    editor->m_iMode = kCounterModeUp;
    editor->updateInfoDate(now(), 0);
    editor->updateInfoDate(Date{kNow + 3600}, 1);
    editor->onClickDone();
    EXPECT_EQ(lastAlert(), "This event is in future, counting up is disable");
}

TEST_F(EditorTest, TheDateRowOffersOnlyDatesTheModeCanCount) {
    // Row 1 is the date row. Counting down, the picker starts at now; counting up, it ends there,
    // so a date that the final check would refuse is not offered in the first place.
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(1, 0));
    EXPECT_FALSE(editor->picker()->isHidden());
    EXPECT_EQ(editor->picker()->datePicker().minimumDate(), now());
    editor->m_iMode = kCounterModeUp;
    // Chosen again after the change of mode, since the limits are set when the row is chosen.
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(editor->picker()->datePicker().maximumDate(), now());
    // Moving to a row that needs no picker has to put it away.
    editor->didSelectRowAtIndexPath(*editor->tableView(), ui::IndexPath::forRow(3, 0));
    EXPECT_TRUE(editor->picker()->isHidden());
}

// ---------------------------------------------------------------- the chooser

class ChooserTest : public DateModuleTest {
protected:
    void SetUp() override {
        DateModuleTest::SetUp();
        // Real alarm files are copied under new names, out of alphabetical order, so a sorted list
        // must come from the chooser. The name with a leading dot and the subfolder made below
        // must not appear in it.
        const auto bundle = std::filesystem::path(ResourcePath) / kAlarmSoundFolder;
        for (auto [from, to] : {std::pair{"bell.aiff", "beta.aiff"}, {"chimes.aiff", "Alpha.aiff"},
                                {"marimba.aiff", "gamma.aiff"}, {"bell.aiff", ".hidden.aiff"}})
            ASSERT_TRUE(foundation::copyItem(bundle / from, folder.path() / to));
        std::filesystem::create_directories(folder.path() / "sub");
        start();
    }
    // Records each name it is told, so a tap that was never heard can still be seen to have been
    // reported.
    struct Chosen : selectSoundViewDelegate {
        std::vector<std::string> names;
        void didSelectSoundwithName(const std::string& name) override { names.push_back(name); }
    } chosen;
    foundation::TemporaryFolder folder{"zorvex-sounds"};
};

TEST_F(ChooserTest, ListsTheFolderSortedAndPlaysOnlyTheLastTap) {
    auto chooser = std::make_shared<UISelectSoundViewController>();
    chooser->delegate = &chosen;
    chooser->view();
    chooser->loadSoundNamesFromPath(folder.path().string());
    EXPECT_EQ(chooser->sounds(), (std::vector<std::string>{"Alpha.aiff", "beta.aiff", "gamma.aiff"}));
    EXPECT_EQ(chooser->title(), "Alarm Sound");
    chooser->updateIndexSoundWithName("beta.aiff");
    ui::TableView& table = *chooser->tableView();
    auto row = chooser->cellForRowAtIndexPath(table, ui::IndexPath::forRow(1, 0));
    // The row shows the name without its extension, while the delegate and the lookup use the full
    // file name.
    EXPECT_EQ(row->textLabel()->text(), "beta");
    EXPECT_EQ(row->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    // A name that is not in the folder clears the earlier choice instead of leaving "beta" ticked.
    chooser->updateIndexSoundWithName("missing.aiff");
    EXPECT_EQ(chooser->selectedSound(), -1);

    chooser->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 0));
    host->advance(0.1);
    chooser->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(2, 0));
    // The delegate hears of both taps at once; only the playing is put off.
    EXPECT_EQ(chosen.names, (std::vector<std::string>{"Alpha.aiff", "gamma.aiff"}));
    host->advance(0.15);
    // A quarter of a second has passed since the first tap. The second sound starts within that
    // time of its own tap, so the first would have played by now had the later tap not cancelled
    // it.
    EXPECT_TRUE(plays().empty());
    host->advance(0.1);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_NE(plays()[0].source.find("gamma.aiff"), std::string::npos);
    EXPECT_EQ(plays()[0].loops, 1);
    EXPECT_EQ(chooser->cellForRowAtIndexPath(table, ui::IndexPath::forRow(2, 0))->accessoryType(),
              ui::TableViewCellAccessoryType::Checkmark);
}

TEST_F(ChooserTest, TheBundleFolderHoldsTheAlarms) {
    const auto names = ListSoundFiles(ResourcePath + "/" + kAlarmSoundFolder);
    EXPECT_GE(names.size(), 6u);
    // The list fills in this sound for an event that has none, so it must be among the files.
    EXPECT_NE(std::find(names.begin(), names.end(), "alarm-01.aiff"), names.end());
}

// ---------------------------------------------------------------- the scheduler

TEST_F(CounterTest, SchedulerCountsWithoutRaisingTheBadgeAndCancelsTheFirstMatch) {
    start();
    auto& centre = services::LocalNotificationCenter::shared();
    LocalNotificationScheduler& scheduler = *LocalNotificationScheduler::sharedInstance();
    // The scheduler is shared, so a count left by an earlier test has to be cleared before this
    // one counts.
    scheduler.clearBadgeCount();
    // Seven is unlike the three notifications to come, so a scheduler that wrote its own count to
    // the icon would be noticed.
    centre.setApplicationIconBadgeNumber(7);
    scheduler.scheduleNotificationOn(Later(60), "one", "", "alarm-01.aiff", "", Dictionary{{"index", 2}});
    scheduler.scheduleNotificationOn(Later(70), "two", "", "", "", Dictionary{{"index", 2}});
    scheduler.scheduleNotificationOn(Later(80), "three", "", "", "", Dictionary{{"index", 3}});
    EXPECT_EQ(scheduler.badgeCount(), 3);
    EXPECT_EQ(centre.applicationIconBadgeNumber(), 7);
    EXPECT_EQ(scheduled()[0].soundName, "ClockTimerRes/sound/alarm-01.aiff");
    // An empty sound name means the system's default sound, not silence and not a bare folder
    // path.
    EXPECT_EQ(scheduled()[1].soundName, services::kDefaultNotificationSoundName);
    // The ID is given as text and matched against the integer in the payload. "one" and "two" both
    // carry 2, and only the first of them is cancelled.
    LocalNotificationScheduler::cancelLocalNotificationWithID("2");
    ASSERT_EQ(scheduled().size(), 2u);
    EXPECT_EQ(scheduled()[0].alertBody, "two");
    scheduler.decreaseBadgeCountBy(1);
    EXPECT_EQ(scheduler.badgeCount(), 0);
    EXPECT_EQ(centre.applicationIconBadgeNumber(), 0);
}

TEST_F(CounterTest, OnlyAnIntegerIndexReachesTheTimers) {
    Array list;
    for (const char* name : {"Tea", "Eggs"})
        list.append(Dictionary{{kTimerNameKey, name}, {kTimerMinuteKey, 5}, {kTimerRunningKey, true}, {kTimerRemainingKey, 200}});
    // The timers are read from this file, so it has to be written before the module starts and the
    // timer view is made.
    ASSERT_TRUE(foundation::writePropertyList(CountdownFilePath(), Dictionary{{kTimerListKey, list}}));
    start();
    auto timers = std::make_shared<UITimerViewController>();
    // Put in place by hand, because the scheduler's message reaches the timers through the page
    // that holds this pointer.
    controller->m_pMoreDateCalcViewCtrl->m_pTimerViewCtrl = timers;
    auto& centre = services::LocalNotificationCenter::shared();
    // Four payloads: an event's, which has no index, one with the index as text, an empty one, and
    // one with a true integer. A missing index must not be taken for 0, or "Tea" would be stopped.
    const Dictionary infos[] = {Dictionary{{"IndexEventCount", "20581"}, {kEventSoundKey, "alarm-01.aiff"}},
                                Dictionary{{"index", "1"}}, Dictionary{}, Dictionary{{"index", 1}}};
    for (const auto& info : infos) {
        // Set again in each round, so that each payload is shown to clear the badge, including
        // those that reach no timer.
        centre.setApplicationIconBadgeNumber(2);
        services::LocalNotification n;
        n.userInfo = info;
        LocalNotificationScheduler::sharedInstance()->handleReceivedNotification(n);
        EXPECT_EQ(centre.applicationIconBadgeNumber(), 0);
    }
    // Timer 0 runs on untouched, while timer 1, named by the integer, is stopped and its remaining
    // 200 seconds are set to zero.
    EXPECT_TRUE(timers->timers().at(0)->getBool(kTimerRunningKey));
    EXPECT_FALSE(timers->timers().at(1)->getBool(kTimerRunningKey));
    EXPECT_EQ(timers->timers().at(1)->getInt(kTimerRemainingKey), 0);
}

}  // namespace
