// Key sequences on the calculator pages in standard and RPN input, typed as
// the window delivers keys (one key event a character) and with the pad's
// keys tapped where no typed key exists, read from what the display shows.
// Every expected value is worked by hand in the case's comment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "base_bits_driver.h"
#include "checker_run.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "key_sequences_driver.h"
#include "modules/module_controllers.h"
#include "number_entry_fixture.h"
#include "source_tree.h"

using value_round_trip::kModes;
using value_round_trip::NumberEntryAppTest;
using value_round_trip::sameValue;
using value_round_trip::shownValue;

namespace {

struct Sequence {
    const char* name;
    std::vector<std::string> steps;
    const char* shown;  // the display's number, as the page writes it
};

class KeySequencesAppTest : public NumberEntryAppTest {
protected:
    // Each sequence from a cleared display (AC), then what `shown` reads.
    void expectSequences(const std::vector<Sequence>& cases, const std::function<std::string()>& shown) {
        for (const Sequence& c : cases) {
            SCOPED_TRACE(c.name);
            host->pressKey(ui::Key::Escape);
            host->advance(0.1);
            run(c.steps);
            EXPECT_EQ(shown(), c.shown);
        }
    }
    // "type TEXT" (one key event a character, "\n" the Return key) or
    // "tap LABEL" (the pad's key with that accessibility label).
    void run(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step.starts_with("tap ")) {
                // The pads' keys are found by their spoken labels, as the tour finds them.
                ASSERT_TRUE(AppTest::tapLabelled(step.substr(4))) << step << "\n" << dump();
            } else {
                ASSERT_TRUE(step.starts_with("type ")) << step;
                typeKeys(step.substr(5));
            }
        }
    }
    // The number shown as a value (USA marks).
    double shownNumber(const std::string& text) { return shownValue(text, kModes[1]); }
    // A line of the key-sequence run on another page whose cases the
    // calculator pages' driver types (statistics, finance): `count` cases of
    // `checker`, typed key by key, each agreeing with it.
    void expectLineAgrees(const std::string& checker, const std::string& page, int count) {
        startIn(1);
        foundation::TemporaryFolder folder("zorvex-key-sequences");
        KeySequenceDriver driver(*host, pager());
        std::vector<KeySequenceCase> cases;
        ASSERT_NO_FATAL_FAILURE(generateCases(checker, page, count, folder, ParseKeySequenceCases, cases));
        expectCasesAgree<KeySequenceCase>(checker, folder, cases,
                                          [&](const KeySequenceCase& c) { return driver.shown(c); });
    }
    // The checker's `count` cases for the page, drawn from the labels of its
    // pad keys as the dump names them (written to `folder`). ZORVEX_KEY_SEQUENCES names a file of the
    // generator's lines to run instead (a disagreement of the long run, cut
    // down by hand).
    template <typename Case>
    void generateCases(const std::string& checker, const std::string& page, int count,
                       const foundation::TemporaryFolder& folder, std::vector<Case> (*parse)(const std::string&),
                       std::vector<Case>& cases) {
        const std::string labelsFile = folder.str() + "/labels.txt";
        KeySequenceDriver(*host, pager()).writePadLabels(page, labelsFile);
        const char* own = std::getenv("ZORVEX_KEY_SEQUENCES");
        const std::string generated =
            CheckerOutput(own ? std::string("cat ") + own
                              : "/usr/bin/python3 " + checker + " generate 20261214 " + std::to_string(count) + " " +
                                    labelsFile);
        cases = parse(generated);
        if (own == nullptr) {
            ASSERT_EQ(cases.size(), static_cast<size_t>(count)) << generated;
        }
    }
    // What the display shows after each case (read by `shown`) handed back
    // to the checker, whose report must find every case agreeing and every
    // branch reached.
    template <typename Case>
    void expectCasesAgree(const std::string& checker, const foundation::TemporaryFolder& folder,
                          const std::vector<Case>& cases, const std::function<std::string(const Case&)>& shown) {
        const std::string shownFile = folder.str() + "/shown.txt";
        std::ofstream out(shownFile);
        for (const Case& c : cases) {
            const std::string text = shown(c);
            ASSERT_NE(text.rfind('(', 0), 0u) << c.line << ": " << text;
            out << c.line << '\t' << text << '\n';
        }
        out.close();
        const std::string report = CheckerOutput("/usr/bin/python3 " + checker + " check < " + shownFile);
        RecordProperty("checker", report);
        if (std::getenv("ZORVEX_SHOW_CASES")) std::cout << CheckerOutput("cat " + shownFile) << report;
        EXPECT_NE(report.find("checked " + std::to_string(cases.size()) + " disagreed 0"), std::string::npos)
            << report;
        EXPECT_EQ(report.find(" EMPTY"), std::string::npos) << report;
    }
    // The RPN stack's rows, the top last.
    std::vector<std::string> rpnRows() {
        std::vector<std::string> rows;
        const std::string all = rpnStack();
        size_t start = 0;
        while (start < all.size()) {
            const size_t end = all.find('\n', start);
            rows.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return rows;
    }
};

}  // namespace

// Fault: a number with an exponent typed as the second operand went on top
// of its own mantissa, and the pending operation took the mantissa: 2 + 3e2
// gave 303. 2 + 300 = 302; 100 + 100 = 200; 5 - 2 = 3; 4 x 0.25 = 1;
// 10 / 20 = 0.5; (2 + 300) x 2 = 604; 2 + 0.03 = 2.03; 2 x 3e5 = 600,000.
TEST_F(KeySequencesAppTest, AnExponentTypedAsTheSecondOperandIsThatOperand) {
    startIn(1);
    open(kModuleBasic);  // standard input
    const std::vector<Sequence> basic = {
        {"2+3e2", {"type 2+3e2\n"}, "302"},       {"1e2+1e2", {"type 1e2+1e2\n"}, "200"},
        {"5-2e0", {"type 5-2e0\n"}, "3"},         {"4*2.5e-1", {"type 4*2.5e-1\n"}, "1"},
        {"10/2e1", {"type 10/2e1\n"}, "0.5"},     {"(2+3e2)*2", {"type (2+3e2)*2\n"}, "604"},
        {"2+3E2", {"type 2+3E2\n"}, "302"},       {"2+3e-2", {"type 2+3e-2\n"}, "2.03"},
    };
    expectSequences(basic, [this] { return standardNumber(); });
    open(kModuleScientific);
    pickInputMode("STR", "STD - Standard");
    expectSequences({{"2*3e5", {"type 2*3e5\n"}, "600,000"}, {"3e5*2", {"type 3e5*2\n"}, "600,000"}},
                    [this] { return standardNumber(); });
}

// Fault: a number typed past the largest the calculator holds went on as
// that largest number, unseen: 1e4900 = showed 1.0274721729209617207E4855,
// 2 + 1e4900 = showed 2. The largest is 2^16128 (by hand, log10(2^16128) =
// 4855.0118), so 1E4900 and 1E9000 are past it and 1E4855 is not. The key
// that ends such a number ends the calculation on "Overflow error", as a
// calculation that overflows on "=" does, and the next number starts a new
// one: 3 + 4 = 7; 5 = is 5.
TEST_F(KeySequencesAppTest, ANumberTypedPastTheLargestEndsOnOverflow) {
    startIn(1);
    open(kModuleBasic);  // standard input
    const std::vector<Sequence> cases = {
        {"1e4900=", {"type 1e4900\n"}, "Overflow error"},
        {"2+1e4900=", {"type 2+1e4900\n"}, "Overflow error"},
        {"1e9000+", {"type 1e9000+"}, "Overflow error"},
        {"2*1e4900*", {"type 2*1e4900*"}, "Overflow error"},
        {"2+1e4900= 3+4=", {"type 2+1e4900\n", "type 3+4\n"}, "7"},
        {"1e4900+ 5=", {"type 1e4900+", "type 5\n"}, "5"},
        {"1e4855=", {"type 1e4855\n"}, "1E4855"},
    };
    expectSequences(cases, [this] { return standardNumber(); });
    open(kModuleScientific);
    pickInputMode("STR", "STD - Standard");
    expectSequences({{"2+1e4900=", {"type 2+1e4900\n"}, "Overflow error"},
                     {"2+1e4855=", {"type 2+1e4855\n"}, "1E4855"}},
                    [this] { return standardNumber(); });
}

// Fault: after an error the failed operation stayed pending, unseen: after
// 1 / 0 = the keys 2 + 2 = gave 2.5 (the 2 was typed over the 0 and "+"
// worked out 1 / 2). The error ends the calculation; the next number starts
// a new one: 2 + 2 = 4; after 7 / 0 = the 3 alone is 3; 10 + 1 = 11.
TEST_F(KeySequencesAppTest, AfterAnErrorTheNextNumberStartsANewCalculation) {
    startIn(1);
    open(kModuleBasic);
    const std::vector<Sequence> cases = {
        {"1/0=", {"type 1/0\n"}, "Division error"},
        {"1/0= 2+2=", {"type 1/0\n", "type 2+2\n"}, "4"},
        {"7/0= 3=", {"type 7/0\n", "type 3\n"}, "3"},
        {"5*4/0= 10+1=", {"type 5*4/0\n", "type 10+1\n"}, "11"},
        {"1/0= 2 shown", {"type 1/0\n", "type 2"}, "2"},
        {"1/0= 2+", {"type 1/0\n", "type 2+"}, "2"},
        {"9/0= ==", {"type 9/0\n", "type 6\n\n"}, "6"},
    };
    expectSequences(cases, [this] { return standardNumber(); });
}

// Fault: (−) right after a calculation that failed did nothing, though the
// next number starts a new calculation and (−) is its sign: 7 / 0 + (−) 3 =
// gave 3. By hand: the failure ends 7 / 0; -3 = is -3; -0.5 + 1 = 0.5.
TEST_F(KeySequencesAppTest, ASignAfterAFailedCalculationIsTheNextNumbersSign) {
    startIn(1);
    open(kModuleBasic);
    const std::string minus = "tap (\u2212)";
    const std::vector<Sequence> cases = {
        {"7/0+ (-)3=", {"type 7/0+", minus, "type 3\n"}, "-3"},
        {"7/0= (-).5+1=", {"type 7/0\n", minus, "type .5+1\n"}, "0.5"},
    };
    expectSequences(cases, [this] { return standardNumber(); });
}

// Fault: x², 1/x and 10ˣ were sent to the engine as a power or a division
// pending like any other, so "=" after them applied them again (3 x² = gave
// 81), 1/x under a pending x or / took the pending operation (2 x 5 1/x
// showed 0.4), a power under xʸ worked out the xʸ first, and a digit after
// them went on top of their result. A one-operand key works on the number
// shown only, and "=" repeats only the last binary operation.
// By hand: 3² = 9; 1/4 = 0.25; 2 x 1/5 = 0.4; 8 / (1/4) = 32;
// 2 + 4 = 6 (the 4 takes the place of 3²); 200 (the same for 2e2);
// -(3²) = -9; 2 + 3 = 5, 5² = 25, and "=" repeats + 3: 28; 2 + 3 = = is 8;
// 10^4 = 10,000; 2^(3²) = 512; 2 + 2² = 6 (the key right after "+" works on
// the number shown); 2 + 3 √ 4 = 6.
TEST_F(KeySequencesAppTest, OneOperandKeysWorkOnTheNumberShownOnly) {
    startIn(1);
    open(kModuleBasic);
    const std::vector<Sequence> basic = {
        {"3 x² =", {"type 3", "tap x\u00B2", "type \n"}, "9"},
        {"4 1/x =", {"type 4", "tap 1/x", "type \n"}, "0.25"},
        {"2x5 1/x", {"type 2*5", "tap 1/x"}, "0.2"},
        {"2x5 1/x =", {"type 2*5", "tap 1/x", "type \n"}, "0.4"},
        {"8/4 1/x =", {"type 8/4", "tap 1/x", "type \n"}, "32"},
        {"2+3 x² 4 =", {"type 2+3", "tap x\u00B2", "type 4\n"}, "6"},
        {"3 x² 2e2 =", {"type 3", "tap x\u00B2", "type 2e2\n"}, "200"},
        {"3 x² (-) =", {"type 3", "tap x\u00B2", "tap (\u2212)", "type \n"}, "-9"},
        {"2+3= x² = =", {"type 2+3\n", "tap x\u00B2", "type \n\n"}, "28"},
        {"2+3==", {"type 2+3\n\n"}, "8"},
        {"2+ x² =", {"type 2+", "tap x\u00B2", "type \n"}, "6"},
        {"2+3 x² .5 =", {"type 2+3", "tap x\u00B2", "type .5\n"}, "2.5"},
    };
    expectSequences(basic, [this] { return standardNumber(); });
    open(kModuleScientific);
    pickInputMode("STR", "STD - Standard");
    const std::vector<Sequence> scientific = {
        {"4 10ˣ =", {"type 4", "tap 10\u02E3", "type \n"}, "10,000"},
        {"2 xʸ 3 x² =", {"type 2^3", "tap x\u00B2", "type \n"}, "512"},
        {"2+3 √ 4 =", {"type 2+3", "tap 2nd", "tap \u221A", "tap 2nd", "type 4\n"}, "6"},
    };
    expectSequences(scientific, [this] { return standardNumber(); });
}

// Fault: the pad's nCr and nPr refused k = 0 and k = n ("Invalid
// parameters") while ncr() and npr() typed on the expression line take them,
// and took 5.5 nCr 2 as 5 nCr 2 = 10 where ncr(5.5;2) says its type is
// wrong. The keys follow the functions' rule: whole n and k with
// n >= k >= 0. By hand: C(5,0) = C(5,5) = C(0,0) = 1, P(5,0) = P(0,0) = 1,
// P(5,5) = 5! = 120, C(7,3) = 35, C(25,25) = 1, P(12,12) = 479,001,600; k > n
// is refused as the function refuses it, and a fraction as its type.
TEST_F(KeySequencesAppTest, NcrAndNprKeysTakeTheEdgesTheirFunctionsTake) {
    startIn(1);
    open(kModuleScientific);
    pickInputMode("STR", "STD - Standard");
    const auto nCr = [](const char* n, const char* k) {
        return std::vector<std::string>{std::string("type ") + n, "tap nCr", std::string("type ") + k + "\n"};
    };
    const auto nPr = [](const char* n, const char* k) {
        return std::vector<std::string>{std::string("type ") + n, "tap 2nd", "tap nPr", std::string("type ") + k + "\n"};
    };
    const std::vector<Sequence> keys = {
        {"5 nCr 0", nCr("5", "0"), "1"},          {"5 nCr 5", nCr("5", "5"), "1"},
        {"0 nCr 0", nCr("0", "0"), "1"},          {"7 nCr 3", nCr("7", "3"), "35"},
        {"25 nCr 25", nCr("25", "25"), "1"},      {"5 nPr 0", nPr("5", "0"), "1"},
        {"5 nPr 5", nPr("5", "5"), "120"},        {"0 nPr 0", nPr("0", "0"), "1"},
        {"12 nPr 12", nPr("12", "12"), "479,001,600"}, {"2 nCr 5", nCr("2", "5"), "Invalid parameters"},
        {"5 nPr 6", nPr("5", "6"), "Invalid parameters"}, {"5.5 nCr 2", nCr("5.5", "2"), "Invalid type error"},
        {"5 nPr 2.5", nPr("5", "2.5"), "Invalid type error"},
    };
    expectSequences(keys, [this] { return standardNumber(); });
    // The functions on the expression line, as the keys now read them.
    pickInputMode("STD", "STR - String");
    const std::vector<Sequence> functions = {
        {"ncr(5;0)", {"type ncr(5;0)\n"}, "1"},      {"npr(5;5)", {"type npr(5;5)\n"}, "120"},
        {"ncr(2;5)", {"type ncr(2;5)\n"}, "Invalid parameters"},
        {"ncr(5.5;2)", {"type ncr(5.5;2)\n"}, "Invalid type error"},
    };
    expectSequences(functions, [this] { return result(); });
}

// Fault: a minus typed after "^" or "mod" on the expression line was a
// syntax error, though it is the sign of the operand that follows, as at the
// start of a bracket. By hand: 2^-2 = 1/4 = 0.25; 10^-400 = 1E-400; 7 mod -3
// = 7 - (-3)floor(7/-3) = 7 - (-3)(-3) = -2 (floored); 2 x -3 = -6; the power
// works left to right, so 2^-3^2 = (1/8)^2 = 0.015625; 2 x -3^2 = 2 x -(9) =
// -18 as -3^2 is -9 at the start; 2 - -3 = 5; 2^-(1+1) = 0.25.
TEST_F(KeySequencesAppTest, AMinusAfterAPowerOrModIsTheSignOfTheOperandAfterIt) {
    startIn(1);
    open(kModuleScientific);  // string input
    const std::vector<Sequence> cases = {
        {"2^-2", {"type 2^-2\n"}, "0.25"},
        {"10^-400", {"type 10^-400\n"}, "1E-400"},
        {"7 mod -3", {"type 7 mod -3\n"}, "-2"},
        {"2*-3", {"type 2*-3\n"}, "-6"},
        {"2^-3^2", {"type 2^-3^2\n"}, "0.015625"},
        {"2*-3^2", {"type 2*-3^2\n"}, "-18"},
        {"2--3", {"type 2--3\n"}, "5"},
        {"2^-(1+1)", {"type 2^-(1+1)\n"}, "0.25"},
        {"2^-", {"type 2^-\n"}, "Syntax error"},
    };
    expectSequences(cases, [this] { return result(); });
}

// Fault: a minus after an operator failed before a function written
// without brackets: 2*-lg 10 was a syntax error though 2*-lg(10) worked. The
// sign is the operand's, and a function without brackets takes the operand
// after its blank. By hand (degrees): 2 x -(lg 10) = -2; -(-(lg 10)) = 1;
// 2 + -(ln 1) = 2; 2 x -(sin 30) = -1; the powers go with the function's
// value, as after the other operators: 2 x -((sin 30)^2) = -0.5; after ^ the
// sign takes the one operand: (2^-(lg 100))^2 = (1/4)^2 = 0.0625.
TEST_F(KeySequencesAppTest, ASignAfterAnOperatorTakesAFunctionWithoutBrackets) {
    startIn(1);
    open(kModuleScientific);  // string input
    const std::vector<Sequence> cases = {
        {"2*-lg 10", {"type 2*-lg 10\n"}, "-2"},     {"--lg 10", {"type --lg 10\n"}, "1"},
        {"2+-ln 1", {"type 2+-ln 1\n"}, "2"},       {"2*-sin 30", {"type 2*-sin 30\n"}, "-1"},
        {"2*-sin 30^2", {"type 2*-sin 30^2\n"}, "-0.5"}, {"2^-lg 100^2", {"type 2^-lg 100^2\n"}, "0.0625"},
    };
    expectSequences(cases, [this] { return result(); });
}

// Fault: in RPN input π, Rand and MR threw away the number being typed: 4 π
// x gave π (and x was refused), 7 MR showed the memory alone, and the 1 of
// 5 ENTER 1 Rand was lost; π 2 x gave 2, the 2 taking π's place. A number
// typed is entered onto the stack before a key that enters a value, as
// ENTER would: 4π = 12.5663706143591729538505735331 (mpmath), 2π =
// 6.28318530717958647692528676656, 7 + 3 = 10 with 3 in the memory.
TEST_F(KeySequencesAppTest, RpnKeysThatEnterAValueKeepTheNumberTyped) {
    startIn(1);
    open(kModuleScientific);
    pickInputMode("STR", "RPN");
    host->pressKey(ui::Key::Escape);
    run({"type 4", "tap TRIG", "tap \u03C0", "tap ARITH", "type *"});
    ASSERT_EQ(rpnRows().size(), 1u) << rpnStack();
    EXPECT_TRUE(sameValue(shownNumber(rpnRows().back()), 12.566370614359172954)) << rpnStack();
    host->pressKey(ui::Key::Escape);
    run({"tap TRIG", "tap \u03C0", "tap ARITH", "type 2*"});
    ASSERT_EQ(rpnRows().size(), 1u) << rpnStack();
    EXPECT_TRUE(sameValue(shownNumber(rpnRows().back()), 6.283185307179586477)) << rpnStack();
    // 5 ENTER 1 Rand: 5 and 1 stay under the random number.
    host->pressKey(ui::Key::Escape);
    run({"type 5\n1", "tap Rand"});
    const std::vector<std::string> rows = rpnRows();
    ASSERT_EQ(rows.size(), 3u) << rpnStack();
    EXPECT_EQ(rows[0], "3: 5");
    EXPECT_EQ(rows[1], "2: 1");

    open(kModuleBasic);
    pickInputMode("STD", "RPN");
    host->pressKey(ui::Key::Escape);
    run({"tap MC", "type 3\n", "tap M+"});
    host->pressKey(ui::Key::Escape);
    run({"type 7", "tap MR", "type +"});
    EXPECT_EQ(rpnStack(), "1: 10");
}

// Fault: standard input kept only the number shown: after 45.5 + 1 and a
// quit or a crash, the page showed 1 and "=" gave 1. The pending sum is kept
// with the number: 45.5 + 1 = 46.5 after a quit, and after a kill, whose
// disk is what the page had written when the process ended (the home as it
// was then, copied before the quit). 2 x (3 + 4 = 2 x 7 = 14 with the bracket
// still open; 6 / = 6 / 6 = 1 (the operator was the last key).
TEST_F(KeySequencesAppTest, ThePendingSumOutlivesAQuitAndACrash) {
    struct Case {
        const char* typed;
        const char* shownBefore;
        const char* afterEquals;
    };
    const Case cases[] = {{"45.5+1", "1", "46.5"}, {"2*(3+4", "4", "14"}, {"6/", "6", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(killed ? "killed" : "quit");
            startOverInAnEmptyHome();
            startIn(1);
            open(kModuleBasic);  // standard input
            host->pressKey(ui::Key::Escape);
            typeKeys(c.typed);
            host->advance(1.0);
            foundation::finishBackgroundSaves();
            ASSERT_EQ(standardNumber(), c.shownBefore);
            restart(killed);
            open(kModuleBasic);
            EXPECT_EQ(standardNumber(), c.shownBefore);
            typeKeys("\n");
            EXPECT_EQ(standardNumber(), c.afterEquals);
        }
    }
    // A change of input mode keeps the number and drops what was pending,
    // as before: 45.5 + 1, STR and back, "=" shows 1.
    host->pressKey(ui::Key::Escape);
    typeKeys("45.5+1");
    pickInputMode("STD", "STR - String");
    pickInputMode("STR", "STD - Standard");
    typeKeys("\n");
    EXPECT_EQ(standardNumber(), "1");
}

// Fault: on the expression line a quit or a kill right after "=" changed the
// next result: 2 x 3 =, a restart, 5 = gave 70 (the line read 2×35), as the
// start forgot that the line showed a result. After "=" the next digit starts
// a new line, after a restart too, and the result stays in view across it.
// By hand: 2 x 3 = 6, then 5 = 5; 1 + 1 = 2, then 7 x 6 = 42; 9 - 4 = 5, then
// 2 + 2 = 4; on the basic page 8 / 2 = 4, then 3 = 3.
TEST_F(KeySequencesAppTest, AfterAResultARestartLeavesTheNextDigitStartingANewLine) {
    struct Case {
        int module;
        const char* before;
        const char* shownBefore;
        const char* after;
        const char* afterLine;
        const char* afterResult;
        bool killed;
    };
    const Case cases[] = {
        {kModuleScientific, "2*3", "6", "5", "5", "5", false},
        {kModuleScientific, "1+1", "2", "7*6", "7\u00D76", "42", true},
        {kModuleScientific, "9-4", "5", "2+2", "2+2", "4", false},
        {kModuleBasic, "8/2", "4", "3", "3", "3", true},
    };
    startIn(1);
    open(kModuleBasic);
    pickInputMode("STD", "STR - String");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.killed ? " killed" : " quit"));
        open(c.module);
        host->pressKey(ui::Key::Escape);
        typeKeys(std::string(c.before) + "\n");
        ASSERT_EQ(result(), c.shownBefore);
        host->advance(1.0);
        restart(c.killed);
        open(c.module);
        EXPECT_EQ(result(), c.shownBefore);
        typeKeys(c.after);
        EXPECT_EQ(expression(), c.afterLine);
        typeKeys("\n");
        EXPECT_EQ(result(), c.afterResult);
    }
    // Ans is the last result after a kill too: 2 x 3 = 6, AC, Ans + 1 = 7.
    open(kModuleScientific);
    host->pressKey(ui::Key::Escape);
    typeKeys("2*3\n");
    host->advance(1.0);
    restart(true);
    open(kModuleScientific);
    host->pressKey(ui::Key::Escape);
    ASSERT_TRUE(AppTest::tapLabelled("Ans")) << dump();
    typeKeys("+1\n");
    EXPECT_EQ(result(), "7");
}

// Fault: after "=" the answer key went on with the line worked out: 6 x 7 =,
// then Ans + 1 = gave 1,765 (the line read 6×7Ans+1, 42 x 42 + 1), where a
// user means 43; a constant, π, a function key, "(" did the same. After "=",
// every pad key of expression input that starts an operand starts a new
// line, and a key that works on the number before it goes on from the
// result, as Ans (mended later: it went on with the line, so 2 + 3 = x 4
// gave 14). Every key of the basic and scientific pads (each face) is
// pressed after 6 x 7 = and sorted by the table below, written by hand; a
// face the table does not know fails the test. A key that starts a line puts
// there what it puts on a cleared line; one that goes on from the result
// puts it after Ans; ")" and ";", which close or part what the line holds,
// put it after 6×7. After a restart too: 6 x 7 =, a quit, Ans + 1 = is 43; a
// kill, √ 9 ) = is 3 (by hand).
TEST_F(KeySequencesAppTest, AfterAResultAKeyStartingAnOperandStartsANewLine) {
    // What a face does right after a result; faces that enter nothing on the
    // line (the pad's own switches, AC, DEL, "=", the memory's other keys)
    // and the lists (const, fx, whose rows enter a value as MR does) are
    // no keys of this table.
    const std::set<std::string> goesOn = {"+", "\u2212", "\u00D7", "\u00F7", "x\u02B8", "x\u00B2", "x!", "%", "\u2206%"};
    const std::set<std::string> ofTheLine = {")", ";"};
    const std::set<std::string> startsALine = {
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "(\u2212)", "MR", "\u221A", "(", "i", "log", "10\u02E3",
        "Rand", "Ans", "x", "ln", "e\u02E3", "\u02B8\u221Ax", "ran#", "1/x", "sinh", "cosh", "tanh", "sin", "cos", "tan",
        "csc", "sec", "\u03C0", "sinh\u207B\u00B9", "cosh\u207B\u00B9", "tanh\u207B\u00B9", "sin\u207B\u00B9",
        "cos\u207B\u00B9", "tan\u207B\u00B9", "csc\u207B\u00B9", "sec\u207B\u00B9"};
    const std::set<std::string> entersNothing = {"\u2630", "TRIG", "ARITH", "2nd", "AC", "DEL", "=", "MC", "M+", "M\u2212",
                                                 "const", "fx"};
    // A face tapped where it shows: on the pad, its second face, the
    // trigonometry face or that face's second face (the faces a key needs
    // brought up first, and put back after).
    const auto press = [this](const std::string& face) {
        for (const std::vector<std::string>& way : std::vector<std::vector<std::string>>{
                 {}, {"2nd"}, {"TRIG"}, {"TRIG", "2nd"}}) {
            bool reached = true;
            for (const std::string& step : way) reached = reached && AppTest::tapLabelled(step);
            if (reached && AppTest::tapLabelled(face)) {
                if (!way.empty() && way.front() == "TRIG") AppTest::tapLabelled("ARITH");
                return true;
            }
            if (!way.empty() && way.back() == "2nd") AppTest::tapLabelled("2nd");
            if (!way.empty() && way.front() == "TRIG") AppTest::tapLabelled("ARITH");
        }
        return false;
    };
    startIn(1);
    open(kModuleBasic);
    pickInputMode("STD", "STR - String");
    for (const std::string page : {"basic", "scientific"}) {
        SCOPED_TRACE(page);
        open(page == "basic" ? kModuleBasic : kModuleScientific);
        KeySequenceDriver driver(*host, pager());
        std::set<std::string> faces;
        for (const std::string& face : driver.padLabels(page)) faces.insert(face);
        ASSERT_FALSE(faces.empty());
        for (const std::string& face : faces) {
            SCOPED_TRACE(face);
            if (entersNothing.contains(face)) continue;
            ASSERT_TRUE(goesOn.contains(face) || ofTheLine.contains(face) || startsALine.contains(face))
                << "a face the table does not know";
            host->pressKey(ui::Key::Escape);
            ASSERT_TRUE(press(face));
            const std::string alone = expression();
            host->pressKey(ui::Key::Escape);
            typeKeys("6*7\n");
            ASSERT_EQ(result(), "42");
            ASSERT_TRUE(press(face));
            const std::string after = expression();
            if (goesOn.contains(face)) {
                EXPECT_EQ(after, "[ans]" + alone);
            } else if (ofTheLine.contains(face)) {
                EXPECT_EQ(after, "6\u00D77" + alone);
            } else if (face == "Rand") {
                EXPECT_NE(after.rfind("6\u00D77", 0), 0u) << after;  // some number from 0 to 1, alone
            } else {
                EXPECT_EQ(after, alone);
            }
        }
    }
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        open(kModuleScientific);
        host->pressKey(ui::Key::Escape);
        typeKeys("6*7\n");
        ASSERT_EQ(result(), "42");
        host->advance(1.0);
        restart(killed);
        open(kModuleScientific);
        ASSERT_TRUE(press(killed ? "\u221A" : "Ans"));
        typeKeys(killed ? "9)\n" : "+1\n");
        EXPECT_EQ(result(), killed ? "3" : "43") << expression();
    }
}

// Fault: in standard input DEL after a one-operand key or a percent showed
// 0 but left the value under it: 2 + 3 x² DEL = gave 9 (the pending 2 + was
// lost), and a digit after it went on top of the value (2 + 3 x² DEL 4 =
// gave 13); a digit right after a closed bracket did the same (3 + (3 + 1)
// 5 = gave 9, 2 x (3 + 1) 5 = gave 20). DEL makes the number shown 0 in its
// place, as it does to a number being typed, and a digit after a bracket
// starts a number in its place. By hand: 2 + 0 = 2; 2 + 4 = 6; 2 + 3 % DEL
// = 2; 2 x (3 + 1) DEL 5 = 10; 3 + 5 = 8; 2 x 5 = 10; 123 DEL = 0; 12e34 DEL
// = 12E3 = 12,000 (DEL takes the exponent's last digit).
TEST_F(KeySequencesAppTest, DeleteMakesTheNumberShownZeroInItsPlace) {
    startIn(1);
    open(kModuleBasic);  // standard input
    const std::string del = "tap DEL";
    const std::vector<Sequence> cases = {
        {"2+3 x² DEL =", {"type 2+3", "tap x\u00B2", del, "type \n"}, "2"},
        {"2+3 x² DEL 4 =", {"type 2+3", "tap x\u00B2", del, "type 4\n"}, "6"},
        {"2+3 1/x DEL =", {"type 2+3", "tap 1/x", del, "type \n"}, "2"},
        {"2+3 % DEL =", {"type 2+3%", del, "type \n"}, "2"},
        {"2*(3+1) DEL 5 =", {"type 2*(3+1)", del, "type 5\n"}, "10"},
        {"3+(3+1) 5 =", {"type 3+(3+1)5\n"}, "8"},
        {"2*(3+1) 5 =", {"type 2*(3+1)5\n"}, "10"},
        {"123 DEL =", {"type 123", del, "type \n"}, "0"},
        {"12e34 DEL =", {"type 12e34", del, "type \n"}, "12,000"},
    };
    expectSequences(cases, [this] { return standardNumber(); });
}

// Fault: 1/x refused every number past about 1E60 whose digits did not all
// fit its check (2^500, e^329.71) with "Invalid parameter(s)", though its
// reciprocal is an ordinary number; 1/x of 1E70 (exact) was taken. With
// mpmath at 40 digits, shown to 20: 1/2^500 = 3.054936363499604682052E-151,
// 3.0549363634996046821E-151 shown; 1/e^329.71 =
// e^-329.71 = 6.438228284363523780100E-144; 1/1E70 = 1E-70.
TEST_F(KeySequencesAppTest, TheReciprocalOfALargeNumberIsTaken) {
    startIn(1);
    open(kModuleScientific);
    pickInputMode("STR", "STD - Standard");
    const std::vector<Sequence> standard = {
        {"2^500= 1/x", {"type 2^500\n", "tap 1/x"}, "3.0549363634996046821E-151"},
        {"1e70 1/x", {"type 1e70", "tap 1/x"}, "1E-70"},
    };
    expectSequences(standard, [this] { return standardNumber(); });
    pickInputMode("STD", "RPN");
    host->pressKey(ui::Key::Escape);
    run({"type 329.71", "tap 2nd", "tap e\u02E3", "tap 1/x"});
    EXPECT_EQ(rpnStack(), "1: 6.4382282843635237801E-144");
    host->pressKey(ui::Key::Escape);
    run({"type 2\n500^", "tap 1/x"});
    EXPECT_EQ(rpnStack(), "1: 3.0549363634996046821E-151");
}

// Fault: a number whose exponent was being typed when the input mode changed
// kept its exponent pending across the change, and the next key finished it
// on a stack the change had emptied. The change keeps the whole number: after
// 2 + 3e2, STR and back, + 1 = is 300 + 1 = 301 (by hand); 1.777e-7 kept,
// then - 1 = is -0.9999998223.
TEST_F(KeySequencesAppTest, ANumberWithItsExponentOutlivesAModeChange) {
    startIn(1);
    open(kModuleBasic);
    const std::vector<Sequence> cases = {
        {"2+3e2 STR STD +1=",
         {"type 2+3e2", "tap STD", "tap STR - String", "tap STR", "tap STD - Standard", "type +1\n"},
         "301"},
        {"1.777e-7 STR STD -1=",
         {"type 1.777e-7", "tap STD", "tap STR - String", "tap STR", "tap STD - Standard", "type -1\n"},
         "-0.9999998223"},
    };
    expectSequences(cases, [this] { return standardNumber(); });
}

// Fault: (−) right after an operator negated the left operand: 2 + (−) 3 =
// gave 1. Where a number is awaited (after an operator or "(") and while the
// number typed is still 0, (−) is the sign of the number to come, shown as
// -0 until a digit comes. By hand: 2 + (-3) = -1; 2 x (-3 + 1) = -4;
// 2 + (-0.5) = 1.5; 2 + (-3e2) = -298; 5 - (-)(-) 3: the second (−) takes
// the sign back, 5 - 3 = 2; 2 x (-0.05) = -0.1 (the zeros typed keep the
// sign); (−) 5 + 1 on a cleared display = -4; 5 (−) + 1 = -4 as before (the
// number shown negated).
TEST_F(KeySequencesAppTest, ASignAfterAnOperatorIsTheSignOfTheNextNumber) {
    startIn(1);
    open(kModuleBasic);
    const std::string minus = "tap (\u2212)";
    const std::vector<Sequence> cases = {
        {"2+(-)3=", {"type 2+", minus, "type 3\n"}, "-1"},
        {"2+(-)", {"type 2+", minus}, "-0"},
        {"2+(-)3", {"type 2+", minus, "type 3"}, "-3"},
        {"2*((-)3+1)=", {"type 2*(", minus, "type 3+1)\n"}, "-4"},
        {"2+(-).5=", {"type 2+", minus, "type .5\n"}, "1.5"},
        {"2+(-)3e2=", {"type 2+", minus, "type 3e2\n"}, "-298"},
        {"5-(-)(-)3=", {"type 5-", minus, minus, "type 3\n"}, "2"},
        {"2*(-)0.05=", {"type 2*", minus, "type 0.05\n"}, "-0.1"},
        {"(-)5+1=", {minus, "type 5+1\n"}, "-4"},
        {"5(-)+1=", {"type 5", minus, "type +1\n"}, "-4"},
    };
    expectSequences(cases, [this] { return standardNumber(); });
}

// Fault: π right after a number typed or a function's value went on top of
// it, one operand too many: 2 + 5 π = gave 8.14159… (5 + π), and π or MR
// after a closed bracket left the bracket's value under it (2 x (3 + 1) π
// - 1 = gave 4π - 1). π and MR are operands of their own, as a constant key
// is: they take the place of the number shown. With mpmath: 2 + π =
// 5.1415926535897932385 (20 digits shown); 2π - 1 = 5.2831853071795864769.
// By hand with 3 in the memory: 2 x 3 - 1 = 5; 2 + 3 = 5.
TEST_F(KeySequencesAppTest, PiAndMemoryRecallTakeThePlaceOfTheNumberShown) {
    startIn(1);
    open(kModuleScientific);
    pickInputMode("STR", "STD - Standard");
    const std::vector<std::string> pi = {"tap TRIG", "tap \u03C0", "tap ARITH"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Sequence> scientific = {
        {"2+5 pi =", with(with({"type 2+5"}, pi), {"type \n"}), "5.1415926535897932385"},
        {"2+5.5 pi =", with(with({"type 2+5.5"}, pi), {"type \n"}), "5.1415926535897932385"},
        {"2+5e1 pi =", with(with({"type 2+5e1"}, pi), {"type \n"}), "5.1415926535897932385"},
        {"2+5 x² pi =", with(with({"type 2+5", "tap x\u00B2"}, pi), {"type \n"}), "5.1415926535897932385"},
        {"2*(3+1) pi -1=", with(with({"type 2*(3+1)"}, pi), {"type -1\n"}), "5.2831853071795864769"},
        {"2+ pi =", with(with({"type 2+"}, pi), {"type \n"}), "5.1415926535897932385"},
    };
    expectSequences(scientific, [this] { return standardNumber(); });
    open(kModuleBasic);
    const std::vector<std::string> three = {"tap MC", "type 3\n", "tap M+"};
    const std::vector<Sequence> basic = {
        {"2*(3+1) MR -1=", with(three, {"type 2*(3+1)", "tap MR", "type -1\n"}), "5"},
        {"2*5e1 MR -1=", with(three, {"type 2*5e1", "tap MR", "type -1\n"}), "5"},
        {"2+5 x² MR =", with(three, {"type 2+5", "tap x\u00B2", "tap MR", "type \n"}), "5"},
    };
    expectSequences(basic, [this] { return standardNumber(); });
}

// A class of cases rather than a few: key sequences made by
// key_sequences_check.py from a fixed seed over the grammar of string,
// standard and RPN input on the basic and scientific pages, drawn from the
// keys each pad shows (its face, second face and trigonometry face, read
// off the page first): every key of a standard or RPN pad is tapped by some
// case, and a pad key the model has no rule for stops the generator. The
// cases hold the expression line with signs after operators, powers and
// mod; numbers with typed exponents, every binary operator and mod, the
// one-operand and function keys on numbers of their domains, the keys of
// two operands (nCr, gcd, ʸ√x, ∆%, ran#...), brackets, "=" repeated and
// given as a typed "=", Return or the pad's key (ENTER so on an RPN pad),
// (−) on a number, where one is awaited and before the digits, π, Rand and
// constants, the memory keys anywhere (MC right after M+ or M−), DEL on a
// number, in its exponent, after a one-operand key and in RPN down to an
// empty or sign-only line, AC between calculations, and in RPN DROP, SWAP,
// ROLL, % and each operator on a stack of one entry, refused. They are
// typed on the pages key by key, and what the display shows after every
// key is handed back to the same script, which works each one out on its
// model of the input mode (exact fractions, mpmath past them) and compares
// every digit shown, the whole RPN stack and the line as typed included.
// It fails on a disagreement, on a kind of sequence the sample has no case
// of, and on a pad key no case tapped.
TEST_F(KeySequencesAppTest, KeySequencesAgreeWithAModelOfTheInputModes) {
    constexpr int kCases = 160;
    startIn(1);
    foundation::TemporaryFolder folder("zorvex-key-sequences");
    KeySequenceDriver driver(*host, pager());
    // ZORVEX_KEY_SEQUENCES names a file of the generator's lines to run
    // instead (a disagreement of the long run, cut down by hand).
    const KeySequenceRun run =
        driver.runCalculatorCases(testing_support::SourcePath(ZORVEX_KEY_SEQUENCES_CHECKER), 20261214, kCases,
                                  folder.str(), std::getenv("ZORVEX_KEY_SEQUENCES"));
    ASSERT_TRUE(run.problem.empty()) << run.problem;
    RecordProperty("checker", run.report);
    if (std::getenv("ZORVEX_SHOW_CASES")) std::cout << CheckerOutput("cat " + folder.str() + "/shown.txt") << run.report;
    EXPECT_NE(run.report.find("checked " + std::to_string(run.cases.size()) + " disagreed 0"), std::string::npos)
        << run.report;
    EXPECT_EQ(run.report.find(" EMPTY"), std::string::npos) << run.report;
}

// The finance page's expression line: the time-value-of-money keys (FV, PV,
// PMT, NPER, RATE, as the pad shows them) with their arguments typed,
// payments at the end, at the beginning or the timing left out, rates of 0,
// arguments that are expressions and calls inside an expression; from
// finance_keys_check.py with a fixed seed, checked by it against the
// textbook time-value-of-money formulas worked by mpmath at 50 digits.
TEST_F(KeySequencesAppTest, FinanceKeySequencesAgreeWithTheMoneyBalance) {
    expectLineAgrees(testing_support::SourcePath(ZORVEX_FINANCE_KEYS_CHECKER), "finance", 24);
}

// The statistics page: a data set typed in its data editor (whole numbers,
// cents, exponents, negative and repeated values, one value or none), then
// the statistics keys of the page's pad (face and second face, as the pad
// shows them) alone, two of them, or in an expression; from
// statistics_keys_check.py with a fixed seed, checked by it against the
// statistics of the data worked out exactly (fractions, mpmath's roots).
TEST_F(KeySequencesAppTest, StatisticsKeySequencesAgreeWithTheStatisticsOfTheData) {
    expectLineAgrees(testing_support::SourcePath(ZORVEX_STATISTICS_KEYS_CHECKER), "statistics", 30);
}

// The base conversion page's expression line: numbers typed in the radix
// and word size picked on the toolbar (negative decimals as (0-N), digits
// the radix lacks), the pad's operation keys (AND, OR, XOR, NAND, NOR, SHL,
// SHR, RTL, RTR, mod, NOT, CPL, as the pad shows them) with + - x /, their
// precedence and brackets, division by zero, and the radix or word size
// changed after a result and the line worked out again; the point's resting
// key tapped or typed inside a number; a result copied and pasted after the
// word or radix changed, each word's edges among the values (its most
// negative value, one below it, its highest pattern and one above it); the
// memory keys (a value put in, another added or taken away, MR) with the
// toolbar's M read, a HEX value starting with the digit E among them; from
// base_keys_check.py with a fixed seed, checked by it against exact integer
// arithmetic with two's-complement words.
TEST_F(KeySequencesAppTest, BaseConversionKeySequencesAgreeWithWordArithmetic) {
    startIn(1);
    foundation::TemporaryFolder folder("zorvex-key-sequences");
    std::vector<BaseKeysCase> cases;
    ASSERT_NO_FATAL_FAILURE(generateCases(testing_support::SourcePath(ZORVEX_BASE_KEYS_CHECKER),
                                          "base", 56, folder, ParseBaseKeysCases, cases));
    ZRBaseConversionController* page = pager().baseConversionController();
    ASSERT_NE(page, nullptr);
    BaseBitsDriver driver(*host, *page);
    expectCasesAgree<BaseKeysCase>(testing_support::SourcePath(ZORVEX_BASE_KEYS_CHECKER), folder,
                                   cases, [&](const BaseKeysCase& c) { return driver.shown(c); });
}

// A file of an earlier version keeps the pending sum beside the number
// without the key state later versions keep: a start from it goes on with
// the sum all the same. By hand: 45.5 + 1, then "=" is 46.5; 2 x (3 + 4,
// then "=" is 14.
TEST_F(KeySequencesAppTest, AnEarlierVersionsPendingSumIsKept) {
    for (const char* typed : {"45.5+1", "2*(3+4"}) {
        SCOPED_TRACE(typed);
        startOverInAnEmptyHome();
        startIn(1);
        open(kModuleBasic);  // standard input
        host->pressKey(ui::Key::Escape);
        typeKeys(typed);
        host->advance(1.0);
        host->enterBackground();
        host->advance(0.2);
        TearDown();
        foundation::finishBackgroundSaves();
        SetUp();
        // The settings as the earlier version left them: the number and the
        // pending sum, no key state.
        LoadSettings();
        ASSERT_TRUE(SettingsDictionary->contains("Setting_LEDStandardChainBasic"));
        ASSERT_TRUE(SettingsDictionary->contains("Setting_LEDStandardKeysBasic"));
        SettingsDictionary->remove("Setting_LEDStandardKeysBasic");
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        launch();
        open(kModuleBasic);
        typeKeys("\n");
        EXPECT_EQ(standardNumber(), std::string(typed) == "45.5+1" ? "46.5" : "14");
    }
}
