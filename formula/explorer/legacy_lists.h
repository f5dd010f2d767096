// The legacy favourites and history lists (m_vecFavorites, m_vecHistory)
// after a change of the books: the entries of a removed item go, and those
// of a moved item name its new place.
#pragma once

#include <string>

#include "store/formula_records.h"

// `oldItem` is the moved item as it was (its book, trace, name and type);
// `newNode` its record at the destination (trace and level). A formula's
// first entry in each list (book, trace and name equal ignoring ASCII case)
// takes the new trace, level and book; for a category its own entries do
// too, and every entry of its old book whose trace begins with its old path
// takes the new path in place of that beginning, the destination book and
// the level of its new trace. An
// entry whose new trace or book would not fit its field stays as it was.
void UpdateFavHisAfterMove(const FORMULA_NODE_INFO& oldItem, const std::string& destinationBook,
                           const _fornode& newNode);

// After a removal: a category's entries go from both lists, the category's
// own and every one at or below its path, in its book; a formula's first
// entry of each list goes. Each erased entry's records are freed.
void UpdateFavHisAfterDeleteItem(const FORMULA_NODE_INFO& removed);

// After a replacement: the entries of the replaced namesake, and of
// everything below it when it is a category, go; those of the item that
// replaced it (and of what lies below it) stay for UpdateFavHisAfterMove.
void UpdateFavHisAfterReplace(const FORMULA_NODE_INFO& namesake, const FORMULA_NODE_INFO& moved);
