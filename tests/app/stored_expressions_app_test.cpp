// What a user typed into an expression input keeps its value when the
// number format changes: the graph's function typed in one format, the
// format switched by taps on the settings page, the page shows the function
// in the new format and the graph key plots the same function.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "number_entry_fixture.h"
#include "graph/graph_controller.h"
#include "keyboard/key_codes.h"

using value_round_trip::NumberEntryAppTest;

namespace {

class StoredExpressionsAppTest : public NumberEntryAppTest {
protected:
    // Menu, Settings, the number format's segment for `mode` (0 Europa,
    // 1 USA, 2 France) tapped, and the settings page left by Escape.
    void chooseNumberFormatOnSettingsPage(int mode) {
        openMenu();
        ASSERT_TRUE(AppTest::tapLabelled("Settings")) << dumpText();
        host->advance(0.5);
        ui::View* formats = viewLabelled("Europa\nUSA\nFrance");
        ASSERT_NE(formats, nullptr) << dumpText();
        const ui::Rect box = formats->convertRect(formats->bounds(), nullptr);
        host->tap({box.x() + box.width() * (mode + 0.5) / 3, box.midY()});
        host->advance(0.5);
        host->pressKey(ui::Key::Escape);  // the settings page
        settle();
    }
    // The slope of the first function's curve as the plot draws it, in
    // plane units (view points over each axis's points per unit); NaN when
    // nothing is drawn.
    double plottedSlope(ZRGraphController& graph) {
        DrawGraphView* plot = graph.plotView();
        if (!plot || !plot->window()) return std::nan("");
        std::vector<GraphCurveRun> runs;
        plot->graph().CurveRuns(0, runs);
        const GraphCurveRun* longest = nullptr;
        for (const GraphCurveRun& run : runs)
            if (!longest || run.points.size() > longest->points.size()) longest = &run;
        if (!longest || longest->points.size() < 2) return std::nan("");
        const gfx::Point a = longest->points.front(), b = longest->points.back();
        const double dx = (b.x - a.x) / plot->graph().m_nScaleX;
        const double dy = -(b.y - a.y) / plot->graph().m_nScaleY;  // a view's y runs down
        return dy / dx;
    }
};

// Fault: USA, `1.5*x` typed, Europa chosen: the input still showed
// "1.5×x" and the graph key plotted y = 15x; Europa `2,5*x`, then USA:
// y = 25x. The function shows in the new format and keeps its slope (1.5
// and 2.5, read off the typed text by hand). A typed point is the stored
// mark at once; a pasted function reaches the input as a text, whose point
// is made the mark when the text goes in: pasted in USA, it is tried too.
TEST_F(StoredExpressionsAppTest, AGraphFunctionKeepsItsValueWhenTheNumberFormatChanges) {
    struct Case {
        int typedIn;
        const char* typed;
        int switchedTo;
        const char* shown;
        double slope;
        bool pasted = false;  // put on the clipboard and pasted with Ctrl+V
    };
    const Case cases[] = {
        {1, "1.5*x", 0, "1,5\u00D7x", 1.5},
        {0, "2,5*x", 1, "2.5\u00D7x", 2.5},
        {2, "0,5*x", 1, "0.5\u00D7x", 0.5},
        {1, "1.5*x", 0, "1,5\u00D7x", 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pasted ? "pasted " : "typed ") + c.typed);
        startOverInAnEmptyHome();
        startIn(c.typedIn);
        open(kModuleGraph);
        ZRGraphController& graph = *pager().graphController();
        if (c.pasted)
            pasteText(c.typed);
        else
            typeKeys(c.typed);
        ASSERT_NO_FATAL_FAILURE(chooseNumberFormatOnSettingsPage(c.switchedTo));
        open(kModuleGraph);
        EXPECT_EQ(shown("MyLedViewLite"), c.shown) << dumpText();
        typeKeys("\n");  // Return is the graph key
        // The curve's points stand on whole view points: the slope to 1 %.
        EXPECT_NEAR(plottedSlope(graph), c.slope, c.slope / 100);
        host->pressKey(ui::Key::Escape);  // the plot
        settle();
        // A start in the new format reads the kept function the same.
        restart();
        open(kModuleGraph);
        EXPECT_EQ(shown("MyLedViewLite"), c.shown) << dumpText();
        typeKeys("\n");
        EXPECT_NEAR(plottedSlope(*pager().graphController()), c.slope, c.slope / 100);
    }
}

}  // namespace
