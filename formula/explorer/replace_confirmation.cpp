// The answer to the replace question a move asks when the destination holds
// a namesake of the moved item: a category of its name, or a formula of its
// name whatever its type.
//
// "YES" replaces that namesake by the moved item and takes the moved item
// out of its old place, in copies of the trees involved; both books go to
// one CommitBookChanges call, with the moved item's old key relocated to its
// destination key so it keeps its identity in the library, favourites and
// history. Only after the commit succeeded do the copies replace the trees
// in memory; a failed commit leaves files, trees and the explorer as they
// were and says so.
#include <algorithm>

#include "explorer/legacy_lists.h"
#include "explorer/path_bar.h"
#include "explorer/tree_view.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "store/book_commit.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"

namespace {

constexpr const char* kReplaceRefusedIntoItself =
    "You cannot move a category into itself or into a category inside it.";
constexpr const char* kReplaceCommitFailed = "The books could not be saved. Nothing was changed.";

std::string categoryTraceOf(const std::vector<std::string>& categories) {
    std::string trace = "/";
    for (const std::string& name : categories) trace += name + "/";
    return trace;
}

bool isInside(const CTreeNode* node, const CTreeNode* ancestor) {
    for (const CTreeNode* up = node; up; up = up->m_pParent)
        if (up == ancestor) return true;
    return false;
}

}  // namespace

bool OpenBookFileForWrite(std::string_view book) { return !book.empty() && book.size() < kBookNameSize; }

void TreeView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // "NO" (the cancel, also Escape's answer): the explorer stays as the move left it.
    if (index == alert.cancelButtonIndex()) return;
    const int tag = alert.tag();
    if (tag < kReplaceInBookTag || tag > kReplaceFromSearchIntoOtherBookTag || m_bReleased) return;

    FormulaModuleState& state = formulaModuleState();
    const FORMULA_NODE_INFO moved = state.m_SelectedItemInfo;
    const std::string sourceBook = moved.m_szBook;
    const std::string destinationBook = state.PathBarBook;
    const std::string destinationTrace = categoryTraceOf(state.PathBarNodes);
    const std::string name = moved.m_NodeInfo.m_szNodeName;
    const std::uint32_t type = moved.m_NodeInfo.m_uiNodeType;

    // A category confirmed into its own subtree would take its destination
    // with it.
    if (type == kFormulaNodeCategory && sourceBook == destinationBook) {
        const std::string ownPath = std::string(moved.m_NodeInfo.m_szTrace) + name + "/";
        if (ToLowerString(destinationTrace).starts_with(ToLowerString(ownPath))) {
            ClearNodeList(state.m_vecBookNodes);
            showAlert(kReplaceRefusedIntoItself, "OK", {}, 0);
            return;
        }
    }
    if (!OpenBookFileForWrite(sourceBook) || !OpenBookFileForWrite(destinationBook)) {
        showAlert(kReplaceCommitFailed, "OK", {}, 0);
        return;
    }

    CTreeDataFormula* source = nullptr;
    CTreeDataFormula* destination = nullptr;
    switch (tag) {
    case kReplaceInBookTag:
        source = destination = state.m_pOpenBookTree.get();
        break;
    case kReplaceIntoOtherBookTag:
        source = state.m_pOpenBookTree.get();
        destination = m_pTreeDataNew.get();
        break;
    case kReplaceFromSearchInBookTag:
        source = destination = m_pTreeDataNew.get();
        break;
    default:
        source = m_pTreeDataOld.get();
        destination = m_pTreeDataNew.get();
        break;
    }
    if (!source || !destination) {
        showAlert(kReplaceCommitFailed, "OK", {}, 0);
        return;
    }
    const bool sameTree = source == destination;
    std::unique_ptr<CTreeDataFormula> destinationCopy = destination->CloneTree();
    std::unique_ptr<CTreeDataFormula> sourceCopy = sameTree ? nullptr : source->CloneTree();
    CTreeDataFormula& sourceWork = sameTree ? *destinationCopy : *sourceCopy;

    // The replacement: the moved item at the destination's trace and level.
    _fornode replacement = moved.m_NodeInfo;
    replacement.m_nLevelNode = m_nLevelNode;
    CopyTextToField(replacement.m_szTrace, kTraceSize, destinationTrace);

    // The namesake by its own place; a name that differs only in case is
    // the namesake too, as the move's check found it.
    CTreeNode* namesake = destinationCopy->FindNode(replacement);
    std::string namesakeName = name;
    if (!namesake) {
        namesake = destinationCopy->FindNodeByNameAndTrace(destinationCopy->m_pRoot->m_pChild, name.c_str(),
                                                           destinationTrace.c_str(), type);
        // Or the sibling whose name reads alike only as shown or folded
        // beyond ASCII, as the move's check found it.
        if (!namesake) {
            std::vector<std::string> path;
            std::string trace = destinationTrace;
            SplitString(trace, "/", path);
            std::erase(path, std::string());
            path.push_back(name);
            namesake = destinationCopy->FindNamesakeInCategory(replacement, path);
        }
        if (namesake) {
            namesakeName = namesake->m_strNodeName;
            namesake->m_strNodeName = name;
        }
    }
    // A namesake of another formula type (a calculable "Circle" for a moved
    // theory "Circle") goes as one of the moved item's type would.
    const std::uint32_t namesakeType = namesake ? namesake->m_uiNodeType : type;
    if (namesake) namesake->m_uiNodeType = type;
    // The moved item by its own place, before anything changes.
    CTreeNode* movedNode = sourceWork.FindNode(moved.m_NodeInfo);
    if (!namesake) {
        showAlert(kReplaceCommitFailed, "OK", {}, 0);
        return;
    }
    FORMULA_NODE_INFO namesakeInfo{};
    CopyTextToField(namesakeInfo.m_szBook, kBookNameSize, destinationBook);
    CopyTextToField(namesakeInfo.m_NodeInfo.m_szTrace, kTraceSize, destinationTrace);
    CopyTextToField(namesakeInfo.m_NodeInfo.m_szNodeName, kNodeNameSize, namesakeName);
    namesakeInfo.m_NodeInfo.m_uiNodeType = namesakeType;
    if (sameTree && namesake == movedNode) {
        // The destination already holds the item itself: nothing to write.
        state.m_nPendingMove = -1;
        closeExplorer();
        return;
    }
    const bool goesWithNamesake = sameTree && movedNode && isInside(movedNode, namesake);
    if (!destinationCopy->ReplaceNode(replacement)) {
        showAlert(kReplaceCommitFailed, "OK", {}, 0);
        return;
    }
    if (movedNode && !goesWithNamesake) sourceWork.RemoveNode(movedNode);

    std::vector<BookChange> changes;
    if (!sameTree) changes.push_back({sourceBook, sourceCopy.get()});
    changes.push_back({destinationBook, destinationCopy.get()});
    const BookRelocation relocation{{sourceBook, moved.m_NodeInfo.m_szTrace, name, type},
                                    {destinationBook, destinationTrace, name, type}};
    if (!CommitBookChanges(changes, {relocation}).ok()) {
        showAlert(kReplaceCommitFailed, "OK", {}, 0);
        return;
    }

    // The commit holds: memory follows.
    auto isOpenBook = [&](const std::string& book) {
        return state.m_pOpenBookTree && state.m_pOpenBookTree->m_strBookName == book;
    };
    if (sourceCopy && (tag == kReplaceIntoOtherBookTag || isOpenBook(sourceBook)))
        state.m_pOpenBookTree = std::move(sourceCopy);
    else if (tag == kReplaceInBookTag || isOpenBook(destinationBook))
        state.m_pOpenBookTree = std::move(destinationCopy);
    // The legacy lists: the namesake's entries go, the moved item's name its
    // new place.
    UpdateFavHisAfterReplace(namesakeInfo, moved);
    UpdateFavHisAfterMove(moved, destinationBook, replacement);
    if (tag >= kReplaceFromSearchInBookTag) {
        const int row = state.m_nActionRow;
        if (row >= 0 && static_cast<std::size_t>(row) < state.m_vecSearchResults.size()) {
            BookSearchResult& result = state.m_vecSearchResults[static_cast<std::size_t>(row)];
            result.m_vecPath = state.PathBarNodes;
            result.m_strBook = destinationBook;
            result.m_NodeInfo.m_nLevelNode = m_nLevelNode;
            CopyTextToField(result.m_NodeInfo.m_szTrace, kTraceSize, destinationTrace);
        }
    }
    closeExplorer();
}
