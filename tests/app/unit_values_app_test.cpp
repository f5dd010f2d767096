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
