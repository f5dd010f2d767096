// The periodic table's words in the current language: the data file's
// English values (categories, phases, crystal structures, "n/a", "Ancient")
// and the captions of its pages, legend and copy sheet.
//
//   DataWord("Transition Metal");   // "Übergangsmetall" in German
//   DataWord("d-block");            // "d-Block"
//
// Symbols, numbers and units stay as the data gives them; an element's name
// is shown in the current language (ElementName).
#pragma once

#include <string>
#include <string_view>

#include "foundation/value.h"

// The value in the current language ("s-block" .. "f-block" too); a value
// with no translation (a number, an electron configuration, an element's
// name) is returned as it is.
std::string DataWord(std::string_view english);
// A value as a page shows it: its word in the current language, or its
// number with the decimal mark of the number format in force ("26,9815384"
// in Europa). Every page, tile and sheet of the table shows values so.
std::string ShownDataWord(std::string_view english);

// An element's name in the current language ("Kohlenstoff" for C in
// German), by its symbol; the data's English name where the language gives
// none. Addresses of the element's pages keep the English name.
std::string ElementName(const foundation::Dictionary& element);

// A melting or a boiling point (`key`: "meltingPointC" or "boilingPointC")
// as the pages say it, in the temperature unit chosen and the number
// format in force: a melting point under another pressure than 101.325 kPa
// with that pressure ("817°C at 3.63 MPa"), a boiling point that is a
// sublimation point said to be one ("615°C (sublimation)"), and an element
// that sublimes with no melting point given said to sublime.
std::string ShownPhaseChangePoint(const foundation::Dictionary& element, std::string_view key);
