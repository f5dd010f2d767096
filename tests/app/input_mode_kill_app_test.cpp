// The input mode picked is kept from the moment it is picked. A window
// handles a tap's release and runs what the change left for later only at
// its loop's next turn, after the other events that came with the release
// (a key typed at once, a second tap); a crash in one of them, or a power
// cut in that instant, ends the process inside the turn. Each pick here is
// released as the window releases it, and the process ends as a kill ends
// it within the turn that changed the mode: the next start shows the mode
// picked.
// Every page that keeps its input mode (scientific, basic, base conversion),
// every mode it offers (its strip's list, or its pad's MODE key), picked
// from every other one; the mode read from the display the page shows (the
// expression line, the standard number, the RPN stack).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "number_entry_fixture.h"

using value_round_trip::NumberEntryAppTest;

namespace {

class InputModeKillAppTest : public NumberEntryAppTest {
protected:
    UILEDView* led(int module) {
        switch (module) {
            case kModuleScientific: return pager().scientificController()->ledView();
            case kModuleBasic: return pager().basicController()->ledView();
            case kModuleBaseConversion: return pager().baseConversionController()->ledView();
            default: return nullptr;
        }
    }
    // The display the page shows, by the mode it stands for.
    std::string displayShown() {
        if (shown("UILEDRPNView") != "(none)") return "RPN";
        if (shown("UILEDStandardView") != "(none)") return "Standard";
        if (shown("UILEDExpressionView") != "(none)") return "String";
        return "(no display)";
    }
    // The display a row of the mode list stands for.
    static std::string displayOf(const std::string& row) {
        for (const char* mode : {"RPN", "Standard", "String"})
            if (row.find(mode) != std::string::npos) return mode;
        return row;
    }
    // The strip's mode list opened by its button: its rows; none where the
    // strip shows no such button.
    std::vector<std::string> openModeList(UILEDView& page) {
        ui::Button* button = page.toolbarView()->getButtonWithTag(kToolbarInputMode);
        if (!button || button->isHidden() || !host->tap(button)) return {};
        host->finishAnimations();
        host->advance(0.3);
        UILEDModeController* list = page.toolbarView()->openListController();
        return list ? list->arrContent() : std::vector<std::string>{};
    }
    // The view tapped as a finger taps it, its release handled by the window
    // and nothing after it: no turn of the loop.
    void tapWithinTheTurn(const std::string& label) {
        host->window().renderFrame();  // a list holds the rows a frame shows
        ui::View* view = viewLabelled(label);
        ASSERT_NE(view, nullptr) << label;
        const ui::Rect r = view->convertRect(view->bounds(), nullptr);
        const ui::Point p{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
        host->touchDown(p);
        host->advance(0.05);
        host->window().sendTouch(0, ui::TouchPhase::Ended, p, host->now());
    }
};

}  // namespace

TEST_F(InputModeKillAppTest, TheModePickedOutlivesAKillInTheTurnOfThePick) {
    for (const int module : {kModuleScientific, kModuleBasic, kModuleBaseConversion}) {
        SCOPED_TRACE("page " + std::to_string(module));
        startOverInAnEmptyHome();
        startIn(1);
        open(module);
        ASSERT_NE(led(module), nullptr);
        // The modes the page offers: the rows of the strip's list, or where
        // the strip has none, the two its pad's MODE key turns between.
        std::vector<std::string> rows = openModeList(*led(module));
        const bool byList = !rows.empty();
        if (byList) {
            host->pressKey(ui::Key::Escape);
            host->advance(0.3);
        } else {
            ASSERT_NE(viewLabelled("MODE"), nullptr) << "no way to pick a mode";
            rows = {"String", "Standard"};
        }
        const int n = static_cast<int>(rows.size());
        int at = -1;
        for (int i = 0; i < n; ++i)
            if (displayOf(rows[static_cast<size_t>(i)]) == displayShown()) at = i;
        ASSERT_GE(at, 0) << displayShown();
        // Every mode picked from every other one: steps of 1, then of 2, ...
        // round the list (each a round when the list's length is prime, as
        // its 2 and 3 rows are).
        int picks = 0;
        for (int step = 1; step < n; ++step) {
            for (int k = 0; k < n; ++k) {
                const std::string before = displayShown();
                at = (at + step) % n;
                const std::string& row = rows[static_cast<size_t>(at)];
                SCOPED_TRACE(row + " picked over " + before);
                ASSERT_NE(before, displayOf(row));
                if (byList) {
                    ASSERT_FALSE(openModeList(*led(module)).empty());
                    ASSERT_NO_FATAL_FAILURE(tapWithinTheTurn(row));
                } else {
                    ASSERT_NO_FATAL_FAILURE(tapWithinTheTurn("MODE"));
                }
                // A key of the pad acts in the turn after its release: the
                // turns run one by one until the page shows the mode picked,
                // and the kill comes in the turn that changed it.
                for (int turn = 0; turn < 3 && displayShown() != displayOf(row); ++turn) host->runPending();
                ASSERT_EQ(displayShown(), displayOf(row)) << "the pick changed nothing";
                restart(true);
                open(module);
                ASSERT_EQ(displayShown(), displayOf(row));
                ++picks;
            }
        }
        EXPECT_EQ(picks, n * (n - 1));
    }
}
