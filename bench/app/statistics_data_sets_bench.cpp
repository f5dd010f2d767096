// The long run of the statistics page's class test of whole data sets:
// every data set of CPython's own statistics tests
// (tests/app/data/statistics_cpython_data.txt, the sums of 40,000 values
// too) and random data sets made by tests/app/statistics_data_sets_check.py,
// typed into the data editor in the headless app as a user types them (the
// app tests' driver), every statistic of the pad read from the page's line
// and checked by the same script against Python's statistics on fractions.
// Prints each source's report: each disagreement, the count of each branch
// and "checked N disagreed D" (data sets) with the statistics read and wrong.
//
//   statistics_data_sets_bench [--sets N] [--seed S] [--max-values M]
//
// Defaults: every CPython data set (--max-values 0) and 200 random sets from
// seed 1. The app tests run a fixed sample.
#include <cstdlib>
#include <iostream>
#include <string>

#include "source_tree.h"
#include "statistics_data_sets_driver.h"

namespace {

int gSets = 200;
long gSeed = 1;
long gMaxValues = 0;

TEST_F(StatisticsDataSetsAppTest, CPythonsDataSets) {
    int sets = 0;
    const std::string report = typedAndChecked(
        std::string("cpython ") + testing_support::SourcePath(ZORVEX_STATISTICS_CPYTHON_DATA) +
            " " + std::to_string(gMaxValues),
        &sets);
    std::cout << report << sets << " CPython data sets\n";
    EXPECT_NE(report.find("checked " + std::to_string(sets) + " disagreed 0"), std::string::npos);
    EXPECT_EQ(report.find("EMPTY"), std::string::npos);
}

TEST_F(StatisticsDataSetsAppTest, RandomDataSets) {
    EXPECT_TRUE(LongRunAgreed(gSets, "random data sets", [&] {
        return typedAndChecked("random " + std::to_string(gSeed) + " " + std::to_string(gSets));
    }));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const RunOptions options(argc, argv);
    gSets = static_cast<int>(options.number("--sets", gSets));
    gSeed = options.number("--seed", gSeed);
    gMaxValues = options.number("--max-values", gMaxValues);
    // The pages read their resources below the source tree, as under CTest.
    setenv("ZORVEX_SOURCE_DIR", testing_support::SourceRoot().c_str(), 0);
    return RUN_ALL_TESTS();
}
