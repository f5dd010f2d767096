/*
 * Steps a host's clock by hand and checks what views show at chosen moments of an animation or
 * transition, and which callbacks have come by then. The view tests compare two sets of values:
 * the model, which takes its final value at once, and the presentation, which moves towards it as
 * the clock advances. Completions report true for an animation that ran to its end and false for
 * one that was replaced or stopped. The controller tests log appearance calls by name, so the
 * order around a modal slide can be compared as one list. Logs shared with controllers are
 * declared before the host, because tearing it down can still add to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ui/view.h"
#include "ui/view_controller.h"

namespace ui {
namespace {

// Every test starts with one view of 100 by 100 at the origin, already in the window. Its centre
// is therefore (50, 50), the starting point of the movements below.
class AnimationTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    std::shared_ptr<View> view = std::make_shared<View>(Rect(0, 0, 100, 100));
    std::vector<bool> completions;

    void SetUp() override { host.window().addSubview(view); }
    // With a linear curve the progress equals the elapsed share of the duration, so expected
    // values can be worked out by hand: 0.25 s of 1 s is a quarter of the way.
    AnimationOptions linear(double seconds) {
        AnimationOptions o;
        o.duration = seconds;
        o.curve = AnimationCurve::Linear;
        return o;
    }
    // The callable keeps a pointer to the fixture and appends the flag, so the vector shows the
    // number and order of completions as well as their outcome.
    auto record() {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

TEST_F(AnimationTest, InterpolatesOnTheClockWhileTheModelChangesAtOnce) {
    View::animate(linear(1), [&] {
        view->setFrame({100, 200, 50, 50});
        view->setAlpha(0);
    }, record());
    EXPECT_EQ(view->frame(), Rect(100, 200, 50, 50));  // model: final at once
    // No time has passed yet, so the screen still has the old frame although the model already has
    // the new one.
    EXPECT_EQ(view->presentationFrame(), Rect(0, 0, 100, 100));
    host.advance(0.5);
    // Halfway, x is between 0 and 100, y between 0 and 200, and the width between 100 and 50,
    // which gives 50, 100 and 75.
    Rect mid = view->presentationFrame();
    EXPECT_NEAR(mid.x(), 50, 1);
    EXPECT_NEAR(mid.y(), 100, 2);
    EXPECT_NEAR(mid.width(), 75, 1);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.02);
    EXPECT_TRUE(completions.empty());
    // Brings the total to 1.1 s, just past the end, so the final values must be exact and the
    // completion delivered.
    host.advance(0.6);
    EXPECT_EQ(view->presentationFrame(), Rect(100, 200, 50, 50));
    EXPECT_EQ(view->presentationAlpha(), 0);
    EXPECT_EQ(completions, std::vector<bool>{true});
    // The animator is shared by all views, so this also shows that no finished entry stays behind
    // in it.
    EXPECT_FALSE(Animator::shared().isAnimating());
}

TEST_F(AnimationTest, CurvesAndColours) {
    EXPECT_DOUBLE_EQ(applyCurve(AnimationCurve::EaseInOut, 0.5), 0.5);
    EXPECT_LT(applyCurve(AnimationCurve::EaseIn, 0.5), 0.5);
    EXPECT_GT(applyCurve(AnimationCurve::EaseOut, 0.5), 0.5);
    // Progress beyond 1 is held at 1, so a late clock step cannot carry a value past its target.
    EXPECT_EQ(applyCurve(AnimationCurve::EaseInOut, 2), 1);
    view->setBackgroundColor(Color::black());
    AnimationOptions o = linear(1);
    View::animate(o, [&] { view->setBackgroundColor(Color::whiteColor()); });
    host.advance(0.25);
    // From black (0) to white (1), a quarter of the time gives a red of 0.25.
    EXPECT_NEAR(view->presentationBackgroundColor().r, 0.25, 0.02);
}

// The second animation starts while the model is at x = 150 but the screen is at about 100. It has
// to start from the 100, or the view would jump.
TEST_F(AnimationTest, ANewAnimationStartsFromWhatIsOnScreen) {
    View::animate(linear(1), [&] { view->setCenter({150, 50}); }, record());
    host.advance(0.5);
    double x = view->presentationCenter().x;
    EXPECT_NEAR(x, 100, 1.5);
    View::animate(linear(1), [&] { view->setCenter({50, 50}); }, record());
    EXPECT_EQ(view->presentationCenter().x, x);  // no jump
    // The completion of the replaced animation is delivered without the clock moving on.
    host.runPending();
    EXPECT_EQ(completions, std::vector<bool>{false});  // the replaced one
    host.advance(0.5);
    // Halfway from about 100 back to 50, which is 75.
    EXPECT_NEAR(view->presentationCenter().x, (x + 50) / 2, 1.5);
    host.advance(1);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
}

// A plain set wins over a running animation: alpha goes straight to 0.8, and the old target 0 must
// not come back later.
TEST_F(AnimationTest, ASetWithoutAnimationStopsTheRunningOne) {
    View::animate(linear(1), [&] { view->setAlpha(0); }, record());
    host.advance(0.3);
    view->setAlpha(0.8);
    EXPECT_EQ(view->presentationAlpha(), 0.8);
    // Passes the time when the stopped animation would have ended, to show that it has no late
    // effect and reports false once.
    host.advance(1);
    EXPECT_EQ(view->presentationAlpha(), 0.8);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

// The centre is changed before the duration and the curve are set, yet both apply to it, because
// the block's settings are read at commit. Over 2 s from 50 to 250, the view is at 150 after 1 s.
TEST_F(AnimationTest, BeginCommitTakesTheSettingsAtCommit) {
    bool stopped = false;
    View::beginAnimations("slide");
    view->setCenter({250, 50});
    View::setAnimationDuration(2);
    View::setAnimationCurve(AnimationCurve::Linear);
    // The flag is stored and not just noted, so the check at the end needs both a call and a
    // finished value of true.
    View::setAnimationDidStop([&](bool f) { stopped = f; });
    View::commitAnimations();
    host.advance(1);
    EXPECT_NEAR(view->presentationCenter().x, 150, 1.5);
    host.advance(1.1);
    EXPECT_TRUE(stopped);
}

TEST_F(AnimationTest, DelayZeroDurationAndDisabledAnimations) {
    AnimationOptions o = linear(1);
    o.delay = 0.5;
    View::animate(o, [&] { view->setAlpha(0); });
    host.advance(0.4);
    EXPECT_EQ(view->presentationAlpha(), 1);
    // The clock is now at 1 s. Half a second of that was delay, so the animation is half done and
    // alpha is 0.5.
    host.advance(0.6);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.02);
    host.finishAnimations();
    EXPECT_EQ(view->presentationAlpha(), 0);

    // Nothing to animate: the completion still comes, in a later turn.
    View::animate(0, [&] { view->setAlpha(1); }, record());
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(view->presentationAlpha(), 1);
    host.runPending();
    EXPECT_EQ(completions, std::vector<bool>{true});

    // The inner call switches animation off for the change inside it even though an animated block
    // surrounds it: the value is in place at once and nothing is left running.
    View::animate(1, [&] { View::performWithoutAnimation([&] { view->setAlpha(0.3); }); });
    EXPECT_EQ(view->presentationAlpha(), 0.3);
    EXPECT_FALSE(Animator::shared().isAnimating());
}

// finishAnimations() takes a 10 s animation to its end without stepping through it, and that
// counts as finished, so the completion gets true.
TEST_F(AnimationTest, FinishAllJumpsToTheEnd) {
    View::animate(10, [&] { view->setFrame({5, 5, 10, 10}); }, record());
    host.finishAnimations();
    EXPECT_EQ(view->presentationFrame(), Rect(5, 5, 10, 10));
    EXPECT_EQ(completions, std::vector<bool>{true});
}

// Position, alpha and transform must be applied to content already drawn. drawCount() tells
// whether draw() ran again.
TEST_F(AnimationTest, MovingAnimatingOrFadingNeverRedraws) {
    struct Drawn : View {
        using View::View;
        // The view needs content of its own for a redraw to be countable.
        void draw(gfx::Context& ctx, const Rect&) override { ctx.fillRect(bounds()); }
    };
    auto d = std::make_shared<Drawn>(Rect(0, 0, 40, 40));
    view->addSubview(d);
    host.snapshot();
    EXPECT_EQ(d->drawCount(), 1);
    View::animate(linear(0.5), [&] {
        d->setCenter({70, 70});
        d->setAlpha(0.5);
        d->setTransform(AffineTransform::rotation(1));
    });
    // Five steps of 0.1 s cover the whole 0.5 s, with a snapshot at each, so a redraw in any of
    // those frames would raise the count.
    for (int i = 0; i < 5; ++i) {
        host.advance(0.1);
        host.snapshot();
    }
    EXPECT_EQ(d->drawCount(), 1);
    // An explicit request is what causes the second drawing, which also shows that the counter
    // still works.
    d->setNeedsDisplay();
    host.snapshot();
    EXPECT_EQ(d->drawCount(), 2);
}

// ---------------------------------------------------------------- transitions

TEST_F(AnimationTest, KeyedTransitionIsReplacedByANewOne) {
    std::vector<std::string> log;
    // The name is copied into the callbacks because the parameter is gone when they run; the log
    // is captured by reference and outlives them.
    auto transition = [&](std::string name) {
        Transition t;
        t.type = TransitionType::Push;
        t.subtype = TransitionSubtype::FromRight;
        t.didStart = [&log, name] { log.push_back(name + " start"); };
        t.didStop = [&log, name](bool f) { log.push_back(name + (f ? " stop" : " stop early")); };
        return t;
    };
    view->addTransition(transition("first"), "animationTransition");
    host.advance(0.1);
    EXPECT_TRUE(view->hasTransition("animationTransition"));
    // The same key replaces "first", which stops early before "second" starts. "other" has a key
    // of its own and runs alongside.
    view->addTransition(transition("second"), "animationTransition");
    view->addTransition(transition("other"), "otherKey");
    // The second transition still runs after 0.25 s and is gone after 0.35 s, so its default
    // duration lies between the two. The key is free again once it ends.
    host.advance(0.25);
    EXPECT_TRUE(view->hasTransition("animationTransition"));
    host.advance(0.1);
    EXPECT_FALSE(view->hasTransition("animationTransition"));
    EXPECT_EQ(log, (std::vector<std::string>{"first start", "first stop early", "second start", "other start",
                                             "second stop", "other stop"}));
}

TEST_F(AnimationTest, TransitionOfADestroyedViewStopsUnfinished) {
    // Starts as true so that the check can pass only if didStop is called, and called with false.
    bool finished = true;
    auto doomed = std::make_shared<View>(Rect(0, 0, 10, 10));
    host.window().addSubview(doomed);
    Transition t;
    t.didStop = [&](bool f) { finished = f; };
    doomed->addTransition(t);
    // The window's reference has to go first; then the reset drops the last one and destroys the
    // view in the middle of its transition.
    doomed->removeFromSuperview();
    doomed.reset();
    host.advance(0.5);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(Animator::shared().isAnimating());
}

// ---------------------------------------------------------------- modal presentation

class LoggingController : public ViewController {
public:
    LoggingController(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.push_back(name_ + " load"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

private:
    std::string name_;
    // A reference, so the vector must live longer than every controller that writes to it.
    std::vector<std::string>& log_;
};

// Follows one presentation and one dismissal. The "will" calls come at once, the "did" calls after
// the slide, and in both directions the screen that leaves is told before the one that arrives.
TEST(ModalPresentation, CallsAppearanceInOrderAndSlides) {
    std::vector<std::string> log;  // outlives the host, which tears the screens down
    host::HeadlessHost host;
    auto root = std::make_shared<LoggingController>("root", log);
    host.window().setRootViewController(root);
    EXPECT_EQ(log, (std::vector<std::string>{"root load", "root willAppear", "root didAppear"}));
    log.clear();

    auto sheet = std::make_shared<LoggingController>("sheet", log);
    bool presented = false;
    EXPECT_TRUE(root->presentModalViewController(sheet, true, [&] { presented = true; }));
    EXPECT_EQ(log, (std::vector<std::string>{"sheet load", "root willDisappear", "sheet willAppear"}));
    EXPECT_EQ(root->modalViewController(), sheet.get());
    EXPECT_EQ(sheet->presentingViewController(), root.get());
    // Touches are ignored for as long as the slide runs, and accepted again once it has finished.
    EXPECT_TRUE(host.window().isIgnoringInteractionEvents());
    host.advance(0.15);
    // Partway through, the top edge is between the bottom of the window (480) and its final place
    // (0), so the sheet is sliding up.
    EXPECT_GT(sheet->view()->presentationFrame().y(), 0);
    EXPECT_LT(sheet->view()->presentationFrame().y(), 480);
    host.advance(0.2);
    EXPECT_TRUE(presented);
    EXPECT_FALSE(host.window().isIgnoringInteractionEvents());
    EXPECT_EQ(log, (std::vector<std::string>{"sheet load", "root willDisappear", "sheet willAppear",
                                             "root didDisappear", "sheet didAppear"}));
    EXPECT_EQ(sheet->view()->frame(), Rect(0, 0, 320, 480));
    // Only one at a time from the same place.
    EXPECT_FALSE(sheet->presentModalViewController(sheet, false));

    log.clear();
    // The test gives up its own reference here, which leaves the presenter as the owner. lock()
    // makes a temporary one that keeps the sheet alive through the dismiss call.
    std::weak_ptr<ViewController> weak = sheet;
    sheet.reset();
    weak.lock()->dismissModalViewController(true);  // the presented one may dismiss itself
    EXPECT_EQ(log, (std::vector<std::string>{"sheet willDisappear", "root willAppear"}));
    host.advance(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"sheet willDisappear", "root willAppear", "sheet didDisappear",
                                             "root didAppear"}));
    EXPECT_EQ(root->modalViewController(), nullptr);
    EXPECT_TRUE(weak.expired());  // the presenter owned it
}

// Covers the refusals and the stacking, where each step is complete on return because nothing is
// animated.
TEST(ModalPresentation, WithoutAnimationAndWithoutAWindow) {
    std::vector<std::string> log;  // outlives the host, which tears the screens down
    host::HeadlessHost host;
    auto loose = std::make_shared<LoggingController>("loose", log);
    // The presenter is not in a window, so there is nothing to present over and the call returns
    // false.
    EXPECT_FALSE(loose->presentModalViewController(std::make_shared<ViewController>(), false));

    auto root = std::make_shared<LoggingController>("root", log);
    host.window().setRootViewController(root);
    auto first = std::make_shared<LoggingController>("first", log);
    auto second = std::make_shared<LoggingController>("second", log);
    root->presentModalViewController(first, false);
    // Presenting again from the root stacks on top of what it presents.
    root->presentModalViewController(second, false);
    EXPECT_EQ(first->modalViewController(), second.get());
    EXPECT_EQ(host.window().subviews().back(), second->view());
    // Dismissing the first takes the second with it.
    log.clear();
    // The call on the root clears the whole chain: neither presenter keeps a modal, the topmost
    // view is out of the window, and the root's didAppear is the last call.
    root->dismissModalViewController(false);
    EXPECT_EQ(root->modalViewController(), nullptr);
    EXPECT_EQ(first->modalViewController(), nullptr);
    EXPECT_EQ(second->view()->superview(), nullptr);
    EXPECT_EQ(log.back(), "root didAppear");
}

// The first view() creates the view and calls viewDidLoad; later calls return the same object, so
// "c load" is logged once.
TEST(ViewControllerLife, LoadsLazilyOnceAndKeepsItsTitle) {
    std::vector<std::string> log;
    auto c = std::make_shared<LoggingController>("c", log);
    EXPECT_FALSE(c->isViewLoaded());
    auto v = c->view();
    EXPECT_TRUE(c->isViewLoaded());
    EXPECT_EQ(c->view(), v);
    EXPECT_EQ(log, std::vector<std::string>{"c load"});
    EXPECT_EQ(v->viewController(), c.get());
    // The view passes events it does not handle to its controller, the next in the responder
    // chain.
    EXPECT_EQ(v->nextResponder(), c.get());
    c->setTitle("Units");
    EXPECT_EQ(c->title(), "Units");
    // Repeated appearance calls in one direction count once.
    c->beginAppearanceTransition(true, false);
    c->beginAppearanceTransition(true, false);
    c->endAppearanceTransition();
    c->endAppearanceTransition();
    EXPECT_EQ(log, (std::vector<std::string>{"c load", "c willAppear", "c didAppear"}));
}

// The link is kept on both sides: adding sets the child's parent, and removing takes the child off
// the parent's list.
TEST(ViewControllerLife, ChildrenKeepTheirParent) {
    auto parent = std::make_shared<ViewController>();
    auto child = std::make_shared<ViewController>();
    parent->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), parent.get());
    // The call is ignored, so the parent still has no parent of its own. A cycle would leave any
    // walk up the parents without an end.
    child->addChildViewController(parent);  // would be a cycle
    EXPECT_EQ(parent->parentViewController(), nullptr);
    child->removeFromParentViewController();
    EXPECT_TRUE(parent->childViewControllers().empty());
}

}  // namespace
}  // namespace ui
