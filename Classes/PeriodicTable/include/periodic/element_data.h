// The element table and the table settings that every periodic-table screen
// shares, and the rules that turn an element's values into a tile colour and
// a display text.
//
// The table is an array of element dictionaries in atomic-number order (the
// element at position i has atomic number i + 1), read from ZRElements.plist
// in the module's resource folder. The settings (colour category, temperature
// unit, focus position) live in PeriodicSettingsDictionary, stored in
// AppData/periodicSetting.dat:
//
//   LoadPeriodicSettings();
//   PropertyLine p = ColorRuleForElement(carbon, "block");   // {1, "p-block"}
//   std::string t = TemperatureText("-38.83");                // "-38.83°C"
//
// Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value.h"

using ElementDictionary = foundation::Dictionary;
using ElementArray = foundation::Array;

// ---- the module's notifications ---------------------------------------------
inline constexpr const char* kNotifyOpenPeriodicTable = "notifyOpenPeriodicTable";
inline constexpr const char* kNotifyOpenZorvexMenu = "notifyOpenZorvexMenu";
inline constexpr const char* kNotifyShowElementDetailInfo = "notifyShowElementDetailInfo";
inline constexpr const char* kNotifyShowCopyableElementProperties = "notifyShowCopyableElementProperties";
inline constexpr const char* kNotifyUpdateOptionColorCategoryChanged = "notifyUpdateOptionColorCategoryChanged";
inline constexpr const char* kNotifyUpdateOptionTemperatureChanged = "notifyUpdateOptionTemperatureChanged";

// ---- files --------------------------------------------------------------------
inline constexpr const char* kElementTableFileName = "ZRElements.plist";
inline constexpr const char* kPeriodicSettingsFileName = "periodicSetting.dat";
// The module's resource folder below the caches folder.
inline constexpr const char* kPeriodicResourceFolder = "Resources/PeriodicTableRes";

// ---- settings keys --------------------------------------------------------------
inline constexpr const char* kDictSetting_ColorCategory = "DictSetting_ColorCategory";
inline constexpr const char* kDictSetting_IndexFocusElement = "keyDictSetting_IndexFocusElement";
inline constexpr const char* kDictSetting_TemperatureUnitType = "DictSetting_TemperatureUnitType";

// ---- vocabularies -------------------------------------------------------------
struct ColorCategory {
    const char* title;  // the options page's row
    const char* key;    // the element key it colours by
};
inline constexpr std::array<ColorCategory, 6> kColorCategories{{
    {"Category", "category"},
    {"Phase", "phase"},
    {"Melting Point", "meltingPointC"},
    {"Boiling Point", "boilingPointC"},
    {"Electronegativity", "electronegativity"},
    {"Block", "block"},
}};

enum TemperatureUnitType { kTemperatureCelsius = 0, kTemperatureKelvin = 1, kTemperatureFahrenheit = 2 };
struct TemperatureUnit {
    const char* title;   // the options page's row
    const char* suffix;  // after a value or a legend bound
};
inline constexpr std::array<TemperatureUnit, 3> kTemperatureUnits{{
    {"Celsius (°C)", "°C"},
    {"Kelvin (K)", " K"},
    {"Fahrenheit (°F)", "°F"},
}};

inline constexpr std::array<const char*, 10> kCategoryNames{
    "Alkali Metal", "Alkali Earth Metal", "Lanthanide", "Actinide", "Transition Metal",
    "Metal", "Metalloid", "Halogen", "Noble Gas", "Nonmetal"};
inline constexpr std::array<const char*, 3> kPhaseNames{"Solid", "Liquid", "Gas"};
inline constexpr std::array<const char*, 4> kBlockNames{"s", "p", "d", "f"};

// Upper bounds of the numeric colour categories (a value equal to a bound
// falls in the lower range). Temperatures in degrees Celsius.
inline constexpr std::array<float, 6> kMeltingPointBins{0, 500, 1000, 1500, 2000, 4000};
inline constexpr std::array<float, 7> kBoilingPointBins{0, 500, 1000, 1500, 2000, 4000, 6000};
inline constexpr std::array<float, 6> kElectronegativityBins{1.0f, 1.6f, 2.2f, 2.8f, 3.4f, 3.98f};
// Where the electronegativity legend's first range starts.
inline constexpr float kElectronegativityLegendStart = 0.7f;

// The colour of a value given as "n/a" (also the noble gases' colour).
inline constexpr int kNotAvailableColorIndex = 8;
inline constexpr int kColorCount = 10;
inline constexpr const char* kNotAvailable = "n/a";

// ---- the element table ----------------------------------------------------------
// The array of element dictionaries in `path`; none when the file is missing,
// unreadable or not an array of dictionaries.
std::optional<ElementArray> LoadElementTable(const std::string& path);
// The element with atomic number n: none unless 1 <= n <= count and the
// element at position n - 1 carries n.
std::optional<ElementDictionary> ElementForAtomicNumber(const ElementArray& elements, std::int64_t n);
// The element at a position of the table, none outside it.
std::optional<ElementDictionary> ElementAtPosition(const ElementArray& elements, std::int64_t position);

// ---- the settings -----------------------------------------------------------------
// The process's table settings; empty until LoadPeriodicSettings() runs.
extern foundation::Dictionary PeriodicSettingsDictionary;
// AppData/periodicSetting.dat.
std::string PeriodicSettingsPath();
// Makes the AppData folder and reads the file; a missing or damaged file
// gives the three defaults.
void LoadPeriodicSettings();
// Writes the whole dictionary atomically. False when the write failed.
bool SavePeriodicSettings();
// The current colour category key ("category" when none is stored).
std::string CurrentColorCategory();
// The current unit code as stored (any code but 1 and 2 reads as Celsius).
int CurrentTemperatureUnit();

// ---- texts --------------------------------------------------------------------------
// The value of a decimal text ("-38.83"), read as a float; none when it is no number.
std::optional<float> DecimalValue(std::string_view text);
// At most 2 fraction digits, trailing zeros dropped, no grouping, the current
// locale's decimal separator: 273.15f -> "273.15", 32 -> "32", 0.5 -> "0,5" in de_DE.
std::string DecimalText(float value);
// A Celsius value in the unit `unit` (see the unit table).
float ConvertCelsius(float celsius, int unit);
// "n/a" stays; otherwise the value in the current unit with its suffix
// ("273.15 K", "32°F", "0°C").
std::string TemperatureText(std::string_view celsiusText);
// The same number without the suffix (what the copy menu copies); "n/a" stays.
std::string TemperatureNumberText(std::string_view celsiusText);
// The part of a text before its first blank ("12.011" of "12.011 u").
std::string TextBeforeFirstBlank(std::string_view text);

// ---- the colour rule ------------------------------------------------------------------
struct PropertyLine {
    std::optional<int> colorIndex;  // none: keep the colour the tile has
    std::string line;               // the tile's second line, the card's property line
};
// The colour and property line of an element under a colour category key
// (empty key: the current one).
PropertyLine ColorRuleForElement(const ElementDictionary& element, std::string_view colorCategoryKey = {});
// True for the two keys whose lines are temperatures.
bool IsTemperatureCategory(std::string_view colorCategoryKey);
