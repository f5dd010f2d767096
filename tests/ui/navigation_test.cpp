// Navigation stacks, bars, tabs and toolbars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ui/label.h"
#include "ui/navigation_controller.h"
#include "ui/tab_bar_controller.h"
#include "ui/toolbar.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// Logs its appearance calls under its title.
class Page : public ViewController {
public:
    // The title is the prefix of every entry and is read anew at each call, so a page renamed
    // during a test logs under its new name from then on.
    Page(std::string name, Log& log) : log_(log) { setTitle(std::move(name)); }
    void viewWillAppear(bool) override { log_.push_back(title() + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(title() + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(title() + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(title() + " didDisappear"); }

private:
    // Held by reference: the log has to outlive the page, which can still report while its host is
    // being torn down.
    Log& log_;
};

// Writes into the same log as the pages, so one comparison checks the order of delegate calls
// against appearance calls, not just that each happened.
class NavLog : public NavigationControllerDelegate {
public:
    explicit NavLog(Log& log) : log_(log) {}
    void willShowViewController(NavigationController&, ViewController& c, bool) override {
        log_.push_back("willShow " + c.title());
    }
    void didShowViewController(NavigationController&, ViewController& c, bool) override {
        log_.push_back("didShow " + c.title());
    }

private:
    Log& log_;
};

class NavigationTest : public ::testing::Test {
protected:
    Log log;  // outlives the host, whose end still tells the pages
    host::HeadlessHost host;
    NavLog navLog{log};
    std::shared_ptr<Page> root = std::make_shared<Page>("Root", log);
    std::shared_ptr<NavigationController> nav = std::make_shared<NavigationController>(root);

    // Making the controller the window's root can itself produce entries, so the log is cleared
    // last and each test starts from an empty one.
    void SetUp() override {
        nav->setDelegate(&navLog);
        host.window().setRootViewController(nav);
        log.clear();
    }
};

TEST_F(NavigationTest, PushAndPopSlideAndTellTheDelegateWhenShown) {
    auto detail = std::make_shared<Page>("Detail", log);
    nav->pushViewController(detail, true);
    // The three "will" calls arrive inside the push itself, before the clock moves; the "did"
    // calls have to wait for the slide to end.
    EXPECT_EQ(log, (Log{"willShow Detail", "Root willDisappear", "Detail willAppear"}));
    EXPECT_TRUE(host.window().isIgnoringInteractionEvents());  // no taps while sliding
    host.advance(NavigationController::kTransitionDuration / 2);
    double x = detail->view()->presentationFrame().x();
    // Halfway through, the detail page is strictly between its resting place at 0 and the right
    // edge at 320, which shows that it really slides and does not jump.
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 320);
    // Together with the half above this makes one and a half durations, so the slide is certainly
    // over without landing exactly on its last moment.
    host.advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(log, (Log{"willShow Detail", "Root willDisappear", "Detail willAppear", "Root didDisappear",
                        "Detail didAppear", "didShow Detail"}));
    EXPECT_FALSE(host.window().isIgnoringInteractionEvents());
    EXPECT_EQ(nav->topViewController(), detail.get());
    EXPECT_EQ(root->view()->superview(), nullptr);  // off screen once covered

    log.clear();
    // The pop hands back the page that was on top, although the slide that removes it still has to
    // run.
    EXPECT_EQ(nav->popViewControllerAnimated(true), detail);
    host.finishAnimations();
    EXPECT_EQ(log, (Log{"willShow Root", "Detail willDisappear", "Root willAppear", "Detail didDisappear",
                        "Root didAppear", "didShow Root"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

// Watches a page through a weak pointer, which does not keep it alive, so its expiry shows exactly
// when the last owner lets go. The inner block drops the test's own reference while the push is
// still animating.
TEST_F(NavigationTest, TheStackOwnsWhatIsPushed) {
    std::weak_ptr<ViewController> watch;
    {
        auto pushed = std::make_shared<Page>("Pushed", log);
        watch = pushed;
        nav->pushViewController(pushed, true);
    }
    host.finishAnimations();
    // An assertion rather than an expectation: if the page were already gone, the following steps
    // would say nothing about the stack.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(nav->topViewController(), watch.lock().get());
    nav->popViewControllerAnimated(true);
    host.finishAnimations();
    EXPECT_TRUE(watch.expired());  // the pusher dropped it, and now the stack did
}

TEST_F(NavigationTest, TheRootCannotBePoppedAndPopToRootReturnsTheRest) {
    // With only the root on the stack there is nothing to give back, so the result is null and the
    // root stays.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
    auto a = std::make_shared<Page>("A", log), b = std::make_shared<Page>("B", log);
    nav->pushViewController(a, false);
    nav->pushViewController(b, false);
    nav->pushViewController(a, false);  // already on the stack: refused
    // Root, A and B: the repeated push of A neither adds a fourth entry nor moves A to the top.
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    auto popped = nav->popToRootViewControllerAnimated(false);
    // The removed pages come back in stack order, lowest first, without the root.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{a, b}));
    EXPECT_EQ(nav->topViewController(), root.get());
    EXPECT_EQ(a->parentViewController(), nullptr);
}

TEST_F(NavigationTest, APushDuringASlideFinishesTheFirstAtOnce) {
    auto a = std::make_shared<Page>("A", log), b = std::make_shared<Page>("B", log);
    nav->pushViewController(a, true);
    host.advance(0.1);
    nav->pushViewController(b, true);
    host.finishAnimations();
    EXPECT_EQ(nav->topViewController(), b.get());
    // The interrupted push still reports its end, and exactly once: it is neither lost when B cuts
    // in nor repeated when the animations finish.
    EXPECT_EQ(std::count(log.begin(), log.end(), "didShow A"), 1);
    EXPECT_EQ(log.back(), "didShow B");
    EXPECT_FALSE(host.window().isIgnoringInteractionEvents());
    // The page rests at x 0 and fills what the bar leaves of the 480 points, so the interrupted
    // slide left no offset behind.
    EXPECT_EQ(b->view()->frame(), Rect(0, 0, 320, 480 - NavigationBar::kHeight));
}

TEST_F(NavigationTest, TheBarFollowsTheStackWithABackButton) {
    NavigationBar& bar = nav->navigationBar();
    ASSERT_NE(bar.titleLabel(), nullptr);
    EXPECT_EQ(bar.titleLabel()->text(), "Root");
    EXPECT_EQ(bar.backButton(), nullptr);
    // The wizard's trick: the title below names the back button.
    root->navigationItem().setTitle(" Back ");
    auto help = std::make_shared<Page>("Help", log);
    nav->pushViewController(help, false);
    EXPECT_EQ(bar.titleLabel()->text(), "Help");
    ASSERT_NE(bar.backButton(), nullptr);
    // Renaming a page that is already on top reaches the bar at once, without another push. The
    // label is fetched again for each check instead of being kept across changes.
    help->setTitle("Context help");
    EXPECT_EQ(bar.titleLabel()->text(), "Context help");
    host.tap(bar.backButton());
    host.finishAnimations();
    EXPECT_EQ(nav->topViewController(), root.get());
    // The spaces around the title are kept as they were set; nothing trims them.
    EXPECT_EQ(bar.titleLabel()->text(), " Back ");
}

TEST_F(NavigationTest, BarButtonsAndTitleViews) {
    int done = 0;
    auto item = std::make_shared<BarButtonItem>(BarButtonSystemItem::Done, [&](BarButtonItem&) { ++done; });
    EXPECT_EQ(item->title(), "Done");
    EXPECT_EQ(item->style(), BarButtonItemStyle::Done);
    EXPECT_EQ(BarButtonItem(BarButtonSystemItem::Edit).title(), "Edit");
    EXPECT_EQ(BarButtonItem(BarButtonSystemItem::Cancel).title(), "Cancel");
    root->navigationItem().setRightBarButtonItem(item);
    // Rendering a frame lets the bar lay out its buttons before their place is read.
    host.snapshot();
    View* button = item->viewForBar(BarStyle::Default, std::nullopt, false).get();
    // The view the item hands out is the very one sitting in the bar, so tapping it below goes
    // through the real button.
    EXPECT_EQ(button->superview(), &nav->navigationBar());
    EXPECT_GT(button->frame().x(), 200);  // on the right
    host.tap(button);
    EXPECT_EQ(done, 1);
    // A disabled item swallows the tap: the count stays at 1.
    item->setEnabled(false);
    host.tap(button);
    EXPECT_EQ(done, 1);
    // A custom title view takes the title's place, centred.
    auto segments = std::make_shared<View>(Rect(0, 0, 120, 30));
    root->navigationItem().setTitleView(segments);
    host.snapshot();
    EXPECT_EQ(nav->navigationBar().titleLabel(), nullptr);
    // Half of the 320 point width: the 120 point view runs from 100 to 220.
    EXPECT_EQ(segments->frame().center().x, 160);
}

TEST_F(NavigationTest, AStandaloneBarPopsItsOwnItemsWhenItsDelegateAgrees) {
    // Refuses at first, so the same tap can be tried with both answers.
    struct Guard : NavigationBarDelegate {
        bool allow = false;
        bool shouldPopItem(NavigationBar&, NavigationItem&) override { return allow; }
    } guard;
    auto bar = std::make_shared<NavigationBar>(Rect(0, 0, 320, 45));
    bar->setDelegate(&guard);
    host.window().addSubview(bar);
    bar->pushNavigationItem(std::make_shared<NavigationItem>("Loan"), false);
    bar->pushNavigationItem(std::make_shared<NavigationItem>("Schedule"), false);
    ASSERT_NE(bar->backButton(), nullptr);
    host.tap(bar->backButton());
    // The refused tap leaves both items in place, and with them the back button that the next tap
    // needs.
    EXPECT_EQ(bar->items().size(), 2u);
    guard.allow = true;
    host.tap(bar->backButton());
    EXPECT_EQ(bar->items().size(), 1u);
    EXPECT_EQ(bar->backButton(), nullptr);
}

// ---------------------------------------------------------------- tabs

class TabLog : public TabBarControllerDelegate {
public:
    explicit TabLog(Log& log) : log_(log) {}
    // Looked at only after the question has been logged, so a refused tap still leaves its
    // "should" entry.
    bool refuse = false;
    bool shouldSelectViewController(TabBarController&, ViewController& c) override {
        log_.push_back("should " + c.title());
        return !refuse;
    }
    void didSelectViewController(TabBarController&, ViewController& c) override { log_.push_back("did " + c.title()); }

private:
    Log& log_;
};

class TabsTest : public ::testing::Test {
protected:
    Log log;
    host::HeadlessHost host;
    TabLog tabLog{log};
    std::shared_ptr<Page> difference = std::make_shared<Page>("Difference", log);
    std::shared_ptr<Page> counters = std::make_shared<Page>("Counters", log);
    std::shared_ptr<NavigationController> counterNav = std::make_shared<NavigationController>(counters);
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();

    void SetUp() override {
        // The delegate is given the navigation controller, not the page inside it, so the
        // controller needs a title of its own for its "should" and "did" entries. The page's
        // appearance calls carry the same name but come from the page.
        counterNav->setTitle("Counters");
        tabs->setViewControllers({difference, counterNav});
        tabs->setDelegate(&tabLog);
        host.window().setRootViewController(tabs);
        host.snapshot();  // one frame, as on screen
        log.clear();
    }
    // The item is looked up on each call, so the button fits the current set of tabs. The index is
    // not checked and must name an existing tab.
    View* tabButton(int i) { return tabs->tabBar().viewForItem(tabs->tabBar().items()[i].get()); }
};

TEST_F(TabsTest, SelectingFromCodeDoesNotTellTheDelegate) {
    tabs->setSelectedIndex(1);
    EXPECT_EQ(tabs->selectedViewController(), counterNav.get());
    // All four calls come without the clock moving, since a switch of tabs is not animated here,
    // and there is no "should" or "did" entry among them.
    EXPECT_EQ(log, (Log{"Difference willDisappear", "Counters willAppear", "Difference didDisappear",
                        "Counters didAppear"}));
    tabs->setSelectedIndex(7);  // out of range
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(TabsTest, ATapAsksThenTells) {
    host.tap(tabButton(1));
    // Only the two ends are compared, because the pages' appearance calls fall between the
    // question and the report.
    EXPECT_EQ(log.front(), "should Counters");
    EXPECT_EQ(log.back(), "did Counters");
    EXPECT_EQ(tabs->selectedIndex(), 1);
    log.clear();
    tabLog.refuse = true;
    host.tap(tabButton(0));
    // The question is the only entry: after a refusal no page is told to appear or disappear, and
    // the bar's highlighted item stays in step with the controller.
    EXPECT_EQ(log, (Log{"should Difference"}));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->tabBar().selectedItem(), tabs->tabBar().items()[1].get());
}

TEST_F(TabsTest, TappingTheShownTabTakesItsStackBackToTheRoot) {
    tabs->setSelectedIndex(1);
    // The tab is already the selected one, so the tap below changes no tab and can only act on the
    // stack inside it.
    counterNav->pushViewController(std::make_shared<Page>("Event", log), false);
    host.tap(tabButton(1));
    host.finishAnimations();
    EXPECT_EQ(counterNav->topViewController(), counters.get());
}

TEST_F(TabsTest, AScreenThatHidesTheBottomBarHidesTheTabBarWhilePushed) {
    tabs->setSelectedIndex(1);
    auto help = std::make_shared<Page>("Help", log);
    help->setHidesBottomBarWhenPushed(true);
    counterNav->pushViewController(help, true);
    host.finishAnimations();
    EXPECT_TRUE(tabs->isTabBarHidden());
    // The content grows to the full window height while the bar is away, and gives the bar's
    // height back after the pop.
    EXPECT_EQ(counterNav->view()->frame().height(), 480);
    counterNav->popViewControllerAnimated(true);
    host.finishAnimations();
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_EQ(counterNav->view()->frame().height(), 480 - TabBar::kHeight);
}

TEST_F(TabsTest, ANavigationTabShowsItsRootsItem) {
    EXPECT_EQ(tabs->tabBar().items()[1]->title(), "Counters");
    // The item is set on the page at the bottom of the stack, not on the navigation controller.
    // Its title differs from the one both share, so the check below can tell where the tab's text
    // comes from.
    counters->setTabBarItem(std::make_shared<TabBarItem>("Events", Image(), 2));
    // Handing over the same controllers again makes the bar take up the new item before it is
    // read.
    tabs->setViewControllers({difference, counterNav});
    EXPECT_EQ(tabs->tabBar().items()[1]->title(), "Events");
    EXPECT_EQ(tabs->tabBar().items()[1]->tag(), 2);
}

// ---------------------------------------------------------------- toolbar

TEST(Toolbars, SpacesShareTheRoom) {
    host::HeadlessHost host;
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 0, 320, 44));
    auto back = std::make_shared<BarButtonItem>("Back", BarButtonItemStyle::Bordered);
    auto choose = std::make_shared<BarButtonItem>("Choose", BarButtonItemStyle::Bordered);
    toolbar->setItems({back, BarButtonItem::flexibleSpace(), choose}, false);
    host.window().addSubview(toolbar);
    View* left = toolbar->viewForItem(back.get());
    View* right = toolbar->viewForItem(choose.get());
    EXPECT_EQ(left->frame().x(), Toolbar::kEdgeMargin);
    // The flexible space takes all the width the two buttons leave, which pushes the second one
    // against the right margin.
    EXPECT_EQ(right->frame().maxX(), 320 - Toolbar::kEdgeMargin);
    // A fixed space keeps its width before the next item.
    toolbar->setItems({BarButtonItem::fixedSpace(40), choose}, false);
    // The pointer was fetched before the items were replaced, so this also relies on the item
    // keeping its view from one set to the next. The button starts right after the 40 points, with
    // no further gap.
    EXPECT_EQ(right->frame().x(), Toolbar::kEdgeMargin + 40);
    EXPECT_EQ(toolbar->sizeThatFits({320, 0}).height, 44);
}

}  // namespace
}  // namespace ui
