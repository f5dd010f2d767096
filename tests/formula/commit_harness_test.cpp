// Seeded random edits, renames and removals through the commit, with
// injected failures (see commit_harness.h).
#include <gtest/gtest.h>

#include <random>

#include "commit_harness.h"

using namespace formula_test;

namespace {

class CommitHarnessRun : public CommitHarness {};

TEST_F(CommitHarnessRun, RandomStepsKeepBooksLibraryAndListsTogether) {
    const std::uint32_t seed = std::random_device{}();
    Run(seed, StepsFromEnvironment(40));
}

TEST_F(CommitHarnessRun, AFixedSeedRunsTheSameWay) { Run(20261212u, StepsFromEnvironment(25)); }

}  // namespace
