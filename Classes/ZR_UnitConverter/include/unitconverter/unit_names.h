// The names the converter shows for units and currencies in the interface's
// language. The database keeps the English names (favourites, the rate
// update and downloaded databases know the units by them and by their
// symbols): only what is shown is translated.
//
//   ShownUnitName("Kilometre", "km", false, "de")  -> "Kilometer"
//   ShownUnitName("US dollar", "USD", true, "de")  -> "US-Dollar" (ICU's CLDR data)
//   ShownUnitName("Parsnip", "pn", false, "de")    -> "Parsnip" (no German name known)
//   ShownUnitName("Kilometre", "km", false, "en")  -> "Kilometre"
#pragma once

#include <string>

// The name to show for a unit stored as `stored` with `symbol`, in the
// language with this ISO 639 code. A currency (its symbol an ISO 4217 code)
// is named from ICU's locale data; any other unit from the bundle's
// data/unitnames-LANGUAGE.dat. English, and a unit without a known name,
// show the stored name.
std::string ShownUnitName(const std::string& stored, const std::string& symbol, bool currency,
                          const std::string& language);

// Whether the language shows names other than the stored English ones.
bool LanguageTranslatesUnitNames(const std::string& language);

// Whether `a` comes before `b` in the alphabetical order of the language
// (ICU's collation: "Ångström" among the A's, umlauts beside their base
// letters in German), case ignored.
bool ShownNameBefore(const std::string& a, const std::string& b, const std::string& language);
