// The new-formula wizard inside the application: opened by the list's "+",
// read in both orientations on both phone heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "editors/new_formula_view_controller.h"
#include "graphics/text_layout.h"
#include "keyboard/latex/latex_views.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"
#include "screen_checks.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "ui/label.h"
#include "ui/navigation_controller.h"
#include "ui/segmented_control.h"

namespace {

class FormulaWizardAppTest : public FormulaAppTest {
protected:
    FormulaViewController& list() { return *pager().formulaController()->formulaViewController(); }
    NewFormulaViewController* openWizard() {
        pager().displayModule(kModuleFormula);
        settle();
        host->finishAnimations();
        EXPECT_TRUE(host->tap(list().addButton()));
        host->finishAnimations();
        host->advance(0.3);
        ui::NavigationController* page = list().editorPage();
        if (!page || page->viewControllers().empty()) return nullptr;
        return dynamic_cast<NewFormulaViewController*>(page->viewControllers().front().get());
    }
    ui::Rect inWindow(ui::View& view) { return view.convertRect(view.bounds(), nullptr); }
};

// Turned, each step takes the whole width with its 320-point page in the
// middle, so one step shows at a time; the steps scroll up until the type
// control clears the page dots. Widths by hand: (480 - 320) / 2 = 80 and
// (568 - 320) / 2 = 124.
TEST_F(FormulaWizardAppTest, TurnedOneStepShowsAtATimeAndThePageDotsLeaveTheTypeControlFree) {
    struct Case {
        ui::ScreenHeight screen;
        double width;
        double pageLeft;
        const char* name;
    };
    for (const Case& c : {Case{ui::ScreenHeight::Phone480, 480, 80, "480"}, Case{ui::ScreenHeight::Phone568, 568, 124, "568"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        screen = c.screen;
        launch();
        NewFormulaViewController* wizard = openWizard();
        ASSERT_NE(wizard, nullptr);
        host->rotate(ui::InterfaceOrientation::Landscape);
        host->finishAnimations();
        host->advance(0.3);
        ui::ScrollView& pages = *wizard->m_pScrollView();
        EXPECT_EQ(pages.bounds().width(), c.width);
        EXPECT_EQ(wizard->m_pForm1()->frame().x(), c.pageLeft);
        EXPECT_EQ(wizard->m_pForm2()->frame().x(), c.width + c.pageLeft);
        EXPECT_EQ(wizard->m_pForm3()->frame().x(), 2 * c.width + c.pageLeft);
        // The dots span the screen; nothing of the second step is in view.
        EXPECT_EQ(inWindow(*wizard->m_pPageCtrl()).width(), c.width);
        EXPECT_FALSE(inWindow(*wizard->m_pForm2()).intersects(inWindow(pages)));

        // Dragged up by its left margin (clear of the text boxes), the step
        // shows its type control whole, above the dots.
        const ui::Rect shown = inWindow(pages);
        const double margin = c.pageLeft + 2;
        host->drag({margin, shown.y() + 200}, {margin, shown.y() + 10}, 0.3, 18);
        host->finishAnimations();
        host->advance(1);
        ui::SegmentedControl* type = nullptr;
        for (const auto& sub : wizard->m_pForm1()->subviews())
            if (auto* segments = dynamic_cast<ui::SegmentedControl*>(sub.get())) type = segments;
        ASSERT_NE(type, nullptr);
        const ui::Rect typeBox = inWindow(*type);
        EXPECT_FALSE(typeBox.intersects(inWindow(*wizard->m_pPageCtrl())));
        EXPECT_GE(typeBox.y(), shown.y());
        EXPECT_LE(typeBox.maxX(), c.width);
        writeSnapshotFile(std::string("formula-wizard-landscape-") + c.name + ".png");

        // Turned back, the step fills the portrait screen again.
        host->rotate(ui::InterfaceOrientation::Portrait);
        host->finishAnimations();
        host->advance(0.3);
        EXPECT_EQ(wizard->m_pForm1()->frame().x(), 0);
        EXPECT_EQ(wizard->m_pForm2()->frame().x(), 320);
        EXPECT_EQ(pages.contentOffset().y, 0);
    }
}

namespace {
ui::Label* findLabel(ui::View& root, const std::string& prefix) {
    for (const auto& sub : root.subviews()) {
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->text().starts_with(prefix)) return label;
        if (ui::Label* found = findLabel(*sub, prefix)) return found;
    }
    return nullptr;
}
}  // namespace

// Each step's " Done " (waiting, disabled, on the bar) and step 3's note are
// small text: WCAG 2 asks 4.5:1 of them against what is behind their letters.
// They read at 3.3:1 (a faded white title on the glossy blue face) and 3.2:1
// (full red on the grey paper).
TEST_F(FormulaWizardAppTest, StepsDoneAndStepThreesNoteReadAtSmallTextContrast) {
    constexpr double kSmallTextContrast = 4.5;
    launch();
    NewFormulaViewController* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    ui::NavigationController& nav = *list().editorPage();
    auto measure = [&](ui::Label& label) {
        const gfx::Image frame = host->snapshot();
        const ui::Rect text = label.displayLayout().textRect;
        return tour::InkContrast(frame, label.convertRect(text, nullptr));
    };
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        ui::ScrollView& pages = *wizard->m_pScrollView();
        pages.setContentOffset(ui::Point{step * pages.bounds().width(), 0}, false);
        settle();
        ui::Label* done = findLabel(nav.navigationBar(), " Done ");
        ASSERT_NE(done, nullptr);
        EXPECT_GE(measure(*done), kSmallTextContrast);
    }
    ui::Label* note = findLabel(*wizard->m_pForm3(), "Note:");
    ASSERT_NE(note, nullptr);
    EXPECT_GE(measure(*note), kSmallTextContrast);
    writeSnapshotFile("formula-wizard-step3.png");
}

// The note of step 3 keeps "from 0 to 26." together, so the number never
// stands alone on a line.
TEST_F(FormulaWizardAppTest, StepThreesNoteKeepsTheRangeOnOneLine) {
    launch();
    NewFormulaViewController* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    ui::Label* note = nullptr;
    for (const auto& sub : wizard->m_pForm3()->subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->text().starts_with("Note:")) note = label;
    ASSERT_NE(note, nullptr);
    const gfx::TextBlock block = gfx::layoutText(gfx::defaultTextMetrics(), note->text(), note->font(),
                                                 note->bounds().size, gfx::LineBreakMode::WordWrap);
    ASSERT_GE(block.lines.size(), 2u);
    bool found = false;
    for (const std::string& line : block.lines) {
        if (line.find("26.") == std::string::npos) continue;
        found = true;
        EXPECT_EQ(line.rfind("from", 0), 0u) << line;
    }
    EXPECT_TRUE(found);
    EXPECT_LE(block.size.height, note->bounds().size.height);
}

// A cheat sheet's TeX holds its snippets as quoted pieces; step 2's preview
// shows each snippet typeset on a line of its own inside the preview box,
// without the quotes.
TEST_F(FormulaWizardAppTest, StepTwoPreviewsACheatSheetsSnippetsOneUnderTheOther) {
    launch();
    NewFormulaViewController* wizard = openWizard();
    ASSERT_NE(wizard, nullptr);
    ui::SegmentedControl* type = nullptr;
    for (const auto& sub : wizard->m_pForm1()->subviews())
        if (auto* segments = dynamic_cast<ui::SegmentedControl*>(sub.get())) type = segments;
    ASSERT_NE(type, nullptr);
    const ui::Rect typeBox = inWindow(*type);
    host->tap({typeBox.x() + typeBox.width() * 5 / 6, typeBox.midY()});  // "Cheat sheet"
    host->advance(0.2);
    ASSERT_EQ(type->selectedSegmentIndex(), 2);
    host->drag({300, 200}, {20, 200}, 0.3, 18);
    host->finishAnimations();
    host->advance(1);
    Form2& step2 = *wizard->m_pForm2();
    ASSERT_TRUE(host->tap(step2.m_pTxtView()));
    host->typeText("\"a^2 + b^2 = c^2\" \"E = m c^2\" \"\\frac{1}{2} m v^2\"");
    host->advance(0.5);

    // Every typeset picture the page shows, in order from the top.
    std::vector<MIMEView*> shown;
    std::vector<ui::View*> pending{&step2};
    while (!pending.empty()) {
        ui::View* view = pending.back();
        pending.pop_back();
        if (view->isHidden()) continue;
        if (auto* picture = dynamic_cast<MIMEView*>(view)) shown.push_back(picture);
        for (const auto& sub : view->subviews()) pending.push_back(sub.get());
    }
    std::sort(shown.begin(), shown.end(), [&](MIMEView* a, MIMEView* b) { return inWindow(*a).y() < inWindow(*b).y(); });
    std::vector<std::string> texts;
    for (MIMEView* picture : shown) texts.push_back(picture->accessibilityValue());
    EXPECT_EQ(texts, (std::vector<std::string>{"a^2 + b^2 = c^2", "E = m c^2", "\\frac{1}{2} m v^2"}));
    // The preview box stands at (10, 170), 300 by 100, on the page.
    const ui::Rect box = step2.convertRect(ui::Rect(10, 170, 300, 100), nullptr);
    for (MIMEView* picture : shown) {
        SCOPED_TRACE(picture->accessibilityValue());
        const ui::Rect frame = inWindow(*picture);
        const ui::Point origin = picture->pictureOrigin();
        const ui::Rect drawn(frame.x() + origin.x, frame.y() + origin.y, picture->m_bmWidth(), picture->m_bmHeight());
        EXPECT_TRUE(box.contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
    }
    writeSnapshotFile("formula-wizard-cheat-sheet.png");
}

}  // namespace
