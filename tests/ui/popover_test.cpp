/*
 * Checks where a popover lands on screen and how it behaves once shown. The first half calls the
 * static placement function with plain rectangles, so it needs no window, and tests every result
 * against the same geometric rules. The second half builds a headless window with two buttons and
 * a popover, opens the popover, then sends taps and moves a virtual clock. Counters and event
 * lists in the helper classes show who was told what. Animated steps finish only when the clock is
 * advanced, so many checks follow a half-second advance.
 */
#include "ui/popover_controller.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "golden.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/view_controller.h"
#include "ui/window.h"

namespace {

using ui::PopoverController;
using ui::Rect;
using ui::Size;

const Rect kScreen(0, 0, 320, 480);

// One call to the placement function and the arrow expected back. The content size is a wish that
// placement may shrink, and the allowed directions are a set of bits, where 0 is treated like
// "any".
struct PlacementCase {
    const char* name;
    Rect target;
    Size content;
    unsigned allowed;
    ui::PopoverArrowDirection expected;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, StaysOnScreenNextToTheTargetWithTheArrowOnIt) {
    const auto& c = GetParam();
    const auto p = PopoverController::place(c.target, c.content, c.allowed, kScreen);
    EXPECT_EQ(p.arrow, c.expected);
    const double m = PopoverController::kScreenMargin;
    // The panel's edges come from floating-point sums, so the inequality checks allow a billionth
    // of a point of rounding.
    EXPECT_GE(p.panel.minX(), m - 1e-9);
    EXPECT_GE(p.panel.minY(), m - 1e-9);
    EXPECT_LE(p.panel.maxX(), kScreen.maxX() - m + 1e-9);
    EXPECT_LE(p.panel.maxY(), kScreen.maxY() - m + 1e-9);
    // The tip touches the target's side and stays within the body's straight edge.
    const double L = PopoverController::kArrowLength;
    // The arrow's base is centred on its tip, so the tip must stay half a base away from each end
    // of the side it grows from, or the base would overhang the body.
    const double keep = PopoverController::kArrowBase / 2;
    // The direction says where the arrow points, so the body lies on the opposite side of the
    // target. With a target at y 100 and height 40, an Up arrow has its tip at y 140 and the body
    // starts one arrow length below that.
    switch (p.arrow) {
        case ui::kPopoverArrowDirectionUp:
            EXPECT_DOUBLE_EQ(p.arrowTip.y, c.target.maxY());
            EXPECT_DOUBLE_EQ(p.panel.minY(), c.target.maxY() + L);
            break;
        case ui::kPopoverArrowDirectionDown:
            EXPECT_DOUBLE_EQ(p.arrowTip.y, c.target.minY());
            EXPECT_DOUBLE_EQ(p.panel.maxY(), c.target.minY() - L);
            break;
        case ui::kPopoverArrowDirectionLeft:
            EXPECT_DOUBLE_EQ(p.arrowTip.x, c.target.maxX());
            EXPECT_DOUBLE_EQ(p.panel.minX(), c.target.maxX() + L);
            break;
        case ui::kPopoverArrowDirectionRight:
            EXPECT_DOUBLE_EQ(p.arrowTip.x, c.target.minX());
            EXPECT_DOUBLE_EQ(p.panel.maxX(), c.target.minX() - L);
            break;
        // A result must be one single direction. "Any" or a mix of bits ends up here, and FAIL
        // leaves the test at once.
        default: FAIL();
    }
    // An Up or Down arrow can slide along x, so its tip must lie within both the body and the
    // target's width. For sideways arrows the slide is along y and is checked against the body.
    if (p.arrow == ui::kPopoverArrowDirectionUp || p.arrow == ui::kPopoverArrowDirectionDown) {
        EXPECT_GE(p.arrowTip.x, p.panel.minX() + keep - 1e-9);
        EXPECT_LE(p.arrowTip.x, p.panel.maxX() - keep + 1e-9);
        EXPECT_GE(p.arrowTip.x, c.target.minX());
        EXPECT_LE(p.arrowTip.x, c.target.maxX());
    } else {
        EXPECT_GE(p.arrowTip.y, p.panel.minY() + keep - 1e-9);
        EXPECT_LE(p.arrowTip.y, p.panel.maxY() - keep + 1e-9);
    }
    // The granted content width is the panel's width less a border on both sides. Content may be
    // shrunk but never enlarged: the case asking for 400 points on a 320-point screen must come
    // back narrower.
    EXPECT_DOUBLE_EQ(p.contentSize.width, p.panel.width() - 2 * PopoverController::kBorder);
    EXPECT_LE(p.contentSize.width, c.content.width);
    EXPECT_LE(p.contentSize.height, c.content.height);
}

// The "any" cases show how a side is chosen. A target ending at y 440 leaves 40 points below and
// 400 above, so content 300 high goes above, with a Down arrow. The oversized case has 230 points
// both above and below its target, and the tie goes to below. The case names become test names, so
// they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    NearTheEdges, Placement,
    testing::Values(
        PlacementCase{"UpInTheTopLeftCorner", {5, 5, 40, 30}, {200, 150}, ui::kPopoverArrowDirectionUp,
                      ui::kPopoverArrowDirectionUp},
        PlacementCase{"UpAtTheRightEdge", {290, 60, 30, 30}, {235, 176}, ui::kPopoverArrowDirectionUp,
                      ui::kPopoverArrowDirectionUp},
        PlacementCase{"DownInTheBottomRightCorner", {280, 440, 40, 30}, {200, 150}, ui::kPopoverArrowDirectionDown,
                      ui::kPopoverArrowDirectionDown},
        PlacementCase{"DownAtTheLeftEdge", {0, 300, 20, 20}, {300, 90}, ui::kPopoverArrowDirectionDown,
                      ui::kPopoverArrowDirectionDown},
        PlacementCase{"RightFromAButtonAtTheRightEdge", {290, 200, 30, 44}, {235, 176},
                      ui::kPopoverArrowDirectionRight, ui::kPopoverArrowDirectionRight},
        PlacementCase{"RightNearTheBottom", {280, 450, 30, 25}, {235, 420}, ui::kPopoverArrowDirectionRight,
                      ui::kPopoverArrowDirectionRight},
        PlacementCase{"LeftFromTheLeftEdge", {0, 10, 30, 44}, {200, 150}, ui::kPopoverArrowDirectionLeft,
                      ui::kPopoverArrowDirectionLeft},
        PlacementCase{"AnyPrefersBelow", {100, 100, 120, 40}, {200, 150}, ui::kPopoverArrowDirectionAny,
                      ui::kPopoverArrowDirectionUp},
        PlacementCase{"AnyGoesAboveWhenBelowIsTooSmall", {100, 400, 120, 40}, {200, 300},
                      ui::kPopoverArrowDirectionAny, ui::kPopoverArrowDirectionDown},
        PlacementCase{"TooBigShrinksToTheScreen", {140, 230, 40, 20}, {400, 600}, ui::kPopoverArrowDirectionAny,
                      ui::kPopoverArrowDirectionUp},
        PlacementCase{"NoDirectionMeansAny", {100, 100, 120, 40}, {200, 150}, 0, ui::kPopoverArrowDirectionUp}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- presenting and dismissing ------------------------------------------------

class Content : public ui::ViewController {
public:
    // The button is null until this has run, so tests reach for it only after presenting the
    // popover.
    void loadView() override {
        auto v = std::make_shared<ui::View>(Rect(0, 0, 200, 120));
        v->setBackgroundColor(ui::Color::whiteColor());
        button = ui::Button::create(ui::ButtonType::RoundedRect, Rect(10, 10, 100, 40));
        button->setTitle("Pick", ui::kControlStateNormal);
        button->addTarget(this, [this](ui::Control&, const ui::Event*) { ++picks; }, ui::kControlEventTouchUpInside);
        v->addSubview(button);
        setView(v);
    }
    // The four appearance callbacks append to one list, so a test can check their order as well as
    // their presence.
    void viewWillAppear(bool) override { events.push_back("will appear"); }
    void viewDidAppear(bool) override { events.push_back("did appear"); }
    void viewWillDisappear(bool) override { events.push_back("will disappear"); }
    void viewDidDisappear(bool) override { events.push_back("did disappear"); }
    std::shared_ptr<ui::Button> button;
    int picks = 0;
    std::vector<std::string> events;
};

class Listener : public ui::PopoverControllerDelegate {
public:
    // Each question is counted, whatever the answer, so a test can tell "asked and refused" from
    // "never asked".
    bool popoverControllerShouldDismissPopover(PopoverController&) override {
        ++asked;
        return allow;
    }
    void popoverControllerDidDismissPopover(PopoverController&) override { ++dismissed; }
    bool allow = true;
    int asked = 0, dismissed = 0;
};

class PopoverTest : public testing::Test {
protected:
    void SetUp() override {
        root->view()->setBackgroundColor(ui::Color::white(0.85));
        anchor->setTitle("Forms", ui::kControlStateNormal);
        root->view()->addSubview(anchor);
        other->setTitle("Other", ui::kControlStateNormal);
        other->addTarget(this, [this](ui::Control&, const ui::Event*) { ++otherTaps; }, ui::kControlEventTouchUpInside);
        root->view()->addSubview(other);
        // The buttons receive taps only once their root view is in the window, so this comes after
        // they have been added to it.
        host.window().setRootViewController(root);
        popover->setDelegate(&listener);
        popover->setPopoverContentSize({200, 120});
    }
    // The anchor's bounds are in its own coordinates, which is why the anchor is passed along as
    // the view they belong to. The half second lets the animation end, so "did appear" has been
    // reported when this returns.
    void present() {
        popover->presentPopoverFromRect(anchor->bounds(), anchor.get(), ui::kPopoverArrowDirectionUp, true);
        host.advance(0.5);
    }

    // Declared first, so the host is built before the other members and destroyed after them. The
    // fixed scale keeps the snapshot's pixel size the same on every run.
    host::HeadlessHost host{{.scale = 1}};
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    // The anchor spans y 40 to 77, and 77 is the number the first test uses for the popover's top.
    std::shared_ptr<ui::Button> anchor = ui::Button::create(ui::ButtonType::RoundedRect, Rect(110, 40, 100, 37));
    std::shared_ptr<ui::Button> other = ui::Button::create(ui::ButtonType::RoundedRect, Rect(10, 420, 100, 37));
    std::shared_ptr<Content> content = std::make_shared<Content>();
    std::shared_ptr<PopoverController> popover = std::make_shared<PopoverController>(content);
    Listener listener;
    int otherTaps = 0;
};

TEST_F(PopoverTest, ShowsTheContentBelowTheAnchorAndTellsItOfAppearing) {
    present();
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverArrowDirection(), ui::kPopoverArrowDirectionUp);
    EXPECT_EQ(popover->contentFrame().size, Size(200, 120));
    EXPECT_DOUBLE_EQ(popover->popoverFrame().minY(), 77 + PopoverController::kArrowLength);
    EXPECT_EQ(content->events, (std::vector<std::string>{"will appear", "did appear"}));
    EXPECT_TRUE(host.tap(content->button.get()));
    EXPECT_EQ(content->picks, 1);
    EXPECT_TRUE(popover->isPopoverVisible());  // a touch inside keeps it
}

TEST_F(PopoverTest, ATapOutsideAsksThenClosesAndSwallowsTheTap) {
    present();
    host.tap(other.get());
    EXPECT_EQ(listener.asked, 1);
    EXPECT_EQ(listener.dismissed, 1);
    EXPECT_EQ(otherTaps, 0);
    EXPECT_FALSE(popover->isPopoverVisible());
    // The popover already counts as invisible at the moment of the tap, but its view leaves the
    // window with the closing animation, so the clock has to move before these checks.
    host.advance(0.5);
    EXPECT_EQ(content->view()->window(), nullptr);
    EXPECT_EQ(content->events.back(), "did disappear");
    host.tap(other.get());  // the screen answers again
    EXPECT_EQ(otherTaps, 1);
    EXPECT_EQ(listener.asked, 1);
}

TEST_F(PopoverTest, TheDelegateMayKeepItOpen) {
    listener.allow = false;
    present();
    // This point lies on neither button and outside the panel, so nothing else can answer the tap.
    host.tap(ui::Point(300, 300));
    EXPECT_EQ(listener.asked, 1);
    EXPECT_EQ(listener.dismissed, 0);
    EXPECT_TRUE(popover->isPopoverVisible());
}

TEST_F(PopoverTest, PassThroughViewsKeepTheirTouches) {
    // Only the root view is listed, while the tap goes to a button inside it, so passing through
    // covers subviews too.
    popover->setPassthroughViews({root->view()});
    present();
    host.tap(other.get());
    EXPECT_EQ(otherTaps, 1);
    EXPECT_EQ(listener.asked, 0);
    EXPECT_TRUE(popover->isPopoverVisible());
}

TEST_F(PopoverTest, ClosingFromCodeTellsNoDelegate) {
    present();
    popover->dismissPopoverAnimated(true);
    EXPECT_FALSE(popover->isPopoverVisible());
    host.advance(0.5);
    EXPECT_EQ(listener.dismissed, 0);
    EXPECT_EQ(content->view()->window(), nullptr);
    popover->dismissPopoverAnimated(false);  // twice is harmless

    // And it can be shown again, from elsewhere.
    popover->presentPopoverFromRect(other->bounds(), other.get(), ui::kPopoverArrowDirectionAny, false);
    // The second button ends at y 457, leaving 23 points below it and 420 above, so the popover
    // must open upwards.
    EXPECT_EQ(popover->popoverArrowDirection(), ui::kPopoverArrowDirectionDown);
    EXPECT_NE(content->view()->window(), nullptr);
}

// A tall list beside an anchor near the top slides up only as far as the
// band the window keeps clear (its status strip), never over it.
TEST_F(PopoverTest, ATallPopoverStaysBelowTheWindowsTopInset) {
    // A 440-point body centred on the anchor's middle, y 58.5, would start at about -161, so the
    // upper limit decides its position. That limit is 20 + 5 = 25 here and 5 without the inset.
    host.window().setPopoverTopInset(20);
    popover->setPopoverContentSize({150, 440});
    popover->presentPopoverFromRect(anchor->bounds(), anchor.get(), ui::kPopoverArrowDirectionLeft, false);
    // The panel's body, less its arrow's margin, from 20 + the 5-point
    // screen margin down.
    EXPECT_DOUBLE_EQ(popover->popoverFrame().minY(), 20 + PopoverController::kScreenMargin);
    EXPECT_LE(popover->popoverFrame().maxY(), 480 - PopoverController::kScreenMargin);
    // Without the inset it would have gone up to the margin from the top.
    popover->dismissPopoverAnimated(false);
    host.window().setPopoverTopInset(0);
    popover->presentPopoverFromRect(anchor->bounds(), anchor.get(), ui::kPopoverArrowDirectionLeft, false);
    EXPECT_DOUBLE_EQ(popover->popoverFrame().minY(), PopoverController::kScreenMargin);
}

TEST_F(PopoverTest, DroppingTheControllerTakesThePanelAway) {
    present();
    // The weak pointer shows that neither the window nor a finished animation keeps the controller
    // alive. The content survives because the fixture holds it, and its view must be out of the
    // window without any clock step.
    std::weak_ptr<PopoverController> weak = popover;
    popover.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(content->view()->window(), nullptr);
    host.tap(other.get());
    EXPECT_EQ(otherTaps, 1);
}

TEST_F(PopoverTest, LooksLikeAPopover) {
    present();
    testing_support::expectMatchesGolden(host.snapshot(), "popover");
}

}  // namespace
