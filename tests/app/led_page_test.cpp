// The scientific and basic pages with their real controllers in the
// application: keys tapped on the skinned keyboard, the input mode picked on
// the strip under the display, typed keys, and a restart from the files.
#include <gtest/gtest.h>

#include <string>

#include "app/menu_view_controller.h"
#include "app_test_support.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"
#include "ui/event.h"

using namespace KeyCode;

namespace {

class LEDPageTest : public RealPagesAppTest {
protected:
    ZRScientificController& page(int module) {
        pager().displayModule(module);
        settle();
        auto* controller = module == kModuleBasic ? pager().basicController() : pager().scientificController();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    void tap(ZRScientificController& p, int code) {
        auto keys = p.keyboard()->keyViewHasKeyCode(code);
        ASSERT_FALSE(keys.empty()) << "no key " << code << " on record " << p.keyboardRecord();
        ASSERT_TRUE(host->tap(keys.front()));
        host->advance(0.05);
    }
    std::string rowOne(ZRScientificController& p) { return p.ledView()->rpnView()->rows().back(); }
};

}  // namespace

TEST_F(LEDPageTest, TappedKeysTypedKeysModesAndARestart) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = page(kModuleScientific);
    ASSERT_NE(sci.ledView(), nullptr);
    for (int code : {2, KeyPlus, 3, KeyMultiply, 4, KeyEquals}) tap(sci, code);
    EXPECT_EQ(sci.ledView()->expressionView()->resultText(), "= 14");

    // Standard, then RPN, picked on the strip; the keyboard follows.
    UILEDToolbarView* strip = sci.ledView()->toolbarView();
    strip->openList(0);
    strip->openListController()->selectRow(1);
    host->advance(0.5);
    EXPECT_EQ(sci.keyboardRecord(), 4);
    strip->openList(0);
    strip->openListController()->selectRow(2);
    host->advance(0.5);
    EXPECT_EQ(sci.keyboardRecord(), 8);
    EXPECT_FALSE(sci.keyboard()->keyViewHasKeyCode(KeyRpnEnter).empty());
    for (int code : {3, KeyRpnEnter, 5, KeyPlus}) tap(sci, code);
    EXPECT_EQ(rowOne(sci), "8");

    // The same from the desktop keyboard.
    host->typeText("6");
    host->pressKey(ui::Key::Return);
    host->typeText("7*");
    host->advance(0.05);
    EXPECT_EQ(rowOne(sci), "42");
    host->typeText("5");
    tap(sci, KeyMemoryPlus);
    EXPECT_TRUE(sci.ledView()->memoryShowsValue());

    // A restart from the files shows the stack and M.
    sci.saveData();
    ResetSettingsForTesting();
    LoadSettings();
    auto fresh = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kModuleScientific);
    EXPECT_EQ(fresh->_curInputMode(), 2);
    EXPECT_EQ(fresh->rpnView()->rows().back(), "5");
    EXPECT_EQ(fresh->rpnView()->rows()[fresh->rpnView()->rows().size() - 2], "42");
    EXPECT_TRUE(fresh->memoryShowsValue());
    fresh->changeToInputMode(0);
    EXPECT_EQ(fresh->getCurExpressionString(), "2+3\xC3\x97" "4");
}

TEST_F(LEDPageTest, TheMenuKeyOpensTheModuleMenuAndNeverReachesTheCalculator) {
    writeAllModulesOn();
    launch();
    ZRScientificController& basic = page(kModuleBasic);
    EXPECT_EQ(basic.keyboardRecord(), 27);  // standard mode, short screen
    tap(basic, KeyMenu);
    host->advance(0.5);
    EXPECT_NE(pager().menuViewController(), nullptr);
    EXPECT_EQ(pager().modalViewController(), static_cast<ui::ViewController*>(pager().menuViewController()));
}

TEST_F(LEDPageTest, KeyPagesSwitchTheScientificKeyboard) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = page(kModuleScientific);
    EXPECT_EQ(sci.keyboardRecord(), 0);
    tap(sci, KeyTrigPage);
    EXPECT_EQ(sci.keyboardRecord(), 2);
    tap(sci, KeySin);
    tap(sci, 3);
    tap(sci, 0);
    tap(sci, KeyEquals);
    EXPECT_EQ(sci.ledView()->expressionView()->resultText(), "= 0.5");
    tap(sci, KeyArithmeticPage);
    EXPECT_EQ(sci.keyboardRecord(), 0);
}

TEST_F(LEDPageTest, BaseConversionAndStatisticsAreRealPagesInTheApplication) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleBaseConversion);
    settle();
    ZRBaseConversionController* base = pager().baseConversionController();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->ledView(), nullptr);
    EXPECT_EQ(base->keyboardRecord(), 18);
    // The toolbar's radix pop-up goes through the page, so the radix rule
    // follows the pick.
    auto enabled = [base](int code) { return base->keyboard()->keyViewHasKeyCode(code).front()->isUserInteractionEnabled(); };
    ASSERT_TRUE(enabled(2));
    UILEDToolbarView* strip = base->ledView()->toolbarView();
    strip->openList(14);
    strip->openListController()->selectRow(3);  // binary
    host->advance(0.5);
    EXPECT_EQ(base->ledView()->GetBase(), KeyRadixBin);
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(enabled(1));
    strip->openList(14);
    strip->openListController()->selectRow(1);  // decimal
    host->advance(0.5);
    EXPECT_TRUE(enabled(2));
    EXPECT_FALSE(enabled(KeyHexA));
    auto menuKey = base->keyboard()->keyViewHasKeyCode(KeyMenu);
    ASSERT_FALSE(menuKey.empty());
    ASSERT_TRUE(host->tap(menuKey.front()));
    host->advance(0.5);
    EXPECT_NE(pager().menuViewController(), nullptr);
    host->pressKey(ui::Key::Escape);
    host->advance(0.5);

    pager().displayModule(kModuleStatistics);
    settle();
    ZRStatisticsController* stats = pager().statisticsController();
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(stats->ledView(), nullptr);
    auto dataKey = stats->keyboard()->keyViewHasKeyCode(KeyStatData);
    ASSERT_FALSE(dataKey.empty());
    ASSERT_TRUE(host->tap(dataKey.front()));
    host->advance(0.5);
    EXPECT_TRUE(stats->isDataEditorShown());
    host->pressKey(ui::Key::Escape);  // the back button: stores and closes
    host->advance(0.5);
    EXPECT_FALSE(stats->isDataEditorShown());
}
