// The mouse on the desktop, through the window host's events on the headless
// host: a right click opens at once what a long press opens, and the wheel
// moves what a finger scrolls or turns. Expected values are worked by hand.
#include <gtest/gtest.h>

#include <memory>

#include "app/quick_help_view.h"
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
