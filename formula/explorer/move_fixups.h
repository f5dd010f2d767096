// The legacy favourites and history after a move: the entries of the moved
// item, and of everything below a moved category, name its new place.
#pragma once

#include <string>

#include "store/formula_records.h"

// `oldItem` is the moved item as it was (its book, trace, name and type);
// `newNode` its record at the destination (trace and level). A formula's
// first entry in each list (book, trace and name equal ignoring ASCII case)
// takes the new trace, level and book; for a category every entry of its old
// book whose trace begins with its old path takes the new path in place of
// that beginning, the destination book and the level of its new trace. An
// entry whose new trace or book would not fit its field stays as it was.
void UpdateFavHisAfterMove(const FORMULA_NODE_INFO& oldItem, const std::string& destinationBook,
                           const _fornode& newNode);
