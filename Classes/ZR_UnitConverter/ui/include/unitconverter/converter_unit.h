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
    // The value as shown, with group separators.
    std::string resultvalue;
    bool hasResult = false;

    static ConverterUnit fromDictionary(const foundation::Dictionary& d);
};
using ConverterUnitRef = std::shared_ptr<ConverterUnit>;

std::vector<ConverterUnitRef> ConverterUnitsFromArray(const foundation::Array& rows);
