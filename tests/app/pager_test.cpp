// The main pager: paging by swipe, the neighbours' controllers, activation,
// skin changes, the rebuild on a new module order, and the status strip.
#include <gtest/gtest.h>

#include "app/menu_view_controller.h"
#include "app_test_support.h"
#include "foundation/notification_center.h"
#include "shell/app_notifications.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"

namespace {

// Drives the pager through swipes, raw scroll offsets and direct calls, then checks which module
// is current, which controllers exist and what they were told. A test writes any module order or
// orientation it needs before launch(), since the pages are built there, and then moves the host's
// clock by hand so that waits and animations end at known times. Module ids and page indexes are
// separate numbers: in the default order module 9 sits on page 3 and module 8 on page 5.
// CurrentModuleId is shared with the pager, so a test may set it and call updateZorvexModule() to
// make the pages follow. The log records controllers made and messages sent, and is cleared just
// before the step under test.
class PagerTest : public AppTest {};

TEST_F(PagerTest, TheCurrentModuleChangesOnlyWhenTheScrollHasRestedFor200ms) {
    launch();  // on Basic, page 3 of 12, 13, 11, 9, 0, 8, 6, 7
    swipe(true, 0.3);
    // Released fast: the pages settle on the next page, then wait 0.2 s.
    host->advance(ui::ScrollView::kScrollAnimationDuration + 0.05);
    // The rest has lasted about 0.05 s here and 0.15 s at the next check, both short of 0.2 s; the
    // last advance brings it to 0.3 s, and only then does module 0 on page 4 become current.
    EXPECT_EQ(CurrentModuleId, 9);
    host->advance(0.1);
    EXPECT_EQ(CurrentModuleId, 9);
    host->advance(0.15);
    EXPECT_EQ(CurrentModuleId, 0);
    EXPECT_EQ(pager().currentPageIndex(), 4);
}

// Calls the scroll delegate methods directly, so each ending falls at an exact time and no
// animation adds to the wait.
TEST_F(PagerTest, ANewScrollEndingWithinTheWaitRestartsIt) {
    launch();
    auto* scroll = pager().pagingScrollView();
    scroll->setContentOffset(pager().contentOffsetForPageAtIndex(4));
    pager().scrollViewDidEndDecelerating(*scroll);
    host->advance(0.15);
    EXPECT_EQ(CurrentModuleId, 9);
    scroll->setContentOffset(pager().contentOffsetForPageAtIndex(5));
    pager().scrollViewDidEndDragging(*scroll, false);
    host->advance(0.15);  // 0.3 s after the first ending, 0.15 s after the second
    // Had the first wait kept running, it would have fired at 0.2 s and made page 4's module 0
    // current. Still seeing 9 shows that the second ending replaced it.
    EXPECT_EQ(CurrentModuleId, 9);
    host->advance(0.1);
    // Now 0.25 s after the second ending, so the page resting at that moment, page 5, decides the
    // module: 8.
    EXPECT_EQ(CurrentModuleId, 8);
    // A drag that will decelerate does not start the wait; its deceleration does.
    scroll->setContentOffset(pager().contentOffsetForPageAtIndex(6));
    pager().scrollViewDidEndDragging(*scroll, true);
    host->advance(0.5);
    // Half a second is well past the wait, yet page 6's module is not taken up, because no
    // deceleration end was reported.
    EXPECT_EQ(CurrentModuleId, 8);
}

TEST_F(PagerTest, ScrollingTowardsAPageMakesTheControllersOfItsNeighbours) {
    launch();
    // Basic's controller already exists from the launch; clearing the list leaves only those the
    // scroll makes.
    log->made.clear();
    auto* scroll = pager().pagingScrollView();
    // Half-way towards page 4 (Scientific): its neighbours 3 and 5 are made.
    scroll->setContentOffset({320 * 3 + 170, 0});
    // Offset 1130 is 3.53 pages, so page 4 is the nearest. Its own controller and that of page 5
    // are new, while page 3's is kept and so is missing from the list.
    EXPECT_EQ(log->made, (std::vector<std::string>{"Scientific", "Tip Calculator"}));
    EXPECT_EQ(pager().statusBar()->currentIndex(), 4u);
    ModuleView* page = pager().pageDisplayedAtIndex(4);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->spinner()->isAnimating());
    // Pages farther than one away hold no controller.
    for (const auto& p : pager().visiblePages())
        if (p->index() < 3 || p->index() > 5) {
            EXPECT_EQ(p->moduleController(), nullptr);
        }
}

TEST_F(PagerTest, SwipingOntoTheLastPageBringsNoNeighbourPreparation) {
    launch();
    pager().displayModule(6);  // page 6 of 8
    host->advance(0.1);
    auto* scroll = pager().pagingScrollView();
    // Offset 2120 is 6.625 pages: page 7 is already the nearest, but having no page after it, it
    // gets neither the spinner nor the early move of the strip that page 4 gets in the test above.
    scroll->setContentOffset({320 * 6 + 200, 0});
    EXPECT_EQ(pager().statusBar()->currentIndex(), 6u);  // the strip waits for the settle
    ModuleView* last = pager().pageDisplayedAtIndex(7);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->spinner()->isAnimating());
    scroll->setContentOffset(pager().contentOffsetForPageAtIndex(7));
    pager().scrollViewDidEndDecelerating(*scroll);
    // 0.25 s outlasts the 0.2 s rest, after which both the module and the strip move to the last
    // page.
    host->advance(0.25);
    EXPECT_EQ(CurrentModuleId, 7);
    EXPECT_EQ(pager().statusBar()->currentIndex(), 7u);
}

TEST_F(PagerTest, ActivationSendsEachModuleItsMessages) {
    writeAllModulesOn();
    launch();
    // Every controller must exist beforehand, or the date module could not record the turnoffTimer
    // that the other activations send it.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) pager().moduleControllerForModuleID(id);
    struct Case {
        int module;
        std::vector<std::string> messages;
    };
    // The lists are compared whole, so order counts too: a module's own message comes before the
    // date module's turnoffTimer. Module 7 is the one case without turnoffTimer, as it starts its
    // counter instead.
    const Case cases[] = {
        {0, {"Scientific.updateViewAppear", "Date & Time.turnoffTimer"}},
        {1, {"Date & Time.turnoffTimer"}},
        {2, {"Equation Solver.updateViewAppear", "Date & Time.turnoffTimer"}},
        {3, {"Statistics.updateViewAppear", "Date & Time.turnoffTimer"}},
        {4, {"Finance.viewDidAppear", "Date & Time.turnoffTimer"}},
        {5, {"Date & Time.turnoffTimer"}},
        {6, {"Unit Converter.viewDidAppear", "Date & Time.turnoffTimer"}},
        {7, {"Date & Time.initElement", "Date & Time.activeCounter"}},
        {8, {"Date & Time.turnoffTimer"}},
        {9, {"Basic.updateViewAppear", "Date & Time.turnoffTimer"}},
        {11, {"Date & Time.turnoffTimer"}},
        {12, {"Date & Time.turnoffTimer"}},
        {13, {"Date & Time.turnoffTimer"}},
    };
    for (const Case& c : cases) {
        log->clear();
        pager().displayModule(c.module);
        EXPECT_EQ(CurrentModuleId, c.module);
        EXPECT_EQ(log->entries, c.messages) << "module " << c.module;
    }
}

TEST_F(PagerTest, AControllerNotYetMadeHearsNothingOnActivation) {
    writeAllModulesOn();
    launch();
    log->clear();
    pager().displayModule(4);
    // Activation placed the finance page and made its controller, which then
    // heard its message; the date controller does not exist to be stopped.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"Finance.viewDidAppear"}));
}

TEST_F(PagerTest, AfterASkinChangeEachModuleIsToldOnceWhenItComesOnScreen) {
    launch();
    pager().displayModule(0);
    host->advance(0.1);
    log->clear();
    // Marks the modules as stale; the one on screen is told by the next check, while module 8
    // stays marked until it is displayed.
    pager().setNeedUpdateSkin(true);
    host->advance(0.1);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"Scientific.updateSkin"}));
    EXPECT_TRUE(pager().isSkinStale(8));
    log->clear();
    pager().displayModule(8);
    host->advance(0.1);
    EXPECT_EQ(log->count("Tip Calculator.updateSkin"), 1u);
    pager().displayModule(0);
    pager().displayModule(8);
    host->advance(0.1);
    // The log has not been cleared since the first visit, so a count still at 1 means the second
    // visit sent nothing. Scientific's 0 holds for the same reason: it was told before the clear,
    // and coming back does not repeat it.
    EXPECT_EQ(log->count("Tip Calculator.updateSkin"), 1u);
    EXPECT_EQ(log->count("Scientific.updateSkin"), 0u);
}

// Mended: a page index past the end gave CurrentModuleId 2147483647, which
// then indexed the per-module tables.
TEST_F(PagerTest, APageIndexPastTheEndChangesNothing) {
    launch();
    EXPECT_EQ(pager().moduleForPageIndex(99), kNoPage);
    EXPECT_EQ(pager().moduleForPageIndex(-1), kNoPage);
    EXPECT_EQ(pager().pageIndexForZorvexModule(5), kNoPage);
    EXPECT_EQ(pager().moduleControllerForPageIndex(99), nullptr);
    // With a skin change pending, displaying a page would also touch the per-module skin marks, so
    // the two bad indexes are tried in the state where a wrong id would matter most.
    pager().setNeedUpdateSkin(true);
    pager().displayModuleAtPageIndex(99);
    pager().displayModuleAtPageIndex(-1);
    host->advance(0.1);
    EXPECT_EQ(CurrentModuleId, 9);
    EXPECT_EQ(pager().currentPageIndex(), 3);
    EXPECT_FALSE(pager().isSkinStale(kNoPage));
    // Setting the id by hand and then syncing is how a module is chosen from outside the pager.
    // With no page to go to, the pages stay where they are.
    CurrentModuleId = 5;  // a module without a page
    pager().updateZorvexModule();
    EXPECT_EQ(pager().currentPageIndex(), 3);
}

TEST_F(PagerTest, ANewOrderRebuildsThePagesAndMovesOffARemovedModule) {
    launch();
    // Only entries switched on can get a page, in the order of the file. Entry 100 is on as well,
    // yet it gets none, so three pages remain.
    writeOrder({{0, true}, {6, true}, {9, false}, {3, true}, {11, false}, {12, false}, {13, false}, {100, true}});
    foundation::NotificationCenter::defaultCenter().post(kUpdateStatusBar);
    // No time is advanced after the post: the rebuild is finished by the time post() returns.
    EXPECT_EQ(pager().pages(), (std::vector<int>{0, 6, 3}));
    EXPECT_EQ(CurrentModuleId, 0);  // Basic's page is gone: the first page is current
    EXPECT_EQ(pager().currentPageIndex(), 0);
    EXPECT_EQ(pager().statusBar()->names().size(), 3u);
    EXPECT_EQ(pager().pagingScrollView()->contentSize().width, 3 * 320);
    // An unreadable file changes nothing.
    foundation::writeFileAtomically(MenuOptionsPath(), std::string_view("not a list"));
    foundation::NotificationCenter::defaultCenter().post(kUpdateStatusBar);
    EXPECT_EQ(pager().pages(), (std::vector<int>{0, 6, 3}));
}

TEST_F(PagerTest, AFileWithEveryModuleOffStillShowsOnePage) {
    writeOrder({{0, false}, {9, false}, {11, false}, {12, false}, {13, false}});
    launch();
    EXPECT_EQ(pager().pages(), (std::vector<int>{0}));
    EXPECT_EQ(CurrentModuleId, 0);
    // Rereads the same file through the notification, so the fallback to one page is checked on a
    // rebuild as well as at launch.
    foundation::NotificationCenter::defaultCenter().post(kUpdateStatusBar);
    EXPECT_EQ(pager().pages(), (std::vector<int>{0}));
}

TEST_F(PagerTest, LockedPagingIgnoresSwipesButTheMenuStillChangesModule) {
    launch();
    pager().statusBar()->pressScrollLock();
    EXPECT_FALSE(SettingsDictionary->getBool(kSetting_OnOffQuickSelFuntion));
    EXPECT_TRUE(pager().statusBar()->showsLockedImage());
    EXPECT_FALSE(pager().statusBar()->currentNameLabel()->isHidden());
    EXPECT_EQ(pager().statusBar()->currentNameLabel()->text(), "Basic");
    // The name label stands in for the strip while paging is locked, and this swipe, which would
    // otherwise lead to module 0, leaves Basic current.
    swipe(true);
    settle();
    EXPECT_EQ(CurrentModuleId, 9);
    CurrentModuleId = 6;
    pager().updateZorvexModule();
    EXPECT_EQ(pager().currentPageIndex(), 6);
    pager().statusBar()->pressScrollLock();
    EXPECT_TRUE(pager().statusBar()->currentNameLabel()->isHidden());
    swipe(false);
    settle();
    // Unlocked again, a backward swipe goes from page 6 to page 5, which holds module 8.
    EXPECT_EQ(CurrentModuleId, 8);
}

TEST_F(PagerTest, TheStripKeepsTheCurrentNameInSight) {
    launch();
    ZRStatusBar& strip = *pager().statusBar();
    // Label frames are in the coordinates of the names' view, whose bounds origin moves as it
    // scrolls, so comparing the two tells whether a name is fully in view. Half a point is allowed
    // for rounding.
    const auto visible = [&](unsigned i) {
        const ui::Rect b = strip.namesView()->bounds();
        const ui::Rect f = strip.labels()[i]->frame();
        return f.minX() >= b.minX() - 0.5 && f.maxX() <= b.maxX() + 0.5;
    };
    // The jumps change direction each time, so a name has to be brought in from either side,
    // including both ends of the strip.
    for (unsigned i : {7u, 0u, 5u, 2u, 6u}) {
        strip.setCurrentIndex(i);
        host->finishAnimations();
        EXPECT_TRUE(visible(i)) << i;
        EXPECT_EQ(strip.currentIndex(), i);
        EXPECT_EQ(strip.currentNameLabel()->text(), strip.names()[i]);
    }
    // An index past the end, or the current one, changes nothing.
    strip.setCurrentIndex(99);
    EXPECT_EQ(strip.currentIndex(), 6u);
}

// Mended: after a swipe the names slid under the lock, and the last one ran
// into the "?"; in landscape the strip stayed 320 points wide.
TEST_F(PagerTest, TheNamesKeepClearOfBothButtonsAtEveryWidth) {
    for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::Landscape}) {
        // Must be set before launch(), which lays out the screen for it; the loop variable hides
        // the fixture's member, hence this->.
        this->orientation = orientation;
        launch();
        ZRStatusBar& strip = *pager().statusBar();
        const double width = ui::Screen::main().bounds().width();
        EXPECT_EQ(strip.frame().width(), width);
        swipe(false);
        settle();
        strip.setCurrentIndex(static_cast<unsigned>(strip.labels().size() - 1));
        host->finishAnimations();
        const ui::Rect names = strip.namesView()->frame();
        EXPECT_GE(names.minX(), ZRStatusBar::kButtonWidth + 4);
        EXPECT_LE(names.maxX(), width - ZRStatusBar::kButtonWidth - 4);
        // Every name drawn lies inside the names' clipped strip.
        const ui::Rect shown = strip.namesView()->bounds();
        const ui::Rect last = strip.labels().back()->frame();
        EXPECT_LE(last.maxX(), shown.maxX() + 0.5);
        writeSnapshotFile(orientation == ui::InterfaceOrientation::Portrait ? "strip_portrait" : "strip_landscape");
        // Ends this pass and prepares a fresh fixture for the next launch. The pair keeps the
        // calls balanced with the SetUp and TearDown that the test framework makes around the
        // whole test.
        TearDown();
        SetUp();
    }
}

TEST_F(PagerTest, MailOutcomesShowAnAlertOnlyForSentAndFailedMail) {
    launch();
    alerts->clear();
    pager().mailComposeControllerDidFinish(MailComposeResult::Cancelled);
    pager().mailComposeControllerDidFinish(MailComposeResult::Saved);
    EXPECT_TRUE(alerts->shown().empty());
    pager().mailComposeControllerDidFinish(MailComposeResult::Sent);
    pager().mailComposeControllerDidFinish(MailComposeResult::Failed);
    // Stops the test here if the count is wrong, since the lines below index both alerts.
    ASSERT_EQ(alerts->shown().size(), 2u);
    EXPECT_EQ(alerts->shown()[0].title, "Zorvex Pro");
    EXPECT_EQ(alerts->shown()[0].message, "Sent mail success!");
    EXPECT_EQ(alerts->shown()[1].message,
              "Send mail fail. Please check internet connection and email configuration.");
}

TEST_F(PagerTest, TheMenuButtonOfAModulePageOpensTheMenu) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleFormula);
    settle();
    ASSERT_NE(pager().formulaController(), nullptr);
    ASSERT_TRUE(host->tap(pager().formulaController()->menuButton()));  // the bottom bar's menu button
    host->finishAnimations();
    EXPECT_NE(pager().menuViewController(), nullptr);
    EXPECT_EQ(pager().modalViewController(), static_cast<ui::ViewController*>(pager().menuViewController()));
}

}  // namespace

namespace {

// A swipe moves the pages' layers; no page draws its content again.
TEST_F(PagerTest, SwipingMovesLayersWithoutRedrawingThePages) {
    launch();
    ui::Window& window = host->window();
    // Show both neighbours once, so every page that the swipe shows is drawn.
    pager().pagingScrollView()->setContentOffset({320 * 3 + 160, 0});
    window.renderFrame();
    pager().pagingScrollView()->setContentOffset(pager().contentOffsetForPageAtIndex(3));
    window.renderFrame();
    std::vector<std::pair<ui::View*, int>> drawn;
    for (int id : {9, 0}) {
        ZRModuleController* module = pager().existingControllerForModuleID(id);
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(module->isViewLoaded());
        // Remembers how often each page's view has been drawn so far; any redraw during the swipe
        // would raise the number.
        drawn.push_back({module->view().get(), module->view()->drawCount()});
    }
    window.sendTouch(0, ui::TouchPhase::Began, {300, 250}, host->now());
    // Moves the finger in 29 steps of 6 points, one per frame at 60 frames a second, down to x =
    // 126. That is 174 points in all, less than a page, so only pages 3 and 4 come into view.
    for (double x = 294; x > 120; x -= 6) {
        host->advance(1.0 / 60);
        window.sendTouch(0, ui::TouchPhase::Moved, {x, 250}, host->now());
        window.renderFrame();
    }
    // Compared while the finger is still down, so the counts cover the drag alone and not the
    // settling or activation that follows the release.
    for (auto [view, count] : drawn) EXPECT_EQ(view->drawCount(), count);
    window.sendTouch(0, ui::TouchPhase::Ended, {120, 250}, host->now());
}

}  // namespace
