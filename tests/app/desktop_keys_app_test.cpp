// Every key of a desktop keyboard on every page of every module, sent as the
// window sends them (through the script runner, which names keys the way the
// window host translates them): the run always comes back, whatever the page
// does with the key.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app_test_support.h"
#include "datecalc/add_subtract_page.h"
#include "datecalc/date_arithmetic.h"
#include "datecalc/date_calculator_controller.h"
#include "modules/module_controllers.h"
#include "screens/formula_controller.h"
#include "ui/tab_bar.h"
#include "ui/tab_bar_controller.h"
#include "ui/table_view.h"

namespace {

// Digits, letters, operators, the editing and moving keys, the edit
// shortcuts, and Escape last (it may close what the page opened).
const char* const kEveryDesktopKey[] = {
    "type 1000",     "key Tab",    "key Shift+Tab", "key Down",       "key Up",         "key Left",
    "key Right",     "key Home",   "key End",       "key Delete",     "key Backspace",  "type 7.5",
    "type +-*/^()!%;=,", "type abcdefghijklmnopqrstuvwxyz", "type sin(30) ", "key Return", "key Enter",
    "key Ctrl+A",    "key Ctrl+C", "key Ctrl+V",    "key Ctrl+X",     "key Ctrl+V",     "key Escape",
};

class DesktopKeysAppTest : public RealPagesAppTest {
protected:
    // Presses every key once; the script stops at the first step it cannot run.
    void pressEveryKey(const std::string& where) {
        SCOPED_TRACE(where);
        runScriptLines({std::begin(kEveryDesktopKey), std::end(kEveryDesktopKey)}, 0.05);
        host->advance(0.5);
    }
};

}  // namespace

TEST_F(DesktopKeysAppTest, EveryKeyOnEveryModulePageComesBackAndNothingIsPrinted) {
    // A normal session writes nothing on the terminal it was started from.
    testing::internal::CaptureStdout();
    writeAllModulesOn();
    launch();
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) {
        pager().displayModule(id);
        settle();
        pressEveryKey("module " + std::to_string(id));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DesktopKeysAppTest, EveryKeyOnEveryFinanceFormComesBack) {
    // TVM, mortgage and loan: the forms hand typed keys to their pads.
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleFinance);
    settle();
    ZRFinanceController* finance = pager().financeController();
    ASSERT_NE(finance, nullptr);
    for (int formKey : {167, 168, 169}) {
        tapKeyCode(finance->keyboard(), formKey, 0.5);
        pressEveryKey("finance form " + std::to_string(formKey));
        // Escape closed the form (or its result first): the page is back.
        host->pressKey(ui::Key::Escape);
        host->advance(0.5);
        EXPECT_EQ(finance->tvmView() ? finance->tvmView()->window() : nullptr, nullptr);
        EXPECT_EQ(finance->mortView() ? finance->mortView()->window() : nullptr, nullptr);
        EXPECT_EQ(finance->loanView() ? finance->loanView()->window() : nullptr, nullptr);
    }
}

TEST_F(DesktopKeysAppTest, EveryKeyOnEveryScreenWithAPadComesBack) {
    // The screens whose pads take typed keys besides the module pages: the
    // graph's plot and its go-to panel, the formula's calculate page with a
    // field picked, and the date's add and subtract tab with its pad up.
    writeAllModulesOn();
    launch();
    struct Screen {
        const char* what;
        std::function<void()> open;
        // What the page under the screen shows, which no key may change.
        std::function<std::string()> covered;
    };
    const auto graphInputs = [&] {
        ZRGraphController& graph = *pager().graphController();
        return graph.input(0)->GetRawInputString() + "|" + graph.input(1)->GetRawInputString() + "|" +
               graph.input(2)->GetRawInputString();
    };
    const Screen screens[] = {
        {"graph plot",
         [&] {
             pager().displayModule(kModuleGraph);
             settle();
             pager().graphController()->openGraph();
             settle();
         },
         graphInputs},
        {"graph go-to panel",
         [&] {
             ZRGraphController& graph = *pager().graphController();
             graph.openGraph();
             settle();
             graph.plotView()->gotoXY();
             settle();
         },
         graphInputs},
        {"formula calculate page",
         [&] {
             ZRFormulaController& formula = openFormulaFoundBy("Ohm");
             tapTableRow(*formula.tableView(), 0);
         },
         nullptr},
        {"date add and subtract",
         [&] {
             pager().displayModule(kModuleDateTime);
             settle();
             ZRDateCalculatorController& date = *pager().dateCalculatorController();
             ui::TabBar& tabs = date.tabBarController()->tabBar();
             host->tap(tabs.viewForItem(tabs.items().at(ZRDateCalculatorController::kTabAddSubtract).get()));
             settle();
             AddSubTrackViewCtrl& page = *date.addSubtractPage();
             page.touchAt(page.amountLabel(kAmountDays).frame().center());
             settle();
         },
         nullptr},
    };
    for (const Screen& screen : screens) {
        screen.open();
        const std::string before = screen.covered ? screen.covered() : "";
        pressEveryKey(screen.what);
        if (screen.covered) {
            EXPECT_EQ(screen.covered(), before) << screen.what;
        }
    }
}
