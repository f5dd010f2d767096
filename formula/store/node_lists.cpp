/*
 * Builds lists of node records from the tree, orders them and frees them. Entries made here hold
 * their own copies of a node's description and detail, so a list has to be emptied with
 * ClearNodeList; a plain clear() would leak them. GetChildList empties the list before filling it,
 * while SearchNodeList does so only for a top call and otherwise appends.
 */
#include "store/node_lists.h"

#include "library/string_helpers.h"

#include <algorithm>
#include <string_view>

#include "library/module_state.h"
#include "store/byte_cursor.h"
#include "tree/formula_tree.h"

namespace {

// A higher weight sorts earlier. Types not listed weigh their own number, so a type 7 would come
// before the categories (2).
std::int32_t typeWeight(std::uint32_t type) {
    switch (type) {
        case kFormulaNodeCategory: return 2;
        case kFormulaNodeCalculable: return 1;
        case kFormulaNodeUncalculable: return 0;
        case kFormulaNodeCheatsheet: return -1;
        default: return static_cast<std::int32_t>(type);
    }
}

// The record must start zeroed, because TreeNodeToRecord writes into the records that non-null
// pointers name. The id field stays empty, so CompareNodeById sees such entries as equal.
_fornode recordFromNode(const CTreeNode* node) {
    _fornode record{};
    TreeNodeToRecord(&record, node);
    return record;
}

}  // namespace

bool CompareNodeByTypeAndName(const _fornode& a, const _fornode& b) {
    const std::int32_t wa = typeWeight(a.m_uiNodeType), wb = typeWeight(b.m_uiNodeType);
    if (wa != wb) return wa > wb;
    return AsciiCaseCompare(FieldText(a.m_szNodeName, kNodeNameSize), FieldText(b.m_szNodeName, kNodeNameSize)) < 0;
}

bool CompareNodeById(const _fornode& a, const _fornode& b) {
    return AsciiCaseCompare(FieldText(a.m_szNodeId, kNodeIdSize), FieldText(b.m_szNodeId, kNodeIdSize)) < 0;
}

bool CompareSearchResults(const BookSearchResult& a, const BookSearchResult& b) {
    const int books = AsciiCaseCompare(a.m_strBook, b.m_strBook);
    if (books != 0) return books < 0;
    // "Maths" and "maths" tie above; byte order then keeps the hits of each book together instead
    // of mixing them by name.
    if (a.m_strBook != b.m_strBook) return a.m_strBook < b.m_strBook;
    return AsciiCaseCompare(FieldText(a.m_NodeInfo.m_szNodeName, kNodeNameSize),
                            FieldText(b.m_NodeInfo.m_szNodeName, kNodeNameSize)) < 0;
}

std::uint32_t ClearNodeList(std::vector<_fornode>& list) {
    const auto count = static_cast<std::uint32_t>(list.size());
    for (_fornode& entry : list) {
        DeleteFormulaDes(&entry.pFormulasDes);
        DeleteFormulaDetail(&entry.pFormulasDet);
    }
    list.clear();
    return count;
}

void GetChildList(std::vector<_fornode>& list, const CTreeNode* node) {
    ClearNodeList(list);
    if (!node) return;
    for (const CTreeNode* child = node->m_pChild; child; child = child->m_pNext)
        if (!child->m_strNodeName.empty()) list.push_back(recordFromNode(child));
    std::sort(list.begin(), list.end(), CompareNodeByTypeAndName);
}

// The start node itself is not tested, only what lies below it.
void SearchNodeList(std::vector<_fornode>& list, const CTreeNode* start, const char* text, bool top) {
    if (top) ClearNodeList(list);
    if (!start) {
        const auto& tree = formulaModuleState().m_pOpenBookTree;
        start = tree ? tree->m_pRoot : nullptr;
    }
    if (!start || !text) return;
    // Letter case is ignored in every script, as the library's search does.
    const std::string needle = FoldCaseUtf8(text);
    // Post-order without recursion: a node is tested once everything below it
    // has been, and the hits below a sibling come before the next sibling.
    struct Step {
        const CTreeNode* node;
        bool childrenDone;
    };
    std::vector<Step> pending;
    if (start->m_pChild) pending.push_back({start->m_pChild, false});
    while (!pending.empty()) {
        Step& step = pending.back();
        const CTreeNode* node = step.node;
        if (!step.childrenDone && node->m_pChild) {
            // Set before the push, since push_back may move the vector's storage and leave step
            // dangling.
            step.childrenDone = true;
            pending.push_back({node->m_pChild, false});
            continue;
        }
        pending.pop_back();
        if (!node->m_strNodeName.empty() && FoldCaseUtf8(node->m_strNodeName).find(needle) != std::string::npos)
            list.push_back(recordFromNode(node));
        // The sibling goes in only after its predecessor is popped, so pending holds one step per
        // tree level. For A with children B and C, followed by D, the order is B, C, A, D.
        if (node->m_pNext) pending.push_back({node->m_pNext, false});
    }
    if (top) std::sort(list.begin(), list.end(), CompareNodeByTypeAndName);
}
