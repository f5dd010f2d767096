// The periodic table's words in the current language: the data file's
// English values (categories, phases, crystal structures, "n/a", "Ancient")
// and the captions of its pages, legend and copy sheet.
//
//   DataWord("Transition Metal");   // "Übergangsmetall" in German
//   DataWord("d-block");            // "d-Block"
//
// Element names and symbols, numbers and units stay as the data gives them.
#pragma once

#include <string>
#include <string_view>

// The value in the current language ("s-block" .. "f-block" too); a value
// with no translation (a number, an electron configuration, an element's
// name) is returned as it is.
std::string DataWord(std::string_view english);
