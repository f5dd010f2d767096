// Things a user found cut or covered on the graph and equation solver pages,
// in English and German on both screen heights: what the plot draws under its
// error banner, the row numbers beside two-digit rows, and a polynomial wider
// than its area. Each page is reached and typed into as a user does (one key
// event a character), and what the screen shows is read: the texts each view
// drew, the frames of what the dump lists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app_test_support.h"
#include "equation/equation_solver_controller.h"
#include "graph/draw_graph_view.h"
#include "graph/graph_controller.h"
#include "graphics/image.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"
#include "ui/table_view.h"

namespace {

class CutAndCoveredAppTest : public AppTest,
                             public ::testing::WithParamInterface<std::tuple<const char*, ui::ScreenHeight>> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        screen = std::get<1>(GetParam());
        useRecordingControllers = false;
    }
    // The one module on, in the chosen language as a user who chose it
    // earlier has it.
    void startOn(int module) {
        writeOrder({{module, true}});
        ResetSettingsForTesting();
        LoadSettings();
        SettingsDictionary->set(kSetting_Language, std::get<0>(GetParam()));
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        launch();
        pager().displayModule(module);
        settle();
    }
    std::string variantName() const {
        return std::string(std::get<0>(GetParam())) +
               (std::get<1>(GetParam()) == ui::ScreenHeight::Phone480 ? "-480" : "-568");
    }
    // One key event a character, as the window host delivers typing.
    void typeEachCharacter(const std::string& text) {
        for (char c : text) host->typeText(std::string(1, c));
        host->advance(0.05);
    }
    static ui::Rect onScreen(const ui::View& view, const ui::Rect& rect) { return view.convertRect(rect, nullptr); }
};

std::string cutAndCoveredVariantName(
    const ::testing::TestParamInfo<std::tuple<const char*, ui::ScreenHeight>>& info) {
    return std::string(std::get<0>(info.param)) +
           (std::get<1>(info.param) == ui::ScreenHeight::Phone480 ? "480" : "568");
}

// A function that cannot be read puts a red banner across the plot's top;
// no tick label may lie under it (it showed through, "+20" over the words).
TEST_P(CutAndCoveredAppTest, GraphTickLabelsStayOffTheErrorBanner) {
    startOn(kModuleGraph);
    ZRGraphController* graph = pager().graphController();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(host->tap(graph->input(0)));
    typeEachCharacter("x)");  // a bracket that closes nothing
    ui::DrawnTextLog drawn;
    host->pressKey(ui::Key::Return);  // the graph key
    host->advance(0.5);
    host->finishAnimations();
    settle();
    DrawGraphView* plot = graph->plotView();
    ASSERT_TRUE(plot != nullptr && plot->window() != nullptr);
    ui::Label* banner = plot->messageLabel();
    ASSERT_TRUE(banner != nullptr && !banner->isHidden());
    EXPECT_NE(dumpText().find(banner->text().substr(0, 10)), std::string::npos);
    host->snapshot();
    const ui::Rect bannerArea = banner->frame();  // in the plot's bounds
    int tickLabels = 0;
    for (const gfx::DrawnText& text : drawn.textsOf(*plot)) {
        if (text.asked.size() < 2 || (text.asked[0] != '+' && text.asked[0] != '-')) continue;
        ++tickLabels;
        EXPECT_FALSE(text.ink.intersects(bannerArea))
            << text.asked << " at " << text.ink.x() << "," << text.ink.y() << " under the banner at "
            << bannerArea.y() << ".." << bannerArea.maxY();
    }
    EXPECT_GT(tickLabels, 4);
    writeSnapshotFile("cut-covered-graph-banner-" + variantName() + ".png");
}

// Whether any dark pixel (ink) lies in the columns [left, right) and rows
// [top, bottom) of the picture, in points.
bool cutAndCoveredInkIn(const gfx::Image& picture, double left, double right, double top, double bottom) {
    const double k = picture.scale();
    for (int y = static_cast<int>(top * k); y < static_cast<int>(bottom * k); ++y)
        for (int x = static_cast<int>(left * k); x < static_cast<int>(right * k); ++x) {
            const uint32_t p = picture.pixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r + g + b < 3 * 140) return true;
        }
    return false;
}

// Two-digit row numbers ("10:", "11:") keep clear of what their row shows:
// a system of eleven equations typed row by row and solved; every row
// number drawn is followed by blank paper before its row's picture.
TEST_P(CutAndCoveredAppTest, EquationRowNumbersKeepClearOfTheirRows) {
    startOn(kModuleEquationSolver);
    ZREquationSolverController& page = *pager().equationSolverController();
    tapKeyCode(page.keyboard(), KeyCode::KeySelectEquation);
    ASSERT_EQ(page.input().equationType(), 1);
    // Row i: 3·X_i = i, so X_i = i/3 (by hand): results wide enough to take
    // a line each, so the results too are numbered up to 11.
    const int n = 11;
    for (int i = 1; i <= n; ++i) {
        std::string row;
        for (int k = 1; k <= n; ++k) row += (k == i ? "3 " : "0 ");
        row += std::to_string(i);
        typeEachCharacter(row);
        if (i < n) {
            ASSERT_TRUE(host->tap(page.addButton()));
            host->advance(0.2);
        }
    }
    host->pressKey(ui::Key::Return);
    host->advance(0.3);
    host->finishAnimations();
    ASSERT_EQ(page.input().results().size(), static_cast<size_t>(n));
    EXPECT_EQ(page.input().results()[10].rfind("X_{11}=", 0), 0u) << page.input().results()[10];

    // Every numbered row the table shows, as a finger scrolls it from the
    // results up to the rows typed and back down.
    std::set<std::string> twoDigitNumbersSeen;
    const auto checkShownNumbers = [&](const std::string& where) {
        ui::DrawnTextLog drawn;
        const gfx::Image shot = host->snapshot();
        std::vector<ui::Label*> numbers;
        std::vector<ui::View*> pending{&host->window()};
        while (!pending.empty()) {
            ui::View* v = pending.back();
            pending.pop_back();
            if (v->isHidden()) continue;
            if (auto* cell = dynamic_cast<UIMIMETableViewCell*>(v)) numbers.push_back(cell->orderLabel());
            for (const auto& sub : v->subviews()) pending.push_back(sub.get());
        }
        for (ui::Label* label : numbers) {
            for (const gfx::DrawnText& text : drawn.textsOf(*label)) {
                const ui::Rect ink = onScreen(*label, text.ink);
                // Under the status strip, the sticky section header or the pad:
                // not shown.
                if (ink.y() < 50 || ink.maxY() > page.addButton()->convertRect(page.addButton()->bounds(), nullptr).y())
                    continue;
                if (text.asked.size() > 2) twoDigitNumbersSeen.insert(text.asked);
                // As much paper as a one-digit number has before its row, at least.
                EXPECT_FALSE(cutAndCoveredInkIn(shot, ink.maxX() + 1, ink.maxX() + 7, ink.y(), ink.maxY()))
                    << where << ": \"" << text.asked << "\" touches its row's picture";
            }
        }
    };
    checkShownNumbers("results");
    for (int step = 0; step < 4; ++step) {
        host->drag({160, 60}, {160, 150}, 0.5);
        host->advance(1);
        host->finishAnimations();
        checkShownNumbers("rows, drag " + std::to_string(step + 1));
    }
    writeSnapshotFile("cut-covered-equation-rows-" + variantName() + ".png");
    for (int step = 0; step < 8; ++step) {
        host->drag({160, 150}, {160, 60}, 0.5);
        host->advance(1);
        host->finishAnimations();
        checkShownNumbers("results, drag " + std::to_string(step + 1));
    }
    writeSnapshotFile("cut-covered-equation-results-" + variantName() + ".png");
    EXPECT_TRUE(twoDigitNumbersSeen.count("10:") && twoDigitNumbersSeen.count("11:"));
}

// A polynomial wider than its area scrolls; a mark at the edge where it goes
// on says so, and moves to the other edge once it is scrolled to its end.
// The marks stand beside the area, never over the picture's lines.
TEST_P(CutAndCoveredAppTest, LongPolynomialShowsThatItGoesOn) {
    startOn(kModuleEquationSolver);
    ZREquationSolverController& page = *pager().equationSolverController();
    host->pressKey(ui::Key::Escape);  // the pad's clear
    // Short: it fits, and no mark shows.
    typeEachCharacter("1 -3 2");
    host->advance(0.3);
    const auto marks = [&] {
        int n = 0;
        size_t at = 0;
        const std::string dump = dumpText();
        // Shown ones only: the dump marks a hidden view "hidden" before its name.
        while ((at = dump.find(") \"\u2026\"", at)) != std::string::npos) ++n, ++at;
        return n;
    };
    EXPECT_EQ(marks(), 0);
    // Long: cut at the right edge, with a mark there saying it goes on.
    host->pressKey(ui::Key::Escape);
    typeEachCharacter("1.5 -22.25 333 -4444 55555 -666666 7777777");
    host->advance(0.3);
    ui::View* area = page.equationView()->superview();
    ASSERT_NE(area, nullptr);
    const ui::Rect shownArea = onScreen(*area, area->bounds());
    const ui::Rect picture = onScreen(*page.equationView(), page.equationView()->bounds());
    ASSERT_GT(picture.maxX(), shownArea.maxX() + 20) << "the equation fits: nothing to mark";
    ui::View* right = viewLabelled("\u2026");
    ASSERT_NE(right, nullptr) << dumpText();
    EXPECT_EQ(marks(), 1);
    const ui::Rect mark = onScreen(*right, right->bounds());
    EXPECT_GE(mark.x(), shownArea.maxX() - 1);
    EXPECT_LE(mark.maxX(), shownArea.maxX() + 30);
    writeSnapshotFile("cut-covered-long-polynomial-" + variantName() + ".png");
    // Dragged to its end: the mark moves to the left edge.
    for (int step = 0; step < 6; ++step) host->drag({280, shownArea.y() + 30}, {40, shownArea.y() + 30}, 0.3);
    host->advance(1);
    host->finishAnimations();
    ASSERT_EQ(marks(), 1) << dumpText().substr(0, 3000);
    ui::View* left = viewLabelled("\u2026");
    ASSERT_NE(left, nullptr);
    EXPECT_LE(onScreen(*left, left->bounds()).maxX(), shownArea.x() + 1);
    EXPECT_GE(onScreen(*left, left->bounds()).x(), shownArea.x() - 30);
    writeSnapshotFile("cut-covered-long-polynomial-end-" + variantName() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Variants, CutAndCoveredAppTest,
                         ::testing::Combine(::testing::Values("English", "German"),
                                            ::testing::Values(ui::ScreenHeight::Phone480,
                                                              ui::ScreenHeight::Phone568)),
                         cutAndCoveredVariantName);

}  // namespace
