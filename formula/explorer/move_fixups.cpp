/*
 * Rewrites favourites and history entries in memory so they follow an item that has moved. Both
 * lists get the same pass, which branches on the moved item's type: a category changes the
 * beginning of many traces, a formula changes one entry. Matching relies on the item's old book,
 * trace and name, so the caller must pass a copy taken before the move.
 */
#include "explorer/move_fixups.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "library/module_state.h"

namespace {

bool sameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Counts slashes, so the root "/" is level 1 and "/A/B/" is level 3.
int levelOfTrace(const std::string& trace) { return static_cast<int>(std::count(trace.begin(), trace.end(), '/')); }

void place(FORMULA_NODE_INFO& entry, const std::string& trace, const std::string& book, std::int32_t level) {
    // Zeroing both fields first leaves no tail of a longer old text behind the new one.
    std::fill(std::begin(entry.m_NodeInfo.m_szTrace), std::end(entry.m_NodeInfo.m_szTrace), '\0');
    std::fill(std::begin(entry.m_szBook), std::end(entry.m_szBook), '\0');
    CopyTextToField(entry.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(entry.m_szBook, kBookNameSize, book);
    entry.m_NodeInfo.m_nLevelNode = level;
}

}  // namespace

void UpdateFavHisAfterMove(const FORMULA_NODE_INFO& oldItem, const std::string& destinationBook,
                           const _fornode& newNode) {
    if (destinationBook.size() >= kBookNameSize) return;
    FormulaModuleState& state = formulaModuleState();
    const _fornode& was = oldItem.m_NodeInfo;
    for (std::vector<FORMULA_NODE_INFO>* list : {&state.m_vecFavorites, &state.m_vecHistory}) {
        if (was.m_uiNodeType == kFormulaNodeCategory) {
            // The closing slash keeps "/A/" from also matching a sibling's "/AB/".
            const std::string oldPath = std::string(was.m_szTrace) + was.m_szNodeName + "/";
            const std::string newPath = std::string(newNode.m_szTrace) + newNode.m_szNodeName + "/";
            for (FORMULA_NODE_INFO& entry : *list) {
                if (!sameText(entry.m_szBook, oldItem.m_szBook)) continue;
                const std::string trace = entry.m_NodeInfo.m_szTrace;
                if (!trace.starts_with(oldPath)) continue;
                // With "/A/" moved to "/X/A/", an entry at "/A/B/" becomes "/X/A/B/", level 4.
                const std::string moved = newPath + trace.substr(oldPath.size());
                if (moved.size() >= kTraceSize) continue;
                // The level follows the new trace, so the two never disagree.
                place(entry, moved, destinationBook, levelOfTrace(moved));
            }
            continue;
        }
        for (FORMULA_NODE_INFO& entry : *list) {
            if (!sameText(entry.m_szBook, oldItem.m_szBook) || !sameText(entry.m_NodeInfo.m_szTrace, was.m_szTrace) ||
                !sameText(entry.m_NodeInfo.m_szNodeName, was.m_szNodeName))
                continue;
            place(entry, newNode.m_szTrace, destinationBook, newNode.m_nLevelNode);
            // Later duplicates in the same list keep the old place.
            break;
        }
    }
}
