// One unit as the converter lists it: its database row and the value text
// the row shows. The lists of the converter view and of the picker share
// these objects, so a change shows wherever the unit is listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value.h"

struct ConverterUnit {
    std::int64_t id = 0;
    std::int64_t cateid = 0;
    std::string name, symbol, factor, offset, values;
    // The name as the interface's language shows it (the stored English
    // name where it knows no other).
    std::string shownName;
    // Its names in the other languages the packs speak: a search finds the
    // unit by any of them, whichever language the interface shows.
    std::vector<std::string> otherNames;
    // The value as shown, with group separators.
    std::string resultvalue;
    bool hasResult = false;

    static ConverterUnit fromDictionary(const foundation::Dictionary& d);
};
using ConverterUnitRef = std::shared_ptr<ConverterUnit>;

std::vector<ConverterUnitRef> ConverterUnitsFromArray(const foundation::Array& rows);

// The interface's language as an ISO 639 code ("de"), from its pack's locale.
std::string InterfaceLanguageCode();

// Gives each unit its shown name in the interface's language (`currencies`:
// the units are currencies, named by their ISO codes) and, when `ordered`,
// lists them as that language orders the names (in English the database's
// order stays).
void NameUnitsForLanguage(std::vector<ConverterUnitRef>& units, bool currencies, bool ordered);

// Whether the unit's shown name, stored name, symbol or its name in another
// language of the packs holds `text`, case ignored.
bool UnitMatchesSearch(const ConverterUnit& unit, const std::string& text);

// The ISO 639 codes of the languages the installed packs speak (read once a
// run from each pack's locale), the interface's own among them.
const std::vector<std::string>& PackLanguageCodes();
// A unit's shown name in each of those languages other than `language`
// (only the names that differ from its stored one).
std::vector<std::string> UnitNamesInOtherLanguages(const std::string& stored, const std::string& symbol,
                                                   bool currency, const std::string& language);
// A category's shown name (the packs' "kCategory <name>" text) in each pack
// language other than the interface's, where it has one.
std::vector<std::string> CategoryNamesInOtherLanguages(const std::string& stored);
