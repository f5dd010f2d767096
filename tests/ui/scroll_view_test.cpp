// Scroll views driven by synthesised drags on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scroll_physics.h"
#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// Records the delegate calls, collapsing runs of didScroll into one entry.
class Recorder : public ScrollViewDelegate {
public:
    Log log;
    int scrolls = 0;
    // The number of scroll callbacks depends on how many steps a drag or animation takes, so a run
    // of them counts as one entry. Only the previous entry is compared: scroll, scroll, end,
    // scroll is logged as scroll, end, scroll.
    void note(const std::string& s) {
        if (s == "scroll" && !log.empty() && log.back() == "scroll") return;
        log.push_back(s);
    }
    void scrollViewDidScroll(ScrollView&) override {
        ++scrolls;
        note("scroll");
    }
    void scrollViewWillBeginDragging(ScrollView&) override { note("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        note(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { note("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { note("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { note("didEndScrollingAnimation"); }
};

// Gives each test a pager of five pages, each 320 points wide, so offsets run from 0 to 1280. The
// content is exactly as high as the view, which leaves nothing to scroll vertically.
class ScrollViewTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    Recorder recorder;
    std::shared_ptr<ScrollView> pager = std::make_shared<ScrollView>(Rect(0, 20, 320, 460));

    void SetUp() override {
        host.window().addSubview(pager);
        pager->setContentSize({320 * 5, 460});
        pager->setPagingEnabled(true);
        // Set last, so that nothing done while setting up can reach the log.
        pager->setDelegate(&recorder);
    }
    // Three virtual seconds, enough for the drags in these tests to finish coasting, springing
    // back or fading their bars.
    void settle() { host.advance(3); }
};

// ---------------------------------------------------------------- paging

struct PagingCase {
    const char* name;
    // Pages count from 0 and are multiplied by the width of 320, so page 2 starts at x 640.
    double startPage;
    double distance;  // finger travel to the left, points
    double seconds;   // how long the drag takes
    double expectedPage;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class PagingTest : public ScrollViewTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, SettlesOnTheExpectedPage) {
    const PagingCase& c = GetParam();
    pager->setContentOffset({320 * c.startPage, 0});
    // A negative distance moves the finger to the right, towards earlier pages.
    host.drag({260, 200}, {260 - c.distance, 200}, c.seconds, 10);
    settle();
    EXPECT_EQ(pager->contentOffset(), Point(320 * c.expectedPage, 0)) << c.name;
    EXPECT_FALSE(pager->isDecelerating());
}

// Speed and distance both count. 100 points in 0.2 s is 500 points a second and turns the page,
// while the same distance in 2 s is 50 a second and falls short of the half-way mark at 160, so it
// springs back. 200 slow points pass that mark and turn. The descriptions contain spaces, which
// test names may not, so tests are named by index and the description is printed on failure.
INSTANTIATE_TEST_SUITE_P(Drags, PagingTest,
                         ::testing::Values(PagingCase{"quick flick turns the page", 0, 100, 0.2, 1},
                                           PagingCase{"slow short drag springs back", 0, 100, 2, 0},
                                           PagingCase{"slow drag past half way turns", 0, 200, 2, 1},
                                           PagingCase{"a long flick still turns one page only", 0, 240, 0.1, 1},
                                           PagingCase{"flick back from page 2", 2, -100, 0.2, 1},
                                           PagingCase{"no page after the last", 4, 100, 0.2, 4},
                                           PagingCase{"no page before the first", 0, -100, 0.2, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ScrollViewTest, APagingDragReportsDragEndThenDecelerationEnd) {
    host.drag({260, 200}, {160, 200}, 0.2, 8);
    settle();
    // The first "scroll" entry is the finger's movement and the second is the page settling after
    // release.
    EXPECT_EQ(recorder.log, (Log{"willBeginDragging", "scroll", "didEndDragging(decelerate)", "willBeginDecelerating",
                                 "scroll", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, ADragThatEndsOnAPageDoesNotDecelerate) {
    // Slowly, exactly one page: nothing left to settle.
    host.drag({300, 200}, {-20, 200}, 3, 30);
    settle();
    EXPECT_EQ(pager->contentOffset(), Point(320, 0));
    // Reading the last entry of an empty log would be undefined, so the size is asserted first.
    // The finger moved from 300 to -20, exactly 320 points, and the last entry must therefore be
    // the plain end of the drag, with no deceleration after it.
    ASSERT_GE(recorder.log.size(), 2u);
    EXPECT_EQ(recorder.log.back(), "didEndDragging");
}

TEST_F(ScrollViewTest, PagingOffWhenScrollingIsDisabled) {
    pager->setScrollEnabled(false);
    host.drag({260, 200}, {100, 200}, 0.2, 8);
    settle();
    EXPECT_EQ(pager->contentOffset(), Point(0, 0));
    // A disabled view must not even announce that a drag began.
    EXPECT_TRUE(recorder.log.empty());
}

// ---------------------------------------------------------------- programmatic offsets

TEST_F(ScrollViewTest, ProgrammaticOffsetsReportScrolling) {
    pager->setContentOffset({640, 0});
    EXPECT_EQ(recorder.log, (Log{"scroll"}));
    // Cleared so that the next check sees only what the repeated offset causes.
    recorder.log.clear();
    pager->setContentOffset({640, 0});  // unchanged: nothing to report
    EXPECT_TRUE(recorder.log.empty());

    pager->setContentOffset({960, 0}, true);
    EXPECT_EQ(pager->contentOffset(), Point(640, 0));  // starts from where it is
    // At 0.15 s the animation must be under way and by 0.45 s it must be over. A change to its
    // length has to stay between these two times.
    host.advance(0.15);
    double mid = pager->contentOffset().x;
    EXPECT_GT(mid, 640);
    EXPECT_LT(mid, 960);
    host.advance(0.3);
    EXPECT_EQ(pager->contentOffset(), Point(960, 0));
    EXPECT_EQ(recorder.log, (Log{"scroll", "didEndScrollingAnimation"}));
}

// If the old animation kept running, it would carry the pager on to 1280 after the jump to 320. A
// scroll that is cut short must not report that its animation ended.
TEST_F(ScrollViewTest, ANewOffsetStopsARunningAnimation) {
    pager->setContentOffset({1280, 0}, true);
    host.advance(0.1);
    pager->setContentOffset({320, 0});
    host.advance(0.5);
    EXPECT_EQ(pager->contentOffset(), Point(320, 0));
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "didEndScrollingAnimation"), 0);
}

TEST_F(ScrollViewTest, FinishingAnimationsEndsAnAnimatedScroll) {
    pager->setContentOffset({320, 0}, true);
    // Completes the scroll without any clock step, and the delegate still gets its end call.
    host.finishAnimations();
    EXPECT_EQ(pager->contentOffset(), Point(320, 0));
    EXPECT_EQ(recorder.log.back(), "didEndScrollingAnimation");
}

// The view shows 200 points of a 1000-point list, so the offset can reach 800. For the rectangle
// from 300 to 350 the bottom edge decides: 350 - 200 = 150. The view then shows 150 to 350, which
// already holds 200 to 210, so the second call moves nothing. The last rectangle reaches beyond
// the content and is cut to 800.
TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeastNeeded) {
    auto list = std::make_shared<ScrollView>(Rect(0, 0, 320, 200));
    host.window().addSubview(list);
    list->setContentSize({320, 1000});
    list->scrollRectToVisible(Rect(0, 300, 320, 50), false);
    EXPECT_EQ(list->contentOffset(), Point(0, 150));  // bottom edge brought in
    list->scrollRectToVisible(Rect(0, 200, 320, 10), false);
    EXPECT_EQ(list->contentOffset(), Point(0, 150));  // already visible
    list->scrollRectToVisible(Rect(0, 40, 320, 10), false);
    EXPECT_EQ(list->contentOffset(), Point(0, 40));  // top edge brought in
    list->scrollRectToVisible(Rect(0, 990, 320, 400), false);
    EXPECT_EQ(list->contentOffset(), Point(0, 800));  // never past the end
}

// ---------------------------------------------------------------- coasting

class ListTest : public ScrollViewTest {
protected:
    std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect(0, 0, 320, 400));
    // Replaces the base set-up without calling it, so the pager is not in the window and the
    // recorder hears the list alone. With 2000 points of content in a 400-point view, the list
    // scrolls from 0 to 1600.
    void SetUp() override {
        host.window().addSubview(list);
        list->setContentSize({320, 2000});
        list->setDelegate(&recorder);
    }
};

TEST_F(ListTest, AFlickCoastsAndSlowsDown) {
    host.drag({160, 350}, {160, 150}, 0.2, 8);
    double atRelease = list->contentOffset().y;
    EXPECT_TRUE(list->isDecelerating());
    host.advance(0.2);
    double early = list->contentOffset().y - atRelease;
    host.advance(0.2);
    // Taking off the first stretch leaves the travel of the second 0.2 s alone, so two equal spans
    // of time are compared.
    double later = list->contentOffset().y - atRelease - early;
    EXPECT_GT(early, 0);
    EXPECT_LT(later, early);  // slower and slower
    settle();
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_EQ(recorder.log.back(), "didEndDecelerating");
}

TEST_F(ListTest, CoastingStopsAtTheEnd) {
    list->setContentOffset({0, 1500});
    // The finger travels 280 points from offset 1500, which is already more than the 100 that are
    // left. The list has to come back to 1600 as well as stop there.
    host.drag({160, 380}, {160, 100}, 0.1, 5);
    settle();
    EXPECT_EQ(list->contentOffset(), Point(0, 1600));
}

TEST_F(ListTest, PullingPastTheTopResistsAndSpringsBack) {
    host.touchDown({160, 100});
    // Ten moves of 20 points pull the content 200 points past its top, and the offset must follow
    // by less than that.
    for (int i = 1; i <= 10; ++i) {
        host.advance(0.05);
        host.touchMove({160, 100.0 + 20 * i});
    }
    double pulled = list->contentOffset().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // less than the finger moved
    host.advance(0.3);        // rest before lifting: no speed
    host.touchUp({160, 300});
    // Lifting beyond the edge counts as decelerating even without speed, because the content still
    // has to spring back. The entry after this one is the start of that movement.
    EXPECT_EQ(recorder.log[recorder.log.size() - 2], "didEndDragging(decelerate)");
    settle();
    EXPECT_EQ(list->contentOffset(), Point(0, 0));
}

TEST_F(ListTest, WithoutBouncingTheContentStopsAtItsEdge) {
    list->setBounces(false);
    host.drag({160, 100}, {160, 300}, 0.5, 10);
    // Checked without settling: the offset must already be at the edge when the drag ends, with no
    // spring to bring it back.
    EXPECT_EQ(list->contentOffset(), Point(0, 0));
}

TEST_F(ListTest, AFingerStopsCoastingContentAndTheTapStaysWithTheScrollView) {
    // As tall as the whole content, so the later tap is over the button wherever the list has
    // stopped.
    auto button = Button::create(ButtonType::RoundedRect, Rect(0, 0, 320, 2000));
    int taps = 0;
    button->addTarget(this, [&](Control&, const Event*) { ++taps; }, kControlEventTouchUpInside);
    list->addSubview(button);
    host.drag({160, 350}, {160, 150}, 0.2, 8);
    host.advance(0.1);
    // If the list had already come to rest, the tap would be an ordinary one and the checks below
    // would say nothing about catching moving content.
    ASSERT_TRUE(list->isDecelerating());
    host.tap(Point(160, 200));
    double stopped = list->contentOffset().y;
    host.advance(1);
    EXPECT_EQ(list->contentOffset().y, stopped);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(recorder.log.back(), "didEndDecelerating");
}

TEST_F(ListTest, DirectionalLockKeepsAStraightDragOnItsAxis) {
    // Widened so that the list could move sideways. With content just as wide as the view, x would
    // stay 0 even without the lock.
    list->setContentSize({1000, 2000});
    list->setDirectionalLockEnabled(true);
    host.drag({200, 300}, {190, 100}, 1, 10);  // nearly vertical
    EXPECT_EQ(list->contentOffset().x, 0);
    EXPECT_GT(list->contentOffset().y, 150);
}

TEST_F(ListTest, TheStatusBarTapScrollsTheOnlyCandidateToTop) {
    list->setContentOffset({0, 500});
    pager->removeFromSuperview();
    EXPECT_TRUE(ScrollView::scrollToTopInWindow(host.window()));
    host.advance(0.5);
    EXPECT_EQ(list->contentOffset(), Point(0, 0));
    // Two candidates: nobody moves.
    auto other = std::make_shared<ScrollView>(Rect(0, 400, 320, 80));
    host.window().addSubview(other);
    list->setContentOffset({0, 500});
    EXPECT_FALSE(ScrollView::scrollToTopInWindow(host.window()));
}

TEST_F(ListTest, IndicatorsShowWhileScrollingThenFade) {
    EXPECT_EQ(list->verticalScrollIndicator(), nullptr);
    host.touchDown({160, 300});
    host.advance(0.05);
    host.touchMove({160, 250});
    host.advance(0.05);
    host.touchMove({160, 200});
    // Asserted because the next lines read the bar's frame through this pointer.
    ASSERT_NE(list->verticalScrollIndicator(), nullptr);
    EXPECT_EQ(list->horizontalScrollIndicator(), nullptr);  // nothing to scroll sideways
    Rect bar = list->verticalScrollIndicator()->frame();
    // The bar's length is the visible share of the content applied to the track: 400 of 2000 is a
    // fifth, and a fifth of 396 is 79.2 points.
    EXPECT_NEAR(bar.height(), (400 - 4) * 400.0 / 2000, 1);
    // Resting before the lift takes the speed out of the drag, so the bar's fading is not mixed up
    // with coasting.
    host.advance(1);
    host.touchUp({160, 200});
    settle();
    EXPECT_EQ(list->verticalScrollIndicator(), nullptr);
}

// A page that scrolls to its newest row with an animation and then sets the
// offset again at once (a second row added) stopped the animation before
// its end, which is what hides the bars: they stayed on screen for good.
TEST_F(ListTest, IndicatorsFadeWhenAnAnimatedScrollIsCutShortByANewOffset) {
    for (bool secondAnimated : {false, true}) {
        SCOPED_TRACE(secondAnimated ? "animated again" : "set at once");
        // The first round leaves the list at 1000, so the second has to go back to the top to
        // repeat the same animated scroll.
        list->setContentOffset({0, 0});
        settle();
        list->setContentOffset({0, 800}, true);
        host.advance(0.05);
        // The bar must be visible at this point, or finding none at the end would prove nothing.
        ASSERT_NE(list->verticalScrollIndicator(), nullptr);
        list->setContentOffset({0, 1000}, secondAnimated);
        settle();
        EXPECT_EQ(list->contentOffset(), Point(0, 1000));
        EXPECT_EQ(list->verticalScrollIndicator(), nullptr);
    }
}

// ---------------------------------------------------------------- content touches

class ContentTouchTest : public ListTest {
protected:
    std::shared_ptr<Button> button = Button::create(ButtonType::RoundedRect, Rect(20, 100, 280, 60));
    Log events;
    void SetUp() override {
        // The base set-up puts the list in the window. The button joins it afterwards, and its
        // events go to a log separate from the scroll delegate's.
        ListTest::SetUp();
        list->addSubview(button);
        button->addTarget(this, [&](Control&, const Event*) { events.push_back("down"); }, kControlEventTouchDown);
        button->addTarget(this, [&](Control&, const Event*) { events.push_back("up inside"); },
                          kControlEventTouchUpInside);
        button->addTarget(this, [&](Control&, const Event*) { events.push_back("cancel"); }, kControlEventTouchCancel);
    }
};

TEST_F(ContentTouchTest, ATapReachesTheContent) {
    host.tap(Point(160, 130));
    // The list holds a new touch back while it waits for a drag. A tap that ends during the wait
    // must still deliver both events, in order.
    EXPECT_EQ(events, (Log{"down", "up inside"}));
}

TEST_F(ContentTouchTest, AQuickDragScrollsAndTheContentNeverHearsIt) {
    host.drag({160, 130}, {160, 30}, 0.1, 5);
    // Not even a "cancel" may arrive, since the button was never given the touch.
    EXPECT_TRUE(events.empty());
    EXPECT_GT(list->contentOffset().y, 50);
}

TEST_F(ContentTouchTest, AHeldTouchReachesTheContentAndAControlKeepsIt) {
    host.touchDown({160, 130});
    // Long enough for the list to stop waiting and hand the touch to the button, as the "down"
    // entry confirms.
    host.advance(0.3);
    EXPECT_EQ(events, (Log{"down"}));
    for (int i = 1; i <= 5; ++i) {
        host.advance(0.02);
        host.touchMove({160, 130.0 - 20 * i});
    }
    host.touchUp({160, 30});
    EXPECT_EQ(list->contentOffset(), Point(0, 0));  // controls are not taken over
}

TEST_F(ContentTouchTest, AHeldTouchOnPlainContentIsTakenByTheDrag) {
    // A plain view in place of a button is what matters here: the timing and the 100 points of
    // travel match the test before, but the list may now take the touch back.
    auto plain = std::make_shared<View>(Rect(0, 300, 320, 100));
    list->addSubview(plain);
    host.touchDown({160, 350});
    host.advance(0.3);
    for (int i = 1; i <= 5; ++i) {
        host.advance(0.02);
        host.touchMove({160, 350.0 - 20 * i});
    }
    host.touchUp({160, 250});
    EXPECT_GT(list->contentOffset().y, 50);
}

TEST_F(ContentTouchTest, WithoutCancellingContentTouchesAHeldTouchNeverScrolls) {
    // The same held drag as in the test before, with this one setting changed, must now leave the
    // list still.
    list->setCanCancelContentTouches(false);
    auto plain = std::make_shared<View>(Rect(0, 300, 320, 100));
    list->addSubview(plain);
    host.touchDown({160, 350});
    host.advance(0.3);
    for (int i = 1; i <= 5; ++i) {
        host.advance(0.02);
        host.touchMove({160, 350.0 - 20 * i});
    }
    host.touchUp({160, 250});
    EXPECT_EQ(list->contentOffset(), Point(0, 0));
}

// A pager in the way the main screen has one: content touches wait, except
// on inner scroll views, and the chart-like view keeps its drags.
class ChartView : public View {
public:
    using View::View;
};

// Decides for each touch whether to hold it back and whether a drag may take it away later. The
// first answer is given while the touched view is being looked up, the second once that view holds
// the touch.
class ModulePager : public ScrollView {
public:
    using ScrollView::ScrollView;
    View* hitTest(Point p, const Event* e) override {
        View* hit = ScrollView::hitTest(p, e);
        // True when the view hit is itself a scroll view, other than a table or this pager. A view
        // lying inside such a scroll view does not count. If nothing is hit, the casts give null
        // and the delay stays on.
        bool inner = dynamic_cast<ScrollView*>(hit) && !dynamic_cast<TableView*>(hit) && hit != this;
        // Set on every lookup, both on and off, so that one touch's answer does not carry over to
        // the next.
        setDelaysContentTouches(!inner);
        return hit;
    }
    bool touchesShouldCancelInContentView(View* view) override {
        // Returning false leaves the touch with the chart or inner scroll view. Other views get
        // the base class's answer, which keeps its rule for controls.
        if (dynamic_cast<ChartView*>(view) || dynamic_cast<ScrollView*>(view)) return false;
        return ScrollView::touchesShouldCancelInContentView(view);
    }
};

TEST_F(ContentTouchTest, TheShouldCancelAnswerIsAskedPerTouch) {
    auto modules = std::make_shared<ModulePager>(Rect(0, 0, 320, 480));
    host.window().addSubview(modules);
    modules->setContentSize({640, 480});
    modules->setPagingEnabled(true);
    auto chart = std::make_shared<ChartView>(Rect(0, 0, 320, 200));
    modules->addSubview(chart);
    // A drag on the chart once it holds the touch stays with the chart.
    host.touchDown({200, 100});
    // The chart gets the touch only after the wait. Moving sooner would make this an ordinary page
    // drag.
    host.advance(0.3);
    // The finger covers 150 points in 0.1 s, fast enough to turn a page, so an offset of 0 shows
    // that the chart kept the touch.
    for (int i = 1; i <= 5; ++i) {
        host.advance(0.02);
        host.touchMove({200.0 - 30 * i, 100});
    }
    host.touchUp({50, 100});
    settle();
    EXPECT_EQ(modules->contentOffset(), Point(0, 0));
    // Elsewhere the pager pages.
    host.drag({200, 350}, {60, 350}, 0.15, 6);
    // This drag starts at y 350, below the chart's 200 points, and its 140 quick points must turn
    // the page.
    settle();
    EXPECT_EQ(modules->contentOffset(), Point(320, 0));
}

// ---------------------------------------------------------------- nesting

TEST_F(ScrollViewTest, AnInnerScrollViewKeepsADragThatStartsOnIt) {
    // The inner view has its own recorder, so the shared one staying empty proves that the pager
    // never began a drag.
    Recorder innerLog;
    // This frame is in the pager's coordinates. The pager starts at y 20 in the window, so the
    // drag at y 70 is at y 50 inside this view.
    auto inner = std::make_shared<ScrollView>(Rect(0, 0, 320, 100));
    inner->setContentSize({1000, 100});
    inner->setDelegate(&innerLog);
    pager->addSubview(inner);
    host.drag({250, 70}, {100, 70}, 0.2, 8);
    settle();
    EXPECT_EQ(pager->contentOffset(), Point(0, 0));
    EXPECT_GT(inner->contentOffset().x, 100);
    EXPECT_TRUE(recorder.log.empty());
    // Below it, the pager has the drag.
    host.drag({250, 300}, {100, 300}, 0.2, 8);
    settle();
    EXPECT_EQ(pager->contentOffset(), Point(320, 0));
}

TEST_F(ScrollViewTest, AControlInAnInnerScrollViewNeverHearsADragThatScrolls) {
    auto inner = std::make_shared<ScrollView>(Rect(0, 0, 320, 100));
    inner->setContentSize({1000, 100});
    pager->addSubview(inner);
    // Fills the whole inner content, so the drag is bound to start on the button.
    auto button = Button::create(ButtonType::RoundedRect, Rect(0, 0, 1000, 100));
    std::vector<std::string> heard;
    button->addTarget(this, [&](Control&, const Event*) { heard.push_back("event"); }, kControlEventAllEvents);
    inner->addSubview(button);
    // Both scroll views hold the touch back; the inner one takes the drag,
    // and the outer one giving up must not hand the touch to the button.
    host.drag({250, 70}, {100, 70}, 0.1, 5);
    EXPECT_GT(inner->contentOffset().x, 100);
    EXPECT_TRUE(heard.empty());
}

// Each view can scroll along one axis: the list is as wide as its content and the pager as high as
// its own. Both drags drift 5 points off their main direction, and the view that loses must not
// move by even that much.
TEST_F(ScrollViewTest, AVerticalListLeavesSidewaysDragsToThePager) {
    auto list = std::make_shared<ScrollView>(Rect(0, 0, 320, 460));
    list->setContentSize({320, 3000});
    pager->addSubview(list);
    host.drag({250, 200}, {100, 205}, 0.2, 8);
    settle();
    EXPECT_EQ(pager->contentOffset(), Point(320, 0));
    EXPECT_EQ(list->contentOffset(), Point(0, 0));
    pager->setContentOffset({0, 0});
    host.drag({160, 400}, {165, 200}, 0.2, 8);
    settle();
    EXPECT_EQ(pager->contentOffset(), Point(0, 0));
    EXPECT_GT(list->contentOffset().y, 150);
}

TEST_F(ScrollViewTest, AScrollViewRemovedDuringADragIsForgottenSafely) {
    host.touchDown({260, 200});
    host.advance(0.05);
    host.touchMove({200, 200});
    // The touch is still down when the pager goes, and the fixture's own reference is dropped
    // next. The later moves, the lift and the clock steps must all cope without it, so reaching
    // the end is the result.
    pager->removeFromSuperview();
    pager.reset();
    host.advance(0.05);
    host.touchMove({150, 200});
    host.touchUp({150, 200});
    host.advance(1);
    SUCCEED();
}

// ---------------------------------------------------------------- physics

TEST(ScrollPhysics, TargetPage) {
    using scroll::targetPage;
    // Positive velocity heads for higher pages, and pages are 320 wide. At rest the nearest page
    // wins: 170 / 320 is 0.53, giving page 1, while 100 / 320 gives page 0. At velocity 400,
    // offset 100 goes on to page 1. Offset 700 is nearest page 2, but a drag begun on page 0 may
    // go no further than page 1. A velocity of 10 is too slow to matter, so offset 480, exactly
    // half way, gives page 2.
    struct Case {
        double offset, velocity;
        int start, count, expected;
    } cases[] = {
        {100, 0, 0, 5, 0},     {170, 0, 0, 5, 1},     {100, 400, 0, 5, 1},  {300, -400, 1, 5, 0},
        {700, 900, 0, 5, 1},   {1270, 400, 4, 5, 4},  {-30, -400, 0, 5, 0}, {0, 0, 0, 1, 0},
        {480, -400, 2, 5, 1},  {480, 10, 2, 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetPage(c.offset, 320, c.velocity, c.start, c.count), c.expected)
            << "offset " << c.offset << " velocity " << c.velocity;
}

TEST(ScrollPhysics, CoastingSlowsToRestWithinItsLimits) {
    // The last two arguments are the lowest and highest position allowed. They are set so far out
    // that this coast never meets them.
    scroll::Coast free = scroll::Coast::make(0, 1000, ScrollView::kDecelerationRateNormal, -1e9, 1e9);
    EXPECT_GT(free.duration, 1);
    // Speed falls to 0.998 of itself each millisecond, so the distance tends to 1000 / 2.002,
    // about 499.5. The tolerance leaves room for a coast that ends after a finite time, a little
    // short of that.
    EXPECT_NEAR(free.end(), 1000 / 2.002, 5);  // speed / -ln(0.998^1000)
    EXPECT_LT(free.positionAt(free.duration / 2), free.end());
    scroll::Coast fast = scroll::Coast::make(0, 1000, ScrollView::kDecelerationRateFast, -1e9, 1e9);
    EXPECT_LT(fast.end(), free.end() / 5);
    // Left alone, this coast would run to about 499, so the limit at 100 cuts it off in both
    // distance and time.
    scroll::Coast walled = scroll::Coast::make(0, 1000, ScrollView::kDecelerationRateNormal, 0, 100);
    EXPECT_DOUBLE_EQ(walled.end(), 100);
    EXPECT_LT(walled.duration, free.duration);
    // Two points a second is too slow to start a coast at all.
    scroll::Coast resting = scroll::Coast::make(50, 2, ScrollView::kDecelerationRateNormal, 0, 100);
    EXPECT_EQ(resting.duration, 0);
}

TEST(ScrollPhysics, RubberBandResistsMoreTheFurtherItIsPulled) {
    double last = 0;
    // The pulls rise, so each result must beat the one before it and still stay below both the
    // pull and the 400-point size. Even a pull of a million points may not reach 400.
    for (double pull : {10.0, 50.0, 200.0, 1000.0, 1e6}) {
        double moved = scroll::rubberBand(pull, 400);
        EXPECT_GT(moved, last);
        EXPECT_LT(moved, pull);
        EXPECT_LT(moved, 400);
        last = moved;
    }
    // Pulling past either edge must feel the same, so the sign carries straight through.
    EXPECT_EQ(scroll::rubberBand(-50, 400), -scroll::rubberBand(50, 400));
}

// The strip covers x 20 to 220 in the window. After scrolling by 150, its white content runs from
// -130 to 470, so without clipping it would cover the sample points at 10 and 230 on either side.
// Those must stay black, and the point at 100 must be white. The strip ends at y 20, where the
// fixture's pager begins, so the two do not overlap.
TEST_F(ScrollViewTest, ContentScrolledByAnimationStaysClipped) {
    // A strip like the main screen's: a clipping scroll view inset 20 points,
    // its content scrolled to the left with an animation.
    auto strip = std::make_shared<ScrollView>(Rect(20, 0, 200, 20));
    strip->setClipsToBounds(true);
    strip->setBackgroundColor(Color::black());
    auto content = std::make_shared<View>(Rect(0, 0, 600, 20));
    content->setBackgroundColor(Color::whiteColor());
    strip->addSubview(content);
    strip->setContentSize({600, 20});
    host.window().setBackgroundColor(Color::black());
    host.window().addSubview(strip);
    host.advance(0.1);
    (void)host.snapshot();  // the first frame caches the layers
    strip->setContentOffset({150, 0}, true);
    host.advance(1);
    const gfx::Image picture = host.snapshot();
    const double s = picture.scale();
    // Points become pixels through the picture's scale, and the mask drops the top byte so that
    // only the three lower ones are compared.
    EXPECT_EQ(picture.pixel(int(10 * s), int(10 * s)) & 0xFFFFFF, 0u) << "left of the strip";
    EXPECT_EQ(picture.pixel(int(100 * s), int(10 * s)) & 0xFFFFFF, 0xFFFFFFu) << "inside the strip";
    EXPECT_EQ(picture.pixel(int(230 * s), int(10 * s)) & 0xFFFFFF, 0u) << "right of the strip";
}

}  // namespace
}  // namespace ui
