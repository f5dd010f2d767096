// Every typed key is taken as what it means or refused with a word on the
// page, never dropped so that the rest reads as another number: typed as the
// window delivers keys (one text event a character), read from what the
// page shows (the dump). Expected values are worked by hand in each case's
// comment; the table of the property test is checked against Python's
// mpmath (typed_keys_values.py).
#include "typed_keys_support.h"

#include <utility>

#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/date_calculator_controller.h"
#include "equation/equation_solver_controller.h"
#include "finance/finance_controller.h"
#include "finance/loan_mort_forms.h"
#include "finance/tvm_view.h"
#include "graph/graph_controller.h"
#include "keyboard/key_codes.h"
#include "ui/label.h"
#include "ui/pasteboard.h"
#include "ui/tab_bar_controller.h"
#include "ui/text_field.h"
#include "unitconverter/unit_converter_controller.h"

namespace {

using TypedKeysAppTest = TypedKeysFixture;

}  // namespace

// Fault: the basic page in standard input dropped the letters of `sqrt` and
// worked out 1+(4) = 5, and read `7 mod 3` as 73. Standard input takes no
// names: the first letter is refused with a word, and what follows it is
// held back, so no value is worked out without it.
TEST_F(TypedKeysAppTest, StandardInputRefusesNamesAndHoldsWhatFollows) {
    startIn(1);
    for (int module : {kModuleBasic, kModuleScientific}) {
        SCOPED_TRACE(module == kModuleBasic ? "basic" : "scientific");
        open(module);
        pickInputMode("STD - Standard");
        struct Case {
            const char* typed;
            const char* shown;  // the number shown: what came before the refused key
        };
        const Case cases[] = {{"1+sqrt(4)\n", "1"}, {"7 mod 3\n", "7"}, {"1.5e3/7+sqrt(2)\n", "214.28"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            host->pressKey(ui::Key::Escape);
            typeKeys(c.typed);
            EXPECT_TRUE(refusalShown()) << pageDump();
            EXPECT_EQ(standardNumber().substr(0, std::string(c.shown).size()), c.shown);
            // Backspace takes the refused key back; the page goes on.
            host->pressKey(ui::Key::Backspace);
            host->advance(0.1);
            EXPECT_FALSE(refusalShown());
        }
        // Taken back, the rest goes on as typed: 1 + 4 = 5 is what the keys say.
        host->pressKey(ui::Key::Escape);
        typeKeys("1+s");
        host->pressKey(ui::Key::Backspace);
        typeKeys("4\n");
        EXPECT_EQ(standardNumber(), "5");
    }
}

// Fault: a typed blank was dropped in expression input, so `7 mod 3` became
// `7mod3`, a syntax error. A blank parts words as the engine reads them.
// Floored remainders (README): 7 mod 3 = 1, (-21) mod (-9) = -3, and
// 1 + sqrt(4) = 3 on the basic page's expression input.
TEST_F(TypedKeysAppTest, ExpressionInputTakesBlanksAndNames) {
    startIn(1);
    struct Case {
        int module;
        const char* typed;
        const char* result;
    };
    const Case cases[] = {
        {kModuleScientific, "7 mod 3\n", "1"},
        {kModuleScientific, "(-21) mod (-9)\n", "-3"},
        {kModuleScientific, "2 * 3 + 1\n", "7"},
        {kModuleBasic, "1+sqrt(4)\n", "3"},
        {kModuleBasic, "7 mod 3\n", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(c.module);
        pickInputMode("STR - String");
        host->pressKey(ui::Key::Escape);
        typeKeys(c.typed);
        EXPECT_EQ(result(), c.result) << expression();
        EXPECT_FALSE(refusalShown());
    }
}

// Faults: the solver's line merged numbers (`1-2` became 12, `5-3` 53,
// `1/2/3` 1/23) and a refused `e` let the next digit merge (`3e5` became
// 35). A minus after a number starts the next coefficient; a key that makes
// no coefficient is refused and holds back what follows.
TEST_F(TypedKeysAppTest, TheSolverLineNeverMergesNumbers) {
    startIn(1);
    open(kModuleEquationSolver);
    struct Case {
        const char* typed;
        const char* line;  // what the line shows after the keys
        bool refused;
    };
    // 1x - 2 = 0 has the root 2; 5x - 3 = 0 the root 3/5; 1x + 2 = 0 the root -2.
    const Case cases[] = {
        {"1-2", "1 -2", false}, {"5-3", "5 -3", false},  {"1+2", "1 2", false}, {"1/2/3", "1/2", true},
        {"3e5", "3", true},     {"2..5", "2.", true},    {"1 2*3", "1 2", true}, {"1,5", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host->pressKey(ui::Key::Escape);
        typeKeys(c.typed);
        EXPECT_EQ(solverLine(), c.line) << typingLine();
        EXPECT_EQ(refusalShown(), c.refused) << typingLine();
        // Return does not solve past a refused key.
        typeKeys("\n");
        if (c.refused) {
            EXPECT_TRUE(refusalShown());
            host->pressKey(ui::Key::Backspace);
            host->advance(0.1);
        }
    }
    host->pressKey(ui::Key::Escape);
    typeKeys("5-3\n");
    EXPECT_NE(solverRoots().find("5X-3=0"), std::string::npos) << solverRoots();
    EXPECT_NE(solverRoots().find("=0.6"), std::string::npos) << solverRoots();
    host->pressKey(ui::Key::Escape);
    typeKeys("1-2\n");
    EXPECT_NE(solverRoots().find("X=2"), std::string::npos) << solverRoots();
    EXPECT_EQ(solverRoots().find("12"), std::string::npos) << solverRoots();
    // A minus after a fraction bar is the denominator's sign: -1/-2 is a
    // half, and x/2 + 1 = 0 at x = -2.
    host->pressKey(ui::Key::Escape);
    typeKeys("-1/-2 1\n");
    EXPECT_NE(solverRoots().find("X=-2"), std::string::npos) << solverRoots();
}

// Fault: in the USA format a typed comma was dropped, so `1,5*2` gave 30
// while a paste of it gave 3. The comma groups digits there, which a typed
// number does without: refused, on every page that types numbers.
TEST_F(TypedKeysAppTest, ATypedCommaIsRefusedWhereItGroupsDigits) {
    startIn(1);
    for (int module : {kModuleScientific, kModuleBasic, kModuleStatistics, kModuleFinance, kModuleBaseConversion}) {
        SCOPED_TRACE(module);
        open(module);
        host->pressKey(ui::Key::Escape);
        typeKeys("1,5*2\n");
        EXPECT_TRUE(refusalShown()) << pageDump();
        EXPECT_EQ(digitsOf(result() + standardNumber()).find("30"), std::string::npos);
        host->pressKey(ui::Key::Escape);
    }
    // In Europa the comma is the decimal mark: 1,5 * 2 = 3.
    TearDown();
    SetUp();
    startIn(0);
    open(kModuleScientific);
    host->pressKey(ui::Key::Escape);
    typeKeys("1,5*2\n");
    EXPECT_EQ(result(), "3");
    EXPECT_FALSE(refusalShown());
}

// Fault: base conversion took a typed "." although its key rests, and
// `12.5*3` gave 37.5 in DEC. A key the pad rests is refused when typed; so
// are the digits a radix has no key for.
TEST_F(TypedKeysAppTest, KeysThePadRestsAreRefusedWhenTyped) {
    startIn(1);
    open(kModuleBaseConversion);
    struct Case {
        const char* radix;  // the radix key's label, as the pad's option key shows it
        const char* typed;
    };
    const Case cases[] = {{"DEC", "12.5*3\n"}, {"OCT", "78\n"}, {"BIN", "102\n"}};
    const char* now = "DEC";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The radix key shows the radix in force and opens the list of them.
        if (std::string(c.radix) != now) {
            ASSERT_TRUE(tapLabelled(now)) << now;
            ASSERT_TRUE(tapLabelled(c.radix)) << c.radix;
            now = c.radix;
        }
        host->pressKey(ui::Key::Escape);
        typeKeys(c.typed);
        EXPECT_TRUE(refusalShown()) << pageDump();
        EXPECT_EQ(result().find("37"), std::string::npos);
        host->pressKey(ui::Key::Escape);
    }
}

// The Unicode signs the desktop types are the operators they are: 8 − 3 × 2
// ÷ 4 · 2 = 8 - 3 = 5, typed on the scientific page.
TEST_F(TypedKeysAppTest, UnicodeSignsAreTheirOperators) {
    startIn(1);
    open(kModuleScientific);
    host->pressKey(ui::Key::Escape);
    typeKeys("8\u22123\u00D72\u00F74\u00B72\n");
    EXPECT_EQ(result(), "5") << expression();
}

namespace {

// The middle of a view, in window points.
ui::Point middleOf(ui::View& v) { return v.convertRect(v.bounds(), nullptr).center(); }

}  // namespace

// Fault: a paste of "1.234" in Europa read 1234 on the calculators but
// 1.234 on the graph, the solver and the data editor. One rule (README): a
// lone mark before three digits follows the number format, and in Europa
// the point groups digits, so every page reads 1234. In USA a pasted graph
// input `2,5*x` reads the comma that cannot group digits as the decimal mark.
TEST_F(TypedKeysAppTest, APasteIsReadByOneRuleOnEveryPage) {
    startIn(0);
    open(kModuleGraph);
    ZRGraphController& graph = *pager().graphController();
    host->tap(middleOf(*graph.input(0)));
    host->advance(0.3);
    tapKeyCode(graph.keyboard(), KeyCode::KeyClear);
    pasteText("1.234");
    EXPECT_EQ(graph.input(0)->GetRawInputString(), "1234");
    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    pasteText("1.234");
    EXPECT_EQ(solverLine(), "1234");
    open(kModuleStatistics);
    ZRStatisticsController& statistics = *pager().statisticsController();
    tapKeyCode(statistics.keyboard(), KeyCode::KeyStatData);
    settle();
    tapKeyCode(statistics.dataEditor()->keyboard(), KeyCode::KeyClear);
    pasteText("1.234");
    EXPECT_EQ(statistics.dataEditor()->statisticLed()->getStringInLed(), "1234\n");
    host->pressKey(ui::Key::Escape);
    settle();

    TearDown();
    SetUp();
    startIn(1);
    open(kModuleGraph);
    ZRGraphController& usaGraph = *pager().graphController();
    host->tap(middleOf(*usaGraph.input(0)));
    host->advance(0.3);
    tapKeyCode(usaGraph.keyboard(), KeyCode::KeyClear);
    pasteText("2,5*x");
    EXPECT_EQ(usaGraph.input(0)->accessibilityValue(), "2.5\u00D7x");
}

// Fault: after the copy and paste menu of the solver's line, a graph input
// or a formula field, typed keys went nowhere. They go back to the field.
TEST_F(TypedKeysAppTest, KeysComeBackAfterTheCopyAndPasteMenu) {
    startIn(1);
    open(kModuleEquationSolver);
    host->pressKey(ui::Key::Escape);
    typeKeys("1 -5");
    host->rightClick(middleOf(*pager().equationSolverController()->editor()));
    host->advance(0.3);
    host->pressKey(ui::Key::Escape);
    host->advance(0.1);
    typeKeys(" 6");
    EXPECT_EQ(solverLine(), "1 -5 6");

    open(kModuleGraph);
    ZRGraphController& graph = *pager().graphController();
    host->tap(middleOf(*graph.input(0)));
    host->advance(0.3);
    tapKeyCode(graph.keyboard(), KeyCode::KeyClear);
    typeKeys("sin(x)+1");
    host->rightClick(middleOf(*graph.input(0)));
    host->advance(0.3);
    host->pressKey(ui::Key::Escape);
    host->advance(0.1);
    typeKeys("+2");
    EXPECT_EQ(graph.input(0)->GetRawInputString(), "sin(x)+1+2");
}

// Fault: in the statistics data editor Tab did not end a value (`8` Tab
// `1` was 81), a doubled blank or Return repeated the value before (`2  4`
// Return Return gave 2, 2, 4, 4), and a paste right after a value being
// typed glued onto it (-3 and a pasted 10 gave -310).
TEST_F(TypedKeysAppTest, TheDataEditorsSeparatorsEndAValueAndNeverRepeatIt) {
    startIn(1);
    open(kModuleStatistics);
    ZRStatisticsController& statistics = *pager().statisticsController();
    tapKeyCode(statistics.keyboard(), KeyCode::KeyStatData);
    settle();
    const auto text = [&] { return statistics.dataEditor()->statisticLed()->getStringInLed(); };
    const auto clear = [&] { tapKeyCode(statistics.dataEditor()->keyboard(), KeyCode::KeyClear); };
    clear();
    typeKeys("8");
    host->pressKey(ui::Key::Tab);
    typeKeys("1");
    host->pressKey(ui::Key::Tab, ui::kModShift);
    host->advance(0.1);
    EXPECT_EQ(text(), "8\n1\n");
    clear();
    typeKeys("2  4\n\n");
    EXPECT_EQ(text(), "2\n4\n");
    clear();
    typeKeys("5;;6;");
    EXPECT_EQ(text(), "5\n6\n");
    clear();
    typeKeys("-3");
    pasteText("10");
    EXPECT_EQ(text(), "-3\n10\n");
    host->pressKey(ui::Key::Escape);
    settle();
}

// Fault: a graph input dropped a typed Unicode minus (−4 plotted 4) and
// stopped at 512 characters without a word, and a longer paste did
// nothing. The minus is the operator; what passes 512 is refused with a word.
TEST_F(TypedKeysAppTest, AGraphInputTakesTheUnicodeMinusAndSaysWhenItIsFull) {
    startIn(1);
    open(kModuleGraph);
    ZRGraphController& graph = *pager().graphController();
    host->tap(middleOf(*graph.input(0)));
    host->advance(0.3);
    tapKeyCode(graph.keyboard(), KeyCode::KeyClear);
    typeKeys("\u22124\u00D7x");
    EXPECT_EQ(graph.input(0)->GetRawInputString(), "\u22124\u00D7x");
    tapKeyCode(graph.keyboard(), KeyCode::KeyClear);
    std::string longText;
    while (longText.size() < 600) longText += "1+";
    pasteText(longText + "1");
    EXPECT_TRUE(refusalShown()) << graph.input(0)->GetRawInputString().size();
    EXPECT_EQ(graph.input(0)->GetRawInputString(), "");
    host->pressKey(ui::Key::Escape);
    pasteText(longText.substr(0, 510) + "1");  // 511 characters: taken
    EXPECT_FALSE(refusalShown());
    typeKeys("+1");  // the 513th character is refused
    EXPECT_TRUE(refusalShown());
    EXPECT_EQ(graph.input(0)->GetRawInputString().size(), 512u);
}

// Fault: in the unit converter's category search Escape left the keyboard
// and the caret up, and Return emptied the field and showed every category.
// Escape ends the search; Return keeps the filter, as the unit picker does.
TEST_F(TypedKeysAppTest, TheCategorySearchEndsByEscapeAndKeepsItsFilterOnReturn) {
    startIn(1);
    open(kModuleUnitConverter);
    ZRUnitConverterController& converter = *pager().unitConverterController();
    auto* field = dynamic_cast<ui::TextField*>(converter.searchBar());
    ASSERT_NE(field, nullptr);
    const size_t all = converter.tableDataArray().size();
    host->tap(middleOf(*field));
    host->advance(0.3);
    ASSERT_TRUE(field->isFirstResponder());
    typeKeys("length\n");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "length");
    EXPECT_LT(converter.tableDataArray().size(), all);
    EXPECT_GE(converter.tableDataArray().size(), 1u);
    host->tap(middleOf(*field));
    host->advance(0.3);
    host->pressKey(ui::Key::Escape);
    host->advance(0.3);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(converter.tableDataArray().size(), all);
}

// Fault: Shift+Insert and Ctrl+Insert, the desktop's paste and copy keys
// beside Ctrl+V and Ctrl+C, did nothing. 12 + 3 = 15, copied with
// Ctrl+Insert and pasted back with Shift+Insert, then doubled: 30.
TEST_F(TypedKeysAppTest, ShiftInsertPastesAndCtrlInsertCopies) {
    startIn(1);
    open(kModuleScientific);
    pickInputMode("STR - String");
    runScriptLines({"key Escape", "type 12+3", "key Return", "key Ctrl+Insert", "key Escape", "key Shift+Insert",
                    "type *2", "key Return"});
    EXPECT_EQ(result(), "30") << expression();
}

// Fault: Ctrl+C in standard input copied the engine's 33 digits
// (1.20400000000000000000000000000000e24) for a display showing 1.204E24,
// and Ctrl+C on an error copied its words ("Syntax error"). A copy is what
// the display shows; an error copies the expression. 6.02e23 * 2 = 1.204e24.
TEST_F(TypedKeysAppTest, CtrlCCopiesWhatIsShownAndNeverAnError) {
    startIn(1);
    open(kModuleBasic);
    pickInputMode("STD - Standard");
    host->pressKey(ui::Key::Escape);
    typeKeys("6.02e23*2\n");
    ASSERT_EQ(standardNumber(), "1.204E24");
    host->pressKey(ui::Key::Copy, ui::kModControl);
    host->advance(0.1);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "1.204E24");
    open(kModuleScientific);
    pickInputMode("STR - String");
    host->pressKey(ui::Key::Escape);
    typeKeys("2*/3\n");
    ASSERT_EQ(result(), "Syntax error");
    host->pressKey(ui::Key::Copy, ui::kModControl);
    host->advance(0.1);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "2*/3");
}

// Fault: Escape on a graph input wiped the typed function, with no way to
// have it back. Escape leaves the function and says how to empty it (the
// pad's clear key, which still does); after a refused key it only takes the
// refusal back.
TEST_F(TypedKeysAppTest, EscapeOnAGraphInputKeepsTheFunction) {
    startIn(1);
    open(kModuleGraph);
    ZRGraphController& graph = *pager().graphController();
    host->tap(middleOf(*graph.input(0)));
    host->advance(0.3);
    tapKeyCode(graph.keyboard(), KeyCode::KeyClear);
    typeKeys("sin(x)+1");
    host->pressKey(ui::Key::Escape);
    host->advance(0.1);
    EXPECT_EQ(graph.input(0)->GetRawInputString(), "sin(x)+1");
    EXPECT_NE(typingLine().find("clear key"), std::string::npos) << typingLine();
    // A refused key (a comma in the USA format), then Escape: the refusal
    // goes, the function stays, and typing goes on: sin(x)+1+2.
    typeKeys(",");
    ASSERT_TRUE(refusalShown());
    host->pressKey(ui::Key::Escape);
    host->advance(0.1);
    EXPECT_FALSE(refusalShown());
    typeKeys("+2");
    EXPECT_EQ(graph.input(0)->GetRawInputString(), "sin(x)+1+2");
    tapKeyCode(graph.keyboard(), KeyCode::KeyClear);
    EXPECT_EQ(graph.input(0)->GetRawInputString(), "");
}

// Fault: the finance forms added typed digits to the value of a box just
// focused: 1,000 there and 25000 typed gave 100,025,000. The focused box's
// value shows highlighted and the first digit types over it, as a desktop
// field does; the digits after it append: 25000 shows 25,000. The pad's
// sign key pressed first gives the new value its sign: -5. Backspace acts
// on the value and ends the highlight: 25,000 less a digit is 2,500, and
// 07 after it makes 250,007.
TEST_F(TypedKeysAppTest, AFocusedFinanceBoxIsTypedOver) {
    startIn(1);
    open(kModuleFinance);
    ZRFinanceController& finance = *pager().financeController();
    struct Form {
        int key;  // the finance pad's key that opens it
        const char* name;
    };
    for (const Form form : {Form{167, "TVM"}, Form{168, "mortgage"}, Form{169, "loan"}}) {
        SCOPED_TRACE(form.name);
        tapKeyCode(finance.keyboard(), form.key, 0.5);
        FinanceFormView* view = form.key == 167   ? static_cast<FinanceFormView*>(finance.tvmView())
                                : form.key == 168 ? static_cast<FinanceFormView*>(finance.mortView())
                                                  : static_cast<FinanceFormView*>(finance.loanView());
        ASSERT_TRUE(view && view->window());
        UITextBox* box = form.key == 167   ? finance.tvmView()->box(TVMView::kPV)
                         : form.key == 168 ? finance.mortView()->box(MortCalcView::kAmount)
                                           : finance.loanView()->box(LoanCalcView::kAmount);
        UITextBox* other = form.key == 167   ? finance.tvmView()->box(TVMView::kRATE)
                           : form.key == 168 ? finance.mortView()->box(MortCalcView::kRate)
                                             : finance.loanView()->box(LoanCalcView::kRate);
        ASSERT_TRUE(host->tap(box));
        tapKeyCode(view->keyboard(), 17);  // the pad's C: 0
        typeKeys("1000");
        ASSERT_EQ(box->getText(), "1,000");
        ASSERT_TRUE(host->tap(other));
        ASSERT_TRUE(host->tap(box));
        typeKeys("25000");
        EXPECT_EQ(box->getText(), "25,000");
        ASSERT_TRUE(host->tap(box));
        tapKeyCode(view->keyboard(), 23);  // the pad's sign key
        typeKeys("5");
        EXPECT_EQ(box->getText(), "-5");
        ASSERT_TRUE(host->tap(box));
        typeKeys("25000");
        host->pressKey(ui::Key::Backspace);  // 2,500
        host->advance(0.1);
        typeKeys("07");
        EXPECT_EQ(box->getText(), "250,007");
        host->pressKey(ui::Key::Escape);
        settle();
    }
}

// Fault: the date page took typing only on its add and subtract tab, while
// the README says typing brings up that tab's pad. A digit typed on another
// tab shows the add and subtract tab with its pad up and the digit in the
// amount the pad is on.
TEST_F(TypedKeysAppTest, ADigitTypedOnAnyDateTabBringsUpTheAddAndSubtractPad) {
    startIn(1);
    open(kModuleDateTime);
    ZRDateCalculatorController& date = *pager().dateCalculatorController();
    ui::TabBar& tabs = date.tabBarController()->tabBar();
    for (int tab : {ZRDateCalculatorController::kTabDifference, ZRDateCalculatorController::kTabCounters,
                    ZRDateCalculatorController::kTabWorldClock, ZRDateCalculatorController::kTabMore}) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(host->tap(tabs.viewForItem(tabs.items().at(static_cast<size_t>(tab)).get())));
        settle();
        ASSERT_EQ(date.selectedTab(), tab);
        typeKeys("7");
        ASSERT_EQ(date.selectedTab(), ZRDateCalculatorController::kTabAddSubtract);
        AddSubTrackViewCtrl& page = *date.addSubtractPage();
        EXPECT_FALSE(page.isKeyboardHidden());
        std::string amounts;
        for (int field = 0; field < kAmountFieldCount; ++field) amounts += page.amountLabel(field).text() + "|";
        EXPECT_NE(amounts.find("7|"), std::string::npos) << amounts;
        // A second digit goes on in the same amount: 72.
        typeKeys("2");
        amounts.clear();
        for (int field = 0; field < kAmountFieldCount; ++field) amounts += page.amountLabel(field).text() + "|";
        EXPECT_NE(amounts.find("72|"), std::string::npos) << amounts;
        host->pressKey(ui::Key::Escape);  // the pad's clear
        host->pressKey(ui::Key::Return);  // its done: the pad goes down from over the tabs
        settle();
    }
}

// Fault: keys other than digits typed on the date page's other tabs were
// dropped without a word. Every typed key brings up the add and subtract
// pad, which refuses a key it has none for on its line; Backspace takes the
// refusal back and the digit typed next is the amount's. Under a screen
// opened over a tab's list (the stopwatch) a line over the tabs says where
// typing goes, and the screen stays.
TEST_F(TypedKeysAppTest, AnyKeyTypedOnADateTabIsTakenOrRefusedWithAWord) {
    startIn(1);
    open(kModuleDateTime);
    ZRDateCalculatorController& date = *pager().dateCalculatorController();
    ui::TabBar& tabs = date.tabBarController()->tabBar();
    const auto tapTab = [&](int tab) {
        ASSERT_TRUE(host->tap(tabs.viewForItem(tabs.items().at(static_cast<size_t>(tab)).get())));
        settle();
    };
    for (int tab : {ZRDateCalculatorController::kTabDifference, ZRDateCalculatorController::kTabCounters,
                    ZRDateCalculatorController::kTabWorldClock, ZRDateCalculatorController::kTabMore}) {
        for (const char* key : {"x", " ", ".", "\u2212"}) {
            SCOPED_TRACE(std::to_string(tab) + " " + key);
            tapTab(tab);
            ASSERT_EQ(date.selectedTab(), tab);
            typeKeys(key);
            EXPECT_EQ(date.selectedTab(), ZRDateCalculatorController::kTabAddSubtract);
            EXPECT_TRUE(refusalShown()) << typingLine();
            host->pressKey(ui::Key::Backspace);
            host->advance(0.1);
            EXPECT_FALSE(refusalShown()) << typingLine();
            typeKeys("4");
            AddSubTrackViewCtrl& page = *date.addSubtractPage();
            std::string amounts = "|";
            for (int field = 0; field < kAmountFieldCount; ++field) amounts += page.amountLabel(field).text() + "|";
            EXPECT_NE(amounts.find("|4|"), std::string::npos) << amounts;
            host->pressKey(ui::Key::Escape);  // the pad's clear
            host->pressKey(ui::Key::Return);  // its done
            settle();
        }
    }
    tapTab(ZRDateCalculatorController::kTabMore);
    ASSERT_TRUE(tapLabelled("Stopwatch"));
    settle();
    typeKeys("5");
    EXPECT_EQ(date.selectedTab(), ZRDateCalculatorController::kTabMore);
    EXPECT_NE(typingLine().find("Add/Sub"), std::string::npos) << typingLine();
    host->pressKey(ui::Key::Escape);  // back to the tab's list
    settle();
    EXPECT_EQ(typingLine(), "");
}

// Fault: a point typed over a focused finance box showed "." alone. A value
// never starts with its mark: the box reads "0." as a desktop field writes
// it, with the number format's mark ("0," in Europa and France), and "-0."
// after the pad's sign key. 0.5 and -0.25 typed so read back as such.
TEST_F(TypedKeysAppTest, APointTypedOverAFocusedFinanceBoxReadsZeroPoint) {
    struct Format {
        int mode;
        const char* point;     // "." typed over the value
        const char* half;      // ".5"
        const char* negative;  // sign key, then ".25"
    };
    bool launched = false;
    for (const Format f : {Format{0, "0,", "0,5", "-0,25"}, Format{1, "0.", "0.5", "-0.25"},
                           Format{2, "0,", "0,5", "-0,25"}}) {
        SCOPED_TRACE(f.mode);
        if (std::exchange(launched, true)) quitApp();
        startIn(f.mode);
        open(kModuleFinance);
        ZRFinanceController& finance = *pager().financeController();
        tapKeyCode(finance.keyboard(), 167, 0.5);  // the TVM form
        TVMView& view = *finance.tvmView();
        UITextBox* box = view.box(TVMView::kPV);
        ASSERT_TRUE(host->tap(box));
        tapKeyCode(view.keyboard(), 17);  // the pad's C
        typeKeys("1000");
        ASSERT_TRUE(host->tap(view.box(TVMView::kRATE)));
        ASSERT_TRUE(host->tap(box));
        typeKeys(".");
        EXPECT_EQ(box->getText(), f.point);
        typeKeys("5");
        EXPECT_EQ(box->getText(), f.half);
        ASSERT_TRUE(host->tap(view.box(TVMView::kRATE)));
        ASSERT_TRUE(host->tap(box));
        tapKeyCode(view.keyboard(), 23);  // the pad's sign key
        typeKeys(".25");
        EXPECT_EQ(box->getText(), f.negative);
        host->pressKey(ui::Key::Escape);
        settle();
    }
}
