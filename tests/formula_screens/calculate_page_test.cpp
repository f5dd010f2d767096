// The calculate page: opening a formula, typing with the formula keyboard,
// the radio buttons and check boxes, yes/no and list choices, the forms
// list, the keyboard's slide, the calculation with its alerts, and the
// locked rows of a formula's constants.
#include <gtest/gtest.h>

#include "formula_screen_support.h"
#include "graphics/text_metrics.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "keyboard/keyboard_info.h"
#include "library/module_state.h"
#include "screens/detail_view.h"
#include "screens/parameter_data_list.h"
#include "screens/ui_image_control.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/navigation_controller.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

// The color parts are fractions of one, so 128 / 255.0 is a red of about 0.502, fully opaque. The
// tests compare it by equality with the color of a choice's text and of a fixed constant's text,
// so both kinds of row must use exactly this value.
constexpr ui::Color kLockedText{128 / 255.0, 0, 0, 1};

// Ohm's law in the library: v = i*r, i = v/r, r = v/i (rows 0, 1, 2).
constexpr int kVoltage = 0, kCurrent = 1, kResistance = 2;

// y = x * (1 + t), t a yes/no choice; y is the lone calculable row.
QMFormulaDictionary scaledByChoice() {
    // Each choice pairs the text shown in the row with the number the expression gets. With x = 2,
    // "No" gives 2*(1+0) = 2 and "Yes" gives 2*(1+1) = 4, which are the results the yes/no test
    // expects.
    return MakeTestFormula("Scaled", {{{"x"},
                                       {"t", "", kParameterTypeCheckBox, "", {{"No", "0"}, {"Yes", "1"}}},
                                       {"y", "x*(1+t)"}}});
}

// p = q * u, u picked from a list of `choices` prices 1, 2, 3...
QMFormulaDictionary pricedFromList(int choices) {
    std::vector<std::pair<std::string, std::string>> values;
    // Label and value carry the same number, counted from 1, while rows and value indexes count
    // from 0: index 1 is "Price 2" and puts 2 into the expression.
    for (int i = 1; i <= choices; ++i) values.emplace_back("Price " + std::to_string(i), std::to_string(i));
    return MakeTestFormula("Priced", {{{"q"}, {"u", "", kParameterTypeValueList, "", values}, {"p", "q*u"}}});
}

using CalculatePage = FormulaScreenTest;

TEST_F(CalculatePage, ALoneCalculableParameterIsChosenWithTheFirstInputFocused) {
    auto& m = showModule();
    openFormula(MakeTestFormula("Square", {{{"s"}, {"a", "s*s"}}}));
    EXPECT_EQ(m.mode(), kFormulaTabCalculate);
    // Box types come in row order. s has no expression and can only be an input, while a is the
    // one row that can be calculated, so it is chosen without a tap.
    EXPECT_EQ(m.boxTypes(), (std::vector<int>{kBoxInputOnly, kBoxChosen}));
    EXPECT_EQ(m.getCurrentSelectedLedIndex(), 0);
    // 169 is the keyboard's raised position on the 480-point screen, the same number the slide
    // test below expects; a lowered keyboard would stand at 419.
    EXPECT_EQ(m.keyboard()->frame().origin.y, 169);
    EXPECT_FALSE(m.calculablePage()->isHidden());
    EXPECT_EQ(m.tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(m.formButton()->titleForState(ui::kControlStateNormal), "") << "one form: no form title";
}

TEST_F(CalculatePage, TypingDigitsPointAndNegateAndSwitchingKeyboardPages) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    ASSERT_EQ(m.getCurrentSelectedLedIndex(), kVoltage);
    // A digit key's code is the digit itself, which is why plain numbers and named key codes can
    // share one list.
    pressKeys({1, 2, KeyCode::KeyPoint, 5});
    EXPECT_EQ(rowText(kVoltage), "12.5");
    press(KeyCode::KeyNegative);
    // Only the presence of a minus sign is checked, not its place or any bracket that comes with
    // it. The full text is printed on failure.
    EXPECT_NE(rowText(kVoltage).find('-'), std::string::npos) << rowText(kVoltage);
    press(30);
    // A keyboard page is recognized by the code of its first key: code 30 leads to table entry 35,
    // and code 233 leads back to entry 34.
    EXPECT_EQ(m.keyboard()->keyboardInfo().keys[0].normalCode, KeyboardTable[35].keys[0].normalCode);
    press(233);
    EXPECT_EQ(m.keyboard()->keyboardInfo().keys[0].normalCode, KeyboardTable[34].keys[0].normalCode);
    // The search is for a part of the text, because the negate key pressed earlier has already
    // added its sign around the digits.
    EXPECT_EQ(rowText(kVoltage).find("12.5") != std::string::npos, true) << "page keys type nothing";
}

TEST_F(CalculatePage, TheCalculateKeyWritesTheFormattedResult) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    // The result row is picked before anything is typed, since choosing a row clears its text. The
    // other two rows then serve as inputs: 12 / 0.5 = 24, written with five decimals.
    tapView(*m.rowViews(kResistance).m_pCheckboxView);
    EXPECT_EQ(m.boxTypes(), (std::vector<int>{kBoxNotChosen, kBoxNotChosen, kBoxChosen}));
    tapRow(kVoltage);
    pressKeys({1, 2});
    tapRow(kCurrent);
    pressKeys({0, KeyCode::KeyPoint, 5});
    // Code 25 starts the calculation. The result is written to the chosen row before the next line
    // reads it, so there is nothing to wait for here.
    press(25);
    EXPECT_EQ(rowText(kResistance), "24.00000");
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
}

// A result is rounded to the decimals it shows, whatever its size: twelve
// significant digits would leave a value of 10^7 or more a false last zero
// (12345678.12350 for 12345678.123456). Expected texts worked by hand.
TEST_F(CalculatePage, ResultsAreRoundedToTheDecimalsShown) {
    showModule();
    openFormula(MakeTestFormula("Same", {{{"x"}, {"y", "x*1"}}}));
    // The rows cover different edges of rounding. 31554187.747615 ends in a 5 just past the fifth
    // decimal and must go up to .74762, and 999999.999999 must carry through every digit to
    // 1000000.00000. 0.000123456 would keep only 0.00012 in positional form, so it takes the
    // exponent form.
    const std::pair<const char*, const char*> cases[] = {
        {"12345678.123456", "12345678.12346"},
        {"98765432109.876543", "98765432109.87654"},
        {"31554187.747615", "31554187.74762"},
        {"999999.999999", "1000000.00000"},
        {"0.000123456", "1.234560000*10^(-4)"},  // two digits would be too few
        {"2.5", "2.50000"},
    };
    for (const auto& [typed, shown] : cases) {
        tapRow(0);
        // The same formula stays open for all the cases, so the digits of the case before must be
        // cleared or the new ones would be added to them.
        press(KeyCode::KeyClear);
        // Only digits and the point can be turned into keys this way. A minus sign in the table
        // would come out as '-' - '0' = -3, which is no digit key, so negative cases need
        // KeyNegative.
        for (const char* c = typed; *c; ++c) press(*c == '.' ? KeyCode::KeyPoint : *c - '0');
        press(KeyCode::KeyEquals);
        EXPECT_EQ(rowText(1), shown) << typed;
    }
}

// Every result shows whole in its field, exponent and all: the field does
// not scroll. y = 2x/3 scaled by a power of ten, x = 1, spans 1e-30 to 1e30;
// each text is measured against the field's text region. Expected texts are
// mpmath's values (2/3, 1/7, 2/7, sqrt 2 times 10^p) rounded half up to the
// digits shown: five decimals in positional form, and in exponent form as
// many mantissa digits as leave room for the exponent. A value whose first
// digit lies past the five decimals (below 10^-5) is no row of zeros: it
// shows in exponent form.
TEST_F(CalculatePage, EveryResultShowsWholeWithItsExponent) {
    auto& m = showModule();
    // The exponent texts are all 19 characters long, so the mantissa gives up a digit for each
    // extra sign or exponent digit: 6.666666667*10^(-8), but 6.66666667*10^(-14) and
    // -6.66666667*10^(-9). At the large end, twelve digits before the point still show in
    // positional form (666666666666.66667), while 2/3*10^13 has thirteen and changes to
    // 6.666666667*10^(12).
    const std::pair<const char*, const char*> cases[] = {
        {"x*2/3/10^30", "6.66666667*10^(-31)"},
        {"x*2/3/10^20", "6.66666667*10^(-21)"},
        {"x*2/3/10^13", "6.66666667*10^(-14)"},
        {"x*2/3/10^12", "6.66666667*10^(-13)"},
        {"x*2/3/10^11", "6.66666667*10^(-12)"},
        {"x*2/3/10^7", "6.666666667*10^(-8)"},
        {"x*2/3/10^5", "6.666666667*10^(-6)"},
        {"x*2/3/10^4", "6.666666667*10^(-5)"},  // not "0.00007": the digits stay alike across 1e-5
        {"x/10^5", "1.000000000*10^(-5)"},
        {"x*5/10^6", "5.000000000*10^(-6)"},
        {"x*67/10^9", "6.700000000*10^(-8)"},
        {"-x*2/3/10^8", "-6.66666667*10^(-9)"},
        {"x/7/10^5", "1.428571429*10^(-6)"},
        {"x*sqrt(2)/10^9", "1.414213562*10^(-9)"},
        {"x*2/3/10^1", "0.06667"},
        {"x*2/3*10^0", "0.66667"},
        {"x*2/3*10^6", "666666.66667"},
        {"x*2/3*10^11", "66666666666.66667"},
        {"x*2/3*10^12", "666666666666.66667"},
        {"x*2/3*10^13", "6.666666667*10^(12)"},
        {"x*2/3*10^20", "6.666666667*10^(19)"},
        {"x*2/3*10^30", "6.666666667*10^(29)"},
        {"x/7/10^25", "1.42857143*10^(-26)"},
        {"x/7/10^14", "1.42857143*10^(-15)"},
        {"x/7*10^3", "142.85714"},
        {"x/7*10^9", "142857142.85714"},
        {"x/7*10^15", "1.428571429*10^(14)"},
        {"x/7*10^25", "1.428571429*10^(24)"},
        {"x*2/7/10^25", "2.85714286*10^(-26)"},
        {"x*2/7/10^14", "2.85714286*10^(-15)"},
        {"x*2/7*10^3", "285.71429"},
        {"x*2/7*10^9", "285714285.71429"},
        {"x*2/7*10^15", "2.857142857*10^(14)"},
        {"x*2/7*10^25", "2.857142857*10^(24)"},
        {"x*sqrt(2)/10^20", "1.41421356*10^(-20)"},
        {"x*sqrt(2)*10^20", "1.414213562*10^(20)"},
    };
    for (const auto& [expression, shown] : cases) {
        // The expression belongs to the formula, so each case opens a new one. Its x starts empty,
        // and no clear key is needed before typing 1.
        openFormula(MakeTestFormula("Scaled", {{{"x"}, {"y", expression}}}));
        tapRow(0);
        press(1);
        press(KeyCode::KeyEquals);
        MyLedViewLite& field = *m.rowViews(1).m_pLEDView;
        EXPECT_EQ(rowText(1), shown) << expression;
        // The row's text alone would not reveal a shortened drawing. The text the field really
        // shows must equal its full accessibility value, and must also fit the text region when
        // measured in the field's own font.
        const std::string drawn = field.shownText();
        EXPECT_EQ(drawn, field.accessibilityValue()) << expression;
        EXPECT_LE(gfx::defaultTextMetrics().measureLine(drawn, field.expressionFont()).width,
                  field.textRegion().size.width)
            << expression;
        // The string_view makes this a comparison of characters; two plain const char pointers
        // would be compared by address. One picture out of the whole table is enough for the
        // snapshot.
        if (std::string_view(expression) == "x*67/10^9") writeSnapshot("small-result");
    }
}

// The reported case: Ohm's law, I from V = 1 and R = 30000000000000.
TEST_F(CalculatePage, OhmsLawShowsTheExponentOfATinyCurrent) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    tapView(*m.rowViews(kCurrent).m_pCheckboxView);
    tapRow(kVoltage);
    press(1);
    tapRow(kResistance);
    // A 3 and thirteen zeros make 3*10^13, so the current is 1 / (3*10^13) = 3.33333333*10^(-14).
    // The two-digit negative exponent leaves room for eight decimals in the mantissa.
    pressKeys({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    press(25);
    EXPECT_EQ(rowText(kCurrent), "3.33333333*10^(-14)");
    MyLedViewLite& field = *m.rowViews(kCurrent).m_pLEDView;
    // Equality with the accessibility value shows that the field cut nothing off, the exponent
    // least of all.
    EXPECT_EQ(field.shownText(), field.accessibilityValue());
    writeSnapshot("tiny-current");
}

// The (−) key starts a negative number: its bracket needs no closing.
TEST_F(CalculatePage, TheNegativeKeyEntersANegativeNumber) {
    showModule();
    openFormula(MakeTestFormula("Same", {{{"x"}, {"y", "x*1"}}}));
    tapRow(0);
    // The sign comes first here, on an empty field, whereas the typing test above negates a number
    // already entered. The calculation must accept the text as it stands, without an alert.
    pressKeys({KeyCode::KeyNegative, 1, KeyCode::KeyPoint, 5});
    press(KeyCode::KeyEquals);
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(rowText(1), "-1.50000");
}

// A parameter without a unit shows its name alone, not "x ()": its picture
// is the name's own picture.
TEST_F(CalculatePage, AParameterWithoutAUnitShowsNoEmptyBrackets) {
    auto& m = showModule();
    QMFormulaDictionary formula = MakeTestFormula("Same", {{{"x"}, {"y", "x*1"}}});
    auto parameters = *formula.formulaParameterArray();
    FormulaParameterDictionary x(*parameters.at(0).asDictionary());
    x.setParameterName("x");
    x.setParameterUnit("");
    openFormula(formula);
    // A frame is drawn first, so that the row's picture exists before its width is read.
    host->window().renderFrame();
    MIMEView alone(ui::Rect(0, 0, 200, 30));
    // The reference is the bare name drawn by a view of the same class. Brackets after the name
    // would make the row's picture wider than this one.
    alone.renderExpression("x", "\\normalsize");
    // Without this guard, two pictures that both failed to draw would have equal widths of 0 and
    // the test would pass for nothing.
    ASSERT_GT(alone.m_bmWidth(), 0);
    EXPECT_EQ(m.rowViews(0).m_pMIMEView->m_bmWidth(), alone.m_bmWidth());
}

TEST_F(CalculatePage, AMissingInputIsReportedSelectedAndScrolledTo) {
    auto& m = showModule();
    // The result stands in row 0 and the inputs in rows 1 to 5. Each row from 1 to 4 gets its own
    // number as its value, which makes 10 and leaves only e, in row 5, empty.
    openFormula(MakeTestFormula("Sum", {{{"z", "a+b+c+d+e"}, {"a"}, {"b"}, {"c"}, {"d"}, {"e"}}}));
    for (int row = 1; row <= 4; ++row) {
        tapRow(row);
        press(row);
    }
    press(25);
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    // The alert counts parameters from 1, so row 5 is reported as "Parameter 6:", while the
    // selected index checked below still counts from 0.
    EXPECT_EQ(alert->title(), "Parameter 6:");
    EXPECT_EQ(alert->message(), "Please fill-in this input parameter.");
    EXPECT_EQ(m.getCurrentSelectedLedIndex(), 5);
    EXPECT_GT(m.tableView()->contentOffset().y, 0);
    alert->pressButtonAtIndex(0);
    settle();
    // No row is tapped before this key. The 5 reaches e only because the failed calculation
    // selected that row, and the sum then becomes 10 + 5 = 15.
    press(5);
    press(25);
    EXPECT_EQ(rowText(0), "15.00000");
}

TEST_F(CalculatePage, RadioButtonsMoveTheChoiceAndClearTheNewRow) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    tapView(*m.rowViews(kResistance).m_pCheckboxView);
    tapRow(kCurrent);
    press(3);
    ASSERT_EQ(rowText(kCurrent), "3");
    // The current row holds a typed 3 at this point. Once chosen it becomes the result, so the old
    // input must go and the row must lose its selection, or further keys would still type into it.
    tapView(*m.rowViews(kCurrent).m_pCheckboxView);
    EXPECT_EQ(m.boxTypes(), (std::vector<int>{kBoxNotChosen, kBoxChosen, kBoxNotChosen}));
    EXPECT_EQ(rowText(kCurrent), "");
    EXPECT_FALSE(m.rowViews(kCurrent).m_pLEDView->getSelectedState());
    tapView(*m.rowViews(kCurrent).m_pCheckboxView);  // the chosen row's own box: nothing
    EXPECT_EQ(m.boxTypes(), (std::vector<int>{kBoxNotChosen, kBoxChosen, kBoxNotChosen}));
}

TEST_F(CalculatePage, OneTapOnACheckBoxLeavesItToggled) {
    auto& m = showModule();
    // p and q follow from the inputs alone, so both are calculated together.
    openFormula(MakeTestFormula("Sum and product", {{{"x"}, {"y"}, {"p", "x+y"}, {"q", "x*y"}}}));
    ASSERT_EQ(m.boxTypes(), (std::vector<int>{kBoxInputOnly, kBoxInputOnly, kBoxTogetherOn, kBoxTogetherOn}));
    // The box starts on, so the expected states alternate from off. A tap handled twice would
    // bring the box back to where it was and fail at the first step.
    for (int expected : {kBoxTogetherOff, kBoxTogetherOn, kBoxTogetherOff}) {
        ASSERT_TRUE(host->tap(m.rowViews(2).m_pCheckboxView.get()));
        settle();
        EXPECT_EQ(m.boxTypes()[2], expected);
    }
    // The rows calculated together are no input rows.
    EXPECT_FALSE(m.myLedViewLiteShouldReceiveFocus(m.rowViews(3).m_pLEDView.get()));
}

TEST_F(CalculatePage, AYesNoChoiceRecalculatesOnlyWhenEveryInputHoldsText) {
    auto& m = showModule();
    openFormula(scaledByChoice());
    ASSERT_EQ(m.boxTypes(), (std::vector<int>{kBoxInputOnly, kBoxInputOnly, kBoxChosen}));
    EXPECT_EQ(rowText(1), "No");
    EXPECT_EQ(m.rowViews(1).m_pLEDView->simpleColor(), kLockedText);
    // The choice itself changes at once, in the stored check state and in the text. Only the
    // calculation is held back, because x has no text yet.
    tapView(*m.rowViews(1).m_pCheckAccessory);
    EXPECT_EQ(m.cellObject(1).m_nCheck, 1);
    EXPECT_EQ(rowText(1), "Yes");
    EXPECT_EQ(rowText(2), "") << "x is empty: no calculation";
    tapRow(0);
    press(2);
    EXPECT_EQ(rowText(2), "") << "typing calculates nothing";
    struct Step {
        int check;
        const char* result;
    };
    // The choice stands at "Yes" when the loop begins, so the first tap brings it to 0 and the
    // second back to 1. With x = 2 that gives 2*(1+0) = 2 and 2*(1+1) = 4, each calculated by the
    // tap without the calculate key.
    for (const Step& s : {Step{0, "2.00000"}, Step{1, "4.00000"}}) {
        tapView(*m.rowViews(1).m_pCheckAccessory);
        EXPECT_EQ(m.cellObject(1).m_nCheck, s.check);
        EXPECT_EQ(rowText(2), s.result);
    }
}

TEST_F(CalculatePage, TheValueListPopoverFitsItsChoices) {
    struct Case {
        int choices;
        ui::Size size;
    };
    auto& m = showModule();
    // The height is 44 points for each choice plus 44 more: 44*(3+1) = 176 and 44*(9+1) = 440.
    // Twelve choices would need 572 and get 420 instead. With no choices the extra 44 is all that
    // remains, as the last check shows.
    for (const Case& c : {Case{3, {235, 176}}, Case{9, {235, 440}}, Case{12, {235, 420}}}) {
        openFormula(pricedFromList(c.choices));
        tapView(*m.rowViews(1).m_pValueAccessory);
        ASSERT_NE(m.parameterDataList(), nullptr);
        auto popover = m.parameterDataList()->popoverController();
        EXPECT_TRUE(popover->isPopoverVisible()) << c.choices;
        EXPECT_EQ(popover->popoverContentSize(), c.size) << c.choices;
        EXPECT_EQ(m.parameterDataList()->parameterIndex(), 1);
        // The popover is closed before the next formula opens, so that each case starts from a
        // page without one and its tap reaches the row.
        popover->dismissPopoverAnimated(false);
        settle();
    }
    EXPECT_EQ(FORParameterDataList::popoverHeightForCount(0), 44);
}

TEST_F(CalculatePage, APickRecalculatesAndATouchOutsideKeepsTheChoice) {
    auto& m = showModule();
    openFormula(pricedFromList(3));
    press(2);  // q, the focused input
    EXPECT_EQ(rowText(1), "Price 1");
    tapView(*m.rowViews(1).m_pValueAccessory);
    // This reference is used again after the list has been closed and reopened, so the test relies
    // on the page keeping the same list object for the formula.
    FORParameterDataList& list = *m.parameterDataList();
    EXPECT_EQ(list.title(), "Parameter u");
    EXPECT_EQ(list.navController()->navigationBar().barStyle(), ui::BarStyle::Black);
    ui::TableViewCell* second = list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_NE(second, nullptr);
    tapView(*second);
    EXPECT_FALSE(list.popoverController()->isPopoverVisible());
    EXPECT_EQ(m.cellObject(1).m_nValueIndex, 1);
    EXPECT_EQ(rowText(1), "Price 2");
    // The pick alone starts the calculation: list row 1 is "Price 2", so q*u = 2*2 = 4. No
    // calculate key was pressed.
    EXPECT_EQ(rowText(2), "4.00000");

    tapView(*m.rowViews(1).m_pValueAccessory);
    ASSERT_TRUE(list.popoverController()->isPopoverVisible());
    // The reopened list must mark the earlier pick, which shows that it reads the stored value
    // index instead of starting again at the first choice.
    EXPECT_EQ(list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))->accessoryType(),
              ui::TableViewCellAccessoryType::Checkmark);
    host->tap(ui::Point{310, 470});  // outside the panel
    settle();
    EXPECT_FALSE(list.popoverController()->isPopoverVisible());
    EXPECT_EQ(m.cellObject(1).m_nValueIndex, 1);
    EXPECT_EQ(rowText(1), "Price 2");
}

TEST_F(CalculatePage, TheFormsPopoverRefillsThePageAndNamesTheForm) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Equations of uniform acceleration"));
    EXPECT_EQ(m.formButton()->titleForState(ui::kControlStateNormal), "Speed after a time");
    tapView(*m.formButton());
    ASSERT_NE(m.formulaFormList(), nullptr);
    FORParameterDataList& forms = *m.formulaFormList();
    EXPECT_EQ(forms.title(), "Formula Forms");
    // This is the same height rule as for value lists: three forms give 44*(3+1) = 176.
    EXPECT_EQ(forms.popoverController()->popoverContentSize(), (ui::Size{235, 176}));
    // List rows and form numbers both count from 0, so row 2 is the third form and curForm becomes
    // 2.
    tapView(*forms.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0)));
    EXPECT_EQ(m.curForm(), 2u);
    EXPECT_EQ(m.formButton()->titleForState(ui::kControlStateNormal), "Speed after a distance");
    EXPECT_EQ(m.tableView()->numberOfRowsInSection(0),
              static_cast<int>(m.curNode()->formulaParameterArrayForForm(2)->size()));

    // Closing by a touch outside chooses nothing: what was typed stays.
    tapRow(1);
    // The typed 7 serves as a marker. Had the touch outside counted as a choice, refilling the
    // page would have removed it.
    press(7);
    tapView(*m.formButton());
    host->tap(ui::Point{160, 470});
    settle();
    EXPECT_EQ(m.curForm(), 2u);
    EXPECT_EQ(rowText(1), "7");
}

// Every form's name reads whole on the form button ("Fr…nt" was all a
// 44-point button showed): its lines, joined, are the name, no word is cut,
// and they sit inside the button, beside the formula's title, which shows
// whole too.
TEST_F(CalculatePage, TheFormButtonShowsEveryFormNameWhole) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Equations of uniform acceleration"));
    const std::size_t forms = m.curNode()->formulaFormArray()->size();
    // An empty or very short list of forms would let the loop below pass with little or nothing
    // checked.
    ASSERT_GE(forms, 3u);
    for (std::size_t form = 0; form < forms; ++form) {
        tapView(*m.formButton());
        ASSERT_NE(m.formulaFormList(), nullptr);
        tapView(*m.formulaFormList()->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(form), 0)));
        settle();
        ui::Button& button = *m.formButton();
        const std::string name = button.titleForState(ui::kControlStateNormal);
        ASSERT_FALSE(name.empty()) << form;
        // The layout is read only after a frame has been drawn, so it belongs to the name just set
        // and not to the form before.
        host->window().renderFrame();
        const ui::Label& label = *button.titleLabel();
        const ui::Label::DisplayLayout shown = label.displayLayout();
        std::string joined;
        // The lines are joined with one space each, as a break between words takes the place of a
        // space. A name broken inside a word would gain a false space, and a shortened one would
        // lose letters; either way it would differ from the title.
        for (const std::string& line : shown.block.lines) joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(joined, name) << form;
        EXPECT_GE(shown.font.size, 9) << name;
        // The text's rectangle is given in the label's coordinates, so it is converted to the
        // button's before being compared with the button's bounds.
        const ui::Rect inButton = label.convertRect(shown.textRect, &button);
        EXPECT_GE(inButton.x(), 0) << name;
        EXPECT_GE(inButton.y(), 0) << name;
        EXPECT_LE(inButton.maxX(), button.bounds().width()) << name;
        EXPECT_LE(inButton.maxY(), button.bounds().height()) << name;
        for (double width : shown.block.lineWidths) EXPECT_LE(width, button.bounds().width()) << name;
        EXPECT_LE(m.titleLabel()->frame().maxX(), button.frame().x()) << name;
        // The formula's title keeps room to show whole beside it.
        std::string title;
        for (const std::string& line : m.titleLabel()->displayLayout().block.lines)
            title += (title.empty() ? "" : " ") + line;
        EXPECT_EQ(title, "Equations of uniform acceleration");
    }
}

TEST_F(CalculatePage, HidingAndShowingTheKeyboardResizesTheTable) {
    struct Case {
        ui::ScreenHeight height;
        double shownTop, tableAtStart, hiddenTop, hiddenTable, tableAfterShow;
    };
    // On the taller screen the keyboard's slide acts even while it is up, so
    // opening a formula with an input already leaves the table a point short.
    for (const Case& c : {Case{ui::ScreenHeight::Phone480, 169, 169, 419, 369, 168},
                          Case{ui::ScreenHeight::Phone568, 257, 256, 507, 457, 256}}) {
        // The screen height is given when the host starts, so each case needs a fresh launch
        // before the page is shown.
        relaunch();
        startHost(c.height);
        auto& m = showModule();
        ASSERT_TRUE(openFormulaNamed("Ohm's law"));
        EXPECT_EQ(m.keyboard()->frame().origin.y, c.shownTop);
        EXPECT_EQ(m.tableView()->frame().size.height, c.tableAtStart);
        // Code 229 lowers the keyboard. Tapping an input row further down is what raises it again.
        press(229);
        EXPECT_EQ(m.keyboard()->frame().origin.y, c.hiddenTop);
        EXPECT_EQ(m.tableView()->frame().size.height, c.hiddenTable);
        tapRow(kCurrent);
        EXPECT_EQ(m.keyboard()->frame().origin.y, c.shownTop);
        EXPECT_EQ(m.tableView()->frame().size.height, c.tableAfterShow);
    }
}

TEST_F(CalculatePage, ADigitAfterACalculationClearsTheResultsButNotTheConstants) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Weight"));  // w = m*g, g fixed at 9.80665
    tapView(*m.rowViews(0).m_pCheckboxView);
    tapRow(1);
    press(2);
    press(25);
    // The product is 2*9.80665 = 19.6133, filled up to five decimals.
    EXPECT_EQ(rowText(0), "19.61330");
    press(1);
    EXPECT_EQ(rowText(0), "");
    // The input keeps its text and its focus after the calculation, so the 1 is added to the 2 and
    // makes 21. Only the result, which no longer matches the input, is emptied.
    EXPECT_EQ(rowText(1), "21");
    EXPECT_EQ(rowText(2), "9.80665");
}

TEST_F(CalculatePage, FixedRowsStayLockedAfterATableReload) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Weight"));
    // The reference is taken once and used after both reloads, so the test relies on the row
    // keeping its view when the table fills its cells again.
    MyLedViewLite& constant = *m.rowViews(2).m_pLEDView;
    for (int reload = 0; reload < 2; ++reload) {
        m.tableView()->reloadData();
        settle();
        EXPECT_FALSE(constant.isUserInteractionEnabled()) << reload;
        EXPECT_EQ(constant.simpleColor(), kLockedText) << reload;
        // The lock is tried in three ways: the question whether the field may take the focus, a
        // direct selection of the field, and a selection of its table row. A reload that restored
        // only the color would fail here.
        EXPECT_FALSE(m.myLedViewLiteShouldReceiveFocus(&constant));
        m.selectedMyLedViewLite(&constant);
        EXPECT_FALSE(constant.getSelectedState());
        m.didSelectRowAtIndexPath(*m.tableView(), ui::IndexPath::forRow(2, 0));
        EXPECT_FALSE(constant.getSelectedState());
    }
    // The clear key acts on the selected field, so the constant must survive it even after the
    // attempts to select its row.
    press(KeyCode::KeyClear);
    EXPECT_EQ(rowText(2), "9.80665");
}

TEST_F(CalculatePage, AFormWithMoreThan26ParametersShowsTheFirst26) {
    auto& m = showModule();
    std::vector<TestParameter> many{{"a", "b+c"}};
    // With "a" in front this makes 30 parameters. The names run from b to z for i up to 25, then
    // start again at a for i = 26, so the four beyond the limit repeat earlier names.
    for (int i = 1; i < 30; ++i) many.push_back({std::string(1, static_cast<char>('a' + (i % 26)))});
    openFormula(MakeTestFormula("Crowded", {many}));
    EXPECT_EQ(m.tableView()->numberOfRowsInSection(0), 26);
    // Row 25 is the last of the 26 shown. Scrolling there first makes the table build its final
    // rows before the calculation runs.
    m.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(25, 0), ui::TableViewScrollPosition::Bottom, false);
    settle();
    press(25);
    ASSERT_NE(ui::AlertView::visibleAlert(), nullptr);
    // Row 0 is the result, so the first empty input is b in row 1, which the alert, counting from
    // 1, calls parameter 2.
    EXPECT_EQ(ui::AlertView::visibleAlert()->title(), "Parameter 2:");
}

TEST_F(CalculatePage, TheDetailPageOpensClosesAndClosesOnATabChange) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    tapView(*m.detailButton());
    ASSERT_NE(m.detailView(), nullptr);
    EXPECT_EQ(m.detailImageName(), "fImages/show_detail_press.png");
    EXPECT_TRUE(m.tableView()->isHidden());
    // The same button opens and closes the page. Closing must remove the detail view, bring the
    // table back and restore the button's unpressed picture.
    tapView(*m.detailButton());
    EXPECT_EQ(m.detailView(), nullptr);
    EXPECT_FALSE(m.tableView()->isHidden());
    EXPECT_EQ(m.detailImageName(), "fImages/show_detail.png");
    tapView(*m.detailButton());
    // The page is opened once more so that the tab change has something to close. It must leave
    // the same state as the button does: no detail view and the unpressed picture.
    tapView(*m.tabButton(kFormulaTabHistory));
    EXPECT_EQ(m.detailView(), nullptr);
    EXPECT_EQ(m.detailImageName(), "fImages/show_detail.png");
}

TEST_F(CalculatePage, ACheatSheetShowsTheReadingPageWithoutTheDetailButton) {
    auto& m = showModule();
    ASSERT_TRUE(openFormulaNamed("Logarithm rules"));
    EXPECT_TRUE(m.calculablePage()->isHidden());
    EXPECT_FALSE(m.uncalculablePage()->isHidden());
    ASSERT_NE(m.descriptionView(), nullptr);
    EXPECT_EQ(m.descriptionView()->superview(), m.uncalculablePage());
    EXPECT_TRUE(m.detailButton()->isHidden());
    EXPECT_EQ(m.tableView()->numberOfRowsInSection(0), 0);
    // Going back to a formula that can be calculated checks that the cheat sheet's hidden button
    // and visible reading page do not carry over to the next formula.
    ASSERT_TRUE(openFormulaNamed("Ohm's law"));
    EXPECT_FALSE(m.detailButton()->isHidden());
    EXPECT_TRUE(m.uncalculablePage()->isHidden());
}

}  // namespace
