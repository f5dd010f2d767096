// Every caption of the module's pages fits in German and English at both
// phone heights: no label, segment or tab title ends in an ellipsis. The
// pictures go to $ZORVEX_SNAPSHOT_DIR for a person to look at.
#include <string>
#include <tuple>
#include <vector>

#include "date_test_support.h"
#include "datecalc/date_timer_engine.h"
#include "graphics/text_metrics.h"
#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "ui/label.h"
#include "ui/segmented_control.h"
#include "ui/tab_bar_controller.h"
#include "ui/window.h"

namespace {

// The single ellipsis character, not three dots. A layout that cuts a text is recognised by
// finding it in a drawn line.
constexpr const char* kEllipsis = "\u2026";

// The texts of `view` and below that are drawn cut.
void CollectCutTexts(const ui::View& view, std::vector<std::string>& cut) {
    // A hidden view ends the walk for its whole subtree, so captions below it are not checked even
    // if they are not hidden themselves.
    if (view.isHidden()) return;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty()) {
        // The lines are those of the finished layout, so an ellipsis here that the label's own
        // text lacks was put in by cutting. A caption that contains one itself is not reported. A
        // label is added once per cut line.
        for (const auto& line : label->displayLayout().block.lines)
            if (line.find(kEllipsis) != std::string::npos && label->text().find(kEllipsis) == std::string::npos)
                cut.push_back(label->text());
    }
    // Segments are judged by measuring, since the control is asked for titles and rectangles and
    // not for drawn lines. The font size depends on the style: 12 for Bar, 13 for the rest.
    if (const auto* segments = dynamic_cast<const ui::SegmentedControl*>(&view)) {
        const ui::Font font = ui::Font::boldSystem(segments->style() == ui::SegmentedControlStyle::Bar ? 12 : 13);
        const auto rects = segments->segmentRects();
        for (int i = 0; i < segments->numberOfSegments() && i < static_cast<int>(rects.size()); ++i) {
            const std::string title = segments->titleForSegment(i);
            // Eight points of the segment's width are kept free. In a segment 80 wide a title of
            // 72 still passes and one of 72.5 is reported.
            if (gfx::defaultTextMetrics().measureLine(title, font).width > rects[static_cast<size_t>(i)].width() - 8)
                cut.push_back(title);
        }
    }
    for (const auto& child : view.subviews()) CollectCutTexts(*child, cut);
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const auto& t : texts) all += "\"" + t + "\" ";
    return all;
}

// Each parameter pair is a test of its own with a new fixture, so the language and files of one
// run do not reach the next through the module's state.
class CaptionsTest : public DateModuleTest,
                     public ::testing::WithParamInterface<std::tuple<ui::ScreenHeight, const char*>> {};

TEST_P(CaptionsTest, NoCaptionOfAnyTabIsCut) {
    const auto [height, language] = GetParam();
    // SetUp() has loaded English already. The language under test replaces it before start()
    // creates the controller.
    LanguageManager::shared().loadLanguage(ResourcePath + "/languages/" + language + ".plist");
    // One event 41 days and 3 seconds after the clock's start gives the counters tab a row to
    // draw. The file has to exist before start().
    writeEvents(kCounterModeDown, foundation::Array{event("Summer holidays", foundation::Date{kNow + 86400 * 41 + 3})});
    start(height);
    const std::string suffix = std::string("-") + language + (height == ui::ScreenHeight::Phone568 ? "-568" : "-480");
    const struct {
        int tab;
        const char* name;
    } tabs[] = {{ZRDateCalculatorController::kTabDifference, "difference"},
                {ZRDateCalculatorController::kTabAddSubtract, "add-subtract"},
                {ZRDateCalculatorController::kTabCounters, "counters"},
                {ZRDateCalculatorController::kTabWorldClock, "world-clock"},
                {ZRDateCalculatorController::kTabMore, "more"}};
    // Tab titles: drawn in bold 10 point across a fifth of the bar, 1 point in from each side.
    const double tabWidth = host->window().bounds().width() / 5 - 2;
    // Tab titles are measured from the tab bar items, apart from the walk below. A window 320 wide
    // would leave each title 320 / 5 - 2 = 62 points.
    for (const auto& vc : controller->tabBarController()->viewControllers()) {
        const std::string title = vc->tabBarItem().title();
        EXPECT_LE(gfx::defaultTextMetrics().measureLine(title, ui::Font::boldSystem(10)).width, tabWidth)
            << language << " tab " << title;
    }
    for (const auto& t : tabs) {
        selectTab(t.tab);
        run(0.6);
        // A new list for each tab, so that a failure names only the texts found while that tab was
        // selected.
        std::vector<std::string> cut;
        CollectCutTexts(host->window(), cut);
        EXPECT_TRUE(cut.empty()) << language << " " << t.name << ": " << Joined(cut);
        snapshot(std::string("date-captions-") + t.name + suffix);
    }
}

// Two heights by two languages make four runs. The language word is also the name of the plist
// that is loaded and part of the picture's file name.
INSTANTIATE_TEST_SUITE_P(HeightsAndLanguages, CaptionsTest,
                         ::testing::Combine(::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                                            ::testing::Values("German", "English")));

}  // namespace
