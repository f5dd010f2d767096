// The edits through which the list's remove, the editors, the explorer and
// the moves change a book's tree: lookups, the name check, insertion at a
// category path, replacement, the update after an edit and deletion.
//
// Only DeleteNode writes files, and only through the one commit: it commits a
// copy of the tree without the node before this tree loses it, so a failed
// save changes nothing anywhere.
#include <cstring>

#include "library/module_state.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/formula_records.h"
#include "tree/formula_tree.h"

namespace {

std::string_view nameOf(const _fornode& r) { return FieldText(r.m_szNodeName, kNodeNameSize); }
std::string_view traceOf(const _fornode& r) { return FieldText(r.m_szTrace, kTraceSize); }

// Pre-order from `start` through its following siblings and their subtrees,
// climbing back by parent links, so the walk needs neither a stack nor
// recursion however deep or wide the tree is.
template <typename Match>
CTreeNode* walkFrom(CTreeNode* start, Match&& match) {
    if (!start) return nullptr;
    const CTreeNode* stop = start->m_pParent;
    CTreeNode* node = start;
    while (node) {
        if (match(*node)) return node;
        if (node->m_pChild) {
            node = node->m_pChild;
            continue;
        }
        while (!node->m_pNext) {
            node = node->m_pParent;
            if (!node || node == stop) return nullptr;
        }
        node = node->m_pNext;
    }
    return nullptr;
}

bool sameBytes(const std::string& a, std::string_view b) { return a.size() == b.size() && a == b; }

// The positions among siblings from the root down to the node, so that the
// same node can be found in a copy that keeps the sibling order.
std::vector<std::size_t> siblingPositions(const CTreeNode* node) {
    std::vector<std::size_t> positions;
    for (; node && node->m_pParent; node = node->m_pParent) {
        std::size_t index = 0;
        for (const CTreeNode* s = node->m_pParent->m_pChild; s && s != node; s = s->m_pNext) ++index;
        positions.push_back(index);
    }
    return {positions.rbegin(), positions.rend()};
}

CTreeNode* nodeAtPositions(CTreeNode* root, const std::vector<std::size_t>& positions) {
    CTreeNode* node = root;
    for (std::size_t index : positions) {
        node = node ? node->m_pChild : nullptr;
        for (std::size_t i = 0; node && i < index; ++i) node = node->m_pNext;
    }
    return node;
}

}  // namespace

CTreeNode* CTreeDataFormula::FindNodeByNameAndTrace(CTreeNode* start, std::string_view name, std::string_view trace,
                                                    std::uint32_t type) {
    return walkFrom(start, [&](const CTreeNode& n) {
        return AsciiCaseEqual(n.m_strTrace, trace) && AsciiCaseEqual(n.m_strNodeName, name) && n.m_uiNodeType == type;
    });
}

CTreeNode* CTreeDataFormula::FindNodeByNameAndLevel(CTreeNode* start, std::string_view name, std::uint32_t type,
                                                    std::int32_t level) {
    return walkFrom(start, [&](const CTreeNode& n) {
        return sameBytes(n.m_strNodeName, name) && n.m_uiNodeType == type && n.m_nLevelNode == level;
    });
}

CTreeNode* CTreeDataFormula::FindNode(const _fornode& record) const {
    if (!m_pRoot || !m_pRoot->m_pChild) return nullptr;
    const std::string_view name = nameOf(record);
    const std::string_view trace = traceOf(record);
    if (trace.empty()) return FindNodeByNameAndLevel(m_pRoot->m_pChild, name, record.m_uiNodeType, record.m_nLevelNode);
    return walkFrom(m_pRoot->m_pChild, [&](const CTreeNode& n) {
        return sameBytes(n.m_strNodeName, name) && n.m_uiNodeType == record.m_uiNodeType &&
               n.m_nLevelNode == record.m_nLevelNode && AsciiCaseEqual(n.m_strTrace, trace);
    });
}

DeleteResult CTreeDataFormula::DeleteNode(const _fornode& record, bool save) {
    CTreeNode* node = FindNode(record);
    if (!node) return DeleteResult::NotFound;
    if (save) {
        if (m_strBookName.empty() || m_bDamaged) return DeleteResult::SaveFailed;
        // The book is committed from a copy without the node; this tree
        // changes only once the files did.
        std::unique_ptr<CTreeDataFormula> copy = CloneTree();
        CTreeNode* copied = nodeAtPositions(copy->m_pRoot, siblingPositions(node));
        if (!copied) return DeleteResult::SaveFailed;
        copy->RemoveNode(copied);
        if (!SaveBookTree(*copy, m_strBookName)) return DeleteResult::SaveFailed;
        // The open book's tree follows its file when another tree of it was
        // saved.
        FormulaModuleState& state = formulaModuleState();
        if (state.m_pOpenBookTree && state.m_pOpenBookTree.get() != this && state.m_strCurrentBook == m_strBookName)
            OpenCurrentBook();
    }
    RemoveNode(node);
    return DeleteResult::Removed;
}
