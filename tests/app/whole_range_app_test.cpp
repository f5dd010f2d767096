// Every digit the calculator pages show, over the whole range of the
// engine's numbers: lines typed one key event a character on the scientific
// page (and the statistics page, for the statistics of its data), each
// result line checked against mpmath and exact integers (the call is given
// beside each case). The class test types a fixed sample made by
// whole_range_check.py (a point of each family of points); the long run,
// build/test/bench/app/typed_lines_bench, types twenty points of every
// family in every band, and the CTest entry zorvex_calc.whole_range runs one
// of each through the harness.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "typed_lines_driver.h"

namespace {

struct Shown {
    const char* text;
    const char* shown;
};

// Fault: the six densities and the Fibonacci numbers were computed in
// doubles and shown to 20 digits, and values below the doubles' range lost
// their digits or became 0, while e^-800 was right.
//   BinomialPDF(1;2000;0.0005): 2000 * 0.0005 * 0.9995^1999 = 0.36797143786490290893755...
//   GausPDF(38;0;1): exp(-38^2/2) / sqrt(2 pi) = 1.0972210520075929580051e-314
//   fib(100) = 354224848179261915075 (exact integers)
//   PoissonPDF(0;1000) = exp(-1000) = 5.0759588975494567652918e-435
//   GammaPDF(745;1;1) = exp(-745) = 2.8223507304719370763534e-324
//   e^-800 = exp(-800) = 3.6678745841776872134554e-348
TEST_F(TypedLinesAppTest, DensitiesAndFibonacciNumbersShowEveryDigitRight) {
    const Shown cases[] = {
        {"BinomialPDF(1;2000;0.0005)", "= 0.3679714378649029089"},
        {"GausPDF(38;0;1)", "= 1.097221052007592958E-314"},
        {"fib(100)", "= 3.5422484817926191508E20"},
        {"PoissonPDF(0;1000)", "= 5.0759588975494567653E-435"},
        {"GammaPDF(745;1;1)", "= 2.8223507304719370764E-324"},
        {"e^-800", "= 3.6678745841776872135E-348"},
    };
    for (const Shown& c : cases) EXPECT_EQ(typed(c.text), c.shown) << c.text;
}

// Faults the whole-range check found beside them, each met as a user meets
// it. lcm took a double product: 2147483647 x 2147483646 = 4611686011984936962
// (exact integers). fnRoot held its noise to 1E-64 and showed 0 for the root
// 1.5E-300 of x - 1.5E-300. sln, pv and the geometric density decided in
// doubles whether there is an answer and refused amounts past 1E308 and
// chances below 1E-308: by hand (1E400 - 1E399)/3 = 3E399; 1000 a month at
// 6 % a year for 1E4000 months is worth 1000/0.005 = 200000 to far more than
// 20 digits; (1 - 1E-2390)^2 x 1E-2390 is 1E-2390 likewise. A rate of 1E-13 %
// was taken for none: by mpmath, with i = 1e-13/1200,
// 1000 * -expm1(-360 * log1p(i)) / i = 359999.99999999458500000000005. The
// spread and median of 9E4854 and 8E4854 overflowed in their sums: by hand
// 5E4853 and 8.5E4854.
TEST_F(TypedLinesAppTest, FunctionsKeepTheirDigitsAtTheEdgesOfTheRange) {
    const Shown cases[] = {
        {"lcm(2147483647;2147483646)", "= 4.611686011984936962E18"},
        {"fnRoot(x-1.5E-300;x;0;1E-299)", "= 1.5E-300"},
        {"sln(1E400;1E399;3)", "= 3E399"},
        {"pv(6;1E4000;-1000;0;12)", "= 200,000"},
        {"GeoPDF(3;1E-2390)", "= 1E-2390"},
        {"pv(1E-13;360;-1000;0;12)", "= 359,999.999999994585"},
    };
    for (const Shown& c : cases) EXPECT_EQ(typed(c.text), c.shown) << c.text;
    holdData({"9E4854", "8E4854"});
    EXPECT_EQ(typedOn("stat", "sdv(X)"), "= 5E4853");
    EXPECT_EQ(typedOn("stat", "median(X)"), "= 8.5E4854");
}

// The class: every name the program offers (its pads' keys and function
// lists and the engine's keyword tables), at points from 1E-4000 up to where
// its result passes the largest number, each digit shown against mpmath and
// exact arithmetic: a function with no points in the checker's table fails
// by name.
TEST_F(TypedLinesAppTest, EveryFunctionShowsEveryDigitRightOverTheWholeRange) {
    std::string names;
    for (const std::string& name : programNames()) names += name + "\n";
    const std::string report = typedAndChecked(ZORVEX_WHOLE_RANGE_CHECKER, "sample", names);
    std::cout << report;
    EXPECT_EQ(report.find("a function with no cases"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
    EXPECT_NE(report.find("checked " + std::to_string(casesTyped()) + " disagreed 0"), std::string::npos)
        << report;
}

}  // namespace
