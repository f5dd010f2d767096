// The long run of how the calculator pages read a typed line: every case of
// every function the program offers (inside, at the edges and just outside
// its domain), every line of the project's tables and peer data typed again
// with blanks between its tokens, every number form before % as first and
// second operand, and every number form in every place, every count of
// arguments and each domain edge, typed on the pages in the headless app as a user
// types them (the app tests' driver) and checked by the tests' checkers
// against mpmath, fractions and the rules worked by hand, and every function
// at points over the whole range of the engine's numbers (each family of
// points in each band, whole_range_check.py "all"). Prints each
// checker's report: each disagreement, the count of each branch and
// "checked N disagreed D". The app tests type a fixed sample of each.
//
//   typed_lines_bench
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "checker_run.h"
#include "typed_lines_driver.h"

namespace {

class TypedLinesRun : public TypedLinesAppTest {
  protected:
    // The whole run of one checker, its report printed with its wall time.
    bool agreed(const char* checker, const std::string& noun, const std::string& input = "") {
        const auto begin = std::chrono::steady_clock::now();
        const std::string report = typedAndChecked(checker, "all", input);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::cout << report << casesTyped() << " " << noun << " in " << seconds << " s\n";
        return report.find("checked " + std::to_string(casesTyped()) + " disagreed 0") !=
                   std::string::npos &&
               report.find("EMPTY") == std::string::npos &&
               report.find("no cases") == std::string::npos;
    }
};

TEST_F(TypedLinesRun, EveryFunctionTheProgramOffers) {
    std::string names;
    for (const std::string& name : programNames()) names += name + "\n";
    EXPECT_TRUE(agreed(ZORVEX_FUNCTION_TABLE_CHECKER, "function cases", names));
}

TEST_F(TypedLinesRun, LinesWithBlanksBetweenTheirTokens) {
    EXPECT_TRUE(agreed(ZORVEX_BLANK_TOKENS_CHECKER, "pairs of lines"));
}

TEST_F(TypedLinesRun, EveryNumberFormBeforePercent) {
    EXPECT_TRUE(agreed(ZORVEX_PERCENT_FORMS_CHECKER, "percent cases"));
}

TEST_F(TypedLinesRun, EveryFunctionOverTheWholeRange) {
    std::string names;
    for (const std::string& name : programNames()) names += name + "\n";
    EXPECT_TRUE(agreed(ZORVEX_WHOLE_RANGE_CHECKER, "points over the whole range", names));
}

TEST_F(TypedLinesRun, EveryNumberFormInEveryPlace) {
    EXPECT_TRUE(agreed(ZORVEX_NUMBER_FORMS_CHECKER, "number form cases"));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The pages read their resources below the source tree, as under CTest.
    setenv("ZORVEX_SOURCE_DIR", testing_support::SourceRoot().c_str(), 0);
    return RUN_ALL_TESTS();
}
