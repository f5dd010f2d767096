/*
 * Keeps a formula book as a tree of nodes linked by parent, first child and next sibling, under a
 * root that the tree object creates and deletes. Lists of records with levels become nodes through
 * BuildTreeFromList and PasteNodeList, which work out the parent and the trace and leave the
 * linking to InsertNode; CollectSubtree turns nodes back into such a list. InsertNode puts a new
 * node first among its siblings, and the level search in descend depends on that. Walks over whole
 * subtrees use an explicit stack, so a deep tree does not exhaust the call stack.
 */
#include "tree/formula_tree.h"

#include <cstring>
#include <utility>

#include "library/string_helpers.h"
#include "store/byte_cursor.h"
#include "store/formula_records.h"

namespace {
// Its address stands for the root of whichever tree receives it. InsertNode, RemoveNode and
// PasteNodeList swap it for their own m_pRoot, so no node is linked below it.
CTreeNode rootMarkerSentinel;
}  // namespace

CTreeNode* const TREE_ROOT_MARKER = &rootMarkerSentinel;

CTreeDataFormula::CTreeDataFormula() : m_pRoot(new CTreeNode()) {}

CTreeDataFormula::~CTreeDataFormula() {
    if (m_pRoot && m_pRoot->m_pChild) FreeSubtree(m_pRoot->m_pChild);
    delete m_pRoot;
}

void CTreeDataFormula::FreeNodeData(CTreeNode* node) {
    if (!node) return;
    DeleteFormulaDes(&node->pFormulasDes);
    DeleteFormulaDetail(&node->pFormulasDet);
}

// Frees the node, what lies below it and its following siblings too, so callers pass a first child
// to clear a whole level. Links that pointed to the node are left for the caller to reset.
void CTreeDataFormula::FreeSubtree(CTreeNode* node) {
    std::vector<CTreeNode*> pending;
    if (node) pending.push_back(node);
    while (!pending.empty()) {
        CTreeNode* current = pending.back();
        pending.pop_back();
        // Both links are read before the node is deleted; afterwards they would be gone.
        if (current->m_pNext) pending.push_back(current->m_pNext);
        if (current->m_pChild) pending.push_back(current->m_pChild);
        FreeNodeData(current);
        delete current;
    }
}

// Climbs to the root collecting names, then writes them in reverse. A node "Circle" below
// "Geometry" gives "/Geometry/Circle/"; null, or a root without a name, gives "/".
std::string CTreeDataFormula::GetNodePath(const CTreeNode* node) {
    std::vector<const std::string*> names;
    std::size_t length = 1;
    for (const CTreeNode* n = node; n && n != TREE_ROOT_MARKER; n = n->m_pParent) {
        if (n->m_strNodeName.empty()) continue;
        names.push_back(&n->m_strNodeName);
        length += n->m_strNodeName.size() + 1;
    }
    std::string path;
    path.reserve(length);
    path += '/';
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += **it;
        path += '/';
    }
    return path;
}

CTreeNode* CTreeDataFormula::InsertNode(CTreeNode* parent, const _fornode& record) {
    if (!parent) return nullptr;
    if (parent == TREE_ROOT_MARKER) parent = m_pRoot;
    auto node = std::make_unique<CTreeNode>();
    node->m_strNodeName = std::string(FieldText(record.m_szNodeName, kNodeNameSize));
    node->m_uiNodeType = record.m_uiNodeType;
    node->m_nLevelNode = record.m_nLevelNode;
    // The trace is taken from the record as it stands, so the list builders set it before they
    // call here.
    node->m_strTrace = std::string(FieldText(record.m_szTrace, kTraceSize));
    if (record.pFormulasDes && record.pFormulasDet) {
        CopyFormulaDes(&node->pFormulasDes, record.pFormulasDes);
        CopyFormulaDetail(&node->pFormulasDet, record.pFormulasDet);
    }
    node->m_pParent = parent;
    // The new node becomes the first child, so inserting A and then B leaves the order B, A.
    // Following first-child links therefore leads along the newest branch.
    node->m_pNext = parent->m_pChild;
    parent->m_pChild = node.get();
    return node.release();
}

// A node counts as lying within itself; a null node lies within nothing.
bool CTreeDataFormula::IsWithin(const CTreeNode* node, const CTreeNode* top) {
    for (; node; node = node->m_pParent)
        if (node == top) return true;
    return false;
}

void CTreeDataFormula::RemoveNode(CTreeNode* node) {
    if (!node) return;
    if (node == TREE_ROOT_MARKER) node = m_pRoot;
    // The open-book search must never start below a freed node.
    if (m_pSecondNode && m_pSecondNode != m_pRoot && IsWithin(m_pSecondNode, node)) m_pSecondNode = nullptr;
    // Has to come after the IsWithin test, which climbs parent links through nodes that are freed
    // here.
    if (node->m_pChild) FreeSubtree(node->m_pChild);
    // The root outlives this call, so its child link must not keep pointing at freed nodes.
    node->m_pChild = nullptr;
    if (node == m_pRoot) return;
    CTreeNode* parent = node->m_pParent;
    if (parent) {
        if (parent->m_pChild == node) {
            parent->m_pChild = node->m_pNext;
        } else {
            // Siblings are linked forwards only, so the one before the node has to be searched
            // for.
            for (CTreeNode* s = parent->m_pChild; s; s = s->m_pNext)
                if (s->m_pNext == node) {
                    s->m_pNext = node->m_pNext;
                    break;
                }
        }
    }
    FreeNodeData(node);
    delete node;
}

namespace {

// The descent of the tree building: from `top`, at most `steps` first-child
// links down, stopping early at a node without children.
CTreeNode* descend(CTreeNode* top, std::int64_t steps) {
    CTreeNode* node = top;
    for (std::int64_t count = 0; node && count < steps && node->m_pChild; ++count) node = node->m_pChild;
    return node;
}

// Writes the trace into the record; false when it does not fit.
bool setTrace(_fornode& record, const std::string& trace) {
    // One byte is kept for the closing zero. A trace that is too long is refused and not cut,
    // since a cut path would name another place.
    if (trace.size() > kTraceSize - 1) return false;
    std::memset(record.m_szTrace, 0, kTraceSize);
    std::memcpy(record.m_szTrace, trace.data(), trace.size());
    return true;
}

}  // namespace

// Expects parents before their children. For levels 1, 2, 3, 2 as A, B, C, D: B finds A because A
// has no child yet, C finds B two steps down, and D reaches B one step down and takes its parent
// A. The traces are also written back into the caller's list.
void CTreeDataFormula::BuildTreeFromList(std::vector<_fornode>& list) {
    std::int64_t previousLevel = -1;
    CTreeNode* previousNode = nullptr;
    CTreeNode* topNode = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        _fornode& record = list[i];
        const std::int64_t level = record.m_nLevelNode;
        // Skipped without touching previousLevel or previousNode, so the next record is placed as
        // if this one were not there.
        if (level < 0) continue;
        CTreeNode* node = nullptr;
        if (level == 1) {
            setTrace(record, "/");
            node = InsertNode(TREE_ROOT_MARKER, record);
            topNode = node;
        } else {
            CTreeNode* parent = nullptr;
            if (level == previousLevel) {
                parent = previousNode ? previousNode->m_pParent : nullptr;
            } else if (level < previousLevel) {
                CTreeNode* sibling = descend(topNode, level - 1);
                parent = sibling ? sibling->m_pParent : nullptr;
            } else {
                // Before the first level-1 record there is no top node; the parent is then null
                // and InsertNode makes no node.
                parent = topNode ? descend(topNode, level - 1) : nullptr;
            }
            if (setTrace(record, GetNodePath(parent))) {
                node = InsertNode(parent, record);
            } else {
                m_bDamaged = true;
            }
        }
        previousNode = node;
        previousLevel = level;
    }
}

void CTreeDataFormula::PasteNodeList(CTreeNode* destination, std::vector<_fornode>& list) {
    if (list.empty() || !destination) return;
    if (destination == TREE_ROOT_MARKER) destination = m_pRoot;
    const std::size_t count = list.size();
    std::int64_t baseLevel = 0, previousDepth = 0;
    CTreeNode* topNode = nullptr;
    CTreeNode* previousNode = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        _fornode& record = list[i];
        if (i == 0) baseLevel = record.m_nLevelNode;
        const std::int64_t depth = record.m_nLevelNode - baseLevel;
        // The depth has to be taken before the level is overwritten. Records of levels 3 and 4
        // pasted below a level-1 node have depths 0 and 1 and get levels 2 and 3.
        record.m_nLevelNode = static_cast<std::int32_t>(destination->m_nLevelNode + depth + 1);
        CTreeNode* parent = nullptr;
        if (depth == 0) {
            parent = destination;
        } else if (depth > previousDepth) {
            parent = descend(topNode, depth);
        } else if (depth < previousDepth) {
            CTreeNode* reached = descend(topNode, depth);
            parent = reached ? reached->m_pParent : nullptr;
        } else {
            parent = previousNode ? previousNode->m_pParent : nullptr;
        }
        // Where no parent was found, for example after a record whose trace did not fit, the node
        // goes directly below the destination.
        if (!parent) parent = destination;
        CTreeNode* node = nullptr;
        if (setTrace(record, GetNodePath(parent))) {
            node = InsertNode(parent, record);
        } else {
            m_bDamaged = true;
        }
        if (depth == 0 && node) topNode = node;
        previousNode = node;
        previousDepth = depth;
    }
}

// Takes the first child of the renamed category and corrects the traces of that whole level and
// below; the category's own name and trace stay untouched. Renaming "Geometry" at the top to
// "Shapes" turns "/Geometry/Solids/" into "/Shapes/Solids/".
void CTreeDataFormula::ReplaceInSubtree(CTreeNode* node, const char* newName, const char* oldName) {
    if (!node || !newName || !oldName || !*oldName) return;
    const CTreeNode* category = node->m_pParent;
    if (!category || category->m_strNodeName.empty()) return;
    // The closing "/" keeps a category "Geo" from matching traces that begin with "/Geometry/".
    const std::string oldPath = category->m_strTrace + oldName + "/";
    const std::string newPath = category->m_strTrace + newName + "/";
    std::vector<CTreeNode*> pending{node};
    while (!pending.empty()) {
        CTreeNode* current = pending.back();
        pending.pop_back();
        if (AsciiCaseStartsWith(current->m_strTrace, oldPath))
            current->m_strTrace = newPath + current->m_strTrace.substr(oldPath.size());
        if (current->m_pNext) pending.push_back(current->m_pNext);
        if (current->m_pChild) pending.push_back(current->m_pChild);
    }
}

void CTreeDataFormula::CollectSubtree(std::vector<_fornode>* list, const CTreeNode* node) {
    if (!list || !node) return;
    std::vector<const CTreeNode*> pending{node};
    while (!pending.empty()) {
        const CTreeNode* current = pending.back();
        pending.pop_back();
        _fornode record{};
        TreeNodeToRecord(&record, current);
        list->push_back(record);
        // The sibling is pushed first so that the child is taken first. Parents thus precede their
        // children, the order PasteNodeList needs. Following siblings of the starting node are
        // collected as well.
        if (current->m_pNext) pending.push_back(current->m_pNext);
        if (current->m_pChild) pending.push_back(current->m_pChild);
    }
}

std::unique_ptr<CTreeDataFormula> CTreeDataFormula::CloneTree() const {
    auto copy = std::make_unique<CTreeDataFormula>();
    // m_pSecondNode is not carried over, since it points into this tree and not into the copy.
    copy->m_strBookName = m_strBookName;
    copy->m_bDamaged = m_bDamaged;
    // Each source node is copied onto the end of its copied parent's chain,
    // so the sibling order stays as it is.
    struct Step {
        const CTreeNode* source;
        CTreeNode* parentCopy;
        // Null for a first child, which is then linked from its parent instead of from a sibling.
        CTreeNode* previousCopy;
    };
    std::vector<Step> pending;
    if (m_pRoot->m_pChild) pending.push_back({m_pRoot->m_pChild, copy->m_pRoot, nullptr});
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        auto* node = new CTreeNode();
        node->m_strNodeName = step.source->m_strNodeName;
        node->m_strTrace = step.source->m_strTrace;
        node->m_uiNodeType = step.source->m_uiNodeType;
        node->m_nLevelNode = step.source->m_nLevelNode;
        if (step.source->pFormulasDes && step.source->pFormulasDet) {
            CopyFormulaDes(&node->pFormulasDes, step.source->pFormulasDes);
            CopyFormulaDetail(&node->pFormulasDet, step.source->pFormulasDet);
        }
        node->m_pParent = step.parentCopy;
        if (step.previousCopy)
            step.previousCopy->m_pNext = node;
        else
            step.parentCopy->m_pChild = node;
        // The sibling's step carries the node just made as its predecessor, while the child's step
        // carries it as its parent.
        if (step.source->m_pNext) pending.push_back({step.source->m_pNext, step.parentCopy, node});
        if (step.source->m_pChild) pending.push_back({step.source->m_pChild, node, nullptr});
    }
    return copy;
}
