// The mouse on the desktop, through the window host's events on the headless
// host: a right click opens at once what a long press opens, and the wheel
// moves what a finger scrolls or turns. Expected values are worked by hand.
#include <gtest/gtest.h>

#include <memory>

#include "app/quick_help_view.h"
#include "keyboard/led/history_screen.h"
#include "app_test_support.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "services/web_view.h"
#include "shell/settings_store.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/label.h"
#include "ui/popover_controller.h"
#include "ui/window.h"

namespace {

class DesktopMouseAppTest : public RealPagesAppTest {
protected:
    static ui::Point centreOf(const ui::View& v) { return v.convertPoint(v.bounds().center(), nullptr); }
};

}  // namespace

TEST_F(DesktopMouseAppTest, ARightClickOnTheScientificDisplayOpensItsCopyPasteMenuAtOnce) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    UILEDView* led = pager().scientificController()->ledView();
    ASSERT_NE(led, nullptr);
    host->typeText("12");
    settle();
    ASSERT_TRUE(led->expressionView());
    UILEDExpressionLineView* line = led->expressionView()->lineViewForLine(0);
    ASSERT_TRUE(line);
    ASSERT_FALSE(led->menuPopover() && led->menuPopover()->isPopoverVisible());
    host->rightClick(centreOf(*line));
    // No hold: the menu is there before any time passes.
    ASSERT_TRUE(led->menuPopover());
    host->advance(0.5);
    EXPECT_TRUE(led->menuPopover()->isPopoverVisible());
}

// The tip page's wheels: 100 at 15 % for 3 people; a notch down on each
// wheel makes it 16 % (116.00) for 4 people (29.00 each).
TEST_F(DesktopMouseAppTest, TheMouseWheelTurnsTheTipPickers) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleTip);
    settle();
    ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
    pickTip(tip, 15, 2);
    host->typeText("100");
    ASSERT_EQ(tip.totalLabel()->text(), "115.00");
    EXPECT_TRUE(host->wheel(centreOf(*tip.picker()->wheelView(0)), 1));
    host->advance(1);
    EXPECT_EQ(tip.picker()->selectedRowInComponent(0), 16);
    EXPECT_EQ(tip.totalLabel()->text(), "116.00");
    EXPECT_TRUE(host->wheel(centreOf(*tip.picker()->wheelView(1)), 1));
    host->advance(1);
    EXPECT_EQ(tip.picker()->selectedRowInComponent(1), 3);
    EXPECT_EQ(tip.totalPerPersonLabel()->text(), "29.00");
}

// Quick help scrolls 40 points a notch under the pointer.
TEST_F(DesktopMouseAppTest, TheMouseWheelScrollsQuickHelp) {
    launch();
    auto help = std::make_shared<ZR_QuickHelp>(host->window().bounds(), 0);
    host->window().addSubview(help);
    host->advance(0.5);
    host->window().renderFrame();
    services::WebView& web = *help->webView();
    ASSERT_GT(web.contentSize().height, web.bounds().height() + 120);
    ASSERT_DOUBLE_EQ(web.contentOffset().y, 0);
    EXPECT_TRUE(host->wheel(centreOf(web), 3));
    host->advance(0.5);
    EXPECT_DOUBLE_EQ(web.contentOffset().y, 120);
    EXPECT_TRUE(host->wheel(centreOf(web), -1));
    host->advance(0.5);
    EXPECT_DOUBLE_EQ(web.contentOffset().y, 80);
}

// A right click on a History row opens the row's sheet at once, as a long
// press on it (a finger held 1.5 s and lifted) does: Scientific,
// 2/3+1234 Return, HIS.
TEST_F(DesktopMouseAppTest, ARightClickOnAHistoryRowOpensItsSheetAsALongPressDoes) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    host->typeText("2/3+1234");
    host->pressKey(ui::Key::Return);
    settle();
    ASSERT_TRUE(tapLabelled("HIS"));
    host->advance(0.8);
    auto* screen = dynamic_cast<UIHistoryCalcViewController*>(pager().modalViewController());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->arrContent().size(), 1u);
    host->window().renderFrame();
    ui::View* row = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<UIHistoryTableViewCell*>(&v); });
    ASSERT_NE(row, nullptr);
    const ui::Point middle = centreOf(*row);
    for (bool byRightClick : {false, true}) {
        SCOPED_TRACE(byRightClick ? "right click" : "long press");
        ASSERT_EQ(viewLabelled("Use Expression"), nullptr);
        if (byRightClick) {
            host->rightClick(middle);
        } else {
            host->touchDown(middle);
            host->advance(1.5);
            host->touchUp(middle);
        }
        host->advance(0.5);
        EXPECT_NE(viewLabelled("Use Expression"), nullptr) << "the row's sheet did not open";
        EXPECT_NE(viewLabelled("Use Result"), nullptr);
        // Its Cancel puts it away for the next try.
        ASSERT_TRUE(tapLabelled("Cancel"));
        host->advance(0.5);
    }
}
