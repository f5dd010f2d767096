// Removing an item from its book and opening its editor, on the rows' own
// records: the twins Geometry/Circle/Area and Geometry/Square/Area of
// "Math", and "Focal length" in both "Math" and "Optics".
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/file_system.h"
#include "formula_list_fixture.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "editors/formula_editors.h"
#include "store/book_file.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/alert_view.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"
#include "ui/text_field.h"

namespace {

// Builds a lookup key from name, trace, type and level. The record starts zeroed, so its formula
// pointers are null and the key owns nothing that would need releasing.
_fornode record(const char* name, const char* trace, std::uint32_t type, std::int32_t level) {
    _fornode node{};
    CopyTextToField(node.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(node.m_szTrace, kTraceSize, trace);
    node.m_uiNodeType = type;
    node.m_nLevelNode = level;
    return node;
}

// Presses the first button until no alert is visible, so alerts that follow one another are all
// closed. It relies on that button closing the alert.
void dismissAlerts() {
    while (ui::AlertView* alert = ui::AlertView::visibleAlert()) alert->pressButtonAtIndex(0);
}

class FormulaListItems : public FormulaListTest {
public:
    void SetUp() override {
        FormulaListTest::SetUp();
        // Every test starts with both Area twins and Ohm's law as favourites, and with the
        // Square's Area and "Focal length" in the history.
        showSeededList();
    }
    void TearDown() override {
        dismissAlerts();
        // Tests replace the rename function; resetting it here covers those that stop early at a
        // failed assertion.
        foundation::setAtomicRenameForTesting({});
        FormulaListTest::TearDown();
    }
    // The row of the item in the rows on screen, with the legacy rows built.
    int legacyRow(const std::string& name, const std::string& trace) {
        list().rebuildLegacyRows();
        for (int row = 0; row < static_cast<int>(rowNames().size()); ++row) {
            // The name alone cannot tell the Area twins apart, so the trace has to match as well.
            // Without a match the result is -1.
            auto key = list().keyOfRow(row);
            if (key && key->name == name && key->trace == trace) return row;
        }
        return -1;
    }
    static CTreeNode* treeNode(const char* name, const char* trace, std::uint32_t type, std::int32_t level) {
        // Null means either that no tree is open or that the node is not in it, so a test that
        // expects null should also show that a tree is there.
        CTreeDataFormula* tree = formulaModuleState().m_pOpenBookTree.get();
        return tree ? tree->FindNode(record(name, trace, type, level)) : nullptr;
    }
};

}  // namespace

// ---------------------------------------------------------------- remove

TEST_F(FormulaListItems, ASearchHitAcrossTheBooksLeavesOnlyItsBookAndTheOpenTreeKeepsItsNodes) {
    // Opens a book other than the one the hit belongs to, so the removal has to change "Math"
    // while the tree in memory is that of "Optics".
    formulaModuleState().m_strCurrentBook = "Optics";
    OpenCurrentBook();
    CTreeDataFormula* optics = formulaModuleState().m_pOpenBookTree.get();
    // Only the count is kept; the collected list is cleared before the removal runs.
    const std::size_t opticsNodes = [&] {
        std::vector<_fornode> all;
        CTreeDataFormula::CollectSubtree(&all, optics->m_pRoot->m_pChild);
        const std::size_t n = all.size();
        ClearNodeList(all);
        return n;
    }();
    list().onSearch("Area");
    const int row = legacyRow("Area", "/Geometry/Square/");
    ASSERT_GE(row, 0);
    // The row number also indexes the search results. This reference is read only before the
    // removal, which may change the vector.
    const BookSearchResult& hit = formulaModuleState().m_vecSearchResults[static_cast<std::size_t>(row)];
    EXPECT_EQ(hit.m_strBook, "Math");
    EXPECT_EQ(hit.m_vecPath, (std::vector<std::string>{"Geometry", "Square"}));
    const std::vector<std::string> before = BookKeys("Math");

    EXPECT_EQ(list().removeFormulaWithIndex(row), RemoveOutcome::Removed);
    // The expected keys are the old ones less one. BookKeys sorts, so the comparison covers the
    // whole book and would show any other record lost, added or moved to another trace.
    std::vector<std::string> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), "/Geometry/Square/|Area"));
    EXPECT_EQ(BookKeys("Math"), expected) << "the whole book, less the item, in its documents copy";
    // Only the changed book gets a copy in the documents folder; "Optics" must not be written just
    // because it is open.
    EXPECT_TRUE(foundation::fileExists(Documents("Math_formula.dat")));
    EXPECT_FALSE(foundation::fileExists(Documents("Optics_formula.dat")));
    // The same pointer shows that the tree was not replaced, and the node count below that nothing
    // was taken out of it.
    EXPECT_EQ(formulaModuleState().m_pOpenBookTree.get(), optics);
    std::vector<_fornode> all;
    CTreeDataFormula::CollectSubtree(&all, optics->m_pRoot->m_pChild);
    EXPECT_EQ(all.size(), opticsNodes);
    ClearNodeList(all);
    EXPECT_FALSE(ItemAt("Math/Geometry/Square/Area"));
    EXPECT_TRUE(ItemAt("Math/Geometry/Circle/Area"));
    // The favourites held two items named "Area" and one must stay. The names cannot say which,
    // but the two library checks above tell the twins apart by path.
    EXPECT_EQ(NamesOf(true), (std::vector<std::string>{"Area", "Ohm's law"}));
    EXPECT_TRUE(NamesOf(false) == std::vector<std::string>{"Focal length"});
}

TEST_F(FormulaListItems, FromTheOpenBookTheChosenTwinLeavesTreeFileAndLibrary) {
    // Browsing into "Math" makes it the open book, so this removal has to reach the tree in memory
    // as well as the file.
    browse({"Math", "Geometry", "Square"});
    ASSERT_EQ(formulaModuleState().m_strCurrentBook, "Math");
    const int row = legacyRow("Area", "/Geometry/Square/");
    ASSERT_GE(row, 0);
    // Geometry is at level 1, Square at 2 and Area at 3. Finding the node now gives the null
    // result after the removal its meaning.
    ASSERT_NE(treeNode("Area", "/Geometry/Square/", kFormulaNodeCalculable, 3), nullptr);

    EXPECT_EQ(list().removeFormulaWithIndex(row), RemoveOutcome::Removed);
    EXPECT_EQ(treeNode("Area", "/Geometry/Square/", kFormulaNodeCalculable, 3), nullptr);
    // The twin differs only in its trace, so finding it shows that the removal did not go by name,
    // and that the tree is still open.
    EXPECT_NE(treeNode("Area", "/Geometry/Circle/", kFormulaNodeCalculable, 3), nullptr);
    const std::vector<std::string> keys = BookKeys("Math");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Square/|Area"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Circle/|Area"), 1);
    EXPECT_FALSE(ItemAt("Math/Geometry/Square/Area"));
    EXPECT_TRUE(ItemAt("Math/Geometry/Circle/Area"));
    // The list stays in the category and shows what is left.
    EXPECT_EQ(list().stripTitle(), "Square");
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Square facts"}));
}

TEST_F(FormulaListItems, ACategoryGoesWithItsSubtreeAndTheFavouritesAndHistoryInsideIt) {
    browse({"Math"});
    const int row = legacyRow("Geometry", "/");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list().removeFormulaWithIndex(row), RemoveOutcome::Removed);
    // A key holds trace and name, so one search catches the category's own record, "/|Geometry",
    // and those below it, such as "/Geometry/Square/|Area".
    for (const std::string& key : BookKeys("Math")) EXPECT_EQ(key.find("Geometry"), std::string::npos) << key;
    EXPECT_EQ(treeNode("Geometry", "/", kFormulaNodeCategory, 1), nullptr);
    // Both Area favourites lay under Geometry and go with it, as does the Square's Area in the
    // history; items outside the category stay.
    EXPECT_EQ(NamesOf(true), (std::vector<std::string>{"Ohm's law"}));
    EXPECT_EQ(NamesOf(false), (std::vector<std::string>{"Focal length"}));
    EXPECT_TRUE(ItemAt("Math/Electricity/Ohm's law"));
}

TEST_F(FormulaListItems, AFailedRemovalSaysSoAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<int(FormulaListItems&)> arrange;  // the row to remove
        bool alert;
    };
    // The cases reach the removal either from a search or by browsing into the open book. Rows
    // outside the list are refused without an alert; the other failures show one.
    const Case cases[] = {
        {"a damaged book",
         [](FormulaListItems& t) {
             t.list().onSearch("Area");
             const int row = t.legacyRow("Area", "/Geometry/Square/");
             // Written after the row is found, so the hit exists but its book can no longer be
             // read. The snapshot is taken later still, so the damaged file itself must stay byte
             // for byte as it is.
             foundation::writeFileAtomically(Documents("Math_formula.dat"), std::vector<std::uint8_t>{1, 0, 0, 0, 200});
             return row;
         },
         true},
        {"a failed rename",
         [](FormulaListItems& t) {
             t.list().onSearch("Area");
             const int row = t.legacyRow("Area", "/Geometry/Square/");
             // Makes each rename report failure from here on. The row is looked up first, and the
             // function stays in place until the loop resets it.
             foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
             return row;
         },
         true},
        {"a node missing from the tree",
         [](FormulaListItems& t) {
             t.browse({"Math", "Geometry", "Square"});
             t.list().rebuildLegacyRows();
             // Renames the shown record but not the tree's node, so row 0 is a valid row whose
             // record matches nothing in the tree.
             _fornode& shown = formulaModuleState().m_vecShownNodes.front();
             CopyTextToField(shown.m_szNodeName, kNodeNameSize, "Nowhere");
             return 0;
         },
         true},
        {"a failed commit on the tree path",
         [](FormulaListItems& t) {
             t.browse({"Math", "Geometry", "Square"});
             const int row = t.legacyRow("Area", "/Geometry/Square/");
             // The same rename failure as above, but with the book open: the node must still be in
             // the tree after the file could not be committed.
             foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
             return row;
         },
         true},
        {"row -1",
         [](FormulaListItems& t) {
             t.browse({"Math", "Geometry", "Square"});
             t.list().rebuildLegacyRows();
             return -1;
         },
         false},
        {"the row after the last",
         [](FormulaListItems& t) {
             t.browse({"Math", "Geometry", "Square"});
             t.list().rebuildLegacyRows();
             // The size is the first index past the end, so with two shown nodes this is row 2.
             return static_cast<int>(formulaModuleState().m_vecShownNodes.size());
         },
         false},
        {"an over-long trace",
         [](FormulaListItems& t) {
             t.list().onSearch("Area");
             const int row = t.legacyRow("Area", "/Geometry/Square/");
             auto& path = formulaModuleState().m_vecSearchResults[static_cast<std::size_t>(row)].m_vecPath;
             // Twenty names of 250 characters make 5000 even before separators. Only the hit's
             // path changes, not the number of hits compared below.
             path.assign(20, std::string(250, 'x'));
             return row;
         },
         true},
    };
    for (const Case& c : cases) {
        // The folder is emptied before the relaunch, so files left by one case cannot be read in
        // the next.
        for (const std::string& name : foundation::listDirectory(foundation::applicationDocumentsPath()))
            foundation::removeItem(Documents(name));
        relaunch();
        showList();
        // Puts the item back among the favourites, so that each case can show that a failed
        // removal leaves it there.
        seed({"Math/Geometry/Square/Area"}, true);
        const int row = c.arrange(*this);
        ASSERT_NE(row, -2) << c.what;
        // Taken after the case is arranged, so its own changes to files belong to the starting
        // state. Last-session files are left out of both snapshots.
        const auto files = DocumentsSnapshot(false);
        FormulaModuleState& state = formulaModuleState();
        const std::size_t shown = state.m_vecShownNodes.size(), hits = state.m_vecSearchResults.size();
        // Not every case has "Math" open, so the node's presence is recorded and compared
        // afterwards instead of being required.
        const bool treeHadNode = treeNode("Area", "/Geometry/Square/", kFormulaNodeCalculable, 3) != nullptr;
        const auto favourites = NamesOf(true), history = NamesOf(false);

        // Any outcome but Removed will do here; the alert is what separates the kinds of failure.
        EXPECT_NE(list().removeFormulaWithIndex(row), RemoveOutcome::Removed) << c.what;
        EXPECT_EQ(ui::AlertView::visibleAlert() != nullptr, c.alert) << c.what;
        if (ui::AlertView* alert = ui::AlertView::visibleAlert()) {
            EXPECT_EQ(alert->title(), "Warning!");
            EXPECT_EQ(alert->message(), "Failed to remove the item!");
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
        }
        dismissAlerts();
        // Reset inside the loop, so the next case starts with renames working again.
        foundation::setAtomicRenameForTesting({});
        EXPECT_EQ(DocumentsSnapshot(false), files) << c.what;
        EXPECT_EQ(state.m_vecShownNodes.size(), shown) << c.what;
        EXPECT_EQ(state.m_vecSearchResults.size(), hits) << c.what;
        EXPECT_EQ(treeNode("Area", "/Geometry/Square/", kFormulaNodeCalculable, 3) != nullptr, treeHadNode) << c.what;
        EXPECT_TRUE(ItemAt("Math/Geometry/Square/Area")) << c.what;
        EXPECT_EQ(NamesOf(true), favourites) << c.what;
        EXPECT_EQ(NamesOf(false), history) << c.what;
    }
}

// ---------------------------------------------------------------- edit

TEST_F(FormulaListItems, ACategoryOpensTheCategoryEditorWithItsName) {
    browse({"Math"});
    const int row = legacyRow("Geometry", "/");
    ASSERT_TRUE(list().editFormulaWithIndex(row));
    settle();
    // The kind of the row decides which controller is filled: a category sets this one and leaves
    // the formula editor null.
    ASSERT_NE(list().m_pEditDirFormulasController, nullptr);
    EXPECT_EQ(list().m_pEditFormulaController, nullptr);
    EXPECT_EQ(list().m_pEditDirFormulasController->m_pEditFormulaName()->text(), "Geometry");
    EXPECT_EQ(list().m_pEditDirFormulasController->title(), "Edit Category");
    ASSERT_NE(list().editorPage(), nullptr);
    // Having a window shows that the page is really on screen and not merely created.
    EXPECT_NE(list().editorPage()->view()->window(), nullptr) << "a full-window page";
    EXPECT_TRUE(list().editorPage()->topViewController()->hidesBottomBarWhenPushed());
}

TEST_F(FormulaListItems, EveryFormulaKindOpensTheFormulaEditorInEditModeWithTheRecord) {
    struct Case {
        std::vector<std::string> path;
        const char* name;
        std::uint32_t type;
    };
    const Case cases[] = {
        {{"Math", "Electricity"}, "Ohmic heating", kFormulaNodeUncalculable},
        {{"Math", "Electricity"}, "Ohm's law", kFormulaNodeCalculable},
        {{"Math", "Geometry", "Square"}, "Square facts", kFormulaNodeCheatsheet},
    };
    for (const Case& c : cases) {
        relaunch();
        showList();
        browse(c.path);
        const int row = rowOf(c.name);
        // The index counts rows on screen, while editing takes the record at that place in the
        // legacy rows, so these have to be rebuilt after browsing.
        list().rebuildLegacyRows();
        ASSERT_TRUE(list().editFormulaWithIndex(row)) << c.name;
        settle();
        ASSERT_NE(list().m_pEditFormulaController, nullptr) << c.name;
        // Refers to the controller held by the list, so it must not be used after closeEditorPage,
        // which releases it.
        const EditFormulaViewController& editor = *list().m_pEditFormulaController;
        EXPECT_EQ(static_cast<int>(editor.m_nViewMode()), 1985);
        EXPECT_EQ(editor.title(), "Edit Formula");
        // The list and the editor each hold a record of the formula. Name, type and book are
        // checked on the list's, then the editor's is compared with it.
        const FORMULA_NODE_INFO& mine = list().m_EditingFormulaInfo;
        EXPECT_STREQ(mine.m_NodeInfo.m_szNodeName, c.name);
        EXPECT_EQ(mine.m_NodeInfo.m_uiNodeType, c.type);
        EXPECT_STREQ(mine.m_szBook, "Math");
        EXPECT_STREQ(editor.m_EditingFormulaInfo().m_NodeInfo.m_szNodeName, c.name);
        EXPECT_STREQ(editor.m_EditingFormulaInfo().m_NodeInfo.m_szTrace, mine.m_NodeInfo.m_szTrace);
        EXPECT_STREQ(editor.m_EditingFormulaInfo().m_szBook, "Math");
        ASSERT_NE(editor.m_EditingFormulaInfo().m_NodeInfo.pFormulasDes, nullptr);
        ASSERT_NE(mine.m_NodeInfo.pFormulasDes, nullptr);
        // Different pointers with equal text show a deep copy: a change in the editor cannot reach
        // the list's record through a shared description.
        EXPECT_NE(editor.m_EditingFormulaInfo().m_NodeInfo.pFormulasDes, mine.m_NodeInfo.pFormulasDes) << "its own copy";
        EXPECT_EQ(editor.m_EditingFormulaInfo().m_NodeInfo.pFormulasDes->m_strMime, mine.m_NodeInfo.pFormulasDes->m_strMime);
        list().closeEditorPage();
    }
}

TEST_F(FormulaListItems, AHeldEditorOfTheSameKindOpensNothingAndKeepsTheRecord) {
    browse({"Math", "Electricity"});
    list().rebuildLegacyRows();
    ASSERT_TRUE(list().editFormulaWithIndex(rowOf("Ohm's law")));
    // Kept only to compare identity: the refused call must leave this very editor in place, not an
    // equal new one.
    auto* held = list().m_pEditFormulaController.get();
    EXPECT_FALSE(list().editFormulaWithIndex(rowOf("Ohmic heating")));
    EXPECT_EQ(list().m_pEditFormulaController.get(), held);
    // The refusal has to come before the record is overwritten, or the open editor and the list
    // would disagree on the formula being edited.
    EXPECT_STREQ(list().m_EditingFormulaInfo.m_NodeInfo.m_szNodeName, "Ohm's law");

    // The other kind opens its own editor.
    list().closeEditorPage();
    // Browsing ended inside Electricity; one level up, the category itself is a row that can be
    // edited.
    list().onUp();
    list().rebuildLegacyRows();
    ASSERT_TRUE(list().editFormulaWithIndex(rowOf("Electricity")));
    EXPECT_NE(list().m_pEditDirFormulasController, nullptr);
    // Closing the page releases the field.
    list().closeEditorPage();
    EXPECT_EQ(list().m_pEditDirFormulasController, nullptr);
    EXPECT_EQ(list().editorPage(), nullptr);
}

TEST_F(FormulaListItems, AFormulaWithoutItsHalvesGetsEmptyOnes) {
    browse({"Math", "Electricity"});
    list().rebuildLegacyRows();
    const int row = rowOf("Ohm's law");
    _fornode& shown = formulaModuleState().m_vecShownNodes[static_cast<std::size_t>(row)];
    // Takes the description from the shown record itself, so the one checked below has to be newly
    // made.
    DeleteFormulaDes(&shown.pFormulasDes);
    ASSERT_TRUE(list().editFormulaWithIndex(row));
    const FORMULA_NODE_INFO& mine = list().m_EditingFormulaInfo;
    ASSERT_NE(mine.m_NodeInfo.pFormulasDes, nullptr);
    ASSERT_NE(mine.m_NodeInfo.pFormulasDet, nullptr);
    // The new description is not quite blank, as it carries the formula's name; the other half has
    // no parameters.
    EXPECT_EQ(mine.m_NodeInfo.pFormulasDes->m_strName, "Ohm's law");
    EXPECT_EQ(mine.m_NodeInfo.pFormulasDet->m_nParamCount, 0u);
    settle();
}

TEST_F(FormulaListItems, EditingARowOutsideTheListOpensNothing) {
    browse({"Math"});
    list().rebuildLegacyRows();
    // Tries both sides of the valid range, below the first row and far past the last. Each call
    // returns false and no page may open.
    EXPECT_FALSE(list().editFormulaWithIndex(-1));
    EXPECT_FALSE(list().editFormulaWithIndex(99));
    EXPECT_EQ(list().editorPage(), nullptr);
}

TEST_F(FormulaListItems, TheEditorPagesBackButtonClosesItAndReleasesTheEditor) {
    browse({"Math"});
    list().rebuildLegacyRows();
    ASSERT_TRUE(list().editFormulaWithIndex(rowOf("Geometry")));
    settle();
    ui::NavigationController* page = list().editorPage();
    ASSERT_NE(page, nullptr);
    // A weak pointer does not keep the view alive, so its expiry at the end shows that nothing
    // else still owns it.
    std::weak_ptr<ui::View> pageView = page->view();
    ui::NavigationItem* item = page->navigationBar().topItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->leftBarButtonItem(), nullptr);
    // The button is a custom view inside the bar item, so the tap goes to that view.
    ui::View* back = item->leftBarButtonItem()->customView().get();
    ASSERT_NE(back, nullptr);
    // Closes the page, so the raw pointers to it, its item and its button are not used from here
    // on.
    tapView(*back);
    EXPECT_EQ(list().editorPage(), nullptr);
    EXPECT_EQ(list().m_pEditDirFormulasController, nullptr);
    EXPECT_TRUE(pageView.expired());
}
