#include "unitconverter/converter_unit.h"

ConverterUnit ConverterUnit::fromDictionary(const foundation::Dictionary& d) {
    ConverterUnit unit;
    unit.id = d.getInt("id");
    unit.cateid = d.getInt("cateid");
    unit.name = d.getString("name");
    unit.symbol = d.getString("symbol");
    unit.factor = d.get("factor").toString();
    unit.offset = d.get("offset").toString();
    unit.values = d.getString("values");
    return unit;
}

std::vector<ConverterUnitRef> ConverterUnitsFromArray(const foundation::Array& rows) {
    std::vector<ConverterUnitRef> units;
    units.reserve(rows.size());
    for (const foundation::Value& row : rows)
        if (const foundation::Dictionary* d = row.asDictionary())
            units.push_back(std::make_shared<ConverterUnit>(ConverterUnit::fromDictionary(*d)));
    return units;
}
