// A value pasted by an input's own menu (a long press on it, then Paste) is
// a change like a typed one: a kill right after it keeps it. The graph's
// input is the page whose menu pasted unseen by the page; the formula page's
// case lives with its kept values. Expectations are what was typed and
// pasted, read back by hand.
#include <gtest/gtest.h>

#include <string>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "graph/graph_controller.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "shell/module_catalogue.h"
#include "ui/menu_controller.h"
#include "ui/pasteboard.h"

namespace {

class FieldMenuPasteAppTest : public RealPagesAppTest {
protected:
    void type(const std::string& text) {
        for (char c : text) {
            host->typeText(std::string(1, c));
            host->advance(0.02);
        }
    }
    // A long press in the middle of the field's text, then its menu's Paste.
    void pasteByMenu(MyLedViewLite& field, const std::string& text) {
        ui::Pasteboard::general().setString(text);
        host->snapshot();
        const ui::Rect r = field.convertRect(field.textRegion(), nullptr);
        host->longPress({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        auto& menu = ui::MenuController::sharedMenuController();
        ASSERT_TRUE(menu.isMenuVisible());
        const auto* paste = static_cast<const ui::View*>(menu.buttonForAction(MyLedViewLite::kPasteAction));
        ASSERT_NE(paste, nullptr);
        ASSERT_TRUE(host->tap(paste));
        host->advance(0.02);
    }
};

TEST_F(FieldMenuPasteAppTest, AGraphInputPastedByItsMenuOutlivesAKill) {
    launchOnlyOn(kModuleGraph);
    ZRGraphController* graph = pager().graphController();
    ASSERT_NE(graph, nullptr);
    type("2");
    pasteByMenu(*graph->input(0), "7");
    ASSERT_EQ(graph->input(0)->GetRawInputString(), "27");
    killApp();

    launch();
    showModule(kModuleGraph);
    ASSERT_NE(pager().graphController(), nullptr);
    EXPECT_EQ(pager().graphController()->input(0)->GetRawInputString(), "27");
    quitApp();
}

}  // namespace
