// How a typed line is read on the calculator pages: every function the
// program offers, blanks between tokens and the number before "%", typed
// one key event a character on the scientific page (and the statistics
// page for the statistics of its data), each result line checked against
// mpmath, exact fractions or a value worked by hand. The class tests type a
// fixed sample made by their checkers; the long run,
// build/test/bench/app/typed_lines_bench, types every case.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "keyboard/key_codes.h"
#include "typed_lines_driver.h"

namespace {

// Fault: fnEval said "Syntax error" for every argument when typed by its
// name: the line was read character by character, and the E of fnEval was
// taken for a hexadecimal digit with a product after it (fnE*val). By hand:
// 3^2 + 1 = 10, and sin 30 in DEG is 0.5. The list row puts in the same
// function.
TEST_F(TypedLinesAppTest, FnEvalTypedByItsNameGivesItsValue) {
    EXPECT_EQ(typed("fnEval(x^2+1;x;3)"), "= 10");
    EXPECT_EQ(typed("fnEval(x;x;3)"), "= 3");
    EXPECT_EQ(typed("fnEval(sin(x);x;30)"), "= 0.5");
    EXPECT_EQ(typedOn("sci", "\xC6\x92(x^2+1;x;3)"), "= 10");
}

// Fault: a blank changed the answer, or refused a line that without it gave
// one: 200 + 5% was 200.05 (200+5% is 210), 100 - 20% was 99.8, and 2 sin 90,
// 2 cos 0, 2 log 2 and 2 ln 2 said "Syntax error". Blanks between tokens mean
// nothing; a blank inside a number is still refused. By hand: 200 x 1.05,
// 100 x 0.8, 2 sin 90 = 2, 2 cos 0 = 2; mpmath: 2*log10(2) =
// 0.602059991327962390427..., 2*log(2) = 1.38629436111989061883...
TEST_F(TypedLinesAppTest, BlanksBetweenTokensMeanNothing) {
    EXPECT_EQ(typed("200 + 5%"), "= 210");
    EXPECT_EQ(typed("100 - 20%"), "= 80");
    EXPECT_EQ(typed("2 sin 90"), "= 2");
    EXPECT_EQ(typed("2 cos 0"), "= 2");
    EXPECT_EQ(typed("2 log 2"), "= 0.6020599913279623904");
    EXPECT_EQ(typed("2 ln 2"), "= 1.3862943611198906188");
    EXPECT_EQ(typed("1 0"), "Syntax error");
    EXPECT_EQ(typed("2.5 e-3"), "Syntax error");
    EXPECT_EQ(typed("2.5e -3"), "Syntax error");
}

// Fault: the percent rule read an exponent's E as Euler's number: 1E-3%
// showed 2.6367333736 (e x 0.97); and -15% said "Syntax error". By hand:
// 1E-3 / 100 = 0.00001, -15 / 100 = -0.15, and 5 + 1E-3% of 5 = 5.00005.
TEST_F(TypedLinesAppTest, ThePercentOfAnExponentFormIsThatNumbersPercent) {
    EXPECT_EQ(typed("1E-3%"), "= 0.00001");
    EXPECT_EQ(typed("1e-3%"), "= 0.00001");
    EXPECT_EQ(typed("-15%"), "= -0.15");
    EXPECT_EQ(typed("5+1E-3%"), "= 5.00005");
}

// The class: every name the program offers (the names its pads' keys and
// function lists put on the line, and every name of the engine's keyword
// tables), each typed with an argument inside its domain: a function with
// no case in the checker's table, or one that stops working, fails by name.
TEST_F(TypedLinesAppTest, EveryFunctionTheProgramOffersGivesItsValue) {
    std::string names;
    for (const std::string& name : programNames()) names += name + "\n";
    const std::string report = typedAndChecked(ZORVEX_FUNCTION_TABLE_CHECKER, "sample", names);
    std::cout << report;
    EXPECT_EQ(report.find("a function with no cases"), std::string::npos) << report;
    EXPECT_NE(report.find("checked " + std::to_string(casesTyped()) + " disagreed 0"),
              std::string::npos)
        << report;
}

// The class: lines of the project's tables and of peer data typed again
// with blanks between their tokens show what they show without them.
TEST_F(TypedLinesAppTest, LinesWithBlanksBetweenTheirTokensShowTheSame) {
    const std::string report = typedAndChecked(ZORVEX_BLANK_TOKENS_CHECKER, "sample");
    std::cout << report;
    EXPECT_NE(report.find("checked " + std::to_string(casesTyped()) + " disagreed 0"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

// The class: every form of number before "%" (whole, decimal, exponent
// forms, negative, a function's value, pi and e, a bracket), alone and as
// the first and second operand of + - * /, against the rule worked by hand.
TEST_F(TypedLinesAppTest, EveryNumberFormBeforePercentFollowsThePercentRule) {
    const std::string report = typedAndChecked(ZORVEX_PERCENT_FORMS_CHECKER, "sample");
    std::cout << report;
    EXPECT_NE(report.find("checked " + std::to_string(casesTyped()) + " disagreed 0"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

}  // namespace
