// The equation solver as a desktop user meets it: coefficients typed on the
// computer's keyboard one key event a character, Return for "=", the
// equation picture read as the dump shows it (its LaTeX value), and the
// polynomial and the system's rows kept across a restart. Expected roots
// come from Python's mpmath at 60 digits, rounded to the places the page
// shows (see each case), or are worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "equation/equation_solver_controller.h"
#include "equation_solver_driver.h"
#include "foundation/file_system.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "language_round_trip.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"
#include "source_tree.h"
#include "ui/label.h"
#include "ui/pasteboard.h"

using namespace KeyCode;

namespace {

TEST_F(EquationSolverAppTest, TypedSignsAndLongCoefficientsAreTakenWhole) {
    start();
    // x^2 - 3x + 2 = (x - 1)(x - 2): the roots 1 and 2, by hand.
    solve("1 -3 2");
    EXPECT_NE(shownEquation().find("X_1=1=1"), std::string::npos) << shownEquation();
    EXPECT_NE(shownEquation().find("X_2=2=2"), std::string::npos) << shownEquation();
    // A typed "+" adds nothing: the same equation.
    solve("+1 -3 +2");
    EXPECT_NE(shownEquation().find("X_2=2=2"), std::string::npos) << shownEquation();
    // Coefficients longer than five characters are kept whole.
    host->pressKey(ui::Key::Escape);
    typeKeys("-0.003 123456 1.5/2.5");
    EXPECT_EQ(shownInput(), "-0.003 123456 1.5/2.5");
    // -1/-2 is a half: x/2 + 1 = 0 at x = -2, by hand.
    solve("-1/-2 1");
    EXPECT_NE(shownEquation().find("X=-2=-2"), std::string::npos) << shownEquation();
    EXPECT_EQ(shownEquation().find("Invalid"), std::string::npos) << shownEquation();
}

// The page's roots are the engine's decimals; an exact form is shown only
// when it is the root exactly; never "-0".
TEST_F(EquationSolverAppTest, QuadraticRootsAreRightToTheDigitsShown) {
    start();
    struct Case {
        const char* coefficients;
        const char* low;   // mpmath, rounded to the places shown
        const char* high;
        const char* exactHigh;  // worked by hand, or empty: none shown
    };
    const Case cases[] = {
        // 1000·(0.001x² + 999x + 0.001) = x² + 999000x + 1: the roots are
        // -499500 ± √(499500² - 1) = -499500 ± √249500249999.
        {"0.001 999 0.001", "-998999.999998999", "-0.000001001001001", "\\sqrt{249500249999}"},
        // f(0) = 0.001: no root is zero. x² + 99999000x + 1: D = 99999000² - 4
        // = 4·121·20660743803719, so the roots are -49999500 ± 11√20660743803719.
        {"0.001 99999 0.001", "-99999000", "-0.000000010000100001", "11\\sqrt{20660743803719}"},
        // D = 99999² - 4 = 9999799997 = 19²·27700277.
        {"1 99999 1", "-99998.9999899999", "-0.000010000100002", "19\\sqrt{27700277}"},
        // Fractions: 9·(x² - x/3 - 1/9) = 9x² - 3x - 1, D = 9 + 36 = 45 = 3²·5,
        // so the roots are (3 ± 3√5)/18 = (1 ± √5)/6.
        {"1 -1/3 -1/9", "-0.206011329583", "0.539344662917", "\\sqrt{5}"},
        {"1 0 -2", "-1.414213562373", "1.414213562373", "\\sqrt{2}"},
        // X_1 = -650.63064097333952718...: a double printed to fifteen
        // digits gives ...339, the root's own digits round to ...340.
        {"0.0000646 0.042 -0.02", "-650.63064097334", "0.47584221173", "\\sqrt{1105730}"},
        // D = 2.62² - 4·26.2·0.0655 = 6.8644 - 6.8644 = 0: the double root
        // -2.62/52.4 = -1/20, not "Cannot be solved!".
        {"-26.2 -2.62 -0.0655", "-0.05", "-0.05", "\\frac{1}{20}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coefficients);
        solve(c.coefficients);
        const std::string shown = shownEquation();
        EXPECT_NE(shown.find(std::string("=") + c.low + "\\\\"), std::string::npos) << shown;
        const std::string highEnd = std::string("=") + c.high;
        EXPECT_EQ(shown.compare(shown.size() - highEnd.size(), highEnd.size(), highEnd), 0) << shown;
        EXPECT_EQ(shown.find("-0="), std::string::npos) << shown;
        EXPECT_EQ(shown.find("=-0\\"), std::string::npos) << shown;
        const size_t second = shown.find("X_2=");
        ASSERT_NE(second, std::string::npos) << shown;
        if (*c.exactHigh) {
            EXPECT_NE(shown.find(c.exactHigh, second), std::string::npos) << shown;
        } else {
            // X_2 = decimal, nothing between.
            EXPECT_EQ(shown.substr(second), "X_2" + highEnd) << shown;
        }
    }
}


// Mended: a quadratic without a real root said "Cannot be solved!" while
// x^4 + 1 and (x^2 + 1)^2 showed their complex roots on the same page: the
// page told the user x^2 + 1 has no roots. It shows the complex pair as the
// other degrees do. By hand: x^2 + 1 has +-i, x^2 + 2x + 5 has -1 +- 2i;
// -65x^2 - 63x - 19.152 has -63/130 +- sqrt(25263/25)/130 i, mpmath at 50
// digits -0.48461538461538461538... +- 0.24452828638060809506... i, twelve
// significant digits shown.
TEST_F(EquationSolverAppTest, AQuadraticWithoutARealRootShowsItsComplexPair) {
    start();
    struct Case {
        const char* coefficients;
        std::vector<std::string> lines;  // after the equation
    };
    const Case cases[] = {
        {"1 0 1", {"X_1=-i", "X_2=i"}},
        {"1 2 5", {"X_1=-1-2i", "X_2=-1+2i"}},
        {"-65 -63 -19.152",
         {"X_1=-0.484615384615-0.244528286381i", "X_2=-0.484615384615+0.244528286381i"}},
        // (x^2 + 1)^2, as before: each pair as often as it divides.
        {"1 0 2 0 1", {"X_1=-i", "X_2=i", "X_3=-i", "X_4=i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coefficients);
        solve(c.coefficients);
        const std::string shown = shownEquation();
        EXPECT_EQ(rootLines(shown), c.lines) << shown;
        EXPECT_EQ(shown.find("Cannot"), std::string::npos) << shown;
    }
}

// A class of equations rather than a few: random quadratics with decimal
// coefficients of every size and sign (near-double roots, tiny a, huge b, a
// root at zero, double roots whose discriminant is zero only up to the
// binary rounding of their decimals, complex roots shown as their pair),
// made by quadratic_roots_check.py from a fixed seed, typed in
// one key event a character, and what the page shows handed back to the same
// script, which works the roots in mpmath at 120 digits and compares them to
// the digits shown, the exact form too where one is shown.
TEST_F(EquationSolverAppTest, RandomDecimalQuadraticsAreRightToTheDigitsShown) {
    const std::string script =
        std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_QUADRATIC_CHECKER);
    std::istringstream made(CheckerOutput(script + " generate 20261213 42"));
    std::vector<std::string> equations;
    for (std::string line; std::getline(made, line);)
        if (!line.empty()) equations.push_back(line);
    ASSERT_EQ(equations.size(), 42u) << made.str();
    start();
    foundation::TemporaryFolder folder("zorvex-quadratics");
    const std::string shownFile = folder.str() + "/shown.txt";
    {
        std::ofstream out(shownFile);
        for (const std::string& coefficients : equations) {
            solve(coefficients);
            out << coefficients << '\t' << shownEquation() << '\n';
        }
    }
    const std::string report = CheckerOutput(script + " check < " + shownFile);
    std::cout << report;
    EXPECT_NE(report.find("checked 42 disagreed 0"), std::string::npos) << report;
    // Two roots, a double root and complex roots each had cases.
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

// Roots of every degree are the polynomial's own to every digit shown, and
// every real root shows: the page printed linear, cubic and quartic roots
// from doubles. Expected decimals: sympy's exact real roots valued by mpmath
// at 90 digits and rounded to the places shown (fifteen significant digits
// from 100 on, twelve places, twelve significant digits below 1); the
// whole-number cases also by hand.
TEST_F(EquationSolverAppTest, RootsOfEveryDegreeAreRightToTheDigitsShown) {
    start();
    const std::string n80 = "1" + std::string(80, '0');  // 10^80
    struct Case {
        std::string coefficients;
        std::vector<std::string> lines;  // after the equation
    };
    const Case cases[] = {
        // 123456789012345678 / 1 by hand (a double has ...680).
        {"1 -123456789012345678", {"X=123456789012345678"}},
        // 3 * 411522630041152263 = 1234567890123456789 (a double: ...256).
        {"3 -1234567890123456789", {"X=411522630041152263"}},
        // x^2 (x - 1234567890123.45678): fifteen digits of the root.
        {"1 -1234567890123.45678 0 0", {"X_1=0", "X_2=0", "X_3=1234567890123.46"}},
        // x^3 = 1.5625e-32 = (2.5e-11)^3: no longer shown as 0.
        {"1 0 0 -0.000000000000000000000000000000015625",
         {"X_1=0.000000000025", "X_2=-0.0000000000125-0.0000000000216506350946i",
          "X_3=-0.0000000000125+0.0000000000216506350946i"}},
        {"1 -0.00000000003 0 0", {"X_1=0", "X_2=0", "X_3=0.00000000003"}},
        // (x - 10^20)(x^2 - 1): all three, not only -1.
        {"1 -100000000000000000000 -1 100000000000000000000", {"X_1=-1", "X_2=1", "X_3=100000000000000000000"}},
        // (x - 10^80)(x^2 - 1): a cubic always has a real root.
        {"1 -" + n80 + " -1 " + n80, {"X_1=-1", "X_2=1", "X_3=" + n80}},
        // x^4 + N (x + 1)(x^2 + 1), N = 10^80: roots near -10^80 and -1
        // (p(-1) = 1), not -5.77, and near ±i, 2.5e-81 right of the axis
        // (mpmath.polyroots at 250 digits). The cubics below have ±i too.
        {"1 " + n80 + " " + n80 + " " + n80 + " " + n80,
         {"X_1=-" + std::string(80, '9'), "X_2=-1", "X_3=0." + std::string(80, '0') + "25-i",
          "X_4=0." + std::string(80, '0') + "25+i"}},
        // (x - r)(x^2 + 1) with r = 1.0000000000005 exactly on the half of
        // the twelfth place: rounded away from zero, by hand, either sign.
        {"1 -1.0000000000005 1 -1.0000000000005", {"X_1=1.000000000001", "X_2=-i", "X_3=i"}},
        {"1 1.0000000000005 1 1.0000000000005", {"X_1=-1.000000000001", "X_2=-i", "X_3=i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coefficients);
        solve(c.coefficients);
        const std::string shown = shownEquation();
        EXPECT_EQ(rootLines(shown), c.lines) << shown;
    }
    // The equation as typed: 1.0000000000000001 is no 1, though its double
    // is, so its factor stays in the picture.
    solve("1.0000000000000001 0 -1");
    EXPECT_EQ(shownEquation().rfind("{1.0000000000000001X}^{2}-1=0\\\\", 0), 0u) << shownEquation();
}

// A system's fraction is shown only when it is the value itself, its decimal
// agrees with it, and the rows show the coefficients as typed. Expected
// values: sympy's exact rational solution, its decimals rounded as the page
// shows them (twelve significant digits below 1).
TEST_F(EquationSolverAppTest, SystemFractionsAreExactAndTheirDecimalsAgree) {
    start();
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::string> results;
    };
    const Case cases[] = {
        // x = 10^-7 exactly, not "1/10000000 = 0"; y = 1.
        {{"1 0 0.0000001", "0 1 1"}, {"X_1=\\frac{1}{10000000}=0.0000001", "X_2=1=1"}},
        // 3x = 0.333333333333 gives x = 0.111111111111, not 1/9.
        {{"3 0.333333333333", "1 1 1"},
         {"X_1=\\frac{111111111111}{1000000000000}=0.111111111111",
          "X_2=\\frac{888888888889}{1000000000000}=0.888888888889"}},
        // y (1.0000000000000001 - 1) = 1, so y = 10^16 and x = 2 - 10^16,
        // by hand: one solution, not "Cannot be solved!". Both too long for
        // a readable fraction.
        {{"1 1 2", "1 1.0000000000000001 3"}, {"X_1=-9999999999999998", "X_2=10000000000000000"}},
        {{"-83.97 -10.51 93.89 -25.74", "-65.17 71.17 -55.27 -12.88", "-19.77 -31.03 -80.21 38.59"},
         {"X_1=\\frac{502204629}{123598120088}=0.00406320604749",
          "X_2=-\\frac{52431893767}{123598120088}=-0.424212712375",
          "X_3=-\\frac{9826138811}{30899530022}=-0.318002856484"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front());
        solveSystem(c.rows);
        EXPECT_EQ(shownResults(), c.results);
    }
    // The second row as typed: 1.0000000000000001 is no 1, though its
    // double is.
    ASSERT_EQ(page().rowPictures().size(), 3u);
    solveSystem({"1 1 2", "1 1.0000000000000001 3", "0 0 1 1"});
    EXPECT_EQ(page().rowPictures()[1]->accessibilityValue(), "X_1+1.0000000000000001X_2=3");
}

// The class of equations the solver takes, not a few: random polynomials of
// degrees 1 to 4 (integer, decimal and fraction coefficients, roots from
// 1e-30 to 1e30 spread and clustered, exact double roots, roots at zero,
// complex roots) and random systems of 1 to 10 unknowns, made by
// solver_roots_check.py from a fixed seed, typed in one key event a
// character, and what the page shows handed back to the same script, which
// works the true values exactly (sympy, mpmath) and compares every digit
// shown; it also counts the cases of each branch, so a branch the generator
// stopped reaching shows as EMPTY.
TEST_F(EquationSolverAppTest, RandomPolynomialsOfEveryDegreeAreRightToTheDigitsShown) {
    start();
    const std::string report = typedAndChecked(SolverClass::Polynomials, 20261213, 60);
    std::cout << report;  // the branch counts
    EXPECT_NE(report.find("checked 60 disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

TEST_F(EquationSolverAppTest, RandomSystemsAreRightToTheDigitsShown) {
    start();
    const std::string report = typedAndChecked(SolverClass::Systems, 20261213, 14);
    std::cout << report;
    EXPECT_NE(report.find("checked 14 disagreed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

TEST_F(EquationSolverAppTest, PolynomialAndRowsComeBackAfterARestart) {
    start();
    host->pressKey(ui::Key::Escape);
    typeKeys("2 -3 1");
    restart();
    EXPECT_EQ(shownInput(), "2 -3 1");
    // The system: two rows, the second in the editor.
    tapKeyCode(page().keyboard(), KeySelectEquation);
    ASSERT_EQ(page().input().equationType(), 1);
    typeKeys("1 1 3");
    // The add button sits beside the row being typed, not over its end.
    const ui::Rect row = page().editor()->convertRect(page().editor()->bounds(), nullptr);
    const ui::Rect add = page().addButton()->convertRect(page().addButton()->bounds(), nullptr);
    EXPECT_LE(row.maxX(), add.x());
    host->tap(page().addButton());
    host->advance(0.2);
    typeKeys("1 -1 1");
    restart();
    EXPECT_EQ(page().input().equationType(), 1);
    EXPECT_EQ(page().input().rows(), (std::vector<std::string>{"1 1 3", "1 -1 1"}));
    EXPECT_EQ(shownInput(), "1 -1 1");
    // x + y = 3, x - y = 1: x = 2, y = 1, by hand.
    host->pressKey(ui::Key::Return);
    host->advance(0.2);
    const std::vector<std::string> results = page().input().results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], "X_1=2=2");
    EXPECT_EQ(results[1], "X_2=1=1");
    // Back to the polynomial: still there.
    tapKeyCode(page().keyboard(), KeySelectEquation);
    EXPECT_EQ(shownInput(), "2 -3 1");
}

// Mended: the German hint for a typed "e" shrank to 7 points on one line,
// and its example wrote a thousandth with a decimal comma in the USA
// format. The hint reads in two lines at 11 points or more, its example in
// the number format's own mark (worked by hand: a thousandth is 0.001).
TEST_F(EquationSolverAppTest, TheExponentHintReadsWholeWithTheFormatsDecimalMark) {
    chooseLanguageBeforeLaunch("German");
    bool first = true;
    for (const auto& [mode, example] : {std::pair{1, "0.001"}, std::pair{0, "0,001"}}) {
        SCOPED_TRACE(mode);
        if (!first) {
            host->terminate();
            delegate.reset();
            host.reset();
            ui::Application::shared().reset();
        }
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, mode);
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        if (first) {
            start();
        } else {
            launch();
            showPage();
        }
        first = false;
        host->pressKey(ui::Key::Escape);
        typeKeys("1e");
        host->snapshot();
        const ui::Label& hint = *page().helpLabel();
        EXPECT_NE(hint.text().find(std::string("(") + example + " statt 1e-3)"), std::string::npos) << hint.text();
        EXPECT_GE(hint.displayLayout().font.size, 11) << hint.text();
        EXPECT_EQ(hint.displayLayout().block.lines.size(), 2u) << hint.text();
    }
}

// A solved system copies its unknowns as shown, one a line, with the
// number format's mark: x + y = 3 and x - y = 1 give x = 2 and y = 1 by
// hand; 2x = 1 and y = 3 give 0.5 and 3. A row changed after the solve
// hides the results, and the line is copied again.
TEST_F(EquationSolverAppTest, ASolvedSystemCopiesItsUnknowns) {
    start();
    const auto copied = [this] {
        host->pressKey(ui::Key::Copy, ui::kModControl);
        host->advance(0.1);
        return ui::Pasteboard::general().string().value_or("");
    };
    solveSystem({"1 1 3", "1 -1 1"});
    ASSERT_EQ(shownResults().size(), 2u);
    EXPECT_EQ(copied(), "2\n1");
    solveSystem({"2 0 1", "0 1 3"});
    ASSERT_EQ(shownResults().size(), 2u);
    EXPECT_EQ(copied(), "0.5\n3");
    typeKeys("0");
    EXPECT_TRUE(shownResults().empty());
    EXPECT_EQ(copied(), "0 1 30");
}

}  // namespace

// Cubics and quartics show every root, the ones off the real axis too, each
// as "re+imi" with both parts to the digits shown: x³ - 1 showed only
// X₁ = 1 and x⁴ + 1 "Cannot be solved!". Expected values by hand (-1/2 ±
// (√3/2) i, ±√2/2 ± (√2/2) i, ±i) and from mpmath.polyroots at 60 digits
// (2x³ + 3x² + 4x + 5: -1.37113433130736319, -0.0644328343463184045 ±
// 1.34876101196125369 i; x⁴ + 2x³ + 3x² + 4x + 5: -1.28781547955764799 ±
// 0.857896758328490286 i, 0.287815479557647989 ± 1.41609308017190794 i),
// rounded to twelve places, twelve significant digits below 1.
TEST_F(EquationSolverAppTest, CubicsAndQuarticsShowTheirRootsOffTheRealAxis) {
    start();
    struct Case {
        std::string coefficients;
        std::vector<std::string> lines;  // after the equation
    };
    const Case cases[] = {
        {"1 0 0 -1", {"X_1=1", "X_2=-0.5-0.866025403784i", "X_3=-0.5+0.866025403784i"}},
        {"1 0 0 0 1",
         {"X_1=-0.707106781187-0.707106781187i", "X_2=-0.707106781187+0.707106781187i",
          "X_3=0.707106781187-0.707106781187i", "X_4=0.707106781187+0.707106781187i"}},
        {"1 0 1 0", {"X_1=0", "X_2=-i", "X_3=i"}},
        {"1 0 2 0 1", {"X_1=-i", "X_2=i", "X_3=-i", "X_4=i"}},
        {"2 3 4 5",
         {"X_1=-1.371134331307", "X_2=-0.0644328343463-1.348761011961i",
          "X_3=-0.0644328343463+1.348761011961i"}},
        {"1 2 3 4 5",
         {"X_1=-1.287815479558-0.857896758328i", "X_2=-1.287815479558+0.857896758328i",
          "X_3=0.287815479558-1.416093080172i", "X_4=0.287815479558+1.416093080172i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coefficients);
        solve(c.coefficients);
        const std::string shown = shownEquation();
        EXPECT_EQ(rootLines(shown), c.lines) << shown;
    }
}

// Mended: after a switch to German on the settings page, the picture buttons
// beside the line kept their English names ("Add row", "Show graph") until
// the page was built again. The names are read as the dump gives them, in
// the polynomial (graph button) and the system (add button) mode; the
// German words are the language pack's.
TEST_F(EquationSolverAppTest, ThePictureButtonsTakeTheNewLanguagesNamesAtOnce) {
    start();
    // The names of the buttons the dump lists as shown.
    const auto buttonNames = [this] {
        std::istringstream lines(language_round_trip::shownPart(dumpText()));
        std::vector<std::string> names;
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find_first_not_of(' ');
            if (at == std::string::npos || line.compare(at, 12, "ui::Button (") != 0) continue;
            const size_t quote = line.find('"');
            if (quote == std::string::npos) continue;
            names.push_back(UnquotedDumpText(line.substr(quote, line.find(" = \"") - quote)));
        }
        return names;
    };
    const auto shows = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    ASSERT_TRUE(shows(buttonNames(), "Show graph"));

    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    if (HasFatalFailure()) return;
    ASSERT_EQ(CurrentModuleId, kModuleEquationSolver);
    const std::vector<std::string> polynomial = buttonNames();
    EXPECT_TRUE(shows(polynomial, "Graph zeigen"));
    EXPECT_FALSE(shows(polynomial, "Show graph"));

    tapKeyCode(page().keyboard(), KeySelectEquation);
    ASSERT_EQ(page().input().equationType(), 1);
    const std::vector<std::string> system = buttonNames();
    EXPECT_TRUE(shows(system, "Zeile hinzufügen"));
    EXPECT_FALSE(shows(system, "Add row"));
}

// Mended: after a switch from English to German on the settings page, the
// hint below the equation read "Koeffizienten, höchste Potenz zuerst, ..."
// where a fresh German start shows "Koeffizienten eines Polynoms eingeben
// ...": the switch put up another hint. The oracle is the application
// itself started afresh in German on the same page.
TEST_F(EquationSolverAppTest, TheHintAfterASwitchToGermanIsAFreshGermanStarts) {
    start();
    ASSERT_FALSE(page().helpLabel()->text().empty());
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    if (HasFatalFailure()) return;
    ASSERT_EQ(CurrentModuleId, kModuleEquationSolver);
    host->snapshot();
    const std::string switched = page().helpLabel()->text();
    restart();  // German is kept: a fresh start in German
    host->snapshot();
    const std::string fresh = page().helpLabel()->text();
    ASSERT_NE(fresh.find("Koeffizienten"), std::string::npos) << fresh;
    EXPECT_EQ(switched, fresh);
}
