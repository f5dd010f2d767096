// The computer's keyboard on the pages, as a desktop user types: the page on
// screen takes the keys from launch on, every page with a number pad takes
// its pad's keys, and nothing reaches a page that something covers (Escape
// closes what is in front instead). Expected results are worked by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/date_arithmetic.h"
#include "datecalc/date_calculator_controller.h"
#include "foundation/calendar.h"
#include "graph/goto_xy_view.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "screens/formula_controller.h"
#include "screens/ui_image_control.h"
#include "shell/settings_store.h"
#include "ui/tab_bar.h"
#include "ui/tab_bar_controller.h"
#include "ui/table_view.h"
#include "ui/pasteboard.h"
#include "ui/popover_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace {

class DesktopTypingAppTest : public RealPagesAppTest {
protected:
    void typeLine(const std::string& text) {
        host->typeText(text);
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
    }
    // Script lines as the window host names the keys ("type 12", "key Down").
    void runLines(const std::vector<std::string>& lines) {
        runScriptLines(lines);
        host->finishAnimations();
        host->advance(0.2);
    }
    // Ohm's law on the formula page, solving for the resistance (its third
    // row), with the voltage row picked for typing.
    ZRFormulaController& openOhmsLaw() {
        ZRFormulaController& formula = openFormulaFoundBy("Ohm");
        host->tap(formula.rowViews(2).m_pCheckboxView.get());
        host->advance(0.2);
        tapTableRow(*formula.tableView(), 0);
        return formula;
    }
    // A field's number as the shortest text of its value ("6.00000" is "6").
    static std::string number(const std::string& text) {
        char shortest[32];
        std::snprintf(shortest, sizeof shortest, "%.15g", std::strtod(text.c_str(), nullptr));
        return shortest;
    }
    static std::string engineText(const MyLedViewLite* field) {
        std::string text;
        if (field) field->OutputParsedString(text);
        return text;
    }
    // The answer the display shows: the result line of an expression display
    // without its "= ", else the number of the standard display.
    static std::string result(UILEDView* led) {
        if (!led) return "(no display)";
        if (led->expressionView()) {
            const std::string shown = led->expressionView()->resultText();
            return shown.rfind("= ", 0) == 0 ? shown.substr(2) : shown;
        }
        if (led->standardView()) return led->standardView()->numberText();
        return "(no display)";
    }
};

}  // namespace

TEST_F(DesktopTypingAppTest, ThePageShownAtLaunchTakesTypedKeys) {
    // With the start-up reminder answered, and with it still waiting.
    for (bool dismissReminder : {true, false}) {
        SCOPED_TRACE(dismissReminder ? "reminder answered" : "reminder waiting");
        TearDown();
        SetUp();
        writeAllModulesOn();
        launch({}, dismissReminder);
        ASSERT_EQ(CurrentModuleId, kModuleBasic);
        typeLine("7*6");
        EXPECT_EQ(result(pager().basicController()->ledView()), "42");
    }
}

TEST_F(DesktopTypingAppTest, APageReachedBySwipeTakesTypedKeys) {
    launch();  // the first start's pages: Basic, and Scientific next
    swipe(true);
    settle();
    ASSERT_EQ(CurrentModuleId, kModuleScientific);
    typeLine("2+3*4");
    EXPECT_EQ(result(pager().scientificController()->ledView()), "14");
    swipe(false);
    settle();
    ASSERT_EQ(CurrentModuleId, kModuleBasic);
    typeLine("9-4");
    EXPECT_EQ(result(pager().basicController()->ledView()), "5");
}

TEST_F(DesktopTypingAppTest, EveryPageWithAPadTakesItsKeys) {
    writeAllModulesOn();
    launch();
    struct Case {
        int module;
        std::function<UILEDView*(ZorvexMainViewController&)> display;
    };
    const Case cases[] = {
        {kModuleBaseConversion, [](auto& p) { return p.baseConversionController()->ledView(); }},
        {kModuleFinance, [](auto& p) { return p.financeController()->ledView(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("module " + std::to_string(c.module));
        pager().displayModule(c.module);
        settle();
        typeLine("12+3");
        EXPECT_EQ(result(c.display(pager())), "15");
    }

    // The tip page: 100 at 15 % for 3 people; Escape is the pad's clear.
    pager().displayModule(kModuleTip);
    settle();
    ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
    pickTip(tip, 15, 2);
    host->typeText("100");
    EXPECT_EQ(tip.totalLabel()->text(), "115.00");
    EXPECT_EQ(tip.totalPerPersonLabel()->text(), "38.33");
    host->pressKey(ui::Key::Escape);
    EXPECT_EQ(tip.totalLabel()->text(), "0.00");

    // Pages whose pads type into fields: each row opens what it needs, types
    // as a desktop user does and reads what the field (or the page) shows.
    // The rows run in order, each going on from where the last one left.
    struct FieldCase {
        const char* what;
        std::function<void()> open;
        std::vector<std::string> typed;
        std::function<std::string()> shown;
        std::string expected;
    };
    const auto nothing = [] {};
    ZRGraphController* graph = nullptr;
    const auto plotState = [&]() -> std::string {
        DrawGraphView* plot = graph ? graph->plotView() : nullptr;
        if (!plot || !plot->window()) return "page";
        GotoXYView* panel = plot->gotoXYView();
        return panel && panel->window() && panel->frame().y() < 1 ? "go-to panel" : "plot";
    };
    const auto goToX = [&] {
        GotoXYView* panel = graph && graph->plotView() ? graph->plotView()->gotoXYView() : nullptr;
        return panel ? panel->xInput()->titleForState(ui::kControlStateNormal) : std::string("(no panel)");
    };
    const auto openGoTo = [&] {
        if (!graph->plotView()) return;
        graph->plotView()->gotoXY();
        host->advance(0.5);
        host->finishAnimations();
    };
    ZRDateCalculatorController* date = nullptr;
    const auto amounts = [&] {
        AddSubTrackViewCtrl& page = *date->addSubtractPage();
        return page.amountLabel(kAmountYears).text() + "|" + page.amountLabel(kAmountMonths).text() + "|" +
               page.resultLabel()->text() + (page.isKeyboardHidden() ? "|pad hidden" : "|pad up");
    };
    ZRFormulaController* formula = nullptr;
    const FieldCase fields[] = {
        // The graph's first input: x, the operators, Backspace.
        {"graph input",
         [&] {
             pager().displayModule(kModuleGraph);
             settle();
             graph = pager().graphController();
         },
         {"type 2*x-13", "key Backspace"},
         [&] { return graph->input(0)->GetRawInputString(); },
         "2\u00D7x\u22121"},
        // Return is the key where the other pads have "=": the graph key.
        {"graph key", nothing, {"key Return"}, plotState, "plot"},
        // The go-to panel: the minus is its sign key; Return is its go key,
        // which centres the plot on whole units at 8 points a unit.
        {"go-to panel", openGoTo, {"type -2.57", "key Backspace"}, goToX, "-2.5"},
        {"go-to go", nothing, {"key Return"},
         [&] {
             DrawGraphView* plot = graph->plotView();
             return plotState() + " x offset " + (plot ? std::to_string(plot->graph().m_nOffsetX) : "none");
         },
         "plot x offset 16"},
        // Escape closes the panel, then the plot.
        {"go-to Escape", openGoTo, {"key Escape"}, plotState, "plot"},
        {"plot Escape", nothing, {"key Escape"}, plotState, "page"},
        // The date pad: the page's amounts take digits at once (the pad comes
        // up), Down goes to the next amount; 31 January 2012 and a month is
        // the last day of February, a Wednesday in a leap year.
        {"date amounts",
         [&] {
             pager().displayModule(kModuleDateTime);
             settle();
             date = pager().dateCalculatorController();
             ui::TabBar& tabs = date->tabBarController()->tabBar();
             host->tap(tabs.viewForItem(tabs.items().at(ZRDateCalculatorController::kTabAddSubtract).get()));
             settle();
             AddSubTrackViewCtrl& page = *date->addSubtractPage();
             page.touchAt(page.m_pLblDate->frame().center());
             foundation::DateComponents day;
             day.year = 2012, day.month = 1, day.day = 31;
             date->sendInfoDate(*foundation::Calendar().dateFromComponents(day));
             date->hideDateTimerView();
             host->advance(0.2);
         },
         {"key Down", "type 1"},
         amounts,
         "|1|Wednesday, 02/29/2012, 12:00:00 AM|pad up"},
        // Backspace is the pad's delete (the whole amount), Return its done.
        {"date delete and done", nothing, {"type 45", "key Backspace", "type 2", "key Return"}, amounts,
         "|2|Saturday, 03/31/2012, 12:00:00 AM|pad hidden"},
        // Escape is the pad's clear.
        {"date clear", nothing, {"type 3", "key Escape"}, amounts, "|||pad up"},
        // The formula's fields: 12 V over 2 A is 6 ohms.
        {"formula fields",
         [&] { formula = &openOhmsLaw(); },
         {"type 125", "key Backspace"},
         [&] { return engineText(formula->rowViews(0).m_pLEDView.get()); },
         "12"},
        {"formula calculate",
         [&] { tapTableRow(*formula->tableView(), 1); },
         {"type 2", "key Return"},
         [&] { return number(engineText(formula->rowViews(2).m_pLEDView.get())); },
         "6"},
    };
    for (const FieldCase& c : fields) {
        SCOPED_TRACE(c.what);
        c.open();
        runLines(c.typed);
        EXPECT_EQ(c.shown(), c.expected);
    }
}

// The keys of a page the user paged away from stay with it: on a page that
// types nothing (the periodic table) they reach neither the formula's field
// nor the date's amounts left behind.
TEST_F(DesktopTypingAppTest, KeysOnAPageThatTypesNothingReachNoPageLeftBehind) {
    writeAllModulesOn();
    launch();
    ZRFormulaController& formula = openOhmsLaw();
    host->typeText("12");
    host->advance(0.1);
    const auto typeOnThePeriodicTable = [&] {
        pager().displayModule(kModulePeriodicTable);
        settle();
        host->typeText("9");
        host->pressKey(ui::Key::Backspace);
        host->advance(0.1);
    };
    typeOnThePeriodicTable();
    EXPECT_EQ(engineText(formula.rowViews(0).m_pLEDView.get()), "12");

    pager().displayModule(kModuleDateTime);
    settle();
    ZRDateCalculatorController& date = *pager().dateCalculatorController();
    ui::TabBar& tabs = date.tabBarController()->tabBar();
    host->tap(tabs.viewForItem(tabs.items().at(ZRDateCalculatorController::kTabAddSubtract).get()));
    settle();
    host->typeText("3");
    host->advance(0.1);
    AddSubTrackViewCtrl& page = *date.addSubtractPage();
    ASSERT_EQ(page.amountLabel(kAmountYears).text(), "3");
    typeOnThePeriodicTable();
    EXPECT_EQ(page.amountLabel(kAmountYears).text(), "3");
}

TEST_F(DesktopTypingAppTest, KeysGoToWhatIsInFrontAndEscapeClosesIt) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    ZRScientificController& sci = *pager().scientificController();
    UILEDView* led = sci.ledView();
    ASSERT_NE(led, nullptr);
    struct Cover {
        const char* name;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    UILEDToolbarView* strip = led->toolbarView();
    const Cover covers[] = {
        {"input-mode list", [&] { strip->openList(0); },
         [&] { return strip->popover() && strip->popover()->isPopoverVisible(); }},
        {"history screen", [&] { host->tap(strip->getButtonWithTag(kToolbarHistory)); },
         [&] { return pager().modalViewController() != nullptr; }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        host->pressKey(ui::Key::Escape);  // a clear calculator
        host->typeText("5");
        cover.open();
        host->advance(0.6);
        ASSERT_TRUE(cover.isOpen());
        // Digits and Backspace go nowhere; Escape closes the cover only.
        host->typeText("9");
        host->pressKey(ui::Key::Backspace);
        host->pressKey(ui::Key::Escape);
        host->advance(0.6);
        EXPECT_FALSE(cover.isOpen());
        typeLine("+1");
        EXPECT_EQ(result(led), "6");
    }
}

// Return asks a page for its result and presses the default of what is in
// front: with a list or a screen over the page it must not reach the sum
// waiting beneath (2+3 under the mode list stays 2+3, and = then gives 5).
TEST_F(DesktopTypingAppTest, ReturnUnderACoverLeavesThePendingSum) {
    writeAllModulesOn();
    launch();
    for (int module : {kModuleBasic, kModuleScientific}) {
        pager().displayModule(module);
        settle();
        UILEDView* led = module == kModuleBasic ? pager().basicController()->ledView()
                                                : pager().scientificController()->ledView();
        ASSERT_NE(led, nullptr);
        UILEDToolbarView* strip = led->toolbarView();
        ASSERT_NE(strip, nullptr);
        struct Cover {
            const char* name;
            std::function<void()> open;
            std::function<bool()> isOpen;
        };
        std::vector<Cover> covers = {
            {"input-mode list", [&] { strip->openList(0); },
             [&] { return strip->popover() && strip->popover()->isPopoverVisible(); }},
        };
        // The basic page's strip has no history button.
        if (ui::Button* history = strip->getButtonWithTag(kToolbarHistory); history && !history->isHidden())
            covers.push_back({"history screen", [&, history] { host->tap(history); },
                              [&] { return pager().modalViewController() != nullptr; }});
        for (const Cover& cover : covers) {
            SCOPED_TRACE(std::string(module == kModuleBasic ? "Basic, " : "Scientific, ") + cover.name);
            host->pressKey(ui::Key::Escape);
            host->typeText("2+3");
            host->advance(0.1);
            const std::string before = result(led);
            cover.open();
            host->advance(0.6);
            ASSERT_TRUE(cover.isOpen());
            host->pressKey(ui::Key::Return);
            host->advance(0.6);
            if (cover.isOpen()) host->pressKey(ui::Key::Escape);
            host->advance(0.6);
            ASSERT_FALSE(cover.isOpen());
            EXPECT_EQ(result(led), before);
            typeLine("");
            EXPECT_EQ(result(led), "5");
        }
    }
}

TEST_F(DesktopTypingAppTest, TypedFunctionNamesEnterTheFunction) {
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    UILEDView* led = pager().scientificController()->ledView();
    ASSERT_NE(led->expressionView(), nullptr);
    // The page counts angles in degrees at first: sin 30° = 1/2, and the
    // square root of 2 * 8 = 4.
    const std::pair<const char*, const char*> cases[] = {{"sin(30)", "0.5"}, {"sqrt(2*8)", "4"}, {"2*pi/pi", "2"}};
    for (const auto& [typed, shown] : cases) {
        host->pressKey(ui::Key::Escape);
        typeLine(typed);
        EXPECT_EQ(result(led), shown) << typed;
    }
}

TEST_F(DesktopTypingAppTest, CtrlCCopiesAResultThatCtrlVPastesIntoAnotherPage) {
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    typeLine("2+3*4");
    host->pressKey(ui::Key::Copy, ui::kModControl);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "14");

    pager().displayModule(kModuleBasic);
    settle();
    host->pressKey(ui::Key::Escape);
    host->pressKey(ui::Key::Paste, ui::kModControl);
    host->advance(0.1);
    EXPECT_EQ(result(pager().basicController()->ledView()), "14");

    // What people copy: blanks around it and the output mode's separators.
    pager().displayModule(kModuleScientific);
    settle();
    host->pressKey(ui::Key::Escape);
    ui::Pasteboard::general().setString(" 1,234.5\n");
    host->pressKey(ui::Key::Paste, ui::kModControl);
    typeLine("*2");
    EXPECT_EQ(result(pager().scientificController()->ledView()), "2,469");
}

// The expression fields (the graph's inputs, the equation solver's line and
// the formula's parameters) paste with Ctrl+V what people copy, blanks around
// it and group separators taken out, and copy with Ctrl+C what their copy
// menu copies: a solved formula copies its result.
TEST_F(DesktopTypingAppTest, CtrlCAndCtrlVOnTheExpressionFields) {
    writeAllModulesOn();
    launch();
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* pasted;
        std::function<std::string()> field;
        std::string expectedField;
        std::vector<std::string> thenTyped;
        std::string expectedCopy;
    };
    ZRGraphController* graph = nullptr;
    ZREquationSolverController* solver = nullptr;
    ZRFormulaController* formula = nullptr;
    const auto solverLine = [&] {
        std::string shown = solver->editor()->GetRawInputString();
        for (size_t p = shown.find("\u2212"); p != std::string::npos; p = shown.find("\u2212")) shown.replace(p, 3, "-");
        return shown;
    };
    const Case cases[] = {
        {"graph input",
         [&] {
             pager().displayModule(kModuleGraph);
             settle();
             graph = pager().graphController();
             host->tap(graph->input(1));
             host->advance(0.3);
         },
         " 1,234.5\n", [&] { return engineText(graph->input(1)); }, "1234.5", {"type *x"}, "1234.5*x"},
        {"equation solver",
         [&] {
             pager().displayModule(kModuleEquationSolver);
             settle();
             solver = pager().equationSolverController();
         },
         " 1 -3 2\n", solverLine, "1 -3 2", {}, "1 -3 2"},
        // 1234.5 V over 2 A is 617.25 ohms.
        {"formula field", [&] { formula = &openOhmsLaw(); }, " 1,234.5\n",
         [&] { return engineText(formula->rowViews(0).m_pLEDView.get()); }, "1234.5", {}, ""},
        {"formula result",
         [&] { tapTableRow(*formula->tableView(), 1); },
         nullptr, [&] { return engineText(formula->rowViews(1).m_pLEDView.get()); }, "", {"type 2", "key Return"},
         "617.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        if (c.pasted) {
            ui::Pasteboard::general().setString(c.pasted);
            host->pressKey(ui::Key::Paste, ui::kModControl);
            host->advance(0.2);
            EXPECT_EQ(c.field(), c.expectedField);
        }
        runLines(c.thenTyped);
        if (c.expectedCopy.empty()) continue;
        ui::Pasteboard::general().setString("");
        host->pressKey(ui::Key::Copy, ui::kModControl);
        const std::string copied = ui::Pasteboard::general().string().value_or("");
        EXPECT_EQ(std::string(c.what) == "formula result" ? number(copied) : copied, c.expectedCopy);
    }
}

TEST_F(DesktopTypingAppTest, TheUnitConvertersPadTakesTypedKeysAndRefusesAPasteThatIsNoNumber) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleUnitConverter);
    settle();
    ZRUnitConverterController* converter = pager().unitConverterController();
    ASSERT_NE(converter, nullptr);
    for (std::size_t row = 0; row < converter->tableDataArray().size(); ++row)
        if (converter->tableDataArray().at(row).asDictionary()->getString("name") == "Length")
            converter->chooseRow(static_cast<int>(row));
    host->finishAnimations();
    settle();
    // The first converter opens the favourites picker over the page: two
    // units picked, then Escape closes it, as its Done does.
    UnitConverterView* view = converter->converterView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->addFavoritesView(), nullptr);
    view->addFavoritesView()->touchRow(0);
    view->addFavoritesView()->touchRow(1);
    host->typeText("9");  // the picker is in front: the pad hears nothing
    host->pressKey(ui::Key::Escape);
    settle();
    EXPECT_TRUE(!view->addFavoritesView() || !view->addFavoritesView()->window());
    view->selectRow(0);  // the row a tap picks for typing
    ASSERT_TRUE(view->selectedUnit());
    host->typeText("12");
    host->advance(0.2);
    EXPECT_EQ(view->selectedUnit()->resultvalue, "12");
    // Not a number: refused, the value stays.
    ui::Pasteboard::general().setString("hello world");
    host->pressKey(ui::Key::Paste, ui::kModControl);
    EXPECT_EQ(view->selectedUnit()->resultvalue, "12");
    ui::Pasteboard::general().setString(" 1,234.5\n");
    host->pressKey(ui::Key::Paste, ui::kModControl);
    EXPECT_EQ(view->selectedUnit()->resultvalue, "1,234.5");
}

TEST_F(DesktopTypingAppTest, ASpaceSeparatesTheEquationSolversCoefficients) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleEquationSolver);
    settle();
    ZREquationSolverController* solver = pager().equationSolverController();
    ASSERT_NE(solver, nullptr);
    host->typeText("1 -3 2");
    host->advance(0.2);
    ASSERT_NE(solver->editor(), nullptr);
    std::string shown = solver->editor()->GetRawInputString();
    for (size_t p = shown.find("\u2212"); p != std::string::npos; p = shown.find("\u2212")) shown.replace(p, 3, "-");
    EXPECT_EQ(shown, "1 -3 2");
}

// With nothing in front of a date tab, Escape has nothing to close. The
// tabs' left button opens the module menu, and Escape once pressed it: it
// must leave the tab as it is and open nothing.
TEST_F(DesktopTypingAppTest, EscapeOnADateTabWithNothingInFrontOpensNoMenu) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleDateTime);
    settle();
    ui::TabBarController& tabs = *pager().dateCalculatorController()->tabBarController();
    for (int tab = 0; tab < static_cast<int>(tabs.viewControllers().size()); ++tab) {
        ASSERT_TRUE(host->tap(tabs.tabBar().viewForItem(tabs.tabBar().items().at(tab).get())));
        settle();
        host->pressKey(ui::Key::Escape);
        settle();
        EXPECT_EQ(pager().modalViewController(), nullptr) << "tab " << tab << ": Escape opened the menu";
        EXPECT_EQ(tabs.selectedIndex(), tab);
        EXPECT_EQ(CurrentModuleId, kModuleDateTime);
        if (pager().modalViewController()) {
            pager().dismissModalViewController(false);
            settle();
        }
    }
}
