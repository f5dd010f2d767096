/*
 * Turns the English entries of the element table into the text shown on screen. DataWord
 * translates one word through the LanguageManager, and ShownDataWord hands its result to
 * WithDecimalMarkInForce. ShownPhaseChangePoint builds on that: it formats the temperature, then
 * may add a pressure or a sublimation remark taken from other fields of the same element. The
 * lookups by data word or element name carry the English text as their fallback.
 */
#include "periodic/periodic_words.h"

#include "periodic/element_data.h"

#include "shell/language_manager.h"
#include "shell/settings_store.h"
#include "shell/filled_text.h"

namespace {

// The comparison with `english` is exact, so "Gas" is found and "gas" is not. DataWord also hands
// the English word to getText as the fallback.
struct DataValue {
    const char* english;  // as the element table writes it
    LanguageText text;
};

// Every word-valued entry of the element table (categories, phases, crystal
// structures, the discovery of ancient elements, the missing value).
const DataValue kDataValues[] = {
    {"Alkali Metal", {"kTextPT_AlkaliMetal", "Periodic Table"}},
    {"Alkali Earth Metal", {"kTextPT_AlkaliEarthMetal", "Periodic Table"}},
    {"Lanthanide", {"kTextPT_Lanthanide", "Periodic Table"}},
    {"Actinide", {"kTextPT_Actinide", "Periodic Table"}},
    {"Transition Metal", {"kTextPT_TransitionMetal", "Periodic Table"}},
    {"Metal", {"kTextPT_Metal", "Periodic Table"}},
    {"Metalloid", {"kTextPT_Metalloid", "Periodic Table"}},
    {"Halogen", {"kTextPT_Halogen", "Periodic Table"}},
    {"Noble Gas", {"kTextPT_NobleGas", "Periodic Table"}},
    {"Nonmetal", {"kTextPT_Nonmetal", "Periodic Table"}},
    {"Solid", {"kTextPT_Solid", "Periodic Table"}},
    {"Liquid", {"kTextPT_Liquid", "Periodic Table"}},
    {"Gas", {"kTextPT_Gas", "Periodic Table"}},
    {"n/a", {"kTextPT_NotAvailable", "Periodic Table"}},
    {"Ancient", {"kTextPT_Ancient", "Periodic Table"}},
    {"hexagonal", {"kTextPT_Hexagonal", "Periodic Table"}},
    {"hexagonal close-packed", {"kTextPT_HexagonalClosePacked", "Periodic Table"}},
    {"double hexagonal close-packed", {"kTextPT_DoubleHexagonalClosePacked", "Periodic Table"}},
    {"body-centered cubic", {"kTextPT_BodyCenteredCubic", "Periodic Table"}},
    {"face-centered cubic", {"kTextPT_FaceCenteredCubic", "Periodic Table"}},
    {"simple cubic", {"kTextPT_SimpleCubic", "Periodic Table"}},
    {"diamond cubic", {"kTextPT_DiamondCubic", "Periodic Table"}},
    {"cubic", {"kTextPT_Cubic", "Periodic Table"}},
    {"rhombohedral", {"kTextPT_Rhombohedral", "Periodic Table"}},
    {"monoclinic", {"kTextPT_Monoclinic", "Periodic Table"}},
    {"orthorhombic", {"kTextPT_Orthorhombic", "Periodic Table"}},
    {"tetragonal", {"kTextPT_Tetragonal", "Periodic Table"}},
};

}  // namespace

std::string DataWord(std::string_view english) {
    const LanguageManager& texts = LanguageManager::shared();
    for (const DataValue& value : kDataValues)
        if (english == value.english) return texts.getText(value.text.key, value.text.module, english);
    // Block names are built rather than listed: "s-block" has 1 + 6 characters, so its "s" is kept
    // and only "-block" is looked up. A longer prefix fails the size test.
    constexpr std::string_view kBlock = "-block";
    if (english.size() == 1 + kBlock.size() && english.ends_with(kBlock))
        return std::string(english.substr(0, 1)) + texts.getText("kTextPT_BlockSuffix", "Periodic Table", kBlock);
    // Numbers, ranges and unlisted words come back unchanged, which lets updateLegend send
    // ready-made texts such as "0.7 to 1" through here.
    return std::string(english);
}

// Translation comes first because it needs the table's own spelling.
std::string ShownDataWord(std::string_view english) { return WithDecimalMarkInForce(DataWord(english)); }

// The lookup key is built from the symbol, "Fe" giving "kElement_Fe". Without a symbol there is no
// key, so the English name is returned directly.
std::string ElementName(const foundation::Dictionary& element) {
    const std::string english = element.getString("name");
    const std::string symbol = element.getString("symbol");
    if (symbol.empty()) return english;
    return LanguageManager::shared().getText("kElement_" + symbol, "Periodic Table", english);
}

namespace {

// `text` with each "%s" replaced by the next of `fillers`.
std::string filledIn(std::string text, std::initializer_list<std::string> fillers) {
    return shell::FilledText(std::move(text), std::vector<std::string>(fillers));
}

}  // namespace

std::string ShownPhaseChangePoint(const foundation::Dictionary& element, std::string_view key) {
    const LanguageManager& texts = LanguageManager::shared();
    const std::string value = element.getString(std::string(key));
    const bool sublimes = element.getString("sublimes") == "yes";
    // Tests below compare the raw `value`, not this text, because "n/a" may already be translated
    // here.
    const std::string shown = ShownDataWord(TemperatureText(value));
    if (key == "meltingPointC") {
        const std::string pressure = element.getString("meltingPointPressure");
        if (value != kNotAvailable && !pressure.empty() && pressure != kNotAvailable)
            return filledIn(texts.getText("kTextPT_MeltingAtPressure", "Periodic Table", "%s at %s MPa"),
                            {shown, WithDecimalMarkInForce(pressure)});
        // There is no melting temperature to show, so the word stands in for it. An element with
        // "n/a" that doesn't sublime shows the translated "n/a".
        if (value == kNotAvailable && sublimes) return texts.getText("kTextPT_Sublimes", "Periodic Table", "sublimes");
        return shown;
    }
    if (key == "boilingPointC" && sublimes && value != kNotAvailable)
        return filledIn(texts.getText("kTextPT_SublimationPoint", "Periodic Table", "%s (sublimation)"), {shown});
    return shown;
}
