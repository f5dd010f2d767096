// The finance and tip pages with their real controllers in the application:
// the TVM key opens its form over the pages, the loan defaults list their
// schedule, and a bill splits on the tip page.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"

namespace {

class FinanceTipPageTest : public RealPagesAppTest {};

}  // namespace

TEST_F(FinanceTipPageTest, FormsOpenOverThePagesAndTheTipSplits) {
    writeAllModulesOn();
    launch();
    SettingsDictionary->set(kSetting_OutputMode, 1);
    pager().displayModule(kModuleFinance);
    settle();
    ZRFinanceController* finance = pager().financeController();
    ASSERT_NE(finance, nullptr);
    ASSERT_NE(finance->keyboard(), nullptr);

    // TVM: 60 periods, 6 %, 10000 now, nothing left, 12 a year, at the end.
    tapKeyCode(finance->keyboard(), 167);
    host->advance(0.5);
    TVMView* tvm = finance->tvmView();
    ASSERT_TRUE(tvm && tvm->window());
    const std::pair<int, const char*> inputs[] = {{TVMView::kNPER, "60"}, {TVMView::kRATE, "6"}, {TVMView::kPV, "10000"},
                                                  {TVMView::kFV, "0"},    {TVMView::kPPY, "12"}};
    for (const auto& [box, text] : inputs) {
        ASSERT_TRUE(host->tap(tvm->box(box)));
        tapKeyCode(tvm->keyboard(), 17);
        for (const char* c = text; *c; ++c) tapKeyCode(tvm->keyboard(), *c - '0');
    }
    ASSERT_TRUE(host->tap(tvm->endButton()));
    ASSERT_TRUE(host->tap(tvm->checkButton(TVMView::kPMT)));
    tapKeyCode(tvm->keyboard(), 231);
    EXPECT_EQ(tvm->box(TVMView::kPMT)->getText(), "-193.33");
    tvm->goBackView();
    host->advance(0.5);
    EXPECT_EQ(tvm->window(), nullptr);

    // Loan defaults: twelve rows.
    tapKeyCode(finance->keyboard(), 169);
    host->advance(0.5);
    LoanCalcView* loan = finance->loanView();
    ASSERT_NE(loan, nullptr);
    tapKeyCode(loan->keyboard(), 231);
    host->advance(0.5);
    ASSERT_NE(loan->resultView(), nullptr);
    loan->resultView()->layoutIfNeeded();
    EXPECT_EQ(loan->resultView()->rows().size(), 12u);
    loan->hideResult();
    loan->goBackView();
    host->advance(0.5);

    // The tip page: 100 at 15 % for 3.
    pager().displayModule(kModuleTip);
    settle();
    ZRTipCalcViewController* tip = pager().tipCalcController();
    ASSERT_TRUE(tip && tip->tipView());
    ZRTipCalcView& page = *tip->tipView();
    pickTip(page, 15, 2);
    for (int index : {6, 9, 9}) {  // 1 0 0
        ASSERT_TRUE(host->tap(page.padKey(index)));
        host->advance(0.15);
    }
    EXPECT_EQ(page.totalLabel()->text(), "115.00");
    EXPECT_EQ(page.totalPerPersonLabel()->text(), "38.33");
}

// The loan schedule draws its dark form picture under its figures; a draw()
// that began with the base class's once made the renderer drop it for good,
// so the page under the schedule showed through.
TEST_F(FinanceTipPageTest, TheLoanScheduleDrawsItsBackgroundPicture) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleFinance);
    settle();
    ZRFinanceController* finance = pager().financeController();
    ASSERT_NE(finance, nullptr);
    tapKeyCode(finance->keyboard(), 169);
    host->advance(0.5);
    LoanCalcView* loan = finance->loanView();
    ASSERT_NE(loan, nullptr);
    tapKeyCode(loan->keyboard(), 231);
    host->advance(0.5);
    ui::View* schedule = loan->resultView();
    ASSERT_TRUE(schedule && schedule->window());
    writeSnapshotFile("loan-schedule.png");
    // Below the picture's 40-point top cap its stretched row is the form's
    // plain dark fill, rgb(38, 41, 48) (drawn by tools/resgen's finance
    // pictures), wherever no figure is drawn over it.
    const gfx::Image frame = host->snapshot();
    const ui::Point spot = schedule->convertPoint({4, 100}, nullptr);
    const double scale = frame.scale();
    EXPECT_EQ(frame.pixel(static_cast<int>(spot.x * scale), static_cast<int>(spot.y * scale)) & 0xFFFFFFu, 0x262930u)
        << "the schedule's picture is missing at (" << spot.x << ", " << spot.y << ")";
}
