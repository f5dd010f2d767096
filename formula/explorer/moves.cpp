// The moves "Choose" sends: the selected item, with everything below it when
// it is a category, goes to the chosen category of its own book or of
// another book.
//
// The destination is checked first, then a category is refused a place
// inside itself, then a namesake at the destination asks the replace
// question. A move that goes ahead edits copies of the trees involved and
// commits every changed book with one CommitBookChanges call, relocating
// the item's old key to its new one so that it and everything below it keep
// their identities. Only after the commit held do the copies replace the
// trees in memory and the legacy lists follow.
#include "explorer/legacy_lists.h"
#include "explorer/path_bar.h"
#include "explorer/tree_view.h"
#include "library/held_items.h"
#include "library/module_state.h"
#include "library/shown_names.h"
#include "shell/language_manager.h"
#include "library/string_helpers.h"
#include "store/book_commit.h"
#include "store/book_problems.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "shell/filled_text.h"

namespace {

constexpr const char* kPathTooLong = "The destination path is too long.";
constexpr const char* kRefusedIntoItself =
    "You cannot move a category into itself or into a category inside it.";
constexpr const char* kCommitFailed = "The books could not be saved. Nothing was changed.";
constexpr const char* kNotFound = "This item was not found in its book.";

std::string traceOf(const std::vector<std::string>& path) {
    std::string trace = "/";
    for (std::size_t i = 0; i + 1 < path.size(); ++i) trace += path[i] + "/";
    return trace;
}

// The categories of the path and the moved item's own name. Only a
// category's name becomes part of the traces below it, so only there is a
// "/" refused: a formula saved under a name with one, before names refused
// it, moves under that name.
bool pathFits(const std::vector<std::string>& path, bool movingCategory) {
    if (path.empty()) return false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::string& name = path[i];
        const bool partOfATrace = i + 1 < path.size() || movingCategory;
        if (name.empty() || name.size() >= kNodeNameSize) return false;
        if (partOfATrace && name.find('/') != std::string::npos) return false;
    }
    return traceOf(path).size() < kTraceSize;
}

// The whole book from wherever it lives now: a built-in book never written
// comes from the bundle, so the file a move writes keeps all of it. A book
// read with damage is never written.
// `status` tells why a book was not read.
std::unique_ptr<CTreeDataFormula> readBook(const std::string& book, ReadStatus& status) {
    auto tree = std::make_unique<CTreeDataFormula>();
    const ReadReport report = ReadBookTree(book, *tree);
    status = tree->m_bDamaged && report.ok() ? ReadStatus::Damaged : report.status;
    if (!report.ok() && report.status != ReadStatus::Missing) return nullptr;
    tree->m_strBookName = book;
    return tree;
}

// What `category` holds anywhere below it, by kind.
HeldItems heldInside(const CTreeNode* category) {
    HeldItems held;
    std::vector<const CTreeNode*> pending;
    if (category && category->m_pChild) pending.push_back(category->m_pChild);
    while (!pending.empty()) {
        const CTreeNode* node = pending.back();
        pending.pop_back();
        held.add(node->m_uiNodeType);
        if (node->m_pNext) pending.push_back(node->m_pNext);
        if (node->m_pChild) pending.push_back(node->m_pChild);
    }
    return held;
}

// The replace question. Replacing a category deletes what it holds, so the
// question names that category, its book and how many formulas go with it;
// a formula replaces one formula, which the item sheet already named.
std::string replaceQuestion(CTreeDataFormula& destination, const std::string& book, const std::string& trace,
                            const _fornode& moved) {
    const LanguageManager& texts = LanguageManager::shared();
    std::vector<std::string> categories;
    std::string rest = trace;
    SplitString(rest, "/", categories);
    std::erase(categories, std::string());
    std::vector<std::string> path = categories;
    path.emplace_back(FieldText(moved.m_szNodeName, kNodeNameSize));
    // The sibling the move's check found, by the same rule.
    const CTreeNode* namesake = destination.FindNamesakeInCategory(moved, path);
    if (moved.m_uiNodeType != kFormulaNodeCategory) {
        // The formula that goes, with its category and book as shown.
        std::string text =
            categories.empty()
                ? texts.getText("kFormulaReplaceFormulaTop", "Formula",
                                "Delete the formula \"%s\" of \"%s\" and put this one in its place?")
                : texts.getText("kFormulaReplaceFormulaIn", "Formula",
                                "Delete the formula \"%s\" in \"%s\" of \"%s\" and put this one in its place?");
        std::vector<std::string> fillers{namesake ? namesake->m_strNodeName : std::string(moved.m_szNodeName)};
        if (!categories.empty()) fillers.push_back(ShownTraceNames(book, trace).back());
        fillers.push_back(ShownBookName(book));
        for (const std::string& filler : fillers)
            if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, filler);
        return text;
    }
    const std::string stored = namesake ? namesake->m_strNodeName : std::string(moved.m_szNodeName);
    const HeldItems held = heldInside(namesake);
    // Inside a category the question names that category too, as the
    // formula's does: a book may hold categories of one name in several places.
    const bool top = categories.empty();
    const bool empty = held.total() == 0;
    std::string text =
        top ? (empty ? texts.getText("kFormulaReplaceCategoryEmpty", "Formula",
                                     "Replace the empty category \"%s\" of \"%s\"?")
                     : texts.getText("kFormulaReplaceCategory", "Formula",
                                     "Replacing the category \"%s\" of \"%s\" deletes all it holds: %s. Replace it?"))
            : (empty ? texts.getText("kFormulaReplaceCategoryInEmpty", "Formula",
                                     "Replace the empty category \"%s\" in \"%s\" of \"%s\"?")
                     : texts.getText("kFormulaReplaceCategoryIn", "Formula",
                                     "Replacing the category \"%s\" in \"%s\" of \"%s\" deletes all it holds: %s. "
                                     "Replace it?"));
    std::vector<std::string> fillers{top ? ShownCategoryName(book, stored) : stored};
    if (!top) fillers.push_back(ShownTraceNames(book, trace).back());
    fillers.push_back(ShownBookName(book));
    if (!empty) fillers.push_back(HeldItemsText(held));
    return shell::FilledText(std::move(text), fillers);
}

// "<item>" is already in "<category>": the item and its place as shown.
std::string alreadyThereSentence(const std::string& book, const std::vector<std::string>& path, const _fornode& item) {
    const std::string name(FieldText(item.m_szNodeName, kNodeNameSize));
    const bool top = path.size() < 2;
    const std::string itemShown = top && item.m_uiNodeType == kFormulaNodeCategory ? ShownCategoryName(book, name) : name;
    const std::string place = top ? ShownBookName(book)
                              : path.size() == 2 ? ShownCategoryName(book, path[0])
                                                 : path[path.size() - 2];
    std::string text = LanguageManager::shared().getText("kFormulaAlreadyThere", "Formula",
                                                         "\"%s\" is already in \"%s\": nothing was moved.");
    for (const std::string& filler : {itemShown, place})
        if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, filler);
    return text;
}

}  // namespace

MoveOutcome TreeView::moveItemModeBook(std::string book, std::vector<std::string> path) {
    return moveItem(book, path, false);
}

MoveOutcome TreeView::moveItemModeSearch(std::string book, std::vector<std::string> path) {
    return moveItem(book, path, true);
}

MoveOutcome TreeView::moveItem(const std::string& book, const std::vector<std::string>& path, bool fromSearch) {
    FormulaModuleState& state = formulaModuleState();
    // Whatever an earlier attempt gathered or read is gone first.
    ClearNodeList(state.m_vecBookNodes);
    m_pTreeDataNew.reset();
    m_pTreeDataOld.reset();

    const bool movingCategory = state.m_SelectedItemInfo.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory;
    if (!pathFits(path, movingCategory) || !OpenBookFileForWrite(book)) {
        showAlert(kPathTooLong, "OK", {}, 0);
        return MoveOutcome::Refused;
    }
    const FORMULA_NODE_INFO selected = state.m_SelectedItemInfo;
    const _fornode& item = selected.m_NodeInfo;
    const std::string sourceBook = selected.m_szBook;
    const std::string destinationTrace = traceOf(path);
    const bool sameBook = book == sourceBook;
    m_nLevelNode = static_cast<int>(path.size());

    // The open book's tree serves only a move of its own item from its list.
    const bool useOpenTree = !fromSearch && state.m_pOpenBookTree && state.m_strCurrentBook == sourceBook &&
                             state.m_pOpenBookTree->m_strBookName == sourceBook;
    CTreeDataFormula* source = nullptr;
    CTreeDataFormula* destination = nullptr;
    ReadStatus sourceStatus = ReadStatus::Ok, destinationStatus = ReadStatus::Ok;
    if (useOpenTree) {
        source = state.m_pOpenBookTree.get();
        if (source && source->m_bDamaged) sourceStatus = ReadStatus::Damaged;
        if (!sameBook) m_pTreeDataNew = readBook(book, destinationStatus);
        destination = sameBook ? source : m_pTreeDataNew.get();
    } else {
        m_pTreeDataNew = readBook(book, destinationStatus);
        if (!sameBook) m_pTreeDataOld = readBook(sourceBook, sourceStatus);
        destination = m_pTreeDataNew.get();
        source = sameBook ? destination : m_pTreeDataOld.get();
        if (sameBook) sourceStatus = destinationStatus;
    }
    if (!source || !destination || source->m_bDamaged || destination->m_bDamaged) {
        // The book that stops the move is named, with what is wrong with it.
        std::string why = BookProblemMessage(book, destinationStatus);
        if (why.empty()) why = BookProblemMessage(sourceBook, sourceStatus);
        showAlert(why.empty() ? std::string(kCommitFailed) : why, "OK", {}, 0);
        return MoveOutcome::Failed;
    }

    // The item by its own book, trace, name and type.
    const CTreeNode* movedNode = source->FindNode(item);
    if (!movedNode) {
        showAlert(kNotFound, "OK", {}, 0);
        return MoveOutcome::Refused;
    }
    const bool category = item.m_uiNodeType == kFormulaNodeCategory;
    // A move to the place the item stands in changes nothing: that is said,
    // rather than asking to replace the item by itself.
    if (sameBook && destinationTrace == FieldText(item.m_szTrace, kTraceSize)) {
        showAlert(alreadyThereSentence(book, path, item), "OK", {}, 0);
        return MoveOutcome::Refused;
    }
    if (category) {
        // The item's own path exactly: a sibling spelled in other letter
        // case is another category.
        const std::string ownPath = std::string(item.m_szTrace) + item.m_szNodeName + "/";
        if (sameBook && destinationTrace.starts_with(ownPath)) {
            showAlert(kRefusedIntoItself, "OK", {}, 0);
            return MoveOutcome::Refused;
        }
        CTreeDataFormula::CollectSubtree(&state.m_vecBookNodes, movedNode->m_pChild);
    }

    _fornode moved = item;
    moved.m_nLevelNode = m_nLevelNode;
    if (destination->CheckNameInCategory(moved, path)) {
        const int tag = useOpenTree ? (sameBook ? kReplaceInBookTag : kReplaceIntoOtherBookTag)
                                    : (sameBook ? kReplaceFromSearchInBookTag : kReplaceFromSearchIntoOtherBookTag);
        // "NO" is the question's cancel: Escape, Return and a close answer it.
        showAlert(replaceQuestion(*destination, book, destinationTrace, moved), "NO", {"YES"}, tag);
        return MoveOutcome::AwaitingReplace;
    }

    // Copies: the item leaves its place and comes in at the destination.
    std::unique_ptr<CTreeDataFormula> destinationCopy = destination->CloneTree();
    std::unique_ptr<CTreeDataFormula> sourceCopy = sameBook ? nullptr : source->CloneTree();
    CTreeDataFormula& sourceWork = sameBook ? *destinationCopy : *sourceCopy;
    sourceWork.RemoveNode(sourceWork.FindNode(item));
    if (!destinationCopy->InsertNodeAtPath(moved, path, state.m_vecBookNodes)) {
        ClearNodeList(state.m_vecBookNodes);
        showAlert(kPathTooLong, "OK", {}, 0);
        return MoveOutcome::Refused;
    }
    std::vector<BookChange> changes;
    if (!sameBook) changes.push_back({sourceBook, sourceCopy.get()});
    changes.push_back({book, destinationCopy.get()});
    const BookRelocation relocation{{sourceBook, item.m_szTrace, item.m_szNodeName, item.m_uiNodeType},
                                    {book, destinationTrace, item.m_szNodeName, item.m_uiNodeType}};
    if (!CommitBookChanges(changes, {relocation}).ok()) {
        showAlert(kCommitFailed, "OK", {}, 0);
        return MoveOutcome::Failed;
    }

    // The commit holds: the trees in memory follow.
    auto isOpenBook = [&](const std::string& name) {
        return state.m_pOpenBookTree && state.m_pOpenBookTree->m_strBookName == name && state.m_strCurrentBook == name;
    };
    if (isOpenBook(book))
        state.m_pOpenBookTree = std::move(destinationCopy);
    else if (sourceCopy && isOpenBook(sourceBook))
        state.m_pOpenBookTree = std::move(sourceCopy);
    if (!fromSearch) state.m_bMovedInBook = sameBook ? 1 : 0;
    CopyTextToField(moved.m_szTrace, kTraceSize, destinationTrace);
    UpdateFavHisAfterMove(selected, book, moved);
    closeExplorer();
    return MoveOutcome::Moved;
}
