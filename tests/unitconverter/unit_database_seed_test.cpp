// Seeding a database from the text tables, and the faults in the tables that
// stop it, each reported with its file and line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/file_system.h"
#include "unit_test_support.h"
#include "unitconverter/unit_converter_db.h"

namespace {

// A small, sound set of tables; each case below changes one file.
std::map<std::string, std::string> soundTables() {
    // A unit line holds name, symbol, factor, offset and base; "!" in place of the last three
    // marks the base itself. An underscore stands for a blank inside a field: L/100_km is stored
    // as "L/100 km".
    return {
        {"units.dat",
         "# units\n"
         "#Begin Length\n# Source: test\nMetre m !\nKilometre km 1000 0 m\nInch in 0.0254 0 m\n#End\n"
         "#Begin Temperature\nCelsius °C !\nKelvin K 1 -273.15 °C\nDelisle °De -0.666666666666667 100 °C\n#End\n"
         "#Begin Fuel\nLitre_per_100_km L/100_km !\nKilometre_per_litre km/L 100 1 L/100_km\n#End\n"},
        {"groupunits.dat", "#Begin Length 1\n#End\n#Begin Temperature 1\n#End\n#Begin Fuel 3\n#End\n"},
        {"currency.dat", "Rates 28 February 2025\n#Begin Currency\nEuro EUR !\nUS_dollar USD 0.96 0 EUR\n#End\n"},
        {"groupclothing.dat", "#Begin Hats 2\n#End\n"},
        {"clothingutf8.dat", "#Begin Hats\nEU 55 56 57\nUS 6_7/8 7 7_1/8\n#End\n"},
    };
}

// Writes a full set of tables for each run and seeds a new database from it, so that a failure
// points to the file the test changed.
class UnitDatabaseSeed : public ::testing::Test {
protected:
    bool seed(const std::map<std::string, std::string>& changes, std::string& error,
              UnitConverterDB::SeedSummary* summary = nullptr) {
        auto tables = soundTables();
        for (const auto& [file, text] : changes) tables[file] = text;
        const auto data = folder_.path() / ("data" + std::to_string(++runs_));
        foundation::createDirectories(data);
        for (const auto& [file, text] : tables)
            if (text != "<none>") writeTextFile(data, file, text);
        db_ = std::make_unique<UnitConverterDB>((data / "out.db").string(), "");
        return db_->createDatabase(data.string(), &error, summary);
    }

    // Declared before db_ and so destroyed after it: the database is closed before its folder
    // goes.
    foundation::TemporaryFolder folder_;
    std::unique_ptr<UnitConverterDB> db_;
    int runs_ = 0;
};

TEST_F(UnitDatabaseSeed, SoundTablesSeedEveryTable) {
    std::string error;
    UnitConverterDB::SeedSummary summary;
    ASSERT_TRUE(seed({}, error, &summary)) << error;
    // Length and Temperature have three units each and Fuel two, which makes 8. Currency and Hats
    // are counted separately here but are categories too, so getCategories gives 3 + 2 = 5.
    EXPECT_EQ(summary.categories, 3);
    EXPECT_EQ(summary.units, 8);
    EXPECT_EQ(summary.currencies, 2);
    EXPECT_EQ(summary.clothingCategories, 1);
    auto categories = db_->getCategories();
    ASSERT_EQ(categories.size(), 5u);
    EXPECT_EQ(db_->baseUnitForCategory(0).value_or(""), "EUR");
    EXPECT_EQ(db_->baseUnitForCategory(1).value_or(""), "m");
    EXPECT_EQ(db_->baseUnitForCategory(3).value_or(""), "L/100 km");
    // Ids: currencies from 0, units from 1000 without gaps, clothing after them.
    auto length = db_->getUnitsInCategoryHasID(1);
    ASSERT_EQ(length.size(), 3u);
    auto clothing = db_->getUnitsInCategoryHasID(4);
    ASSERT_EQ(clothing.size(), 2u);
    EXPECT_EQ(clothing.at(0).asDictionary()->getString("values"), "55 56 57");
    // The 8 units take ids 1000 to 1007, so the first clothing row gets 1008.
    EXPECT_EQ(clothing.at(0).asDictionary()->getInt("id"), 1008);
    // The category is looked for by name, id and type together, so the order of getCategories
    // doesn't matter.
    bool currencyCategory = false;
    for (const auto& c : categories)
        currencyCategory = currencyCategory || (c.asDictionary()->getString("name") == "Currency Converter - Default" &&
                                                c.asDictionary()->getInt("id") == 0 && c.asDictionary()->getInt("type") == 0);
    EXPECT_TRUE(currencyCategory);
}

TEST_F(UnitDatabaseSeed, FaultsNameTheirFileAndLine) {
    const std::string length = "#Begin Length\nMetre m !\n";
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;
        // Ends in a bare colon where the line number is left open, and is just the file name where
        // the file is missing.
        std::string where;  // "file:line" expected in the error
    } cases[] = {
        {"no base line", {{"units.dat", "#Begin Length\nKilometre km 1000 0 m\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:1"},
        {"two base lines", {{"units.dat", length + "Other o !\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:3"},
        {"base word not the base", {{"units.dat", length + "Kilometre km 1000 0 metre\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:3"},
        {"zero factor", {{"units.dat", length + "Kilometre km 0 0 m\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:3"},
        {"factor not a number", {{"units.dat", length + "Kilometre km 1e999 0 m\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:3"},
        {"factor with junk", {{"units.dat", length + "Kilometre km 10x 0 m\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:3"},
        {"duplicate symbol", {{"units.dat", length + "Kilometre km 1000 0 m\nKlick km 1000 0 m\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:4"},
        {"name is a symbol", {{"units.dat", length + "Kilometre km 1000 0 m\nkm kmx 1000 0 m\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:4"},
        {"symbol is the base in another case", {{"units.dat", length + "Mega M 1000000 0 m\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:3"},
        {"group without section", {{"groupunits.dat", "#Begin Length 1\n#End\n#Begin Temperature 1\n#End\n#Begin Fuel 3\n#End\n#Begin Speed 1\n#End\n"}}, "groupunits.dat:7"},
        {"section without group", {{"groupunits.dat", "#Begin Length 1\n#End\n#Begin Fuel 3\n#End\n"}}, "units.dat:"},
        {"duplicate section", {{"units.dat", soundTables()["units.dat"] + "#Begin Fuel\nX x !\n#End\n"}}, "units.dat:"},
        {"malformed unit line", {{"units.dat", length + "Kilometre km 1000\n#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n"}}, "units.dat:3"},
        {"bad rate", {{"currency.dat", "Rates\n#Begin Currency\nEuro EUR !\nUS_dollar USD 0 0 EUR\n#End\n"}}, "currency.dat:4"},
        {"too many systems", {{"clothingutf8.dat", "#Begin Hats\nA 1\nB 1\nC 1\nD 1\nE 1\nF 1\nG 1\nH 1\nI 1\n#End\n"}}, "clothingutf8.dat:10"},
        {"unequal size lists", {{"clothingutf8.dat", "#Begin Hats\nEU 55 56 57\nUS 6_7/8 7\n#End\n"}}, "clothingutf8.dat:3"},
        {"clothing group without section", {{"groupclothing.dat", "#Begin Hats 2\n#End\n#Begin Rings 2\n#End\n"}}, "groupclothing.dat:3"},
        {"line too long", {{"units.dat", length + "Kilometre km 1000 0 m" + std::string(250, ' ') + "\n#End\n"}}, "units.dat:3"},
        {"missing file", {{"groupclothing.dat", "<none>"}}, "groupclothing.dat"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(seed(c.changes, error)) << c.what;
        // The place is looked for inside the message, so the rest of the wording is free to
        // change.
        EXPECT_NE(error.find(c.where), std::string::npos) << c.what << ": " << error;
        // A fault can come after good rows have been read, so an empty category list shows that
        // these were undone as well.
        EXPECT_TRUE(db_->getCategories().empty()) << c.what << ": nothing is kept of a failed seed";
    }
}

TEST_F(UnitDatabaseSeed, MoreThan610UnitsInACategoryFail) {
    std::string units = "#Begin Length\nMetre m !\n";
    for (int i = 1; i <= 610; ++i) units += "U" + std::to_string(i) + " u" + std::to_string(i) + " 2 0 m\n";
    units += "#End\n#Begin Temperature\nC °C !\n#End\n#Begin Fuel\nL L !\n#End\n";
    std::string error;
    EXPECT_FALSE(seed({{"units.dat", units}}, error));  // the 611th unit, on line 612
    EXPECT_NE(error.find("units.dat:612"), std::string::npos) << error;
}

}  // namespace
