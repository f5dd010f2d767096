// The long differential run of the tip page: random bills, percents, people
// and tax rates made by tests/app/tip_money_check.py, shown on the page in
// the headless app as a user sets them (the app tests' driver), and every
// amount checked by the same script against Python's decimal, half up to
// the cent. Prints the checker's report: each disagreement, the count of
// each branch and "checked N disagreed D".
//
//   tip_differential_bench [--cases N] [--seed S]
//
// Defaults: 1,000 cases from seed 1. The app tests run a fixed sample.
#include <cstdlib>
#include <iostream>
#include <string>

#include "checker_run.h"
#include "source_tree.h"
#include "tip_money_driver.h"

namespace {

int gCases = 1000;
long gSeed = 1;

class TipDifferentialRun : public TipMoneyAppTest {};

TEST_F(TipDifferentialRun, Bills) {
    EXPECT_TRUE(LongRunAgreed(gCases, "bills", [&] { return typedAndChecked(gSeed, gCases); }));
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
