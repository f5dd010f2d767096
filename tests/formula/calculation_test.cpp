// The evaluation behind the calculate screen, driven with in-memory fields and
// a delegate that records the alerts, scrolls and keyboard requests.
#include <gtest/gtest.h>

#include "engine/errors.h"
#include "library/formula_calculation.h"
#include "library/module_state.h"
#include "library/refused_values.h"
#include "test_support.h"

using foundation::Array;
using foundation::Dictionary;
using namespace formula_test;

namespace {

// Binds a calculation to plain memory fields, one per row, so a test types by setting text and
// reads the result from the same place. The module state is reset on both sides because tests
// change it, for example the default precision.
class Calculation : public ::testing::Test {
protected:
    void SetUp() override {
        resetFormulaModuleState();
        // The cells only point into the fixture's array, so the binding has to be made before a
        // formula is opened.
        for (int i = 0; i < kFormulaRowCount; ++i) calc.m_arrCellObjects[i].m_pLEDView = &fields[i];
    }
    void TearDown() override { resetFormulaModuleState(); }

    // Setting the node alone is not enough: displayCaculated works out the box types, fills fixed
    // values and may already run a live calculation.
    void open(const QMFormulaDictionary& item) {
        calc.setCurNode(item);
        calc.displayCaculated();
    }
    // Mimics ticking a row's box. Types 1 and 3 are ticked, 2 and 4 are their unticked forms, and
    // 0 is a plain input. With {2, 2, 2}, choose(2) gives {2, 2, 1}: the chosen row becomes 1 and
    // a previously ticked row would drop to 2.
    void choose(int row) {
        for (std::size_t i = 0; i < calc.m_arrBoxType.size(); ++i) {
            int& t = calc.m_arrBoxType[i];
            // A row of type 3 or 4 stays within its own pair, so ticking never turns it into a 1.
            if (static_cast<int>(i) == row)
                t = t >= 3 ? 3 : 1;
            else if (t == 1)
                t = 2;
            else if (t == 3)
                t = 4;
        }
    }

    RecordingDelegate delegate;
    FormulaCalculation calc{&delegate};
    MemoryField fields[kFormulaRowCount];
};

// Type 1 marks the only calculable row and 3 marks rows whose formulas reduce to inputs alone.
// Type 2 marks rows where the user must choose. In "one independent" just s reduces to an input,
// while t and u need each other, so all three get 2. In "chained" k reduces through s, so both get
// 3.
TEST_F(Calculation, BoxTypesFollowTheIndependenceTest) {
    struct Case {
        const char* label;
        std::vector<ParameterSetup> parameters;
        std::vector<int> expected;
    } cases[] = {
        {"one calculable", {{"x", ""}, {"y", "2*x"}}, {0, 1}},
        {"two independent", {{"a", ""}, {"b", ""}, {"s", "a+b"}, {"p", "a*b"}}, {0, 0, 3, 3}},
        {"one independent", {{"a", ""}, {"s", "2*a"}, {"t", "3*u"}, {"u", "t/3"}}, {0, 2, 2, 2}},
        {"mutual", {{"v", "i*r"}, {"i", "v/r"}, {"r", "v/i"}}, {2, 2, 2}},
        {"chained", {{"a", ""}, {"s", "a+1"}, {"k", "s*2"}}, {0, 3, 3}},
    };
    for (const Case& c : cases) {
        open(MakeFormula(c.label, c.parameters));
        EXPECT_EQ(calc.m_arrBoxType, c.expected) << c.label;
        // The type is held twice, in the array and in each cell, and both copies must agree.
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(calc.m_arrCellObjects[i].m_nBoxType, c.expected[i]) << c.label;
    }
    // Row 2 is k = s*2. Replacing s by its formula gives (a+1)*2, and the brackets are needed
    // because a+1*2 would bind differently.
    std::string derived;
    Array chained = *MakeFormula("c", {{"a", ""}, {"s", "a+1"}, {"k", "s*2"}}).formulaParameterArray();
    ASSERT_TRUE(calc.isIndependentParameter(2, chained, &derived));
    EXPECT_EQ(derived, "(a+1)*2");
}

TEST_F(Calculation, SolvesTheChosenParameter) {
    open(MakeFormula("Ohm", {{"v", "i*r"}, {"i", "v/r"}, {"r", "v/i"}}));
    fields[0].text = "12";
    fields[1].text = "0.5";
    // The three formulas depend on each other, so no row is ticked on opening and one has to be
    // chosen before calculating.
    choose(2);
    calc.calculateWithLive(false);
    EXPECT_TRUE(delegate.alerts.empty());
    // 12 / 0.5 is 24. The field shows the default five decimals, while m_dResult holds the number
    // itself.
    EXPECT_EQ(fields[2].text, "24.00000");
    EXPECT_DOUBLE_EQ(*calc.m_arrCellObjects[2].m_dResult, 24);
    EXPECT_EQ(delegate.scrolledRows.back(), 2);
}

TEST_F(Calculation, SubstitutionLeavesFunctionNamesAndExponentsAlone) {
    // The aliases s, i and n are also the letters of "sin". Replacing them inside the name would
    // destroy the call; done properly the result is sin(0) + 2*3 = 6.
    open(MakeFormula("sin", {{"y", "sin(s)+i*n"}, {"s", ""}, {"i", ""}, {"n", ""}}));
    fields[1].text = "0";
    fields[2].text = "2";
    fields[3].text = "3";
    calc.calculateWithLive(false);
    EXPECT_DOUBLE_EQ(*calc.m_arrCellObjects[0].m_dResult, 6);

    open(MakeFormula("exponent", {{"y", "e*x"}, {"x", ""}, {"e", ""}}));
    // The E belongs to the typed number and must not be taken for the parameter e, whose value is
    // 1. The result is 1 * 2000.
    fields[1].text = "2E3";
    fields[2].text = "1";
    calc.calculateWithLive(false);
    EXPECT_TRUE(delegate.alerts.empty());
    EXPECT_DOUBLE_EQ(*calc.m_arrCellObjects[0].m_dResult, 2000);
}

TEST_F(Calculation, DegreeUnitsSwitchTheWholeCalculation) {
    // The unit sits on b, which the formula does not use, yet it switches the sine to degrees:
    // sin(30) is 0.5. With an empty unit the 30 is read as radians.
    for (const char* unit : {"^o", "^O", "^0", ""}) {
        open(MakeFormula("deg", {{"y", "sin(a)"}, {"a", ""}, {"b", "", "", unit}}));
        fields[1].text = "30";
        fields[2].text = "1";
        calc.calculateWithLive(false);
        const double expected = std::string(unit).empty() ? std::sin(30.0) : 0.5;
        EXPECT_NEAR(*calc.m_arrCellObjects[0].m_dResult, expected, 1e-12) << unit;
    }
}

// With x = 5, z = 2 gives 5+2i and z = -2 gives 5-2i, so the size of the imaginary part counts and
// not its sign. At 1E-17 the part is treated as rounding noise and the real 5 is shown.
TEST_F(Calculation, TinyImaginaryPartsAreDroppedAndLargeOnesRefused) {
    struct Case {
        const char* z;
        bool valid;
    } cases[] = {{"2", false}, {"-2", false}, {"1E-17", true}};
    for (const Case& c : cases) {
        // The delegate keeps its alerts from case to case, so the count of one below depends on
        // this reset.
        delegate.alerts.clear();
        open(MakeFormula("complex", {{"y", "x+sqrt(-1)*z"}, {"x", ""}, {"z", ""}}));
        fields[1].text = "5";
        fields[2].text = c.z;
        calc.calculateWithLive(false);
        if (c.valid) {
            EXPECT_TRUE(delegate.alerts.empty()) << c.z;
            EXPECT_EQ(fields[0].text, "5.00000");
        } else {
            ASSERT_EQ(delegate.alerts.size(), 1u) << c.z;
            // The refusal names the parameter asked for and why.
            EXPECT_EQ(delegate.alerts[0],
                      std::make_pair(std::string("Warning!"),
                                     std::string("parameter y cannot be calculated from these values: the result is "
                                                 "not a real number.")));
        }
    }
}

// With no decimals (a precision of 0, or one that is no number or below 0)
// 1/3 would read "0": a value whose first digit lies past the decimals shown
// takes exponent form instead, 3.333333333333 (by hand) times 10^-1.
TEST_F(Calculation, PrecisionEntriesAndTheDefaultAreClamped) {
    // Only an empty entry falls back to the default precision. "x" and "-4" do not, although the
    // default is 5 in those cases: they behave like 0. "99" is cut to fifteen decimals.
    struct Case {
        std::string precision;
        int defaultPrecision;
        std::string shown;
    } cases[] = {{"2", 5, "0.33"},
                 {"", 5, "0.33333"},
                 {"", 0, "3.333333333333*10^(-1)"},
                 {"99", 5, "0.333333333333000"},
                 {"x", 5, "3.333333333333*10^(-1)"},
                 {"-4", 5, "3.333333333333*10^(-1)"}};
    for (const Case& c : cases) {
        // Set before opening, since the formula is opened and calculated under this default.
        formulaModuleState().m_nDefaultPrecision = c.defaultPrecision;
        open(MakeFormula("third", {{"y", "x/3", "", "", "", c.precision}, {"x", ""}}));
        fields[1].text = "1";
        calc.calculateWithLive(false);
        EXPECT_EQ(fields[0].text, c.shown) << c.precision;
    }
}

TEST_F(Calculation, LargeResultsComeBackAsReadableExpressions) {
    open(MakeFormula("big", {{"y", "x*10^20"}, {"x", ""}}));
    fields[1].text = "3";
    calc.calculateWithLive(false);
    // Only the power is checked, in the bracketed form that an expression uses; the digits before
    // it are left open.
    EXPECT_NE(fields[0].text.find("*10^(20)"), std::string::npos) << fields[0].text;
}

TEST_F(Calculation, ExplicitFailuresAlertLiveFailuresStaySilent) {
    QMFormulaDictionary sum = MakeFormula("sum", {{"y", "a+b"}, {"a", ""}, {"b", ""}});
    open(sum);
    fields[1].text = "1";
    // A live run happens while the user is still typing, so the missing b neither raises an alert
    // nor writes a result.
    calc.calculateWithLive(true);
    EXPECT_TRUE(delegate.alerts.empty());
    EXPECT_EQ(fields[0].text, "");

    calc.calculateWithLive(false);
    ASSERT_EQ(delegate.alerts.size(), 1u);
    // Alerts count rows from 1 while the fields count from 0, so b at index 2 is "Parameter 3:".
    // The same row is selected and scrolled to.
    EXPECT_EQ(delegate.alerts[0], std::make_pair(std::string("Parameter 3:"), std::string("Please fill-in this input parameter.")));
    EXPECT_TRUE(fields[2].selected);
    EXPECT_FALSE(fields[1].selected);
    EXPECT_EQ(delegate.scrolledRows.back(), 2);

    delegate.alerts.clear();
    // No row is ticked now, so there is nothing to solve for.
    calc.m_arrBoxType = {0, 0, 0};
    calc.calculateWithLive(false);
    EXPECT_EQ(delegate.alerts.at(0).second, "Please check the field you want to calculate.");
    calc.calculateWithLive(true);
    // The alert of the explicit run is still in the list, so a size of one shows that the live run
    // added none.
    EXPECT_EQ(delegate.alerts.size(), 1u);

    delegate.alerts.clear();
    calc.m_arrBoxType = {0, 1, 0};  // an input without a formula
    calc.calculateWithLive(false);
    EXPECT_EQ(delegate.alerts.at(0).second, "Not support calculation of this field.");
}

TEST_F(Calculation, EngineErrorsShowTheirText) {
    open(MakeFormula("bad", {{"y", "a+1"}, {"a", ""}}));
    // The typed text goes into the expression as it is, so bad syntax in an input surfaces as an
    // engine error on the result.
    fields[1].text = "2+*";
    calc.calculateWithLive(false);
    ASSERT_EQ(delegate.alerts.size(), 1u);
    EXPECT_EQ(delegate.alerts[0].first, "Warning!");
    EXPECT_FALSE(delegate.alerts[0].second.empty());

    // A built expression of 4096 bytes or more is the engine's to refuse.
    delegate.alerts.clear();
    // The sum itself is valid. Growing by two characters from one, it stops at 5001, so length is
    // the only reason for refusal.
    std::string huge = "1";
    while (huge.size() < 5000) huge += "+1";
    fields[1].text = huge;
    calc.calculateWithLive(false);
    ASSERT_EQ(delegate.alerts.size(), 1u);
    EXPECT_EQ(delegate.alerts[0].second,
              std::string("parameter y cannot be calculated from these values: ") + ErrorText(-1) + ".");
}

// Each "/" divides by the operand after it, as the formula is written.
TEST(RefusedValues, EveryDivisorIsReadAsWritten) {
    // A chain such as a/b/c yields b and c separately, not their product. A function call, a
    // bracketed group and a leading minus stay whole, and blanks after the slash are skipped. A
    // slash with nothing after it yields no divisor.
    const struct {
        const char* formula;
        std::vector<std::string> divisors;
    } cases[] = {
        {"a*o/(v-o)", {"(v-o)"}},
        {"a/b", {"b"}},
        {"a/b/c", {"b", "c"}},
        {"x/sqrt(y+1)", {"sqrt(y+1)"}},
        {"1/-x", {"-x"}},
        {"(a+b)/(c*(d-e))+1", {"(c*(d-e))"}},
        {"2/3.5*a", {"3.5"}},
        {"a/ (b)", {"(b)"}},
        {"a*b", {}},
        {"a/", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(DivisorsOf(c.formula), c.divisors) << c.formula;
}

TEST(RefusedValues, ADivisorReadsInTheParametersWords) {
    // An empty result means that no parameter has this letter, and the text then keeps the letter.
    const auto nameOf = [](char letter) -> std::optional<std::string> {
        if (letter == 'v') return "Input voltage";
        if (letter == 'o') return "Output voltage";
        return std::nullopt;
    };
    // Brackets around the whole divisor are dropped, even when doubled, and a binary operator gets
    // spaces. The brackets of a call stay, and so does the tight minus of "-q".
    EXPECT_EQ(InParameterWords("(v-o)", nameOf), "Input voltage - Output voltage");
    EXPECT_EQ(InParameterWords("((v*o))", nameOf), "Input voltage * Output voltage");
    // A function's name stays; a letter no parameter has stays.
    EXPECT_EQ(InParameterWords("sqrt(v)", nameOf), "sqrt(Input voltage)");
    EXPECT_EQ(InParameterWords("-q", nameOf), "-q");
}

// A divisor the values make zero is named, in the parameters' words.
TEST_F(Calculation, AZeroDivisorIsNamed) {
    open(MakeFormula("divider", {{"y", "a/(b-c)"}, {"a", ""}, {"b", ""}, {"c", ""}}));
    fields[1].text = "1";
    // Both values are 3, so b-c is zero although neither input is.
    fields[2].text = "3";
    fields[3].text = "3";
    calc.calculateWithLive(false);
    ASSERT_EQ(delegate.alerts.size(), 1u);
    EXPECT_EQ(delegate.alerts[0].second,
              "parameter y cannot be calculated from these values: it divides by parameter b - parameter c, which "
              "is zero.");
}

TEST_F(Calculation, FailureStopsTheRunBeforeLaterRows) {
    open(MakeFormula("pair", {{"a", ""}, {"b", ""}, {"q", "a/b"}, {"c", ""}, {"d", ""}, {"s", "a+b"}}));
    // Both q and s must be of type 3, because the check below relies on one run covering the two
    // rows.
    ASSERT_EQ(calc.m_arrBoxType, (std::vector<int>{0, 0, 3, 0, 0, 3}));
    fields[0].text = "1";
    fields[1].text = "0";
    // Had the run gone on after 1/0 failed, s = a+b would have replaced this text with a result of
    // 1.
    fields[5].text = "untouched";
    calc.calculateWithLive(false);
    EXPECT_EQ(delegate.alerts.size(), 1u);
    EXPECT_EQ(fields[5].text, "untouched");
}

TEST_F(Calculation, FixedValuesAreFilledLockedAndNeverFocused) {
    // The fifth entry of g is its fixed value. The other two rows need each other, so neither is
    // ticked and the user still has something to type.
    open(MakeFormula("weight", {{"g", "", "", "", "9.80665"}, {"w", "m*g"}, {"m", "w/g"}}));
    EXPECT_EQ(fields[0].text, "9.80665");
    EXPECT_FALSE(fields[0].touches);
    EXPECT_FALSE(fields[0].selected);
    EXPECT_TRUE(fields[1].selected);  // the first calculable row that is not chosen
    EXPECT_EQ(delegate.keyboardShown, 1);
    // One opening makes one history entry and one of each view request; a second call would show
    // up in these counts.
    EXPECT_EQ(delegate.history.size(), 1u);
    EXPECT_EQ(delegate.calculableViews, 1);
    EXPECT_EQ(delegate.reloads, 1);
    EXPECT_EQ(delegate.buttonUpdates, 1);
}

TEST_F(Calculation, OpeningCalculatesLiveWhenNothingIsToBeTyped) {
    // The only input is fixed at 3, so y = 2*3 can be worked out on opening and no keyboard is
    // needed.
    QMFormulaDictionary item = MakeFormula("constant", {{"c", "", "", "", "3"}, {"y", "2*c"}});
    open(item);
    EXPECT_EQ(calc.m_arrBoxType, (std::vector<int>{0, 1}));
    EXPECT_EQ(fields[1].text, "6.00000");
    EXPECT_EQ(delegate.keyboardHidden, 1);

    // Check boxes and value lists give their chosen values.
    QMFormulaDictionary selectors = MakeFormula("sel", {{"y", "t*10+v"}, {"t", "", kParameterTypeCheckBox}, {"v", "", kParameterTypeValueList}});
    // The expected results depend on the setters below reaching the item itself, so they have to
    // run before it is opened.
    Array parameters = *selectors.formulaParameterArray();
    FormulaParameterDictionary check(*parameters.find(1)->asDictionary());
    check.setParameterValueForUncheckedState("0");
    check.setParameterValueForCheckedState("1");
    FormulaParameterDictionary list(*parameters.find(2)->asDictionary());
    list.setParameterValueArray(Array{Dictionary{{"Name", "one"}, {"Value", "1"}}, Dictionary{{"Name", "two"}, {"Value", "2"}}});
    open(selectors);
    // The box starts unchecked (0) and the list at its first entry (1), giving 0*10+1. Checked and
    // at the second entry they give 1*10+2 = 12.
    EXPECT_EQ(fields[0].text, "1.00000");
    calc.m_arrCellObjects[1].m_nCheck = 1;
    calc.m_arrCellObjects[2].m_nValueIndex = 1;
    ASSERT_TRUE(calc.canPerformLiveCalculate());
    calc.calculateWithLive(true);
    EXPECT_EQ(fields[0].text, "12.00000");
}

TEST_F(Calculation, UpperCaseAliasesAreReportedWhenMissing) {
    // The formula says a while the parameter's alias is A. The two must match both when the
    // missing input is reported and when its value is put in.
    QMFormulaDictionary item = MakeFormula("upper", {{"y", "a*2"}, {"A", ""}});
    open(item);
    calc.calculateWithLive(false);
    ASSERT_EQ(delegate.alerts.size(), 1u);
    EXPECT_EQ(delegate.alerts[0].first, "Parameter 2:");
    delegate.alerts.clear();
    fields[1].text = "4";
    calc.calculateWithLive(false);
    EXPECT_TRUE(delegate.alerts.empty());
    EXPECT_DOUBLE_EQ(*calc.m_arrCellObjects[0].m_dResult, 8);
}

TEST_F(Calculation, FormsBeyondTwentySixParametersUseTheFirstTwentySixRows) {
    std::vector<ParameterSetup> many{{"y", "a+b"}};
    // The inputs run a to z and then a to d again, 31 parameters with y. The first 26 rows end at
    // the input y, so z and the repeated a to d fall past the cut.
    for (int i = 0; i < 30; ++i) many.push_back({std::string(1, static_cast<char>('a' + i % 26)), ""});
    open(MakeFormula("many", many));
    EXPECT_EQ(calc.m_arrBoxType.size(), 26u);
    fields[1].text = "1";
    fields[2].text = "2";
    calc.calculateWithLive(false);
    EXPECT_DOUBLE_EQ(*calc.m_arrCellObjects[0].m_dResult, 3);
}

TEST_F(Calculation, UncalculableItemsShowTheirOwnView) {
    // A cheat sheet has nothing to solve, so it gets no box types, but the rows are still reloaded
    // once.
    open(MakeFormula("sheet", {}, kFormulaTypeCheatsheetLeaf));
    EXPECT_EQ(delegate.uncalculableViews, 1);
    EXPECT_TRUE(calc.m_arrBoxType.empty());
    EXPECT_EQ(delegate.reloads, 1);
}

}  // namespace
