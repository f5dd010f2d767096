// Random sequences of tree edits (check, insert at a path, replace, update
// after an edit, delete; never a save) over a small alphabet of names that
// collide by letter case, with over-long and unusable names among them.
//
// Each input byte drives the next choice. After every step the tree must be
// whole: every level its parent's plus one, every trace as long as its
// parent's path, no damage mark, the search start never freed; an edit that
// reports a refusal or a miss leaves the tree exactly as it was; an inserted
// node is where the check finds it. After the last step every trace must be
// its parent's path, letter for letter.
// A breach aborts.
//
// The checks after a step look at each node for a bounded time (pointers,
// sizes, a hash of a name of at most 255 bytes) and copy no text, so the
// harness stays linear in the tree and the time-out measures the edits: a
// slow input is a slow edit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/byte_cursor.h"
#include "store/formula_records.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Short names that collide by case, names at and over the 255-byte limit,
// an empty name and one holding "/".
const std::string& nameFrom(std::uint8_t byte) {
    static const std::vector<std::string> names{
        "a", "A", "b", "B", "ab", "aB", std::string(255, 'x'), std::string(255, 'X'), "", "a/b", std::string(256, 'y')};
    return names[byte % names.size()];
}

constexpr std::uint32_t kTypes[] = {kFormulaNodeUncalculable, kFormulaNodeCalculable, kFormulaNodeCategory,
                                    kFormulaNodeCheatsheet};

[[noreturn]] void breach(const char* what) {
    std::fprintf(stderr, "tree edit breach: %s\n", what);
    std::abort();
}

// A sibling chain and everything below it, in pre-order.
std::vector<CTreeNode*> chainNodes(CTreeNode* first) {
    std::vector<CTreeNode*> nodes, pending;
    if (first) pending.push_back(first);
    while (!pending.empty()) {
        CTreeNode* n = pending.back();
        pending.pop_back();
        nodes.push_back(n);
        if (n->m_pNext) pending.push_back(n->m_pNext);
        if (n->m_pChild) pending.push_back(n->m_pChild);
    }
    return nodes;
}

std::vector<CTreeNode*> preOrder(const CTreeDataFormula& tree) { return chainNodes(tree.m_pRoot->m_pChild); }

// Everything a caller can see of one node, in pre-order and in bounded time:
// a trace's letters follow from its parent's (checked at the end), so its
// length stands for it here.
struct NodeView {
    std::int32_t level;
    std::uint32_t type;
    std::size_t name;
    std::size_t traceLength;
    std::size_t mime;
    bool detail;
    bool hasChildren;
    bool operator==(const NodeView&) const = default;
};

std::vector<NodeView> view(const std::vector<CTreeNode*>& nodes) {
    std::vector<NodeView> out;
    out.reserve(nodes.size());
    const std::hash<std::string> hash;
    for (const CTreeNode* n : nodes)
        out.push_back({n->m_nLevelNode, n->m_uiNodeType, hash(n->m_strNodeName),
                       n->m_strTrace.size(), n->pFormulasDes ? hash(n->pFormulasDes->m_strMime) + 1 : 0,
                       n->pFormulasDet != nullptr, n->m_pChild != nullptr});
    return out;
}

bool isUnderRoot(const CTreeDataFormula& tree, const CTreeNode* n) { return n->m_pParent == tree.m_pRoot; }

// The parent's path is "/" under the root, else the parent's trace, name
// and a slash.
std::size_t parentPathLength(const CTreeDataFormula& tree, const CTreeNode* n) {
    return isUnderRoot(tree, n) ? 1 : n->m_pParent->m_strTrace.size() + n->m_pParent->m_strNodeName.size() + 1;
}

bool traceIsParentPath(const CTreeDataFormula& tree, const CTreeNode* n) {
    const std::string_view trace = n->m_strTrace;
    if (isUnderRoot(tree, n)) return trace == "/";
    const std::string& parentTrace = n->m_pParent->m_strTrace;
    const std::string& parentName = n->m_pParent->m_strNodeName;
    return trace.size() == parentTrace.size() + parentName.size() + 1 && trace.starts_with(parentTrace) &&
           trace.substr(parentTrace.size(), parentName.size()) == parentName && trace.back() == '/';
}

void checkWhole(const CTreeDataFormula& tree, const std::vector<CTreeNode*>& nodes, bool everyLetter) {
    if (tree.m_bDamaged) breach("damage mark");
    if (tree.m_pSecondNode && tree.m_pSecondNode != tree.m_pRoot &&
        std::find(nodes.begin(), nodes.end(), tree.m_pSecondNode) == nodes.end())
        breach("the search start was freed");
    for (const CTreeNode* n : nodes) {
        if (n->m_strTrace.size() != parentPathLength(tree, n)) breach("trace is not the parent's path");
        if (everyLetter && !traceIsParentPath(tree, n)) breach("trace is not the parent's path");
        const std::int32_t expected = isUnderRoot(tree, n) ? 1 : n->m_pParent->m_nLevelNode + 1;
        if (n->m_nLevelNode != expected) breach("level is not the parent's plus one");
        if (n->m_strTrace.size() > 4095 || n->m_strNodeName.empty() || n->m_strNodeName.size() > 255)
            breach("a node no record could hold");
    }
}

// What the last look at the tree saw: its nodes, to pick from, and their
// views, to tell whether a step changed anything. The tree is walked once per
// step.
struct Seen {
    std::vector<CTreeNode*> nodes;
    std::vector<NodeView> views;
};

Seen look(const CTreeDataFormula& tree) {
    Seen seen;
    seen.nodes = preOrder(tree);
    checkWhole(tree, seen.nodes, false);
    seen.views = view(seen.nodes);
    return seen;
}

// A record of the node, with or without its trace; with content when the
// node has it.
_fornode recordOf(const CTreeNode* n, bool withTrace) {
    _fornode r{};
    TreeNodeToRecord(&r, n);
    if (!withTrace) r.m_szTrace[0] = '\0';
    return r;
}

void freeRecord(_fornode& r) {
    DeleteFormulaDes(&r.pFormulasDes);
    DeleteFormulaDetail(&r.pFormulasDet);
}

_fornode freshRecord(Input& in, std::int32_t level) {
    _fornode r{};
    r.m_nLevelNode = level;
    CopyTextToField(r.m_szNodeName, kNodeNameSize, nameFrom(in.next()));
    r.m_uiNodeType = kTypes[in.next() % 4];
    if (r.m_uiNodeType != kFormulaNodeCategory && in.next() % 2) {
        r.pFormulasDes = new _tag_formula_des();
        r.pFormulasDes->m_strMime = std::to_string(in.next());
        r.pFormulasDet = new _tag_formula_detail();
    }
    return r;
}

std::vector<std::string> pathFrom(Input& in) {
    std::vector<std::string> path(in.next() % 21);
    for (std::string& element : path) element = nameFrom(in.next());
    return path;
}

// How many nodes one input may move in all. A move copies a record of over
// 4 KB per node (about 0.2 ms a node in the instrumented build), so 200 moves
// of a few hundred nodes would take seconds whatever the edits decide; the
// budget keeps the time-out about the edits.
constexpr std::size_t kMovedNodesPerInput = 2000;

// A category's descendants as a move would collect them, or nothing.
std::vector<_fornode> collected(Input& in, const std::vector<CTreeNode*>& nodes, std::size_t& moveBudget) {
    std::vector<_fornode> list;
    const std::uint8_t choice = in.next();
    if (nodes.empty() || nodes.size() > 3000) return list;
    const CTreeNode* source = nodes[choice % nodes.size()];
    if (source->m_uiNodeType != kFormulaNodeCategory || !source->m_pChild) return list;
    const std::size_t size = chainNodes(source->m_pChild).size();
    if (size > moveBudget) return list;
    moveBudget -= size;
    CTreeDataFormula::CollectSubtree(&list, source->m_pChild);
    return list;
}

void step(CTreeDataFormula& tree, Input& in, Seen& seen, std::size_t& moveBudget) {
    const std::vector<CTreeNode*>& nodes = seen.nodes;
    // Set when the step reported a refusal or a miss: the tree must be as seen.
    const char* unchanged = nullptr;
    const std::uint8_t choice = in.next();
    const CTreeNode* picked = nodes.empty() ? nullptr : nodes[choice % nodes.size()];
    const std::uint8_t flags = in.next();
    const bool withTrace = flags % 4 != 0;
    // Now and then the open-book search starts at the picked node.
    if (flags & 0x80) tree.m_pSecondNode = const_cast<CTreeNode*>(picked);
    switch (in.next() % 6) {
        case 0: {  // check, which changes nothing
            const std::vector<std::string> path = pathFrom(in);
            _fornode r = freshRecord(in, static_cast<std::int32_t>(path.size()));
            tree.CheckNameInCategory(r, path);
            freeRecord(r);
            unchanged = "the check changed the tree";
            break;
        }
        case 1: {  // insert, then the check finds it
            const std::vector<std::string> path = pathFrom(in);
            _fornode r = freshRecord(in, static_cast<std::int32_t>(path.size()));
            std::vector<_fornode> list = collected(in, nodes, moveBudget);
            const CTreeNode* node = tree.InsertNodeAtPath(r, path, list);
            if (!node) unchanged = "a refused insertion changed the tree";
            if (node && (node->m_strNodeName != FieldText(r.m_szNodeName, kNodeNameSize) ||
                         !tree.CheckNameInCategory(r, path)))
                breach("the check misses an inserted node");
            ClearNodeList(list);
            freeRecord(r);
            break;
        }
        case 2: {  // replace an existing node (or miss with a fresh name)
            if (!picked) break;
            _fornode r = in.next() % 8 ? recordOf(picked, withTrace) : freshRecord(in, picked->m_nLevelNode);
            std::vector<_fornode> list = collected(in, nodes, moveBudget);
            if (!tree.ReplaceNode(r, list)) unchanged = "a failed replacement changed the tree";
            ClearNodeList(list);
            freeRecord(r);
            break;
        }
        case 3: {  // update after an edit that keeps the item's place
            if (!picked) break;
            _fornode previous = recordOf(picked, withTrace);
            // The edit carries the place of the node the previous record
            // finds, as the editors' records do.
            const CTreeNode* target = tree.FindNode(previous);
            _fornode edited = recordOf(target ? target : picked, true);
            CopyTextToField(edited.m_szNodeName, kNodeNameSize, nameFrom(in.next()));
            // Now and then a record that names another place, which must not
            // move the node.
            if (in.next() % 4 == 0) {
                CopyTextToField(edited.m_szTrace, kTraceSize, "/A/");
                edited.m_nLevelNode = 9;
            }
            if (edited.m_uiNodeType != kFormulaNodeCategory) {
                const std::uint8_t type = in.next() % 3;
                edited.m_uiNodeType = type == 2 ? std::uint32_t{kFormulaNodeCheatsheet} : std::uint32_t{type};
            }
            if (!tree.UpdateNodeAfterEdit(edited, previous)) unchanged = "a failed update changed the tree";
            freeRecord(previous);
            freeRecord(edited);
            break;
        }
        case 4: {  // delete an existing node
            if (!picked) break;
            _fornode r = recordOf(picked, withTrace);
            if (tree.DeleteNode(r, false) != DeleteResult::Removed) breach("an existing node was not deleted");
            freeRecord(r);
            break;
        }
        default: {  // delete by a key that may name nothing
            _fornode r = freshRecord(in, 1 + in.next() % 4);
            CopyTextToField(r.m_szTrace, kTraceSize, in.next() % 2 ? "/" : "/a/");
            if (tree.DeleteNode(r, false) == DeleteResult::NotFound) unchanged = "a missed deletion changed the tree";
            freeRecord(r);
            break;
        }
    }
    Seen now = look(tree);
    if (unchanged && now.views != seen.views) breach(unchanged);
    seen = std::move(now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    CTreeDataFormula tree;
    tree.m_strBookName = "Fuzz";
    Seen seen = look(tree);
    std::size_t moveBudget = kMovedNodesPerInput;
    for (int steps = 0; steps < 200 && !in.done(); ++steps) step(tree, in, seen, moveBudget);
    checkWhole(tree, seen.nodes, true);
    return 0;
}
