// Editing a book's tree: the lookups (which respect an item's trace), the
// name check and insertion at a category path, replacement, the update after
// an edit, and deletion with its commit, on a small "twins" book whose two
// Area formulas share name, type and level.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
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
    // The level under the root is fixed at 1 and not computed from the root's own level, the same
    // exception WellFormed makes.
    const bool top = parent == tree.m_pRoot;
    // The last argument asks for a description and a detail, so a category gets neither and the
    // three formula types get both.
    _fornode record = Node(top ? 1 : parent->m_nLevelNode + 1, name, type, type != kFormulaNodeCategory);
    // The record has to carry the trace itself: a node under Circle gets "/Geometry/Circle/", the
    // path of its parent and not its own.
    CopyTextToField(record.m_szTrace, kTraceSize, CTreeDataFormula::GetNodePath(parent));
    CTreeNode* node = tree.InsertNode(parent, record);
    // The record's parts are freed here, after the insertion, while tests go on reading the node's
    // description. This relies on InsertNode giving the node copies of its own.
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
    // Owns the nodes that the pointers below refer to, so those pointers are good no longer than
    // this member lives.
    CTreeDataFormula tree;
    // Shortcuts into the tree that own nothing. Once a test deletes a node or replaces a
    // category's children, the shortcuts to the freed nodes must not be followed. After
    // areaCategory is emptied, for example, shapes, triangle and rectangle are gone, while
    // areaCategory itself still stands.
    CTreeNode *geometry, *circle, *circleArea, *square, *squareArea, *areaCategory, *shapes, *triangle, *rectangle,
        *areaUncalculable, *mechanics, *speed, *topArea;

    explicit Twins(const std::string& book = "Twins") {
        // The tree is saved under this name, so the save tests pass either the user's book or an
        // empty name to the constructor.
        tree.m_strBookName = book;
        CTreeNode* root = tree.m_pRoot;
        // Added first, so it ends up last at the top level, behind Geometry and Mechanics.
        topArea = Add(tree, root, "Area", kFormulaNodeCalculable);
        mechanics = Add(tree, root, "Mechanics");
        speed = Add(tree, mechanics, "Speed", kFormulaNodeCalculable);
        geometry = Add(tree, root, "Geometry");
        // Goes in before the category of the same name, which puts the category ahead of it among
        // Geometry's children: Circle, Square, Area (category), Area (theory). Several tests
        // compare against exactly this order.
        areaUncalculable = Add(tree, geometry, "Area", kFormulaNodeUncalculable);
        areaCategory = Add(tree, geometry, "Area");
        rectangle = Add(tree, areaCategory, "Rectangle", kFormulaNodeCalculable);
        shapes = Add(tree, areaCategory, "Area of shapes");
        triangle = Add(tree, shapes, "Triangle", kFormulaNodeCalculable);
        square = Add(tree, geometry, "Square");
        // Same name, type and level as circleArea, so the trace alone tells the two apart. A
        // lookup without a trace gives circleArea, since Circle precedes Square.
        squareArea = Add(tree, square, "Area", kFormulaNodeCalculable);
        circle = Add(tree, geometry, "Circle");
        circleArea = Add(tree, circle, "Area", kFormulaNodeCalculable);
    }
};

// A record naming a node by name, type, level and (when given) trace.
_fornode Key(const std::string& name, std::uint32_t type, std::int32_t level, const std::string& trace = "") {
    // No fourth argument, so the record carries neither description nor detail. Nothing has to be
    // freed after using a key, and an edit or insertion made from one brings no content along.
    _fornode record = Node(level, name, type);
    // An empty trace is a meaningful value: the lookup then goes by name, type and level and takes
    // the first match in pre-order.
    CopyTextToField(record.m_szTrace, kTraceSize, trace);
    return record;
}

// The whole tree as text, one line per node in pre-order, with the content
// a node holds: equal dumps mean an unchanged tree.
std::string Dump(const CTreeDataFormula& tree) {
    std::string out;
    // A stack on the heap takes the place of recursion, so the depth of the tree does not matter
    // to the call stack.
    std::vector<const CTreeNode*> pending;
    // The walk begins below the root, so the root never shows up in a dump and an empty book gives
    // an empty string.
    if (tree.m_pRoot->m_pChild) pending.push_back(tree.m_pRoot->m_pChild);
    while (!pending.empty()) {
        const CTreeNode* n = pending.back();
        pending.pop_back();
        // The twin in Circle, for example, comes out as "3 /Geometry/Circle/Area #1 des=Area|x^2
        // det=x*x". Level, trace and type are all in the line, so a moved or retyped node changes
        // the dump.
        out += std::to_string(n->m_nLevelNode) + " " + n->m_strTrace + n->m_strNodeName + " #" +
               std::to_string(n->m_uiNodeType);
        if (n->pFormulasDes) out += " des=" + n->pFormulasDes->m_strName + "|" + n->pFormulasDes->m_strMime;
        // Just the first formula of the detail is written. An empty list is skipped, because
        // front() on an empty vector is undefined.
        if (n->pFormulasDet && !n->pFormulasDet->m_vecFormulas.empty())
            out += " det=" + n->pFormulasDet->m_vecFormulas.front();
        out += "\n";
        // The sibling is pushed before the child so that the child is popped first. That gives
        // pre-order; swapping the two pushes would list a node's siblings ahead of its subtree.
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
        // A top-level node is told by its parent pointer, so the check also leans on m_pParent
        // being right after an insertion or a paste.
        const bool top = n->m_pParent == tree.m_pRoot;
        // Compares the stored trace with the path worked out from the parent, which catches a
        // subtree that was renamed or pasted without its traces being brought up to date.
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
    // Names come in sibling order, so comparing two results checks the order as well as the
    // membership. A node without children gives an empty list.
    for (const CTreeNode* c = node->m_pChild; c; c = c->m_pNext) names.push_back(c->m_strNodeName);
    return names;
}

// ---- Lookups -------------------------------------------------------------

// An item is found by its exact stored path: a name or trace in another
// letter case names another item ("Qe" and "qe" may stand side by side).
TEST(TreeLookup, FindsAnItemByItsExactPathOnly) {
    Twins t;
    struct Case {
        const char* label;
        // Held as a function so that the lookups run in the loop further down and not while the
        // table is being built. The dump taken between the two therefore covers all of them.
        std::function<CTreeNode*()> find;
        CTreeNode* expected;
    };
    const Case cases[] = {
        {"name in another case, by trace",
         [&] { return CTreeDataFormula::FindNodeByNameAndTrace(t.tree.m_pRoot, "SPEED", "/Mechanics/", 1); }, nullptr},
        {"name and trace as stored",
         [&] { return CTreeDataFormula::FindNodeByNameAndTrace(t.tree.m_pRoot, "Speed", "/Mechanics/", 1); }, t.speed},
        {"trace in another case",
         [&] { return CTreeDataFormula::FindNodeByNameAndTrace(t.tree.m_pRoot, "Speed", "/mechanics/", 1); }, nullptr},
        {"name in another case, by level",
         [&] { return CTreeDataFormula::FindNodeByNameAndLevel(t.tree.m_pRoot, "SPEED", 1, 2); }, nullptr},
        {"name in another case, by record",
         [&] { return t.tree.FindNode(Key("SPEED", 1, 2, "/Mechanics/")); }, nullptr},
        {"trace in another case, by record",
         [&] { return t.tree.FindNode(Key("Area", 1, 3, "/GEOMETRY/square/")); }, nullptr},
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
    // Lookups must leave the tree as it is, which is checked once after the whole table and not
    // per case.
    const std::string before = Dump(t.tree);
    for (const Case& c : cases) EXPECT_EQ(c.find(), c.expected) << c.label;
    EXPECT_EQ(Dump(t.tree), before);
}

TEST(TreeLookup, AnEmptyBookFindsNothing) {
    // A new tree already has its root but no children, so both ways of searching, by level and by
    // trace, must cope with a missing first child.
    CTreeDataFormula tree;
    EXPECT_EQ(tree.FindNode(Key("Area", 1, 1)), nullptr);
    EXPECT_EQ(tree.FindNode(Key("Area", 1, 1, "/")), nullptr);
}

TEST(TreeLookup, WalksVeryLongChainsAndDeepTrees) {
    CTreeDataFormula wide;
    // Puts 100,000 siblings in one chain. A search that called itself for each sibling would nest
    // that many calls.
    for (int i = 0; i < 100000; ++i) Add(wide, wide.m_pRoot, "n" + std::to_string(i), kFormulaNodeCategory);
    CTreeNode* last = wide.m_pRoot->m_pChild;  // the first one added
    while (last->m_pNext) last = last->m_pNext;
    // Each insertion goes first, so "n0" has moved to the far end and finding it means passing all
    // the other nodes.
    EXPECT_EQ(wide.FindNode(Key("n0", 2, 1, "/")), last);
    EXPECT_EQ(wide.FindNode(Key("missing", 2, 1)), nullptr);

    // The deepest chain 4,095-byte traces allow with one-letter names.
    CTreeDataFormula deep;
    CTreeNode* node = deep.m_pRoot;
    // Each step hangs the new node under the previous one, so the tree is a single line of
    // categories 2,047 levels deep.
    for (int depth = 1; depth <= 2047; ++depth) node = Add(deep, node, "d");
    // The slash at the start plus two bytes for each of the 2,046 ancestors: 1 + 2 * 2046 = 4093.
    ASSERT_EQ(node->m_strTrace.size(), 4093u);
    EXPECT_EQ(deep.FindNode(Key("d", 2, 2047, node->m_strTrace)), node);
    // The name occurs nowhere, so the search has to go all the way down and come back with
    // nothing.
    EXPECT_EQ(deep.FindNode(Key("e", 2, 2047)), nullptr);
}

// ---- Check and insert at a category path ----------------------------------

// The number of nodes below the root.
std::size_t CountNodes(const CTreeDataFormula& tree) {
    // Counting nodes shows how many categories an insertion made on its way, which the returned
    // node alone would not tell.
    std::size_t count = 0;
    std::vector<const CTreeNode*> pending;
    if (tree.m_pRoot->m_pChild) pending.push_back(tree.m_pRoot->m_pChild);
    while (!pending.empty()) {
        const CTreeNode* n = pending.back();
        pending.pop_back();
        ++count;
        if (n->m_pNext) pending.push_back(n->m_pNext);
        if (n->m_pChild) pending.push_back(n->m_pChild);
    }
    return count;
}

// A record's bytes, to tell that a call left it as it was.
std::string RecordBytes(const _fornode& record) {
    // The raw bytes include the pointers to the description and the detail, but not what they
    // point to. An equal result means that no field was rewritten and no pointer swapped; changes
    // inside the content need a check of their own.
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

TEST(TreePath, CheckAndInsertAgreeOnEveryPath) {
    const std::string long255(255, 'x');
    Names tooDeep;  // 17 elements of 255 bytes: a trace of 4,353 bytes
    // The seventeen names make a trace of 1 + 17 * 256 = 4353 bytes for the item that follows
    // them, which is over the limit of 4,095.
    for (int i = 0; i < 17; ++i) tooDeep.push_back(long255);
    tooDeep.push_back("Area");
    struct Case {
        const char* label;
        Names path;
        bool holds;         // what the check answers for the formula Area
        bool inserted;      // whether the insertion makes a node
        // Null leaves the trace uncompared, as in the case with the 255-byte name.
        const char* trace;  // of the inserted node
        std::int32_t level;
        // Counts the item and the categories made for it: {"Geometry", "Hexagon", "Deep", "Area"}
        // finds Geometry and adds Hexagon, Deep and Area, so 3. In {"Mechanics", "Speed", "Area"}
        // the formula Speed cannot serve as a category, so a category of that name is added beside
        // it, which with the item makes 2.
        std::size_t added;  // nodes the insertion adds
    };
    const Case cases[] = {
        {"empty", {}, false, false, "", 0, 0},
        {"one element: the top level, whatever it says", {"Anything"}, true, true, "/", 1, 1},
        {"all categories exist", {"Geometry", "Circle", "Area"}, true, true, "/Geometry/Circle/", 3, 1},
        {"the last element is never examined", {"Geometry", "Circle", "Other"}, true, true, "/Geometry/Circle/", 3, 1},
        {"names in another case find the categories", {"GEOMETRY", "circle", "Area"}, true, true,
         "/Geometry/Circle/", 3, 1},
        {"the second category is missing", {"Geometry", "Hexagon", "Deep", "Area"}, false, true,
         "/Geometry/Hexagon/Deep/", 4, 3},
        {"an element names a formula", {"Mechanics", "Speed", "Area"}, false, true, "/Mechanics/Speed/", 3, 2},
        {"an element with a space is another name", {" Geometry", "Area"}, false, true, "/ Geometry/", 2, 2},
        // Geometry holds a theory "Area": a formula of its name whatever its type.
        {"a theory of its name stands there", {"Geometry", "Area"}, true, true, "/Geometry/", 2, 1},
        {"a category without children", {"Geometry", "Area", "Area of shapes", "Triangle", "Area"}, false, true,
         "/Geometry/Area/Area of shapes/Triangle/", 5, 2},
        {"refused: an empty element", {"Geometry", "", "Area"}, false, false, "", 0, 0},
        {"refused: a 256-byte element", {"Geometry", std::string(256, 'x'), "Area"}, false, false, "", 0, 0},
        {"a 255-byte element is a name", {long255, "Area"}, false, true, nullptr, 2, 2},
        {"refused: an element holding /", {"Geometry/Circle", "Area"}, false, false, "", 0, 0},
        {"refused: a trace over 4,095 bytes", tooDeep, false, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh book for each case, since a successful insertion changes what the next check
        // would answer.
        Twins t;
        // The level is set to the length of the path, which is the level the item gets: three
        // elements put it on level 3.
        _fornode record = Node(static_cast<std::int32_t>(c.path.size()), "Area", kFormulaNodeCalculable, true);
        // The wrong level is deliberate: the inserted node is expected on level 1 all the same, so
        // a lone element overrules the record.
        if (c.path.size() == 1) record.m_nLevelNode = 7;  // a lone element makes it 1
        CopyTextToField(record.m_szTrace, kTraceSize, "/Somewhere/Else/");  // never decides the place
        const std::string recordBefore = RecordBytes(record);
        const Names pathBefore = c.path;
        const std::string before = Dump(t.tree);
        const std::size_t count = CountNodes(t.tree);

        // The check has to run before the insertion. Afterwards the name stands at the path and
        // the answer would be true whatever it was before.
        EXPECT_EQ(t.tree.CheckNameInCategory(record, c.path), c.holds) << c.label;
        EXPECT_EQ(Dump(t.tree), before) << c.label;
        CTreeNode* node = t.tree.InsertNodeAtPath(record, c.path, {});
        EXPECT_EQ(RecordBytes(record), recordBefore) << c.label;
        EXPECT_EQ(c.path, pathBefore) << c.label;
        EXPECT_EQ(node != nullptr, c.inserted) << c.label;
        if (!c.inserted) {
            // A refusal must also leave no categories behind. With {"Geometry", "", "Area"} the
            // first element is fine and the second is not, and the tree still has to be the same
            // as before.
            EXPECT_EQ(Dump(t.tree), before) << c.label;
        } else if (node) {
            if (c.trace) {
                EXPECT_EQ(node->m_strTrace, c.trace) << c.label;
            }
            EXPECT_EQ(node->m_nLevelNode, c.level) << c.label;
            EXPECT_EQ(node->m_strNodeName, "Area") << c.label;
            EXPECT_EQ(node->m_pParent->m_pChild, node) << c.label << ": a new node goes first";
            ASSERT_NE(node->pFormulasDes, nullptr);
            // The node must own a copy, since the record's description is freed at the end of the
            // round while the tree still holds the node.
            EXPECT_NE(node->pFormulasDes, record.pFormulasDes) << c.label;
            // The total shows that existing categories were reused: a second Geometry would raise
            // the count by one too many.
            EXPECT_EQ(CountNodes(t.tree), count + c.added) << c.label;
            EXPECT_TRUE(WellFormed(t.tree)) << c.label;
            // Once inserted, the check finds it there.
            EXPECT_TRUE(t.tree.CheckNameInCategory(record, c.path)) << c.label;
        }
        // The record's parts belong to the test, whether or not the insertion took place.
        DeleteFormulaDes(&record.pFormulasDes);
        DeleteFormulaDetail(&record.pFormulasDet);
    }
}

TEST(TreePath, FormulasMeetWhateverTheirTypeCategoriesOnlyCategoriesAndAnEmptyBookHoldsNothing) {
    // The name check ignores letter case, unlike the tree lookups, which need the exact spelling.
    // "area" therefore meets the category Area, and "AREA" the theory of that name. The last path
    // element "x" plays no part, since the name comes from the record.
    Twins t;
    EXPECT_TRUE(t.tree.CheckNameInCategory(Key("Area", 0, 2), {"Geometry", "x"}));
    EXPECT_TRUE(t.tree.CheckNameInCategory(Key("area", 2, 2), {"Geometry", "x"}));
    // A cheat sheet or a calculable "Area" meets the theory "Area".
    EXPECT_TRUE(t.tree.CheckNameInCategory(Key("Area", 3, 2), {"Geometry", "x"}));
    EXPECT_TRUE(t.tree.CheckNameInCategory(Key("AREA", 1, 2), {"Geometry", "x"}));
    // A category meets no formula: Mechanics holds only the formula "Speed".
    EXPECT_FALSE(t.tree.CheckNameInCategory(Key("Speed", 2, 2), {"Mechanics", "x"}));
    // An empty name is held nowhere, not even at the top level, which a path of one element stands
    // for.
    EXPECT_FALSE(t.tree.CheckNameInCategory(Key("", 1, 1), {"x"}));

    CTreeDataFormula empty;
    EXPECT_FALSE(empty.CheckNameInCategory(Key("A", 1, 1), {"A"}));
    _fornode record = Key("f", kFormulaNodeCalculable, 3);
    // With nothing in the book, both A and B have to be made on the way, so the tree ends up with
    // three nodes.
    CTreeNode* node = empty.InsertNodeAtPath(record, {"A", "B", "f"}, {});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_strTrace, "/A/B/");
    // The key brought no description, and the insertion does not make up an empty one.
    EXPECT_EQ(node->pFormulasDes, nullptr);
    EXPECT_TRUE(WellFormed(empty));
    EXPECT_EQ(CountNodes(empty), 3u);

    // A record with only one of its two parts gives the node neither.
    _fornode half = Node(1, "Half", kFormulaNodeCalculable, true);
    // Kept aside so that it can still be freed once the record no longer points to it.
    _tag_formula_detail* detail = half.pFormulasDet;
    half.pFormulasDet = nullptr;
    EXPECT_EQ(empty.InsertNodeAtPath(half, {"Half"}, {})->pFormulasDes, nullptr);
    DeleteFormulaDes(&half.pFormulasDes);
    DeleteFormulaDetail(&detail);
}

TEST(TreePath, ACategoryTakesTheCollectedListAndAFormulaNever) {
    Twins t;
    std::vector<_fornode> collected;
    // Starting from the first child collects that child, its subtree and its later siblings, but
    // not the category itself. The order is pre-order: Area of shapes, Triangle, Rectangle.
    CTreeDataFormula::CollectSubtree(&collected, t.areaCategory->m_pChild);
    ASSERT_EQ(collected.size(), 3u);
    std::vector<std::string> listBefore;
    for (const _fornode& r : collected)
        listBefore.push_back(RecordBytes(r));

    // Fresh does not exist and is made on the way. The collected records then go below Moved, each
    // getting a new trace and level from its new place.
    CTreeNode* moved = t.tree.InsertNodeAtPath(Key("Moved", 2, 3), {"Mechanics", "Fresh", "Moved"}, collected);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(ChildNames(moved), (Names{"Rectangle", "Area of shapes"}));  // pasting flips siblings
    // The level follows from the new place: Mechanics 1, Fresh 2, Moved 3, Area of shapes 4,
    // Triangle 5. In the list Triangle came from level 4.
    EXPECT_NE(t.tree.FindNode(Key("Triangle", 1, 5, "/Mechanics/Fresh/Moved/Area of shapes/")), nullptr);
    EXPECT_TRUE(WellFormed(t.tree));

    // The same list is passed for a formula and has to be ignored, since only a category may have
    // children.
    CTreeNode* formula = t.tree.InsertNodeAtPath(Key("Plain", 1, 2), {"Mechanics", "Plain"}, collected);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->m_pChild, nullptr);
    CTreeNode* bare = t.tree.InsertNodeAtPath(Key("Bare", 2, 1), {"Bare"}, {});
    EXPECT_EQ(bare->m_pChild, nullptr);

    // The list is as it was, records and the content they own.
    ASSERT_EQ(collected.size(), listBefore.size());
    // Pasting copies from the list, so the same records can be used again, as they are for the
    // paste through the module state that follows.
    for (std::size_t i = 0; i < collected.size(); ++i) EXPECT_EQ(RecordBytes(collected[i]), listBefore[i]) << i;
    EXPECT_EQ(collected[2].pFormulasDes->m_strName, "Rectangle");

    // Without a list of its own the module's collected list is pasted.
    formulaModuleState().m_vecBookNodes = collected;
    // The call without a third argument reads the list from the module state; the calls above pass
    // one, even if empty, and so do not depend on that state.
    CTreeNode* viaState = t.tree.InsertNodeAtPath(Key("ViaState", 2, 1), {"ViaState"});
    EXPECT_EQ(ChildNames(viaState), (Names{"Rectangle", "Area of shapes"}));
    // The module's list is emptied before the records are freed, so that it keeps no entries whose
    // content is gone. It is shared state, and entries left in it would also reach later tests.
    formulaModuleState().m_vecBookNodes.clear();
    FreeNodes(collected);
}

TEST(TreePath, APasteThatWouldPassTheTraceLimitIsUndoneWhole) {
    Twins t;
    // One record is enough to pass the limit: the item itself fits, and the first child below it
    // does not.
    std::vector<_fornode> collected{Key("Inner", kFormulaNodeCalculable, 1)};
    Names path;  // 15 new categories of 255 bytes: the item's trace is 3,841 bytes
    for (int i = 0; i < 15; ++i) path.push_back(std::string(255, 'a' + i));
    path.push_back("Last");
    const std::string before = Dump(t.tree);
    // The item's own path is 3,841 + 255 + 1 bytes, too long for its child.
    EXPECT_EQ(t.tree.InsertNodeAtPath(Key(std::string(255, 'z'), 2, 16), path, collected), nullptr);
    EXPECT_EQ(Dump(t.tree), before);
    // An insertion that was taken back completely must not mark the tree as damaged, because a
    // damaged tree can no longer be saved.
    EXPECT_FALSE(t.tree.m_bDamaged);
    // A shorter category name leaves room.
    EXPECT_NE(t.tree.InsertNodeAtPath(Key("z", 2, 16), path, collected), nullptr);
    EXPECT_TRUE(WellFormed(t.tree));
}

// ---- Replace --------------------------------------------------------------

TEST(TreeReplace, ACategoryIsRebuiltFromTheListInItsOwnPlace) {
    Twins t;
    std::vector<_fornode> collected;
    CTreeDataFormula::CollectSubtree(&collected, t.mechanics->m_pChild);
    _fornode extra = Node(2, "Extra", kFormulaNodeCategory);
    collected.push_back(extra);
    // Nesting is read from the levels in the list. Speed and Extra are both on level 2 and become
    // direct children; Inside, on level 3, follows Extra and goes below it. In the tree they land
    // on levels 3, 3 and 4, since the category is on level 2.
    collected.push_back(Node(3, "Inside", kFormulaNodeCalculable, true));
    std::vector<std::string> listBefore;
    for (const _fornode& r : collected) listBefore.push_back(RecordBytes(r));
    // Taken before the replacement, to show that the category keeps its place among its siblings.
    // Taking it out and inserting it anew would put it first.
    const Names siblings = ChildNames(t.geometry);

    EXPECT_TRUE(t.tree.ReplaceNode(Key("Area", 2, 2, "/Geometry/"), collected));
    EXPECT_EQ(ChildNames(t.geometry), siblings);
    // The address is compared as well as the names: the category's own node is kept and only its
    // children are exchanged, so pointers to it stay good.
    EXPECT_EQ(t.geometry->m_pChild->m_pNext->m_pNext, t.areaCategory);
    EXPECT_EQ(ChildNames(t.areaCategory), (Names{"Extra", "Speed"}));
    EXPECT_EQ(t.tree.FindNode(Key("Triangle", 1, 4)), nullptr);
    EXPECT_NE(t.tree.FindNode(Key("Inside", 1, 4, "/Geometry/Area/Extra/")), nullptr);
    EXPECT_TRUE(WellFormed(t.tree));
    ASSERT_EQ(collected.size(), listBefore.size());
    for (std::size_t i = 0; i < collected.size(); ++i) EXPECT_EQ(RecordBytes(collected[i]), listBefore[i]) << i;

    // An empty list empties the category.
    EXPECT_TRUE(t.tree.ReplaceNode(Key("Area", 2, 2, "/Geometry/"), {}));
    EXPECT_EQ(t.areaCategory->m_pChild, nullptr);
    FreeNodes(collected);
}

TEST(TreeReplace, ACategoryPlacedWhereItIsGetsItsOwnSubtreeAgain) {
    Twins t;
    std::vector<_fornode> collected;
    // The list must hold copies of the content, because the replacement frees the very nodes it
    // was collected from before the test is done with it.
    CTreeDataFormula::CollectSubtree(&collected, t.areaCategory->m_pChild);
    // The nodes as a multiset: the paste may flip sibling order.
    auto keys = [&] {
        std::multiset<std::string> lines;
        std::string dump = Dump(t.tree);
        // Cuts the dump at each newline: the piece runs from start up to end, and the next one
        // begins at end + 1. The loop stops when no newline is left, which loses nothing since
        // each line of a dump ends with one.
        for (std::size_t start = 0, end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1)
            lines.insert(dump.substr(start, end - start));
        return lines;
    };
    // Traces and levels are part of each line, so equal sets mean that each node came back under
    // the same parent with the same content, and not merely that the names did.
    const auto before = keys();
    formulaModuleState().m_vecBookNodes = collected;
    EXPECT_TRUE(t.tree.ReplaceNode(Key("Area", 2, 2, "/Geometry/")));
    formulaModuleState().m_vecBookNodes.clear();
    EXPECT_EQ(keys(), before);
    EXPECT_TRUE(WellFormed(t.tree));
    FreeNodes(collected);
}

TEST(TreeReplace, AFormulaTakesItsOwnCopiesOfTheContent) {
    Twins t;
    _fornode record = Node(3, "Area", kFormulaNodeCalculable, true);
    record.pFormulasDes->m_strMime = "new";
    CopyTextToField(record.m_szTrace, kTraceSize, "/Geometry/Square/");
    // The other twin is remembered, since a search that ignored the trace would change Circle's
    // formula and leave Square's alone.
    const std::string circleBefore = t.circleArea->pFormulasDes->m_strMime;
    EXPECT_TRUE(t.tree.ReplaceNode(record, {}));
    ASSERT_NE(t.squareArea->pFormulasDes, nullptr);
    EXPECT_NE(t.squareArea->pFormulasDes, record.pFormulasDes);
    // Freeing the record before reading the node's content is what proves the copy: a shared
    // description would be gone by the next check.
    DeleteFormulaDes(&record.pFormulasDes);
    DeleteFormulaDetail(&record.pFormulasDet);
    EXPECT_EQ(t.squareArea->pFormulasDes->m_strMime, "new");
    EXPECT_EQ(t.circleArea->pFormulasDes->m_strMime, circleBefore);
    // The node is refilled where it stands, so it is still the same child of Square.
    EXPECT_EQ(t.square->m_pChild, t.squareArea);

    // A trace spelled in another case names no item here: nothing changes.
    EXPECT_FALSE(t.tree.ReplaceNode(Key("Area", 1, 3, "/GEOMETRY/square/"), {}));
    EXPECT_EQ(t.squareArea->m_strTrace, "/Geometry/Square/");

    // Without a detail only the trace is taken; a trace-less record keeps
    // the node's own.
    _fornode partial = Node(3, "Area", kFormulaNodeCalculable, true);
    partial.pFormulasDes->m_strMime = "ignored";
    // Takes the detail out of the record and leaves null there, while the pointer is kept to be
    // freed below.
    _tag_formula_detail* detail = std::exchange(partial.pFormulasDet, nullptr);
    EXPECT_TRUE(t.tree.ReplaceNode(partial, {}));
    // The key has no trace, so it reaches the twin in Circle. Its description alone is not enough
    // to change the content, and "ignored" does not arrive.
    EXPECT_EQ(t.circleArea->pFormulasDes->m_strMime, circleBefore);
    EXPECT_EQ(t.circleArea->m_strTrace, "/Geometry/Circle/");
    DeleteFormulaDes(&partial.pFormulasDes);
    DeleteFormulaDetail(&detail);

    const std::string before = Dump(t.tree);
    // One key has a trace that leads nowhere and the other a name that does not exist. Both must
    // fail before anything is changed.
    EXPECT_FALSE(t.tree.ReplaceNode(Key("Area", 1, 3, "/Geometry/Hexagon/"), {}));
    EXPECT_FALSE(t.tree.ReplaceNode(Key("Nothing", 2, 1), {}));
    EXPECT_EQ(Dump(t.tree), before);
}

TEST(TreeReplace, AListThatWouldPassTheTraceLimitLeavesTheOldChildren) {
    CTreeDataFormula tree;
    CTreeNode* node = tree.m_pRoot;
    for (int i = 0; i < 15; ++i) node = Add(tree, node, std::string(255, 'a' + i));
    // Fifteen ancestors of 255 bytes give the target a trace of 1 + 15 * 256 = 3841 bytes; its own
    // name and a slash make 3841 + 201 = 4042.
    CTreeNode* target = Add(tree, node, std::string(200, 'c'));  // its path is 4,042 bytes
    Add(tree, target, "Kid", kFormulaNodeCalculable);
    const std::string before = Dump(tree);
    // The first record fits below the target with a trace of 4,042 bytes. Its own path is then
    // 4,042 + 101 = 4,143 bytes, so the second record, one level deeper, does not. The failure
    // comes in the middle of the list, when part of it could already have been pasted.
    std::vector<_fornode> collected{Key(std::string(100, 'x'), 2, 1), Key("y", 1, 2)};
    EXPECT_FALSE(tree.ReplaceNode(Key(target->m_strNodeName, 2, 16, target->m_strTrace), collected));
    // The old child Kid must still be there, so the old children may not be given up until the
    // whole new list is known to fit.
    EXPECT_EQ(Dump(tree), before);
    EXPECT_FALSE(tree.m_bDamaged);
    // Without the deeper record nothing passes the limit, and the same replacement goes through.
    collected.pop_back();
    EXPECT_TRUE(tree.ReplaceNode(Key(target->m_strNodeName, 2, 16, target->m_strTrace), collected));
    EXPECT_EQ(ChildNames(target), (Names{std::string(100, 'x')}));
}

// ---- Update after an edit -------------------------------------------------

TEST(TreeUpdate, ACategorysNewNameReachesEveryTraceBelow) {
    struct Case {
        const char* from;
        const char* to;
    };
    Twins t;
    // The cases build on each other in one tree: each starts from the name the previous one left,
    // and the last returns to "Area". They include a change of letter case alone and a name that
    // stays the same, and both count as success.
    for (const Case& c : {Case{"Area", "Surface"}, Case{"Surface", "surface"}, Case{"surface", "Area 2"},
                          Case{"Area 2", "Area 2"}, Case{"Area 2", "Area"}}) {
        const std::string label = std::string(c.from) + " -> " + c.to;
        // The edited record claims to be a formula on level 7. The category takes the name from it
        // and keeps its own type, level and trace.
        EXPECT_TRUE(t.tree.UpdateNodeAfterEdit(Key(c.to, 1, 7), Key(c.from, 2, 2, "/Geometry/"))) << label;
        EXPECT_EQ(t.areaCategory->m_strNodeName, c.to) << label;
        EXPECT_EQ(t.areaCategory->m_uiNodeType, kFormulaNodeCategory) << label;
        EXPECT_EQ(t.areaCategory->m_nLevelNode, 2) << label;
        EXPECT_EQ(t.areaCategory->m_strTrace, "/Geometry/") << label;
        EXPECT_EQ(t.rectangle->m_strTrace, "/Geometry/" + std::string(c.to) + "/") << label;
        // This child's name begins with the old name of the category, but names below are not
        // touched, only traces.
        EXPECT_EQ(t.shapes->m_strNodeName, "Area of shapes") << label;
        EXPECT_EQ(t.triangle->m_strTrace, "/Geometry/" + std::string(c.to) + "/Area of shapes/") << label;
        EXPECT_EQ(t.circleArea->m_strTrace, "/Geometry/Circle/") << label;
        EXPECT_TRUE(WellFormed(t.tree)) << label;
    }
    // Only the leading path is replaced, once.
    Twins u;
    CTreeNode* a = Add(u.tree, u.tree.m_pRoot, "a");
    CTreeNode* inner = Add(u.tree, a, "a");
    CTreeNode* leaf = Add(u.tree, inner, "leaf", kFormulaNodeCalculable);
    // The leaf's trace is "/a/a/". Exchanging the leading "/a/" for "/aa/" gives "/aa/a/", while
    // replacing each "a" that matches would give "/aa/aa/" and cut the leaf off from its real
    // parent.
    EXPECT_TRUE(u.tree.UpdateNodeAfterEdit(Key("aa", 2, 1), Key("a", 2, 1, "/")));
    EXPECT_EQ(inner->m_strTrace, "/aa/");
    EXPECT_EQ(leaf->m_strTrace, "/aa/a/");
}

TEST(TreeUpdate, NothingChangesWithoutTheNodeOrWithAnUnusableName) {
    Twins t;
    const std::string before = Dump(t.tree);
    // The lookup of the old record is exact, so "area" finds nothing here, although the name check
    // at a category path would accept it.
    EXPECT_FALSE(t.tree.UpdateNodeAfterEdit(Key("X", 2, 2), Key("area", 2, 2, "/Geometry/")));
    // The trace is right but the level is not, and that alone makes the record name no node.
    EXPECT_FALSE(t.tree.UpdateNodeAfterEdit(Key("X", 2, 2), Key("Area", 2, 3, "/Geometry/")));
    EXPECT_FALSE(t.tree.UpdateNodeAfterEdit(Key("", 1, 3), Key("Area", 1, 3, "/Geometry/Circle/")));
    // A "/" would read as a category boundary in every later trace.
    EXPECT_FALSE(t.tree.UpdateNodeAfterEdit(Key("Area/size", 1, 3), Key("Area", 1, 3, "/Geometry/Circle/")));
    EXPECT_EQ(Dump(t.tree), before);

    // A rename that would carry a trace below past 4,095 bytes.
    CTreeDataFormula deep;
    deep.m_strBookName = "Deep";
    CTreeNode* node = Add(deep, deep.m_pRoot, "top");
    for (int i = 0; i < 15; ++i) node = Add(deep, node, std::string(255, 'a' + i));
    // The trace is 1 + 4 + 15 * 256 = 3845 bytes: the first slash, "top/" and the fifteen long
    // names with theirs.
    Add(deep, node, "leaf", kFormulaNodeCalculable);  // trace of 3,845 bytes
    const std::string deepBefore = Dump(deep);
    // Going from 3 to 255 bytes adds 252 to each trace below, and 3,845 + 252 = 4,097 passes the
    // limit. The new name itself would be fine, so the traces of the whole subtree have to be
    // measured before the first one is changed.
    EXPECT_FALSE(deep.UpdateNodeAfterEdit(Key(std::string(255, 't'), 2, 1), Key("top", 2, 1, "/")));
    EXPECT_EQ(Dump(deep), deepBefore);
    // Here the growth is 247 bytes, and 3,845 + 247 = 4,092 still fits.
    EXPECT_TRUE(deep.UpdateNodeAfterEdit(Key(std::string(250, 't'), 2, 1), Key("top", 2, 1, "/")));
    EXPECT_TRUE(WellFormed(deep));
}

TEST(TreeUpdate, AFormulaTakesTheEditedTypeAndContent) {
    Twins t;
    _fornode edited = Node(3, "Area", kFormulaNodeUncalculable, true);
    edited.pFormulasDes->m_strMime = "edited";
    CopyTextToField(edited.m_szTrace, kTraceSize, "/Geometry/Square/");
    // Remembered to show that the update fills the node's existing description and does not
    // allocate a new one, so pointers to it held elsewhere stay good.
    _tag_formula_des* const nodeDes = t.squareArea->pFormulasDes;
    // The second record names the node as it was before the edit, type included. Once this call
    // has made the formula a theory, later keys must give type 0 to find it.
    EXPECT_TRUE(t.tree.UpdateNodeAfterEdit(edited, Key("Area", 1, 3, "/Geometry/Square/")));
    EXPECT_EQ(t.squareArea->m_uiNodeType, kFormulaNodeUncalculable);
    EXPECT_EQ(t.squareArea->pFormulasDes, nodeDes) << "refilled in place";
    EXPECT_EQ(t.squareArea->pFormulasDes->m_strMime, "edited");
    EXPECT_EQ(t.circleArea->m_uiNodeType, kFormulaNodeCalculable);
    EXPECT_EQ(t.circleArea->pFormulasDes->m_strMime, "x^2");

    // An edit never moves the item, whatever place the edited record names.
    _fornode elsewhere = Key("Area", kFormulaNodeUncalculable, 9, "/geometry/SQUARE/");
    EXPECT_TRUE(t.tree.UpdateNodeAfterEdit(elsewhere, Key("Area", 0, 3, "/Geometry/Square/")));
    EXPECT_EQ(t.squareArea->m_strTrace, "/Geometry/Square/");
    EXPECT_EQ(t.squareArea->m_nLevelNode, 3);
    EXPECT_TRUE(WellFormed(t.tree));
    t.tree.UpdateNodeAfterEdit(edited, Key("Area", 0, 3, "/Geometry/Square/"));  // the content back

    // A description missing from the edit leaves the node's reset.
    _tag_formula_des* des = std::exchange(edited.pFormulasDes, nullptr);
    // The two parts are handled separately: without a description the node's one is emptied but
    // stays allocated, and the detail that is still in the record is taken over as usual.
    EXPECT_TRUE(t.tree.UpdateNodeAfterEdit(edited, Key("Area", 0, 3, "/Geometry/Square/")));
    ASSERT_NE(t.squareArea->pFormulasDes, nullptr);
    EXPECT_EQ(t.squareArea->pFormulasDes->m_strName, "");
    EXPECT_EQ(t.squareArea->pFormulasDes->m_strMime, "");
    EXPECT_EQ(t.squareArea->pFormulasDet->m_vecFormulas, (std::vector<std::string>{"x*x"}));
    // Put back so that the record owns its description again and it is freed with the rest at the
    // end.
    edited.pFormulasDes = des;

    // A node without its parts gets the edited ones, and keeps them when the
    // edited record is freed.
    CTreeNode* bare = Add(t.tree, t.geometry, "Bare", kFormulaNodeCalculable);
    // Strips the parts that Add gave the node, to get a formula without content while it stays in
    // the tree.
    CTreeDataFormula::FreeNodeData(bare);
    _fornode renamed = Node(2, "Dressed", kFormulaNodeCheatsheet, true);
    renamed.pFormulasDes->m_strMime = "dressed";
    CopyTextToField(renamed.m_szTrace, kTraceSize, "/Geometry/");
    EXPECT_TRUE(t.tree.UpdateNodeAfterEdit(renamed, Key("Bare", 1, 2, "/Geometry/")));
    // The record's parts are freed before the node is examined, so the checks that follow would
    // fail on borrowed content.
    DeleteFormulaDes(&renamed.pFormulasDes);
    DeleteFormulaDetail(&renamed.pFormulasDet);
    EXPECT_EQ(bare->m_strNodeName, "Dressed");
    EXPECT_EQ(bare->m_uiNodeType, kFormulaNodeCheatsheet);
    ASSERT_NE(bare->pFormulasDes, nullptr);
    ASSERT_NE(bare->pFormulasDet, nullptr);
    EXPECT_EQ(bare->pFormulasDes->m_strMime, "dressed");
    EXPECT_EQ(bare->pFormulasDet->m_vecFormulas, (std::vector<std::string>{"x*x"}));
    // Freed ahead of the final check, to show that the formula in Square also holds its own
    // detail.
    DeleteFormulaDes(&edited.pFormulasDes);
    DeleteFormulaDetail(&edited.pFormulasDet);
    EXPECT_EQ(t.squareArea->pFormulasDet->m_vecFormulas, (std::vector<std::string>{"x*x"}));
}

TEST(TreeUpdate, ACategoryRecordKeepsItsKindWhateverTheEditSays) {
    Twins t;
    // The edit carries a formula's type, another level and content. The category must take none of
    // them, only the name.
    _fornode edited = Node(5, "Surface", kFormulaNodeCalculable, true);
    EXPECT_TRUE(t.tree.UpdateNodeAfterEdit(edited, Key("Area", 2, 2, "/Geometry/")));
    DeleteFormulaDes(&edited.pFormulasDes);
    DeleteFormulaDetail(&edited.pFormulasDet);
    EXPECT_EQ(t.areaCategory->m_uiNodeType, kFormulaNodeCategory);
    EXPECT_EQ(t.areaCategory->m_nLevelNode, 2);
    EXPECT_EQ(t.areaCategory->pFormulasDes, nullptr);
    EXPECT_EQ(t.rectangle->m_strTrace, "/Geometry/Surface/");
}

// ---- Delete ---------------------------------------------------------------

TEST(TreeDelete, ACategoryGoesWithItsWholeSubtreeAndSiblingsKeepTheirOrder) {
    Twins t;
    ASSERT_EQ(ChildNames(t.geometry), (Names{"Circle", "Square", "Area", "Area"}));
    // The second argument turns saving off, so these cases need no book on disk. The type in the
    // key picks the category and spares the theory Area beside it.
    EXPECT_EQ(t.tree.DeleteNode(Key("Area", 2, 2, "/Geometry/"), false), DeleteResult::Removed);
    EXPECT_EQ(ChildNames(t.geometry), (Names{"Circle", "Square", "Area"}));
    EXPECT_EQ(t.tree.FindNode(Key("Triangle", 1, 4)), nullptr);
    // The theory shares the name and the level of what was removed, so this also shows that its
    // node was neither freed nor made anew.
    EXPECT_EQ(t.tree.FindNode(Key("Area", 0, 2)), t.areaUncalculable);

    struct Case {
        const char* removed;
        Names left;
    };
    // Circle is the first child, so removing it must move the parent's child pointer to Square.
    // Square stands in the middle, where the sibling before it has to be linked to the one after.
    for (const Case& c : {Case{"Circle", {"Square", "Area", "Area"}}, Case{"Square", {"Circle", "Area", "Area"}}}) {
        Twins u;
        EXPECT_EQ(u.tree.DeleteNode(Key(c.removed, 2, 2, "/Geometry/"), false), DeleteResult::Removed);
        EXPECT_EQ(ChildNames(u.geometry), c.left) << c.removed;
        EXPECT_TRUE(WellFormed(u.tree));
    }
    Twins only;
    EXPECT_EQ(only.tree.DeleteNode(Key("Speed", 1, 2), false), DeleteResult::Removed);
    // A category that loses its only child stays in the tree, with a null child pointer.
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
        // Saving is asked for just in the cases that should find nothing, where the folder must
        // stay the same although a save was allowed. The case that does remove a node runs without
        // saving.
        EXPECT_EQ(t.tree.DeleteNode(c.record, c.result == DeleteResult::NotFound), c.result) << c.label;
        if (c.result == DeleteResult::NotFound) {
            EXPECT_EQ(Dump(t.tree), before) << c.label;
            EXPECT_EQ(FolderSnapshot(home.home.str()), files) << c.label;
        }
    }
    // Without a trace, the first twin in pre-order goes.
    Twins t;
    EXPECT_EQ(t.tree.DeleteNode(Key("Area", 1, 3), false), DeleteResult::Removed);
    // Only the twin in Circle may go; the one in Square is checked by address right after.
    EXPECT_EQ(t.circle->m_pChild, nullptr);
    EXPECT_EQ(t.square->m_pChild, t.squareArea);
}

TEST(TreeDelete, TheRecordsContentStaysTheCallers) {
    Twins t;
    _fornode record = Node(3, "Area", kFormulaNodeCalculable, true);
    CopyTextToField(record.m_szTrace, kTraceSize, "/Geometry/Circle/");
    EXPECT_EQ(t.tree.DeleteNode(record, false), DeleteResult::Removed);
    // The record served as a key and nothing more: its description must be neither freed nor
    // cleared by the delete, or the frees below would hit it a second time.
    ASSERT_NE(record.pFormulasDes, nullptr);
    EXPECT_EQ(record.pFormulasDes->m_strName, "Area");
    DeleteFormulaDes(&record.pFormulasDes);
    DeleteFormulaDetail(&record.pFormulasDet);
}

TEST(TreeDelete, ASearchStartAmongTheFreedNodesFallsBackToTheRoot) {
    Twins t;
    // The search start is a bare pointer into the tree. It lies below the category Area, so
    // removing Square must leave it alone, and removing Area has to clear it, since the node it
    // refers to is freed.
    t.tree.m_pSecondNode = t.shapes;
    EXPECT_EQ(t.tree.DeleteNode(Key("Square", 2, 2), false), DeleteResult::Removed);
    EXPECT_EQ(t.tree.m_pSecondNode, t.shapes);
    EXPECT_EQ(t.tree.DeleteNode(Key("Area", 2, 2), false), DeleteResult::Removed);
    EXPECT_EQ(t.tree.m_pSecondNode, nullptr);

    Twins u;
    u.tree.m_pSecondNode = u.triangle;
    // Replacing frees the old children too, so a search start among them is cleared in the same
    // way.
    EXPECT_TRUE(u.tree.ReplaceNode(Key("Area", 2, 2), {}));
    EXPECT_EQ(u.tree.m_pSecondNode, nullptr);
    // The replaced category itself is kept and only its children go, so a search start that refers
    // to it stays.
    u.tree.m_pSecondNode = u.areaCategory;
    EXPECT_TRUE(u.tree.ReplaceNode(Key("Area", 2, 2), {}));
    EXPECT_EQ(u.tree.m_pSecondNode, u.areaCategory);
}

TEST(TreeDelete, ASaveWithoutABookNameFailsAndChangesNothing) {
    BookStoreHome home;
    const auto files = FolderSnapshot(home.home.str());
    // The save is refused for two reasons in turn: first a tree without a book name, then a tree
    // that has a name but is marked as damaged.
    for (const bool damaged : {false, true}) {
        Twins t(damaged ? "Twins" : "");
        t.tree.m_bDamaged = damaged;
        const std::string before = Dump(t.tree);
        EXPECT_EQ(t.tree.DeleteNode(Key("Area", 1, 3, "/Geometry/Square/"), true), DeleteResult::SaveFailed);
        // The node must still be there after the failure, so a delete that saves may not take it
        // out for good until the commit has succeeded.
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
        // The Twins object ends with this function, and the returned tree consists of other nodes
        // read from the file. Tests using it have to find nodes by record and not through the
        // shortcuts.
        Twins t(kUserDefineBook);
        EXPECT_TRUE(SaveBookTree(t.tree, kUserDefineBook));
        auto tree = std::make_unique<CTreeDataFormula>();
        EXPECT_TRUE(ReadBookTree(kUserDefineBook, *tree).ok());
        return tree;
    }

    // The library's item at a path of names below the root.
    static std::optional<QMFormulaDictionary> LibraryItem(const Names& path) {
        // An empty path returns the root itself.
        QMFormulaDictionary item = formulaModuleState().m_pFormulaEngine->root();
        for (const std::string& name : path) {
            std::optional<QMFormulaDictionary> next;
            // There is no break, so if several children share the name the last of them is taken.
            // A path must avoid shared names where it matters which one is meant.
            for (const auto& v : item.formulaChildArray().value_or(foundation::Array()))
                if (auto child = FormulaItemFromValue(v); child && child->formulaName() == name) next = child;
            // The first name without a match ends the walk, so a missing category and a missing
            // item give the same answer.
            if (!next) return std::nullopt;
            item = *next;
        }
        return item;
    }
};

TEST_F(TreeDeleteSaved, TheTwinOfTheTraceLeavesTheTreeTheFileAndTheLibrary) {
    auto tree = SavedTwins();
    // Makes sure that the item was in the library to begin with; otherwise its absence after the
    // delete would prove nothing.
    ASSERT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Square", "Area"}));
    EXPECT_EQ(tree->DeleteNode(Key("Area", 1, 3, "/Geometry/Square/"), true), DeleteResult::Removed);

    EXPECT_EQ(tree->FindNode(Key("Area", 1, 3, "/Geometry/Square/")), nullptr);
    EXPECT_NE(tree->FindNode(Key("Area", 1, 3, "/Geometry/Circle/")), nullptr);
    // Keys read back from the file have the form trace, bar, name. Because the trace is included,
    // the two twins can be counted separately.
    const std::vector<std::string> keys = BookKeys(kUserDefineBook);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Square/|Area"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Circle/|Area"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "/Geometry/Square/|Area"), 0);
    EXPECT_FALSE(LibraryItem({kUserDefineBook, "Geometry", "Square", "Area"}));
    EXPECT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Circle", "Area"}));
    // The category Square has lost its only formula and must remain in the library all the same.
    EXPECT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Square"}));
}

TEST_F(TreeDeleteSaved, ATreeIsSavedToItsOwnBookNotTheOpenOne) {
    ASSERT_TRUE(EnsureBookFile("Optics"));
    // Optics is the open book while the tree belongs to Math. A save that went by the open book
    // would write Math's items over Optics.
    formulaModuleState().m_strCurrentBook = "Optics";
    ASSERT_EQ(OpenCurrentBook(), ReadStatus::Ok);
    const auto optics = foundation::readFileBytes(BookFilePathFor("Optics"));
    // Math has no file of its own yet, and reading its tree still works. The file found after the
    // delete is therefore one that the commit made.
    ASSERT_FALSE(foundation::fileExists(BookFilePathFor("Math")));

    CTreeDataFormula math;
    ASSERT_TRUE(ReadBookTree("Math", math).ok());
    // Volume is removed and its neighbour Area in the same category must still be in the file.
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
    // A second, separate tree of the book that is open, so the delete works on nodes the open tree
    // does not share.
    CTreeDataFormula math;
    ASSERT_TRUE(ReadBookTree("Math", math).ok());
    EXPECT_EQ(math.DeleteNode(Key("Volume", kFormulaNodeCalculable, 3, "/Area/Solids/"), true), DeleteResult::Removed);
    // The open tree was not the one edited, yet it must no longer show the item, or a later save
    // from it would bring Volume back.
    EXPECT_EQ(formulaModuleState().m_pOpenBookTree->FindNode(Key("Volume", kFormulaNodeCalculable, 3)), nullptr);

    // Deleting from the open tree itself keeps that very tree.
    CTreeDataFormula* open = formulaModuleState().m_pOpenBookTree.get();
    // The pointer was read after the first delete and not before it, so it is the tree the module
    // holds at this moment. This delete runs on that tree, which must not be exchanged for another
    // while its own method is at work.
    EXPECT_EQ(open->DeleteNode(Key("Area", kFormulaNodeCalculable, 3, "/Area/Solids/"), true), DeleteResult::Removed);
    EXPECT_EQ(formulaModuleState().m_pOpenBookTree.get(), open);
    EXPECT_EQ(open->FindNode(Key("Area", kFormulaNodeCalculable, 3, "/Area/Solids/")), nullptr);
}

TEST_F(TreeDeleteSaved, AFailedCommitLeavesFilesLibraryAndTreeAsTheyWere) {
    auto tree = SavedTwins();
    const auto files = FolderSnapshot(home.home.str());
    const std::string before = Dump(*tree);
    const auto library = formulaModuleState().m_pFormulaEngine->root().dictionary();
    // Lets the rename number n fail, one round for each of the first six. All rounds share one
    // tree and one folder, so each depends on the previous one having put everything back.
    for (int n = 1; n <= 6; ++n) {
        // The hook holds a reference to this counter, so it has to be taken out again before the
        // round ends and the counter goes with it.
        int calls = 0;
        foundation::setAtomicRenameForTesting(
            [&calls, n](const char* from, const char* to) { return ++calls == n ? -1 : std::rename(from, to); });
        // SaveFailed in each round also means that the commit gets as far as a sixth rename; with
        // fewer, the last round would delete the item and return Removed.
        EXPECT_EQ(tree->DeleteNode(Key("Area", 1, 3, "/Geometry/Square/"), true), DeleteResult::SaveFailed) << n;
        // The hook goes before the checks. Only the one chosen call fails, and the renames that
        // follow it work as usual, so anything put back by renaming can succeed.
        foundation::setAtomicRenameForTesting({});
        EXPECT_EQ(FolderSnapshot(home.home.str()), files) << n;
        EXPECT_EQ(Dump(*tree), before) << n;
        // The library must still offer the item, since it may not run ahead of the files on disk.
        EXPECT_TRUE(LibraryItem({kUserDefineBook, "Geometry", "Square", "Area"})) << n;
    }
    // The same outcome is expected when a staged write fails and not a rename. The setting goes
    // back to 0 right after the call, so that later saves work again.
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
    // Shows that the file had content before, so that its emptiness afterwards comes from the
    // delete.
    ASSERT_GT(foundation::readFileBytes(BookFilePathFor(kUserDefineBook))->size(), 0u);
    EXPECT_EQ(tree.DeleteNode(Key("Only", kFormulaNodeCalculable, 1, "/"), true), DeleteResult::Removed);
    EXPECT_EQ(tree.m_pRoot->m_pChild, nullptr);
    const auto bytes = foundation::readFileBytes(BookFilePathFor(kUserDefineBook));
    // The file has to exist with no bytes in it: a missing file would give no value here and stop
    // the test before the contents are looked at.
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->empty());
}

}  // namespace
