/*
 * Keeps the favourites and the history in step with the books after an item is moved, deleted or
 * replaced by a moved one. Each entry point walks both lists in the shared module state and
 * matches entries by book, trace and name; a category also takes in the entries whose trace begins
 * with its path. A move rewrites entries where they stand, while the other two free an entry's
 * records and erase it.
 */
#include "explorer/legacy_lists.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "library/module_state.h"
#include "library/sibling_names.h"

namespace {

// Book names as an older list spelled them: letter case aside.
bool sameBook(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// An entry names an item by its exact stored path: "/Qe/" and "/qe/" side
// by side are two categories, and each entry follows only its own.
bool sameText(const char* a, const char* b) { return SameStoredName(a, b); }

void freeRecords(_fornode& node) {
    DeleteFormulaDes(&node.pFormulasDes);
    DeleteFormulaDetail(&node.pFormulasDet);
}

// The path that entries directly inside the category have as their trace: trace "/A/" and name "B"
// give "/A/B/". The closing slash keeps a sibling "B2" from passing as something below "B".
std::string categoryPath(const _fornode& category) {
    return std::string(category.m_szTrace) + category.m_szNodeName + "/";
}

// The head is compared by the same rule as whole names, so "below" and "itself" agree on what
// counts as equal.
bool startsWithPath(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && SameStoredName(std::string_view(text).substr(0, prefix.size()), prefix);
}

// Counts slashes: "/A/" is level 2 and "/A/B/" is level 3.
int levelOfTrace(const std::string& trace) { return static_cast<int>(std::count(trace.begin(), trace.end(), '/')); }

void place(FORMULA_NODE_INFO& entry, const std::string& trace, const std::string& book, std::int32_t level) {
    // Both fields are zeroed whole, so nothing of a longer old text stays behind a shorter new
    // one. The arguments are strings of their own, which the clearing cannot touch.
    std::fill(std::begin(entry.m_NodeInfo.m_szTrace), std::end(entry.m_NodeInfo.m_szTrace), '\0');
    std::fill(std::begin(entry.m_szBook), std::end(entry.m_szBook), '\0');
    CopyTextToField(entry.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(entry.m_szBook, kBookNameSize, book);
    entry.m_NodeInfo.m_nLevelNode = level;
}

}  // namespace

void UpdateFavHisAfterMove(const FORMULA_NODE_INFO& oldItem, const std::string& destinationBook,
                           const _fornode& newNode) {
    // The name needs room for its terminator; one that does not fit leaves both lists unchanged.
    if (destinationBook.size() >= kBookNameSize) return;
    FormulaModuleState& state = formulaModuleState();
    const _fornode& was = oldItem.m_NodeInfo;
    for (std::vector<FORMULA_NODE_INFO>* list : {&state.m_vecFavorites, &state.m_vecHistory}) {
        if (was.m_uiNodeType == kFormulaNodeCategory) {
            const std::string oldPath = std::string(was.m_szTrace) + was.m_szNodeName + "/";
            const std::string newPath = std::string(newNode.m_szTrace) + newNode.m_szNodeName + "/";
            for (FORMULA_NODE_INFO& entry : *list) {
                if (!sameBook(entry.m_szBook, oldItem.m_szBook)) continue;
                const std::string trace = entry.m_NodeInfo.m_szTrace;
                // The category's own entry goes with it too.
                if (sameText(entry.m_NodeInfo.m_szTrace, was.m_szTrace) &&
                    sameText(entry.m_NodeInfo.m_szNodeName, was.m_szNodeName) &&
                    entry.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory) {
                    // The category's own entry takes trace and level straight from the new node;
                    // only entries below it need the prefix exchanged.
                    place(entry, newNode.m_szTrace, destinationBook, newNode.m_nLevelNode);
                    continue;
                }
                if (!trace.starts_with(oldPath)) continue;
                // Moving "/A/B/" to "/C/B/" turns the trace "/A/B/D/" into "/C/B/" + "D/" =
                // "/C/B/D/", which is level 4.
                const std::string moved = newPath + trace.substr(oldPath.size());
                // A trace too long for the field is not cut short, since a cut path would name
                // another place; the entry stays as it was.
                if (moved.size() >= kTraceSize) continue;
                // The level follows the new trace, so the two never disagree.
                place(entry, moved, destinationBook, levelOfTrace(moved));
            }
            continue;
        }
        for (FORMULA_NODE_INFO& entry : *list) {
            if (!sameBook(entry.m_szBook, oldItem.m_szBook) || !sameText(entry.m_NodeInfo.m_szTrace, was.m_szTrace) ||
                !sameText(entry.m_NodeInfo.m_szNodeName, was.m_szNodeName))
                continue;
            place(entry, newNode.m_szTrace, destinationBook, newNode.m_nLevelNode);
            // Only the first match in each list is moved, so a list is expected to hold a formula
            // once.
            break;
        }
    }
}

// The argument must not refer to an entry of either list: it is still read after entries have been
// erased and the rest shifted.
void UpdateFavHisAfterDeleteItem(const FORMULA_NODE_INFO& removed) {
    FormulaModuleState& state = formulaModuleState();
    const _fornode& node = removed.m_NodeInfo;
    auto erase = [](std::vector<FORMULA_NODE_INFO>& list, std::size_t at) {
        // The records go first, while the index still names this entry; after the erase it names
        // the next one.
        freeRecords(list[at].m_NodeInfo);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    };
    for (std::vector<FORMULA_NODE_INFO>* list : {&state.m_vecFavorites, &state.m_vecHistory}) {
        if (node.m_uiNodeType == kFormulaNodeCategory) {
            // The category's own entry and every entry at any depth below it.
            const std::string path = categoryPath(node);
            // Walks from the back, so an erase shifts only entries already looked at.
            for (std::size_t i = list->size(); i-- > 0;) {
                const FORMULA_NODE_INFO& entry = (*list)[i];
                if (!sameBook(entry.m_szBook, removed.m_szBook)) continue;
                // The node type is checked too, so a formula of the same name beside the category
                // is not taken for it.
                const bool itself = entry.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory &&
                                    sameText(entry.m_NodeInfo.m_szTrace, node.m_szTrace) &&
                                    sameText(entry.m_NodeInfo.m_szNodeName, node.m_szNodeName);
                if (itself || startsWithPath(entry.m_NodeInfo.m_szTrace, path)) erase(*list, i);
            }
            continue;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const FORMULA_NODE_INFO& entry = (*list)[i];
            if (sameBook(entry.m_szBook, removed.m_szBook) && sameText(entry.m_NodeInfo.m_szTrace, node.m_szTrace) &&
                sameText(entry.m_NodeInfo.m_szNodeName, node.m_szNodeName)) {
                erase(*list, i);
                // The walk ends here because the erase has invalidated the reference to the entry.
                break;
            }
        }
    }
}


void UpdateFavHisAfterReplace(const FORMULA_NODE_INFO& namesake, const FORMULA_NODE_INFO& moved) {
    FormulaModuleState& state = formulaModuleState();
    const _fornode& gone = namesake.m_NodeInfo;
    const std::string gonePath = categoryPath(gone);
    const std::string movedPath = categoryPath(moved.m_NodeInfo);
    for (std::vector<FORMULA_NODE_INFO>* list : {&state.m_vecFavorites, &state.m_vecHistory}) {
        for (std::size_t i = list->size(); i-- > 0;) {
            FORMULA_NODE_INFO& entry = (*list)[i];
            const std::string trace = entry.m_NodeInfo.m_szTrace;
            // Entries of the moved item are spared even where they match the namesake. When
            // "/A/A/" moves up to replace "/A/", its entries also begin with "/A/" and would
            // otherwise be erased as the namesake's. This relies on the moved item being given
            // with the place its entries hold at the time of the call.
            const bool ofMoved = sameBook(entry.m_szBook, moved.m_szBook) &&
                                 ((sameText(entry.m_NodeInfo.m_szTrace, moved.m_NodeInfo.m_szTrace) &&
                                   sameText(entry.m_NodeInfo.m_szNodeName, moved.m_NodeInfo.m_szNodeName)) ||
                                  (moved.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory && trace.starts_with(movedPath)));
            if (ofMoved || !sameBook(entry.m_szBook, namesake.m_szBook)) continue;
            const bool itself =
                sameText(entry.m_NodeInfo.m_szTrace, gone.m_szTrace) && sameText(entry.m_NodeInfo.m_szNodeName, gone.m_szNodeName);
            // Only a category has entries below it; for a formula the prefix is not tried.
            const bool below = gone.m_uiNodeType == kFormulaNodeCategory && startsWithPath(trace, gonePath);
            if (!itself && !below) continue;
            freeRecords(entry.m_NodeInfo);
            // The loop goes on after an erase, as a replaced category may have many entries in one
            // list.
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
