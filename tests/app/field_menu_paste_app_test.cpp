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

namespace {

class FieldMenuPasteAppTest : public RealPagesAppTest {};

TEST_F(FieldMenuPasteAppTest, AGraphInputPastedByItsMenuOutlivesAKill) {
    launchOnlyOn(kModuleGraph);
    ZRGraphController* graph = pager().graphController();
    ASSERT_NE(graph, nullptr);
    host->typeText("2");  // one key event
    host->advance(0.02);
    pasteByFieldMenu(*graph->input(0), "7");
    ASSERT_EQ(graph->input(0)->GetRawInputString(), "27");
    killApp();

    launch();
    showModule(kModuleGraph);
    ASSERT_NE(pager().graphController(), nullptr);
    EXPECT_EQ(pager().graphController()->input(0)->GetRawInputString(), "27");
    quitApp();
}

}  // namespace
