// Browsing the books as a user does: taps on the headless host, the delayed
// click run by the virtual clock.
#include <set>

#include "explorer/item_content_view.h"
#include "explorer/path_bar.h"
#include "explorer_test_support.h"
#include "library/module_state.h"
#include "tree/formula_tree.h"
#include "ui/table_view_cell.h"
#include "ui/toolbar.h"

namespace explorer_test {
namespace {

// Both the order and the spelling count: rowNames() is compared with this list element by element,
// and the first tap below addresses "Math" by its index, 3.
const std::vector<std::string> kBooks = {"Astrophysic", "Dynamics and Mechanics", "Electric Engineering", "Math",
                                         "Optics",      "Thermodynamics",         "Finance",              "User Define"};

using BrowseTest = ExplorerTest;

// The toolbar takes the top 45 points and the path bar the bottom 30, so the table gets what is
// left: 480 - 45 - 30 = 405 and 568 - 45 - 30 = 493. The bar starts where the table ends, at 45 +
// 405 = 450 or 45 + 493 = 538.
TEST_F(BrowseTest, LaysOutToolbarTableAndBarOverTheWholeScreen) {
    struct Case {
        ui::ScreenHeight height;
        ui::Rect table, bar;
    };
    for (const Case& c : {Case{ui::ScreenHeight::Phone480, {0, 45, 320, 405}, {0, 450, 320, 30}},
                          Case{ui::ScreenHeight::Phone568, {0, 45, 320, 493}, {0, 538, 320, 30}}}) {
        startHost(c.height);
        TreeView& view = openExplorer();
        EXPECT_EQ(view.toolbar()->frame(), ui::Rect(0, 0, 320, 45));
        EXPECT_EQ(view.table()->frame(), c.table);
        EXPECT_EQ(view.pathBar()->frame(), c.bar);
        EXPECT_EQ(view.backItem()->title(), "Back");
        EXPECT_EQ(view.chooseItem()->title(), "Choose");
    }
}

TEST_F(BrowseTest, ListsTheEightBooksThenABooksCategoriesLevelByLevel) {
    TreeView& view = openExplorer();
    EXPECT_EQ(rowNames(), kBooks);
    EXPECT_EQ(view.level(), 0);
    EXPECT_EQ(view.table()->numberOfRowsInSection(0), 8);

    // The book opens 0.3 s after the tap, not before.
    tapRow(3, false);
    // With false as its second argument tapRow leaves the clock alone, which lets the test look at
    // the rows between tap and click. 0.25 s is still short of the delay; the further 0.1 s brings
    // the total to 0.35 s, just past it.
    host->advance(0.25);
    EXPECT_EQ(rowNames(), kBooks);
    host->advance(0.1);
    const std::vector<std::string> top = rowNames();
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], "..");
    // Without regard to case: A and a (in either order), then ab, then B.
    EXPECT_EQ(std::set<std::string>(top.begin() + 1, top.begin() + 3), (std::set<std::string>{"A", "a"}));
    EXPECT_EQ(std::vector<std::string>(top.begin() + 3, top.end()), (std::vector<std::string>{"ab", "B"}));
    EXPECT_EQ(view.level(), 1);
    EXPECT_STREQ(view.pathBar()->getBook(), "Math");
    // The book's name is kept apart from the path nodes, so right after a book opens the path is
    // empty. From here on the level is one more than the number of nodes: {"A", "b"} goes with
    // level 3.
    EXPECT_TRUE(view.pathBar()->getArrPathNode().empty());

    // Two levels down: the bar reads Math/A/b.
    tapRowNamed("A");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "b"}));
    tapRowNamed("b");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "c"}));
    EXPECT_EQ(view.level(), 3);
    EXPECT_EQ(view.pathBar()->getArrPathNode(), (std::vector<std::string>{"A", "b"}));

    // ".." goes up and the bar follows, so "Choose" targets the level shown.
    tapRow(0);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "b"}));
    EXPECT_EQ(view.level(), 2);
    EXPECT_EQ(view.pathBar()->getArrPathNode(), (std::vector<std::string>{"A"}));
    tapRow(0);
    EXPECT_EQ(view.level(), 1);
    EXPECT_EQ(rowNames().size(), 5u);
    EXPECT_EQ(view.pathBar()->getArrPathNode(), (std::vector<std::string>{}));
    tapRow(0);
    EXPECT_EQ(rowNames(), kBooks);
    EXPECT_EQ(view.level(), 0);
    EXPECT_EQ(view.pathBar()->getArrPathNode(), (std::vector<std::string>{}));
    // Going up from a book's top level clears the book's name too, not just the path; otherwise
    // "Choose" would still have a book to aim at while the books are listed.
    EXPECT_EQ(std::string(view.pathBar()->getBook()), "");
}

// The sort treats "A" and "a" as equal, but opening must not. The two hold different children, "b"
// and "data", so the rows shown after the tap tell which one was opened.
TEST_F(BrowseTest, NamesEqualButForCaseOpenTheirOwnCategory) {
    TreeView& view = openExplorer();
    tapRowNamed("Math");
    tapRowNamed("a");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "data"}));
    EXPECT_EQ(view.pathBar()->getArrPathNode(), (std::vector<std::string>{"a"}));
    tapRow(0);
    tapRowNamed("A");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "b"}));
    EXPECT_EQ(view.pathBar()->getArrPathNode(), (std::vector<std::string>{"A"}));
}

TEST_F(BrowseTest, RowsShowTheirNamesAndDisclosureWhereTheyOpen) {
    TreeView& view = openExplorer();
    tapRowNamed("Optics");
    // Layout runs before the cells are asked for, and the assertions below stop the test on a null
    // cell before it is used. Row 0 is "..", so row 2 is the second category, "Lenses".
    view.table()->layoutIfNeeded();
    ui::TableViewCell* up = view.table()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ui::TableViewCell* lenses = view.table()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(lenses, nullptr);
    EXPECT_EQ(up->accessoryType(), ui::TableViewCellAccessoryType::None);
    EXPECT_EQ(lenses->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    auto* text = dynamic_cast<ItemContentView*>(lenses->contentView()->viewWithTag(ItemContentView::kTag));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->content(), "Lenses");
}

TEST_F(BrowseTest, ABuiltInBookNeverWrittenListsItsCategoriesFromTheBundle) {
    // A precondition, not a result: with no written file in Documents, the names listed below can
    // only come from the bundle.
    ASSERT_FALSE(std::filesystem::exists(Documents("Optics_formula.dat")));
    openExplorer();
    tapRowNamed("Optics");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "Lens", "Lenses", "Light"}));
    // Reading wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(Documents("Optics_formula.dat")));
}

// The ".." row does not depend on the book having records. Without it a user who opened an empty
// book could not get back to the list of books.
TEST_F(BrowseTest, ABookWithoutAnyFileShowsOnlyTheUpRow) {
    TreeView& view = openExplorer();
    tapRowNamed("Finance");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{".."}));
    EXPECT_STREQ(view.pathBar()->getBook(), "Finance");
    EXPECT_FALSE(std::filesystem::exists(Documents("Finance_formula.dat")));
    tapRow(0);
    tapRowNamed("User Define");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "Mine"}));
}

TEST_F(BrowseTest, ADoubleTapOpensOnce) {
    TreeView& view = openExplorer();
    tapRowNamed("Math");
    tapRowNamed("A");
    ASSERT_EQ(view.level(), 2);
    // Two taps on "b" inside 0.3 s: one click opens b, the other finds the
    // row handled and does nothing.
    const int b = 1;
    // The clicks fall due at 0.3 s and 0.4 s, and settling for 0.6 s lets both run. Had the second
    // acted on the new rows, row 1 would by then be "c" and the level would have gone on to 4.
    tapRow(b, false);
    host->advance(0.1);
    tapRow(b, false);
    settle(0.6);
    EXPECT_EQ(view.level(), 3);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"..", "c"}));
    EXPECT_EQ(view.selectedRow(), -1);
}

TEST_F(BrowseTest, BackSetsNoMovePendingAndClosesWithTheListUnchanged) {
    FormulaModuleState& state = formulaModuleState();
    // Set to 0 first, so that the -1 found after "Back" must have been written on the way. The
    // folder snapshot is taken before the explorer opens, so it covers opening and browsing as
    // well as closing.
    state.m_nPendingMove = 0;
    const auto filesBefore = DocumentsSnapshot();
    TreeView& view = openExplorer();
    tapRowNamed("Math");
    tapRowNamed("A");
    press(view.backItem());
    EXPECT_EQ(state.m_nPendingMove, -1);
    EXPECT_EQ(backNotifications, 1);
    EXPECT_FALSE(explorerShowing());
    EXPECT_TRUE(state.PathBarNodes.empty());
    EXPECT_EQ(DocumentsSnapshot(), filesBefore);
}

TEST_F(BrowseTest, AClickPendingAtReleaseDoesNothing) {
    TreeView& view = openExplorer();
    tapRowNamed("Math");
    tapRow(1, false);
    // The release comes while the click is still waiting. Row 1 is a category, so a click that
    // still ran would have moved the level on to 2; it stays at 1, which also shows that releasing
    // does not reset it.
    view.releaseBuf();
    settle(0.6);
    EXPECT_TRUE(view.rows().empty());
    EXPECT_EQ(view.bookTree(), nullptr);
    EXPECT_EQ(view.level(), 1);
    // A second release frees nothing more.
    view.releaseBuf();
    EXPECT_TRUE(view.rows().empty());
}

TEST_F(BrowseTest, SelectionsOfAnotherTableAreNotHeard) {
    TreeView& view = openExplorer();
    ui::TableView other;
    // The name of the notification is the one the explorer listens for, only the sender differs.
    // The wait of 0.5 s is longer than the click delay, so a click wrongly scheduled by it would
    // have run before the rows are checked.
    foundation::NotificationCenter::defaultCenter().post(ui::UITableViewSelectionDidChangeNotification, &other);
    settle(0.5);
    EXPECT_EQ(rowNames(), kBooks);
    (void)view;
}

TEST_F(BrowseTest, LeafTestLooksFromTheStartNodeOnward) {
    TreeView& view = openExplorer();
    tapRowNamed("Math");
    CTreeDataFormula* tree = view.bookTree();
    ASSERT_NE(tree, nullptr);
    // Only name, level and type are filled in and the trace stays empty, so the lookup has to find
    // the category by these three.
    auto record = [](const std::string& name, std::int32_t level) {
        _fornode node{};
        node.m_nLevelNode = level;
        node.m_uiNodeType = kFormulaNodeCategory;
        CopyTextToField(node.m_szNodeName, kNodeNameSize, name);
        return node;
    };
    CTreeNode* first = tree->m_pRoot->m_pChild;
    // True means found and without children; false covers both a category that holds something and
    // one that was not found. "b" occurs at level 2, where it holds "c", and again at level 4,
    // where it is empty, so the level has to take part in the match.
    EXPECT_TRUE(view.isLeaf(record("b", 4), first));     // empty
    EXPECT_FALSE(view.isLeaf(record("c", 3), first));    // holds b
    EXPECT_FALSE(view.isLeaf(record("A", 1), first));    // holds b
    EXPECT_FALSE(view.isLeaf(record("a", 2), first));    // wrong level: not found
    EXPECT_FALSE(view.isLeaf(record("missing", 1), first));
    // Nothing before the start node is seen.
    CTreeNode* last = first;
    while (last->m_pNext) last = last->m_pNext;
    // If the first node were the only sibling, starting from the last one would start from the
    // first itself, so null is passed in that case.
    EXPECT_FALSE(view.isLeaf(record(first->m_strNodeName, 1), last == first ? nullptr : last));
}

}  // namespace
}  // namespace explorer_test
