// The list's side of an edit or a removal: rows, the open book's tree and
// the legacy favourites and history lists. Book P holds the category A at
// its top level; A holds the sub-category C and the formula F.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/module_state.h"
#include "screens/list_refresh.h"
#include "tree/formula_tree.h"

namespace {

// Builds a bare record. With `data` set it allocates a description and a detail, which the caller
// has to release with DeleteFormulaDes and DeleteFormulaDetail; without it both pointers stay
// null.
_fornode Record(const std::string& trace, const std::string& name, std::uint32_t type, bool data = true) {
    _fornode node{};
    // The level is the number of slashes in the trace: 1 for "/", 2 for "/A/", 3 for "/A/C/".
    node.m_nLevelNode = static_cast<std::int32_t>(std::count(trace.begin(), trace.end(), '/'));
    node.m_uiNodeType = type;
    CopyTextToField(node.m_szNodeName, kNodeNameSize, name);
    CopyTextToField(node.m_szTrace, kTraceSize, trace);
    if (data) {
        node.pFormulasDes = new _tag_formula_des();
        node.pFormulasDes->m_strName = name;
        node.pFormulasDet = new _tag_formula_detail();
        node.pFormulasDet->m_vecFormulas = {name + "=1"};
    }
    return node;
}

FORMULA_NODE_INFO Entry(const std::string& book, const std::string& trace, const std::string& name,
                        std::uint32_t type = kFormulaNodeCalculable, bool data = true) {
    FORMULA_NODE_INFO info{};
    // A category gets no description or detail, whatever `data` says, so a category entry passed
    // straight to a call leaves nothing to release.
    info.m_NodeInfo = Record(trace, name, type, data && type != kFormulaNodeCategory);
    CopyTextToField(info.m_szBook, kBookNameSize, book);
    return info;
}

// Turns entries into short texts that compare in one go, order included. A trace ends in a slash,
// so F in /A/ of book P reads "P:/A/F".
std::vector<std::string> Keys(const std::vector<FORMULA_NODE_INFO>& list) {
    std::vector<std::string> keys;
    for (const FORMULA_NODE_INFO& e : list) keys.push_back(std::string(e.m_szBook) + ":" + e.m_NodeInfo.m_szTrace + e.m_NodeInfo.m_szNodeName);
    return keys;
}

class ListRefreshTest : public ::testing::Test {
protected:
    // The module state is shared by the whole process, so it is reset on both sides of a test to
    // keep entries from leaking into the next one.
    ListRefreshTest() { resetFormulaModuleState(); }
    ~ListRefreshTest() override { resetFormulaModuleState(); }
    FormulaModuleState& state() { return formulaModuleState(); }

    // The same entries in both lists.
    void Seed(const std::vector<FORMULA_NODE_INFO>& entries) {
        for (const FORMULA_NODE_INFO& e : entries) {
            FORMULA_NODE_INFO fav = e, his = e;
            // The plain copies above share the entry's pointers. They are cleared so that
            // CopyNodeRecord starts from an empty target and cannot touch the entry's own data
            // through it.
            fav.m_NodeInfo.pFormulasDes = his.m_NodeInfo.pFormulasDes = nullptr;
            fav.m_NodeInfo.pFormulasDet = his.m_NodeInfo.pFormulasDet = nullptr;
            CopyNodeRecord(&fav.m_NodeInfo, e.m_NodeInfo);
            CopyNodeRecord(&his.m_NodeInfo, e.m_NodeInfo);
            state().m_vecFavorites.push_back(fav);
            state().m_vecHistory.push_back(his);
            // The entry is const, so a copy with the same pointers is used to free its data. The
            // lists must therefore hold copies of their own, and the caller must not read the
            // descriptions of its entries after Seed.
            FORMULA_NODE_INFO mine = e;
            DeleteFormulaDes(&mine.m_NodeInfo.pFormulasDes);
            DeleteFormulaDetail(&mine.m_NodeInfo.pFormulasDet);
        }
    }
    // The open book P as a tree: /A/, /A/C/, /A/F, /A/C/G.
    void OpenBookP() {
        auto tree = std::make_unique<CTreeDataFormula>();
        tree->m_strBookName = "P";
        CTreeNode* a = tree->InsertNode(tree->m_pRoot, Record("/", "A", kFormulaNodeCategory, false));
        CTreeNode* c = tree->InsertNode(a, Record("/A/", "C", kFormulaNodeCategory, false));
        _fornode f = Record("/A/", "F", kFormulaNodeCalculable), g = Record("/A/C/", "G", kFormulaNodeCalculable);
        tree->InsertNode(a, f);
        tree->InsertNode(c, g);
        // The local records free their data once inserted, so the tree cannot rely on these
        // pointers and needs its own copies.
        for (_fornode* n : {&f, &g}) {
            DeleteFormulaDes(&n->pFormulasDes);
            DeleteFormulaDetail(&n->pFormulasDet);
        }
        state().m_pOpenBookTree = std::move(tree);
        state().m_strCurrentBook = "P";
    }
    // The editor's new record in the selected item.
    void Edited(const std::string& trace, const std::string& name, std::uint32_t type, bool data = true) {
        // Stands for what the editor leaves behind: the update functions read the new name, trace
        // and type from the selected item, while their argument carries the old ones.
        state().m_SelectedItemInfo.m_NodeInfo = Record(trace, name, type, data);
        CopyTextToField(state().m_SelectedItemInfo.m_szBook, kBookNameSize, "P");
    }
};

TEST_F(ListRefreshTest, RemovingACategoryDropsEveryEntryAtOrBelowIt) {
    // Four of the eight entries go: F and H lie below /A/, "P:/A" is the category itself, and L
    // counts because book "p" matches "P" regardless of case. "/AB/" only begins with the same
    // letter, so K stays.
    Seed({Entry("P", "/A/", "F"), Entry("P", "/a/", "G"), Entry("P", "/A/C/", "H"), Entry("Q", "/A/", "F"),
          Entry("P", "/", "A", kFormulaNodeCategory), Entry("P", "/AB/", "K"), Entry("p", "/A/", "L"),
          Entry("P", "/", "top")});
    UpdateFavHisAfterDeleteItem(Entry("P", "/", "A", kFormulaNodeCategory));
    // "/a/" is another category than "/A/": its entry stays.
    const std::vector<std::string> left = {"P:/a/G", "Q:/A/F", "P:/AB/K", "P:/top"};
    EXPECT_EQ(Keys(state().m_vecFavorites), left);
    EXPECT_EQ(Keys(state().m_vecHistory), left);
}

TEST_F(ListRefreshTest, RemovingAFormulaDropsTheEntryOfItsExactPathFromEachList) {
    // The first differs in book and the second in the case of its path; only the third is the one
    // removed below.
    Seed({Entry("Q", "/A/", "F"), Entry("p", "/a/", "f"), Entry("P", "/A/", "F")});
    // The history holds the second one only.
    DeleteFormulaDes(&state().m_vecHistory[1].m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&state().m_vecHistory[1].m_NodeInfo.pFormulasDet);
    state().m_vecHistory.erase(state().m_vecHistory.begin() + 1);
    FORMULA_NODE_INFO removed = Entry("P", "/A/", "F", kFormulaNodeCalculable, false);
    UpdateFavHisAfterDeleteItem(removed);
    EXPECT_EQ(Keys(state().m_vecFavorites), (std::vector<std::string>{"Q:/A/F", "p:/a/f"}));
    EXPECT_EQ(Keys(state().m_vecHistory), (std::vector<std::string>{"Q:/A/F"}));
}

TEST_F(ListRefreshTest, ACategoryRenameRewritesOnlyTheLeadingPath) {
    Seed({Entry("P", "/A/", "F"), Entry("P", "/A/C/", "G"), Entry("P", "/AB/", "K"), Entry("P", "/a/", "L"),
          Entry("Q", "/A/", "F"), Entry("P", "/", "A", kFormulaNodeCategory), Entry("p", "/A/", "M"),
          // a renamed c: /a/data/ must not become /c/dctc/.
          Entry("P", "/a/data/", "N")});
    // The new path prefix is /B/, put together from the trace "/" and the name "B".
    Edited("/", "B", kFormulaNodeCategory, false);
    UpdateFavHisAfterEditItem(Entry("P", "/", "A", kFormulaNodeCategory));
    // Only entries below the category change, in book "p" as well. The entry of the category
    // itself still reads "P:/A", and the order of the list is kept.
    const std::vector<std::string> expected = {"P:/B/F", "P:/B/C/G", "P:/AB/K", "P:/a/L", "Q:/A/F", "P:/A", "p:/B/M",
                                               "P:/a/data/N"};
    EXPECT_EQ(Keys(state().m_vecFavorites), expected);
    EXPECT_EQ(Keys(state().m_vecHistory), expected);

    Edited("/", "c", kFormulaNodeCategory, false);
    // The first rename left the entries at 3 and 7 alone, as "/a/" is not "/A/", so they still
    // carry the old path here.
    UpdateFavHisAfterEditItem(Entry("P", "/", "a", kFormulaNodeCategory));
    EXPECT_EQ(Keys(state().m_vecFavorites)[7], "P:/c/data/N");
    EXPECT_EQ(Keys(state().m_vecFavorites)[3], "P:/c/L");
}

TEST_F(ListRefreshTest, ATraceThatWouldOverflowStaysAsItWas) {
    // This trace has 4004 characters. Renaming A to 200 letters would make it 4203, so the test
    // rests on kTraceSize having room for the first length but not the second.
    const std::string deep = "/A/" + std::string(4000, 'd') + "/";
    Seed({Entry("P", deep, "F")});
    Edited("/", std::string(200, 'B'), kFormulaNodeCategory, false);
    UpdateFavHisAfterEditItem(Entry("P", "/", "A", kFormulaNodeCategory));
    EXPECT_EQ(std::string(state().m_vecFavorites[0].m_NodeInfo.m_szTrace), deep);
}

TEST_F(ListRefreshTest, AFormulaEditReachesTheEntryOfItsExactPathWithItsOwnCopies) {
    Seed({Entry("p", "/a/", "f"), Entry("P", "/A/", "F"), Entry("Q", "/A/", "F")});
    Edited("/A/", "F2", kFormulaNodeCheatsheet);
    UpdateFavHisAfterEditItem(Entry("P", "/A/", "F", kFormulaNodeCalculable, false));
    // The selected item's data is freed before the lists are checked. An entry that had merely
    // taken over the pointers would now point at released memory.
    DeleteFormulaDes(&state().m_SelectedItemInfo.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&state().m_SelectedItemInfo.m_NodeInfo.pFormulasDet);
    for (const auto* list : {&state().m_vecFavorites, &state().m_vecHistory}) {
        EXPECT_EQ(Keys(*list), (std::vector<std::string>{"p:/a/f", "P:/A/F2", "Q:/A/F"}));
        const _fornode& updated = (*list)[1].m_NodeInfo;
        EXPECT_EQ(updated.m_uiNodeType, kFormulaNodeCheatsheet);
        ASSERT_NE(updated.pFormulasDes, nullptr);
        EXPECT_EQ(updated.pFormulasDes->m_strName, "F2");
        EXPECT_EQ(updated.pFormulasDet->m_vecFormulas, (std::vector<std::string>{"F2=1"}));
    }
}

TEST_F(ListRefreshTest, TheEditedRowFollowsInTheListShown) {
    struct Case {
        std::uint8_t searchMode;
        std::vector<std::string> openPath;
        bool searchRow;
    };
    // The edited row belongs to the search results only when the mode is 1 and no path is open.
    // With a path open, or in mode 0 or 2, it belongs to the shown nodes.
    for (const Case& c : {Case{1, {}, true}, Case{1, {"."}, false}, Case{0, {}, false}, Case{2, {}, false}}) {
        SCOPED_TRACE(std::to_string(c.searchMode) + " " + std::to_string(c.openPath.size()));
        resetFormulaModuleState();
        OpenBookP();
        state().m_bSearchMode = c.searchMode;
        state().m_vecOpenPath = c.openPath;
        // Both lists start with the same row "A" at index 0, so whichever turns into "B" tells
        // which list the update chose.
        state().m_vecShownNodes.push_back(Record("/", "A", kFormulaNodeCategory, false));
        BookSearchResult result;
        result.m_NodeInfo = Record("/", "A", kFormulaNodeCategory, false);
        result.m_strBook = "P";
        state().m_vecSearchResults.push_back(result);
        state().m_nActionRow = 0;
        Seed({Entry("P", "/A/C/", "G")});
        Edited("/", "B", kFormulaNodeCategory, false);
        FORMULA_NODE_INFO editing = Entry("P", "/", "A", kFormulaNodeCategory);

        EXPECT_TRUE(UpdateListAfterEdit(editing));
        const std::string shownName = state().m_vecShownNodes[0].m_szNodeName;
        const std::string searchName = state().m_vecSearchResults[0].m_NodeInfo.m_szNodeName;
        EXPECT_EQ(searchName, c.searchRow ? "B" : "A");
        EXPECT_EQ(shownName, c.searchRow ? "A" : "B");
        const CTreeNode* top = state().m_pOpenBookTree->m_pRoot->m_pChild;
        // The tree is renamed together with the shown nodes; an edit made from a search row leaves
        // it as it was.
        EXPECT_EQ(top->m_strNodeName, c.searchRow ? "A" : "B");
        // The traces below follow, at every depth.
        const CTreeNode* g = nullptr;
        // Looks C up by name, since A also holds F and the order of the children is not part of
        // the test.
        for (const CTreeNode* n = top->m_pChild; n; n = n->m_pNext)
            if (n->m_strNodeName == "C") g = n->m_pChild;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_strTrace, c.searchRow ? "/A/C/" : "/B/C/");
        // Favourites follow in all four cases, whichever list held the row.
        EXPECT_EQ(Keys(state().m_vecFavorites), (std::vector<std::string>{"P:/B/C/G"}));
        EXPECT_EQ(state().m_SelectedItemInfo.m_NodeInfo.pFormulasDes, nullptr);
    }
}

TEST_F(ListRefreshTest, ARowOutsideTheListLeavesRowsAndTreeButNotTheLists) {
    OpenBookP();
    state().m_vecShownNodes.push_back(Record("/", "A", kFormulaNodeCategory, false));
    // Only row 0 exists, so row 3 is refused and the call returns false.
    state().m_nActionRow = 3;
    Seed({Entry("P", "/A/", "F")});
    Edited("/A/", "F2", kFormulaNodeCalculable);
    EXPECT_FALSE(UpdateListAfterEdit(Entry("P", "/A/", "F", kFormulaNodeCalculable, false)));
    EXPECT_STREQ(state().m_vecShownNodes[0].m_szNodeName, "A");
    EXPECT_EQ(state().m_pOpenBookTree->m_pRoot->m_pChild->m_strNodeName, "A");
    EXPECT_EQ(Keys(state().m_vecFavorites), (std::vector<std::string>{"P:/A/F2"}));
    // Edited gave the selected item a detail, so null here shows that it is let go even when the
    // row is refused.
    EXPECT_EQ(state().m_SelectedItemInfo.m_NodeInfo.pFormulasDet, nullptr);
}

TEST_F(ListRefreshTest, RemovingARowErasesItFromTheListShown) {
    state().m_vecShownNodes = {Record("/", "A", kFormulaNodeCategory), Record("/", "B", kFormulaNodeCategory)};
    BookSearchResult result;
    result.m_NodeInfo = Record("/", "S", kFormulaNodeCalculable);
    state().m_vecSearchResults.push_back(result);
    // With two rows the valid indexes are 0 and 1; 2 and -1 are refused and erase nothing.
    EXPECT_FALSE(UpdateRowsAfterDeleteItem(2));
    EXPECT_FALSE(UpdateRowsAfterDeleteItem(-1));
    EXPECT_TRUE(UpdateRowsAfterDeleteItem(1));
    ASSERT_EQ(state().m_vecShownNodes.size(), 1u);
    EXPECT_STREQ(state().m_vecShownNodes[0].m_szNodeName, "A");
    // In search mode with no open path the same call works on the search results, and the
    // remaining shown node stays.
    state().m_bSearchMode = 1;
    EXPECT_TRUE(UpdateRowsAfterDeleteItem(0));
    EXPECT_TRUE(state().m_vecSearchResults.empty());
    EXPECT_EQ(state().m_vecShownNodes.size(), 1u);
}

}  // namespace
