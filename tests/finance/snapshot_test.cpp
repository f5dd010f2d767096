// Pictures of the finance and tip screens for a person to look at
// ($ZORVEX_SNAPSHOT_DIR, else a temporary folder), at both screen heights.
#include "finance_ui_support.h"
#include "shell/settings_store.h"

namespace {

// The second base supplies GetParam(), because FinanceUiTest derives from the plain Test class.
class FinanceSnapshots : public FinanceUiTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    // Keeps the pictures of the two heights from overwriting each other.
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone568 ? "_568" : "_480"; }
};

TEST_P(FinanceSnapshots, FinancePageFormsAndResults) {
    startFinance(GetParam(), 2);
    snapshot("finance_page" + suffix());
    press(finance->keyboard(), 167);
    snapshot("finance_tvm" + suffix());
    // Each form is left before the next key is pressed, since those keys are on the finance page's
    // own keyboard.
    finance->tvmView()->goBackView();
    press(finance->keyboard(), 169);
    snapshot("finance_loan" + suffix());
    press(finance->loanView()->keyboard(), 231);
    snapshot("finance_loan_result" + suffix());
    finance->loanView()->closeCalResultView();
    finance->loanView()->goBackView();
    press(finance->keyboard(), 168);
    press(finance->mortView()->keyboard(), 231);
    MortResultView* result = finance->mortView()->resultView();
    ASSERT_NE(result, nullptr);
    // No snapshot has finished the animations since the mortgage form was opened, so the clock
    // runs ten steps before the list is scrolled.
    run(0.5);
    result->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(6, 0), ui::TableViewScrollPosition::Top, false);
    snapshot("finance_mortgage_total" + suffix());
}

TEST_P(FinanceSnapshots, TipPageWithTaxAndTheDialog) {
    // Set before startTip, so the page is built with the tax mode already on.
    SettingsDictionary->set(kSetting_ModeTax, true);
    startTip(GetParam(), 2);
    tip->tipView()->picker()->selectRow(15, 0, false);
    tip->tipView()->picker()->selectRow(2, 1, false);
    // These are positions on the pad, not digits: 6 types 1 and 9 types 0.
    for (int index : {6, 9, 9, 10, 7}) {  // 1 0 0 . 2
        ASSERT_TRUE(host->tap(tip->tipView()->padKey(index)));
        run(0.15);
    }
    snapshot("tip_page" + suffix());
    // Calls the handler directly instead of tapping; snapshot() then finishes any opening
    // animation.
    tip->tipView()->onShowTaxView();
    snapshot("tip_tax_dialog" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Screens, FinanceSnapshots,
                         ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568));

}  // namespace
