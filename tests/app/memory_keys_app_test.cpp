// The memory keys and the pad's keys of standard and RPN input on the basic
// and scientific pages, typed and tapped as a user does (a key found by what
// it says), read from what the display and the toolbar show. Every expected
// value is worked by hand in the case's comment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "number_entry_fixture.h"

using value_round_trip::NumberEntryAppTest;

namespace {

struct KeyCase {
    const char* name;
    int module;
    const char* mode;  // the input mode's row on the strip's list
    std::vector<std::string> steps;  // "type TEXT" or "tap LABEL"
    const char* shown;  // the display: the standard number, or the RPN stack's rows
    int memoryShown = -1;  // 1: the M indicator shows, 0: it is hidden, -1: not looked at
};

class MemoryKeysAppTest : public NumberEntryAppTest {
protected:
    void expectCases(const std::vector<KeyCase>& cases) {
        startIn(1);  // USA marks
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(c.name);
            open(c.module);
            const bool rpn = std::string(c.mode) == "RPN";
            const char* now = modeShown();
            if (std::string(now) != (rpn ? "RPN" : "STD")) pickInputMode(now, c.mode);
            // A cleared display and an empty memory.
            ASSERT_TRUE(AppTest::tapLabelled("MC")) << dump();
            host->pressKey(ui::Key::Escape);
            host->advance(0.1);
            for (const std::string& step : c.steps) {
                if (step.starts_with("tap ")) {
                    ASSERT_TRUE(AppTest::tapLabelled(step.substr(4))) << step << "\n" << dump();
                } else {
                    ASSERT_TRUE(step.starts_with("type ")) << step;
                    typeKeys(step.substr(5));
                }
            }
            EXPECT_EQ(rpn ? rpnStack() : standardNumber(), c.shown);
            if (c.memoryShown >= 0) {
                EXPECT_EQ(memoryIndicatorShown(), c.memoryShown == 1) << dump();
            }
        }
    }
    // The strip's mode button: the mode in force.
    const char* modeShown() {
        const std::string d = dump();
        for (const char* m : {"RPN", "STD", "STR"})
            if (d.find(std::string("ui::Button (-3 0 53 26) \"") + m + "\"") != std::string::npos) return m;
        return "STR";
    }
    // The toolbar's M, shown while the memory holds a value other than 0.
    bool memoryIndicatorShown() {
        const std::string d = dump();
        const size_t at = d.find("\"M\"\n");
        if (at == std::string::npos) return false;
        const size_t lineStart = d.rfind('\n', at) + 1;
        const std::string line = d.substr(lineStart, at - lineStart);
        return line.find("ui::Button") != std::string::npos && line.find("hidden") == std::string::npos;
    }
};

}  // namespace

// Fault: in RPN, M+ and M- on a number still being typed used the result
// before it, and MR then dropped the number: 3 M+ MR showed 0 with the M
// indicator hidden. M+ enters the typed number as ENTER would and adds it;
// MR right after M+ takes the place of the number M+ entered, as after ENTER.
// By hand: 3 M+ MR: M = 3, the stack 3. 3 ENTER M+ 4 M+ MR: ENTER copies 3,
// M = 3; 4 takes the copy's place, M+ enters it, M = 7; MR takes its place:
// 3 and 7. .476 M- on an empty memory: M = 0 - 0.476; MR shows -0.476 in
// place of the 0.476 entered. 2 ENTER 5 + M+ MR: M = 7, 7 (the result) stays.
TEST_F(MemoryKeysAppTest, RpnMemoryKeysTakeTheNumberTyped) {
    std::vector<KeyCase> cases;
    for (int module : {kModuleBasic, kModuleScientific}) {
        const bool basic = module == kModuleBasic;
        cases.push_back({basic ? "basic 3 M+ MR" : "scientific 3 M+ MR", module, "RPN",
                         {"type 3", "tap M+", "tap MR"}, "1: 3", 1});
        cases.push_back({"3 ENTER M+ 4 M+ MR", module, "RPN",
                         {"type 3\n", "tap M+", "type 4", "tap M+", "tap MR"}, "2: 3\n1: 7", 1});
        cases.push_back({".476 M-", module, "RPN", {"type .476", "tap M\u2212", "tap MR"}, "1: -0.476", 1});
        cases.push_back({"2 ENTER 5 + M+ MR", module, "RPN", {"type 2\n5+", "tap M+", "tap MR"}, "1: 7", 1});
    }
    expectCases(cases);
}

// Fault: in standard input M+ and M- on a number whose exponent was being
// typed took the mantissa alone, and the digits after the key went on
// extending the exponent; M showed its indicator when M+ or M- brought it to
// 0. By hand: 2 + 3 M+ (M = 3) = 1.5e2 M+ (M = 153) MR: 153. 3e5 M+ AC MR:
// 300,000. 3.76e8 M- 5e2 =: 500, a number of its own. 2.5 M+ 2.5 M-: M = 0,
// no indicator; 0.1 M+ 0.2 M+ 0.3 M-: 0.1 + 0.2 - 0.3 = 0 exactly, none;
// 7 M+ 2 M-: M = 5, shown.
TEST_F(MemoryKeysAppTest, StandardMemoryKeysTakeTheWholeNumberShown) {
    std::vector<KeyCase> cases;
    for (int module : {kModuleBasic, kModuleScientific}) {
        cases.push_back({"2+3 M+ = 1.5e2 M+ MR", module, "STD - Standard",
                         {"type 2+3", "tap M+", "type \n1.5e2", "tap M+", "tap MR"}, "153", 1});
        cases.push_back({"3e5 M+ AC MR", module, "STD - Standard", {"type 3e5", "tap M+", "tap AC", "tap MR"},
                         "300,000", 1});
        cases.push_back({"3.76e8 M- 5e2 =", module, "STD - Standard", {"type 3.76e8", "tap M\u2212", "type 5e2\n"},
                         "500", 1});
        cases.push_back({"2.5 M+ 2.5 M-", module, "STD - Standard", {"type 2.5", "tap M+", "type 2.5", "tap M\u2212"},
                         "2.5", 0});
        cases.push_back({"0.1 M+ 0.2 M+ 0.3 M-", module, "STD - Standard",
                         {"type 0.1", "tap M+", "type 0.2", "tap M+", "type 0.3", "tap M\u2212"}, "0.3", 0});
        cases.push_back({"7 M+ 2 M-", module, "STD - Standard", {"type 7", "tap M+", "type 2", "tap M\u2212"}, "2", 1});
    }
    expectCases(cases);
}

// Fault: MR as the second operand lost the operation pending before it when
// a digit or the pad's operator came next: 36 - MR - 1 = gave -1 with M = 0,
// and 4 with M = 5 (the operator's tap found the display, which read as
// "−" alone, and the digit after MR went on top of the recalled value). By
// hand, M = 0: 36 - 0 - 1 = 35; 36 - MR 1 = is 36 - 1 = 35 (the digit takes
// MR's place); M = 5: 36 - 5 - 1 = 30; 36 - MR 1 = 35; 2 x MR 4 + 1 = with
// M = 5: 2 x 4 + 1 = 9.
TEST_F(MemoryKeysAppTest, RecallAsTheSecondOperandKeepsThePendingOperation) {
    const std::vector<std::string> five = {"type 5", "tap M+", "tap AC"};
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> tapped = {"tap 3", "tap 6", "tap \u2212", "tap MR", "tap \u2212", "tap 1", "tap ="};
    std::vector<KeyCase> cases;
    for (int module : {kModuleBasic, kModuleScientific}) {
        cases.push_back({"36 - MR - 1 =, M = 0, tapped", module, "STD - Standard", tapped, "35"});
        cases.push_back({"36 - MR - 1 =, M = 0, typed", module, "STD - Standard", {"type 36-", "tap MR", "type -1\n"}, "35"});
        cases.push_back({"36 - MR 1 =, M = 0", module, "STD - Standard", {"type 36-", "tap MR", "type 1\n"}, "35"});
        cases.push_back({"36 - MR - 1 =, M = 5, tapped", module, "STD - Standard", with(five, tapped), "30"});
        cases.push_back({"36 - MR 1 =, M = 5", module, "STD - Standard", with(five, {"type 36-", "tap MR", "type 1\n"}),
                         "35"});
        cases.push_back({"2 x MR 4 + 1 =, M = 5", module, "STD - Standard",
                         with(five, {"type 2*", "tap MR", "type 4+1\n"}), "9"});
        // A recalled value with an exponent takes the place of a number
        // being typed too: M = 1.5E12; 36 - 1.5E12 = -1,499,999,999,964, which
        // shows as -1.499999999964E12.
        cases.push_back({"36 - 4 MR =, M = 1.5e12", module, "STD - Standard",
                         {"type 1.5e12", "tap M+", "tap AC", "type 36-4", "tap MR", "type \n"}, "-1.499999999964E12"});
    }
    expectCases(cases);
}

// Fault: M+ and M- worked their sum out on the page's engine and left what
// "=" repeats changed: 2 x 5 = 2 M- = = showed 0. By hand: 2 x 5 = 10; 2 is
// typed and M- takes it from the memory; "=" shows the 2, and "=" again
// repeats x 5 on it: 10. Likewise 3 + 4 = 1 M+ = = is 1 + 4 = 5.
TEST_F(MemoryKeysAppTest, MemoryKeysLeaveWhatEqualsRepeats) {
    std::vector<KeyCase> cases;
    for (int module : {kModuleBasic, kModuleScientific}) {
        cases.push_back({"2x5= 2 M- = =", module, "STD - Standard", {"type 2*5\n2", "tap M\u2212", "type \n\n"}, "10"});
        cases.push_back({"3+4= 1 M+ = =", module, "STD - Standard", {"type 3+4\n1", "tap M+", "type \n\n"}, "5"});
    }
    expectCases(cases);
}

// Fault: in RPN the pad's digit keys, found by what they say, were taken
// for the stack's rows: the level "1" and a value "0" of a row read as the
// keys 1 and 0, so × ENTER and a tap on 1 left "1: 0". A row reads as one
// ("1: 0"); every key here is tapped. By hand, on a cleared line showing
// 0: × finds one number and is refused; ENTER enters the 0 and copies it, 1
// takes the copy's place: 0 and 1. 1 ENTER 2 +: 3. 0 . 5: 0.5. 2 ENTER 3
// xʸ: 8, then 1 is the new line above it: 8 and 1.
TEST_F(MemoryKeysAppTest, RpnPadKeysAreFoundByWhatTheySay) {
    const std::vector<KeyCase> cases = {
        {"x ENTER 1", kModuleBasic, "RPN", {"tap \u00D7", "tap ENTER", "tap 1"}, "2: 0\n1: 1"},
        {"1 ENTER 2 +", kModuleBasic, "RPN", {"tap 1", "tap ENTER", "tap 2", "tap +"}, "1: 3"},
        {"0 . 5", kModuleBasic, "RPN", {"tap 0", "tap .", "tap 5"}, "1: 0.5"},
        // The rows show 3 and 3 when 3 is tapped again: 33 takes the copy's
        // place, 3 + 33 = 36.
        {"3 ENTER 3 3 +", kModuleBasic, "RPN", {"tap 3", "tap ENTER", "tap 3", "tap 3", "tap +"}, "1: 36"},
        {"2 ENTER 3 x^y 1", kModuleScientific, "RPN", {"tap 2", "tap ENTER", "tap 3", "tap x\u02B8", "tap 1"},
         "2: 8\n1: 1"},
    };
    expectCases(cases);
}

// Fault: in RPN a sign typed before the digits showed a leading zero ((−) 3
// showed -03), and DEL that took the last digit of a signed line left the
// sign alone, which the next key ran as the minus operator: 7 ENTER 5 (−)
// DEL M+ gave 1: -7 and M = -7, and (−) DEL ENTER left "1: -". A line that
// DEL leaves without a digit is 0, as one DEL'd down from 5 is. By hand:
// (−) 3 is -3; 7 ENTER 5 (−) DEL: 5 took the copy's place, -5 and DEL leave
// the line 0; M+ enters it: 7 and 0, M = 0 (no indicator). (−) DEL ENTER:
// 0 entered and copied. (−) . 5 is -0.5; 2 (−) DEL DEL is 0; 3 ENTER (−) 4
// + is 3 + -4 = -1.
TEST_F(MemoryKeysAppTest, RpnSignAndDeleteLeaveANumberOnTheLine) {
    const std::string minus = "tap (\u2212)";
    std::vector<KeyCase> cases;
    for (int module : {kModuleBasic, kModuleScientific}) {
        cases.push_back({"(-) 3", module, "RPN", {minus, "type 3"}, "1: -3"});
        cases.push_back({"7 ENTER 5 (-) DEL M+", module, "RPN", {"type 7\n5", minus, "tap DEL", "tap M+"},
                         "2: 7\n1: 0", 0});
        cases.push_back({"(-) DEL ENTER", module, "RPN", {minus, "tap DEL", "tap ENTER"}, "2: 0\n1: 0"});
        cases.push_back({"(-) . 5", module, "RPN", {minus, "type .5"}, "1: -0.5"});
        cases.push_back({"2 (-) DEL DEL", module, "RPN", {"type 2", minus, "tap DEL", "tap DEL"}, "1: 0"});
        cases.push_back({"3 ENTER (-) 4 +", module, "RPN", {"type 3\n", minus, "type 4+"}, "1: -1"});
    }
    expectCases(cases);
}

// Fault: in RPN "−" on a stack of one entry negated it (5 − gave -5, and
// 5 − 3 gave -5 and 3) while +, × and ÷ there were refused and left the line
// as typed. An operator of two operands that finds one is refused alike, the
// line kept: 5 − shows 5, and a 3 after it goes on the line, 53, as after
// 5 × 3 (typed or tapped); xʸ likewise. With two entries − works as before:
// 4 ENTER 6 − is -2.
TEST_F(MemoryKeysAppTest, RpnOperatorsOfTwoOperandsOnOneEntryAreRefusedAlike) {
    struct Operator {
        const char* key;
        const char* alone;
        const char* thenThree;
    };
    const Operator operators[] = {{"\u2212", "5 −", "5 − 3"}, {"+", "5 +", "5 + 3"},
                                  {"\u00D7", "5 ×", "5 × 3"}, {"\u00F7", "5 ÷", "5 ÷ 3"}};
    std::vector<KeyCase> cases;
    for (int module : {kModuleBasic, kModuleScientific}) {
        for (const Operator& op : operators) {
            cases.push_back({op.alone, module, "RPN", {"type 5", std::string("tap ") + op.key}, "1: 5"});
            cases.push_back({op.thenThree, module, "RPN", {"type 5", std::string("tap ") + op.key, "type 3"}, "1: 53"});
        }
        cases.push_back({"5 - 3 typed", module, "RPN", {"type 5-3"}, "1: 53"});
        cases.push_back({"4 ENTER 6 -", module, "RPN", {"type 4\n6-"}, "1: -2"});
    }
    cases.push_back({"5 x^y", kModuleScientific, "RPN", {"type 5", "tap x\u02B8"}, "1: 5"});
    expectCases(cases);
}

// Fault: MC after M+ or M- forgot that the memory key had finished the
// number shown: 4 9 M+ MC 4 showed 494, and inside a calculation MC changed
// the operand typed next (2 + 3 M+ MC 4 = gave 36). MC changes the memory
// only: by hand, 4 9 M+ MC 4 shows 4, as 4 9 M+ MR MC 4 does; 2 + 3 M+ MC 4
// = is 2 + 4 = 6; 5 M- MC 1 = is 1. In RPN the key after MC does what it
// does without it: 5 ENTER MC 3 is 5 and 3 (3 takes ENTER's copy's place).
TEST_F(MemoryKeysAppTest, MemoryClearLeavesWhatTheNextKeyDoes) {
    std::vector<KeyCase> cases;
    for (int module : {kModuleBasic, kModuleScientific}) {
        cases.push_back({"49 M+ MC 4", module, "STD - Standard", {"type 49", "tap M+", "tap MC", "type 4"}, "4", 0});
        cases.push_back({"49 M+ MR MC 4", module, "STD - Standard", {"type 49", "tap M+", "tap MR", "tap MC", "type 4"},
                         "4", 0});
        cases.push_back({"2+3 M+ MC 4 =", module, "STD - Standard", {"type 2+3", "tap M+", "tap MC", "type 4\n"}, "6"});
        cases.push_back({"5 M- MC 1 =", module, "STD - Standard", {"type 5", "tap M\u2212", "tap MC", "type 1\n"}, "1"});
        cases.push_back({"5 ENTER MC 3", module, "RPN", {"type 5\n", "tap MC", "type 3"}, "2: 5\n1: 3"});
    }
    expectCases(cases);
}
