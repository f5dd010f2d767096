// The unit converter's every category against unit libraries written apart
// from ours: values typed into rows of every category the page lists (a
// whole number of twenty digits, one, decimals, and in the temperature
// scales water's points, absolute zero and -40), every other row read as
// the page shows it and checked by unit_values_check.py against pint, GNU
// units and the temperature scales' relations (NIST SP 811); a category no
// case reached fails. A fixed sample of two units a category here; every
// unit of every category in bench/app/unit_values_bench.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "unit_values_driver.h"

namespace {

TEST_F(UnitValuesAppTest, EveryCategoryAgreesWithTheUnitLibrariesToTheDigitsShown) {
    const std::string report = typedAndChecked(20261214, /*everyUnit=*/false, 2);
    std::cout << report;
    EXPECT_NE(report.find(" disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
    EXPECT_EQ(report.find("(no r"), std::string::npos) << report;
}

}  // namespace

namespace {

// A row too long for its width is rounded once, from the value: with ten
// decimals chosen, 99,726.34 PB is 691.99049268497958... Eibit (2^60 bits
// to the exbibit, 10^15 bytes to the petabyte) and shows 691.99049268, not
// 691.99049269 from rounding the text 691.9904926850 again; 23,249.43991
// imperial pints (0.56826125 L each) are 466.56875235496870... ft³
// (28.316846592 L each), shown 466.56875235. Worked in exact fractions by
// hand (Python's fractions); the class test's long run found both.
TEST_F(UnitValuesAppTest, ARowTooLongForItsWidthIsRoundedOnceFromTheValue) {
    struct Case {
        const char* category;
        const char* from;
        const char* typed;
        const char* to;
        const char* shown;
    } cases[] = {
        {"Data Storage", "PB", "99726.34", "Eibit", "691.99049268"},
        {"Volume", "pt (UK)", "23249.43991", "ft\u00B3", "466.56875235"},
    };
    for (const Case& c : cases) starEveryUnitBeforeLaunch(c.category);
    LoadSettings();
    SettingsDictionary->set(kSetting_DecimalDigitsInFix, 10);
    ASSERT_TRUE(SaveSettings());
    ResetSettingsForTesting();
    startIn(1);  // USA marks
    open(kModuleUnitConverter);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.from);
        openConverterCategory(c.category);
        ASSERT_TRUE(tapConverterRow(c.from)) << dump();
        typeKeys(c.typed);
        std::string shown = "(no row)";
        for (const auto& unit : pager().unitConverterController()->converterView()->tableDataArray())
            if (unit->symbol == c.to) shown = unit->resultvalue;
        EXPECT_EQ(shown, c.shown);
        for (int k = 0; k < 3 && pager().unitConverterController()->showsConverterView(); ++k) {
            host->pressKey(ui::Key::Escape);
            host->finishAnimations();
            settle();
        }
    }
}

}  // namespace
