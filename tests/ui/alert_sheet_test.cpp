// Alerts and action sheets: button numbering, delegate calls, lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/window.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;
using Titles = std::vector<std::string>;

// Writes the callbacks of alerts and sheets into one list as "event tag:index" strings, so a test
// compares the whole sequence, order included, in one check. Only the alert's willDismiss is
// overridden here; a sheet's is not, so a sheet leaves "clicked" and "didDismiss" entries and
// nothing between them.
class AlertLog : public AlertViewDelegate, public ActionSheetDelegate {
public:
    Log log;
    void clickedButtonAtIndex(AlertView& a, int i) override { note("clicked", a.tag(), i); }
    void willDismissWithButtonIndex(AlertView& a, int i) override { note("willDismiss", a.tag(), i); }
    void didDismissWithButtonIndex(AlertView& a, int i) override { note("didDismiss", a.tag(), i); }
    // The sheet's willDismiss is the base's, kept in view beside the alert's.
    using ActionSheetDelegate::willDismissWithButtonIndex;
    void clickedButtonAtIndex(ActionSheet& s, int i) override { note("clicked", s.tag(), i); }
    void didDismissWithButtonIndex(ActionSheet& s, int i) override { note("didDismiss", s.tag(), i); }

private:
    // Button 0 of an alert with tag 7 gives "clicked 7:0". A view whose tag was not set reports 0,
    // as the tests below expect.
    void note(const std::string& what, int tag, int index) {
        log.push_back(what + " " + std::to_string(tag) + ":" + std::to_string(index));
    }
};

// Members are destroyed in reverse order, so the delegate, declared first, outlives the host and
// any alert still held by the host's window.
class AlertTest : public ::testing::Test {
protected:
    AlertLog delegate;
    host::HeadlessHost host;
    std::shared_ptr<View> screen = std::make_shared<View>(Rect(0, 0, 320, 480));
    // The screen lies beneath whatever is shown later, so a hit test at a point on it tells
    // whether touches get through.
    void SetUp() override { host.window().addSubview(screen); }
};

// A cancel title takes index 0 and pushes the others to start at 1. Without one there is no cancel
// button, so its index is -1 and the others start at 0. The last row has no other titles at
// construction, yet the first other index is still 1.
TEST_F(AlertTest, CancelIsButtonZeroAndTheOthersFollow) {
    struct Case {
        std::optional<std::string> cancel;
        Titles others;
        Titles added;
        Titles expected;
        int cancelIndex;
        int firstOther;
    } cases[] = {
        {"Cancel", {"OK"}, {}, {"Cancel", "OK"}, 0, 1},
        {"Remind me later", {"Go to [Settings]", "Don't show this again"}, {},
         {"Remind me later", "Go to [Settings]", "Don't show this again"}, 0, 1},
        {std::nullopt, {"A", "B"}, {"C"}, {"A", "B", "C"}, -1, 0},
        {"Cannel", {}, {"Yes"}, {"Cannel", "Yes"}, 0, 1},
    };
    for (const Case& c : cases) {
        // The alert can live on the stack because it is never shown here; tests that show one hold
        // it in a shared_ptr.
        AlertView alert("t", "m", nullptr, c.cancel, c.others);
        // Titles added later go to the end: {"A", "B"} followed by "C" puts "C" at index 2.
        for (auto& t : c.added) alert.addButtonWithTitle(t);
        Titles got;
        for (int i = 0; i < alert.numberOfButtons(); ++i) got.push_back(alert.buttonTitleAtIndex(i));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(alert.cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(alert.firstOtherButtonIndex(), c.firstOther);
        // An index past the last button gives an empty string and no failure.
        EXPECT_EQ(alert.buttonTitleAtIndex(99), "");
    }
}

// The test's only strong reference ends with the inner block, so from there on whatever keeps the
// alert alive was set up by show(). The weak pointer observes that without adding an owner.
TEST_F(AlertTest, AShownAlertKeepsItselfAliveAndDoesNotBlock) {
    std::weak_ptr<View> watch;
    Log order;
    {
        auto alert = std::make_shared<AlertView>("Update languages pack", "Your languages pack has been updated.",
                                                 &delegate, "Ok");
        // A tag other than the default 0 shows that the log entries really carry this alert's tag.
        alert->setTag(7);
        watch = alert;
        alert->show();
        // No button has been pressed by now, so reaching this line means show() came back while
        // the alert was still up.
        order.push_back("show returned");
    }
    // This ends the appearance animation only; the alert stays until a button is pressed.
    host.finishAnimations();
    // Checked first because an expired pointer locks to null, and a null visibleAlert() would then
    // compare equal to it two checks further down.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(order, (Log{"show returned"}));
    EXPECT_TRUE(delegate.log.empty());
    ASSERT_EQ(AlertView::visibleAlert(), watch.lock().get());
    // The screen below takes no touches while it shows.
    EXPECT_NE(host.window().hitTest({5, 5}), screen.get());
    // The press reports the click and willDismiss before it returns. didDismiss has to wait for
    // the closing animation, which is why the log is compared once before and once after
    // finishAnimations().
    ASSERT_TRUE(AlertView::visibleAlert()->pressButtonAtIndex(0));
    EXPECT_EQ(delegate.log, (Log{"clicked 7:0", "willDismiss 7:0"}));
    host.finishAnimations();
    EXPECT_EQ(delegate.log, (Log{"clicked 7:0", "willDismiss 7:0", "didDismiss 7:0"}));
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
    // With the dismissal complete the last owner lets go, so a shown alert needs no cleanup by its
    // caller.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(host.window().hitTest({5, 5}), screen.get());
}

// Goes through the button's view and not through pressButtonAtIndex(), and must leave the same
// three entries in the same order.
TEST_F(AlertTest, TappingAButtonViewDoesWhatPressingDoes) {
    auto alert = std::make_shared<AlertView>("Title", "Message", &delegate, "No", Titles{"Yes"});
    alert->show();
    // Lets the alert settle before its button frames are read and one of them is tapped.
    host.finishAnimations();
    // Two buttons sit side by side, cancel on the left.
    Rect no = alert->buttonView(0)->frame(), yes = alert->buttonView(1)->frame();
    EXPECT_EQ(no.y(), yes.y());
    EXPECT_LT(no.x(), yes.x());
    host.tap(alert->buttonView(1));
    host.finishAnimations();
    EXPECT_EQ(delegate.log, (Log{"clicked 0:1", "willDismiss 0:1", "didDismiss 0:1"}));
}

// Position and index part ways here: three buttons stand one below the other in the order 1, 2, 0
// from the top, while cancel keeps index 0 for every call that takes an index.
TEST_F(AlertTest, StackedButtonsPutCancelLast) {
    auto alert = std::make_shared<AlertView>("Modules Setting", "…", nullptr, "Remind me later",
                                             Titles{"Go to [Settings]", "Don't show this again"});
    alert->show();
    host.finishAnimations();
    double y0 = alert->buttonView(0)->frame().y(), y1 = alert->buttonView(1)->frame().y(),
           y2 = alert->buttonView(2)->frame().y();
    EXPECT_LT(y1, y2);
    EXPECT_GT(y0, y2);
}

// The block and the delegate exclude each other: setting the block clears the delegate given to
// the constructor, so the log stays empty through the whole test.
TEST_F(AlertTest, ACompletionBlockRunsOnceInsteadOfTheDelegate) {
    int runs = 0, index = -1;
    auto alert = std::make_shared<AlertView>("Modules Setting", "…", &delegate, "Remind me later",
                                             Titles{"Go to [Settings]", "Don't show this again"});
    // The block captures locals by reference, so it must not run after this test returns.
    alert->setCompletionBlock([&](int i) {
        ++runs;
        index = i;
    });
    EXPECT_EQ(alert->delegate(), nullptr);
    alert->show();
    alert->pressButtonAtIndex(2);
    host.finishAnimations();
    // Counting the runs catches a block called at both the press and the end of the dismissal; a
    // plain flag would hide the second call.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(delegate.log.empty());
    // The block is dropped after its run, so an alert that its owner keeps does not hold on to the
    // captures.
    EXPECT_FALSE(alert->hasCompletionBlock());
    // Shown and dismissed again: the block is gone, nothing more happens.
    alert->show();
    // Without animation the dismissal is complete on return, so the count can be checked with no
    // turn of the clock.
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(runs, 1);
}

// A dismissal from code still reports willDismiss and didDismiss, but no "clicked", since no
// button was pressed. Both entries are there on return because the animation is off.
TEST_F(AlertTest, DismissingFromCodeSkipsTheClick) {
    auto alert = std::make_shared<AlertView>("A", "", &delegate, "Cancel");
    alert->show();
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(delegate.log, (Log{"willDismiss 0:0", "didDismiss 0:0"}));
    EXPECT_FALSE(alert->isVisible());
}

// The alert gets a plain pointer and does not own its delegate. The delegate lives in a unique_ptr
// here so that it can be destroyed while the alert is up; the alert must then answer null for it.
TEST_F(AlertTest, ADelegateThatGoesAwayIsForgotten) {
    auto gone = std::make_unique<AlertLog>();
    auto alert = std::make_shared<AlertView>("A", "", gone.get(), "Cancel");
    alert->show();
    gone.reset();
    EXPECT_EQ(alert->delegate(), nullptr);
    // The press still counts as accepted: the button exists, and the dismissal goes ahead with
    // nobody to tell.
    EXPECT_TRUE(alert->pressButtonAtIndex(0));  // no call into freed memory
    host.finishAnimations();
}

// Alerts stack: visibleAlert() names the one shown last, and once that is dismissed the one
// beneath becomes the visible one again.
TEST_F(AlertTest, ASecondAlertCoversTheFirstUntilDismissed) {
    auto first = std::make_shared<AlertView>("First", "", nullptr, "OK");
    auto second = std::make_shared<AlertView>("Second", "", nullptr, "OK");
    first->show();
    second->show();
    EXPECT_EQ(AlertView::visibleAlert(), second.get());
    second->pressButtonAtIndex(0);
    host.finishAnimations();
    EXPECT_EQ(AlertView::visibleAlert(), first.get());
    // Being the visible alert is not enough: the view that holds the first alert must not be left
    // hidden after the second has gone.
    EXPECT_FALSE(first->superview()->isHidden());
    // The alert has a single button, so index 5 is refused with false and the alert stays up; the
    // valid press that follows still has something to dismiss.
    EXPECT_FALSE(first->pressButtonAtIndex(5));
    first->pressButtonAtIndex(0);
    host.finishAnimations();
    EXPECT_EQ(AlertView::visibleAlert(), nullptr);
}

// Making a second window key takes that role from the host's window, and destroying it leaves no
// key window at all; the role does not fall back by itself.
TEST_F(AlertTest, WithoutAKeyWindowNothingShows) {
    auto other = std::make_shared<Window>();
    other->makeKeyAndVisible();
    other.reset();  // no key window now
    ASSERT_EQ(Window::keyWindow(), nullptr);
    auto alert = std::make_shared<AlertView>("A", "", &delegate, "OK");
    alert->show();
    // With no window to go into, show() leaves the alert invisible, a press is refused, and the
    // delegate hears nothing.
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(alert->pressButtonAtIndex(0));
    EXPECT_TRUE(delegate.log.empty());
    // The key window is static state, so the host's window is made key again before the test ends.
    host.window().makeKeyAndVisible();
}

// ---------------------------------------------------------------- sheets

TEST_F(AlertTest, SheetButtonsAreNumberedAsMade) {
    // The constructor numbers the destructive button first, then the others, then cancel, unlike
    // an alert, where cancel comes first. "Remove", "Edit", "Move", "Cancel" get 0 to 3, so cancel
    // is 3 and destructive is 0. Without a destructive title its index is -1.
    struct Case {
        std::optional<std::string> cancel, destructive;
        Titles others, added;
        Titles expected;
        int cancelIndex, destructiveIndex;
    } cases[] = {
        {"Cancel", std::nullopt, {"Tell Friend", "Facebook"}, {}, {"Tell Friend", "Facebook", "Cancel"}, 2, -1},
        {"No", std::nullopt, {"Yes"}, {}, {"Yes", "No"}, 1, -1},
        {"Cancel", std::nullopt, {}, {"Atomic mass", "Melting point"}, {"Cancel", "Atomic mass", "Melting point"}, 0, -1},
        {"Cancel", "Remove", {"Edit", "Move"}, {}, {"Remove", "Edit", "Move", "Cancel"}, 3, 0},
    };
    for (const Case& c : cases) {
        ActionSheet sheet("", nullptr, c.cancel, c.destructive, c.others);
        // Later titles go after cancel, so a sheet made with cancel alone keeps it at 0 and the
        // additions follow from 1. Callers have to ask cancelButtonIndex() and cannot assume the
        // first or the last button.
        for (auto& t : c.added) sheet.addButtonWithTitle(t);
        Titles got;
        for (int i = 0; i < sheet.numberOfButtons(); ++i) got.push_back(sheet.buttonTitleAtIndex(i));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(sheet.cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(sheet.destructiveButtonIndex(), c.destructiveIndex);
    }
}

// Cancel is made first and gets index 0, and the two properties get 1 and 2, yet cancel is drawn
// at the bottom. The index reported is the number of the button, not its place from the top.
TEST_F(AlertTest, ASheetShowsCancelAtTheBottomAndReportsTheIndex) {
    auto sheet = std::make_shared<ActionSheet>("Copy H Hydrogen (1)", &delegate, "Cancel", std::nullopt);
    sheet->addButtonWithTitle("Atomic mass: 1.008");
    sheet->addButtonWithTitle("Melting point: -259.1");
    sheet->setTag(0);
    sheet->showInView(*screen);
    host.finishAnimations();
    ASSERT_EQ(ActionSheet::visibleSheet(), sheet.get());
    EXPECT_GT(sheet->buttonView(0)->frame().y(), sheet->buttonView(2)->frame().y());
    // The sheet rests on the bottom edge of the screen, which is 480 high.
    EXPECT_EQ(sheet->frame().maxY(), 480);
    host.tap(sheet->buttonView(2));
    host.finishAnimations();
    EXPECT_EQ(delegate.log, (Log{"clicked 0:2", "didDismiss 0:2"}));
    EXPECT_EQ(ActionSheet::visibleSheet(), nullptr);
}

// The view given to showInView() is in no window, so the sheet has nowhere to appear: it stays
// invisible, refuses the press and calls no delegate.
TEST_F(AlertTest, ASheetShownInAViewOutsideAWindowDoesNothing) {
    auto sheet = std::make_shared<ActionSheet>("", &delegate, "Cancel", std::nullopt);
    View loose(Rect(0, 0, 10, 10));
    sheet->showInView(loose);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(sheet->pressButtonAtIndex(0));
    EXPECT_TRUE(delegate.log.empty());
}

// A sheet with more choices than fit one under the other stays inside its
// window in both orientations: every button (and the title) can be reached,
// none overlaps another, and cancel stays at the bottom. With more choices
// than fit even at the smallest size, the choices scroll: each is reached by
// dragging the list, as a user would, and then takes the tap.
TEST(ActionSheetFit, ManyButtonsStayInsideTheWindowInBothOrientations) {
    for (const auto orientation : {InterfaceOrientation::Portrait, InterfaceOrientation::Landscape}) {
        // The counts run from a few choices to far more than one screen holds, so both the layout
        // that fits and the one that scrolls are covered.
        for (const int choices : {3, 7, 9, 12, 16, 30}) {
            host::HeadlessOptions options;
            options.orientation = orientation;
            // A new host for each combination, as the orientation is among the options given at
            // construction.
            host::HeadlessHost host(options);
            const Rect window = host.window().bounds();
            auto screen = std::make_shared<View>(window);
            host.window().addSubview(screen);
            AlertLog delegate;
            auto sheet = std::make_shared<ActionSheet>("Copy Fe (Iron)", &delegate, "Cancel", std::nullopt);
            for (int i = 0; i < choices; ++i) sheet->addButtonWithTitle("Property " + std::to_string(i) + ": 7.874");
            sheet->showInView(*screen);
            host.finishAnimations();
            // Names the combination in the failure messages, since all twelve go through the same
            // checks.
            const std::string what = std::to_string(choices) + " choices in " + std::to_string(int(window.width())) +
                                     "x" + std::to_string(int(window.height()));
            const Rect shown = sheet->frame();
            EXPECT_GE(shown.y(), 0) << what;
            EXPECT_LE(shown.maxY(), window.height()) << what;
            View& cancelButton = *sheet->buttonView(sheet->cancelButtonIndex());
            // Turns a view's bounds into window coordinates, the ones that hitTest(), drag() and
            // tap() work with here.
            const auto onScreen = [](const View& v) { return v.convertRect(v.bounds(), nullptr); };
            // Whether the whole button shows where its holder lets it show,
            // and a finger on its middle lands on it.
            const auto reachable = [&](View& button) {
                const Rect f = onScreen(button);
                const Rect holder = onScreen(*button.superview());
                // The hit test must return this very button, so one that lies within its holder
                // but is covered by another view does not count.
                return f.y() >= holder.y() && f.maxY() <= holder.maxY() &&
                       host.window().hitTest(Point(f.midX(), f.midY())) == &button;
            };
            // Drags the middle of the holder until the button can be reached. A button below the
            // middle needs the list to move up: step is -40 and the finger goes from y + 20 to y -
            // 20. The limit of 60 drags turns a button that never comes into view into a failure
            // and not an endless loop.
            const auto reach = [&](View& button) {
                for (int drags = 0; drags < 60 && !reachable(button); ++drags) {
                    const Rect holder = onScreen(*button.superview());
                    const double x = holder.midX(), y = holder.midY();
                    const double step = onScreen(button).midY() > y ? -40 : 40;
                    host.drag(Point(x, y - step / 2), Point(x, y + step / 2), 0.3, 10);
                    // Gives the list time to come to rest before the button's position is read
                    // again.
                    host.advance(2);
                }
                return reachable(button);
            };
            std::vector<std::pair<const View*, Rect>> placed;  // in their holders' coordinates
            for (int i = 0; i < sheet->numberOfButtons(); ++i) {
                View& button = *sheet->buttonView(i);
                ASSERT_TRUE(reach(button)) << what << " button " << i;
                const Rect f = onScreen(button);
                EXPECT_GE(f.y(), shown.y()) << what << " button " << i;
                EXPECT_LE(f.maxY(), window.height()) << what << " button " << i;
                EXPECT_LE(f.maxX(), window.width()) << what << " button " << i;
                EXPECT_GE(f.height(), 32) << what << " button " << i;
                // Reaching a button may scroll the list, which changes window coordinates between
                // rounds. Frames within the same holder do not shift that way, so overlaps are
                // checked there, and only between buttons that share a holder.
                for (const auto& [holder, other] : placed)
                    if (holder == button.superview()) {
                        EXPECT_FALSE(button.frame().intersects(other)) << what << " button " << i;
                    }
                // Cancel is compared in window coordinates, measured anew each round, because it
                // need not share a holder with the choices. It is left out of its own check, as it
                // would overlap itself.
                if (&button != &cancelButton) {
                    EXPECT_FALSE(f.intersects(onScreen(cancelButton))) << what << " button " << i;
                    EXPECT_LE(f.y(), onScreen(cancelButton).y()) << what << " button " << i;
                }
                placed.emplace_back(button.superview(), button.frame());
            }
            // The last choice, reached at the far end of the list, takes the tap.
            const int last = sheet->numberOfButtons() - 1;
            View& farthest = *sheet->buttonView(last);
            ASSERT_TRUE(reach(farthest)) << what;
            // The middle is measured after the scrolling, so the tap goes to where the button is
            // now.
            host.tap(Point(onScreen(farthest).midX(), onScreen(farthest).midY()));
            host.finishAnimations();
            EXPECT_EQ(delegate.log, (Log{"clicked 0:" + std::to_string(last), "didDismiss 0:" + std::to_string(last)}))
                << what;
        }
    }
}

}  // namespace
}  // namespace ui
