// The edits through which the list's remove, the editors, the explorer and
// the moves change a book's tree: lookups, the name check, insertion at a
// category path, replacement, the update after an edit and deletion.
//
// Only DeleteNode writes files, and only through the one commit: it commits a
// copy of the tree without the node before this tree loses it, so a failed
// save changes nothing anywhere.
#include <optional>

#include "library/module_state.h"
#include "library/sibling_names.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
#include "store/formula_records.h"
#include "tree/formula_tree.h"

namespace {

std::string_view treeNameOf(const _fornode& r) { return FieldText(r.m_szNodeName, kNodeNameSize); }
std::string_view treeTraceOf(const _fornode& r) { return FieldText(r.m_szTrace, kTraceSize); }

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

// An element that can name a category: 1-255 bytes without "/".
bool categoryElement(const std::string& element) {
    return !element.empty() && element.size() <= kMaxNodeNameBytes && element.find('/') == std::string::npos;
}

// The trace of the item a path places: "/" and each category element
// followed by "/". Nothing when an element cannot name a category or the
// trace would pass the limit.
std::optional<std::string> traceOfPath(const std::vector<std::string>& path) {
    std::string trace = "/";
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (!categoryElement(path[i])) return std::nullopt;
        trace += path[i];
        trace += '/';
        if (trace.size() > kMaxStringBytes) return std::nullopt;
    }
    return trace;
}

// "/" separates the parts of a trace: a name holding one could never be
// found (or moved) by its path again.
bool usableName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNodeNameBytes && name.find('/') == std::string_view::npos;
}

// A record about to take a place. A category's name must be usable, since
// the traces below it take it; any other record's name is never part of a
// trace, so one saved with a "/" before names refused it keeps its place
// and can move.
bool placeableRecord(const _fornode& record, std::string_view name) {
    if (record.m_uiNodeType == kFormulaNodeCategory) return usableName(name);
    return !name.empty() && name.size() <= kMaxNodeNameBytes;
}

}  // namespace

CTreeNode* CTreeDataFormula::FindNodeByNameAndTrace(CTreeNode* start, std::string_view name, std::string_view trace,
                                                    std::uint32_t type) {
    return walkFrom(start, [&](const CTreeNode& n) {
        return SameStoredName(n.m_strTrace, trace) && SameStoredName(n.m_strNodeName, name) && n.m_uiNodeType == type;
    });
}

CTreeNode* CTreeDataFormula::FindNodeByNameAndLevel(CTreeNode* start, std::string_view name, std::uint32_t type,
                                                    std::int32_t level) {
    return walkFrom(start, [&](const CTreeNode& n) {
        return n.m_strNodeName == name && n.m_uiNodeType == type && n.m_nLevelNode == level;
    });
}

CTreeNode* CTreeDataFormula::FindNode(const _fornode& record) const {
    if (!m_pRoot || !m_pRoot->m_pChild) return nullptr;
    const std::string_view name = treeNameOf(record);
    const std::string_view trace = treeTraceOf(record);
    if (trace.empty()) return FindNodeByNameAndLevel(m_pRoot->m_pChild, name, record.m_uiNodeType, record.m_nLevelNode);
    return walkFrom(m_pRoot->m_pChild, [&](const CTreeNode& n) {
        return SameStoredName(n.m_strNodeName, name) && n.m_uiNodeType == record.m_uiNodeType &&
               n.m_nLevelNode == record.m_nLevelNode && SameStoredName(n.m_strTrace, trace);
    });
}

DeleteResult CTreeDataFormula::DeleteNode(const _fornode& record, bool save) {
    CTreeNode* node = FindNode(record);
    if (!node) return DeleteResult::NotFound;
    if (save) {
        if (m_strBookName.empty() || m_bDamaged) return DeleteResult::SaveFailed;
        // The book is committed from a copy without the node (the copy keeps
        // the sibling order, so the same lookup finds it there); this tree
        // changes only once the files did.
        std::unique_ptr<CTreeDataFormula> copy = CloneTree();
        CTreeNode* copied = copy->FindNode(record);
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

// The copy shares the records' description and detail with the caller's
// list and is dropped unfreed. The paste marks the tree damaged when a trace
// would pass its limit; that mark is taken back here and reported instead.
bool CTreeDataFormula::pasteCopyFits(CTreeNode* node, const std::vector<_fornode>& collected) {
    if (collected.empty()) return true;
    const bool wasDamaged = m_bDamaged;
    m_bDamaged = false;
    std::vector<_fornode> copy(collected);
    PasteNodeList(node, copy);
    const bool fits = !m_bDamaged;
    m_bDamaged = wasDamaged;
    return fits;
}

namespace {

// The category child of that name: the one spelled exactly so first, since
// categories whose names differ only in case (A and a) may stand side by
// side; otherwise the first whose name reads alike (a path typed in other
// letter case names the category there).
CTreeNode* categoryChild(CTreeNode* parent, std::string_view name) {
    for (CTreeNode* child = parent->m_pChild; child; child = child->m_pNext)
        if (child->m_uiNodeType == kFormulaNodeCategory && SameStoredName(child->m_strNodeName, name)) return child;
    for (CTreeNode* child = parent->m_pChild; child; child = child->m_pNext)
        if (child->m_uiNodeType == kFormulaNodeCategory && NamesReadAlike(child->m_strNodeName, name)) return child;
    return nullptr;
}

}  // namespace

bool CTreeDataFormula::CheckNameInCategory(const _fornode& record, const std::vector<std::string>& path) const {
    return FindNamesakeInCategory(record, path) != nullptr;
}

CTreeNode* CTreeDataFormula::FindNamesakeInCategory(const _fornode& record, const std::vector<std::string>& path) const {
    if (path.empty() || !placeableRecord(record, treeNameOf(record)) || !traceOfPath(path)) return nullptr;
    CTreeNode* current = m_pRoot;
    std::string trace = "/";
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (!current->m_pChild) return nullptr;
        current = categoryChild(current, path[i]);
        if (!current) return nullptr;
        trace += current->m_strNodeName;
        trace += '/';
    }
    // The category's own children, by the siblings' one rule.
    const bool category = record.m_uiNodeType == kFormulaNodeCategory;
    for (CTreeNode* child = current->m_pChild; child; child = child->m_pNext)
        if (SiblingKindsMeet(child->m_uiNodeType, record.m_uiNodeType) &&
            SiblingNamesClash(m_strBookName, trace, category, child->m_strNodeName, treeNameOf(record)))
            return child;
    return nullptr;
}

CTreeNode* CTreeDataFormula::InsertNodeAtPath(const _fornode& record, const std::vector<std::string>& path) {
    return InsertNodeAtPath(record, path, formulaModuleState().m_vecBookNodes);
}

CTreeNode* CTreeDataFormula::InsertNodeAtPath(const _fornode& record, const std::vector<std::string>& path,
                                              const std::vector<_fornode>& collected) {
    // Everything is checked before the first node goes in.
    if (path.empty() || !placeableRecord(record, treeNameOf(record))) return nullptr;
    if (!traceOfPath(path)) return nullptr;

    CTreeNode* current = m_pRoot;
    CTreeNode* firstCreated = nullptr;
    std::string trace = "/";
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // Below a category just created there is nothing to look up.
        CTreeNode* found = nullptr;
        if (!firstCreated && current->m_pChild)
            found = categoryChild(current, path[i]);
        if (found) {
            current = found;
            // The trace takes the name as the tree spells it, so that every
            // trace stays its parent's path byte for byte and a later rename
            // of the category reaches it.
            trace += found->m_strNodeName;
        } else {
            _fornode category{};
            category.m_nLevelNode = static_cast<std::int32_t>(i + 1);
            CopyTextToField(category.m_szNodeName, kNodeNameSize, path[i]);
            CopyTextToField(category.m_szTrace, kTraceSize, trace);
            category.m_uiNodeType = kFormulaNodeCategory;
            current = InsertNode(current, category);
            if (!firstCreated) firstCreated = current;
            trace += path[i];
        }
        trace += '/';
    }

    _fornode item = record;  // shares the caller's description and detail
    if (path.size() == 1) item.m_nLevelNode = 1;
    CopyTextToField(item.m_szTrace, kTraceSize, trace);
    CTreeNode* node = InsertNode(current, item);
    if (item.m_uiNodeType == kFormulaNodeCategory && !pasteCopyFits(node, collected)) {
        RemoveNode(firstCreated ? firstCreated : node);
        return nullptr;
    }
    return node;
}

bool CTreeDataFormula::ReplaceNode(const _fornode& record) {
    return ReplaceNode(record, formulaModuleState().m_vecBookNodes);
}

bool CTreeDataFormula::ReplaceNode(const _fornode& record, const std::vector<_fornode>& collected) {
    // The node keeps its place, so its trace stays the path of that place:
    // the record's own may differ in letter case, or name no place at all.
    CTreeNode* node = FindNode(record);
    if (!node) return false;
    if (record.m_uiNodeType != kFormulaNodeCategory) {
        if (record.pFormulasDes && record.pFormulasDet) {
            FreeNodeData(node);
            CopyFormulaDes(&node->pFormulasDes, record.pFormulasDes);
            CopyFormulaDetail(&node->pFormulasDet, record.pFormulasDet);
        }
        return true;
    }
    // The old children stay aside until the new ones are in place.
    CTreeNode* oldChildren = node->m_pChild;
    node->m_pChild = nullptr;
    if (!pasteCopyFits(node, collected)) {
        FreeSubtree(node->m_pChild);
        node->m_pChild = oldChildren;
        return false;
    }
    if (m_pSecondNode && m_pSecondNode != node && IsWithin(m_pSecondNode, node)) m_pSecondNode = nullptr;
    FreeSubtree(oldChildren);
    return true;
}

bool CTreeDataFormula::UpdateNodeAfterEdit(const _fornode& edited, const _fornode& previous) {
    CTreeNode* node = FindNode(previous);
    const std::string_view newName = treeNameOf(edited);
    if (!node || !usableName(newName)) return false;

    if (previous.m_uiNodeType == kFormulaNodeCategory) {
        const std::string oldPath = node->m_strTrace + std::string(treeNameOf(previous)) + "/";
        const std::string newPath = node->m_strTrace + std::string(newName) + "/";
        // Every trace below that starts with the old path, checked against
        // the limit before any of them changes.
        std::vector<CTreeNode*> below;
        bool fits = true;
        walkFrom(node->m_pChild, [&](CTreeNode& n) {
            if (n.m_strTrace.compare(0, oldPath.size(), oldPath) != 0) return false;
            below.push_back(&n);
            fits = fits && n.m_strTrace.size() - oldPath.size() + newPath.size() <= kMaxStringBytes;
            return false;
        });
        if (!fits) return false;
        node->m_strNodeName = std::string(newName);
        for (CTreeNode* n : below) n->m_strTrace.replace(0, oldPath.size(), newPath);
        return true;
    }

    // An edit never moves an item: the node's trace and level stay what its
    // place gives them, whatever spelling of them the edited record carries.
    node->m_strNodeName = std::string(newName);
    node->m_uiNodeType = edited.m_uiNodeType;
    // The node's content mirrors the edited record. A node that lacked a
    // part gets one too: otherwise the edit would never reach the tree and a
    // later save of it would write the old content back.
    if ((node->pFormulasDes && node->pFormulasDet) || edited.pFormulasDes || edited.pFormulasDet) {
        const _tag_formula_des noDes;
        const _tag_formula_detail noDetail;
        if (!node->pFormulasDes) CopyFormulaDes(&node->pFormulasDes, &noDes);
        if (!node->pFormulasDet) CopyFormulaDetail(&node->pFormulasDet, &noDetail);
        ClearFormulaDes(node->pFormulasDes);
        ClearFormulaDetail(node->pFormulasDet);
        CopyFormulaDes(&node->pFormulasDes, edited.pFormulasDes);
        CopyFormulaDetail(&node->pFormulasDet, edited.pFormulasDet);
    }
    return true;
}
