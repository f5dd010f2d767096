// The list screen's side of a change that CommitBookChanges has already
// written: the legacy rows (the search results over all books, or the shown
// nodes), the open book's tree and the legacy favourites and history lists
// follow an edit or a removal. Nothing here writes a file. FormulaViewController
// calls these and reloads its table; they are kept apart from the view so
// they can be tested without one.
#pragma once

#include <cstdint>

#include "explorer/legacy_lists.h"
#include "store/formula_records.h"

// True when the list shows the search results over all books (search mode
// exactly 1 and no category open); the rows are then m_vecSearchResults,
// else m_vecShownNodes.
bool ListShowsSearchResults();
// The number of rows of the list shown now.
std::size_t ListRowCount();

// After an edit: the row at m_nActionRow and, outside a search over all
// books, the open book's tree take the new record (m_SelectedItemInfo); the
// old record is `editing`. A row outside the list leaves the rows and the
// tree alone. Then the legacy favourites and history follow, and the new
// record's description and detail are freed. False when the row was out of
// range.
bool UpdateListAfterEdit(const FORMULA_NODE_INFO& editing);

// The favourites and history entries of the edited item take the new record
// (m_SelectedItemInfo): for a category, every entry of its book at or below
// its old path gets the new path in place of the old beginning (an entry
// whose new trace would pass 4,095 bytes stays as it was); for a formula,
// the first entry of each list with its book, trace and name, ignoring
// ASCII case.
void UpdateFavHisAfterEditItem(const FORMULA_NODE_INFO& oldRecord);


// Erases the row from the list shown, freeing its records. False (nothing
// changed) for a row outside the list.
bool UpdateRowsAfterDeleteItem(int row);
