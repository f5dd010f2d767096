// Browsing and searching the list: rows, icons, heights, the search on the
// search key, and the searches over the book records.
#include <gtest/gtest.h>

#include "formula_list_fixture.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "screens/formula_content_view.h"
#include "screens/ui_image_control.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/table_view_cell.h"
#include "ui/text_field.h"

namespace {

// Checks what the list shows while it is browsed and searched, how high its rows are, and how the
// flat book records are looked up by level, name and dotted id. Screen tests show the list, move
// with browse(), taps or typed keys, and then compare the row names, the strip title and the
// shared module state. leveled() builds zeroed records with just a name, a level and a type for
// the record tests, and shownNames() reads back what a search of the open book left. Tests that
// replace the character sizes or the loaded book nodes save them first and restore them at their
// end.
_fornode leveled(const char* name, std::int32_t level, std::uint32_t type) {
    _fornode node{};
    CopyTextToField(node.m_szNodeName, kNodeNameSize, name);
    node.m_nLevelNode = level;
    node.m_uiNodeType = type;
    return node;
}

// The names are copied out, so the result stays valid when a later search refills the vector.
std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    for (const _fornode& n : formulaModuleState().m_vecShownNodes) names.emplace_back(n.m_szNodeName);
    return names;
}

}  // namespace

using FormulaListBrowse = FormulaListTest;

TEST_F(FormulaListBrowse, EnteringABookLoadsItsTreeAndWritesNothing) {
    showList();
    const auto before = DocumentsSnapshot();
    browse({"Math", "Geometry"});
    FormulaModuleState& state = formulaModuleState();
    EXPECT_EQ(state.m_strCurrentBook, "Math");
    ASSERT_NE(state.m_pOpenBookTree, nullptr);
    EXPECT_EQ(state.m_pOpenBookTree->m_strBookName, "Math");
    EXPECT_NE(state.m_pOpenBookTree->m_pRoot->m_pChild, nullptr);
    // The path has one entry per open level, book included, and the entries hold no names: two
    // dots for Math and Geometry, one after going up.
    EXPECT_EQ(state.m_vecOpenPath, (std::vector<std::string>{".", "."}));
    EXPECT_EQ(DocumentsSnapshot(), before);
    list().onUp();
    EXPECT_EQ(state.m_vecOpenPath.size(), 1u);
}

TEST_F(FormulaListBrowse, RowHeightsFollowTheWrappedName) {
    showList();
    // A two-line name under character sizes 19.5 and 20 high.
    const std::string twoLines = "A name long enough to wrap onto a second line";
    FormulaModuleState& state = formulaModuleState();
    // The sizes are shared by later measurements, so a copy is kept and put back at the end of the
    // test.
    const auto sizes = state.m_vecCharSizes;
    ASSERT_FALSE(sizes.empty());
    // Two lines 39 high in a 40-point row would sit on the separator: every
    // text gets its padding.
    for (const auto& [lineHeight, row] : {std::pair{19.5, 59.0}, std::pair{20.0, 60.0}}) {
        // Only the heights change. The widths stay, so the name wraps at the same place and has
        // two lines in both passes.
        for (auto& size : state.m_vecCharSizes) size.height = lineHeight;
        ASSERT_EQ(FormulaContentView::getSize(twoLines).height, 2 * lineHeight);
        // The row is the text plus 20 of padding: 2 * 19.5 + 20 = 59 and 2 * 20 + 20 = 60.
        EXPECT_EQ(FormulaViewController::rowHeightForName(twoLines), row) << lineHeight;
    }
    state.m_vecCharSizes = sizes;
}

TEST_F(FormulaListBrowse, IconsFollowTheKind) {
    // A type the list does not know and a missing type both fall back to index 0, the icon of
    // "UncalculableLeaf".
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"List", 3}, {"CalculableLeaf", 1}, {"UncalculableLeaf", 0}, {"CheatsheetLeaf", 2}, {"Poem", 0}, {std::nullopt, 0}};
    for (const auto& [type, index] : cases) EXPECT_EQ(FormulaViewController::iconIndexForType(type), index) << type.value_or("none");
}

TEST_F(FormulaListBrowse, EveryRowHasOneNameAndOneIconTaggedRowPlus9999EvenWhenReused) {
    showList();
    // Each path continues from where the last one ended, so the same table shows Math, then
    // Geometry, then Square, and its cells get used for different rows.
    for (const std::vector<std::string>& path : {std::vector<std::string>{"Math"}, {"Geometry"}, {"Square"}}) {
        browse(path);
        ui::TableView& table = *list().tableView();
        table.layoutIfNeeded();
        const int count = table.numberOfRowsInSection(0);
        ASSERT_GT(count, 0);
        for (int row = 0; row < count; ++row) {
            ui::TableViewCell* cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
            ASSERT_NE(cell, nullptr);
            auto* icon = dynamic_cast<UIImageControl*>(cell->accessoryView());
            ASSERT_NE(icon, nullptr);
            // The tag leads from a tapped icon back to its row: row 0 has 9999 and row 2 has
            // 10001. A reused cell that kept its old tag would act on another row.
            EXPECT_EQ(icon->tag(), row + 9999);
            EXPECT_FALSE(icon->image().isNull());
            // The icon belongs in the accessory view, so the content view must hold none. A reused
            // cell that added a name without dropping the old one would count two.
            int names = 0, controls = 0;
            for (const auto& sub : cell->contentView()->subviews()) {
                names += dynamic_cast<FormulaContentView*>(sub.get()) != nullptr;
                controls += dynamic_cast<UIImageControl*>(sub.get()) != nullptr;
            }
            EXPECT_EQ(names, 1);
            EXPECT_EQ(controls, 0);
        }
    }
}

// ---------------------------------------------------------------- search

TEST_F(FormulaListBrowse, TheSearchKeyListsEveryMatchBelowTheCategoryWithMarks) {
    showList();
    browse({"Math"});
    ASSERT_TRUE(list().searchBar()->becomeFirstResponder());
    host->typeText("ohm");
    settle();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Geometry", "Electricity", "Focal length"})) << "typing searches nothing";
    host->pressKey(ui::Key::Return);
    settle();
    // Both hits lie in Electricity, one level below the category on screen, and match although
    // "ohm" was typed in lower case.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Ohm's law", "Ohmic heating"}));
    EXPECT_TRUE(list().upButton()->isEnabled());
    ui::TableView& table = *list().tableView();
    table.layoutIfNeeded();
    auto* text = dynamic_cast<FormulaContentView*>(
        table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->contentView()->viewWithTag(FormulaContentView::kTag));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_arrHighlightRange(), (std::vector<FormulaTextRange>{{0, 3}}));

    // More typing changes nothing until the search key.
    ASSERT_TRUE(list().searchBar()->becomeFirstResponder());
    // The bar still holds "ohm", so this makes it "ohmic", which leaves one of the two hits.
    host->typeText("ic");
    settle();
    EXPECT_EQ(rowNames().size(), 2u);
    host->pressKey(ui::Key::Return);
    settle();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Ohmic heating"}));
    EXPECT_EQ(list().stripTitle(), "Math") << "the search leaves the category where it was";
}

TEST_F(FormulaListBrowse, ClearingTheTextReturnsAtOnceAndKeepsTheKeyboard) {
    showList();
    browse({"Math"});
    ASSERT_TRUE(list().searchBar()->becomeFirstResponder());
    host->typeText("ohm");
    host->pressKey(ui::Key::Return);
    ASSERT_TRUE(list().searchBar()->becomeFirstResponder());
    // One key press for each letter of "ohm". The last one empties the bar, and that ends the
    // search without the search key.
    for (int i = 0; i < 3; ++i) host->pressKey(ui::Key::Backspace);
    settle();
    EXPECT_FALSE(list().isSearching());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Geometry", "Electricity", "Focal length"}));
    EXPECT_TRUE(list().searchBar()->isEditing());
    // The hide-keyboard button only hides the keyboard.
    host->typeText("ohm");
    host->pressKey(ui::Key::Return);
    ASSERT_TRUE(list().searchBar()->becomeFirstResponder());
    tapView(*list().hideKeyboardButton());
    EXPECT_FALSE(list().searchBar()->isEditing());
    EXPECT_TRUE(list().isSearching());
    EXPECT_EQ(rowNames().size(), 2u);
}

TEST_F(FormulaListBrowse, PickingACategoryEndsTheSearchAndUpThenGoesOneLevelAtATime) {
    showList();
    browse({"Math"});
    // Called directly and not typed, so the search bar stays empty throughout.
    list().onSearch("square");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Square", "Square facts"}));
    tapListRow(0);
    EXPECT_FALSE(list().isSearching());
    EXPECT_EQ(list().searchBar()->text(), "") << "never typed";
    EXPECT_EQ(list().stripTitle(), "Square");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Area", "Square facts"}));
    // Square was reached from a search in Math, yet going up passes through Geometry, which was
    // never opened by hand. The path therefore comes from the item's place in the book, not from
    // the screens visited.
    const std::vector<std::string> titles = {"Geometry", "Math", "Formulas"};
    for (const std::string& title : titles) {
        tapView(*list().upButton());
        EXPECT_EQ(list().stripTitle(), title);
    }
}

TEST_F(FormulaListBrowse, AFormulaPickedFromTheHitsOpensAndTheHitsStay) {
    showList();
    list().onSearch("Focal");
    ASSERT_EQ(rowNames().size(), 2u);
    // The hits are ordered by book, so row 1 is the one from Optics; opening it also has to change
    // the current book.
    tapListRow(1);
    EXPECT_EQ(controller->mode(), kFormulaTabCalculate);
    EXPECT_TRUE(list().isSearching());
    EXPECT_EQ(formulaModuleState().m_strCurrentBook, "Optics");
}

TEST_F(FormulaListBrowse, CategoryPathsHoldTheEnclosingCategoriesOnly) {
    std::vector<_fornode> book = {leveled("Mechanics", 1, 2), leveled("Statics", 2, 2),  leveled("Beams", 3, 2),
                                  leveled("Dynamics", 2, 2),  leveled("Rotation", 3, 2), leveled("Torque", 4, 1),
                                  leveled("Units", 1, 1)};
    // A record closes every open category at its own level or deeper. Dynamics at level 2 follows
    // Beams at level 3, so Statics and Beams drop out and only Mechanics remains; Units at level 1
    // has no category around it.
    const std::vector<std::vector<std::string>> expected = {
        {}, {"Mechanics"}, {"Mechanics", "Statics"}, {"Mechanics"}, {"Mechanics", "Dynamics"},
        {"Mechanics", "Dynamics", "Rotation"}, {}};
    for (std::size_t i = 0; i < book.size(); ++i)
        EXPECT_EQ(EnclosingCategoryPath(book, i), expected[i]) << book[i].m_szNodeName;
}

TEST_F(FormulaListBrowse, TheSearchAcrossTheBooksSortsByBookThenName) {
    showList();
    list().searchAllBooks("a");
    std::vector<std::string> got;
    for (const BookSearchResult& r : formulaModuleState().m_vecSearchResults)
        got.push_back(r.m_strBook + ":" + r.m_NodeInfo.m_szNodeName);
    std::vector<std::string> sorted = got;
    // The expected order comes from sorting the joined "book:name" strings without regard to
    // letter case, so the name only decides within one book.
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return AsciiCaseCompare(a, b) < 0;
    });
    EXPECT_EQ(got, sorted);
    EXPECT_EQ(got.front().substr(0, 5), "Math:");
    EXPECT_EQ(got.back().substr(0, 7), "Optics:");
    for (const BookSearchResult& r : formulaModuleState().m_vecSearchResults) {
        if (std::string(r.m_NodeInfo.m_szNodeName) == "Geometry") {
            // Geometry is at the top of its book, and the path leaves out the item itself, so it
            // is empty.
            EXPECT_TRUE(r.m_vecPath.empty());
        }
    }
    list().searchAllBooks("no such name");
    EXPECT_TRUE(formulaModuleState().m_vecSearchResults.empty());
}

TEST_F(FormulaListBrowse, TheOpenBookSearchCoversTheWholeBookCategoriesFirst) {
    showList();
    // A marker record: if the search at the books level cleared or refilled the vector, "Kept"
    // would be gone.
    formulaModuleState().m_vecShownNodes.push_back(leveled("Kept", 1, 1));
    list().searchOpenBook("e");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Kept"})) << "nothing at the books level";
    browse({"Math", "Geometry", "Circle"});
    list().searchOpenBook("e");
    const std::vector<std::string> names = shownNames();
    ASSERT_GE(names.size(), 4u);
    // Circle is open, but its sibling Square and the top-level Electricity are found too. The
    // first four are the categories in name order, ahead of any formula.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"Circle", "Electricity", "Geometry", "Square"}));
    EXPECT_NE(std::find(names.begin(), names.end(), "Square facts"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Circumference"), names.end());
}

// The direct children of a dotted id among the loaded book nodes: one more
// part, no further dot (worked from the rule by hand).
TEST_F(FormulaListBrowse, ChildLookupByDottedIdTakesOnlyDirectChildren) {
    showList();
    auto& nodes = formulaModuleState().m_vecBookNodes;
    const auto saved = nodes;
    nodes.clear();
    for (const char* id : {"1.1", "1.1.2", "1.2", "2.1", "1.23", "1.2.1", "7"}) {
        _fornode n{};
        CopyTextToField(n.m_szNodeId, kNodeIdSize, id);
        nodes.push_back(n);
    }
    const std::vector<std::pair<const char*, std::vector<std::int32_t>>> cases = {
        {"1.", {0, 2, 4}},   // 1.1, 1.2 and 1.23, not 1.1.2 or 1.2.1
        {"1.2", {4}},        // 1.23 only: 1.2.1 has a dot after the id
        {"1.2.", {5}},
        {"", {6}},           // the top level: 7
    };
    for (const auto& [parent, expected] : cases) {
        // The list starts with a stray 99, so the comparison also shows that the lookup replaces
        // earlier contents instead of adding to them.
        std::vector<std::int32_t> ids{99};
        list().getChildNode(&ids, parent);
        EXPECT_EQ(ids, expected) << parent;
    }
    nodes = saved;
}

// A text field wired to the screen searches on Return; an emptied search
// bar ends the search whichever field reports the change.
TEST_F(FormulaListBrowse, AFieldsReturnSearchesAndAnEmptiedBarEndsTheSearch) {
    showList();
    browse({"Math"});
    list().searchBar()->setText("ohm");
    // A second field, separate from the search bar. It keeps its "ohm" to the end, so the search
    // can only end below because the bar itself was emptied.
    ui::TextField field(ui::Rect(0, 0, 100, 30));
    field.setText("ohm");
    EXPECT_TRUE(list().textFieldShouldReturn(field));
    EXPECT_TRUE(list().isSearching());
    EXPECT_EQ(rowNames().size(), 2u);
    list().textFieldDidChanged();  // the bar still holds its own text
    EXPECT_TRUE(list().isSearching());
    list().searchBar()->setText("");
    list().textFieldDidChanged();
    EXPECT_FALSE(list().isSearching());
}
