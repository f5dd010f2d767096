// The formula tree: insertion order, removal, building from a list, pasting,
// the subtree walks and the deep copy, on small trees and on shapes that
// would exhaust a recursive walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_store_support.h"
#include "store/byte_cursor.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

using namespace formula_test;

namespace {

// Follows the sibling chain from m_pChild through m_pNext, so the names come back in chain order.
// The expected lists in the tests below therefore read newest first wherever InsertNode built the
// chain.
std::vector<std::string> childNames(const CTreeNode* node) {
    std::vector<std::string> names;
    for (const CTreeNode* c = node->m_pChild; c; c = c->m_pNext) names.push_back(c->m_strNodeName);
    return names;
}

// Looks at direct children only and gives null when none has the name. Calls are nested below, as
// in child(child(root, "A"), "f"), and the inner result is dereferenced at once, so the inner name
// must exist in the tree.
const CTreeNode* child(const CTreeNode* node, const std::string& name) {
    for (const CTreeNode* c = node->m_pChild; c; c = c->m_pNext)
        if (c->m_strNodeName == name) return c;
    return nullptr;
}

using Names = std::vector<std::string>;

TEST(FormulaTree, InsertedNodesComeFirstAndOwnTheirRecords) {
    CTreeDataFormula tree;
    std::vector<_fornode> records{Node(1, "A", kFormulaNodeCalculable, true), Node(1, "B"), Node(1, "C")};
    // Each insertion goes to the head of the root's children: after A the chain is A, after B it
    // is B, A, and after C it is C, B, A.
    for (const _fornode& r : records) tree.InsertNode(TREE_ROOT_MARKER, r);
    EXPECT_EQ(childNames(tree.m_pRoot), (Names{"C", "B", "A"}));
    const CTreeNode* a = child(tree.m_pRoot, "A");
    EXPECT_EQ(a->m_pParent, tree.m_pRoot);
    ASSERT_NE(a->pFormulasDes, nullptr);
    // Differing pointers show that the description was copied. The records are then freed before
    // the name is read again, so that read can only succeed on the node's own copy.
    EXPECT_NE(a->pFormulasDes, records[0].pFormulasDes);
    FreeNodes(records);  // the node keeps its own copies
    EXPECT_EQ(a->pFormulasDes->m_strName, "A");
    // A null parent is refused: nothing is returned and the count of children stays at three.
    // Adding at the top needs TREE_ROOT_MARKER, not null.
    EXPECT_EQ(tree.InsertNode(nullptr, Node(1, "D")), nullptr);
    EXPECT_EQ(childNames(tree.m_pRoot).size(), 3u);

    // A record with a description but no detail. The node must take neither of the two, so its
    // pFormulasDes is expected to be null.
    _fornode half = Node(1, "Half", kFormulaNodeCalculable, true);
    // Kept aside before the field is set to null, because the field holds the only pointer to the
    // detail. The two parts are freed one by one at the end of the test.
    _tag_formula_detail* detail = half.pFormulasDet;
    half.pFormulasDet = nullptr;
    EXPECT_EQ(tree.InsertNode(TREE_ROOT_MARKER, half)->pFormulasDes, nullptr);
    DeleteFormulaDes(&half.pFormulasDes);
    DeleteFormulaDetail(&detail);
}

// The chain is C, B, A, so the three cases remove the head, the middle and the tail. Removing the
// head must move the parent's m_pChild; the other two must join or end the links of the sibling
// before them.
TEST(FormulaTree, RemoveNodeRelinksTheChain) {
    struct Case {
        const char* removed;
        Names left;
    };
    for (const Case& c : {Case{"C", {"B", "A"}}, Case{"B", {"C", "A"}}, Case{"A", {"C", "B"}}}) {
        CTreeDataFormula tree;
        for (const char* name : {"A", "B", "C"}) {
            CTreeNode* n = tree.InsertNode(TREE_ROOT_MARKER, Node(1, name));
            // Every top node gets a child that holds formula records, so each removal has to deal
            // with a subtree and not just a single node.
            _fornode inner = Node(2, std::string(name) + "1", kFormulaNodeCalculable, true);
            tree.InsertNode(n, inner);
            // InsertNode copied the records into the tree, so this record still owns its own pair
            // and has to release it here.
            DeleteFormulaDes(&inner.pFormulasDes);
            DeleteFormulaDetail(&inner.pFormulasDet);
        }
        tree.RemoveNode(const_cast<CTreeNode*>(child(tree.m_pRoot, c.removed)));
        EXPECT_EQ(childNames(tree.m_pRoot), c.left) << c.removed;
    }
    CTreeDataFormula tree;
    tree.InsertNode(TREE_ROOT_MARKER, Node(1, "A"));
    // Removing the root marker drops the children but keeps the root node itself, which the next
    // line still dereferences.
    tree.RemoveNode(TREE_ROOT_MARKER);
    EXPECT_EQ(tree.m_pRoot->m_pChild, nullptr);
}

// The path runs from the root down to the node itself, with a slash after each name: c below b
// below a gives "/a/b/c/". The root and a null node both give "/". A node with an empty name adds
// no segment, so the result is "/a/" and not "/a//".
TEST(FormulaTree, GetNodePathJoinsTheAncestors) {
    CTreeDataFormula tree;
    CTreeNode* a = tree.InsertNode(TREE_ROOT_MARKER, Node(1, "a"));
    CTreeNode* b = tree.InsertNode(a, Node(2, "b"));
    CTreeNode* c = tree.InsertNode(b, Node(3, "c"));
    CTreeNode* unnamed = tree.InsertNode(a, Node(2, ""));
    EXPECT_EQ(CTreeDataFormula::GetNodePath(c), "/a/b/c/");
    EXPECT_EQ(CTreeDataFormula::GetNodePath(tree.m_pRoot), "/");
    EXPECT_EQ(CTreeDataFormula::GetNodePath(nullptr), "/");
    EXPECT_EQ(CTreeDataFormula::GetNodePath(unnamed), "/a/");
}

// One input list and what must come of it. The expected children are in chain order, newest first,
// and the traces are those written back into the input records.
struct BuildCase {
    const char* name;
    // Level and name of each record, in list order. The order matters because a record's parent is
    // found among the records before it.
    std::vector<std::pair<int, std::string>> levels;
    // node name -> expected parent's children and the trace in the list
    std::vector<std::pair<std::string, Names>> children;  // "" is the root
    std::vector<std::pair<std::string, std::string>> traces;
};

TEST(FormulaTree, BuildTreeFromListPlacesByLevel) {
    // Some cases to trace. In "jump", c at level 4 follows b at level 2 and still lands directly
    // under b, and d at level 3 becomes its sibling. In "back to the top", e returns to the root
    // and f then goes under e, not under a. In "level zero", z goes under the root, yet the next
    // record w, at level 2, still lands under b. In "first deeper", x gets the trace "/" but is
    // not among the root's children.
    const std::vector<BuildCase> cases = {
        {"flat", {{1, "a"}, {1, "b"}, {1, "c"}}, {{"", {"c", "b", "a"}}}, {{"a", "/"}, {"c", "/"}}},
        {"nested", {{1, "a"}, {2, "b"}, {2, "c"}, {3, "d"}}, {{"a", {"c", "b"}}, {"c", {"d"}}},
         {{"b", "/a/"}, {"c", "/a/"}, {"d", "/a/c/"}}},
        {"back to the top", {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {1, "e"}, {2, "f"}}, {{"", {"e", "a"}}, {"e", {"f"}}},
         {{"e", "/"}, {"f", "/e/"}}},
        {"back to the middle", {{1, "a"}, {2, "b"}, {3, "c"}, {2, "d"}}, {{"a", {"d", "b"}}}, {{"d", "/a/"}}},
        {"first deeper", {{2, "x"}, {1, "a"}, {2, "b"}}, {{"", {"a"}}, {"a", {"b"}}}, {{"x", "/"}, {"b", "/a/"}}},
        {"jump", {{1, "a"}, {2, "b"}, {4, "c"}, {3, "d"}}, {{"b", {"d", "c"}}}, {{"c", "/a/b/"}, {"d", "/a/b/"}}},
        {"negative", {{1, "a"}, {2, "b"}, {-1, "x"}, {2, "c"}}, {{"a", {"c", "b"}}}, {{"x", ""}}},
        {"level zero", {{1, "a"}, {2, "b"}, {0, "z"}, {2, "w"}}, {{"", {"z", "a"}}, {"b", {"w"}}},
         {{"z", "/"}, {"w", "/a/b/"}}},
        {"A to G", {{1, "A"}, {2, "B"}, {3, "C"}, {3, "D"}, {2, "E"}, {3, "F"}, {1, "G"}},
         {{"", {"G", "A"}}, {"A", {"E", "B"}}, {"B", {"D", "C"}}, {"E", {"F"}}}, {{"F", "/A/E/"}}},
    };
    for (const BuildCase& c : cases) {
        std::vector<_fornode> list;
        for (const auto& [level, name] : c.levels) list.push_back(Node(level, name));
        CTreeDataFormula tree;
        // Besides building the nodes, this writes the trace into the records of the list, which is
        // why the list is checked below as well as the tree.
        tree.BuildTreeFromList(list);
        // Find nodes by a walk of the whole tree.
        std::vector<_fornode> all;
        // Starting at the first top node also takes in its siblings, so this covers everything
        // below the root. The collected records must be released with ClearNodeList.
        CTreeDataFormula::CollectSubtree(&all, tree.m_pRoot->m_pChild);
        // Uses its own stack instead of recursion. The order of the visit does not matter, because
        // names are unique within each case; keep it so when adding cases, or the wrong node may
        // be found.
        auto find = [&](const std::string& name) -> const CTreeNode* {
            std::vector<const CTreeNode*> pending{tree.m_pRoot};
            while (!pending.empty()) {
                const CTreeNode* n = pending.back();
                pending.pop_back();
                if (n->m_strNodeName == name) return n;
                for (const CTreeNode* k = n->m_pChild; k; k = k->m_pNext) pending.push_back(k);
            }
            return nullptr;
        };
        for (const auto& [parent, names] : c.children) {
            const CTreeNode* p = parent.empty() ? tree.m_pRoot : find(parent);
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_EQ(childNames(p), names) << c.name << " under " << parent;
        }
        for (const auto& [name, trace] : c.traces) {
            // Traces are read from the input records and not from the nodes, so a record without a
            // place among the expected children, such as x, is checked too.
            for (const _fornode& r : list) {
                if (FieldText(r.m_szNodeName, kNodeNameSize) == name) {
                    EXPECT_EQ(FieldText(r.m_szTrace, kTraceSize), trace) << c.name << " " << name;
                }
            }
        }
        // Every node's trace is what its record got.
        for (const _fornode& r : all) {
            const CTreeNode* n = find(std::string(FieldText(r.m_szNodeName, kNodeNameSize)));
            // A node's trace is the path of its parent and leaves out its own name: d in "nested"
            // has "/a/c/", which is the path of c.
            EXPECT_EQ(n->m_strTrace, CTreeDataFormula::GetNodePath(n->m_pParent)) << c.name;
        }
        ClearNodeList(all);
        FreeNodes(list);
    }
}

TEST(FormulaTree, PasteGivesEachRecordItsNewParentsPath) {
    CTreeDataFormula tree;
    CTreeNode* x = tree.InsertNode(TREE_ROOT_MARKER, Node(1, "X"));
    // The category's trace is filled in by hand, since no list is built here. It holds the
    // parent's path, as in a tree made by BuildTreeFromList.
    _fornode cRecord = Node(2, "C");
    CopyTextToField(cRecord.m_szTrace, kTraceSize, "/X/");
    CTreeNode* c = tree.InsertNode(x, cRecord);
    std::vector<_fornode> list{Node(2, "A"), Node(3, "A1"), Node(4, "f1", 1), Node(4, "f2", 1),
                               Node(3, "f3", 1), Node(2, "B"), Node(3, "f4", 1)};
    // The list is flat and its levels give the nesting. C stands at level 2, so the first record
    // moves from 2 to 3 and the others shift by the same one level: A1 from 3 to 4, f1 from 4 to
    // 5. Levels and traces are written back into the list.
    tree.PasteNodeList(c, list);
    EXPECT_EQ(childNames(c), (Names{"B", "A"}));
    const CTreeNode* a = child(c, "A");
    EXPECT_EQ(childNames(a), (Names{"f3", "A1"}));
    EXPECT_EQ(childNames(child(a, "A1")), (Names{"f2", "f1"}));
    EXPECT_EQ(childNames(child(c, "B")), (Names{"f4"}));
    // In list order, not in the order of the child chains, which is reversed among siblings.
    const std::vector<std::pair<int, std::string>> expected = {{3, "/X/C/"}, {4, "/X/C/A/"}, {5, "/X/C/A/A1/"},
                                                               {5, "/X/C/A/A1/"}, {4, "/X/C/A/"}, {3, "/X/C/"},
                                                               {4, "/X/C/B/"}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].m_nLevelNode, expected[i].first) << i;
        EXPECT_EQ(FieldText(list[i].m_szTrace, kTraceSize), expected[i].second) << i;
    }
    // A list collected at level 3, below a category that stood deeper, gets
    // the new parent's path, not its old ancestors.
    std::vector<_fornode> deep{Node(3, "g", 1)};
    CopyTextToField(deep[0].m_szTrace, kTraceSize, "/P/C/");
    tree.PasteNodeList(c, deep);
    EXPECT_EQ(FieldText(deep[0].m_szTrace, kTraceSize), "/X/C/");
    EXPECT_EQ(deep[0].m_nLevelNode, 3);
}

// Only the leading category path, the parent trace plus the old name, may change. "/data/a/a/"
// becomes "/data/c/a/" because the second "a" is another category. Turning "a" into "aa" must
// happen once and not again on its own result, and "/b/" lies outside the path and stays.
TEST(FormulaTree, ReplaceInSubtreeRewritesOnlyTheOldCategoryPath) {
    struct Case {
        const char* oldName;
        const char* newName;
        const char* parentTrace;
        const char* trace;
        const char* expected;
    };
    for (const Case& c : {Case{"a", "c", "/data/", "/data/a/", "/data/c/"},
                          Case{"a", "c", "/data/", "/data/a/a/", "/data/c/a/"},
                          Case{"a", "aa", "/", "/a/", "/aa/"},
                          Case{"a", "c", "/", "/b/", "/b/"}}) {
        CTreeDataFormula tree;
        // The category already bears the new name when the subtree is rewritten, so the old name
        // has to be passed in. Note the order of the arguments: new name first, then old.
        _fornode category = Node(1, c.newName);
        CopyTextToField(category.m_szTrace, kTraceSize, c.parentTrace);
        CTreeNode* cat = tree.InsertNode(TREE_ROOT_MARKER, category);
        _fornode inside = Node(2, "f", 1);
        CopyTextToField(inside.m_szTrace, kTraceSize, c.trace);
        CTreeNode* first = tree.InsertNode(cat, inside);
        CTreeDataFormula::ReplaceInSubtree(first, c.newName, c.oldName);
        EXPECT_EQ(first->m_strTrace, c.expected) << c.trace;
    }
}

TEST(FormulaTree, CollectSubtreeIsPreOrderFromTheStartOn) {
    CTreeDataFormula tree;
    CTreeNode* cat = tree.InsertNode(TREE_ROOT_MARKER, Node(1, "C"));
    CTreeNode* b = tree.InsertNode(cat, Node(2, "B"));
    CTreeNode* a = tree.InsertNode(cat, Node(2, "A"));
    tree.InsertNode(a, Node(3, "A2"));
    CTreeNode* a1 = tree.InsertNode(a, Node(3, "A1"));
    (void)b;
    std::vector<_fornode> list{Node(1, "before")};
    // The walk appends after "before", takes A with its children, then goes on to A's later
    // sibling B. A1 comes before A2 because it was inserted last.
    CTreeDataFormula::CollectSubtree(&list, a);
    Names names;
    for (const _fornode& r : list) names.emplace_back(FieldText(r.m_szNodeName, kNodeNameSize));
    EXPECT_EQ(names, (Names{"before", "A", "A1", "A2", "B"}));
    FreeNodes(list);
    // From A1 the walk takes A1 and A2 and does not climb back to reach B. The size of 2 also
    // needs FreeNodes to have emptied the list.
    CTreeDataFormula::CollectSubtree(&list, a1);
    EXPECT_EQ(list.size(), 2u);
    FreeNodes(list);
}

TEST(FormulaTree, CloneTreeKeepsOrderBookAndSharesNothing) {
    CTreeDataFormula tree;
    tree.m_strBookName = "Math";
    std::vector<_fornode> list{Node(1, "A"), Node(2, "f", 1, true), Node(2, "g", 1, true), Node(1, "B")};
    tree.BuildTreeFromList(list);
    auto copy = tree.CloneTree();
    EXPECT_EQ(copy->m_strBookName, "Math");
    EXPECT_EQ(childNames(copy->m_pRoot), childNames(tree.m_pRoot));
    const CTreeNode* original = child(child(tree.m_pRoot, "A"), "f");
    const CTreeNode* cloned = child(child(copy->m_pRoot, "A"), "f");
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(childNames(child(copy->m_pRoot, "A")), childNames(child(tree.m_pRoot, "A")));
    // Separate pointers but equal formulas on the next line: the copy is deep and complete.
    EXPECT_NE(cloned->pFormulasDes, original->pFormulasDes);
    EXPECT_EQ(cloned->pFormulasDet->m_vecFormulas, original->pFormulasDet->m_vecFormulas);
    // Parent links must lead to the copy's own root. A link left pointing into the source tree
    // would fail here.
    EXPECT_EQ(cloned->m_pParent->m_pParent, copy->m_pRoot);
    FreeNodes(list);
}

TEST(FormulaTree, HugeShapesPassEveryWalk) {
    // 100,000 siblings.
    {
        CTreeDataFormula tree;
        for (int i = 0; i < 100000; ++i) tree.InsertNode(TREE_ROOT_MARKER, Node(1, "n" + std::to_string(i)));
        auto copy = tree.CloneTree();
        std::vector<_fornode> list;
        CTreeDataFormula::CollectSubtree(&list, copy->m_pRoot->m_pChild);
        EXPECT_EQ(list.size(), 100000u);
        std::vector<_fornode> hits;
        SearchNodeList(hits, copy->m_pRoot, "n9999", true);
        EXPECT_EQ(hits.size(), 11u);  // n9999 and n99990..n99999
        ClearNodeList(hits);
        CTreeDataFormula rebuilt;
        rebuilt.BuildTreeFromList(list);
        FreeNodes(list);
        // No expectation follows; the call has to get through the whole sibling chain.
        CTreeDataFormula::ReplaceInSubtree(copy->m_pRoot->m_pChild, "x", "y");
    }
    // The deepest chain 4,095-byte traces allow with one-letter names.
    {
        std::vector<_fornode> list;
        // The trace at level n is a slash plus n - 1 times "c/", so 2n - 1 bytes. Level 2,048
        // needs exactly 4,095 and fits, level 2,049 would need 4,097. That is why 2,048 of the
        // 2,100 records are expected below.
        for (int level = 1; level <= 2100; ++level) list.push_back(Node(level, "c"));
        CTreeDataFormula tree;
        tree.BuildTreeFromList(list);
        EXPECT_TRUE(tree.m_bDamaged);  // beyond 2,047 levels a trace no longer fits
        std::vector<_fornode> collected;
        CTreeDataFormula::CollectSubtree(&collected, tree.m_pRoot->m_pChild);
        EXPECT_EQ(collected.size(), 2048u);
        std::vector<_fornode> hits;
        SearchNodeList(hits, tree.m_pRoot, "c", true);
        EXPECT_EQ(hits.size(), 2048u);
        ClearNodeList(hits);
        auto copy = tree.CloneTree();
        // Starts at the second level, because the first node plays the renamed category and the
        // walk covers what lies inside it.
        CTreeDataFormula::ReplaceInSubtree(copy->m_pRoot->m_pChild->m_pChild, "d", "c");
        ClearNodeList(collected);
        FreeNodes(list);
    }
}

}  // namespace
