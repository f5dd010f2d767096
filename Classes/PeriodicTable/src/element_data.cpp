/*
 * Reads the element table, keeps the module's settings and turns an element's stored texts into
 * what the screens show. LoadPeriodicSettings fills the shared PeriodicSettingsDictionary, and the
 * Current... functions read the chosen property and unit from it at each call. ColorRuleForElement
 * joins the parts: it picks the property, finds a colour index by name or by value range, and
 * returns it with the line of text to show. Temperatures are stored in Celsius and converted just
 * for display.
 */
#include "periodic/element_data.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "foundation/property_list.h"
#include "foundation/user_file.h"
#include "shell/settings_store.h"

foundation::Dictionary PeriodicSettingsDictionary;

namespace {

// These values are also the shape against which the stored file is read, so a new setting needs an
// entry of its proper type here.
foundation::Dictionary defaultSettings() {
    foundation::Dictionary settings;
    settings.set(kDictSetting_ColorCategory, std::string("category"));
    settings.set(kDictSetting_TemperatureUnitType, 0);
    settings.set(kDictSetting_IndexFocusElement, 0);
    return settings;
}

// A missing key gives an empty text, which DecimalValue refuses as a number.
std::string elementString(const ElementDictionary& element, std::string_view key) {
    const foundation::Value* value = element.find(key);
    return value ? value->toString() : std::string();
}

// Index of the first bound the value does not exceed; none past the last.
template <std::size_t N>
std::optional<int> binIndex(float value, const std::array<float, N>& bounds) {
    // The bounds have to rise for the first match to be the right one. With bounds 1, 2 and 3, a
    // value of 2 gives index 1 and 3.5 gives none.
    for (std::size_t i = 0; i < N; ++i)
        if (value <= bounds[i]) return static_cast<int>(i);
    return std::nullopt;
}

// The position found serves as the colour index, so reordering a list of names recolours the
// elements.
template <std::size_t N>
std::optional<int> positionOf(const std::string& text, const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace

// A single entry that is not a dictionary rejects the whole table.
std::optional<ElementArray> LoadElementTable(const std::string& path) {
    auto table = foundation::readArray(path);
    if (!table) return std::nullopt;
    for (const foundation::Value& entry : *table)
        if (!entry.asDictionary()) return std::nullopt;
    return table;
}

std::optional<ElementDictionary> ElementAtPosition(const ElementArray& elements, std::int64_t position) {
    if (position < 0 || position >= static_cast<std::int64_t>(elements.size())) return std::nullopt;
    const foundation::Dictionary* element = elements.at(static_cast<std::size_t>(position)).asDictionary();
    if (!element) return std::nullopt;
    return *element;
}

// The table has to be in order of atomic number: 26 is looked up at position 25, and the entry
// there must itself say 26. An entry out of place gives no element instead of a wrong one.
std::optional<ElementDictionary> ElementForAtomicNumber(const ElementArray& elements, std::int64_t n) {
    auto element = ElementAtPosition(elements, n - 1);
    if (!element) return std::nullopt;
    const foundation::Value* number = element->find("atomicNumber");
    if (!number || number->intValue() != n) return std::nullopt;
    return element;
}

std::string PeriodicSettingsPath() {
    return (std::filesystem::path(foundation::appDataPath()) / kPeriodicSettingsFileName).string();
}

// The folder is created first so that a later save has a place to write to. When no stored
// settings can be read, the defaults take over.
void LoadPeriodicSettings() {
    foundation::createDirectories(foundation::appDataPath());
    static const auto kShape = foundation::PlistShape::like(foundation::Value(defaultSettings()));
    auto stored = foundation::readUserDictionary(PeriodicSettingsPath(), kShape);
    PeriodicSettingsDictionary = stored ? *stored : defaultSettings();
}

bool SavePeriodicSettings() {
    return foundation::writeUserPropertyList(PeriodicSettingsPath(), foundation::Value(PeriodicSettingsDictionary));
}

std::string CurrentColorCategory() {
    return PeriodicSettingsDictionary.getString(kDictSetting_ColorCategory, "category");
}

int CurrentTemperatureUnit() {
    return static_cast<int>(PeriodicSettingsDictionary.getInt(kDictSetting_TemperatureUnitType, 0));
}

// std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first. It
// expects a point as decimal mark in any locale. Text after the number is ignored: "12.5 x" gives
// 12.5, while "x 12.5" gives none.
std::optional<float> DecimalValue(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

std::string DecimalText(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    // Zeros are cut only behind a point: "1.90" becomes "1.9", and "100.00" loses its decimals and
    // the point but stays "100".
    if (const auto point = text.find('.'); point != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative value such as -0.004 prints as "-0.00" and is cut to "-0".
    if (text == "-0") text = "0";
    // The decimal mark of the number format in force, as every number the
    // pages show.
    return WithDecimalMarkInForce(text);
}

// For example, 1538 gives 1811.15 in kelvin and 2800.4 in Fahrenheit. An unknown unit leaves the
// value in Celsius.
float ConvertCelsius(float celsius, int unit) {
    switch (unit) {
    case kTemperatureKelvin:
        return static_cast<float>(static_cast<double>(celsius) + 273.15);
    case kTemperatureFahrenheit:
        return celsius * 9.0f / 5.0f + 32.0f;
    default:
        return celsius;
    }
}

std::string TemperatureNumberText(std::string_view celsiusText) {
    if (celsiusText == kNotAvailable) return kNotAvailable;
    const auto celsius = DecimalValue(celsiusText);
    if (!celsius) return std::string(celsiusText);
    return DecimalText(ConvertCelsius(*celsius, CurrentTemperatureUnit()));
}

// A text that holds no number is returned as it is, so that no unit is put behind a word.
std::string TemperatureText(std::string_view celsiusText) {
    if (celsiusText == kNotAvailable || !DecimalValue(celsiusText)) return std::string(celsiusText);
    int unit = CurrentTemperatureUnit();
    // An unknown unit counts as Celsius, as in ConvertCelsius, and the index stays within
    // kTemperatureUnits.
    if (unit != kTemperatureKelvin && unit != kTemperatureFahrenheit) unit = kTemperatureCelsius;
    return TemperatureNumberText(celsiusText) + kTemperatureUnits[static_cast<std::size_t>(unit)].suffix;
}

// Without a blank, find returns npos and substr gives the whole text.
std::string TextBeforeFirstBlank(std::string_view text) {
    return std::string(text.substr(0, text.find(' ')));
}

bool IsTemperatureCategory(std::string_view key) {
    return key == "meltingPointC" || key == "boilingPointC";
}

PropertyLine ColorRuleForElement(const ElementDictionary& element, std::string_view colorCategoryKey) {
    const std::string key = colorCategoryKey.empty() ? CurrentColorCategory() : std::string(colorCategoryKey);
    if (key == "phase") {
        const std::string phase = elementString(element, "phase");
        if (auto index = positionOf(phase, kPhaseNames)) return {index, phase};
        return {kNotAvailableColorIndex, kNotAvailable};
    }
    if (key == "block") {
        const std::string block = elementString(element, "block");
        if (auto index = positionOf(block, kBlockNames)) return {index, block + "-block"};
        return {kNotAvailableColorIndex, kNotAvailable};
    }
    if (key == "electronegativity" || IsTemperatureCategory(key)) {
        const std::string text = elementString(element, key);
        const auto value = DecimalValue(text);
        if (text == kNotAvailable || !value) return {kNotAvailableColorIndex, kNotAvailable};
        if (key == "electronegativity") return {binIndex(*value, kElectronegativityBins), DecimalText(*value)};
        // The ranges are compared with the stored Celsius value, so a change of unit alters the
        // text but not the colour.
        const auto index = key == "meltingPointC" ? binIndex(*value, kMeltingPointBins)
                                                  : binIndex(*value, kBoilingPointBins);
        return {index, TemperatureText(text)};
    }
    // Every key not handled above ends here, "category" included, and shows the atomic weight as
    // its line.
    return {positionOf(elementString(element, "category"), kCategoryNames), elementString(element, "atomicWeight")};
}
