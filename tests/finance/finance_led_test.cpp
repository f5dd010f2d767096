// The LED calculator of the finance page (module 4): its financial keys in
// expression input, its memory and history under the finance names, and its
// expression kept across a new page.
#include <cmath>
#include <cstdlib>

#include "finance_ui_support.h"
#include "keyboard/led/led_view.h"
#include "shell/settings_store.h"

namespace {

class FinanceLedTest : public FinanceUiTest {
protected:
    double shownResult() const {
        std::string text = finance->ledView()->resultOutput();
        // The result line may start with "= " and carry group separators.
        std::string number;
        for (char c : text)
            if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'E' || c == 'e') number += c;
        return std::atof(number.c_str());
    }
};

TEST_F(FinanceLedTest, FinancialKeysComputeThroughTheEngine) {
    startFinance();
    struct Case {
        const char* name;
        std::vector<int> keys;
        double expected;
    };
    const double i = 0.06 / 12;
    const Case cases[] = {
        // pmt(6;60;10000;0;12): the payment of 10000 over 60 months at 6 %.
        {"pmt", {117, 6, 245, 6, 0, 245, 1, 0, 0, 0, 0, 245, 0, 245, 1, 2, 52, 25},
         -10000 * i / (1 - std::pow(1 + i, -60))},
        // sln(1000;100;9): straight-line depreciation.
        {"sln", {17, 113, 1, 0, 0, 0, 245, 1, 0, 0, 245, 9, 52, 25}, 100},
        // fv(6;12;0;-1000;12): 1000 paid in, a year at 6 %.
        {"fv", {17, 114, 6, 245, 1, 2, 245, 0, 245, 20, 1, 0, 0, 0, 245, 1, 2, 52, 25}, 1000 * std::pow(1 + i, 12)},
        {"brackets", {17, 51, 2, 24, 3, 52, 18, 4, 25}, 20},
    };
    for (const Case& c : cases) {
        for (int key : c.keys) press(finance->keyboard(), key);
        run(0.2);
        EXPECT_NEAR(shownResult(), c.expected, std::fabs(c.expected) * 1e-8 + 1e-9)
            << c.name << ": " << finance->ledView()->resultOutput();
    }
    // Every "=" went into the finance page's own history.
    const auto history = finance->ledView()->getHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->size(), 4u);
    EXPECT_EQ(finance->ledView()->historyFileName(), "history_string_Finance.plist");
}

TEST_F(FinanceLedTest, MemoryAndTheExpressionLiveUnderTheFinanceNames) {
    startFinance();
    pressAll(finance->keyboard(), {4, 2, 201});  // 42 M+
    run(0.2);
    EXPECT_TRUE(finance->ledView()->memoryShowsValue());
    pressAll(finance->keyboard(), {17, 7, 18, 6});  // 7 × 6, not calculated
    finance->saveData();
    EXPECT_TRUE(SettingsDictionary->contains("Setting_LEDMFinance"));
    const std::string expression = finance->ledView()->getCurExpressionString();
    EXPECT_FALSE(expression.empty());

    // A new page reads them back.
    host->window().setRootViewController(nullptr);
    finance = std::make_shared<ZRFinanceController>();
    host->window().setRootViewController(finance);
    run(0.2);
    EXPECT_EQ(finance->ledView()->getCurExpressionString(), expression);
    EXPECT_TRUE(finance->ledView()->memoryShowsValue());
    pressAll(finance->keyboard(), {17, 21, 25});  // MR =
    run(0.2);
    EXPECT_NEAR(shownResult(), 42, 1e-9) << finance->ledView()->resultOutput();
}

}  // namespace
