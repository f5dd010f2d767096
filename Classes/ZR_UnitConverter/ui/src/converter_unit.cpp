/*
 * Turns dictionary rows into shared converter units and gives them the names that are shown and
 * searched. ConverterUnitsFromArray makes the units; NameUnitsForLanguage then fills shownName and
 * otherNames, and has to run before UnitMatchesSearch can find a unit by its name in another
 * language. The languages to try come from the installed packs, held in a static map keyed by
 * short lowercase code. InterfaceLanguageCode cuts the current locale down the same way, so the
 * two codes can be compared to skip the current language.
 */
#include "unitconverter/converter_unit.h"

#include <algorithm>
#include <map>
#include <memory>

#include "shell/language_manager.h"
#include "unitconverter/unit_names.h"
#include "unitconverter/unit_value_text.h"

ConverterUnit ConverterUnit::fromDictionary(const foundation::Dictionary& d) {
    ConverterUnit unit;
    unit.id = d.getInt("id");
    unit.cateid = d.getInt("cateid");
    unit.name = d.getString("name");
    unit.symbol = d.getString("symbol");
    // Factor and offset are kept as text, whatever type the row holds them in.
    unit.factor = d.get("factor").toString();
    unit.offset = d.get("offset").toString();
    unit.values = d.getString("values");
    // The stored name stands in until NameUnitsForLanguage picks the shown one.
    unit.shownName = unit.name;
    return unit;
}

std::vector<ConverterUnitRef> ConverterUnitsFromArray(const foundation::Array& rows) {
    std::vector<ConverterUnitRef> units;
    units.reserve(rows.size());
    // A row that is not a dictionary is skipped, so the result can be shorter than rows.
    for (const foundation::Value& row : rows)
        if (const foundation::Dictionary* d = row.asDictionary())
            units.push_back(std::make_shared<ConverterUnit>(ConverterUnit::fromDictionary(*d)));
    return units;
}

std::string InterfaceLanguageCode() {
    std::string locale = LanguageManager::shared().getText("kLocale", "More", "en");
    // "pt_BR" becomes "pt"; with no separator find_first_of gives npos and substr keeps the whole
    // text.
    locale = locale.substr(0, locale.find_first_of("_-@."));
    for (char& c : locale)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return locale.empty() ? "en" : locale;
}

namespace {

// Each installed pack by its language's code, read once a run (again while
// none could be read: the packs are seeded at start-up).
const std::map<std::string, std::shared_ptr<LanguageManager>>& packsByLanguage() {
    static std::map<std::string, std::shared_ptr<LanguageManager>> packs;
    if (!packs.empty()) return packs;
    for (const std::string& name : InstalledLanguageNames()) {
        auto texts = std::make_shared<LanguageManager>();
        texts->loadLanguage(LanguagePackPath(name));
        std::string code = texts->getText("kLocale", "More", "");
        code = code.substr(0, code.find_first_of("_-@."));
        for (char& c : code)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // emplace keeps an entry already there, so of two packs with locales such as "en_US" and
        // "en_GB" only the first listed is used.
        if (!code.empty() && texts->hasPack()) packs.emplace(code, std::move(texts));
    }
    return packs;
}

}  // namespace

const std::vector<std::string>& PackLanguageCodes() {
    static std::vector<std::string> codes;
    if (codes.empty())
        for (const auto& [code, texts] : packsByLanguage()) codes.push_back(code);
    return codes;
}

std::vector<std::string> UnitNamesInOtherLanguages(const std::string& stored, const std::string& symbol,
                                                   bool currency, const std::string& language) {
    std::vector<std::string> names;
    for (const std::string& code : PackLanguageCodes()) {
        if (code == language) continue;
        const std::string name = ShownUnitName(stored, symbol, currency, code);
        // A name equal to the stored one is dropped because UnitMatchesSearch tries that one
        // itself; a name shared by several languages is listed once.
        if (name != stored && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::vector<std::string> CategoryNamesInOtherLanguages(const std::string& stored) {
    const std::string language = InterfaceLanguageCode();
    std::vector<std::string> names;
    for (const auto& [code, texts] : packsByLanguage()) {
        if (code == language) continue;
        const std::string name = texts->getText("kCategory " + stored, "UnitConverter", stored);
        if (name != stored && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

void NameUnitsForLanguage(std::vector<ConverterUnitRef>& units, bool currencies, bool ordered) {
    const std::string language = InterfaceLanguageCode();
    for (const auto& unit : units) {
        unit->shownName = ShownUnitName(unit->name, unit->symbol, currencies, language);
        unit->otherNames = UnitNamesInOtherLanguages(unit->name, unit->symbol, currencies, language);
    }
    if (!ordered || !LanguageTranslatesUnitNames(language)) return;
    // Units whose names compare equal keep their incoming order. Only the references move, so
    // other holders still see the same units.
    std::stable_sort(units.begin(), units.end(), [&](const ConverterUnitRef& a, const ConverterUnitRef& b) {
        return ShownNameBefore(a->shownName, b->shownName, language);
    });
}

bool UnitMatchesSearch(const ConverterUnit& unit, const std::string& text) {
    if (ContainsIgnoringCase(unit.shownName, text) || ContainsIgnoringCase(unit.name, text) ||
        ContainsIgnoringCase(unit.symbol, text))
        return true;
    return std::any_of(unit.otherNames.begin(), unit.otherNames.end(),
                       [&](const std::string& name) { return ContainsIgnoringCase(name, text); });
}
