// Random expressions over the engine's grammar, evaluated by the expression
// engine and by the function-of-x evaluator, and checked against Python's
// mpmath at 40 digits (differential/mpmath_check.py), the engine to the 30
// digits a page shows, the function of x to a double's. Besides the random
// ones, every branch of the grammar is reached on purpose (each operator with
// whole and fractional, positive and negative operands; each function in each
// quadrant and on both sides of its branch cuts), and a branch with no
// compared case fails the test. The seed is fixed, so a failure comes back
// the same way; bench/engine's differential_bench runs the
// same generator over a million expressions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "differential/expression_generator.h"
#include "engine/zorvex_core.h"
#include "foundation/file_system.h"
#include "source_tree.h"

namespace {

std::string RunChecker(const std::string& input) {
    const std::string command = std::string("/usr/bin/python3 ") +
                                testing_support::SourcePath(ZORVEX_DIFFERENTIAL_CHECKER) + " < " +
                                input + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "could not start the checker";
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
    return out;
}

TEST(DifferentialTest, EngineAndFunctionOfXAgreeWithMpmathOnRandomExpressions) {
    auto engine = std::make_unique<ZorvexCore>();
    foundation::TemporaryFolder folder("zorvex-differential");
    const std::string input = folder.str() + "/expressions.txt";
    {
        std::ofstream out(input);
        differential::ExpressionGenerator generator(20261213);
        std::uint64_t id = 0;
        for (char angle : {'R', 'D', 'G'}) {
            for (int k = 0; k < 150; ++k, ++id) {
                const differential::GeneratedExpression e = generator.Next();
                out << differential::CheckLine(id, std::string(1, angle), e,
                                               differential::EngineResult(*engine, e.engineText, angle),
                                               differential::FunctionOfXResult(*engine, e.engineText, angle));
            }
        }
        // Whole numbers in radix 2, 8 and 16, shown cut to each word size.
        for (int k = 0; k < 60; ++k, ++id) {
            const int radix = (k % 3 == 0) ? 2 : (k % 3 == 1) ? 8 : 16;
            const int wordSize = 8 << (k % 4);
            const differential::GeneratedExpression e = generator.NextWord(radix);
            out << differential::CheckLine(id, differential::WordMode(radix, wordSize), e,
                                           differential::EngineWordResult(*engine, e.engineText, radix, wordSize),
                                           "-");
        }
        // Every branch of the grammar, each counted on its own.
        for (const differential::BranchCase& c : differential::BranchCases()) {
            for (char angle : {'R', 'D'}) {
                out << differential::CheckLine(id++, std::string(1, angle), c.expression,
                                               differential::EngineResult(*engine, c.expression.engineText, angle),
                                               differential::FunctionOfXResult(*engine, c.expression.engineText, angle),
                                               c.branch);
            }
        }
    }
    const std::string report = RunChecker(input);
    EXPECT_NE(report.find("disagreed 0 function-of-x disagreed 0"), std::string::npos) << report;
    EXPECT_NE(report.find("without a compared case 0:"), std::string::npos) << report;
    EXPECT_NE(report.find("checked " + std::to_string(510 + 2 * differential::BranchCases().size()) + " "),
              std::string::npos)
        << report;
}

}  // namespace
