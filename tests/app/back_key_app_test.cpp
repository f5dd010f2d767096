// Alt+Left, the desktop's back key, against the user's own way back: on a
// screen whose front shows a back control, the screen after the key is the
// screen after a tap on that control (found in the dump by its name, as a
// finger finds it), a second after either; on a page whose front shows
// none, the key changes nothing (the module's menu button on a bar is no
// way back).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "modules/module_controllers.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "shell/module_catalogue.h"

namespace {

// A screen with a back control: the module it is on and the script lines
// that open it from the module's page.
struct ScreenWithBack {
    const char* name;
    int module;
    std::vector<std::string> open;
};

const ScreenWithBack kScreensWithBack[] = {
    // The plot's arrow sits on a bar of its own, over the window.
    {"the graph's plot", kModuleGraph, {"press DRAW"}},
    // The table's arrow is a button on the grid, turned sideways.
    {"the periodic table's grid", kModulePeriodicTable, {"press Table"}},
};

// Module pages whose bar shows the module's menu button where a pushed
// screen shows its way back.
const int kPagesWithAMenuOnTheBar[] = {kModulePeriodicTable};

class BackKeyAppTest : public RealPagesAppTest {
protected:
    // The screen a second after `lines`, as the dump shows it: what is still
    // sliding shows where it is, so a back that ends otherwise shows.
    std::string shownAfter(const std::vector<std::string>& lines) {
        runScriptLines(lines);
        host->advance(1.0);
        return drawnDump();
    }
    // The dump of the screen as the next frame draws it (its layout done,
    // as a window's frames do it).
    std::string drawnDump() {
        host->snapshot();
        return dumpText();
    }
    // The screen opened afresh on an empty home, settled.
    std::string openAfresh(const ScreenWithBack& screen, bool first) {
        if (!first) startOverInAnEmptyHome();
        launchOnlyOn(screen.module);
        runScriptLines(screen.open, 0.5);
        host->advance(1.3);
        host->finishAnimations();
        host->advance(0.5);
        return drawnDump();
    }
};

class FormulaBackKeyTapAppTest : public FormulaListAppTest {
protected:
    ZRFormulaController& formula() { return *pager().formulaController(); }
};

}  // namespace

// Fault: Alt+Left did nothing on the plot and on the grid, whose back
// controls are no bar's back button of a navigation stack.
TEST_F(BackKeyAppTest, AltLeftShowsWhatATapOnTheBackControlShows) {
    bool first = true;
    for (const ScreenWithBack& screen : kScreensWithBack) {
        SCOPED_TRACE(screen.name);
        const std::string opened = openAfresh(screen, first);
        first = false;
        ASSERT_NE(viewLabelled("Back"), nullptr) << "no control named Back:\n" << opened;
        const std::string tapped = shownAfter({"press Back"});
        ASSERT_NE(tapped, opened) << "the tap on Back changed nothing";
        openAfresh(screen, false);
        const std::string keyed = shownAfter({"key Alt+Left"});
        EXPECT_EQ(keyed, tapped);
    }
}

// Fault: on the periodic table's page Alt+Left pressed the bar's menu
// button and opened the module menu.
TEST_F(BackKeyAppTest, AltLeftChangesNothingOnAPageWhoseBarShowsTheMenu) {
    bool first = true;
    for (const int module : kPagesWithAMenuOnTheBar) {
        SCOPED_TRACE(module);
        if (!first) startOverInAnEmptyHome();
        first = false;
        launchOnlyOn(module);
        host->finishAnimations();
        host->advance(1.0);
        const std::string waited = shownAfter({"wait 0.1"});
        EXPECT_EQ(shownAfter({"key Alt+Left"}), waited);
    }
}

// Fault: Alt+Left left a formula's detail page and the book explorer up,
// while their back controls (the detail button, named Back once the page
// shows; the explorer's Back) close them.
TEST_F(FormulaBackKeyTapAppTest, AltLeftLeavesTheFormulaScreensAsTheirBackControlsDo) {
    struct FormulaScreen {
        const char* name;
        std::function<void()> open;
        std::function<bool()> shown;
    };
    const FormulaScreen screens[] = {
        {"a formula's detail page",
         [&] {
             browse({"Math", "Geometry", "Heron's formula"});
             calm();
             ASSERT_TRUE(tapLabelled("Details"));
         },
         [&] { return formula().detailView() != nullptr; }},
        {"the book explorer",
         [&] {
             tapTableRow(*list().tableView(), 0);
             ASSERT_TRUE(tapLabelled("Actions"));
             ASSERT_TRUE(tapLabelled("Move"));
         },
         [&] { return formula().explorer() != nullptr; }},
    };
    bool first = true;
    for (const FormulaScreen& screen : screens) {
        SCOPED_TRACE(screen.name);
        std::vector<std::string> shown;
        for (const char* way : {"press Back", "key Alt+Left"}) {
            SCOPED_TRACE(way);
            if (!first) startOverInAnEmptyHome();
            first = false;
            launch();
            showPage();
            screen.open();
            calm();
            ASSERT_TRUE(screen.shown()) << "the screen did not open";
            runScriptLines({way});
            host->advance(1.0);
            EXPECT_FALSE(screen.shown()) << "the screen is still up";
            host->snapshot();  // the frame's layout, as the window draws one
            shown.push_back(dumpText());
        }
        EXPECT_EQ(shown[1], shown[0]);
    }
}
