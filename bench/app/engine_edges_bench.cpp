// The long differential run of the scientific page at the edges of its
// numbers: huge angles in DEG, RAD and GRAD, operations near the largest
// number and divisions by zero, and integrands written out as sums of
// copies of themselves (each typed again written short, k*(g)), made by
// tests/app/engine_edges_check.py, typed on
// the page in the headless app as a user types them (the app tests' driver),
// and every result line checked by the same script against mpmath and exact
// fractions. Prints the checker's report for each family: each
// disagreement, the count of each branch and "checked N disagreed D".
//
//   engine_edges_bench [--cases N] [--integrals N] [--seed S]
//
// Defaults: 1,000 angles and overflows, 60 integral lines (long forms and
// their short ones), seed 1. The app tests run a fixed sample of each.
#include <cstdlib>
#include <iostream>
#include <string>

#include "checker_run.h"
#include "engine_results_driver.h"
#include "source_tree.h"

namespace {

int gCases = 1000;
int gIntegrals = 60;
long gSeed = 1;

class EngineEdgesRun : public EngineResultsAppTest {};

TEST_F(EngineEdgesRun, AnglesAndOverflows) {
    EXPECT_TRUE(LongRunAgreed(gCases, "angles and overflows", [&] { return typedAndChecked(gSeed, gCases); }));
}

TEST_F(EngineEdgesRun, IntegrandsWrittenOut) {
    EXPECT_TRUE(
        LongRunAgreed(gIntegrals, "integrals", [&] { return typedAndChecked(gSeed, gIntegrals, "integrals"); }));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const RunOptions options(argc, argv);
    gCases = static_cast<int>(options.number("--cases", gCases));
    gIntegrals = static_cast<int>(options.number("--integrals", gIntegrals));
    gSeed = options.number("--seed", gSeed);
    // The pages read their resources below the source tree, as under CTest.
    setenv("ZORVEX_SOURCE_DIR", testing_support::SourceRoot().c_str(), 0);
    return RUN_ALL_TESTS();
}
