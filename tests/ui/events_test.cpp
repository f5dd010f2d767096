/*
 * Checks how touches, control events, gestures and keys travel through a headless window. Logging
 * views write their names to a shared list as calls reach them, so one comparison covers both who
 * was called and in what order. A touch goes to the deepest view under it and then up the chain,
 * unless a control takes it or a recognizer delays or cancels it. Text and keys start at the first
 * responder instead. The later tests add recognizers that compete for one drag, where the order of
 * cancelled touches and recognizer actions matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/gesture_recognizer.h"
#include "ui/view_controller.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// Logs every touch call, then passes it up the chain as views do by default.
class LoggingView : public View {
public:
    // The log is kept by reference, so it must exist before the view is made and stay alive while
    // touches can still reach it.
    LoggingView(const Rect& frame, std::string name, Log& log) : View(frame), name_(std::move(name)), log_(log) {}
    // The entry is written before the call is passed on, so a child's line comes before its
    // parent's. The count shows how many fingers came in one call.
    void touchesBegan(const TouchList& t, const Event& e) override {
        log_.push_back(name_ + " began " + std::to_string(t.size()));
        View::touchesBegan(t, e);
    }
    void touchesMoved(const TouchList& t, const Event& e) override {
        log_.push_back(name_ + " moved");
        View::touchesMoved(t, e);
    }
    void touchesEnded(const TouchList& t, const Event& e) override {
        log_.push_back(name_ + " ended");
        View::touchesEnded(t, e);
    }
    void touchesCancelled(const TouchList& t, const Event& e) override {
        log_.push_back(name_ + " cancelled");
        View::touchesCancelled(t, e);
    }

private:
    std::string name_;
    Log& log_;
};

class EventsTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    Log log;
    // The initialisers use the log, so it is declared above them. The child covers 50 to 150 on
    // both axes: (60, 60) hits it, while (300, 400) hits only the parent.
    std::shared_ptr<LoggingView> parent = std::make_shared<LoggingView>(Rect(0, 0, 320, 480), "parent", log);
    std::shared_ptr<LoggingView> child = std::make_shared<LoggingView>(Rect(50, 50, 100, 100), "child", log);

    void SetUp() override {
        host.window().addSubview(parent);
        parent->addSubview(child);
    }
};

TEST_F(EventsTest, TouchesGoToTheHitViewThenUpTheChain) {
    // Two steps give two moves, and each call appears twice, first for the child and then for the
    // parent.
    host.drag({60, 60}, {80, 80}, 0.1, 2);
    EXPECT_EQ(log, (Log{"child began 1", "parent began 1", "child moved", "parent moved", "child moved",
                        "parent moved", "child ended", "parent ended"}));
    // A touch stays with the view it began in, wherever the finger goes.
    log.clear();
    host.drag({60, 60}, {300, 400}, 0.1, 1);
    EXPECT_EQ(log.back(), "parent ended");
    // The finger lifts at (300, 400), far outside the child, yet the child still hears the end
    // first.
    EXPECT_EQ(log[log.size() - 2], "child ended");
    EXPECT_EQ(host.window().activeTouchCount(), 0u);
}

TEST_F(EventsTest, SecondFingerNeedsMultipleTouch) {
    host.window().sendTouch(0, TouchPhase::Began, {60, 60}, 0);
    host.window().sendTouch(1, TouchPhase::Began, {70, 70}, 0);
    // The second finger lands on a view that takes one touch at a time, so it is dropped: neither
    // the child nor the parent logs it.
    EXPECT_EQ(log, (Log{"child began 1", "parent began 1"}));
    // Ends the first finger, so the next two begin afresh. The log is cleared afterwards to leave
    // out the cancel entries.
    host.window().cancelAllTouches(0);
    log.clear();
    child->setMultipleTouchEnabled(true);
    // Both fingers go in one call, so the view gets a single began with two touches; sent one by
    // one they would arrive as two calls.
    host.window().sendTouches({{0, TouchPhase::Began, {60, 60}}, {1, TouchPhase::Began, {70, 70}}}, 0);
    EXPECT_EQ(log, (Log{"child began 2", "parent began 2"}));
}

TEST_F(EventsTest, InteractionLockIgnoresNewTouches) {
    host.window().beginIgnoringInteractionEvents();
    host.tap({60, 60});
    EXPECT_TRUE(log.empty());
    host.window().endIgnoringInteractionEvents();
    host.window().endIgnoringInteractionEvents();  // extra ends are harmless
    // Shows that the surplus end left no debt behind: touches pass as usual. A tap has no move, so
    // two views log a began and an ended each, four entries.
    host.tap({60, 60});
    EXPECT_EQ(log.size(), 4u);
    log.clear();
    host.window().setUserInteractionEnabled(false);
    host.tap({60, 60});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, TouchesBegunBeforeTheLockStillEnd) {
    host.touchDown({60, 60});
    // The lock stops touches that begin under it. One already under way must still end, or its
    // view would wait for an end that never comes.
    host.window().beginIgnoringInteractionEvents();
    host.touchUp({60, 60});
    EXPECT_EQ(log.back(), "parent ended");
}

// ---------------------------------------------------------------- controls

struct ControlEventsCase {
    const char* name;
    Point release;
    // The events in the order they must arrive. The last one also tells the test whether the
    // button should still be highlighted before the release.
    std::vector<unsigned> expected;
};

// A view that places its child only when laid out, as table cells place
// their icons.
class PlacesChildOnLayout : public LoggingView {
public:
    using LoggingView::LoggingView;
    // Must be set before the first layout, since layoutSubviews uses it without a check.
    std::shared_ptr<View> placed;
    void layoutSubviews() override { placed->setFrame(Rect(200, 0, 40, 40)); }
};

TEST_F(EventsTest, ATouchHitsTheLayoutStillPendingSinceTheLastFrame) {
    auto row = std::make_shared<PlacesChildOnLayout>(Rect(0, 300, 320, 40), "row", log);
    // The icon starts with an empty frame, so a touch can hit it only after the row has been laid
    // out.
    row->placed = std::make_shared<LoggingView>(Rect(0, 0, 0, 0), "icon", log);
    row->addSubview(row->placed);
    parent->addSubview(row);
    row->setNeedsLayout();
    // No frame rendered between the change and the finger.
    host.window().sendTouch(1, TouchPhase::Began, {210, 310}, 0);
    host.window().sendTouch(1, TouchPhase::Ended, {210, 310}, 0.05);
    ASSERT_FALSE(log.empty());
    // In the row, the touch is at (210, 10), inside the icon's new frame of 200 to 240 by 0 to 40.
    // Without the pending layout, the row itself would be hit and log first.
    EXPECT_EQ(log.front(), "icon began 1");
}

TEST(ControlEvents, UpInsideVersusUpOutside) {
    // Button at (100, 100) 80 x 40; the slop reaches 70 points beyond it.
    const ControlEventsCase cases[] = {
        {"inside", {150, 125}, {kControlEventTouchDown, kControlEventTouchDragInside, kControlEventTouchUpInside}},
        {"within slop", {240, 120},
         {kControlEventTouchDown, kControlEventTouchDragInside, kControlEventTouchUpInside}},
        {"outside", {300, 300},
         {kControlEventTouchDown, kControlEventTouchDragExit, kControlEventTouchDragOutside,
          kControlEventTouchUpOutside}},
    };
    for (const ControlEventsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and button for each case, so no highlight or touch carries over.
        host::HeadlessHost host;
        auto button = Button::create(ButtonType::Custom, {100, 100, 80, 40});
        host.window().addSubview(button);
        std::vector<unsigned> events;
        // The event argument does not say which control event fired, so each one gets its own
        // target, with its value captured by copy.
        for (unsigned e : {kControlEventTouchDown, kControlEventTouchDragInside, kControlEventTouchDragOutside,
                           kControlEventTouchDragEnter, kControlEventTouchDragExit, kControlEventTouchUpInside,
                           kControlEventTouchUpOutside, kControlEventTouchCancel})
            button->addTarget(&events, [&events, e](Control&, const Event*) { events.push_back(e); }, e);
        host.touchDown({140, 120});
        EXPECT_TRUE(button->isHighlighted());
        // x = 240 is 60 points past the right edge at 180, within the slop of 70, so it still
        // counts as inside. (300, 300) is 120 past it, so this one move sends both the exit and
        // the drag outside.
        host.touchMove(c.release);
        EXPECT_EQ(button->isHighlighted(), c.expected.back() == kControlEventTouchUpInside);
        host.touchUp(c.release);
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(events, c.expected);
    }
}

TEST(ControlEvents, DisabledControlSwallowsTouchesAndRemovedTargetsAreSilent) {
    host::HeadlessHost host;
    Log log;
    auto behind = std::make_shared<LoggingView>(Rect(0, 0, 320, 480), "behind", log);
    host.window().addSubview(behind);
    auto button = Button::create(ButtonType::Custom, {10, 10, 50, 50});
    // The button sits inside the logging view, so a touch it passed up the chain would show in the
    // log.
    behind->addSubview(button);
    int taps = 0;
    // The address of the counter serves as the target's identity; removeTarget below finds the
    // entry by the same address.
    button->addTarget(&taps, [&](Control&, const Event*) { ++taps; }, kControlEventTouchUpInside);
    button->setEnabled(false);
    host.tap({20, 20});
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(log.empty());  // not passed on to the view behind
    button->setEnabled(true);
    host.tap({20, 20});
    EXPECT_EQ(taps, 1);
    button->removeTarget(&taps);
    host.tap({20, 20});
    EXPECT_EQ(taps, 1);
}

TEST(ControlEvents, CancelSendsTouchCancelAndAnActionMayRemoveItsControl) {
    host::HeadlessHost host;
    auto button = Button::create(ButtonType::Custom, {10, 10, 50, 50});
    host.window().addSubview(button);
    bool cancelled = false;
    button->addTarget(nullptr, [&](Control&, const Event*) { cancelled = true; }, kControlEventTouchCancel);
    host.touchDown({20, 20});
    host.touchCancel();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(button->isHighlighted());

    // Watches the button without owning it, so the test can tell when its last owner is gone.
    std::weak_ptr<Button> weak = button;
    // Works on the control it is handed. Capturing the shared pointer instead would make the
    // button own itself, and it would never be destroyed.
    button->addTarget(nullptr, [](Control& c, const Event*) { c.removeFromSuperview(); }, kControlEventTouchUpInside);
    // From here the window's view tree keeps the button alive. The action then takes it out in the
    // middle of its own event, which must finish before the button goes.
    button.reset();
    host.tap({20, 20});
    EXPECT_TRUE(weak.expired());
}

// A controller that handles one named action sent up the responder chain.
class ActionController : public ViewController {
public:
    int handled = 0;
    // True means the action was taken; for other names it returns false, so they count as not
    // handled here.
    bool handleAction(std::string_view action, Control*) override {
        if (action != "onShowFormular") return false;
        ++handled;
        return true;
    }
};

TEST(ControlEvents, NamedActionsTravelTheResponderChain) {
    host::HeadlessHost host;
    auto controller = std::make_shared<ActionController>();
    host.window().setRootViewController(controller);
    // The panel handles no actions, so the name has to climb past it to reach the controller.
    auto panel = std::make_shared<View>(Rect(0, 0, 320, 100));
    controller->view()->addSubview(panel);
    auto button = Button::create(ButtonType::Custom, {10, 10, 50, 50});
    panel->addSubview(button);
    button->addAction("onShowFormular", kControlEventTouchUpInside);
    host.tap(button.get());
    EXPECT_EQ(controller->handled, 1);
}

// A page that takes the keys and slides out of the window stops taking
// them: the controls still on screen send their actions up their own chain
// (the menu button of a page that takes no keys, shown after it).
TEST(ControlEvents, AControllerWhoseViewLeavesTheWindowStopsBeingTheFirstResponder) {
    class KeyPage : public ViewController {
    public:
        bool canBecomeFirstResponder() const override { return true; }
    };
    host::HeadlessHost host;
    auto controller = std::make_shared<ActionController>();
    host.window().setRootViewController(controller);
    auto page = std::make_shared<KeyPage>();
    controller->view()->addSubview(page->view());
    // Stops the test here if the page never got the keys, since losing them would then prove
    // nothing.
    ASSERT_TRUE(page->becomeFirstResponder());
    page->view()->removeFromSuperview();
    EXPECT_EQ(host.window().firstResponder(), nullptr);
    auto button = Button::create(ButtonType::Custom, {10, 10, 50, 50});
    controller->view()->addSubview(button);
    button->addAction("onShowFormular", kControlEventTouchUpInside);
    host.tap(button.get());
    EXPECT_EQ(controller->handled, 1);
}

// ---------------------------------------------------------------- gestures

TEST(LongPress, CallsItsActionExactlyTwice) {
    host::HeadlessHost host;
    Log log;
    auto target = std::make_shared<LoggingView>(Rect(0, 0, 200, 200), "view", log);
    host.window().addSubview(target);
    std::vector<GestureRecognizer::State> states;
    auto press = std::make_shared<LongPressGestureRecognizer>(
        nullptr, [&](GestureRecognizer& r) { states.push_back(r.state()); });
    // The action notes the state at each call, so the list shows both how often it ran and why.
    target->addGestureRecognizer(press);

    host.touchDown({50, 50});
    // 0.49 seconds is just too short, and 0.02 more makes 0.51: the press is recognised between
    // the two.
    host.advance(0.49);
    EXPECT_TRUE(states.empty());
    host.advance(0.02);
    EXPECT_EQ(states, (std::vector{GestureRecognizer::State::Began}));
    // Recognising cancels the touch in the view.
    EXPECT_EQ(log, (Log{"view began 1", "view cancelled"}));
    // Holding on for longer adds no call; the next one comes with the release.
    host.advance(2);
    host.touchUp({50, 50});
    EXPECT_EQ(states, (std::vector{GestureRecognizer::State::Began, GestureRecognizer::State::Ended}));
    // The recognizer returns to Possible by itself, ready for the next press, and the action does
    // not hear of it.
    EXPECT_EQ(press->state(), GestureRecognizer::State::Possible);

    // A short tap or a moving finger is no long press.
    states.clear();
    host.tap({50, 50});
    // The drag lasts 0.6 seconds, long enough for a press, so only its 70 points of movement rule
    // it out.
    host.drag({50, 50}, {120, 50}, 0.6, 6);
    // Leaves time for a timer that was not stopped to fire and be noticed.
    host.advance(1);
    EXPECT_TRUE(states.empty());
    // And it works again afterwards.
    host.longPress({50, 50}, 0.7);
    EXPECT_EQ(states.size(), 2u);
}

// ---------------------------------------------------------------- keyboard

class TextSink : public View {
public:
    using View::View;
    std::string text;
    std::vector<Key> keys;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view t) override { text += t; }
    void deleteBackward() override {
        // Backspace on empty text does nothing; pop_back on an empty string is undefined
        // behaviour.
        if (!text.empty()) text.pop_back();
    }
    bool hasText() const override { return !text.empty(); }
    bool keyDown(const KeyPress& k) override {
        // Keeps only keys that arrive as key presses. In the test below Backspace comes in through
        // deleteBackward, so Return is the only one listed.
        keys.push_back(k.key);
        return true;
    }
};

TEST(FirstResponder, ReceivesTextAndKeysAndLeavesWithItsView) {
    host::HeadlessHost host;
    auto sink = std::make_shared<TextSink>(Rect(0, 0, 10, 10));
    EXPECT_FALSE(sink->becomeFirstResponder());  // not in a window
    host.window().addSubview(sink);
    EXPECT_TRUE(sink->becomeFirstResponder());
    EXPECT_TRUE(sink->isFirstResponder());
    host.typeText("12");
    host.pressKey(Key::Backspace);
    host.typeText("\u00d73");
    host.pressKey(Key::Return);
    // "12" loses its 2 to Backspace, then the multiplication sign and the 3 are added.
    EXPECT_EQ(sink->text, "1\u00d73");
    EXPECT_EQ(sink->keys, (std::vector{Key::Return}));
    sink->removeFromSuperview();
    EXPECT_EQ(host.window().firstResponder(), nullptr);
    // With no first responder the text goes nowhere, and the sink keeps what it had.
    host.typeText("x");
    EXPECT_EQ(sink->text, "1\u00d73");
}

TEST(FirstResponder, ADestroyedResponderIsForgotten) {
    host::HeadlessHost host;
    {
        // The block limits the sink's life: once out of the window, this pointer is its last
        // owner, and the view is destroyed at the closing brace.
        auto sink = std::make_shared<TextSink>(Rect(0, 0, 10, 10));
        host.window().addSubview(sink);
        sink->becomeFirstResponder();
        sink->removeFromSuperview();
    }
    // False means nobody took the text. The window must not call the destroyed view.
    EXPECT_FALSE(host.window().sendText("x"));
}

// A form that hands every key to its pad; the pad takes Return and passes the
// rest up its chain, which leads back to the form.
class PadInForm : public View {
public:
    using View::View;
    int heard = 0;
    bool keyDown(const KeyPress& k) override {
        ++heard;
        if (k.key == Key::Return) return true;
        // The default passes the key to the next responder, here the form, which would hand it
        // straight back.
        return View::keyDown(k);
    }
};

class FormHandingKeysDown : public View {
public:
    using View::View;
    // Not owned: the pad lives as the form's subview. It must be set before the first key, as
    // keyDown uses it without a check.
    PadInForm* pad = nullptr;
    int heard = 0;
    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const KeyPress& k) override {
        ++heard;
        return pad->keyDown(k);
    }
};

class EscapeCounter : public ViewController {
public:
    int escapes = 0;
    bool keyDown(const KeyPress& k) override {
        // The comma counts the key first and then returns true, so Escape stops here.
        if (k.key == Key::Escape) return ++escapes, true;
        return ViewController::keyDown(k);
    }
};

TEST(KeyPassage, AKeyPassedUpNeverComesBackDownToAViewItVisited) {
    host::HeadlessHost host;
    auto root = std::make_shared<EscapeCounter>();
    host.window().setRootViewController(root);
    auto form = std::make_shared<FormHandingKeysDown>(Rect(0, 0, 100, 100));
    auto pad = std::make_shared<PadInForm>(Rect(0, 50, 100, 50));
    form->pad = pad.get();
    form->addSubview(pad);
    root->view()->addSubview(form);
    ASSERT_TRUE(form->becomeFirstResponder());

    // Tab: the pad passes it up to the form, which hands it down again; the
    // pad already passed it, so it goes no further and nobody takes it.
    EXPECT_FALSE(host.window().sendKey(KeyPress{Key::Tab, 0}));
    // The path is form, pad, form, pad. The pad's second attempt to pass the key up is refused, so
    // both have heard it twice and the loop ends.
    EXPECT_EQ(form->heard, 2);
    EXPECT_EQ(pad->heard, 2);
    // Each new key makes its own way: Return is the pad's, Escape climbs past
    // the form to the controller.
    EXPECT_TRUE(host.window().sendKey(KeyPress{Key::Return, 0}));
    // The counters run on from Tab: the form hands Return down once and the pad takes it, making
    // three.
    EXPECT_EQ(pad->heard, 3);
    EXPECT_TRUE(host.window().sendKey(KeyPress{Key::Escape, 0}));
    EXPECT_EQ(root->escapes, 1);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Recognises a drag once the finger has moved 10 points.
class DragRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    using GestureRecognizer::releaseDelayedTouches;

protected:
    // Start and later positions are both read against a null view, so they share one coordinate
    // system and can be subtracted.
    void touchesBegan(const TouchList&, const Event&) override { start_ = locationInView(nullptr); }
    void touchesMoved(const TouchList&, const Event&) override {
        Point p = locationInView(nullptr);
        // Adds the sideways and the up-and-down distance: 6 and 4 make exactly 10, which is not
        // enough, while 6 and 5 make 11 and begin the drag. Further moves then report Changed, and
        // a recognizer that has failed stays as it is.
        if (state() == State::Possible && std::abs(p.x - start_.x) + std::abs(p.y - start_.y) > 10)
            setState(State::Began);
        else if (state() == State::Began || state() == State::Changed)
            setState(State::Changed);
    }
    void touchesEnded(const TouchList&, const Event&) override {
        // A finger lifted before the drag began means failure, and this failure lets the delayed
        // touches go on to the views.
        setState(state() == State::Possible ? State::Failed : State::Ended);
    }

private:
    Point start_;
};

class DelayedTouchesTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    Log log;
    std::shared_ptr<LoggingView> outer = std::make_shared<LoggingView>(Rect(0, 0, 320, 480), "outer", log);
    std::shared_ptr<LoggingView> inner = std::make_shared<LoggingView>(Rect(0, 0, 200, 200), "inner", log);
    // Runs once for each state reported, so a single drag can leave several entries.
    std::shared_ptr<DragRecognizer> outerDrag = std::make_shared<DragRecognizer>(
        nullptr, [this](GestureRecognizer&) { log.push_back("outer drag"); });
    // Made here but not attached; only the test about competing recognizers adds it to the inner
    // view.
    std::shared_ptr<DragRecognizer> innerDrag = std::make_shared<DragRecognizer>(
        nullptr, [this](GestureRecognizer&) { log.push_back("inner drag"); });

    void SetUp() override {
        host.window().addSubview(outer);
        outer->addSubview(inner);
        outer->addGestureRecognizer(outerDrag);
        // Holds a new touch back from the views until this recognizer fails or releases it. The
        // tests rely on the log staying empty after a touch down.
        outerDrag->setDelaysTouchesBegan(true);
    }
};

TEST_F(DelayedTouchesTest, ATapReachesTheViewOnlyWhenTheRecognizerGivesUp) {
    host.touchDown({50, 50});
    EXPECT_TRUE(log.empty());
    host.touchUp({50, 50});
    // The lift makes the recognizer fail, so the delayed began is delivered first and the ended
    // follows: the views get a complete touch, only late.
    EXPECT_EQ(log, (Log{"inner began 1", "outer began 1", "inner ended", "outer ended"}));
}

TEST_F(DelayedTouchesTest, ARecognisedDragIsNeverSeenByTheView) {
    host.drag({50, 50}, {50, 150}, 0.2, 4);
    // rfind with position 0 looks only at the start of the string, so this checks that the entry
    // begins with "outer drag".
    for (const std::string& entry : log) EXPECT_EQ(entry.rfind("outer drag", 0), 0u) << entry;
    // The loop above would also pass on an empty log, so this proves the drag was recognised.
    EXPECT_FALSE(log.empty());
}

TEST_F(DelayedTouchesTest, TheRecognizerMayReleaseTheTouchEarly) {
    host.touchDown({50, 50});
    // Delivers the began at once without settling the gesture: the recognizer stays Possible and
    // can still begin on a later move.
    outerDrag->releaseDelayedTouches();
    EXPECT_EQ(log, (Log{"inner began 1", "outer began 1"}));
    host.touchMove({50, 150});  // now it recognises: the views' touch is cancelled first
    // The views have now seen the touch, so they must hear it cancelled before the drag's action
    // runs; otherwise both would act on one finger.
    EXPECT_EQ(log, (Log{"inner began 1", "outer began 1", "inner cancelled", "outer cancelled", "outer drag"}));
    host.touchUp({50, 150});
}

TEST_F(DelayedTouchesTest, TheInnerRecognizerWinsADragThatStartsOnIt) {
    inner->addGestureRecognizer(innerDrag);
    // The start point lies in both views, so both recognizers follow the finger, but only the
    // inner one may act.
    host.drag({50, 50}, {50, 150}, 0.2, 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "outer drag"), 0);
    // Two is the least for a drag that began and then went on or ended.
    EXPECT_GE(std::count(log.begin(), log.end(), "inner drag"), 2);
    // Outside the inner view, the outer one drags.
    log.clear();
    // (250, 300) is outside the inner view's 200 by 200, so the inner recognizer does not get this
    // touch.
    host.drag({250, 300}, {250, 400}, 0.2, 4);
    EXPECT_GE(std::count(log.begin(), log.end(), "outer drag"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "inner drag"), 0);
}

}  // namespace
}  // namespace ui
