/*
 * Records the moves asked of the view and either returns a preset outcome or leaves the shared
 * state as it is while a replace question waits. Both moves log their call before anything else,
 * then pass through one helper that differs only by a search flag. The helper reads the selected
 * item from the module state, so the selection, and for a list move the open book's tree, must be
 * set before a move is made.
 */
#include "move_stand_in.h"

#include "library/module_state.h"
#include "store/book_sources.h"
#include "tree/formula_tree.h"

namespace explorer_test {

MoveOutcome MoveStandIn::moveItemModeBook(std::string book, std::vector<std::string> path) {
    calls.push_back({"book", book, path});
    if (!askReplace) return outcome;
    stopAtReplaceQuestion(book, path, false);
    return MoveOutcome::AwaitingReplace;
}

MoveOutcome MoveStandIn::moveItemModeSearch(std::string book, std::vector<std::string> path) {
    calls.push_back({"search", book, path});
    if (!askReplace) return outcome;
    stopAtReplaceQuestion(book, path, true);
    return MoveOutcome::AwaitingReplace;
}

void MoveStandIn::stopAtReplaceQuestion(const std::string& book, const std::vector<std::string>& path,
                                        bool fromSearch) {
    FormulaModuleState& state = formulaModuleState();
    const FORMULA_NODE_INFO& moved = state.m_SelectedItemInfo;
    const bool sameBook = book == moved.m_szBook;
    m_nLevelNode = static_cast<int>(path.size());
    auto read = [](const std::string& name) {
        auto tree = std::make_unique<CTreeDataFormula>();
        ReadBookTree(name, *tree);
        tree->m_strBookName = name;
        return tree;
    };
    // The tree the moved item is in: the open book's for a list move, the destination's for a
    // search move within one book, otherwise the source book's.
    CTreeDataFormula* holder = state.m_pOpenBookTree.get();
    if (fromSearch) {
        m_pTreeDataNew = read(book);
        if (!sameBook) m_pTreeDataOld = read(moved.m_szBook);
        holder = sameBook ? m_pTreeDataNew.get() : m_pTreeDataOld.get();
    } else if (!sameBook) {
        m_pTreeDataNew = read(book);
    }
    if (moved.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory)
        if (const CTreeNode* node = holder->FindNode(moved.m_NodeInfo))
            CTreeDataFormula::CollectSubtree(&state.m_vecBookNodes, node->m_pChild);
    const int tag = fromSearch ? (sameBook ? kReplaceFromSearchInBookTag : kReplaceFromSearchIntoOtherBookTag)
                               : (sameBook ? kReplaceInBookTag : kReplaceIntoOtherBookTag);
    showAlert("Do you really want to replace this item?", "NO", {"YES"}, tag);
}

std::shared_ptr<TreeView> MoveStandInController::makeTreeView(const ui::Rect& frame) {
    return std::make_shared<MoveStandIn>(frame);
}

}  // namespace explorer_test
