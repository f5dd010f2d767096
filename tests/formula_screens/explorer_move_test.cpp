// "Move" on a list item opens the book explorer over the whole window; any
// book can be browsed, and "Back" returns to the list as it was.
#include <gtest/gtest.h>

#include "explorer/path_bar.h"
#include "explorer/tree_view.h"
#include "explorer/tree_view_controller.h"
#include "formula_list_fixture.h"
#include "foundation/notification_center.h"
#include "library/module_state.h"
#include "store/book_rewriters.h"
#include "ui/action_sheet.h"
#include "ui/bar_button_item.h"
#include "ui/table_view_cell.h"

namespace {

class ExplorerFromTheList : public FormulaListTest {
protected:
    std::shared_ptr<ui::View> presentedView() const { return controller->explorer()->view(); }
    TreeView* shownExplorer() const {
        auto* presented = dynamic_cast<TreeViewController*>(controller->explorer());
        return presented ? presented->treeView() : nullptr;
    }
    // What the list's "Move" does: the item chosen, its row, a move
    // pending, and the explorer asked for.
    void moveRow(const std::string& book, const std::string& trace, const std::string& name,
                 std::uint32_t type = kFormulaNodeCategory) {
        FormulaModuleState& state = formulaModuleState();
        state.m_nActionRow = rowOf(name);
        list().rebuildLegacyRows();
        state.m_SelectedItemInfo = FORMULA_NODE_INFO{};
        state.m_SelectedItemInfo.m_NodeInfo.m_uiNodeType = type;
        state.m_SelectedItemInfo.m_NodeInfo.m_nLevelNode =
            static_cast<std::int32_t>(std::count(trace.begin(), trace.end(), '/'));
        CopyTextToField(state.m_SelectedItemInfo.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
        CopyTextToField(state.m_SelectedItemInfo.m_NodeInfo.m_szTrace, kTraceSize, trace);
        CopyTextToField(state.m_SelectedItemInfo.m_szBook, kBookNameSize, book);
        if (type != kFormulaNodeCategory) LocateBookRecord(state.m_SelectedItemInfo);
        state.m_nPendingMove = 0;
        foundation::NotificationCenter::defaultCenter().post("openExplorer", &list());
        settle();
    }
    void tapExplorerRow(const std::string& name) {
        TreeView* view = shownExplorer();
        ASSERT_NE(view, nullptr);
        int row = -1;
        for (std::size_t i = 0; i < view->rows().size(); ++i)
            if (view->rows()[i].m_szItemName == name) row = static_cast<int>(i);
        ASSERT_GE(row, 0) << name;
        view->table()->layoutIfNeeded();
        view->table()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::None, false);
        view->table()->layoutIfNeeded();
        ASSERT_TRUE(host->tap(view->table()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))));
        settle();
    }
};

TEST_F(ExplorerFromTheList, MoveOpensTheExplorerAndBackReturnsWithTheListUnchanged) {
    showList();
    browse({"Math", "Geometry"});
    const std::vector<std::string> rowsBefore = rowNames();
    const auto mathBefore = BookKeys("Math");
    moveRow("Math", "/Geometry/", "Square");
    TreeView* view = shownExplorer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame(), ui::Rect(0, 0, 320, 480));
    EXPECT_EQ(view->rows().size(), 8u);
    EXPECT_EQ(formulaModuleState().m_nPendingMove, 0);

    // A second request while it shows is ignored.
    foundation::NotificationCenter::defaultCenter().post("openExplorer", nullptr);
    EXPECT_EQ(shownExplorer(), view);

    tapExplorerRow("Optics");
    EXPECT_STREQ(view->pathBar()->getBook(), "Optics");
    tapExplorerRow("..");
    tapExplorerRow("Math");
    tapExplorerRow("Geometry");
    EXPECT_EQ(formulaModuleState().PathBarNodes, (std::vector<std::string>{"Geometry"}));

    // Another explorer's closing is not this one's.
    foundation::NotificationCenter::defaultCenter().post(kExplorerBackToMain, nullptr);
    EXPECT_EQ(shownExplorer(), view);

    std::shared_ptr<ui::View> back = view->backItem()->viewForBar(ui::BarStyle::Default, std::nullopt, true);
    const std::shared_ptr<ui::View> shownView = presentedView();
    ASSERT_TRUE(host->tap(back.get()));
    settle();
    EXPECT_EQ(controller->explorer(), nullptr);
    EXPECT_EQ(shownView->window(), nullptr);
    EXPECT_EQ(formulaModuleState().m_nPendingMove, -1);
    EXPECT_EQ(rowNames(), rowsBefore);
    EXPECT_EQ(BookKeys("Math"), mathBefore);
}

// The computer's Escape key closes the explorer in front, as "Back" does,
// and nothing reaches the list behind it.
TEST_F(ExplorerFromTheList, EscapeLeavesTheExplorerAsBackDoes) {
    showList();
    browse({"Math", "Geometry"});
    const std::vector<std::string> rowsBefore = rowNames();
    const auto mathBefore = BookKeys("Math");
    moveRow("Math", "/Geometry/", "Square");
    ASSERT_NE(shownExplorer(), nullptr);
    tapExplorerRow("Optics");
    const std::shared_ptr<ui::View> shownView = presentedView();
    host->pressKey(ui::Key::Escape);
    settle();
    EXPECT_EQ(controller->explorer(), nullptr);
    EXPECT_EQ(shownView->window(), nullptr);
    EXPECT_EQ(formulaModuleState().m_nPendingMove, -1);
    EXPECT_EQ(rowNames(), rowsBefore);
    EXPECT_EQ(BookKeys("Math"), mathBefore);
}

TEST_F(ExplorerFromTheList, AMovedFormulaLeavesItsListAndShowsAtItsDestinationAlsoAfterARelaunch) {
    showList();
    browse({"Math", "Geometry", "Circle"});
    const auto original = ItemAt("Math/Geometry/Circle/Circumference");
    ASSERT_TRUE(original.has_value());
    moveRow("Math", "/Geometry/Circle/", "Circumference", kFormulaNodeCalculable);
    TreeView* view = shownExplorer();
    ASSERT_NE(view, nullptr);
    tapExplorerRow("Math");
    tapExplorerRow("Geometry");
    tapExplorerRow("Square");
    std::shared_ptr<ui::View> choose = view->chooseItem()->viewForBar(ui::BarStyle::Default, std::nullopt, true);
    const std::shared_ptr<ui::View> shownView = presentedView();
    ASSERT_TRUE(host->tap(choose.get()));
    settle();
    EXPECT_EQ(controller->explorer(), nullptr);
    EXPECT_EQ(shownView->window(), nullptr);
    EXPECT_EQ(formulaModuleState().m_nPendingMove, -1);
    EXPECT_EQ(rowOf("Circumference"), -1);
    EXPECT_NE(rowOf("Area"), -1);
    writeSnapshot("explorer-source-after-move");
    tapView(*list().upButton());
    browse({"Square"});
    EXPECT_NE(rowOf("Circumference"), -1);
    writeSnapshot("explorer-destination-after-move");

    // A new run finds it at its new place, with its identity.
    const auto before = ItemAt("Math/Geometry/Square/Circumference");
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->formulaUUID(), original->formulaUUID());
    relaunch();
    showList();
    const auto after = ItemAt("Math/Geometry/Square/Circumference");
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->formulaUUID(), before->formulaUUID());
    EXPECT_FALSE(ItemAt("Math/Geometry/Circle/Circumference").has_value());
    const auto keys = BookKeys("Math");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "/Geometry/Square/|Circumference"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "/Geometry/Circle/|Circumference"), keys.end());
}

TEST_F(ExplorerFromTheList, AMoveFromTheSearchOverAllBooksGoesThroughTheItemSheet) {
    showList();
    list().onSearch("Circumference");
    settle();
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"Circumference"}));
    const auto original = ItemAt("Math/Geometry/Circle/Circumference");
    ASSERT_TRUE(original.has_value());
    tapIcon(0);
    ui::ActionSheet* sheet = ui::ActionSheet::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    int move = -1;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == "Move") move = i;
    ASSERT_GE(move, 0);
    sheet->pressButtonAtIndex(move);
    settle();
    ASSERT_NE(shownExplorer(), nullptr);
    tapExplorerRow("Optics");
    TreeView* view = shownExplorer();
    std::shared_ptr<ui::View> choose = view->chooseItem()->viewForBar(ui::BarStyle::Default, std::nullopt, true);
    ASSERT_TRUE(host->tap(choose.get()));
    settle();
    EXPECT_EQ(controller->explorer(), nullptr);
    // The result names the destination; the item keeps its identity there.
    const BookSearchResult& result = formulaModuleState().m_vecSearchResults.at(0);
    EXPECT_EQ(result.m_strBook, "Optics");
    EXPECT_TRUE(result.m_vecPath.empty());
    const auto moved = ItemAt("Optics/Circumference");
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->formulaUUID(), original->formulaUUID());
    EXPECT_FALSE(ItemAt("Math/Geometry/Circle/Circumference").has_value());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Circumference"}));
}

}  // namespace
