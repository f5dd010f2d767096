// The long run of the unit converter's class test: every unit of every
// category the page lists typed into (a whole number of twenty digits,
// one, decimals, and the temperature scales' fixed points), every other row
// read and checked by tests/app/unit_values_check.py against pint, GNU units
// and the temperature scales' relations. Prints the checker's report: each
// disagreement, the oracle of each category, the count of each branch and
// "checked N disagreed D".
//
//   unit_values_bench [--seed S]
//
// The app tests type two units a category from a fixed seed.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "checker_run.h"
#include "source_tree.h"
#include "unit_values_driver.h"

namespace {

long gSeed = 1;

class UnitValuesRun : public UnitValuesAppTest {};

TEST_F(UnitValuesRun, EveryUnit) {
    const auto begin = std::chrono::steady_clock::now();
    const std::string report = typedAndChecked(gSeed, /*everyUnit=*/true, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cout << report << "in " << seconds << " s\n";
    EXPECT_NE(report.find(" disagreed 0"), std::string::npos);
    EXPECT_EQ(report.find("EMPTY"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const RunOptions options(argc, argv);
    gSeed = options.number("--seed", gSeed);
    // The pages read their resources below the source tree, as under CTest.
    setenv("ZORVEX_SOURCE_DIR", testing_support::SourceRoot().c_str(), 0);
    return RUN_ALL_TESTS();
}
