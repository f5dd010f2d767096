// The names the books and their categories are shown by.
//
// The books keep their names in English: the book files, the traces of
// favourites, history and moves, and the library's items all find a record
// by them. Only what the screen shows follows the interface language: a
// book of the module, or a category the bundled books hold at their top
// level, shows the name the language pack gives it ("kBook <book>",
// "kCategory <book>/<category>" in the Formula texts), and the stored name
// when the pack has none. A category the user made, or one the user renamed
// or moved, shows as it is stored.
//
//   ShownBookName("Electric Engineering")                      // "Elektrotechnik" in German
//   ShownCategoryName("Electric Engineering", "DC circuits")   // "Gleichstromkreise"
//   ShownCategoryName("User Define", "DC circuits")            // "DC circuits": the user's own
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/value.h"
#include "library/formula_dictionary.h"

// The shown name of one of the module's books; any other name as it is.
std::string ShownBookName(std::string_view book);

// The shown name of a category directly inside `book`.
std::string ShownCategoryName(std::string_view book, std::string_view category);

// The shown names of the categories of a stored trace ("/Geometry/Solids/"
// in "Math": "Geometrie", "Solids" in German), outermost first; none at the
// book's top ("/").
std::vector<std::string> ShownTraceNames(std::string_view book, std::string_view trace);

// The shown name of `item` where `trace` (the library's items from its root
// down to the item's own category, the root included) puts it: a book just
// below the root, a category just below a book; any other item as stored.
std::string ShownItemName(const QMFormulaDictionary& item, const foundation::Array& trace);

