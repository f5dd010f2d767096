// The unit converter driven as a user drives it, for its class test and for
// the long run (bench/app): every unit of the unit database made a
// favourite before the start (as a user who starred them all has them),
// every category the page lists opened from its list, values typed into
// units' rows one key event a character (the sign key after the digits of
// a negative value) and every other row read as the page shows it. The
// rows are handed to unit_values_check.py, which works them with pint, GNU
// units and the temperature scales' relations.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "checker_run.h"
#include "foundation/file_system.h"
#include "number_entry_fixture.h"
#include "shell/settings_store.h"
#include "source_tree.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"

class UnitValuesAppTest : public value_round_trip::NumberEntryAppTest {
protected:
    // Category types with no definitions to check: the currencies' rates are
    // a day's market data, the clothing sizes size tables.
    static bool definedByFactors(long long type) { return type == 1 || type == 3; }

    // Every unit of every category starred in the working database.
    void starEveryUnit() {
        foundation::createDirectories(foundation::appDataPath());
        foundation::createDirectories(foundation::applicationDocumentsPath());
        UnitConverterDB db(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
        ASSERT_TRUE(db.isOpen());
        auto rows = db.db().prepare("SELECT id, cateid FROM units ORDER BY id;");
        while (rows.step()) db.addFavoriteUnit(rows.integer("id"), rows.integer("cateid"));
        ASSERT_TRUE(db.commitTransaction());
    }

    // A value typed into a row: a whole number of twenty digits, one, a
    // decimal and a short whole number in turn; in the temperature scales
    // that name them, water's freezing and boiling points, absolute zero
    // and -40 as well; in a reciprocal category 0 as well, whose reciprocal
    // is no number.
    static std::vector<std::string> valuesFor(const std::string& category, long long type, const std::string& symbol,
                                              std::mt19937& random, int turn) {
        std::vector<std::string> values;
        if (type == 3) values.push_back("0");
        if (category == "Temperature") {
            static const std::map<std::string, std::vector<std::string>> points = {
                {"\u00B0C", {"0", "100", "-273.15", "-40"}},
                {"K", {"273.15", "373.15", "0", "233.15"}},
                {"\u00B0F", {"32", "212", "-459.67", "-40"}},
                {"\u00B0R", {"491.67", "671.67", "0", "419.67"}},
            };
            if (auto it = points.find(symbol); it != points.end()) values = it->second;
        }
        std::uniform_int_distribution<int> digit(0, 9);
        std::string text;
        switch (turn % 4) {
            case 0:
                text = std::to_string(1 + random() % 9);
                for (int k = 1; k < 20; ++k) text += static_cast<char>('0' + digit(random));
                break;
            case 1: text = "1"; break;
            case 2:
                text = std::to_string(random() % 100000) + ".";
                for (int k = 0, n = 1 + static_cast<int>(random() % 8); k < n; ++k)
                    text += static_cast<char>('0' + digit(random));
                if (text.back() == '0') text.back() = '7';
                break;
            default: text = std::to_string(2 + random() % 998); break;
        }
        values.push_back(text);
        return values;
    }

    // The rows read after each value typed into a unit of each category
    // the page lists: every unit when `everyUnit`, else `perCategory` units
    // picked from `seed`. The checker's report.
    std::string typedAndChecked(long seed, bool everyUnit, int perCategory) {
        starEveryUnit();
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, 1);  // USA marks
        SettingsDictionary->set(kSetting_DecimalDigitsInFix, 10);
        EXPECT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        writeAllModulesOn();
        launch();
        open(kModuleUnitConverter);
        ZRUnitConverterController& page = *pager().unitConverterController();
        std::vector<std::pair<std::string, long long>> categories;
        std::string notChecked;
        for (const foundation::Value& v : page.tableDataArray())
            if (const foundation::Dictionary* d = v.asDictionary()) {
                if (definedByFactors(d->getInt("type")))
                    categories.emplace_back(d->getString("name"), d->getInt("type"));
                else
                    notChecked += "not checked (market data or size table): " + d->getString("name") + "\n";
            }
        if (categories.empty()) return "the page lists no category";
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        foundation::TemporaryFolder folder("zorvex-unit-values");
        const std::string shownFile = folder.str() + "/shown.txt";
        int turn = 0;
        {
            std::ofstream out(shownFile);
            for (const auto& [category, type] : categories) {
                out << "listed\t" << category << '\n';  // a branch of the check, with or without rows
                openConverterCategory(category);
                UnitConverterView* view = pager().unitConverterController()->converterView();
                if (!view || view->tableDataArray().empty()) {
                    out << category << '\t' << type << "\t(no rows)\n";
                    continue;
                }
                std::vector<ConverterUnitRef> units = view->tableDataArray();
                std::vector<ConverterUnitRef> sources = units;
                if (!everyUnit) {
                    std::shuffle(sources.begin(), sources.end(), random);
                    sources.resize(std::min<std::size_t>(sources.size(), perCategory));
                    // The scales water and absolute zero name are typed in too.
                    if (category == "Temperature")
                        for (const auto& unit : units)
                            if ((unit->symbol == "K" || unit->symbol == "\u00B0F") &&
                                std::find(sources.begin(), sources.end(), unit) == sources.end())
                                sources.push_back(unit);
                }
                for (const ConverterUnitRef& from : sources) {
                    for (const std::string& value : valuesFor(category, type, from->symbol, random, turn++)) {
                        if (!tapConverterRow(from->symbol)) {
                            out << category << '\t' << type << '\t' << from->symbol << "\t(no row to tap)\n";
                            continue;
                        }
                        // A row tapped takes a fresh number.
                        const bool negative = value[0] == '-';
                        typeKeys(negative ? value.substr(1) : value);
                        if (negative) AppTest::tapLabelled("(\u2212)");
                        for (const ConverterUnitRef& to : view->tableDataArray()) {
                            if (to == from) continue;
                            out << category << '\t' << type << '\t' << from->symbol << '\t' << from->name << '\t'
                                << value << '\t' << to->symbol << '\t' << to->name << '\t' << to->factor << '\t'
                                << to->offset << '\t' << from->factor << '\t' << from->offset << '\t'
                                << to->resultvalue << '\n';
                        }
                    }
                }
                // Back to the categories.
                for (int k = 0; k < 3 && pager().unitConverterController()->showsConverterView(); ++k) {
                    host->pressKey(ui::Key::Escape);
                    host->finishAnimations();
                    settle();
                }
            }
        }
        return notChecked + CheckerOutput("/usr/bin/python3 " +
                                          testing_support::SourcePath(ZORVEX_UNIT_VALUES_CHECKER) +
                                          " check < " + shownFile);
    }
};
