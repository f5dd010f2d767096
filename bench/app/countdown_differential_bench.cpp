// The long run of the count-down's class test: random events in time zones
// with daylight saving time made by tests/app/countdown_check.py (a quarter
// of them with a change of the clocks in the count-down's last day), each
// picked in the date page's list in the headless app and read after a wait
// of 0 to 90 seconds (the app tests' driver), and every breakdown checked by
// the same script against Python's zoneinfo. Prints the checker's report:
// each disagreement, the count of each branch and "checked N disagreed D".
//
//   countdown_differential_bench [--cases N] [--seed S]
//
// Defaults: 300 cases from seed 1. The app tests run a fixed sample.
#include <cstdlib>
#include <iostream>
#include <string>

#include "checker_run.h"
#include "countdown_driver.h"
#include "source_tree.h"

namespace {

int gCases = 300;
long gSeed = 1;

class CountDownDifferentialRun : public CountDownAppTest {};

TEST_F(CountDownDifferentialRun, Events) {
    EXPECT_TRUE(LongRunAgreed(gCases, "count-downs", [&] { return readAndChecked(gSeed, gCases); }));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const RunOptions options(argc, argv);
    gCases = static_cast<int>(options.number("--cases", gCases));
    gSeed = options.number("--seed", gSeed);
    // The pages read their resources below the source tree, as under CTest.
    setenv("ZORVEX_SOURCE_DIR", testing_support::SourceRoot().c_str(), 0);
    return RUN_ALL_TESTS();
}
