// Every screen can be left the way it was entered, and what it changed is
// kept: the module order page (from the start-up reminder and from the
// settings page) by its back button and by Escape. The screens are driven
// as a user drives them: taps on what the screen names (the dump's labels)
// and desktop keys. The expected words are the English pack's texts, read
// off the screen by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app/module_view.h"
#include "app/share_sheet.h"
#include "app/zr_scroll_view.h"
#include "app_test_support.h"
#include "calculators/statistics_page.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/difference_page.h"
#include "datecalc/picker_date_time.h"
#include "editors/new_formula_view_controller.h"
#include "foundation/file_system.h"
#include "foundation/property_list.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell/shell_services.h"
#include "shell_ui/alert_view_presenter.h"
#include "source_tree.h"
#include "ui/alert_view.h"
#include "ui/label.h"
#include "ui/navigation_controller.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"

namespace {

class LeaveScreensAppTest : public AppTest {
protected:
    // The order file as written, as (id, shown) pairs; empty when absent.
    static std::vector<std::pair<int, bool>> storedOrder() {
        std::vector<std::pair<int, bool>> items;
        auto list = foundation::readArray(MenuOptionsPath());
        if (!list) return items;
        for (const foundation::Value& entry : *list)
            if (const foundation::Dictionary* d = entry.asDictionary())
                items.push_back({static_cast<int>(d->getInt("id")), d->getBool("states")});
        return items;
    }
    static bool storedShown(int id) {
        for (auto [stored, shown] : storedOrder())
            if (stored == id) return shown;
        return false;
    }
    bool pagerHasModule(int id) {
        const auto& pages = pager().pages();
        return std::find(pages.begin(), pages.end(), id) != pages.end();
    }
    // The start-up reminder on screen, as the window shows it.
    void launchWithReminderShown() {
        setAlertPresenter(std::make_shared<AlertViewPresenter>());
        launch({}, /*dismissReminder=*/false);
        host->finishAnimations();
        host->advance(0.5);
    }
    // Menu → Settings → Modules Order, by taps.
    void openOrderFromSettings() {
        openMenu();
        ASSERT_TRUE(tapLabelled("Settings"));
        host->advance(0.5);
        ASSERT_TRUE(tapLabelled("Module Order"));
        host->advance(0.5);
        ASSERT_NE(viewLabelled("Edit"), nullptr) << "the order page is not on screen";
    }
    // Wheels the list under the middle of the screen down until `label`
    // shows, then taps it.
    bool tapLabelledScrolling(const std::string& label) {
        for (int turn = 0; turn < 12; ++turn) {
            if (viewLabelled(label)) return tapLabelled(label);
            host->wheel({160, 300}, 2);
            host->advance(0.3);
        }
        return false;
    }
    bool orderPageShown() { return viewLabelled("Edit") != nullptr && viewLabelled("Module Order") != nullptr; }
};

}  // namespace

// Mended: the page the reminder's "Go to [Settings]" opens could not be left
// (its back arrow popped a navigation stack it was the root of, over the
// reminder's own Back) and wrote nothing.
TEST_F(LeaveScreensAppTest, TheReminderOrderPageIsLeftByBackAndSavesTheOrderAtOnce) {
    launchWithReminderShown();
    ASSERT_TRUE(tapLabelled("Go to [Settings]"));
    ASSERT_TRUE(orderPageShown());
    ASSERT_TRUE(pagerHasModule(kModuleTip));
    ASSERT_TRUE(tapLabelled("Tip Calculator"));  // the row's text flips its switch
    ASSERT_TRUE(tapLabelled("Back"));
    EXPECT_FALSE(orderPageShown());
    EXPECT_FALSE(storedOrder().empty()) << "no order file written";
    EXPECT_FALSE(storedShown(kModuleTip));
    EXPECT_FALSE(pagerHasModule(kModuleTip));
}

TEST_F(LeaveScreensAppTest, TheReminderOrderPageIsLeftByEscapeAndSavesTheOrder) {
    launchWithReminderShown();
    ASSERT_TRUE(tapLabelled("Go to [Settings]"));
    ASSERT_TRUE(orderPageShown());
    ASSERT_TRUE(tapLabelled("Tip Calculator"));
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_FALSE(orderPageShown());
    EXPECT_FALSE(storedOrder().empty());
    EXPECT_FALSE(storedShown(kModuleTip));
    EXPECT_FALSE(pagerHasModule(kModuleTip));
}

// The steps a user reported, kept as a script of the window's own commands.
TEST_F(LeaveScreensAppTest, TheReportedModuleOrderScriptEndsOnThePages) {
    std::ifstream script(testing_support::SourcePath("tests/app/scripts/module-order-leave.zs"));
    ASSERT_TRUE(script);
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);)
        if (!line.starts_with("dump")) lines.push_back(line);  // the screen is read below instead
    launchWithReminderShown();
    runScriptLines(lines);
    host->finishAnimations();
    EXPECT_FALSE(orderPageShown());
    EXPECT_EQ(viewLabelled("Go to [Settings]"), nullptr);
}

// Mended: from the settings page the arrow did nothing either; the changes
// were written at quit and showed at the next start.
TEST_F(LeaveScreensAppTest, TheSettingsOrderPageIsLeftByBackOrEscapeAndAppliesAtOnce) {
    writeAllModulesOn();
    launch();
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "back arrow");
        const int module = byEscape ? kModuleTip : kModuleBiorhythm;
        const char* row = byEscape ? "Tip Calculator" : "Biorhythm";
        openOrderFromSettings();
        ASSERT_TRUE(pagerHasModule(module));
        ASSERT_TRUE(tapLabelledScrolling(row));
        if (byEscape)
            host->pressKey(ui::Key::Escape);
        else
            ASSERT_TRUE(tapLabelled("Back"));
        host->finishAnimations();
        host->advance(0.5);
        EXPECT_FALSE(orderPageShown());
        EXPECT_NE(viewLabelled("Module Order"), nullptr) << "back on the settings page";
        EXPECT_FALSE(storedShown(module));
        EXPECT_FALSE(pagerHasModule(module)) << "the pages follow before the settings page closes";
        // And the settings page is left the same way.
        host->pressKey(ui::Key::Escape);
        host->finishAnimations();
        host->advance(0.5);
        EXPECT_EQ(viewLabelled("Module Order"), nullptr);
    }
}

// Mended: a tap on the text of a row whose item this copy cannot offer (no
// store address: "Rate Zorvex") switched it on, and the file stored YES.
TEST_F(LeaveScreensAppTest, ARowWithoutItsAddressStaysOffWhenItsTextIsTapped) {
    writeOrder({{kModuleScientific, true}, {kModuleGraph, true}, {kMenuQuickHelp, true}, {kMenuRate, false},
                {kMenuSettings, true}});
    launch();
    openOrderFromSettings();
    ASSERT_TRUE(tapLabelledScrolling("Rate Zorvex"));
    ASSERT_NE(viewLabelled("Not set up in this copy"), nullptr);
    ASSERT_TRUE(tapLabelled("Back"));
    const auto order = storedOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_FALSE(storedShown(kMenuRate));
}

namespace {

class DesktopAnswersAppTest : public LeaveScreensAppTest {
protected:
    void useWindowPanels() {
        setAlertPresenter(std::make_shared<AlertViewPresenter>());
        setSheetPresenter(nullptr);  // the action sheet on screen
    }
};

}  // namespace

// Mended: when no program opened the social page the button did nothing at
// all; and Return did not press the only button of the alert that says so.
TEST_F(DesktopAnswersAppTest, AFailedSocialPageSaysSoAndReturnClosesTheAlert) {
    ServerConfig servers;
    servers.socialPageURL = "https://social.example.org/zorvex";
    ServerConfig::setCurrent(servers);
    urls->setAnswer(false);  // xdg-open fails
    useWindowPanels();
    launch();
    ASSERT_TRUE(tapLabelled("Remind me later"));  // the start's reminder
    openMenu();
    ASSERT_TRUE(tapLabelledScrolling("Share"));
    ASSERT_TRUE(tapLabelled("Facebook"));
    host->advance(0.5);
    EXPECT_EQ(urls->opened(), (std::vector<std::string>{"https://social.example.org/zorvex"}));
    ASSERT_NE(viewLabelled("Error"), nullptr) << "no alert says the page could not be opened";
    ASSERT_NE(viewLabelled("OK"), nullptr);
    host->pressKey(ui::Key::Return);
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_EQ(viewLabelled("Error"), nullptr);
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
}

// Mended: without a social page the sheet's Cancel took the index the
// social button has when there is one, and so answered as that button (an
// error over the menu) where Escape only closed the sheet. Both close the
// sheet and leave the menu it came from in front.
TEST_F(DesktopAnswersAppTest, TheShareSheetIsLeftByCancelAndByEscapeBackToTheMenu) {
    ServerConfig::setCurrent(ServerConfig{});  // no social page
    useWindowPanels();
    writeAllModulesOn();
    launch();
    ASSERT_TRUE(tapLabelled("Remind me later"));  // the start's reminder
    openMenu();
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        ASSERT_TRUE(tapLabelledScrolling("Share"));
        host->finishAnimations();
        ASSERT_NE(viewLabelled("Tell Friend"), nullptr) << "the share sheet did not open";
        if (byEscape)
            host->pressKey(ui::Key::Escape);
        else
            ASSERT_TRUE(tapLabelled("Cancel")) << "no control named Cancel on the sheet";
        host->finishAnimations();
        host->advance(0.5);
        host->finishAnimations();
        EXPECT_EQ(viewLabelled("Tell Friend"), nullptr) << "the sheet is still up";
        EXPECT_EQ(viewLabelled("Error"), nullptr);
        EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
        EXPECT_NE(viewLabelled("Share"), nullptr) << "the menu is not in front again";
    }
}

// Mended: Escape went to the page under the rate prompt (the pad's clear)
// and left the prompt up.
TEST_F(DesktopAnswersAppTest, EscapeClosesTheRatePrompt) {
    ServerConfig servers;
    servers.storePageURL = "https://store.example.org/zorvex";
    ServerConfig::setCurrent(servers);
    writeAllModulesOn();
    launch();
    openMenu();
    ASSERT_TRUE(tapLabelledScrolling("Rate Zorvex"));
    ASSERT_NE(viewLabelled("Not now"), nullptr);
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    EXPECT_EQ(viewLabelled("Not now"), nullptr);
}

// Mended: a drag to the next page left the page's pop-over (the scientific
// display's copy and paste menu) over that page. A pop-over that leaves the
// page free under it, as the formula picture leaves the keys, stands for
// any: what a page had open goes with it.
TEST_F(LeaveScreensAppTest, ASwipeClosesThePagesPopOver) {
    writeOrder({{kModuleScientific, true}, {kModuleBasic, true}});
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    const int before = pager().currentPageIndex();
    ModuleView* page = nullptr;
    for (const auto& sub : pager().pagingScrollView()->subviews())
        if (auto* p = dynamic_cast<ModuleView*>(sub.get()); p && p->index() == before) page = p;
    ASSERT_NE(page, nullptr);
    ui::PopoverController popover(std::make_shared<ui::ViewController>());
    popover.setPopoverContentSize({200, 80});
    popover.setPassthroughViews({std::static_pointer_cast<ui::View>(pager().pagingScrollView()->shared_from_this())});
    popover.presentPopoverFromRect(ui::Rect(100, 20, 120, 40), page, ui::kPopoverArrowDirectionUp, false);
    ASSERT_TRUE(popover.isPopoverVisible());
    swipe(true);
    settle();
    EXPECT_NE(pager().currentPageIndex(), before) << "the drag did not reach the next page";
    EXPECT_FALSE(popover.isPopoverVisible());
}

// Ctrl+Tab and Ctrl+Shift+Tab, and Ctrl+PageDown and Ctrl+PageUp, go to the
// next and the previous module, round the ends, as they change tabs in
// desktop programs. The keys are given as the window host names them.
TEST_F(LeaveScreensAppTest, CtrlTabAndCtrlPageKeysGoToTheNextModuleAndBack) {
    writeOrder({{kModuleScientific, true}, {kModuleGraph, true}, {kModuleTip, true}});
    launch();
    struct Way {
        const char* next;
        const char* previous;
    };
    for (const Way& way : {Way{"key Ctrl+Tab", "key Ctrl+Shift+Tab"}, Way{"key Ctrl+PageDown", "key Ctrl+PageUp"}}) {
        SCOPED_TRACE(way.next);
        pager().displayModule(kModuleScientific);
        settle();
        const std::vector<int> pages = pager().pages();  // the strip's order
        const int count = static_cast<int>(pages.size());
        ASSERT_GE(count, 3);
        const int start = pager().currentPageIndex();
        ASSERT_EQ(pages[static_cast<size_t>(start)], kModuleScientific);
        // Once round forwards, past the last to the first, then backwards.
        for (int step = 1; step <= count; ++step) {
            runScriptLines({way.next});
            settle();
            EXPECT_EQ(pager().currentPageIndex(), (start + step) % count) << "forward step " << step;
            EXPECT_EQ(CurrentModuleId, pages[static_cast<size_t>((start + step) % count)]);
        }
        for (int step = 1; step <= count; ++step) {
            runScriptLines({way.previous});
            settle();
            EXPECT_EQ(pager().currentPageIndex(), (start - step % count + count) % count) << "backward step " << step;
        }
        EXPECT_EQ(CurrentModuleId, kModuleScientific);
    }
}

// Mended (the damaged-file alert): shown in portrait it stayed where it was
// when the periodic table turned the screen, its only button below the
// window; and its path broke inside words ("Libr-ary", "pli-st").
TEST_F(LeaveScreensAppTest, TheDamagedFileAlertStaysWholeAndCentredWhenTheScreenTurns) {
    screen = ui::ScreenHeight::Phone568;
    useRecordingControllers = false;
    writeOrder({{kModulePeriodicTable, true}});
    ASSERT_TRUE(foundation::writeFileAtomically(MenuOptionsPath(), std::string_view("<plist><array><dict>")));
    setAlertPresenter(std::make_shared<AlertViewPresenter>());
    launch();
    host->finishAnimations();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr) << "no alert about the damaged file";
    ASSERT_EQ(alert->numberOfButtons(), 1);
    host->rotate(ui::InterfaceOrientation::Landscape);
    host->finishAnimations();
    host->advance(0.5);
    const ui::Rect window = host->window().bounds();
    ASSERT_GT(window.width(), window.height()) << "the screen did not turn";
    const ui::Rect panel = alert->convertRect(alert->bounds(), nullptr);
    EXPECT_NEAR(panel.midX(), window.midX(), 1.0);
    EXPECT_NEAR(panel.midY(), window.midY(), 12.0);
    const ui::Rect button = alert->buttonView(0)->convertRect(alert->buttonView(0)->bounds(), nullptr);
    EXPECT_TRUE(window.contains(button)) << "the button lies outside the window";
    // What the message shows, line by line, holds the path as it is.
    host->snapshot();
    std::string shown;
    for (const auto& sub : alert->subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->text() == alert->message())
            for (const std::string& line : label->displayLayout().block.lines) shown += line;
    std::string message = alert->message();
    std::erase(message, ' ');
    std::erase(message, '\n');
    std::erase(shown, ' ');
    EXPECT_EQ(shown, message);
}

// Mended: Escape and Return did nothing in the date chooser; only a tap
// beside its panel closed it.
TEST_F(LeaveScreensAppTest, EscapeAndReturnCloseTheDateChooser) {
    useRecordingControllers = false;
    writeOrder({{kModuleDateTime, true}});
    launch();
    pager().displayModule(kModuleDateTime);
    settle();
    ZRDateCalculatorController& date = *pager().dateCalculatorController();
    ASSERT_TRUE(tapLabelled("Difference"));  // its tab
    host->advance(0.3);
    ASSERT_NE(date.differencePage(), nullptr);
    for (ui::Key key : {ui::Key::Escape, ui::Key::Return}) {
        ASSERT_TRUE(host->tap(date.differencePage()->m_pLblDate1.get()));
        host->advance(0.3);
        host->finishAnimations();
        ASSERT_NE(date.pickerView(), nullptr);
        ASSERT_FALSE(date.pickerView()->isHidden());
        host->pressKey(key);
        host->advance(0.3);
        EXPECT_TRUE(date.pickerView()->isHidden()) << (key == ui::Key::Escape ? "Escape" : "Return");
    }
}

namespace {

// A screen opened over a module's page by taps on what the screen names:
// what it shows while it is up, and what the page shows again once it is
// left.
struct ScreenOverAPage {
    const char* name;
    int module;
    const char* moduleName;  // as the menu lists it
    std::vector<const char*> taps;
    const char* screenShows;
    const char* pageShows;
    const char* back;  // the name of its way back: Back, or the screen it goes back to
};

}  // namespace

// Mended: the periodic table's grid and the graph's plot showed their way
// back as an arrow picture with no name, so nothing that reads the screen
// (a screen reader, a script, the screen tour) found a way back; and Escape
// did not leave the date module's timer, which its More list opens. Each
// screen is left by its back control, found by its name, and again by
// Escape, and the page it came from is in front again.
TEST_F(LeaveScreensAppTest, ScreensOverThePagesAreLeftByTheirBackControlAndByEscape) {
    useRecordingControllers = false;
    const ScreenOverAPage screens[] = {
        {"periodic table grid", kModulePeriodicTable, "Periodic Table", {"Table"}, "Xe", "Table", "Back"},
        {"graph plot", kModuleGraph, "Graph", {"DRAW"}, "Plot", "DRAW", "Back"},
        {"date timer", kModuleDateTime, "Date & Time", {"More", "Timer"}, "TIMER STOPPED", "Stopwatch", "More"},
    };
    writeOrder({{kModuleScientific, true}, {kModuleGraph, true}, {kModulePeriodicTable, true}, {kModuleDateTime, true}});
    launch();
    for (const ScreenOverAPage& screen : screens)
        for (bool byEscape : {false, true}) {
            SCOPED_TRACE(std::string(screen.name) + (byEscape ? " by Escape" : " by its back control"));
            if (CurrentModuleId != screen.module) {
                openMenu();
                ASSERT_TRUE(tapLabelled(screen.moduleName));
                settle();
            }
            for (const char* label : screen.taps) ASSERT_TRUE(tapLabelled(label));
            ASSERT_NE(viewLabelled(screen.screenShows), nullptr) << "the screen did not open";
            if (byEscape)
                host->pressKey(ui::Key::Escape);
            else
                ASSERT_TRUE(tapLabelled(screen.back)) << "no control named " << screen.back << " on the screen";
            host->finishAnimations();
            host->advance(0.5);
            host->finishAnimations();
            EXPECT_EQ(viewLabelled(screen.screenShows), nullptr) << "the screen is still up";
            EXPECT_NE(viewLabelled(screen.pageShows), nullptr) << "the page is not in front again";
            EXPECT_EQ(CurrentModuleId, screen.module);
        }
}

// Mended: a mouse drag from the scientific display to the left went to the
// next page and left the display's copy and paste menu over it. The menu is
// opened as a user opens it: by holding the button down on the display line
// (the same press then drags on), or by a right click and then a drag from
// the display. It is found by its words on screen.
TEST_F(LeaveScreensAppTest, ADragFromTheScientificDisplayClosesItsCopyPasteMenu) {
    useRecordingControllers = false;
    writeOrder({{kModuleScientific, true}, {kModuleBasic, true}});
    launch();
    for (bool byHold : {true, false}) {
        SCOPED_TRACE(byHold ? "hold, then drag on" : "right click, then drag");
        pager().displayModule(kModuleScientific);
        settle();
        UILEDView* led = pager().scientificController()->ledView();
        ASSERT_NE(led, nullptr);
        for (char c : std::string("12")) host->typeText(std::string(1, c));
        settle();
        ASSERT_NE(led->expressionView(), nullptr);
        UILEDExpressionLineView* line = led->expressionView()->lineViewForLine(0);
        ASSERT_NE(line, nullptr);
        const ui::Point centre = line->convertPoint(line->bounds().center(), nullptr);
        ASSERT_EQ(viewLabelled("Copy expression"), nullptr);
        const auto menuShown = [&] {
            ASSERT_NE(viewLabelled("Copy expression"), nullptr) << "no copy and paste menu";
            ASSERT_NE(viewLabelled("Paste expression"), nullptr);
        };
        if (byHold) {
            host->touchDown(centre);
            host->advance(1.0);  // held: the menu opens under the button
            menuShown();
            for (int step = 1; step <= 10; ++step) {
                host->touchMove({centre.x - 15 * step, centre.y});
                host->advance(0.025);
            }
            host->touchUp({centre.x - 150, centre.y});
        } else {
            host->rightClick(centre);
            host->advance(0.5);
            host->finishAnimations();
            menuShown();
            // The first press beside the menu closes it, as a click beside
            // a desktop menu does; the next drag goes to the next page.
            host->drag(centre, {centre.x - 150, centre.y}, 0.25);
            settle();
            EXPECT_EQ(viewLabelled("Copy expression"), nullptr) << "the menu stayed up";
            host->drag(centre, {centre.x - 150, centre.y}, 0.25);
        }
        settle();
        EXPECT_EQ(CurrentModuleId, kModuleBasic) << "the drag did not reach the next page";
        EXPECT_EQ(viewLabelled("Copy expression"), nullptr) << "the menu stayed over the next page";
        EXPECT_EQ(viewLabelled("Paste expression"), nullptr);
        EXPECT_EQ(dumpText().find("\"Paste expression\""), std::string::npos);
    }
}

// Alt+Left, the desktop's back key, does what the back control of the
// screen in front does: the module order page goes back to the settings
// page (saving the order as its back arrow does), the settings page closes;
// where a screen has no back control it does nothing.
TEST_F(LeaveScreensAppTest, AltLeftGoesBackAsTheScreensBackControlDoes) {
    writeAllModulesOn();
    launch();
    openOrderFromSettings();
    ASSERT_TRUE(pagerHasModule(kModuleTip));
    ASSERT_TRUE(tapLabelledScrolling("Tip Calculator"));
    runScriptLines({"key Alt+Left"});
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_FALSE(orderPageShown());
    EXPECT_NE(viewLabelled("Module Order"), nullptr) << "back on the settings page";
    EXPECT_FALSE(storedShown(kModuleTip)) << "the order was not saved on the way back";
    EXPECT_FALSE(pagerHasModule(kModuleTip));
    // The settings page's own back control closes it.
    runScriptLines({"key Alt+Left"});
    host->finishAnimations();
    host->advance(0.5);
    EXPECT_EQ(viewLabelled("Module Order"), nullptr);
    // The pages have no back control: the key changes nothing.
    const int page = pager().currentPageIndex();
    const int module = CurrentModuleId;
    runScriptLines({"key Alt+Left"});
    settle();
    EXPECT_EQ(pager().currentPageIndex(), page);
    EXPECT_EQ(CurrentModuleId, module);
}

// An alert has no back control: Alt+Left leaves it up and the screen under it.
TEST_F(LeaveScreensAppTest, AltLeftLeavesAnAlertAndTheScreenUnderIt) {
    launchWithReminderShown();
    ASSERT_NE(viewLabelled("Go to [Settings]"), nullptr);
    runScriptLines({"key Alt+Left"});
    host->finishAnimations();
    EXPECT_NE(viewLabelled("Go to [Settings]"), nullptr);
}

namespace {

class FormulaBackKeyAppTest : public FormulaListAppTest {
protected:
    ZRFormulaController& formula() { return *pager().formulaController(); }
};

}  // namespace

// On the formula page the new formula's screen has a back arrow: Alt+Left
// takes it, back to the list it came from, as the arrow does. On the list,
// which has no bar, the key does nothing.
TEST_F(FormulaBackKeyAppTest, AltLeftLeavesTheNewFormulaScreen) {
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_NE(list().editorPage(), nullptr);
    runScriptLines({"key Alt+Left"});
    calm();
    EXPECT_EQ(list().editorPage(), nullptr) << "the new formula's screen is still up";
    EXPECT_EQ(CurrentModuleId, kModuleFormula);
    const int rows = list().tableView()->numberOfRowsInSection(0);
    runScriptLines({"key Alt+Left"});
    calm();
    EXPECT_EQ(list().tableView()->numberOfRowsInSection(0), rows);
    EXPECT_EQ(CurrentModuleId, kModuleFormula);
}

// Mended: the picture button that opens a formula's detail page had no
// name, so nothing that reads the screen found the way back. The button is found by its name both ways; the
// page is left by it and again by Escape, and the calculate tab is in front.
TEST_F(FormulaBackKeyAppTest, TheFormulaDetailPageIsLeftByItsNamedButtonAndByEscape) {
    launch();
    showPage();
    browse({"Math", "Geometry", "Heron's formula"});
    calm();
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "its button");
        ASSERT_TRUE(tapLabelled("Details")) << "no control named Details on the calculate tab";
        calm();
        ASSERT_NE(formula().detailView(), nullptr) << "the detail page did not open";
        EXPECT_EQ(viewLabelled("Details"), nullptr);
        if (byEscape)
            host->pressKey(ui::Key::Escape);
        else
            ASSERT_TRUE(tapLabelled("Back")) << "no control named Back on the detail page";
        calm();
        EXPECT_EQ(formula().detailView(), nullptr) << "the detail page is still up";
        EXPECT_NE(viewLabelled("Details"), nullptr) << "the calculate tab is not in front again";
        EXPECT_EQ(formula().mode(), kFormulaTabCalculate);
    }
}
