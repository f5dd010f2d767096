// Start-up of the formula module, without views: the library navigator from
// the bundle, the result-digits setting, and initApplication (the list
// colours and font, the character size table, the history and favourites
// roots, and the one-time move of the old favourites file).
#pragma once

#include "library/formula_dictionary.h"

// The roots made when "FormulaHistory.data" / "FavoritesHistory.data" is
// missing or unreadable.
QMFormulaDictionary NewHistoryRoot();
QMFormulaDictionary NewFavoritesRoot();

// The history and the favourites are the user's own files in the documents
// folder, read and written by the rule of foundation/user_file.h: a damaged
// file is kept beside it as ".damaged" and the user told, a file that cannot
// be read is never written over.
inline constexpr const char* kFormulaHistoryFile = "FormulaHistory.data";
inline constexpr const char* kFormulaFavoritesFile = "FavoritesHistory.data";
// Writes one of them; false (and the user told) when refused or failed.
bool SaveFormulaUserList(const QMFormulaDictionary& root, const char* file);

// Everything the module controller's initialisation does without views:
// resource path, an empty open-book tree, the navigator over the bundled
// library, LoadFormulaSettings, initApplication, current entry -1.
void InitFormulaModule();

// Fills the process-wide state (see module_state.h). Old favourites found in
// "FormulasFavorites.sav" (a user file as well: one without a sound record is
// kept as ".damaged" and goes) are converted, given new UUIDs and appended to the
// favourites, which are then written to "FavoritesHistory.data" at once; the
// old file is deleted only after that write succeeded. When the write fails
// the old file stays and the migrated items are taken out again, so each
// favourite migrates exactly once.
void initApplication();
