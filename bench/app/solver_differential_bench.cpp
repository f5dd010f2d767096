// The long differential run of the equation solver: random polynomials of
// degrees 1 to 4 and random systems of 1 to 10 unknowns, made by
// tests/app/solver_roots_check.py, typed on the page in the headless app one
// key event a character (the app tests' driver), and every shown root,
// decimal and fraction checked by the same script against sympy's exact
// roots and solutions valued by mpmath. Prints the checker's report: each
// disagreement, the count of each branch and "checked N disagreed D".
//
//   solver_differential_bench [--polynomials N] [--systems N] [--seed S]
//
// Defaults: 2,000 polynomials and 300 systems from seed 1. The app tests
// run a fixed sample of the same classes.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "equation_solver_driver.h"
#include "source_tree.h"

namespace {

int gPolynomials = 2000;
int gSystems = 300;
long gSeed = 1;

class SolverDifferentialRun : public EquationSolverAppTest {
protected:
    void run(SolverClass kind, int count) {
        if (count <= 0) GTEST_SKIP();
        start();
        const auto begin = std::chrono::steady_clock::now();
        const std::string report = typedAndChecked(kind, gSeed, count);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::cout << report << count << (kind == SolverClass::Systems ? " systems" : " polynomials") << " in "
                  << seconds << " s\n";
        EXPECT_NE(report.find("checked " + std::to_string(count) + " disagreed 0"), std::string::npos);
    }
};

TEST_F(SolverDifferentialRun, Polynomials) { run(SolverClass::Polynomials, gPolynomials); }
TEST_F(SolverDifferentialRun, Systems) { run(SolverClass::Systems, gSystems); }

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const RunOptions options(argc, argv);
    gPolynomials = static_cast<int>(options.number("--polynomials", gPolynomials));
    gSystems = static_cast<int>(options.number("--systems", gSystems));
    gSeed = options.number("--seed", gSeed);
    // The pages read their resources below the source tree, as under CTest.
    setenv("ZORVEX_SOURCE_DIR", testing_support::SourceRoot().c_str(), 0);
    return RUN_ALL_TESTS();
}
