// Pictures of the formula list, its sheets and the editor pages, at both
// phone heights, for a person to look at.
#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "formula_list_fixture.h"
#include "library/module_state.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"

namespace {

// Pairs a phone height with the ending of its picture names, so that the two passes of a test do
// not overwrite each other's files.
struct Screen {
    ui::ScreenHeight height;
    const char* suffix;
};
constexpr Screen kScreens[] = {{ui::ScreenHeight::Phone480, "480"}, {ui::ScreenHeight::Phone568, "568"}};

class FormulaListSnapshot : public FormulaListTest {
protected:
    // Run at the top of each pass, so both heights go through the same relaunch, host and list
    // set-up before the first picture.
    void start(const Screen& s) {
        relaunch();
        startHost(s.height, 2);
        showList();
    }
    // A failed ASSERT can leave a test with an alert or sheet still up. Both are found through
    // static lookups and not through the fixture, so they are closed here before the base class
    // tears down. The loops go on until none is visible, in case closing one brings up another.
    void TearDown() override {
        while (ui::AlertView* alert = ui::AlertView::visibleAlert()) alert->pressButtonAtIndex(0);
        while (ui::ActionSheet* sheet = ui::ActionSheet::visibleSheet()) sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
        FormulaListTest::TearDown();
    }
};

}  // namespace

TEST_F(FormulaListSnapshot, BooksCategorySearchAndSheets) {
    for (const Screen& s : kScreens) {
        start(s);
        writeSnapshot(std::string("list-books-") + s.suffix);
        browse({"Math", "Geometry"});
        writeSnapshot(std::string("list-category-") + s.suffix);
        list().onUp();
        ASSERT_TRUE(list().searchBar()->becomeFirstResponder());
        host->typeText("ohm");
        host->pressKey(ui::Key::Return);
        settle();
        // The search must give exactly two hits before the icon of row 0 is tapped; otherwise the
        // pictures that follow would show something else.
        ASSERT_EQ(rowNames().size(), 2u);
        writeSnapshot(std::string("list-search-") + s.suffix);
        tapIcon(0);
        ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
        writeSnapshot(std::string("list-item-sheet-") + s.suffix);
        // Button 2 of the item sheet leads to the removal question, which is an action sheet too,
        // so the same lookup finds it once the screen has settled.
        ui::ActionSheet::visibleSheet()->pressButtonAtIndex(2);
        settle();
        writeSnapshot(std::string("list-remove-question-") + s.suffix);
        ui::ActionSheet::visibleSheet()->pressButtonAtIndex(1);
        settle();
    }
}

TEST_F(FormulaListSnapshot, TheEditorPagesAndTheFailureAlert) {
    for (const Screen& s : kScreens) {
        start(s);
        browse({"Math", "Geometry"});
        // In this test the rows are rebuilt before each call that takes a row index, so that the
        // index from rowOf fits the listing now shown.
        list().rebuildLegacyRows();
        ASSERT_TRUE(list().editFormulaWithIndex(rowOf("Circle")));
        settle();
        writeSnapshot(std::string("edit-category-") + s.suffix);
        list().closeEditorPage();
        browse({"Circle"});
        list().rebuildLegacyRows();
        ASSERT_TRUE(list().editFormulaWithIndex(rowOf("Area")));
        settle();
        writeSnapshot(std::string("edit-formula-") + s.suffix);
        list().closeEditorPage();
        settle();
        list().rebuildLegacyRows();
        // Makes the rename that completes an atomic write report failure, so the removal cannot be
        // stored and has to raise its alert.
        foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
        EXPECT_EQ(list().removeFormulaWithIndex(rowOf("Area")), RemoveOutcome::Failed);
        // The hook stays in force until it is replaced, so it is taken out at once. The check
        // above is an EXPECT and not an ASSERT, so this line is reached even when the outcome is
        // wrong.
        foundation::setAtomicRenameForTesting({});
        settle();
        writeSnapshot(std::string("remove-failed-") + s.suffix);
        ui::AlertView::visibleAlert()->pressButtonAtIndex(0);
        settle();
    }
}

TEST_F(FormulaListSnapshot, TheMovePageAndTheNewFormulaPage) {
    for (const Screen& s : kScreens) {
        start(s);
        browse({"Math", "Geometry", "Circle"});
        tapIcon(rowOf("Area"));
        ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
        // Button 1 of the item sheet opens the move page, which the module's controller keeps as
        // its explorer.
        ui::ActionSheet::visibleSheet()->pressButtonAtIndex(1);
        settle();
        ASSERT_NE(controller->explorer(), nullptr);
        writeSnapshot(std::string("move-page-") + s.suffix);
        // The move page has to be left first, as the add button tapped next belongs to the list
        // beneath it.
        controller->explorerBackToMain();
        settle();
        tapView(*list().addButton());
        writeSnapshot(std::string("new-formula-") + s.suffix);
        list().closeEditorPage();
        settle();
    }
}
