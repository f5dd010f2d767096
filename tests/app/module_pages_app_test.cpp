// The unit converter, finance, formula, tip, biorhythm and periodic table
// pages driven as a user drives them: taps on what the screen shows, one key
// event per typed character, and the numbers read back from the screen.
// Expected values are worked by hand or come from published factors (SI
// Brochure, NIST SP 811) and mpmath, as each case says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app_test_support.h"
#include "finance/finance_controller.h"
#include "finance/loan_mort_forms.h"
#include "finance/result_views.h"
#include "finance/tvm_view.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "screens/favorites_history_list.h"
#include "screens/detail_view.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "ui/search_bar.h"
#include "screens/ui_image_control.h"
#include "library/module_state.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/application.h"
#include "shell/settings_store.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/label.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/text_field.h"
#include "unitconverter/add_favorites_view.h"
#include "unitconverter/uc_table_view_cell.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"
#include "ui/drawn_text_log.h"
#include "screen_checks.h"
#include "services/web_view.h"
#include "shell/mail_composer.h"
#include "shell_ui/mail_sheet_service.h"

namespace {

// The first view under `root` (itself included), shown on screen, that
// `wanted` accepts.
ui::View* findView(ui::View& root, const std::function<bool(ui::View&)>& wanted) {
    if (root.isHidden()) return nullptr;
    if (wanted(root)) return &root;
    for (const auto& sub : root.subviews())
        if (ui::View* found = findView(*sub, wanted)) return found;
    return nullptr;
}

class ModulePagesAppTest : public RealPagesAppTest {
protected:
    // A control on screen whose accessibility label is `label`, or that
    // holds a text with it (a bar button's title).
    ui::View* labelled(const std::string& label) {
        ui::View* shown = findView(host->window(), [&](ui::View& v) { return v.accessibilityLabel() == label; });
        for (ui::View* v = shown; v; v = v->superview())
            if (dynamic_cast<ui::Control*>(v)) return v;
        return nullptr;
    }
    // A view on screen whose accessibility label is `label`.
    ui::View* labelledView(const std::string& label) {
        ui::View* found = findView(host->window(), [&](ui::View& v) { return v.accessibilityLabel() == label; });
        EXPECT_NE(found, nullptr) << label;
        return found;
    }
    void typeKeys(const std::string& text) {
        for (char c : text) {
            host->typeText(std::string(1, c));
            host->advance(0.05);
        }
    }
    void press(ui::Key key, unsigned modifiers = 0) {
        host->pressKey(key, modifiers);
        host->advance(0.1);
    }

    // ---- unit converter ----
    ZRUnitConverterController& converterPage() {
        showModule(kModuleUnitConverter);
        return *pager().unitConverterController();
    }
    // Opens a category from the list of all, with a tap on its row.
    UnitConverterView* openCategory(const std::string& name) {
        ZRUnitConverterController& page = converterPage();
        int row = -1;
        for (std::size_t r = 0; r < page.tableDataArray().size(); ++r)
            if (page.tableDataArray().at(r).asDictionary()->getString("name") == name) row = static_cast<int>(r);
        if (row < 0) {
            std::string names;
            for (std::size_t r = 0; r < page.tableDataArray().size(); ++r)
                names += page.tableDataArray().at(r).asDictionary()->getString("name") + "|";
            ADD_FAILURE() << name << " not among " << names;
            return nullptr;
        }
        page.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle, false);
        host->advance(0.1);
        tapTableRow(*page.tableView(), row);
        settle();
        return page.converterView();
    }
    // The picker's row of the unit of that name; -1 when none.
    static int pickerRowOf(UnitConverterAddFavoritesView& picker, const std::string& name) {
        int row = -1;
        for (std::size_t r = 0; r < picker.rows().size(); ++r)
            if (picker.rows()[r]->name == name) row = static_cast<int>(r);
        return row;
    }
    // In the open picker: each unit found with the search field and starred
    // with a tap on its row; the search is emptied with Backspace after each.
    void pickUnits(UnitConverterView& view, const std::vector<std::string>& names) {
        UnitConverterAddFavoritesView* picker = view.addFavoritesView();
        ASSERT_NE(picker, nullptr);
        for (const std::string& name : names) {
            ASSERT_TRUE(host->tap(picker->searchBar()));
            host->advance(0.1);
            typeKeys(name);
            const int row = pickerRowOf(*picker, name);
            ASSERT_GE(row, 0) << name;
            tapTableRow(*picker->tableView(), row);
            for (std::size_t i = 0; i < name.size(); ++i) press(ui::Key::Backspace);
        }
    }
    void tapDone() {
        ui::View* done = labelled("Done");
        ASSERT_NE(done, nullptr);
        ASSERT_TRUE(host->tap(done));
        settle();
    }
    // Every module on, the application launched, and `category` opened with
    // these units picked and the picker left by Done; null (and a failure)
    // when any step fails.
    UnitConverterView* launchOnConverterWith(const std::string& category, const std::vector<std::string>& units) {
        writeAllModulesOn();
        launch();
        UnitConverterView* opened = openCategory(category);
        if (!opened) return nullptr;
        pickUnits(*opened, units);
        if (HasFatalFailure()) return nullptr;
        tapDone();
        return HasFatalFailure() ? nullptr : opened;
    }
    // As launchOnConverterWith, then `typed` typed into the row of `symbol`.
    UnitConverterView* launchOnConverterTyping(const std::string& category, const std::vector<std::string>& units,
                                               const std::string& symbol, const std::string& typed) {
        UnitConverterView* opened = launchOnConverterWith(category, units);
        if (!opened) return nullptr;
        tapConverterRow(*opened, symbol);
        typeKeys(typed);
        host->advance(0.2);
        return HasFatalFailure() ? nullptr : opened;
    }
    // The shown cell of the converter's row of the unit `symbol`; null when none.
    static ui::TableViewCell* converterCell(UnitConverterView& view, const std::string& symbol) {
        view.tableView()->layoutIfNeeded();
        for (ui::TableViewCell* cell : view.tableView()->visibleCells())
            if (cell->accessibilityLabel().rfind(symbol + " ", 0) == 0) return cell;
        return nullptr;
    }
    static std::string valueOfRow(UnitConverterView& view, const std::string& symbol) {
        ui::TableViewCell* cell = converterCell(view, symbol);
        return cell ? cell->accessibilityValue() : "(no row " + symbol + ")";
    }
    void tapConverterRow(UnitConverterView& view, const std::string& symbol) {
        ui::TableViewCell* cell = converterCell(view, symbol);
        ASSERT_NE(cell, nullptr) << "no row " << symbol;
        auto path = view.tableView()->indexPathForCell(cell);
        ASSERT_TRUE(path);
        tapTableRow(*view.tableView(), path->row);
    }

    // ---- finance ----
    ZRFinanceController& financePage() {
        showModule(kModuleFinance);
        return *pager().financeController();
    }
    // Opens a form with its key on the finance pad (167 TVM, 168 mortgage,
    // 169 loan).
    void openForm(ZRFinanceController& finance, int key) {
        tapKeyCode(finance.keyboard(), key);
        host->advance(0.5);
    }
    // Amounts shown in fixed form (the output mode 1), the finance page
    // shown and the loan or the mortgage form opened with its key.
    LoanCalcView* showLoanForm() {
        SettingsDictionary->set(kSetting_OutputMode, 1);
        ZRFinanceController& finance = financePage();
        openForm(finance, 169);
        return finance.loanView();
    }
    MortCalcView* showMortgageForm() {
        SettingsDictionary->set(kSetting_OutputMode, 1);
        ZRFinanceController& finance = financePage();
        openForm(finance, 168);
        return finance.mortView();
    }
    // The form's boxes (by their index) filled and its CALC key tapped: its
    // result view laid out; null (and a failure) when the form is not shown,
    // null when no result came.
    template <class Form>
    auto calculateFilled(Form* form, const std::vector<std::pair<int, std::string>>& boxes)
        -> decltype(form->resultView()) {
        if (!form || !form->window()) {
            ADD_FAILURE() << "the form is not shown";
            return nullptr;
        }
        std::vector<std::pair<UITextBox*, std::string>> filled;
        for (const auto& [box, text] : boxes) filled.emplace_back(form->box(box), text);
        fillBoxes(*form, filled);
        tapKeyCode(form->keyboard(), 231);
        host->advance(0.5);
        auto* result = form->resultView();
        if (result) result->layoutIfNeeded();
        return result;
    }
    // The form a key of the finance pad opens (167 TVM, 168 mortgage, 169
    // loan), and its box `which`.
    static FinanceFormView* formOf(ZRFinanceController& finance, int key) {
        if (key == 167) return finance.tvmView();
        if (key == 168) return finance.mortView();
        return finance.loanView();
    }
    static UITextBox* boxOf(ZRFinanceController& finance, int key, int which) {
        if (key == 167) return finance.tvmView()->box(which);
        if (key == 168) return finance.mortView()->box(which);
        return finance.loanView()->box(which);
    }
    // Each box tapped, cleared with the pad's C and typed into.
    void fillBoxes(FinanceFormView& form, const std::vector<std::pair<UITextBox*, std::string>>& boxes) {
        for (const auto& [box, text] : boxes) {
            ASSERT_TRUE(host->tap(box));
            tapKeyCode(form.keyboard(), 17);
            typeKeys(text);
        }
    }
    // Every cut or shortened text of the screen part under `root`, texts a
    // view draws itself included (drawn while `drawn` is open).
    std::vector<std::string> cutTexts(ui::View& root) {
        std::vector<std::string> cut;
        root.setNeedsDisplay();
        for (ui::View* v : allViews(root)) v->setNeedsDisplay();
        const gfx::Image frame = host->snapshot();
        for (const tour::Finding& f : tour::CheckScreen(root, frame))
            if (f.kind == tour::FindingKind::CutText) cut.push_back(f.view + " " + f.detail);
        return cut;
    }
    static std::vector<ui::View*> allViews(ui::View& root) {
        std::vector<ui::View*> out{&root};
        for (std::size_t i = 0; i < out.size(); ++i)
            for (const auto& sub : out[i]->subviews()) out.push_back(sub.get());
        return out;
    }

    // ---- tip page ----
    // Amounts in fixed form, the tip page shown.
    ZRTipCalcView& tipPage() {
        SettingsDictionary->set(kSetting_OutputMode, 1);
        showModule(kModuleTip);
        return *pager().tipCalcController()->tipView();
    }

    // ---- formula page ----
    // Only the formula module on, launched, and the formula a search finds
    // open on its calculate tab.
    ZRFormulaController& launchOnFormula(const std::string& search) {
        writeOrder({{kModuleFormula, true}});
        launch();
        return openFormulaFoundBy(search);
    }
    // The box of `row` ticked with a tap: the formula is solved for it.
    void solveFor(ZRFormulaController& formula, int row) {
        ASSERT_TRUE(host->tap(formula.rowViews(row).m_pCheckboxView.get()));
        host->advance(0.2);
    }
    // Back from the calculate tab to the list with Escape, its search field
    // emptied with Backspace for the next search.
    void leaveFormula(ZRFormulaController& formula) {
        press(ui::Key::Escape);
        settle();
        FormulaViewController& list = *formula.formulaViewController();
        ASSERT_TRUE(host->tap(list.searchBar()));
        host->advance(0.1);
        for (std::size_t i = list.searchBar()->text().size(); i > 0; --i) host->pressKey(ui::Key::Backspace);
        host->advance(0.2);
    }
    // Picks a row's field for typing with a tap on its row, and empties it
    // with the pad's C key.
    void typeIntoRow(ZRFormulaController& formula, int row, const std::vector<int>& keys) {
        // A calculation scrolls its result to the top: the row is brought
        // back into sight first, as a finger would.
        formula.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Top,
                                                    false);
        host->advance(0.1);
        tapTableRow(*formula.tableView(), row);
        tapKeyCode(formula.keyboard(), KeyCode::KeyClear);
        for (int code : keys) tapKeyCode(formula.keyboard(), code);
    }
    static std::string fieldText(ZRFormulaController& formula, int row) {
        std::string text;
        formula.rowViews(row).m_pLEDView->OutputParsedString(text);
        return text;
    }
    // A result field's number: "1.04*10^(-5)" is 1.04e-5.
    static double fieldNumber(const std::string& text) {
        char* end = nullptr;
        double mantissa = std::strtod(text.c_str(), &end);
        const std::string rest = end;
        if (rest.rfind("*10^(", 0) == 0) mantissa *= std::pow(10.0, std::strtod(rest.c_str() + 5, nullptr));
        return mantissa;
    }
    // The significant digits of a field's mantissa.
    static int mantissaDigits(const std::string& text) {
        int count = 0;
        bool started = false;
        for (char c : text) {
            if (c == '*') break;
            if (c >= '1' && c <= '9') started = true;
            if (started && c >= '0' && c <= '9') ++count;
        }
        return count;
    }
};

// The value a converter row shows, read as a number.
double shownNumber(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    return std::strtod(plain.c_str(), nullptr);
}

// ---------------------------------------------------------------- converter

// 1 eV = 1.602176634e-19 J exactly (SI Brochure 2019); 1 kWh = 3.6e6 J and
// 1 kcal (IT) = 4186.8 J exactly (NIST SP 811 App. B). Such small values
// show in exponent form, never as "0", and the typed row keeps its digits.
TEST_F(ModulePagesAppTest, TheConverterShowsTinyValuesInExponentForm) {
    UnitConverterView* opened =
        launchOnConverterTyping("Energy", {"Electronvolt", "Kilowatt hour", "Kilocalorie (IT)"}, "eV", "1");
    ASSERT_NE(opened, nullptr);
    UnitConverterView& energy = *opened;
    const double kWh = 1.602176634e-19 / 3.6e6;
    const double kcal = 1.602176634e-19 / 4186.8;
    const std::string shownKWh = valueOfRow(energy, "kWh");
    EXPECT_NE(shownKWh.find('e'), std::string::npos) << shownKWh;
    EXPECT_NEAR(shownNumber(shownKWh) / kWh, 1, 1e-9) << shownKWh;
    const std::string shownKcal = valueOfRow(energy, "kcal");
    EXPECT_NEAR(shownNumber(shownKcal) / kcal, 1, 1e-9) << shownKcal;
}

// 1 mi = 1.609344 km exactly; 1 US gal = 231 in^3 = 0.003785411784 m^3
// exactly; 1 NM = 1852 m exactly. Values below one keep four significant
// digits, the typed row too.
TEST_F(ModulePagesAppTest, TheConverterKeepsFourSignificantDigitsOfSmallValues) {
    UnitConverterView* opened =
        launchOnConverterTyping("Length", {"Mile", "Kilometre", "Nautical mile"}, "mi", "0.0000001234567");
    ASSERT_NE(opened, nullptr);
    UnitConverterView& length = *opened;
    const std::string typed = valueOfRow(length, "mi");
    EXPECT_NEAR(shownNumber(typed) / 1.234567e-7, 1, 1e-6) << typed;
    const std::string km = valueOfRow(length, "km");
    EXPECT_NEAR(shownNumber(km) / (1.234567e-7 * 1.609344), 1, 1e-9) << km;
    // 0.001 mi in nautical miles: 1.609344 / 1852 = 0.000868976...
    for (int i = 0; i < 20; ++i) press(ui::Key::Backspace);
    typeKeys("0.001");
    host->advance(0.2);
    const std::string nm = valueOfRow(length, "NM");
    // Four significant digits: 0.0008690 (its last zero may go), never 0.0009.
    EXPECT_NEAR(shownNumber(nm), 1.609344 / 1852, 5e-8) << nm;
}

// Volumes below one cubic metre keep four significant digits too: 1 US gal =
// 231 in^3 = 0.003785411784 m^3 and 1 imperial gal = 0.00454609 m^3, both
// exact by definition (NIST SP 811 App. B; UK Weights and Measures Act 1985).
// Four fixed decimals showed "0.0038" and "0.0045".
TEST_F(ModulePagesAppTest, OneGallonInCubicMetresKeepsFourSignificantDigits) {
    UnitConverterView* opened = launchOnConverterWith("Volume", {"US gallon", "Imperial gallon", "Cubic metre"});
    ASSERT_NE(opened, nullptr);
    UnitConverterView& volume = *opened;
    const std::pair<const char*, double> cases[] = {{"gal (US)", 0.003785411784}, {"gal (UK)", 0.00454609}};
    for (const auto& [symbol, cubicMetres] : cases) {
        tapConverterRow(volume, symbol);
        for (int i = 0; i < 20; ++i) press(ui::Key::Backspace);
        typeKeys("1");
        host->advance(0.2);
        const std::string shown = valueOfRow(volume, "m\u00B3");
        // Four significant digits: within half a unit of the fourth.
        EXPECT_NEAR(shownNumber(shown), cubicMetres, 0.5e-6) << symbol << ": " << shown;
    }
}

// ---------------------------------------------------------------- finance

// 10000 at 6 % over 2.55 years: 30 whole months of the payment spread over
// 30.6 (353.249365, mpmath), so the 30th month settles the rest: it repays
// 561.55 with 2.81 interest and leaves 0.00; the totals are those of the
// rows (10,808.59 paid, 808.59 interest; mpmath, cents rounded).
TEST_F(ModulePagesAppTest, AMortgageWithAPartMonthEndsRepaid) {
    writeAllModulesOn();
    launch();
    MortCalcView* mort = showMortgageForm();
    ASSERT_TRUE(mort && mort->window());
    MortResultView* result =
        calculateFilled(mort, {{MortCalcView::kAmount, "10000"}, {MortCalcView::kRate, "6"}, {MortCalcView::kYears, "2.55"}});
    ASSERT_TRUE(result && result->window());
    const auto& rows = result->rows();
    ASSERT_FALSE(rows.empty());
    const auto& last = rows.back().table;
    EXPECT_EQ(last[1], "Jun");
    EXPECT_EQ(last[2], "561.55");
    EXPECT_EQ(last[3], "2.81");
    EXPECT_EQ(last[4], "0.00");
    EXPECT_EQ(result->summaryLines()[0], "Monthly payment: 353.25");
    EXPECT_EQ(result->summaryLines()[2], "Total payments: 10,808.59");
    EXPECT_EQ(result->summaryLines()[3], "Total interest: 808.59");
    // 0.09 years (1.08 months): one month, 10000 repaid with 50.00 interest.
    result->goBackView();
    host->advance(0.5);
    result = calculateFilled(mort, {{MortCalcView::kYears, "0.09"}});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->rows().size(), 1u);
    EXPECT_EQ(result->rows()[0].table[2], "10000.00");
    EXPECT_EQ(result->rows()[0].table[3], "50.00");
    EXPECT_EQ(result->rows()[0].table[4], "0.00");
}

// 1000 at 7 % a year, 12 payments a year, 12 periods, 50 each: month by month
// with the interest rounded to the cent (worked with Python's decimal) 452.67
// is left, and the summary says so.
TEST_F(ModulePagesAppTest, ALoanPaymentTooSmallSaysWhatIsLeftUnpaid) {
    writeAllModulesOn();
    launch();
    LoanResultView* result = calculateFilled(showLoanForm(), {{LoanCalcView::kAmount, "1000"},
                                                              {LoanCalcView::kRate, "7"},
                                                              {LoanCalcView::kPerYear, "12"},
                                                              {LoanCalcView::kPeriods, "12"},
                                                              {LoanCalcView::kPayment, "50"}});
    ASSERT_TRUE(result && result->window());
    EXPECT_EQ(result->summaryLines()[4], "Balance left unpaid: 452.67");
    EXPECT_NE(findView(*result, [](ui::View& v) { return v.accessibilityLabel() == "Balance left unpaid: 452.67"; }),
              nullptr);
}

// The forms take amounts up to a trillion: the summary and the schedule show
// them whole. 999,999,999,999 at 12 % over 360 months pays
// 10,286,125,969.24 a month (mpmath: P*i/(1-(1+i)^-360), i = 1 %), left for
// the form to compute (its payment box keeps -1).
TEST_F(ModulePagesAppTest, TheSchedulesShowLargeAmountsWhole) {
    writeAllModulesOn();
    launch();
    LoanResultView* result = calculateFilled(showLoanForm(), {{LoanCalcView::kAmount, "999999999999"},
                                                              {LoanCalcView::kRate, "12"},
                                                              {LoanCalcView::kPerYear, "12"},
                                                              {LoanCalcView::kPeriods, "360"}});
    ASSERT_TRUE(result && result->window());
    EXPECT_EQ(result->summaryLines()[1], "Payment per period: 10,286,125,969.24");
    ui::DrawnTextLog drawn;
    const std::vector<std::string> cut = cutTexts(*result);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
    writeSnapshotFile("loan-large-amounts.png");
}

// ---------------------------------------------------------------- formula page

// Kirchhoff's current law, I = I1 + I2, with I1 typed as 3 × (−) 2 + 10 and
// I2 = 0: the (−) key negates the 2 alone, so I = 3 × (−2) + 10 = 4 (by
// hand), and the field never shows an open bracket.
TEST_F(ModulePagesAppTest, TheNegativeKeyNegatesOnlyTheNumberBeingTyped) {
    ZRFormulaController& formula = launchOnFormula("Kirchhoff's current");
    ASSERT_NO_FATAL_FAILURE(solveFor(formula, 0));  // I
    using namespace KeyCode;
    typeIntoRow(formula, 1, {3, KeyMultiply, KeyNegative, 2, KeyPlus, 1, 0});
    const std::string typed = formula.rowViews(1).m_pLEDView->GetRawInputString();
    EXPECT_EQ(std::count(typed.begin(), typed.end(), '('), std::count(typed.begin(), typed.end(), ')')) << typed;
    typeIntoRow(formula, 2, {0});
    tapKeyCode(formula.keyboard(), KeyEquals);
    EXPECT_NEAR(fieldNumber(fieldText(formula, 0)), 4, 1e-9) << fieldText(formula, 0);
    // Pressed twice the sign goes again: 3 × 2 + 10 = 16.
    typeIntoRow(formula, 1, {3, KeyMultiply, KeyNegative, 2, KeyNegative, KeyPlus, 1, 0});
    tapKeyCode(formula.keyboard(), KeyEquals);
    EXPECT_NEAR(fieldNumber(fieldText(formula, 0)), 16, 1e-9) << fieldText(formula, 0);
    // Pressed after the digits it negates them too: 5 (−) − 1 = −6.
    typeIntoRow(formula, 1, {5, KeyNegative, KeyMinus, 1});
    tapKeyCode(formula.keyboard(), KeyEquals);
    EXPECT_NEAR(fieldNumber(fieldText(formula, 0)), -6, 1e-9) << fieldText(formula, 0);
}

// Parallax distance d = 1/p: results on both sides of 1e-5 keep their
// digits (1/96000 = 1.0416...e-5, 1/14749 = 6.7801...e-5, 1/101000 =
// 9.9009...e-6, by hand), while 1/2 stays 0.5 in fixed form.
TEST_F(ModulePagesAppTest, SmallFormulaResultsKeepTheirSignificantDigits) {
    ZRFormulaController& formula = launchOnFormula("Parallax");
    ASSERT_NO_FATAL_FAILURE(solveFor(formula, 0));  // d
    const std::pair<std::vector<int>, double> cases[] = {
        {{9, 6, 0, 0, 0}, 96000}, {{1, 4, 7, 4, 9}, 14749}, {{1, 0, 1, 0, 0, 0}, 101000}};
    for (const auto& [keys, p] : cases) {
        typeIntoRow(formula, 1, keys);
        tapKeyCode(formula.keyboard(), KeyCode::KeyEquals);
        const std::string shown = fieldText(formula, 0);
        EXPECT_GE(mantissaDigits(shown), 6) << p << ": " << shown;
        EXPECT_NEAR(fieldNumber(shown) * p, 1, 1e-5) << p << ": " << shown;
    }
    typeIntoRow(formula, 1, {2});
    tapKeyCode(formula.keyboard(), KeyCode::KeyEquals);
    EXPECT_EQ(fieldText(formula, 0).find("10^"), std::string::npos) << fieldText(formula, 0);
    EXPECT_NEAR(fieldNumber(fieldText(formula, 0)), 0.5, 1e-12);
}

// Cartesian to polar: the angle of (x, y) in every quadrant and on every
// axis, atan2(y, x) in degrees (mpmath: degrees(atan2(4, -3)) =
// 126.869897645844; on the negative x axis degrees(atan2(0, -3)) = 180, at
// the origin atan2(0, 0) = 0; degrees(atan2(1, -25)) = 177.709389957361).
TEST_F(ModulePagesAppTest, CartesianToPolarGivesTheAngleInEveryQuadrant) {
    ZRFormulaController& formula = launchOnFormula("Cartesian to polar");
    using namespace KeyCode;
    struct Case {
        std::vector<int> x, y;
        double r, angle;
    } cases[] = {
        {{3}, {4}, 5, 53.130102354156},
        {{KeyNegative, 3}, {4}, 5, 126.869897645844},
        {{KeyNegative, 3}, {KeyNegative, 4}, 5, -126.869897645844},
        {{3}, {KeyNegative, 4}, 5, -53.130102354156},
        {{0}, {4}, 4, 90},
        {{2}, {0}, 2, 0},
        {{KeyNegative, 3}, {0}, 3, 180},
        {{0}, {KeyNegative, 4}, 4, -90},
        {{KeyNegative, 2, 5}, {1}, 25.0199920063936, 177.709389957361},
        {{0}, {0}, 0, 0},
    };
    for (const Case& c : cases) {
        typeIntoRow(formula, 0, c.x);
        typeIntoRow(formula, 1, c.y);
        tapKeyCode(formula.keyboard(), KeyEquals);
        EXPECT_NEAR(fieldNumber(fieldText(formula, 2)), c.r, 1e-5) << c.angle;  // five decimals shown
        EXPECT_NEAR(fieldNumber(fieldText(formula, 3)), c.angle, 1e-5) << fieldText(formula, 3);
        ASSERT_EQ(findView(host->window(), [](ui::View& v) { return dynamic_cast<ui::AlertView*>(&v) != nullptr; }),
                  nullptr)
            << "an alert for the angle " << c.angle;
    }
}

// ---------------------------------------------------------------- nothing lost

// Typed into a finance form, and the window closed with the form still
// open: the next start shows what was typed, on each form that keeps its
// boxes (the values are no form's defaults).
struct KeptFinanceForm {
    const char* name;
    int key;  // the pad key that opens it
    std::vector<std::pair<int, std::string>> typed, shown;  // by box
};
const KeptFinanceForm kKeptFinanceForms[] = {
    {"loan", 169, {{LoanCalcView::kAmount, "5555"}, {LoanCalcView::kRate, "3"}},
     {{LoanCalcView::kAmount, "5,555"}, {LoanCalcView::kRate, "3"}}},
    {"TVM", 167, {{TVMView::kNPER, "48"}, {TVMView::kRATE, "3.5"}, {TVMView::kPV, "5555"}, {TVMView::kFV, "250"}},
     {{TVMView::kNPER, "48"}, {TVMView::kRATE, "3.5"}, {TVMView::kPV, "5,555"}, {TVMView::kFV, "250"}}},
};

TEST_F(ModulePagesAppTest, AnOpenFinanceFormKeepsWhatWasTypedWhenTheWindowCloses) {
    writeAllModulesOn();
    launch();
    for (const KeptFinanceForm& kept : kKeptFinanceForms) {
        SCOPED_TRACE(kept.name);
        SettingsDictionary->set(kSetting_OutputMode, 1);
        {
            ZRFinanceController& finance = financePage();
            openForm(finance, kept.key);
            FinanceFormView* form = formOf(finance, kept.key);
            ASSERT_TRUE(form && form->window());
            std::vector<std::pair<UITextBox*, std::string>> boxes;
            for (const auto& [box, text] : kept.typed) boxes.emplace_back(boxOf(finance, kept.key, box), text);
            fillBoxes(*form, boxes);
        }
        relaunch();
        SettingsDictionary->set(kSetting_OutputMode, 1);
        ZRFinanceController& finance = financePage();
        openForm(finance, kept.key);
        FinanceFormView* form = formOf(finance, kept.key);
        ASSERT_TRUE(form && form->window());
        for (const auto& [box, text] : kept.shown) EXPECT_EQ(boxOf(finance, kept.key, box)->getText(), text) << box;
        press(ui::Key::Escape);  // the form closes
        host->advance(0.5);
        EXPECT_EQ(form->window(), nullptr);
    }
}

// A starred formula and the history are on disk as soon as they change: a
// process that dies without quitting (nothing saved at its end) keeps them.
TEST_F(ModulePagesAppTest, FormulaFavouritesAndHistoryOutliveAProcessThatDies) {
    ZRFormulaController& formula = launchOnFormula("Ohm");
    ASSERT_TRUE(host->tap(formula.favoriteButton()));
    host->advance(0.3);
    // Killed: no terminate, no background; the state in memory is gone.
    delegate.reset();
    host.reset();
    ui::Application::shared().reset();
    resetFormulaModuleState();
    launch();
    showModule(kModuleFormula);
    ZRFormulaController& again = *pager().formulaController();
    ASSERT_TRUE(host->tap(again.tabButton(kFormulaTabFavorites)));
    host->advance(0.5);
    ASSERT_NE(again.favoritesViewController(), nullptr);
    EXPECT_EQ(again.favoritesViewController()->tableView()->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(host->tap(again.tabButton(kFormulaTabHistory)));
    host->advance(0.5);
    ASSERT_NE(again.historyViewController(), nullptr);
    EXPECT_EQ(again.historyViewController()->tableView()->numberOfRowsInSection(0), 1);
    resetFormulaModuleState();
}

// Length, "+", a unit found with the picker's search, Done: the pad takes
// the typed keys at once. Escape in the search field puts its keyboard away
// and keeps the search; Return keeps it too. Escape on the converter clears
// what was typed, then goes back to the categories.
TEST_F(ModulePagesAppTest, TheConverterTakesTypedKeysAfterThePickersSearch) {
    UnitConverterView* opened = launchOnConverterWith("Length", {"Mile", "Kilometre"});
    ASSERT_NE(opened, nullptr);
    UnitConverterView& length = *opened;
    ZRUnitConverterController& page = *pager().unitConverterController();
    ASSERT_TRUE(host->tap(page.addUnitsButton()));
    settle();
    UnitConverterAddFavoritesView* picker = length.addFavoritesView();
    ASSERT_TRUE(picker && picker->window());
    ASSERT_TRUE(host->tap(picker->searchBar()));
    typeKeys("yard");
    press(ui::Key::Return);
    EXPECT_EQ(picker->searchBar()->text(), "yard");
    EXPECT_FALSE(picker->searchBar()->isFirstResponder());
    ASSERT_TRUE(host->tap(picker->searchBar()));
    press(ui::Key::Escape);
    EXPECT_FALSE(picker->searchBar()->isFirstResponder());
    EXPECT_TRUE(picker->window());
    EXPECT_EQ(picker->searchBar()->text(), "yard");
    ASSERT_TRUE(host->tap(picker->searchBar()));
    const int row = pickerRowOf(*picker, "Yard");
    ASSERT_GE(row, 0);
    tapTableRow(*picker->tableView(), row);
    tapDone();
    ASSERT_TRUE(!length.addFavoritesView());
    tapConverterRow(length, "yd");
    typeKeys("7");
    host->advance(0.2);
    EXPECT_EQ(valueOfRow(length, "yd"), "7");
    // 7 yd = 6.4008 m exactly = 0.0064008 km.
    EXPECT_NEAR(shownNumber(valueOfRow(length, "km")), 0.0064008, 5e-7) << valueOfRow(length, "km");
    press(ui::Key::Escape);
    EXPECT_EQ(shownNumber(valueOfRow(length, "yd")), 0) << valueOfRow(length, "yd");
    EXPECT_TRUE(page.showsConverterView());
    press(ui::Key::Escape);
    settle();
    EXPECT_FALSE(page.showsConverterView());
}

// ---------------------------------------------------------------- keyboard

// On the loan form Tab and Down go to the next box, Up back, and Return
// presses CALC: 1000 Tab 12 fills two boxes, not "1,000,12".
TEST_F(ModulePagesAppTest, TheFinanceFormsTakeTabDownUpAndReturn) {
    writeAllModulesOn();
    launch();
    LoanCalcView* loan = showLoanForm();
    ASSERT_TRUE(loan && loan->window());
    ASSERT_TRUE(host->tap(loan->box(LoanCalcView::kAmount)));
    tapKeyCode(loan->keyboard(), 17);
    typeKeys("1000");
    press(ui::Key::Tab);
    EXPECT_TRUE(loan->box(LoanCalcView::kRate)->isFocused());
    tapKeyCode(loan->keyboard(), 17);
    typeKeys("12");
    EXPECT_EQ(loan->box(LoanCalcView::kAmount)->getText(), "1,000");
    EXPECT_EQ(loan->box(LoanCalcView::kRate)->getText(), "12");
    press(ui::Key::Down);
    EXPECT_TRUE(loan->box(LoanCalcView::kPerYear)->isFocused());
    press(ui::Key::Up);
    EXPECT_TRUE(loan->box(LoanCalcView::kRate)->isFocused());
    press(ui::Key::Tab, ui::kModShift);
    EXPECT_TRUE(loan->box(LoanCalcView::kAmount)->isFocused());
    press(ui::Key::Return);
    host->advance(0.5);
    ASSERT_TRUE(loan->resultView() && loan->resultView()->window());
    // Escape takes the schedule away, then the form.
    press(ui::Key::Escape);
    host->advance(0.5);
    press(ui::Key::Escape);
    host->advance(0.5);
    EXPECT_EQ(loan->window(), nullptr);

    // The mortgage and TVM forms take Return as CALC too.
    MortCalcView* mort = showMortgageForm();
    ASSERT_TRUE(mort && mort->window());
    press(ui::Key::Return);
    host->advance(0.5);
    EXPECT_TRUE(mort->resultView() && mort->resultView()->window());
}

// Return and the keypad's Enter (as the window names the key) press CALC
// on every finance form. The loan and mortgage forms show their schedule;
// TVM solves for the ticked payment: 1000 over 12 periods at 12 % a year,
// 12 payments a year, paid at the end of each period, nothing left, pays
// -1000 * 0.01 / (1 - 1.01^-12) = -88.848788... (mpmath), shown -88.85.
TEST_F(ModulePagesAppTest, ReturnAndTheKeypadsEnterPressCalcOnEveryForm) {
    writeAllModulesOn();
    launch();
    for (const int key : {169, 168, 167}) {
        for (const char* pressed : {"Return", "Enter"}) {
            SCOPED_TRACE(std::to_string(key) + " " + pressed);
            SettingsDictionary->set(kSetting_OutputMode, 1);
            ZRFinanceController& finance = financePage();
            openForm(finance, key);
            FinanceFormView* form = formOf(finance, key);
            ASSERT_TRUE(form && form->window());
            if (key == 167) {
                TVMView& tvm = *finance.tvmView();
                fillBoxes(tvm, {{tvm.box(TVMView::kNPER), "12"},
                                {tvm.box(TVMView::kRATE), "12"},
                                {tvm.box(TVMView::kPV), "1000"},
                                {tvm.box(TVMView::kPMT), "0"},
                                {tvm.box(TVMView::kFV), "0"},
                                {tvm.box(TVMView::kPPY), "12"}});
                ASSERT_TRUE(tapLabelled("Payment (PMT)")) << dumpText();
                // The end-of-period picture button, tapped where it shows.
                ASSERT_TRUE(host->tap(tvm.endButton()));
                host->advance(0.2);
                ASSERT_EQ(tvm.target(), TVMView::kPMT);
                ASSERT_FALSE(tvm.paymentAtBeginning());
            }
            runScriptLines({std::string("key ") + pressed}, 0.5);
            if (key == 167) {
                EXPECT_EQ(finance.tvmView()->box(TVMView::kPMT)->getText(), "-88.85");
            } else {
                const bool shown = key == 169 ? finance.loanView()->resultOnScreen() : finance.mortView()->resultOnScreen();
                EXPECT_TRUE(shown);
                if (shown) press(ui::Key::Escape);  // the schedule goes
                host->advance(0.5);
            }
            press(ui::Key::Escape);  // then the form
            host->advance(0.5);
            EXPECT_EQ(form->window(), nullptr);
        }
    }
}

// Backspace on the tip page takes back the last digit typed: 1 2 5
// Backspace is 12, and 15 % of 12 for one is 1.80 (by hand).
TEST_F(ModulePagesAppTest, BackspaceOnTheTipPageTakesBackTheLastDigit) {
    writeAllModulesOn();
    launch();
    ZRTipCalcView& tip = tipPage();
    pickTip(tip, 15, 0);
    typeKeys("125");
    press(ui::Key::Backspace);
    EXPECT_EQ(tip.billLabel()->text(), "12");
    EXPECT_EQ(tip.tipLabel()->text(), "1.80");
    press(ui::Key::Backspace);
    press(ui::Key::Backspace);
    EXPECT_EQ(tip.billLabel()->text(), "0");
}

// Tab on the formula page moves to the next parameter to type into: in
// Ohm's law solving for R, from V to I and round to V again.
TEST_F(ModulePagesAppTest, TabMovesBetweenTheFormulasParameters) {
    ZRFormulaController& formula = launchOnFormula("Ohm");
    ASSERT_NO_FATAL_FAILURE(solveFor(formula, 2));  // R
    tapTableRow(*formula.tableView(), 0);
    typeKeys("12");
    press(ui::Key::Tab);
    EXPECT_TRUE(formula.rowViews(1).m_pLEDView->getSelectedState());
    typeKeys("2");
    press(ui::Key::Tab);
    EXPECT_TRUE(formula.rowViews(0).m_pLEDView->getSelectedState());
    press(ui::Key::Return);
    EXPECT_NEAR(fieldNumber(fieldText(formula, 2)), 6, 1e-12) << fieldText(formula, 2);  // 12 V / 2 A
    resetFormulaModuleState();
}

// ---------------------------------------------------------------- screens

// The tip page with tax at 999.99 %: "Amount pre-tax" and "Tax (999.99%)"
// end before their amounts begin, and the results stay inside their boxes
// with room at both sides, on both screens.
TEST_F(ModulePagesAppTest, TheTipCaptionsKeepClearOfTheirAmounts) {
    for (const ui::ScreenHeight height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568}) {
        screen = height;
        writeAllModulesOn();
        launch();
        SettingsDictionary->set(kSetting_ModeTax, true);
        SettingsDictionary->set(kValueTaxDefault, 999.99);
        ZRTipCalcView& tip = tipPage();
        tip.updateSettingChanges();
        tip.pressDoneTaxView();
        pickTip(tip, 50, 0);
        typeKeys("9999999.99");
        host->advance(0.2);
        host->snapshot();
        auto textEnd = [](ui::Label& label) {
            const ui::Label::DisplayLayout shown = label.displayLayout();
            const double width = gfx::measureText(gfx::defaultTextMetrics(), label.text(), shown.font,
                                                  ui::Size(1e6, 1e6), ui::LineBreakMode::Clip)
                                     .width;
            return label.convertRect(label.bounds(), nullptr).x() + width;
        };
        ui::Label& billCaption = *dynamic_cast<ui::Label*>(labelledView("Amount pre-tax"));
        ui::Label& taxCaption = *dynamic_cast<ui::Label*>(labelledView("Tax (999.99%)"));
        const double amountsStart = tip.billLabel()->convertRect(tip.billLabel()->bounds(), nullptr).x();
        EXPECT_LE(textEnd(billCaption), amountsStart - 4);
        EXPECT_LE(textEnd(taxCaption), amountsStart - 4);
        for (ui::Label* result : {tip.totalLabel(), tip.tipLabel(), tip.totalPerPersonLabel(), tip.tipPerPersonLabel()}) {
            const double width = gfx::measureText(gfx::defaultTextMetrics(), result->text(), result->displayLayout().font,
                                                  ui::Size(1e6, 1e6), ui::LineBreakMode::Clip)
                                     .width;
            EXPECT_LE(width, result->bounds().width() - 8) << result->text();
        }
        writeSnapshotFile(std::string("tip-tax-") + (height == ui::ScreenHeight::Phone568 ? "568" : "480") + ".png");
        quitApp();
    }
}

// Electric power's form button names its form whole: every line of "From
// voltage and current" shows inside the button, none cut ("From voltage and"
// was all that showed, for two forms alike), and the title keeps clear.
TEST_F(ModulePagesAppTest, TheFormButtonShowsTheWholeFormName) {
    ZRFormulaController& formula = launchOnFormula("Electric power");
    ui::Button& button = *formula.formButton();
    const std::string title = button.titleForState(ui::kControlStateNormal);
    ASSERT_EQ(title, "From voltage and current");
    button.layoutIfNeeded();
    const ui::Label::DisplayLayout shown = button.titleLabel()->displayLayout();
    std::string joined;
    for (const std::string& line : shown.block.lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, title);
    EXPECT_LE(shown.block.size.height, button.bounds().height());
    resetFormulaModuleState();
}

}  // namespace

namespace {
services::WebView* findWebViewIn(ui::View* view) {
    if (auto* web = dynamic_cast<services::WebView*>(view)) return web;
    for (const auto& child : view->subviews())
        if (auto* web = findWebViewIn(child.get())) return web;
    return nullptr;
}

// A schedule mailed from its result view, as its bar's mail button opens
// the sheet: the table shows whole within the sheet (a page wider than the
// sheet is shrunk to it, never cut at the right), its type no smaller than
// 8 px, and in German the mail's column titles and month
// words are German (written here by hand) with no English left.
// Before the mail, the result view's summary shows each line whole, the
// large amounts too. The mail's text names each amount once (a payment left
// for the form to compute was listed as -1.00 and again computed), gives the
// rate per period with the four decimals the screen shows, and writes the
// header and every row alike (the same cells, the same blanks between them).
// The amounts, mpmath at 40 digits, cents rounded:
//   10,000,000 at 7 %, 12 a year, 12 periods (the form's other defaults):
//     i = 7/1200, payment P*i/(1-(1+i)^-12) = 865,267.4609..., rate per
//     period 0.58333... %;
//   999,999,999,999 at 12 %, 12 a year, 360 periods: 10,286,125,969.24,
//     rate per period 1 %;
//   a mortgage of 1,000,000,000 at 12.5 % over 30 years: monthly payment
//     p = P*r/(1-(1+r)^-360) = 10,672,577.6234..., r = 12.5/1200; the last
//     month settles the balance, so the interest is 360p - P =
//     2,842,127,944.4533... and its mean a month 7,894,799.8457...
struct MailedSchedule {
    const char* name;
    int formKey;  // 169 loan, 168 mortgage
    std::vector<std::string> boxes;  // amount, rate, then periods per year and periods or years
    std::vector<std::string> germanCells, englishCells;
    int summaryLine;            // a summary line with a large amount
    std::string summaryDigits;  // the digits it shows
    // Lines of the mail's summary (English, German), each there once.
    std::vector<std::pair<std::string, std::string>> mailLines;
};

const MailedSchedule kMailedSchedules[] = {
    {"loan of ten million", 169, {"10000000"}, {">Nr.<", ">Jahre<", ">Saldo<", ">Zinsen<", ">Tilgung<"},
     {">Period<", ">Balance<", ">Principal<"}, 1, "86526746",
     {{"Payment per period: 865,267.46", "Zahlung je Periode: 865,267.46"},
      {"Interest rate per period (%): 0.5833 ", "Zins je Periode (%): 0.5833 "}}},
    {"loan of a trillion", 169, {"999999999999", "12", "12", "360"}, {">Saldo<"}, {">Balance<"}, 1, "1028612596924",
     {{"Payment per period: 10,286,125,969.24", "Zahlung je Periode: 10,286,125,969.24"},
      {"Interest rate per period (%): 1.0000 ", "Zins je Periode (%): 1.0000 "}}},
    {"mortgage of a thousand million", 168, {"1000000000", "12.5", "30"},
     {">Jahr<", ">Monat<", ">Tilgung %<", ">Zinsen<", ">Saldo<", ">Mär<", ">Mai<", ">Okt<", ">Dez<", ">Summe<"},
     {">Year<", ">Month<", ">Print%<", ">Mar<", ">May<", ">Oct<", ">Dec<", ">Total<"}, 1, "789479985",
     {{"Monthly payment: 10,672,577.62", "Monatliche Rate: 10,672,577.62"},
      {"Average monthly interest: 7,894,799.85", "Mittlerer Monatszins: 7,894,799.85"}}},
};

// How often `part` occurs in `text`.
std::size_t occurrencesIn(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The table rows of a mail's HTML, header first: each from its "<tr" (in
// either case) to its "</tr>".
std::vector<std::string> mailTableRows(const std::string& html) {
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> rows;
    for (std::size_t at = lower.find("<tr"); at != std::string::npos; at = lower.find("<tr", at + 1)) {
        const std::size_t end = lower.find("</tr>", at);
        if (end == std::string::npos) break;
        rows.push_back(html.substr(at, end - at));
    }
    return rows;
}

class ScheduleMailAppTest : public ModulePagesAppTest,
                            public ::testing::WithParamInterface<std::tuple<std::size_t, ui::ScreenHeight, bool>> {};

TEST_P(ScheduleMailAppTest, ShowsTheTableWholeWithinTheSheet) {
    const auto& [index, height, german] = GetParam();
    const MailedSchedule& mailed = kMailedSchedules[index];
    screen = height;
    writeAllModulesOn();
    if (german) {
        chooseLanguageBeforeLaunch("German");
    }
    launch();
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    ZRFinanceController& finance = financePage();
    openForm(finance, mailed.formKey);
    FinanceFormView* form = mailed.formKey == 169 ? static_cast<FinanceFormView*>(finance.loanView())
                                                  : static_cast<FinanceFormView*>(finance.mortView());
    ASSERT_TRUE(form && form->window());
    std::vector<std::pair<UITextBox*, std::string>> boxes;
    for (std::size_t i = 0; i < mailed.boxes.size(); ++i)
        boxes.emplace_back(mailed.formKey == 169 ? finance.loanView()->box(static_cast<int>(i))
                                                 : finance.mortView()->box(static_cast<int>(i)),
                           mailed.boxes[i]);
    fillBoxes(*form, boxes);
    tapKeyCode(form->keyboard(), 231);
    host->advance(0.5);
    host->finishAnimations();
    host->snapshot();  // the result view laid out as a frame draws it
    {
        ScheduleResultView* result = mailed.formKey == 169 ? static_cast<ScheduleResultView*>(finance.loanView()->resultView())
                                                           : static_cast<ScheduleResultView*>(finance.mortView()->resultView());
        ASSERT_TRUE(result && result->window()) << mailed.name;
        // The line with the large amount, as the dump names it, and every
        // summary line: one line, as wide as its frame at most.
        const std::string line = result->summaryLines()[static_cast<std::size_t>(mailed.summaryLine)];
        EXPECT_EQ(digitsOf(line), mailed.summaryDigits) << line;
        const std::string dump = dumpText();
        EXPECT_NE(dump.find("\"" + line + "\""), std::string::npos) << line;
        int summaries = 0;
        for (const std::string& text : result->summaryLines()) {
            if (text.empty()) continue;
            ++summaries;
            auto* label = dynamic_cast<ui::Label*>(viewLabelled(text));
            ASSERT_NE(label, nullptr) << text;
            const ui::Label::DisplayLayout shown = label->displayLayout();
            ASSERT_EQ(shown.block.lines.size(), 1u) << text;
            EXPECT_EQ(shown.block.lines[0], text);
            EXPECT_LE(shown.block.lineWidths[0], label->bounds().width()) << text;
            EXPECT_LE(shown.block.size.height, label->bounds().height()) << text;
        }
        EXPECT_EQ(summaries, 4) << mailed.name;
    }
    ui::View* mail = labelled(german ? "E-Mail" : "Mail");
    ASSERT_NE(mail, nullptr) << mailed.name;
    ASSERT_TRUE(host->tap(mail));
    host->finishAnimations();
    host->advance(0.6);
    auto* service = dynamic_cast<MailComposeSheetService*>(mailSheetService());
    ASSERT_TRUE(service && service->sheet());
    services::WebView* web = findWebViewIn(service->sheet()->view().get());
    ASSERT_NE(web, nullptr);
    for (int i = 0; i < 50 && web->isLoading(); ++i) host->advance(0.1);
    web->layoutIfNeeded();
    EXPECT_LE(web->contentSize().width, web->bounds().width() + 0.5) << mailed.name;
    // The cells' 9 pt (12 px) type shows at least 8 px high.
    EXPECT_GE(12 * web->pageScale(), 8) << mailed.name;
    const std::string& body = service->sheet()->message().body;
    for (const auto& [english, germanLine] : mailed.mailLines) {
        const std::string& wanted = german ? germanLine : english;
        EXPECT_EQ(occurrencesIn(body, wanted), 1u) << wanted << "\n" << body.substr(0, 1500);
        // The words before the amount, once: no amount is listed twice.
        const std::string words = wanted.substr(0, wanted.find(':') + 1);
        EXPECT_EQ(occurrencesIn(body, words), 1u) << words;
    }
    const std::vector<std::string> rows = mailTableRows(body);
    ASSERT_GT(rows.size(), 2u) << mailed.name;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(occurrencesIn(rows[r], "\t"), occurrencesIn(rows[0], "\t")) << "row " << r << ": " << rows[r];
        EXPECT_EQ(occurrencesIn(rows[r], "</td>"), occurrencesIn(rows[0], "</td>")) << "row " << r << ": " << rows[r];
    }
    if (german) {
        for (const std::string& cell : mailed.germanCells) EXPECT_NE(body.find(cell), std::string::npos) << cell;
        for (const std::string& cell : mailed.englishCells) EXPECT_EQ(body.find(cell), std::string::npos) << cell;
    }
    writeSnapshotFile(std::string("schedule-mail-") + std::to_string(index) + (german ? "-de-" : "-en-") +
                      (height == ui::ScreenHeight::Phone568 ? "568" : "480") + ".png");
    service->sheet()->cancel();
    service->sheet()->deleteDraft();
    host->finishAnimations();
    setMailSheetService(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Schedules, ScheduleMailAppTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kMailedSchedules)),
                                            ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                                            ::testing::Bool()));
}  // namespace
namespace {

// A row's name and unit end left of its box: the radio buttons (Ohm's law),
// the list button (a wire's resistivity) and the check box (resistors in
// parallel) cover no part of "(V)" or "(m)", on every row of each form.
TEST_F(ModulePagesAppTest, TheRowBoxesLeaveTheUnitsWhole) {
    writeOrder({{kModuleFormula, true}});
    launch();
    for (const char* name : {"Ohm's law", "Resistance of a wire", "Two resistors"}) {
        ZRFormulaController& formula = openFormulaFoundBy(name);
        settle();
        host->snapshot();
        int boxes = 0;
        for (int row = 0; row < formula.tableView()->numberOfRowsInSection(0); ++row) {
            const FormulaRowViews& views = formula.rowViews(row);
            if (!views.m_pMIMEView->window()) continue;
            const ui::Rect tex = views.m_pMIMEView->convertRect(views.m_pMIMEView->bounds(), nullptr);
            for (ui::View* box : {static_cast<ui::View*>(views.m_pCheckboxView.get()),
                                  static_cast<ui::View*>(views.m_pCheckAccessory.get()),
                                  static_cast<ui::View*>(views.m_pValueAccessory.get())}) {
                if (!box->window() || box->isHidden()) continue;
                ++boxes;
                const ui::Rect shown = box->convertRect(box->bounds(), nullptr);
                EXPECT_LE(tex.maxX(), shown.minX()) << name << " row " << row;
            }
        }
        EXPECT_GT(boxes, 0) << name;
        writeSnapshotFile(std::string("formula-boxes-") + name + ".png");
        leaveFormula(formula);
    }
    resetFormulaModuleState();
}

// Every cheat sheet of the books shows within the page's width: its
// description card and snippets need no sideways drag (the resistor colour
// code's card ran past the right edge).
TEST_F(ModulePagesAppTest, TheCheatSheetsFitThePageWidth) {
    writeOrder({{kModuleFormula, true}});
    launch();
    for (const char* name : {"Astronomical units", "Thermodynamic processes", "Electromagnetic spectrum",
                             "Moments of inertia", "Trigonometric identities", "Derivatives", "Integrals",
                             "Logarithm rules", "Resistor colour code", "Interest conventions"}) {
        ZRFormulaController& formula = openFormulaFoundBy(name);
        settle();
        host->snapshot();
        DetailView* sheet = formula.descriptionView();
        ASSERT_TRUE(sheet && sheet->window()) << name;
        ui::ScrollView& page = *sheet->m_pScrollView();
        EXPECT_LE(page.contentSize().width, page.bounds().width()) << name;
        for (const auto& piece : page.subviews())
            if (!piece->isHidden()) {
                EXPECT_LE(piece->frame().maxX(), page.bounds().width()) << name;
            }
        if (std::string(name) == "Resistor colour code") writeSnapshotFile("cheat-sheet-resistor.png");
        leaveFormula(formula);
    }
    resetFormulaModuleState();
}

}  // namespace
namespace {

// The reorder grips of the converter's lists, dragged as the window sends a
// drag: a finger down on the grip, moved in steps, lifted. Each drag of the
// table moves one row to another place; the expected orders are worked by
// hand, and the order is kept over a restart.
struct GripDrag {
    int from, to;
    double seconds;
};
const GripDrag kGripDrags[] = {{0, 1, 0.5}, {2, 0, 3.0}, {1, 2, 12.0}};

class ConverterGripAppTest : public ModulePagesAppTest {
protected:
    // The text a row shows: a unit row's name, else its first label.
    static std::string rowText(ui::TableView& table, int row) {
        table.layoutIfNeeded();
        ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        if (!cell) return "(none)";
        if (!cell->accessibilityLabel().empty()) return cell->accessibilityLabel();
        ui::View* label = findView(*cell, [](ui::View& v) { return dynamic_cast<ui::Label*>(&v) != nullptr; });
        return label ? static_cast<ui::Label*>(label)->text() : "(no label)";
    }
    static std::vector<std::string> rowTexts(ui::TableView& table, int count) {
        std::vector<std::string> texts;
        for (int r = 0; r < count; ++r) texts.push_back(rowText(table, r));
        return texts;
    }
    // The grip of row `from` dragged onto row `to`: past its middle, on the
    // side away from where the row comes from.
    void dragGrip(ui::TableView& table, int from, int to, double seconds) {
        table.layoutIfNeeded();
        ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(from, 0));
        ASSERT_TRUE(cell && cell->reorderControl()) << "row " << from << " shows no grip";
        const ui::Rect grip = cell->reorderControl()->convertRect(cell->reorderControl()->bounds(), nullptr);
        ui::TableViewCell* target = table.cellForRowAtIndexPath(ui::IndexPath::forRow(to, 0));
        ASSERT_NE(target, nullptr);
        const ui::Rect onto = target->convertRect(target->bounds(), nullptr);
        const ui::Point start{grip.x() + grip.width() / 2, grip.y() + grip.height() / 2};
        const double y = onto.y() + onto.height() * (to > from ? 0.8 : 0.2);
        host->drag(start, {start.x, y}, seconds, std::max(10, static_cast<int>(seconds * 20)));
        host->advance(0.6);
    }
    static void move(std::vector<std::string>& order, int from, int to) {
        const std::string moved = order[static_cast<std::size_t>(from)];
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, moved);
    }
    // Each drag of kGripDrags made on the table's first three rows: after
    // each the rows show `order` with that move made.
    void dragEachGripAndCheck(ui::TableView& table, std::vector<std::string>& order) {
        for (const GripDrag& drag : kGripDrags) {
            dragGrip(table, drag.from, drag.to, drag.seconds);
            move(order, drag.from, drag.to);
            EXPECT_EQ(rowTexts(table, 3), order) << drag.from << "->" << drag.to << " in " << drag.seconds << " s";
        }
    }
};

TEST_F(ConverterGripAppTest, AFavouriteUnitsGripMovesItsRow) {
    UnitConverterView* opened = launchOnConverterWith("Length", {"Mile", "Kilometre", "Nautical mile"});
    ASSERT_NE(opened, nullptr);
    ui::TableView& rows = *opened->tableView();
    std::vector<std::string> order = rowTexts(rows, 3);
    ASSERT_EQ(order, (std::vector<std::string>{"mi Mile", "km Kilometre", "NM Nautical mile"}));
    ASSERT_TRUE(tapLabelled("Edit"));
    dragEachGripAndCheck(rows, order);
    EXPECT_EQ(pager().unitConverterController(), &converterPage());  // the pages stayed
    ASSERT_TRUE(tapLabelled("Done"));
    relaunch();
    UnitConverterView* again = openCategory("Length");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(rowTexts(*again->tableView(), 3), order);
}

TEST_F(ConverterGripAppTest, AFavouriteCategoriesGripMovesItsRow) {
    writeAllModulesOn();
    launch();
    ZRUnitConverterController& page = converterPage();
    ASSERT_TRUE(tapLabelled("Cate"));
    settle();
    ui::TableView& list = *page.tableView();
    // The first three categories of the list of all starred with their row's star.
    std::vector<std::string> order = rowTexts(list, 3);
    for (int r = 0; r < 3; ++r) {
        ui::TableViewCell* cell = list.cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0));
        ASSERT_TRUE(cell && cell->accessoryView());
        ASSERT_TRUE(host->tap(cell->accessoryView()));
        host->advance(0.2);
    }
    ASSERT_TRUE(tapLabelled("Fav"));
    settle();
    ASSERT_EQ(rowTexts(list, 3), order);
    ASSERT_TRUE(tapLabelled("Edit"));
    dragEachGripAndCheck(list, order);
    EXPECT_EQ(pager().unitConverterController(), &page);  // the pages stayed
    relaunch();
    ZRUnitConverterController& again = converterPage();
    ASSERT_TRUE(tapLabelled("Fav"));
    settle();
    EXPECT_EQ(rowTexts(*again.tableView(), 3), order);
}

}  // namespace
