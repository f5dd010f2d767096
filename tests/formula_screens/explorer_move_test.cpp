// "Move" on a list item opens the book explorer over the whole window; any
// book can be browsed, and "Back" returns to the list as it was.
#include <gtest/gtest.h>

#include "explorer/path_bar.h"
#include "explorer/tree_view.h"
#include "explorer/tree_view_controller.h"
#include "formula_list_fixture.h"
#include "foundation/notification_center.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "store/book_rewriters.h"
#include "source_reader.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/table_view_cell.h"

namespace {

// Drives the book explorer from the formula list through the real window: a move is set up in the
// shared module state, a notification opens the explorer, and taps on its rows lead to a
// destination or back. Leaving it by "Back", Escape or a completed move must remove its view and
// set the pending move to -1. The tests then compare the list's rows, the item tree and the book's
// keys, in some cases again after a relaunch. The state must be complete before the notification
// is posted, and settle() must run before results are read.
class ExplorerFromTheList : public FormulaListTest {
protected:
    // Needs an explorer on screen, since it is dereferenced unchecked. Tests keep the returned
    // pointer so that they can still ask the view for its window after the explorer has closed.
    std::shared_ptr<ui::View> presentedView() const { return controller->explorer()->view(); }
    // Gives null both when nothing is presented and when what is presented is not a tree view
    // controller, so tests can use it to check that the explorer is open.
    TreeView* shownExplorer() const {
        auto* presented = dynamic_cast<TreeViewController*>(controller->explorer());
        return presented ? presented->treeView() : nullptr;
    }
    // What the list's "Move" does: the item chosen, its row, a move
    // pending, and the explorer asked for.
    void moveRow(const std::string& book, const std::string& trace, const std::string& name,
                 std::uint32_t type = kFormulaNodeCategory) {
        FormulaModuleState& state = formulaModuleState();
        // rowOf gives -1 for a name that is not listed, so the list must already show the item.
        state.m_nActionRow = rowOf(name);
        list().rebuildLegacyRows();
        // Starts from an empty record so that nothing from an earlier move in the same test is
        // carried over.
        state.m_SelectedItemInfo = FORMULA_NODE_INFO{};
        state.m_SelectedItemInfo.m_NodeInfo.m_uiNodeType = type;
        // The level is the number of slashes in the trace: "/Geometry/" gives 2 and
        // "/Geometry/Circle/" gives 3. Slashes in the item's own name do not count.
        state.m_SelectedItemInfo.m_NodeInfo.m_nLevelNode =
            static_cast<std::int32_t>(std::count(trace.begin(), trace.end(), '/'));
        CopyTextToField(state.m_SelectedItemInfo.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
        CopyTextToField(state.m_SelectedItemInfo.m_NodeInfo.m_szTrace, kTraceSize, trace);
        CopyTextToField(state.m_SelectedItemInfo.m_szBook, kBookNameSize, book);
        // Only a formula is looked up in its book; a category is described by its name and trace
        // alone.
        if (type != kFormulaNodeCategory) LocateBookRecord(state.m_SelectedItemInfo);
        // 0 marks a move as pending, and -1 is the value the tests expect once it is over. It is
        // set before the post because the explorer opens in response to that notification.
        state.m_nPendingMove = 0;
        foundation::NotificationCenter::defaultCenter().post("openExplorer", &list());
        settle();
    }
    // Fatal checks in here leave only this helper, not the test that called it, so a row that was
    // not found shows up as a failure here and the test runs on.
    void tapExplorerRow(const std::string& name) {
        TreeView* view = shownExplorer();
        ASSERT_NE(view, nullptr);
        int row = -1;
        // The search runs to the end, so if two rows had the same name the last would be tapped.
        for (std::size_t i = 0; i < view->rows().size(); ++i)
            if (view->rows()[i].m_szItemName == name) row = static_cast<int>(i);
        ASSERT_GE(row, 0) << name;
        view->table()->layoutIfNeeded();
        // The row may lie outside the visible part of the table. It is scrolled in without
        // animation and laid out again, so that its cell exists at its final position when the tap
        // arrives.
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
    // Taken before the explorer opens, to prove at the end that browsing changed neither the list
    // nor the stored book.
    const auto mathBefore = BookKeys("Math");
    moveRow("Math", "/Geometry/", "Square");
    TreeView* view = shownExplorer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame(), ui::Rect(0, 0, 320, 480));
    EXPECT_EQ(view->rows().size(), 8u);
    // Opening the explorer does not use up the pending move; it stays until the explorer closes.
    EXPECT_EQ(formulaModuleState().m_nPendingMove, 0);

    // A second request while it shows is ignored.
    foundation::NotificationCenter::defaultCenter().post("openExplorer", nullptr);
    // The same pointer as before shows that no second explorer replaced the first.
    EXPECT_EQ(shownExplorer(), view);

    tapExplorerRow("Optics");
    EXPECT_STREQ(view->pathBar()->getBook(), "Optics");
    // ".." leads from inside Optics back to the list of books, where Math can be chosen.
    tapExplorerRow("..");
    tapExplorerRow("Math");
    tapExplorerRow("Geometry");
    // The path holds only the categories; the book is kept apart from it, in the path bar.
    EXPECT_EQ(formulaModuleState().PathBarNodes, (std::vector<std::string>{"Geometry"}));

    // Another explorer's closing is not this one's.
    foundation::NotificationCenter::defaultCenter().post(kExplorerBackToMain, nullptr);
    EXPECT_EQ(shownExplorer(), view);

    // The bar item is turned into its view so that the tap goes through the host like a user's,
    // and the shared pointer keeps that view alive meanwhile.
    std::shared_ptr<ui::View> back = view->backItem()->viewForBar(ui::BarStyle::Default, std::nullopt, true);
    // Fetched before the tap, because afterwards explorer() is null and the view could no longer
    // be reached.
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
    // The explorer is inside Optics at this point, so the key must close it outright and not just
    // go up one level.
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
    // Read before the move, because its old path no longer leads to it afterwards.
    const auto original = ItemAt("Math/Geometry/Circle/Circumference");
    ASSERT_TRUE(original.has_value());
    // The type matters here: for a formula, moveRow also locates its record in the book.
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
    // Circle is still the list on show and its other formula is still there, so the list was
    // refreshed without leaving the category or losing a neighbour.
    EXPECT_NE(rowOf("Area"), -1);
    writeSnapshot("explorer-source-after-move");
    // Up from Circle to Geometry, then down into Square, which shows the destination through the
    // list itself.
    tapView(*list().upButton());
    browse({"Square"});
    EXPECT_NE(rowOf("Circumference"), -1);
    writeSnapshot("explorer-destination-after-move");

    // A new run finds it at its new place, with its identity.
    const auto before = ItemAt("Math/Geometry/Square/Circumference");
    // The identity is compared with the original before the relaunch and with this copy after it,
    // which tells a fault in the move from one in saving or loading.
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->formulaUUID(), original->formulaUUID());
    relaunch();
    showList();
    const auto after = ItemAt("Math/Geometry/Square/Circumference");
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->formulaUUID(), before->formulaUUID());
    EXPECT_FALSE(ItemAt("Math/Geometry/Circle/Circumference").has_value());
    const auto keys = BookKeys("Math");
    // A key is the trace, a bar and the name. Both the item tree and the keys are checked, at the
    // new place and at the old one, so a formula that was copied instead of moved would fail.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "/Geometry/Square/|Circumference"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "/Geometry/Circle/|Circumference"), keys.end());
}

TEST_F(ExplorerFromTheList, AMoveFromTheSearchOverAllBooksGoesThroughTheItemSheet) {
    showList();
    // No moveRow here: the search result and the item sheet have to fill in the pending move
    // themselves, with a source that is not the category being browsed.
    list().onSearch("Circumference");
    settle();
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"Circumference"}));
    const auto original = ItemAt("Math/Geometry/Circle/Circumference");
    ASSERT_TRUE(original.has_value());
    tapIcon(0);
    ui::ActionSheet* sheet = ui::ActionSheet::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    int move = -1;
    // The button is found by its title, so the test does not depend on the order of the sheet.
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == "Move") move = i;
    ASSERT_GE(move, 0);
    sheet->pressButtonAtIndex(move);
    settle();
    ASSERT_NE(shownExplorer(), nullptr);
    // Choosing straight after entering the book puts the formula at the book's top level, which is
    // why the path expected below is empty.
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
    // The search list still shows the formula, once, although it now lies in another book.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Circumference"}));
}

// A book saved before names refused "/" holds a formula named with one:
// the square's "Area" is "Square area/size" there. Such a formula moves like
// any other, keeping its name, its identity and its form, since only a
// category's name ever becomes part of a trace.
class MovingANameWithASlash : public ExplorerFromTheList {
protected:
    static constexpr const char* kOldName = "Square area/size";
    // Renames the formula in the source tree itself. Nothing is put back into the tree, so this
    // relies on the dictionaries returned by childNamed sharing their contents with it.
    void shapeLibrary(FormulaSource& source) override {
        auto area = childNamed(childNamed(childNamed(source.root, "Math"), "Geometry"), "Square");
        // One check covers the whole chain, since a missing step passes on as an empty value.
        ASSERT_TRUE(area.has_value());
        area = childNamed(*area, "Area");
        ASSERT_TRUE(area.has_value());
        area->setFormulaName(kOldName);
    }
    // Finds a child by its exact name, where a path such as the one ItemAt takes would confuse the
    // slash in the name with a separator. It accepts an empty parent so that calls can be nested,
    // and treats an item without children as an empty list.
    static std::optional<QMFormulaDictionary> childNamed(std::optional<QMFormulaDictionary> parent,
                                                         const std::string& name) {
        if (!parent) return std::nullopt;
        for (const auto& v : parent->formulaChildArray().value_or(foundation::Array()))
            if (auto child = FormulaItemFromValue(v); child && child->formulaName() == name) return child;
        return std::nullopt;
    }
    void choose() {
        TreeView* view = shownExplorer();
        ASSERT_NE(view, nullptr);
        std::shared_ptr<ui::View> button = view->chooseItem()->viewForBar(ui::BarStyle::Default, std::nullopt, true);
        ASSERT_TRUE(host->tap(button.get()));
        settle();
    }
};

TEST_F(MovingANameWithASlash, TheFormulaMovesWithItsNameIdentityAndFormAlsoAfterARelaunch) {
    showList();
    browse({"Math", "Geometry", "Square"});
    ASSERT_NE(rowOf(kOldName), -1);
    const auto original = childNamed(ItemAt("Math/Geometry/Square"), kOldName);
    ASSERT_TRUE(original.has_value());
    // The trace ends with the category, and the name with its slash travels in a field of its own,
    // so the level is still 3.
    moveRow("Math", "/Geometry/Square/", kOldName, kFormulaNodeCalculable);
    tapExplorerRow("Math");
    tapExplorerRow("Electricity");
    choose();
    // An alert would mean the move was refused. Its message is added as a failure that does not
    // stop the test, so the reason appears beside the checks that fail after it.
    if (ui::AlertView* alert = ui::AlertView::visibleAlert()) ADD_FAILURE() << "alert: " << alert->message();
    EXPECT_EQ(controller->explorer(), nullptr);
    EXPECT_EQ(rowOf(kOldName), -1);

    // Takes the same place in two forms: the trace as it stands in the keys, and the path to the
    // category in the item tree. It also checks that the old place is empty, and it is run before
    // and after the relaunch.
    auto expectAtItsNewPlace = [&](const std::string& book, const std::string& trace, const std::string& category) {
        const auto moved = childNamed(ItemAt(category), kOldName);
        ASSERT_TRUE(moved.has_value()) << category;
        EXPECT_EQ(moved->formulaUUID(), original->formulaUUID());
        // The form as the fixture wrote it: A = s^2 over A and s.
        EXPECT_EQ(moved->formulaMimeForForm(0), "A = s^2");
        EXPECT_EQ(moved->formulaParameterArrayForForm(0).value_or(foundation::Array()).size(), 2u);
        EXPECT_FALSE(childNamed(ItemAt("Math/Geometry/Square"), kOldName).has_value());
        const auto keys = BookKeys(book);
        EXPECT_NE(std::find(keys.begin(), keys.end(), trace + "|" + kOldName), keys.end()) << category;
        EXPECT_EQ(std::find(keys.begin(), keys.end(), std::string("/Geometry/Square/|") + kOldName), keys.end());
    };
    expectAtItsNewPlace("Math", "/Electricity/", "Math/Electricity");
    relaunch();
    showList();
    expectAtItsNewPlace("Math", "/Electricity/", "Math/Electricity");

    // And on into another book, from where it now is.
    browse({"Math", "Electricity"});
    ASSERT_NE(rowOf(kOldName), -1);
    // The source is now the first move's destination, so this one works only if the record there
    // was written under the right trace.
    moveRow("Math", "/Electricity/", kOldName, kFormulaNodeCalculable);
    tapExplorerRow("Optics");
    choose();
    if (ui::AlertView* alert = ui::AlertView::visibleAlert()) ADD_FAILURE() << "alert: " << alert->message();
    const auto inOptics = childNamed(ItemAt("Optics"), kOldName);
    ASSERT_TRUE(inOptics.has_value());
    EXPECT_EQ(inOptics->formulaUUID(), original->formulaUUID());
    const auto opticsKeys = BookKeys("Optics");
    // At a book's top level the trace is a single slash, so the key is "/|Square area/size", where
    // only the slash before the bar belongs to the trace.
    EXPECT_NE(std::find(opticsKeys.begin(), opticsKeys.end(), std::string("/|") + kOldName), opticsKeys.end());
    EXPECT_FALSE(childNamed(ItemAt("Math/Electricity"), kOldName).has_value());
}

}  // namespace
