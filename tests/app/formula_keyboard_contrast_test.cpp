// The formula keyboard's functions page in every skin, measured on the
// rendered screen: each key's label stands out from its cap by at least
// 4.5:1 (its labels were near-white on the light digit cap, about 1.2:1).
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "keyboard/zr_keyboard.h"
#include "library/module_state.h"
#include "screen_checks.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "shell/settings_store.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"

namespace {

// The contrast small text needs (WCAG 2, 1.4.3).
constexpr double kKeyboardNeeded = 4.5;
constexpr int kFunctionsPageKey = 30;  // "f(x)" on the number page
constexpr int kFirstFunctionCode = 61;  // "sin", the functions page's first key

class FormulaKeyboardContrastTest : public AppTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        scale = 2;
        chooseSkinBeforeLaunch(GetParam());
        writeOrder({{kModuleFormula, true}});
    }
    void TearDown() override {
        AppTest::TearDown();
        resetFormulaModuleState();
    }
};

TEST_P(FormulaKeyboardContrastTest, EveryFunctionKeyLabelReadsOnItsCap) {
    launch();
    pager().displayModule(kModuleFormula);
    settle();
    host->finishAnimations();
    ZRFormulaController& formula = *pager().formulaController();
    // Ohm's law, found as a user finds it.
    FormulaViewController& list = *formula.formulaViewController();
    ASSERT_TRUE(host->tap(list.searchBar()));
    host->typeText("Ohm");
    host->pressKey(ui::Key::Return);
    host->advance(0.2);
    list.searchBar()->resignFirstResponder();
    ASSERT_EQ(list.tableView()->numberOfRowsInSection(0), 1);
    list.tableView()->layoutIfNeeded();
    ui::TableViewCell* cell = list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_NE(cell, nullptr);
    host->tap(cell);
    host->finishAnimations();
    host->advance(0.2);
    ASSERT_EQ(formula.mode(), kFormulaTabCalculate);
    ZRKeyboard& keyboard = *formula.keyboard();
    for (const auto& view : keyboard.subviews()) {
        auto* key = dynamic_cast<ZRKeyboardNormalKey*>(view.get());
        if (key && key->keyInfo().normalCode == kFunctionsPageKey) {
            ASSERT_TRUE(host->tap(key));
        }
    }
    host->advance(0.2);
    settle();
    ASSERT_EQ(keyboard.keyboardInfo().keys[0].normalCode, kFirstFunctionCode);
    const gfx::Image frame = host->snapshot();
    int measured = 0;
    for (const auto& view : keyboard.subviews()) {
        auto* key = dynamic_cast<ZRKeyboardNormalKey*>(view.get());
        if (!key || key->isHidden()) continue;
        // The cap's middle, where the label is: clear of its rim and shadow.
        const ui::Rect whole = key->convertRect(key->bounds(), nullptr);
        const ui::Rect middle(whole.x() + 5, whole.y() + 12, whole.width() - 10, whole.height() - 24);
        ++measured;
        EXPECT_GE(tour::InkContrast(frame, middle), kKeyboardNeeded)
            << GetParam() << " skin, key " << key->keyInfo().normalCode;
    }
    EXPECT_EQ(measured, 24);
    writeSnapshotFile(std::string("formula-functions-") + GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Skins, FormulaKeyboardContrastTest, ::testing::Values("Default", "Black", "Leather", "Wood"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
