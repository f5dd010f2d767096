// What the calculate page shows of one formula once the user has typed or
// chosen something on it: each row's box, yes/no and list choice, each
// field's objects (as the compact editor holds them, a number still being
// typed included) and caret, and the field the keys go to. The page keeps it
// in a user file as the user changes it, so that the formula opened again,
// later in the run or after the program ended by a kill or a quit, shows
// what was typed and the next key goes on with it.
//
//   file.keep(shown.toDictionary());                       // at each change
//   auto kept = KeptCalculatePage::fromDictionary(read);   // nullopt: ignored
//   if (kept && kept->fits(item, form, freshBoxTypes)) show(*kept);
//
// Nothing here knows views: the page takes its values from its fields and
// gives them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value.h"
#include "library/formula_calculation.h"
#include "library/formula_dictionary.h"

struct KeptCalculateRow {
    std::string name;  // the parameter's "Name": which parameter the row served
    int boxType = kBoxInputOnly;
    int check = 0;
    int valueIndex = 0;
    // The field's objects; none for a row whose field the page fills itself
    // (a constant, a yes/no or a list choice).
    std::vector<std::string> objects;
    int caret = 0;

    bool operator==(const KeptCalculateRow&) const = default;
};

struct KeptCalculatePage {
    std::string uuid;
    std::uint32_t form = 0;
    std::vector<KeptCalculateRow> rows;
    int selected = -1;  // the row whose field takes the keys; -1: none

    bool operator==(const KeptCalculatePage&) const = default;
    // The same values in every row; the carets and the chosen field aside.
    bool sameValues(const KeptCalculatePage& other) const;

    foundation::Dictionary toDictionary() const;
    // The page a dictionary of toDictionary holds; nullopt for anything else
    // (a value of another kind, a key missing, a number out of range).
    static std::optional<KeptCalculatePage> fromDictionary(const foundation::Dictionary& stored);

    // Whether the page belongs to form `form` of `item` as the library holds
    // it now, whose page filled afresh has `freshBoxTypes`: the same formula
    // and form, the same parameters by name, and only what the user can
    // change on that page changed (a radio moved to another calculable row,
    // a check box switched, a yes/no flipped, a listed value chosen). A
    // formula edited since, or a file from elsewhere, does not fit.
    bool fits(const QMFormulaDictionary& item, std::uint32_t form, const std::vector<int>& freshBoxTypes) const;
};
