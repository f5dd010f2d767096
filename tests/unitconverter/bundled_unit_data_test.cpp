// The data the application ships, read through the generated database the
// way the converter reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "foundation/file_system.h"
#include "source_tree.h"
#include "unit_test_support.h"
#include "unitconverter/unit_convert.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_names.h"
#include "unitconverter/unit_value_text.h"

namespace {

// Checks the shipped unit tables by reading them through UnitConverterDB and running real
// conversions on them. SetUp opens a temporary copy of the generated database and keeps its
// category rows in categories_. From there load() turns one category into a filled CUnitConvert,
// and convert() goes on to a single result by unit symbols. A TEST_F gets a fresh fixture, so the
// tests that write to the database change their own copy and cannot disturb the others. The
// ShownUnitNames tests need no database.
class BundledUnitData : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy: the generated file stays untouched.
        auto bytes = foundation::readFileBytes(bundledUnitDatabase());
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null db_.
        ASSERT_TRUE(bytes) << "run the build first: " << bundledUnitDatabase();
        const std::string copy = (folder_.path() / "bundle.db").string();
        ASSERT_TRUE(foundation::writeFileAtomically(copy, *bytes));
        db_ = std::make_unique<UnitConverterDB>(copy, "");
        // The rows are copied once, here. A later change to the categories table does not show up
        // in categories_.
        for (const auto& c : db_->getCategories()) categories_.push_back(*c.asDictionary());
    }

    // Fills a converter with a category, as the converter view does.
    foundation::Dictionary load(const std::string& name, CUnitConvert& units) {
        // The first category with exactly this name wins. Its units are queried from the database
        // on each call, so edits to the units table are picked up, while type, id and base unit
        // come from the rows kept by SetUp.
        for (const auto& category : categories_) {
            if (category.getString("name") != name) continue;
            // Clearing first lets a caller pass a converter that was filled before without mixing
            // two categories.
            units.ClearUnits();
            units.categoryType = static_cast<int>(category.getInt("type"));
            // Factor and offset are stored as text and parsed here; strtod gives 0 for text that
            // does not start with a number.
            for (const auto& u : db_->getUnitsInCategoryHasID(category.getInt("id"))) {
                const auto* unit = u.asDictionary();
                units.AddUnit(unit->getString("name"), unit->getString("symbol"),
                              std::strtod(unit->getString("factor").c_str(), nullptr),
                              std::strtod(unit->getString("offset").c_str(), nullptr), category.getString("baseunit"));
            }
            return category;
        }
        // ASSERT and FAIL return without a value, so they cannot be used in a function that
        // returns one. The failure is recorded and the caller carries on with an empty dictionary.
        ADD_FAILURE() << "no category " << name;
        return {};
    }

    // Loads the category into a new converter, asks it for factor, offset and the inverse flag,
    // and applies these to the value. On failure the result is NAN, which is near nothing, so a
    // caller's EXPECT_NEAR fails as well.
    double convert(const std::string& category, double value, const std::string& from, const std::string& to) {
        CUnitConvert units;
        load(category, units);
        double factor = 0, offset = 0;
        bool inverse = false;
        if (!units.Convert(from, to, factor, offset, inverse)) {
            ADD_FAILURE() << category << ": " << from << " -> " << to << " error " << units.error;
            return NAN;
        }
        return ApplyConversion(value, factor, offset, inverse);
    }

    // Members are destroyed in reverse order, so db_ goes before the folder that holds its file.
    // Keep folder_ declared first.
    foundation::TemporaryFolder folder_;
    std::unique_ptr<UnitConverterDB> db_;
    std::vector<foundation::Dictionary> categories_;
};

// Ranges rather than exact counts let the data grow a little without an edit here, yet still catch
// a table that came out empty or doubled.
TEST_F(BundledUnitData, CountsAreWithinTheirRanges) {
    int unitCategories = 0, clothing = 0, units = 0;
    for (const auto& c : categories_) {
        const auto type = c.getInt("type");
        // Categories of type 0 enter neither tally; type 2 rows are counted as categories only,
        // not by their units.
        if (type == 0) continue;
        if (type == 2) {
            ++clothing;
            continue;
        }
        ++unitCategories;
        units += static_cast<int>(db_->getUnitsInCategoryHasID(c.getInt("id")).size());
    }
    EXPECT_GE(unitCategories, 60);
    EXPECT_LE(unitCategories, 110);
    EXPECT_GE(units, 1400);
    EXPECT_LE(units, 2500);
    EXPECT_GE(clothing, 6);
    EXPECT_LE(clothing, 12);
    // The currencies are counted on their own, as the units of category id 0.
    const auto currencies = db_->getUnitsInCategoryHasID(0).size();
    EXPECT_GE(currencies, 50u);
    EXPECT_LE(currencies, 80u);
    for (const char* name : {"Currency Converter - Default", "Currency Converter - Online A", "Currency Converter - Online B"}) {
        bool found = false;
        for (const auto& c : categories_) found = found || c.getString("name") == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(BundledUnitData, EveryUnitConvertsToItsBaseAndBack) {
    int checked = 0;
    for (const auto& category : categories_) {
        // Clothing rows hold lists of sizes, not factors, so there is nothing to convert.
        if (category.getInt("type") == 2) continue;
        CUnitConvert units;
        load(category.getString("name"), units);
        const std::string base = category.getString("baseunit");
        // The conversions below all go to or from the base unit, so a category that lacks its own
        // base unit ends the test here.
        ASSERT_GT(units.FindUnit(base), 0) << category.getString("name");
        for (const auto& unit : units.units()) {
            double f1, o1, f2, o2;
            bool i1, i2;
            ASSERT_TRUE(units.Convert(unit.symbol, base, f1, o1, i1)) << unit.symbol << " in " << category.getString("name");
            ASSERT_TRUE(units.Convert(base, unit.symbol, f2, o2, i2)) << unit.symbol;
            // One, a fraction and a negative number, so that a lost offset or sign shows.
            for (double value : {1.0, 37.5, -2.25}) {
                const double there = ApplyConversion(value, f1, o1, i1);
                const double back = ApplyConversion(there, f2, o2, i2);
                // The tolerance is relative above 1 and absolute below it: 3.75e-11 for 37.5,
                // 1e-12 for 1.
                EXPECT_NEAR(back, value, 1e-12 * std::max(1.0, std::fabs(value)))
                    << unit.symbol << " in " << category.getString("name");
            }
            ++checked;
        }
    }
    // Keeps the test from passing on few or no units. Type 0 categories count here, though the
    // range test leaves them out.
    EXPECT_GT(checked, 1500);
}

TEST_F(BundledUnitData, ExactDefinitions) {
    struct Case {
        const char *category, *from, *to;
        double value, expected;
    } cases[] = {
        {"Length", "mi", "m", 1, 1609.344},
        {"Mass", "lb", "kg", 1, 0.45359237},
        {"Volume", "gal (US)", "L", 1, 3.785411784},
        {"Volume", "gal (UK)", "L", 1, 4.54609},
        {"Pressure", "atm", "Pa", 1, 101325},
        {"Energy", "cal (th)", "J", 1, 4.184},
        {"Data Storage", "KiB", "B", 1, 1024},
        {"Length", "au", "m", 1, 149597870700},
        {"Length", "ft (US)", "m", 1, 1200.0 / 3937.0},
        {"Temperature", "K", "°F", 0, -459.67},
        {"Temperature", "°C", "K", 0, 273.15},
        {"Currency Converter - Default", "EUR", "USD", 1, 1.0411},
    };
    // The same scaled tolerance: for 1 au, 149597870700 m, it allows about 0.15 m, while for 1 lb
    // it stays at 1e-12. The EUR to USD row pins the rate in the shipped data and has to change
    // along with it.
    for (const auto& c : cases)
        EXPECT_NEAR(convert(c.category, c.value, c.from, c.to), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)))
            << c.category << ": " << c.from << " -> " << c.to;
    // The two units are reciprocal, so no plain factor fits: 378.5411784 / 1.609344 / 10 =
    // 23.52146, within 5e-5 of the rounded figure.
    EXPECT_NEAR(convert("Fuel Consumption", 10, "mpg (US)", "L/100 km"), 23.5215, 5e-5);
}

// 1 mm in km and in miles, with the default four decimals: not zero.
// Expected: 1e-6 km exactly; 1e-3 / 1609.344 mi (exact definitions).
TEST_F(BundledUnitData, SmallResultsNeverShowAsZero) {
    EXPECT_EQ(ConvertedValueText(convert("Length", 1, "mm", "km"), 4, false), "1.000000000000e-06");
    EXPECT_EQ(ConvertedValueText(convert("Length", 1, "mm", "mi"), 4, false), "6.213711922373e-07");
    // A result that four decimals can show stays in plain notation, here with two decimals left of
    // 0.1000.
    EXPECT_EQ(ConvertedValueText(convert("Length", 1, "mm", "cm"), 4, false), "0.10");
}

// The units the tables once lacked or misnamed (values by hand: a decade is
// ten mean Gregorian years of 365.2425 days; an ounce is 28.349523125 g).
TEST_F(BundledUnitData, TheGramAndTheLongYearsAreRight) {
    EXPECT_NEAR(convert("Mass", 1, "oz", "g"), 28.349523125, 1e-12);
    EXPECT_NEAR(convert("Time", 1, "century", "a (G)"), 100, 1e-12);
    EXPECT_NEAR(convert("Time", 1, "dec", "d"), 3652.425, 1e-9);
    EXPECT_NEAR(convert("Time", 1, "millennium", "a (G)"), 1000, 1e-9);
    for (const char* text : {"square kilometre", "cubic centimetre"}) {
        bool found = false;
        // Some category must report exactly one matching unit; the count is compared as text.
        for (const auto& c : db_->searchCategories(text)) found = found || c.asDictionary()->getString("numunitsfound") == "1";
        EXPECT_TRUE(found) << text;
    }
    EXPECT_TRUE(db_->searchCategories("Kilosquare").empty());
}

// Factor and offset lead to °C as value * factor + offset: 60 °Rø gives 114.2857 - 14.2857 = 100.
// They are compared as stored text, so a value written with other digits fails even if it is
// numerically equal.
TEST_F(BundledUnitData, TemperatureHoldsItsEightScales) {
    struct Row {
        const char *symbol, *name, *factor, *offset;
    } expected[] = {
        {"K", "Kelvin", "1", "-273.15"},
        {"°C", "Celsius", "1", "0"},
        {"°F", "Fahrenheit", "0.55555555555555556", "-17.777777777777778"},
        {"°R", "Rankine", "0.55555555555555556", "-273.15"},
        {"°De", "Delisle", "-0.66666666666666667", "100"},
        {"°N", "Newton", "3.0303030303030303", "0"},
        {"°Ré", "Réaumur", "1.25", "0"},
        {"°Rø", "Rømer", "1.9047619047619048", "-14.285714285714286"},
    };
    CUnitConvert units;
    const auto category = load("Temperature", units);
    EXPECT_EQ(category.getString("baseunit"), "°C");
    auto rows = db_->getUnitsInCategoryHasID(category.getInt("id"));
    // Eight rows, with eight different symbols looked up below, leave no room for an extra scale.
    // Row order does not matter.
    ASSERT_EQ(rows.size(), 8u);
    for (const auto& e : expected) {
        bool found = false;
        for (const auto& r : rows) {
            const auto* unit = r.asDictionary();
            if (unit->getString("symbol") != e.symbol) continue;
            found = true;
            EXPECT_EQ(unit->getString("name"), e.name);
            EXPECT_EQ(unit->getString("factor"), e.factor);
            EXPECT_EQ(unit->getString("offset"), e.offset);
        }
        EXPECT_TRUE(found) << e.symbol;
    }
}

// updateDatabase() must leave correct data as it is, so the digest over the tables is the same
// before and after.
TEST_F(BundledUnitData, TemperatureFixUpChangesNothingHere) {
    const std::string before = allTablesDigest(*db_);
    ASSERT_TRUE(db_->updateDatabase());
    EXPECT_EQ(allTablesDigest(*db_), before);
}

// Damages the table in three ways, with two scales missing, a rounded °F factor and the wrong base
// unit, then expects updateDatabase() to restore them all.
TEST_F(BundledUnitData, TemperatureFixUpRepairsAnOlderTable) {
    CUnitConvert units;
    const auto id = load("Temperature", units).getInt("id");
    std::ostringstream sql;
    sql << "DELETE FROM units WHERE cateid=" << id << " AND symbol IN ('°N', '°Rø');"
        << "UPDATE units SET factor='0.5556' WHERE cateid=" << id << " AND symbol='°F';"
        << "UPDATE categories SET baseunit='K' WHERE id=" << id << ";";
    ASSERT_TRUE(db_->db().exec(sql.str()));
    ASSERT_TRUE(db_->updateDatabase());
    EXPECT_EQ(db_->getUnitsInCategoryHasID(id).size(), 8u);
    // Asked of the database directly, because convert() takes the base unit from categories_,
    // which was read before the damage.
    EXPECT_EQ(db_->baseUnitForCategory(id).value_or(""), "°C");
    // With the factor still at 0.5556 this would give about -459.633, far outside the tolerance.
    EXPECT_NEAR(convert("Temperature", 0, "K", "°F"), -459.67, 1e-9);
    // Needs the deleted °N row back: 33 * 3.0303... = 100.
    EXPECT_NEAR(convert("Temperature", 33, "°N", "°C"), 100, 1e-9);
}

TEST_F(BundledUnitData, ClothingSystemsAlign) {
    int categories = 0;
    for (const auto& category : categories_) {
        if (category.getInt("type") != 2) continue;
        ++categories;
        auto systems = db_->getUnitsInCategoryHasID(category.getInt("id"));
        EXPECT_GE(systems.size(), 2u);
        EXPECT_LE(systems.size(), 8u);
        // The first system sets the number of sizes for its category and the others must match it,
        // so that a position means the same size in each. It starts afresh for the next category.
        std::size_t sizes = 0;
        for (const auto& s : systems) {
            std::istringstream values(s.asDictionary()->getString("values"));
            std::size_t n = 0;
            for (std::string v; values >> v;) ++n;
            if (sizes == 0) sizes = n;
            EXPECT_EQ(n, sizes) << s.asDictionary()->getString("name");
            EXPECT_GE(n, 8u);
            EXPECT_LE(n, 30u);
        }
    }
    EXPECT_GE(categories, 6);
}

// The German names the converter shows, typed by hand from the PTB's
// brochure and the Duden, and the currencies' from CLDR's German data.
// English, a name the German table does not know (a downloaded database's
// new unit) and a currency code ICU does not know show the stored name.
TEST(ShownUnitNames, GermanNamesWithTheStoredNameAsFallback) {
    EXPECT_EQ(ShownUnitName("Kilometre", "km", false, "de"), "Kilometer");
    EXPECT_EQ(ShownUnitName("Nautical mile", "NM", false, "de"), "Seemeile");
    EXPECT_EQ(ShownUnitName("Inch", "in", false, "de"), "Zoll");
    EXPECT_EQ(ShownUnitName("US gallon", "gal (US)", false, "de"), "Gallone (US)");
    EXPECT_EQ(ShownUnitName("Kilometre per hour", "km/h", false, "de"), "Kilometer pro Stunde");
    EXPECT_EQ(ShownUnitName("Square kilometre", "km²", false, "de"), "Quadratkilometer");
    EXPECT_EQ(ShownUnitName("Microgram", "µg", false, "de"), "Mikrogramm");
    EXPECT_EQ(ShownUnitName("Hectolitre", "hL", false, "de"), "Hektoliter");
    EXPECT_EQ(ShownUnitName("US dollar", "USD", true, "de"), "US-Dollar");
    EXPECT_EQ(ShownUnitName("Swiss franc", "CHF", true, "de"), "Schweizer Franken");
    EXPECT_EQ(ShownUnitName("Euro", "EUR", true, "de"), "Euro");

    EXPECT_EQ(ShownUnitName("Parsnip length", "pn", false, "de"), "Parsnip length");
    EXPECT_EQ(ShownUnitName("Old crown", "XYZ", true, "de"), "Old crown");
    // Currency codes are matched by case: "usd" is not taken for "USD".
    EXPECT_EQ(ShownUnitName("Odd", "usd", true, "de"), "Odd");
    EXPECT_EQ(ShownUnitName("Kilometre", "km", false, "en"), "Kilometre");
    EXPECT_EQ(ShownUnitName("US dollar", "USD", true, "en"), "US dollar");
    // An unknown language, or one that merely ends in "de", falls back to the stored name too.
    EXPECT_EQ(ShownUnitName("Kilometre", "km", false, "xx"), "Kilometre");
    EXPECT_EQ(ShownUnitName("Kilometre", "km", false, "../de"), "Kilometre");
}

// German order: umlauts and Å beside their base letters, case ignored.
TEST(ShownUnitNames, OrderedAsTheLanguageReads) {
    // Plain code point order would put Å after Z; here it counts as A, and n comes before s.
    EXPECT_TRUE(ShownNameBefore("Ångström", "Astronomische Einheit", "de"));
    EXPECT_TRUE(ShownNameBefore("Fuß", "Kilometer", "de"));
    EXPECT_TRUE(ShownNameBefore("Äquivalent", "Beschleunigung", "de"));
    // By bytes a small m would come after a capital S.
    EXPECT_TRUE(ShownNameBefore("meile", "Seemeile", "de"));
    EXPECT_FALSE(ShownNameBefore("Zoll", "Meile", "de"));
}

// Every unit and size system of the shipped tables outside the currencies
// is listed in the German names' table (its key the stored name, '_' for a
// blank).
TEST_F(BundledUnitData, EveryUnitHasAGermanName) {
    const auto table = foundation::readFileText(testing_support::SourceRoot().string() +
                                                "/resources/data/unitnames-de.dat");
    ASSERT_TRUE(table);
    std::set<std::string> listed;
    std::istringstream lines(*table);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The key ends at the first blank; a line without one is taken whole.
        std::string key = line.substr(0, line.find(' '));
        // Nautical_mile becomes "Nautical mile", the form the database stores.
        for (char& c : key)
            if (c == '_') c = ' ';
        listed.insert(key);
    }
    int named = 0;
    for (const auto& category : categories_) {
        // Type 4 categories and category id 0 are left out; clothing systems, of type 2, do need a
        // German name.
        if (category.getInt("type") == 4 || category.getInt("id") == 0) continue;
        for (const auto& u : db_->getUnitsInCategoryHasID(category.getInt("id"))) {
            const std::string name = u.asDictionary()->getString("name");
            EXPECT_TRUE(listed.contains(name)) << category.getString("name") << ": " << name;
            ++named;
        }
    }
    // Guards against a pass in which hardly any names were compared.
    EXPECT_GT(named, 1000);
}

}  // namespace
