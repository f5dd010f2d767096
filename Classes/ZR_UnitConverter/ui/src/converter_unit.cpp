#include "unitconverter/converter_unit.h"

#include <algorithm>

#include "shell/language_manager.h"
#include "unitconverter/unit_names.h"
#include "unitconverter/unit_value_text.h"

ConverterUnit ConverterUnit::fromDictionary(const foundation::Dictionary& d) {
    ConverterUnit unit;
    unit.id = d.getInt("id");
    unit.cateid = d.getInt("cateid");
    unit.name = d.getString("name");
    unit.symbol = d.getString("symbol");
    unit.factor = d.get("factor").toString();
    unit.offset = d.get("offset").toString();
    unit.values = d.getString("values");
    unit.shownName = unit.name;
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

std::string InterfaceLanguageCode() {
    std::string locale = LanguageManager::shared().getText("kLocale", "More", "en");
    locale = locale.substr(0, locale.find_first_of("_-@."));
    for (char& c : locale)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return locale.empty() ? "en" : locale;
}

void NameUnitsForLanguage(std::vector<ConverterUnitRef>& units, bool currencies, bool ordered) {
    const std::string language = InterfaceLanguageCode();
    for (const auto& unit : units) unit->shownName = ShownUnitName(unit->name, unit->symbol, currencies, language);
    if (!ordered || !LanguageTranslatesUnitNames(language)) return;
    std::stable_sort(units.begin(), units.end(), [&](const ConverterUnitRef& a, const ConverterUnitRef& b) {
        return ShownNameBefore(a->shownName, b->shownName, language);
    });
}

bool UnitMatchesSearch(const ConverterUnit& unit, const std::string& text) {
    return ContainsIgnoringCase(unit.shownName, text) || ContainsIgnoringCase(unit.name, text) ||
           ContainsIgnoringCase(unit.symbol, text);
}
