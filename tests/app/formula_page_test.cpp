// The formula page inside the application, end to end: paged to, a search
// for "Ohm", the resistance solved with the keyboard's keys, the application
// sent to the background; after a restart the history holds the formula.
#include <gtest/gtest.h>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "keyboard/zr_keyboard.h"
#include "library/module_state.h"
#include "screens/favorites_history_list.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "screens/ui_image_control.h"
#include "shell/settings_store.h"
#include "ui/application.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

class FormulaPageTest : public FormulaAppTest {
protected:
    ZRFormulaController& formula() { return *pager().formulaController(); }
    void showPage() {
        pager().displayModule(kModuleFormula);
        settle();
        host->finishAnimations();
    }
    // Taps the key of the formula keyboard that sends `code`.
    void tapKey(int code) { tapKeyCode(formula().keyboard(), code, 0.2); }
};

TEST_F(FormulaPageTest, SearchSolveAndFindItInTheHistoryAfterARestart) {
    launch();
    showPage();
    ASSERT_NE(pager().formulaController(), nullptr);
    FormulaViewController& list = *formula().formulaViewController();
    ASSERT_TRUE(host->tap(list.searchBar()));
    host->typeText("Ohm");
    host->pressKey(ui::Key::Return);
    host->advance(0.2);
    list.searchBar()->resignFirstResponder();
    ASSERT_EQ(list.tableView()->numberOfRowsInSection(0), 1);
    tapTableRow(*list.tableView(), 0);
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    ASSERT_EQ(formula().curNode()->formulaName(), "Ohm's law");

    ASSERT_TRUE(host->tap(formula().rowViews(2).m_pCheckboxView.get()));  // solve for R
    host->advance(0.2);
    tapTableRow(*formula().tableView(), 0);
    tapKey(1);
    tapKey(2);
    tapTableRow(*formula().tableView(), 1);
    tapKey(2);
    tapKey(25);
    std::string result;
    formula().rowViews(2).m_pLEDView->OutputParsedString(result);
    EXPECT_EQ(result, "6.00000");

    host->enterBackground();
    host->terminate();
    delegate.reset();
    host.reset();
    ui::Application::shared().reset();
    resetFormulaModuleState();

    launch();
    showPage();
    ASSERT_NE(pager().formulaController(), nullptr);
    ASSERT_TRUE(host->tap(formula().tabButton(kFormulaTabHistory)));
    host->advance(0.5);
    HistoryCtrl& history = *formula().historyViewController();
    ASSERT_EQ(history.tableView()->numberOfRowsInSection(0), 1);
    tapTableRow(*history.tableView(), 0);
    EXPECT_EQ(formula().curNode()->formulaName(), "Ohm's law");
}

// Escape on the desktop takes the page's own ways back, one at a time: the
// detail page, the formulas tab, the upper category; with none left it does
// nothing and the page stays.
TEST_F(FormulaPageTest, EscapeGoesBackInsideThePage) {
    launch();
    showPage();
    ASSERT_NE(pager().formulaController(), nullptr);
    FormulaViewController& list = *formula().formulaViewController();
    tapTableRow(*list.tableView(), 0);  // a book
    const int inBook = list.tableView()->numberOfRowsInSection(0);
    tapTableRow(*list.tableView(), 0);  // a category
    tapTableRow(*list.tableView(), 0);  // its first formula
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    formula().showDetail();
    host->finishAnimations();
    ASSERT_NE(formula().detailView(), nullptr);

    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    EXPECT_EQ(formula().detailView(), nullptr);
    EXPECT_EQ(formula().mode(), kFormulaTabCalculate);
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    EXPECT_EQ(formula().mode(), kFormulaTabFormulas);
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    EXPECT_EQ(list.tableView()->numberOfRowsInSection(0), inBook);
    host->pressKey(ui::Key::Escape);
    host->pressKey(ui::Key::Escape);
    host->finishAnimations();
    EXPECT_EQ(formula().mode(), kFormulaTabFormulas);
    EXPECT_EQ(CurrentModuleId, kModuleFormula);
}

}  // namespace
