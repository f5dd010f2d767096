/*
 * Carries one edit or removal through the lists held in the shared module state, so that rows,
 * tree, favourites and history agree without a reload from file. UpdateListAfterEdit rewrites the
 * acted-on row, passes the change to the open tree, lets UpdateFavHisAfterEditItem patch the saved
 * entries and frees the selected item's records last. Both it and UpdateRowsAfterDeleteItem ask
 * ListShowsSearchResults which vector a row number refers to, so search mode and open path must
 * not change between picking a row and calling them.
 */
#include "screens/list_refresh.h"

#include <strings.h>

#include <string>
#include <vector>

#include "library/module_state.h"
#include "library/sibling_names.h"
#include "tree/formula_tree.h"

namespace {

// Book names as an older list spelled them: letter case aside.
bool sameBook(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// An entry names an item by its exact stored path: "/Qe/" and "/qe/" side
// by side are two categories, and each entry follows only its own.
bool sameText(const char* a, const char* b) { return SameStoredName(a, b); }

// The sign is tested before the cast, so -1 is refused as itself and not turned into a huge index;
// an empty list refuses every row.
bool inRange(int row, std::size_t size) { return row >= 0 && static_cast<std::size_t>(row) < size; }

void freeRecords(_fornode& node) {
    DeleteFormulaDes(&node.pFormulasDes);
    DeleteFormulaDetail(&node.pFormulasDet);
}

// Resets the row's records in place, then copies the new record into it.
void rewriteRow(_fornode& row, const _fornode& record) {
    ClearFormulaDes(row.pFormulasDes);
    ClearFormulaDetail(row.pFormulasDet);
    CopyNodeRecord(&row, record);
}

// The closing slash keeps prefixes whole: trace "/" and name "a" give "/a/", which matches
// "/a/data/" but not "/ab/data/".
std::string categoryPath(const _fornode& category) {
    return std::string(category.m_szTrace) + category.m_szNodeName + "/";
}


}  // namespace

bool ListShowsSearchResults() {
    const FormulaModuleState& state = formulaModuleState();
    return state.m_bSearchMode == 1 && state.m_vecOpenPath.empty();
}

std::size_t ListRowCount() {
    const FormulaModuleState& state = formulaModuleState();
    return ListShowsSearchResults() ? state.m_vecSearchResults.size() : state.m_vecShownNodes.size();
}

bool UpdateListAfterEdit(const FORMULA_NODE_INFO& editing) {
    FormulaModuleState& state = formulaModuleState();
    const _fornode& edited = state.m_SelectedItemInfo.m_NodeInfo;
    const int row = state.m_nActionRow;
    const bool inList = inRange(row, ListRowCount());
    if (inList) {
        if (ListShowsSearchResults()) {
            rewriteRow(state.m_vecSearchResults[static_cast<std::size_t>(row)].m_NodeInfo, edited);
        } else {
            if (state.m_pOpenBookTree) state.m_pOpenBookTree->UpdateNodeAfterEdit(edited, editing.m_NodeInfo);
            rewriteRow(state.m_vecShownNodes[static_cast<std::size_t>(row)], edited);
        }
    }
    UpdateFavHisAfterEditItem(editing);
    // Freed last, because `edited` and the new record read by UpdateFavHisAfterEditItem are this
    // same object. It happens for an out-of-range row too, so callers must not use these records
    // afterwards.
    freeRecords(state.m_SelectedItemInfo.m_NodeInfo);
    return inList;
}

void UpdateFavHisAfterEditItem(const FORMULA_NODE_INFO& oldRecord) {
    FormulaModuleState& state = formulaModuleState();
    const _fornode& newRecord = state.m_SelectedItemInfo.m_NodeInfo;
    // The lists are visited by pointer so that changes land in the module state and not in copies.
    for (std::vector<FORMULA_NODE_INFO>* list : {&state.m_vecFavorites, &state.m_vecHistory}) {
        if (oldRecord.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory) {
            const std::string oldPath = categoryPath(oldRecord.m_NodeInfo);
            const std::string newPath = categoryPath(newRecord);
            for (FORMULA_NODE_INFO& entry : *list) {
                if (!sameBook(entry.m_szBook, oldRecord.m_szBook)) continue;
                const std::string trace = entry.m_NodeInfo.m_szTrace;
                // Only the leading path is the category's: /a/data/ renamed
                // from a to c is /c/data/.
                if (!trace.starts_with(oldPath)) continue;
                const std::string moved = newPath + trace.substr(oldPath.size());
                // A path that would leave no room for the terminating null is skipped whole, since
                // a cut path would name another place.
                if (moved.size() >= kTraceSize) continue;
                // Cleared first so that nothing of a longer old path stays behind a shorter new
                // one.
                std::fill(std::begin(entry.m_NodeInfo.m_szTrace), std::end(entry.m_NodeInfo.m_szTrace), '\0');
                CopyTextToField(entry.m_NodeInfo.m_szTrace, kTraceSize, moved);
            }
            continue;
        }
        for (FORMULA_NODE_INFO& entry : *list) {
            if (!sameBook(entry.m_szBook, oldRecord.m_szBook) ||
                !sameText(entry.m_NodeInfo.m_szTrace, oldRecord.m_NodeInfo.m_szTrace) ||
                !sameText(entry.m_NodeInfo.m_szNodeName, oldRecord.m_NodeInfo.m_szNodeName))
                continue;
            rewriteRow(entry.m_NodeInfo, newRecord);
            // Leaves only the inner loop: later duplicates in this list keep their old record, and
            // the other list is still searched.
            break;
        }
    }
}

bool UpdateRowsAfterDeleteItem(int row) {
    FormulaModuleState& state = formulaModuleState();
    if (ListShowsSearchResults()) {
        if (!inRange(row, state.m_vecSearchResults.size())) return false;
        // Records are freed before the erase, since afterwards the same index names the following
        // row.
        freeRecords(state.m_vecSearchResults[static_cast<std::size_t>(row)].m_NodeInfo);
        state.m_vecSearchResults.erase(state.m_vecSearchResults.begin() + row);
        return true;
    }
    if (!inRange(row, state.m_vecShownNodes.size())) return false;
    freeRecords(state.m_vecShownNodes[static_cast<std::size_t>(row)]);
    state.m_vecShownNodes.erase(state.m_vecShownNodes.begin() + row);
    return true;
}
