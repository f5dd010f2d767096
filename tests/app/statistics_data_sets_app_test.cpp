// The statistics page's class test of whole data sets: CPython's own test
// data for its statistics module (mean, median, mode, the variances and
// deviations of a sample and of a population, the geometric mean and the
// sum, from tests/app/data/statistics_cpython_data.txt) and random data
// sets (1 to 500 values, magnitudes 1e-20 to 1e20, repeated and equal
// values, values that cancel, a large common part), each typed into the data
// editor one key event a character, then every statistic of the pad worked
// out on the page's line and checked by statistics_data_sets_check.py
// against Python's statistics on fractions.Fraction of the values typed, to
// every digit the page shows. The app tests run a fixed sample (CPython's
// sets of at most 1,000 values and a few random ones); the long run is
// bench/app/statistics_data_sets_bench.
#include "source_tree.h"
#include "statistics_data_sets_driver.h"

namespace {

void ExpectAgreed(const std::string& report, int sets) {
    EXPECT_NE(report.find("checked " + std::to_string(sets) + " disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find(" EMPTY"), std::string::npos) << report;
}

TEST_F(StatisticsDataSetsAppTest, CPythonsDataSetsAgreeWithPythonsStatisticsToEveryDigitShown) {
    int sets = 0;
    const std::string report =
        typedAndChecked(std::string("cpython ") +
                            testing_support::SourcePath(ZORVEX_STATISTICS_CPYTHON_DATA) + " 1000",
                        &sets);
    RecordProperty("checker", report);
    EXPECT_GT(sets, 100);
    ExpectAgreed(report, sets);
}

TEST_F(StatisticsDataSetsAppTest, RandomDataSetsAgreeWithPythonsStatisticsToEveryDigitShown) {
    int sets = 0;
    const std::string report = typedAndChecked("random 13 12", &sets);
    RecordProperty("checker", report);
    EXPECT_EQ(sets, 12);
    ExpectAgreed(report, sets);
}

}  // namespace
