// The scientific page with its real controllers in the application, worked
// from the toolbar: the three input modes, the history screen, the formula
// popover that follows the typing, the constants list three levels deep and
// the function list; and the toolbar's radix choice reaching the base
// conversion page through the pager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/status_bar.h"
#include "app_test_support.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_host_hooks.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard/lists/constant_list_controller.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

class LEDToolbarAppTest : public ScientificPageAppTest {
protected:
    void tapButton(ui::View* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(host->tap(button));
        host->advance(0.5);
    }
    ConstantListController* constantsTop(ZRScientificController& p) {
        auto& nav = p.keyboard()->constantListController()->navController();
        return static_cast<ConstantListController*>(nav.topViewController());
    }
    void chooseConstantRow(ZRScientificController& p, const std::string& name) {
        ConstantListController* list = constantsTop(p);
        int row = -1;
        for (size_t i = 0; i < list->rows().size(); ++i)
            if (list->rows()[i].name == name) row = static_cast<int>(i);
        ASSERT_GE(row, 0) << name;
        list->selectRow(row);
        host->advance(0.6);
    }
};

}  // namespace

TEST_F(LEDToolbarAppTest, TheScientificPageWorkedFromTheToolbar) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();

    // The three input modes from the toolbar, each with its keyboard.
    struct Mode {
        int row, record;
    } modes[] = {{1, 4}, {2, 8}, {0, 0}};
    for (const Mode& m : modes) {
        tapButton(strip.getButtonWithTag(kToolbarInputMode));
        ASSERT_NE(strip.openListController(), nullptr);
        EXPECT_TRUE(strip.popover()->isPopoverVisible());
        strip.openListController()->selectRow(m.row);
        host->advance(0.5);
        EXPECT_EQ(led._curInputMode(), m.row);
        EXPECT_EQ(sci.keyboardRecord(), m.record);
    }

    // The history screen: an entry used comes back on the display.
    for (int code : {2, KeyPlus, 3, KeyEquals, KeyClear}) key(sci, code);
    EXPECT_EQ(led.getCurExpressionString(), "");
    tapButton(strip.getButtonWithTag(kToolbarHistory));
    auto* screen = dynamic_cast<UIHistoryCalcViewController*>(pager().modalViewController());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->arrContent().size(), 1u);
    screen->touchRow(0);
    ui::ActionSheet* sheet = screen->openSheet();
    ASSERT_NE(sheet, nullptr);
    host->advance(0.5);
    ASSERT_TRUE(host->tap(sheet->buttonView(sheet->firstOtherButtonIndex())));  // Use Expression
    host->advance(0.8);
    EXPECT_EQ(pager().modalViewController(), nullptr);
    EXPECT_EQ(led.getCurExpressionString(), "2+3");
    key(sci, KeyClear);

    // The formula popover follows the typing of √(2)÷(1+3^2).
    tapButton(strip.moreButton());
    ASSERT_NE(strip.remainController(), nullptr);
    ui::Button* formula = nullptr;
    for (ui::Button* b : strip.remainController()->buttons())
        if (b->tag() == kToolbarFormula) formula = b;
    tapButton(formula);
    ASSERT_TRUE(strip.isFormulaShown());
    // Mended: on the short screen the formula opened over the status strip.
    EXPECT_GE(strip.popover()->popoverFrame().minY(), pager().statusBar()->frame().maxY() - 0.5)
        << "the formula's panel covers the status strip";
    auto fresh = std::make_shared<UIFormulaView>(ui::Rect());
    fresh->setCalcCore(led.calcCore());
    for (int code : {KeySquareRoot, 2, KeyCloseParen, KeyDivide, KeyOpenParen, 1, KeyPlus, 3, KeyPower, 2,
                     KeyCloseParen}) {
        key(sci, code);
        SCOPED_TRACE(led.getCurExpressionString());
        ASSERT_TRUE(strip.isFormulaShown());
        const std::string engine = strip.formulaText();
        fresh->createGifDataFromEq(engine.c_str(), "\\normalsize", "tmp.gif");
        UIFormulaView* shown = strip.formulaController()->formulaView();
        EXPECT_EQ(shown->latexText(), fresh->latexText());
        EXPECT_EQ(shown->m_bmWidth(), fresh->m_bmWidth());
        EXPECT_EQ(shown->m_bmHeight(), fresh->m_bmHeight());
    }
    EXPECT_NE(strip.formulaController()->formulaView()->latexText().find(
                  "\\frac{\\sqrt{2}}{\\left( 1+{3}^{2} \\right)}"),
              std::string::npos)
        << strip.formulaController()->formulaView()->latexText();
    key(sci, KeyEquals);
    host->advance(0.5);
    EXPECT_FALSE(strip.isFormulaShown());
    EXPECT_EQ(led.expressionView()->resultText().rfind("= 0.1414", 0), 0u) << led.expressionView()->resultText();

    // Planck's constant, three levels deep.
    key(sci, KeyClear);
    key(sci, KeyConstants);
    host->advance(0.5);
    ASSERT_NE(sci.keyboard()->constantListController(), nullptr);
    chooseConstantRow(sci, "Physical Constants");
    chooseConstantRow(sci, "Universal");
    chooseConstantRow(sci, "Planck constant");
    EXPECT_NE(led.convertExpressionToCalculatedByCore(led.getCurExpressionString()).find("6.62607015E-34"),
              std::string::npos)
        << led.getCurExpressionString();

    // "Integration" in the function list puts ∫( at the caret.
    key(sci, KeyClear);
    key(sci, 2);
    key(sci, KeyPlus);
    key(sci, KeyFunctionList);
    ASSERT_NE(sci.functionList(), nullptr);
    sci.functionList()->selectRow(1);
    host->advance(0.5);
    const auto& items = led.curExpression();
    ASSERT_GE(led.getIndexCaret(), 1);
    EXPECT_EQ(items[static_cast<size_t>(led.getIndexCaret() - 1)], "\u222B(");
    EXPECT_EQ(led.getCurExpressionString(), "2+\u222B(");
}

TEST_F(LEDToolbarAppTest, RadixAndWordSizeReachTheBaseConversionPage) {
    useRecordingControllers = true;
    writeAllModulesOn();
    launch();
    log->entries.clear();
    SettingsDictionary->set("Setting_InputModeBaseConversion", 1);
    SettingsDictionary->set(kSetting_Base, 148);
    SettingsDictionary->set(kSetting_BitWidth, 142);
    auto led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kModuleBaseConversion);
    UILEDToolbarView& strip = *led->toolbarView();
    strip.openList(14);
    strip.openListController()->selectRow(3);  // BIN
    strip.openList(15);
    strip.openListController()->selectRow(0);  // BYTE
    EXPECT_EQ(log->of("Base Conversion"),
              (std::vector<std::string>{"Base Conversion.didPressKey:150", "Base Conversion.didPressKey:140"}));
}

// Mended: on the 480-point screen the function and constant lists, tall
// beside their keys near the keypad's top, slid up over the status strip
// (their panel began at y -8). Each list opened by its key lies below the
// strip, whose page name and buttons stay readable.
TEST_F(LEDToolbarAppTest, TheKeyListsOpenBelowTheStatusStrip) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    tapKeyCode(sci.keyboard(), KeyFunctionList, 0.6);
    ASSERT_NE(sci.functionList(), nullptr);
    ASSERT_TRUE(sci.functionList()->popoverController()->isPopoverVisible());
    EXPECT_GE(sci.functionList()->popoverController()->popoverFrame().minY(), kStatusStripHeight);
    host->pressKey(ui::Key::Escape);
    host->advance(0.6);
    tapKeyCode(sci.keyboard(), KeyConstants, 0.6);
    ASSERT_NE(sci.keyboard()->constantListController(), nullptr);
    const ui::Rect list = sci.keyboard()->constantListController()->view()->convertRect(
        sci.keyboard()->constantListController()->view()->bounds(), nullptr);
    EXPECT_GE(list.minY(), kStatusStripHeight);
}
