// Each unit of a database tried as the converter page will use it: the
// category's units loaded into CUnitConvert as the page loads them (the
// leading number of each factor and offset, the category's base unit or
// else its first unit's symbol) and a few values converted.
//
//   if (const char* why = FirstUnitConversionProblem(content)) refuse(why);
//
// - A linear unit (offset 0) and every unit of a reciprocal category (whose
//   offset only names a group) needs a factor above 0: a factor of -1000
//   would show 1 km as -1000 m.
// - A unit with an offset (the temperature scales) is converted to the base
//   and back at a few values: every result finite, the round trip giving the
//   value back, and the values in the base strictly monotonic (rising or
//   falling: the Delisle scale runs backwards).
#pragma once

#include "unitconverter/unit_converter_db.h"

// What is wrong, or nullptr when every unit converts soundly.
const char* FirstUnitConversionProblem(const UnitDatabaseContent& content);
