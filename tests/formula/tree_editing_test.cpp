// Editing a book's tree: the lookups (which respect an item's trace), the
// name check and insertion at a category path, replacement, the update after
// an edit, and deletion with its commit, on a small "twins" book whose two
// Area formulas share name, type and level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "book_store_support.h"
#include "commit_fixture.h"
#include "foundation/replace_files.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

using namespace formula_test;
using Names = std::vector<std::string>;

namespace {

// A node under `parent` with its trace and level taken from the parent; a
// formula gets a description and a detail.
CTreeNode* Add(CTreeDataFormula& tree, CTreeNode* parent, const std::string& name,
               std::uint32_t type = kFormulaNodeCategory) {
    const bool top = parent == tree.m_pRoot;
    _fornode record = Node(top ? 1 : parent->m_nLevelNode + 1, name, type, type != kFormulaNodeCategory);
    CopyTextToField(record.m_szTrace, kTraceSize, CTreeDataFormula::GetNodePath(parent));
    CTreeNode* node = tree.InsertNode(parent, record);
    DeleteFormulaDes(&record.pFormulasDes);
    DeleteFormulaDetail(&record.pFormulasDet);
    return node;
}

// The twins book, in pre-order:
//   Geometry/ { Circle/ {Area}, Square/ {Area}, Area/ {Area of shapes/ {Triangle}, Rectangle}, Area (type 0) }
//   Mechanics/ {Speed}
//   Area (type 1)
// Nodes are added last first, since each insertion goes first.
struct Twins {
    CTreeDataFormula tree;
    CTreeNode *geometry, *circle, *circleArea, *square, *squareArea, *areaCategory, *shapes, *triangle, *rectangle,
        *areaUncalculable, *mechanics, *speed, *topArea;

    explicit Twins(const std::string& book = "Twins") {
        tree.m_strBookName = book;
        CTreeNode* root = tree.m_pRoot;
        topArea = Add(tree, root, "Area", kFormulaNodeCalculable);
        mechanics = Add(tree, root, "Mechanics");
        speed = Add(tree, mechanics, "Speed", kFormulaNodeCalculable);
        geometry = Add(tree, root, "Geometry");
        areaUncalculable = Add(tree, geometry, "Area", kFormulaNodeUncalculable);
        areaCategory = Add(tree, geometry, "Area");
        rectangle = Add(tree, areaCategory, "Rectangle", kFormulaNodeCalculable);
        shapes = Add(tree, areaCategory, "Area of shapes");
        triangle = Add(tree, shapes, "Triangle", kFormulaNodeCalculable);
        square = Add(tree, geometry, "Square");
        squareArea = Add(tree, square, "Area", kFormulaNodeCalculable);
        circle = Add(tree, geometry, "Circle");
        circleArea = Add(tree, circle, "Area", kFormulaNodeCalculable);
    }
};

// A record naming a node by name, type, level and (when given) trace.
_fornode Key(const std::string& name, std::uint32_t type, std::int32_t level, const std::string& trace = "") {
    _fornode record = Node(level, name, type);
    CopyTextToField(record.m_szTrace, kTraceSize, trace);
    return record;
}

// The whole tree as text, one line per node in pre-order, with the content
// a node holds: equal dumps mean an unchanged tree.
std::string Dump(const CTreeDataFormula& tree) {
    std::string out;
    std::vector<const CTreeNode*> pending;
    if (tree.m_pRoot->m_pChild) pending.push_back(tree.m_pRoot->m_pChild);
    while (!pending.empty()) {
        const CTreeNode* n = pending.back();
        pending.pop_back();
        out += std::to_string(n->m_nLevelNode) + " " + n->m_strTrace + n->m_strNodeName + " #" +
               std::to_string(n->m_uiNodeType);
        if (n->pFormulasDes) out += " des=" + n->pFormulasDes->m_strName + "|" + n->pFormulasDes->m_strMime;
        if (n->pFormulasDet && !n->pFormulasDet->m_vecFormulas.empty())
            out += " det=" + n->pFormulasDet->m_vecFormulas.front();
        out += "\n";
        if (n->m_pNext) pending.push_back(n->m_pNext);
        if (n->m_pChild) pending.push_back(n->m_pChild);
    }
    return out;
}

// Every node's trace is its parent's path and its level its parent's plus
// one (1 at the top).
::testing::AssertionResult WellFormed(const CTreeDataFormula& tree) {
    std::vector<const CTreeNode*> pending;
    if (tree.m_pRoot->m_pChild) pending.push_back(tree.m_pRoot->m_pChild);
    while (!pending.empty()) {
        const CTreeNode* n = pending.back();
        pending.pop_back();
        const bool top = n->m_pParent == tree.m_pRoot;
        if (n->m_strTrace != CTreeDataFormula::GetNodePath(n->m_pParent))
            return ::testing::AssertionFailure() << n->m_strNodeName << " has trace " << n->m_strTrace;
        if (n->m_nLevelNode != (top ? 1 : n->m_pParent->m_nLevelNode + 1))
            return ::testing::AssertionFailure() << n->m_strNodeName << " has level " << n->m_nLevelNode;
        if (n->m_pNext) pending.push_back(n->m_pNext);
        if (n->m_pChild) pending.push_back(n->m_pChild);
    }
    return ::testing::AssertionSuccess();
}

Names ChildNames(const CTreeNode* node) {
    Names names;
    for (const CTreeNode* c = node->m_pChild; c; c = c->m_pNext) names.push_back(c->m_strNodeName);
    return names;
}

// ---- Lookups -------------------------------------------------------------

TEST(TreeLookup, ByNameAndTraceIgnoresCaseByNameAndLevelDoesNot) {
    Twins t;
    struct Case {
        const char* label;
        std::function<CTreeNode*()> find;
        CTreeNode* expected;
    };
    const Case cases[] = {
        {"name in another case, by trace",
         [&] { return CTreeDataFormula::FindNodeByNameAndTrace(t.tree.m_pRoot, "SPEED", "/Mechanics/", 1); }, t.speed},
        {"trace in another case",
         [&] { return CTreeDataFormula::FindNodeByNameAndTrace(t.tree.m_pRoot, "Speed", "/mechanics/", 1); }, t.speed},
        {"name in another case, by level",
         [&] { return CTreeDataFormula::FindNodeByNameAndLevel(t.tree.m_pRoot, "SPEED", 1, 2); }, nullptr},
        {"name in another case, by record",
         [&] { return t.tree.FindNode(Key("SPEED", 1, 2, "/Mechanics/")); }, nullptr},
        {"trace in another case, by record",
         [&] { return t.tree.FindNode(Key("Area", 1, 3, "/GEOMETRY/square/")); }, t.squareArea},
        {"null start, by trace", [&] { return CTreeDataFormula::FindNodeByNameAndTrace(nullptr, "Speed", "/Mechanics/", 1); },
         nullptr},
        {"null start, by level", [&] { return CTreeDataFormula::FindNodeByNameAndLevel(nullptr, "Speed", 1, 2); }, nullptr},
        {"a start in mid-chain does not see earlier siblings",
         [&] { return CTreeDataFormula::FindNodeByNameAndLevel(t.square, "Circle", 2, 2); }, nullptr},
        {"a start in mid-chain sees its own subtree and later siblings",
         [&] { return CTreeDataFormula::FindNodeByNameAndLevel(t.square, "Area", 1, 3); }, t.squareArea},
        {"a start in mid-chain never climbs to the parent's siblings",
         [&] { return CTreeDataFormula::FindNodeByNameAndLevel(t.square, "Speed", 1, 2); }, nullptr},
        {"a top-level item by trace /", [&] { return CTreeDataFormula::FindNodeByNameAndTrace(t.tree.m_pRoot, "Area", "/", 1); },
         t.topArea},
        {"the category of a shared name", [&] { return t.tree.FindNode(Key("Area", 2, 2, "/Geometry/")); }, t.areaCategory},
        {"the formula of a shared name", [&] { return t.tree.FindNode(Key("Area", 0, 2, "/Geometry/")); },
         t.areaUncalculable},
        {"the formula of a shared name, without trace", [&] { return t.tree.FindNode(Key("Area", 0, 2)); },
         t.areaUncalculable},
        {"twin with trace, Circle", [&] { return t.tree.FindNode(Key("Area", 1, 3, "/Geometry/Circle/")); }, t.circleArea},
        {"twin with trace, Square", [&] { return t.tree.FindNode(Key("Area", 1, 3, "/Geometry/Square/")); }, t.squareArea},
        {"twin without trace: the first in pre-order", [&] { return t.tree.FindNode(Key("Area", 1, 3)); }, t.circleArea},
        {"a trace that names no place", [&] { return t.tree.FindNode(Key("Area", 1, 3, "/Geometry/Hexagon/")); }, nullptr},
        {"a level that differs", [&] { return t.tree.FindNode(Key("Speed", 1, 1)); }, nullptr},
        {"the root is never found", [&] { return t.tree.FindNode(Key("", 0xFFFFFFFFu, -1)); }, nullptr},
        {"only a direct child matches the trace from a category's first child",
         [&] { return CTreeDataFormula::FindNodeByNameAndTrace(t.geometry->m_pChild, "Speed", "/Mechanics/", 1); }, nullptr},
    };
    const std::string before = Dump(t.tree);
    for (const Case& c : cases) EXPECT_EQ(c.find(), c.expected) << c.label;
    EXPECT_EQ(Dump(t.tree), before);
}

TEST(TreeLookup, AnEmptyBookFindsNothing) {
    CTreeDataFormula tree;
    EXPECT_EQ(tree.FindNode(Key("Area", 1, 1)), nullptr);
    EXPECT_EQ(tree.FindNode(Key("Area", 1, 1, "/")), nullptr);
}

TEST(TreeLookup, WalksVeryLongChainsAndDeepTrees) {
    CTreeDataFormula wide;
    for (int i = 0; i < 100000; ++i) Add(wide, wide.m_pRoot, "n" + std::to_string(i), kFormulaNodeCategory);
    CTreeNode* last = wide.m_pRoot->m_pChild;  // the first one added
    while (last->m_pNext) last = last->m_pNext;
    EXPECT_EQ(wide.FindNode(Key("n0", 2, 1, "/")), last);
    EXPECT_EQ(wide.FindNode(Key("missing", 2, 1)), nullptr);

    // The deepest chain 4,095-byte traces allow with one-letter names.
    CTreeDataFormula deep;
    CTreeNode* node = deep.m_pRoot;
    for (int depth = 1; depth <= 2047; ++depth) node = Add(deep, node, "d");
    ASSERT_EQ(node->m_strTrace.size(), 4093u);
    EXPECT_EQ(deep.FindNode(Key("d", 2, 2047, node->m_strTrace)), node);
    EXPECT_EQ(deep.FindNode(Key("e", 2, 2047)), nullptr);
}

// ---- Delete ---------------------------------------------------------------

TEST(TreeDelete, ACategoryGoesWithItsWholeSubtreeAndSiblingsKeepTheirOrder) {
    Twins t;
    ASSERT_EQ(ChildNames(t.geometry), (Names{"Circle", "Square", "Area", "Area"}));
    EXPECT_EQ(t.tree.DeleteNode(Key("Area", 2, 2, "/Geometry/"), false), DeleteResult::Removed);
    EXPECT_EQ(ChildNames(t.geometry), (Names{"Circle", "Square", "Area"}));
    EXPECT_EQ(t.tree.FindNode(Key("Triangle", 1, 4)), nullptr);
    EXPECT_EQ(t.tree.FindNode(Key("Area", 0, 2)), t.areaUncalculable);

    struct Case {
        const char* removed;
        Names left;
    };
    for (const Case& c : {Case{"Circle", {"Square", "Area", "Area"}}, Case{"Square", {"Circle", "Area", "Area"}}}) {
        Twins u;
        EXPECT_EQ(u.tree.DeleteNode(Key(c.removed, 2, 2, "/Geometry/"), false), DeleteResult::Removed);
        EXPECT_EQ(ChildNames(u.geometry), c.left) << c.removed;
        EXPECT_TRUE(WellFormed(u.tree));
    }
    Twins only;
    EXPECT_EQ(only.tree.DeleteNode(Key("Speed", 1, 2), false), DeleteResult::Removed);
    EXPECT_EQ(only.mechanics->m_pChild, nullptr);
    EXPECT_EQ(only.tree.FindNode(Key("Mechanics", 2, 1)), only.mechanics);
}

TEST(TreeDelete, OnlyTheNodeTheRecordNames) {
    BookStoreHome home;  // a record that names nothing must write nothing
    struct Case {
        const char* label;
        _fornode record;
        DeleteResult result;
    };
    const Case cases[] = {
        {"the twin of the trace", Key("Area", 1, 3, "/Geometry/Square/"), DeleteResult::Removed},
        {"a name in another case", Key("area", 1, 3, "/Geometry/Square/"), DeleteResult::NotFound},
        {"another type", Key("Speed", 2, 2), DeleteResult::NotFound},
        {"another level", Key("Speed", 1, 1), DeleteResult::NotFound},
        {"a category record against a formula", Key("Area", 2, 1, "/"), DeleteResult::NotFound},
        {"the empty root", Key("", 0xFFFFFFFFu, -1), DeleteResult::NotFound},
    };
    for (const Case& c : cases) {
        Twins t;
        const std::string before = Dump(t.tree);
        const auto files = FolderSnapshot(home.home.str());
        EXPECT_EQ(t.tree.DeleteNode(c.record, c.result == DeleteResult::NotFound), c.result) << c.label;
        if (c.result == DeleteResult::NotFound) {
            EXPECT_EQ(Dump(t.tree), before) << c.label;
            EXPECT_EQ(FolderSnapshot(home.home.str()), files) << c.label;
        }
    }
    // Without a trace, the first twin in pre-order goes.
    Twins t;
    EXPECT_EQ(t.tree.DeleteNode(Key("Area", 1, 3), false), DeleteResult::Removed);
    EXPECT_EQ(t.circle->m_pChild, nullptr);
    EXPECT_EQ(t.square->m_pChild, t.squareArea);
}

TEST(TreeDelete, TheRecordsContentStaysTheCallers) {
    Twins t;
    _fornode record = Node(3, "Area", kFormulaNodeCalculable, true);
    CopyTextToField(record.m_szTrace, kTraceSize, "/Geometry/Circle/");
    EXPECT_EQ(t.tree.DeleteNode(record, false), DeleteResult::Removed);
    ASSERT_NE(record.pFormulasDes, nullptr);
    EXPECT_EQ(record.pFormulasDes->m_strName, "Area");
    DeleteFormulaDes(&record.pFormulasDes);
    DeleteFormulaDetail(&record.pFormulasDet);
}

TEST(TreeDelete, ASaveWithoutABookNameFailsAndChangesNothing) {
    BookStoreHome home;
    const auto files = FolderSnapshot(home.home.str());
    for (const bool damaged : {false, true}) {
        Twins t(damaged ? "Twins" : "");
        t.tree.m_bDamaged = damaged;
        const std::string before = Dump(t.tree);
        EXPECT_EQ(t.tree.DeleteNode(Key("Area", 1, 3, "/Geometry/Square/"), true), DeleteResult::SaveFailed);
        EXPECT_EQ(Dump(t.tree), before);
    }
    EXPECT_FALSE(foundation::fileExists(BookFilePathFor("")));
    EXPECT_EQ(FolderSnapshot(home.home.str()), files);
}

// With the library, favourites and history of the commit fixture.
class TreeDeleteSaved : public CommitFixture {
protected:
    // The twins book saved as the user's own book, then read back.
    std::unique_ptr<CTreeDataFormula> SavedTwins() {
        Twins t(kUserDefineBook);
        EXPECT_TRUE(SaveBookTree(t.tree, kUserDefineBook));
        auto tree = std::make_unique<CTreeDataFormula>();
        EXPECT_TRUE(ReadBookTree(kUserDefineBook, *tree).ok());
        return tree;
    }

    // The library's item at a path of names below the root.
    static std::optional<QMFormulaDictionary> LibraryItem(const Names& path) {
        QMFormulaDictionary item = formulaModuleState().m_pFormulaEngine->root();
        for (const std::string& name : path) {
            std::optional<QMFormulaDictionary> next;
            for (const auto& v : item.formulaChildArray().value_or(foundation::Array()))
                if (auto child = FormulaItemFromValue(v); child && child->formulaName() == name) next = child;
            if (!next) return std::nullopt;
            item = *next;
        }
        return item;
    }
};

TEST_F(TreeDeleteSaved, TheTwinOfTheTraceLeavesTheTreeTheFileAndTheLibrary) {
    auto tree = SavedTwins();
    ASSERT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Square", "Area"}));
    EXPECT_EQ(tree->DeleteNode(Key("Area", 1, 3, "/Geometry/Square/"), true), DeleteResult::Removed);

    EXPECT_EQ(tree->FindNode(Key("Area", 1, 3, "/Geometry/Square/")), nullptr);
    EXPECT_NE(tree->FindNode(Key("Area", 1, 3, "/Geometry/Circle/")), nullptr);
    const std::vector<std::string> keys = BookKeys(kUserDefineBook);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Square/|Area"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Circle/|Area"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Square/|Area"), 0);
    EXPECT_FALSE(LibraryItem({kUserDefineBook, "Geometry", "Square", "Area"}));
    EXPECT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Circle", "Area"}));
    EXPECT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Square"}));
}

TEST_F(TreeDeleteSaved, ATreeIsSavedToItsOwnBookNotTheOpenOne) {
    ASSERT_TRUE(EnsureBookFile("Optics"));
    formulaModuleState().m_strCurrentBook = "Optics";
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    const auto optics = foundation::readFileBytes(BookFilePathFor("Optics"));
    ASSERT_FALSE(foundation::fileExists(BookFilePathFor("Math")));

    CTreeDataFormula math;
    ASSERT_TRUE(ReadBookTree("Math", math).ok());
    EXPECT_EQ(math.DeleteNode(Key("Volume", kFormulaNodeCalculable, 3, "/Area/Solids/"), true), DeleteResult::Removed);
    EXPECT_TRUE(foundation::fileExists(BookFilePathFor("Math")));
    EXPECT_EQ(foundation::readFileBytes(BookFilePathFor("Optics")), optics);
    const std::vector<std::string> keys = BookKeys("Math");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Area/Solids/|Volume"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Area/Solids/|Area"), 1);
    EXPECT_FALSE(ItemByUUID(formulaModuleState().m_pFormulaEngine->root(), uuids.volume));
}

TEST_F(TreeDeleteSaved, TheOpenBooksTreeFollowsWhenAnotherTreeOfItWasSaved) {
    formulaModuleState().m_strCurrentBook = "Math";
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    CTreeDataFormula math;
    ASSERT_TRUE(ReadBookTree("Math", math).ok());
    EXPECT_EQ(math.DeleteNode(Key("Volume", kFormulaNodeCalculable, 3, "/Area/Solids/"), true), DeleteResult::Removed);
    EXPECT_EQ(formulaModuleState().m_pOpenBookTree->FindNode(Key("Volume", kFormulaNodeCalculable, 3)), nullptr);

    // Deleting from the open tree itself keeps that very tree.
    CTreeDataFormula* open = formulaModuleState().m_pOpenBookTree.get();
    EXPECT_EQ(open->DeleteNode(Key("Area", kFormulaNodeCalculable, 3, "/Area/Solids/"), true), DeleteResult::Removed);
    EXPECT_EQ(formulaModuleState().m_pOpenBookTree.get(), open);
    EXPECT_EQ(open->FindNode(Key("Area", kFormulaNodeCalculable, 3, "/Area/Solids/")), nullptr);
}

TEST_F(TreeDeleteSaved, AFailedCommitLeavesFilesLibraryAndTreeAsTheyWere) {
    auto tree = SavedTwins();
    const auto files = FolderSnapshot(home.home.str());
    const std::string before = Dump(*tree);
    const auto library = formulaModuleState().m_pFormulaEngine->root().dictionary();
    for (int n = 1; n <= 6; ++n) {
        int calls = 0;
        foundation::setAtomicRenameForTesting(
            [&calls, n](const char* from, const char* to) { return ++calls == n ? -1 : std::rename(from, to); });
        EXPECT_EQ(tree->DeleteNode(Key("Area", 1, 3, "/Geometry/Square/"), true), DeleteResult::SaveFailed) << n;
        foundation::setAtomicRenameForTesting({});
        EXPECT_EQ(FolderSnapshot(home.home.str()), files) << n;
        EXPECT_EQ(Dump(*tree), before) << n;
        EXPECT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Square", "Area"})) << n;
    }
    foundation::setStagedWriteFailureForTesting(1);
    EXPECT_EQ(tree->DeleteNode(Key("Area", 1, 3, "/Geometry/Square/"), true), DeleteResult::SaveFailed);
    foundation::setStagedWriteFailureForTesting(0);
    EXPECT_EQ(FolderSnapshot(home.home.str()), files);
    EXPECT_EQ(Dump(*tree), before);
}

TEST_F(TreeDeleteSaved, RemovingTheLastItemLeavesAnEmptyFile) {
    CTreeDataFormula tree;
    tree.m_strBookName = kUserDefineBook;
    Add(tree, tree.m_pRoot, "Only", kFormulaNodeCalculable);
    ASSERT_TRUE(SaveBookTree(tree, kUserDefineBook));
    ASSERT_GT(foundation::readFileBytes(BookFilePathFor(kUserDefineBook))->size(), 0u);
    EXPECT_EQ(tree.DeleteNode(Key("Only", kFormulaNodeCalculable, 1, "/"), true), DeleteResult::Removed);
    EXPECT_EQ(tree.m_pRoot->m_pChild, nullptr);
    const auto bytes = foundation::readFileBytes(BookFilePathFor(kUserDefineBook));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->empty());
}

}  // namespace
