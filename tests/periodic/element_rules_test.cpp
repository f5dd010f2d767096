// The colour rule, the temperature and decimal texts, the settings file and
// the element tile, on small hand-made elements.
#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/locale.h"
#include "periodic/element_cell.h"
#include "periodic/element_data.h"
#include "shell/settings_store.h"
#include "ui/label.h"

namespace {

// Puts the number in as an integer and each listed text as a std::string, the two kinds the
// element readers ask for. A key that is not listed stays absent, so a case shows which properties
// a rule needs. The default number 6 serves the cases that do not depend on it.
ElementDictionary makeElement(std::initializer_list<std::pair<const char*, const char*>> texts, int number = 6) {
    ElementDictionary e;
    e.set("atomicNumber", number);
    for (const auto& [key, value] : texts) e.set(key, std::string(value));
    return e;
}

// Replaces the whole settings dictionary in memory, so no key of an earlier case stays behind, and
// writes no file. The rules read this global themselves, which is why a case calls it before the
// code it checks. The category is not validated, and the unit may be one that does not exist, as 7
// in the temperature cases.
void useSettings(const char* colorCategory, int unit) {
    PeriodicSettingsDictionary = foundation::Dictionary();
    PeriodicSettingsDictionary.set(kDictSetting_ColorCategory, std::string(colorCategory));
    PeriodicSettingsDictionary.set(kDictSetting_TemperatureUnitType, unit);
}

class ElementRules : public ::testing::Test {
protected:
    // The settings are a global that outlives a test, so each test starts again from the category
    // colouring and unit 0, Celsius.
    void SetUp() override { useSettings("category", 0); }
    // Built with the fixture and released after the test body, so a locale set inside a test is
    // nested in this one and ends first.
    foundation::ScopedCurrentLocale english{foundation::Locale("en_US")};
};

}  // namespace

TEST_F(ElementRules, ColourIndexAndPropertyLineByCategory) {
    struct Case {
        const char* key;
        const char* value;
        // Empty means no colour at all, which is not the same as 8, the index of "n/a" and of a
        // phase or block outside the known ones. A number outside the bins gives empty while its
        // line still shows the value: 4100 has no index but reads "4100°C".
        std::optional<int> index;
        const char* line;
    };
    const Case cases[] = {
        {"phase", "Liquid", 1, "Liquid"},
        {"phase", "Plasma", 8, "n/a"},
        {"block", "p", 1, "p-block"},
        {"block", "g", 8, "n/a"},
        {"meltingPointC", "500", 1, "500°C"},  // equal to a bound: the lower range
        {"meltingPointC", "-38.83", 0, "-38.83°C"},
        {"meltingPointC", "n/a", 8, "n/a"},
        {"meltingPointC", "4100", std::nullopt, "4100°C"},
        {"boilingPointC", "6001", std::nullopt, "6001°C"},  // beyond the last bin: no change of colour
        {"boilingPointC", "5555", 6, "5555°C"},
        {"electronegativity", "3.98", 5, "3.98"},
        {"electronegativity", "0.79", 0, "0.79"},
        {"electronegativity", "4.1", std::nullopt, "4.1"},
        {"electronegativity", "n/a", 8, "n/a"},
    };
    // Each element carries just the property under test, and the key is passed in, so the
    // "category" setting does not choose the rule. The unit does come from the settings, hence the
    // °C in the expected lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        const PropertyLine rule = ColorRuleForElement(makeElement({{c.key, c.value}}), c.key);
        EXPECT_EQ(rule.colorIndex, c.index);
        EXPECT_EQ(rule.line, c.line);
    }
    // Under "category" (and any other key) the line is the atomic weight.
    const ElementDictionary carbon = makeElement({{"category", "Nonmetal"}, {"atomicWeight", "12.011"}});
    EXPECT_EQ(ColorRuleForElement(carbon, "category").colorIndex, 9);
    EXPECT_EQ(ColorRuleForElement(carbon, "category").line, "12.011");
    EXPECT_EQ(ColorRuleForElement(carbon, "anything").line, "12.011");
    // An unknown category gives no index, whereas an unknown phase or block gives 8.
    EXPECT_FALSE(ColorRuleForElement(makeElement({{"category", "Gas"}}), "category").colorIndex);
    // No key: the current setting.
    useSettings("phase", 0);
    EXPECT_EQ(ColorRuleForElement(makeElement({{"phase", "Gas"}})).line, "Gas");
}

TEST_F(ElementRules, TemperaturesInEachUnit) {
    struct Case {
        int unit;
        const char* celsius;
        const char* text;
        const char* number;
    };
    const Case cases[] = {
        {0, "0", "0°C", "0"},         {1, "0", "273.15 K", "273.15"}, {2, "0", "32°F", "32"},
        {7, "0", "0°C", "0"},         {1, "-38.83", "234.32 K", "234.32"},
        {2, "-40", "-40°F", "-40"},   {2, "n/a", "n/a", "n/a"},       {1, "3642", "3915.15 K", "3915.15"},
    };
    // Kelvin adds 273.15, so 3642 becomes 3915.15; Fahrenheit is 9/5 of the value plus 32, so -40
    // stays -40. Unit 7 falls back to Celsius. "n/a" passes through both functions without a unit,
    // and otherwise the second function gives the first one's number alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + c.celsius);
        useSettings("meltingPointC", c.unit);
        EXPECT_EQ(TemperatureText(c.celsius), c.text);
        EXPECT_EQ(TemperatureNumberText(c.celsius), c.number);
    }
}

// The decimal mark is the number format's, as for every number the pages
// show: the format is the user's choice (a first start takes it from the
// device's locale), so a German locale with the USA format writes a point.
TEST_F(ElementRules, DecimalTextsUseTheNumberFormatsMarkAndAtMostTwoDigits) {
    // As a float 273.15 is really about 273.149994, and rounding to two digits brings the expected
    // text back. Zeros at the end are dropped, and a value that rounds to zero loses its minus
    // sign.
    EXPECT_EQ(DecimalText(273.15f), "273.15");
    EXPECT_EQ(DecimalText(2.5f), "2.5");
    EXPECT_EQ(DecimalText(12345.678f), "12345.68");  // no grouping
    EXPECT_EQ(DecimalText(-0.001f), "0");
    foundation::ScopedCurrentLocale german(foundation::Locale("de_DE"));
    struct Case {
        int outputMode;  // Europa, USA, France
        const char* decimal;
        const char* kelvin;
    };
    const Case cases[] = {{0, "273,15", "273,15 K"}, {1, "273.15", "273.15 K"}, {2, "273,15", "273,15 K"}};
    // The application's settings are global too, and the loop replaces them whole, so they are
    // kept here and put back after it. The loop uses EXPECT and not ASSERT because a failed ASSERT
    // would leave the test before they are restored.
    const auto before = SettingsDictionary;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputMode);
        SettingsDictionary = foundation::Dictionary{{kSetting_OutputMode, c.outputMode}};
        useSettings("meltingPointC", 1);
        EXPECT_EQ(DecimalText(273.15f), c.decimal);
        // Three digits stand before the mark in the expected text, so its character 3 is the mark
        // itself: "273,15" gives "12345" + "," + "68".
        EXPECT_EQ(DecimalText(12345.678f), std::string("12345") + c.decimal[3] + "68");  // still no grouping
        EXPECT_EQ(TemperatureText("0"), c.kelvin);
    }
    SettingsDictionary = before;
    EXPECT_EQ(TextBeforeFirstBlank("2.267 g/cm³"), "2.267");
    EXPECT_EQ(TextBeforeFirstBlank("n/a"), "n/a");
}

TEST_F(ElementRules, LookupByAtomicNumberChecksTheRangeAndTheNumberCarried) {
    ElementArray elements;
    elements.append(makeElement({{"symbol", "H"}}, 1));
    elements.append(makeElement({{"symbol", "He"}}, 2));
    elements.append(makeElement({{"symbol", "X"}}, 9));  // out of order
    EXPECT_EQ(ElementForAtomicNumber(elements, 2)->getString("symbol"), "He");
    // The number has to match as well as the position: 3 leads to the third element, which carries
    // 9, and gives nothing instead of X. 0 and -1 lie before the table, 4 and 1000 behind it.
    for (std::int64_t n : {0, -1, 3, 4, 1000}) EXPECT_FALSE(ElementForAtomicNumber(elements, n)) << n;
}

TEST_F(ElementRules, SettingsStartFromDefaultsAndSurviveAWrite) {
    // The folder is declared before the home root that points into it, so the root is put back
    // before the folder goes. Settings are read and written below this folder while the test runs.
    foundation::TemporaryFolder home("zorvex-periodic");
    foundation::ScopedHomeRoot useHome(home.path());
    LoadPeriodicSettings();
    EXPECT_TRUE(foundation::directoryExists(foundation::appDataPath()));
    EXPECT_EQ(CurrentColorCategory(), "category");
    EXPECT_EQ(CurrentTemperatureUnit(), 0);
    EXPECT_EQ(PeriodicSettingsDictionary.getInt(kDictSetting_IndexFocusElement, -1), 0);
    EXPECT_FALSE(foundation::fileExists(PeriodicSettingsPath()));

    PeriodicSettingsDictionary.set(kDictSetting_TemperatureUnitType, 2);
    ASSERT_TRUE(SavePeriodicSettings());
    // Emptying the dictionary between saving and loading proves that the 2 comes from the file and
    // not from memory.
    PeriodicSettingsDictionary = foundation::Dictionary();
    LoadPeriodicSettings();
    EXPECT_EQ(CurrentTemperatureUnit(), 2);

    // A file that does not parse brings the defaults back. The 2 still held in memory must not
    // survive the load.
    ASSERT_TRUE(foundation::writeFileAtomically(PeriodicSettingsPath(), std::string_view("not a plist")));
    LoadPeriodicSettings();
    EXPECT_EQ(CurrentTemperatureUnit(), 0);
}

// ---- the tile -----------------------------------------------------------------

TEST_F(ElementRules, TileModesSizeTheirLabels) {
    const ElementDictionary carbon = makeElement({{"symbol", "C"}, {"atomicWeight", "12.011"}, {"category", "Nonmetal"}});
    struct Case {
        int mode;
        ui::Rect frame;
        double titleSize;
        ui::Rect numberFrame;
        bool secondLineShown;
    };
    // The number label is as wide as the tile less its inset on each side: 40 - 2·5 = 30, 66 - 2·5
    // = 56 and 26 - 2·3 = 20. Only its width and height are compared, with a tolerance because
    // 13.2 and 9.2 have no exact binary form.
    const Case cases[] = {
        {kElementCellModeList, {0, 0, 40, 40}, 14, {5, 5, 30, 12}, false},
        {kElementCellModeDetail, {0, 0, 66, 66}, 20, {5, 5, 56, 13.2}, true},
        {kElementCellModeGrid, {0, 0, 26, 26}, 10, {3, 3, 20, 9.2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ZRPTElementCellButton tile(c.frame, carbon);
        tile.setMode(c.mode);
        EXPECT_EQ(tile.currentTitle(), "C");
        EXPECT_DOUBLE_EQ(tile.titleLabel()->font().size, c.titleSize);
        EXPECT_NEAR(tile.atomicNumberLabel()->frame().width(), c.numberFrame.width(), 1e-9);
        EXPECT_NEAR(tile.atomicNumberLabel()->frame().height(), c.numberFrame.height(), 1e-9);
        EXPECT_EQ(tile.atomicNumberLabel()->text(), "6");
        EXPECT_EQ(!tile.secondPropertyLabel()->isHidden(), c.secondLineShown);
        EXPECT_EQ(tile.colorIndex(), 9);
    }
}

TEST_F(ElementRules, ATileShowsTheWeightUntilItsFirstUpdateThenThePropertyLine) {
    useSettings("phase", 0);
    ZRPTElementCellButton tile({0, 0, 66, 66}, makeElement({{"symbol", "Hg"}, {"atomicWeight", "200.592"}, {"phase", "Liquid"}}, 80));
    tile.setMode(kElementCellModeDetail);
    EXPECT_EQ(tile.secondPropertyLabel()->text(), "200.592");
    tile.setElementInfo(std::nullopt);  // keeps the element, refreshes the rest
    EXPECT_EQ(tile.secondPropertyLabel()->text(), "Liquid");
    EXPECT_EQ(tile.colorIndex(), 1);
    tile.setElementInfo(makeElement({{"symbol", "O"}, {"phase", "Gas"}}, 8));
    EXPECT_EQ(tile.currentTitle(), "O");
    EXPECT_EQ(tile.atomicNumberLabel()->text(), "8");
    EXPECT_EQ(tile.secondPropertyLabel()->text(), "Gas");

    // A unit change reaches only tiles under a temperature colouring.
    useSettings("category", 1);
    // The category rule would give another line here, so the unchanged "Gas" shows that the call
    // left the tile alone. Under the melting point colouring below, the same call turns 0 °C into
    // 273.15 K.
    tile.updateTemperatureOption(1);
    EXPECT_EQ(tile.secondPropertyLabel()->text(), "Gas");
    tile.setElementInfo(makeElement({{"symbol", "O"}, {"meltingPointC", "0"}}, 8));
    useSettings("meltingPointC", 1);
    tile.updateTemperatureOption(1);
    EXPECT_EQ(tile.secondPropertyLabel()->text(), "273.15 K");
}

TEST_F(ElementRules, FilteringByCategoryClearsTheOtherTilesOnlyUnderTheCategoryColouring) {
    ZRPTElementCellButton fluorine({0, 0, 26, 26}, makeElement({{"symbol", "F"}, {"category", "Halogen"}, {"block", "p"}}, 9));
    ZRPTElementCellButton sodium({0, 0, 26, 26}, makeElement({{"symbol", "Na"}, {"category", "Alkali Metal"}, {"block", "s"}}, 11));
    fluorine.filterElementCellWithValue("Halogen");
    sodium.filterElementCellWithValue("Halogen");
    EXPECT_EQ(fluorine.colorIndex(), 7);
    EXPECT_FALSE(sodium.colorIndex());
    EXPECT_TRUE(sodium.currentBackgroundImage().isNull());

    useSettings("block", 0);
    // The filter had cleared this tile, so it first takes its colour from the new setting. The
    // filter called after that leaves index 0, s-block, in place although sodium is no halogen.
    sodium.updateColorCategoryOption();
    sodium.filterElementCellWithValue("Halogen");
    EXPECT_EQ(sodium.colorIndex(), 0);
}
