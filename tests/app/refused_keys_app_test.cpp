// A key the calculator refuses (a domain error, an overflow, a full stack)
// changes nothing: on each LED page and input mode, the display (stack,
// input line, memory mark) is as it was before the key, and stays so through
// a switch to another input mode and back and through a restart; standard
// mode shows why in place of the number until the next key. The expectation
// is the display's own dump just before the refused key, and results worked
// out by hand. And RPN shows the stack as it is: no row for an input line
// that is empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "foundation/property_list.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"

namespace {

// A step as the window gives it: "type 9", "key Return", or "tap NAME"
// (the key or control the dump names NAME).
struct RefusedCase {
    const char* name;
    int module;
    const char* mode;  // the strip's list row: "RPN", "STD - Standard", "STR - String"
    // Entries "1", "2", ... the RPN stack holds from an earlier session
    // (as the page keeps it); 0: none.
    int keptStack;
    std::vector<std::string> before;
    std::vector<std::string> refused;
    // After the restart, these keys make the display show `result` (worked
    // out by hand; the RPN stack as its rows read, bottom row first).
    std::vector<std::string> then;
    std::string result;
};

// The RPN stack's rows from the bottom up, as the display reads them:
// "3: 9\n2: -4\n1: 5" for {9, -4, 5}.
std::string rpnRows(const std::vector<std::string>& entries) {
    std::string rows;
    for (size_t i = 0; i < entries.size(); ++i)
        rows += (i ? "\n" : "") + std::to_string(entries.size() - i) + ": " + entries[i];
    return rows;
}

// A full stack of the entries 1 ... 1024 after "+": 1 ... 1022 and then
// 1023 + 1024 = 2,047 on top.
std::string fullStackAfterPlus() {
    std::vector<std::string> entries;
    for (int n = 1; n <= 1022; ++n) entries.push_back(n < 1000 ? std::to_string(n) : "1," + std::to_string(n).substr(1));
    entries.push_back("2,047");
    return rpnRows(entries);
}

// The full stack 1 ... 1024 and above it the line being typed.
std::string fullStackUnder(const std::string& line) {
    std::vector<std::string> entries;
    for (int n = 1; n <= 1024; ++n) entries.push_back(n < 1000 ? std::to_string(n) : "1," + std::to_string(n).substr(1));
    entries.push_back(line);
    return rpnRows(entries);
}

const std::vector<std::string> kBackspaces = {"key BackSpace", "key BackSpace", "key BackSpace", "key BackSpace"};

std::vector<std::string> times(int n, const std::string& step) { return std::vector<std::string>(n, step); }

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// By hand: 9 + (-4) = 5; 2 + (-8) = -6; 9 + (-1) = 8. The square roots of
// negative numbers and the logarithm of -1 are not real; 1/0 has no value.
// Overflows: 10^5000 and (10^9)^(2^10) = 10^9216 lie beyond the largest
// number the calculator holds (about 10^4855), (10^9)^(2^9) = 10^4608 does
// not; 9 + 5000 = 5,009; 2 x 10^4608 = 2E4608; 2 + 10^3 = 1,002. The RPN
// stack holds 1024 entries: ENTER on a full stack has no room for its copy,
// nor for a number typed above it, which stays a line being typed: "+"
// finds no room for it either, and a 7 typed then makes it 57.
// A refused key in standard mode shows why ("Overflow error" past the
// largest number, "Division error" for 1/0, "Invalid parameter(s)" for a
// value there is none of); a mode switch keeps the number
// and drops the pending operation, so 5000 + 1 = 5,001, -4 + 1 = -3,
// 0 + 1 = 1.
const std::vector<RefusedCase>& refusedCases() {
    static const std::vector<RefusedCase> table = {
        {"square root of -4", kModuleScientific, "RPN", 0, {"type 9", "key Return", "type 4", "tap (\u2212)"},
         {"tap 2nd", "tap \u221A"}, {"type +"}, "1: 5"},
        {"square root of -8", kModuleBasic, "RPN", 0, {"type 2", "key Return", "type 8", "tap (\u2212)"},
         {"tap \u221A"}, {"type +"}, "1: -6"},
        {"logarithm of -1", kModuleScientific, "RPN", 0, {"type 9", "key Return", "type 1", "tap (\u2212)"},
         {"tap 2nd", "tap ln"}, {"type +"}, "1: 8"},
        {"ten to the 5000th, RPN", kModuleScientific, "RPN", 0,
         {"type 7", "tap M+", "type 9", "key Return", "type 5000"}, {"tap 10\u02E3"}, {"type +"}, "1: 5,009"},
        {"squares past the largest number, RPN", kModuleBasic, "RPN", 0,
         joined({"type 7", "tap M+", "type 1000000000"}, times(9, "tap x\u00B2")), {"tap x\u00B2"},
         {"type 2", "type *"}, "1: 2E4608"},
        {"ENTER on a full stack, scientific", kModuleScientific, "RPN", 1024, {"tap M+"},
         {"key Return"}, {"type +"}, fullStackAfterPlus()},
        {"ENTER on a full stack, basic", kModuleBasic, "RPN", 1024, {"tap M+"},
         {"key Return"}, {"type +"}, fullStackAfterPlus()},
        {"ENTER on a full stack under a typed 5, scientific", kModuleScientific, "RPN", 1024,
         {"type 5"}, {"key Return"}, {"type +", "type 7"}, fullStackUnder("57")},
        {"ENTER on a full stack under a typed 5, basic", kModuleBasic, "RPN", 1024,
         {"type 5"}, {"key Return"}, {"type +", "type 7"}, fullStackUnder("57")},
        {"ten to the 5000th, standard", kModuleScientific, "STD - Standard", 0,
         {"type 7", "tap M+", "type 2+5000"}, {"tap 10\u02E3"}, {"type +1", "key Return"}, "5,001"},
        {"square root of -4, standard", kModuleScientific, "STD - Standard", 0,
         {"type 7", "tap M+", "type 2+4", "tap (\u2212)"}, {"tap 2nd", "tap \u221A", "tap 2nd"},
         {"type +1", "key Return"}, "-3"},
        {"squares past the largest number, standard", kModuleBasic, "STD - Standard", 0,
         joined({"type 7", "tap M+", "type 3*1000000000"}, times(9, "tap x\u00B2")), {"tap x\u00B2"},
         {"type *2", "key Return"}, "2E4608"},
        {"reciprocal of 0, standard", kModuleBasic, "STD - Standard", 0, {"type 7", "tap M+", "type 2+0"},
         {"tap 1/x"}, {"type +1", "key Return"}, "1"},
        {"ten to the 5000th, string", kModuleScientific, "STR - String", 0, {"type 7", "tap M+", "type 2+10^5000"},
         {"key Return"}, joined(kBackspaces, {"type 3", "key Return"}), "= 1,002"},
    };
    return table;
}

// What a refused key in standard mode shows in place of the number: why,
// by the case's name. One past the largest number is an overflow, as it is
// on every path; 1/0 a division by zero.
std::string refusalShown(const std::string& name) {
    if (name.find("5000th") != std::string::npos || name.find("past the largest") != std::string::npos)
        return "Overflow error";
    if (name.find("reciprocal of 0") != std::string::npos) return "Division error";
    return "Invalid parameter(s)";
}

// The stack an earlier session left: "1" ... "n" under the page's own key.
void keepRpnStackBeforeLaunch(int module, int entries) {
    ResetSettingsForTesting();
    LoadSettings();
    foundation::Array stack;
    for (int n = 1; n <= entries; ++n) stack.append(std::to_string(n));
    SettingsDictionary->set(module == kModuleBasic ? "Setting_LEDRPNStackBasic" : "Setting_LEDRPNStack", stack);
    ASSERT_TRUE(SaveSettings());
    ResetSettingsForTesting();
}

class RefusedKeysAppTest : public RealPagesAppTest {
protected:
    // Each case starts as a first start does: nothing kept from the last.
    void emptyHome() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(home.path(), error))
            std::filesystem::remove_all(entry.path(), error);
        ResetSettingsForTesting();
    }
    void runSteps(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step.starts_with("tap ")) {
                ASSERT_TRUE(tapLabelled(step.substr(4))) << step << "\n" << dumpText();
                host->advance(0.1);
            } else if (step.starts_with("type ")) {
                // One key event a character, as the window sends them.
                for (char c : step.substr(5)) runScriptLines({std::string("type ") + c});
            } else {
                runScriptLines({step});
            }
        }
        settle();
    }
    // The strip's input mode button (showing `current`) tapped and `row` picked.
    void chooseMode(const std::string& current, const std::string& row) {
        if (current == shortMode(row)) return;
        ASSERT_TRUE(tapLabelled(current)) << current << "\n" << dumpText();
        host->advance(0.3);
        ASSERT_TRUE(tapLabelled(row)) << row << "\n" << dumpText();
        settle();
    }
    // The LED display's part of the dump, laid out as a frame draws it:
    // what it shows and its strip; hidden views and what they hold are
    // left out.
    std::string displayDump() {
        host->snapshot();
        const std::string dump = dumpText();
        std::istringstream in(dump);
        std::string out;
        size_t depth = std::string::npos, hiddenDepth = std::string::npos;
        for (std::string line; std::getline(in, line);) {
            const size_t indent = line.find_first_not_of(' ');
            if (depth == std::string::npos) {
                if (line.find("UILEDView (") == std::string::npos) continue;
                depth = indent;
            } else if (indent <= depth) {
                break;
            }
            if (hiddenDepth != std::string::npos && indent > hiddenDepth) continue;
            // A row added scrolls the stack, and its scroll bar shows for a
            // while: what the display shows is compared, not how it got there.
            if (line.find("ui::ScrollIndicator (") != std::string::npos) continue;
            hiddenDepth = std::string::npos;
            if (line.find(") hidden") != std::string::npos && line.find(") hidden") == line.find(')')) {
                hiddenDepth = indent;
                continue;
            }
            out += line + "\n";
        }
        return out;
    }
    // A display's dump without the value of the line showing numbers or
    // results (where standard mode shows why a key was refused, and string
    // mode its result, which the page does not keep for a restart).
    static std::string withoutShownValue(const std::string& dump) {
        // The value is the dump's last field; a control that answers a long
        // press says so before it.
        static const std::regex shown(
            R"(((UILEDStandardView|UILEDExpressionView) \([^)]*\)( "[^"]*")?( long-press)?) = "[^"]*")");
        return std::regex_replace(dump, shown, "$1");
    }
    UILEDView& led(int module) {
        ZRScientificController* page =
            module == kModuleBasic ? pager().basicController() : pager().scientificController();
        return *page->ledView();
    }
    // What the display shows in its mode: the RPN stack's rows, the
    // standard mode's number, the string mode's result.
    std::string shownValue(int module) {
        UILEDView& view = led(module);
        if (view.rpnView() && !view.rpnView()->isHidden()) return view.rpnView()->accessibilityValue();
        if (view.standardView() && !view.standardView()->isHidden()) return view.standardView()->accessibilityValue();
        return view.expressionView() ? view.expressionView()->accessibilityValue() : std::string();
    }
    // The title the strip's mode button shows now.
    std::string shownMode(int module) {
        static const char* const kTitles[] = {"STR", "STD", "RPN"};
        return kTitles[led(module)._curInputMode()];
    }
    // The strip's title of the mode row picked.
    static std::string shortMode(const std::string& row) { return row.substr(0, 3); }
};

}  // namespace

// Mended: after a refused √ the typed -4 showed but was no longer marked as
// typed, so a switch to STR and back, or a restart, kept only 9 and "+"
// gave nothing. After a refused key in standard mode the number shown
// before it was gone: a mode switch or a restart showed 0. ENTER refused
// on a full stack left its top taken for a line being typed, so the next
// digit was added to its text. A number typed above a full stack was lost
// by a switch or a restart: the stack had no room for it when it was kept.
TEST_F(RefusedKeysAppTest, ARefusedKeyChangesNothingThroughAModeSwitchAndARestart) {
    for (const RefusedCase& c : refusedCases()) {
        SCOPED_TRACE(c.name);
        const std::string mode = shortMode(c.mode);
        emptyHome();
        writeAllModulesOn();
        if (c.keptStack > 0) keepRpnStackBeforeLaunch(c.module, c.keptStack);
        if (HasFatalFailure()) return;
        launch();
        showModule(c.module);
        chooseMode(shownMode(c.module), c.mode);
        if (HasFatalFailure()) return;
        runSteps(c.before);
        if (HasFatalFailure()) return;
        const std::string before = displayDump();
        runSteps(c.refused);
        if (HasFatalFailure()) return;
        // RPN shows the stack as before; standard mode shows why in place
        // of the number, string mode as the result.
        if (mode == "RPN") {
            EXPECT_EQ(displayDump(), before) << "after the refused key";
        } else {
            EXPECT_EQ(withoutShownValue(displayDump()), withoutShownValue(before)) << "after the refused key";
        }
        if (mode == "STD") {
            EXPECT_EQ(shownValue(c.module), refusalShown(c.name));
        }

        const std::string other = c.module == kModuleBasic ? (mode == "STD" ? "RPN" : "STD - Standard")
                                  : mode == "STR"           ? "STD - Standard"
                                                            : "STR - String";
        chooseMode(mode, other);
        chooseMode(shortMode(other), c.mode);
        if (HasFatalFailure()) return;
        // String mode keeps its result on show until the next key.
        if (mode == "STR") {
            EXPECT_EQ(withoutShownValue(displayDump()), withoutShownValue(before)) << "after a switch";
        } else {
            EXPECT_EQ(displayDump(), before) << "after a switch to " << other << " and back";
        }

        relaunch();
        showModule(c.module);
        EXPECT_EQ(displayDump(), before) << "after a restart";
        runSteps(c.then);
        EXPECT_EQ(shownValue(c.module), c.result);
        quitApp();
    }
}

// Keys typed right after a refused one act as if it had not been pressed.
// By hand: after ENTER a digit replaces ENTER's copy, so 9, -4, 5 and "+"
// leave 9 and -4 + 5 = 1, and 2, -8, 5 leave 2 and -3; the sums pending in
// standard mode finish: 2 + 5000 = 5,002, 2 + (-4) = -2,
// 3 x 10^4608 = 3E4608, 2 + 0 = 2, and with more than one operator pending
// each stays where it was. Pi refused on a full stack leaves the
// 5 typed under it.
TEST_F(RefusedKeysAppTest, KeysAfterARefusedKeyGoOnAsIfItWasNotPressed) {
    struct GoOnCase {
        const char* name;
        int module;
        const char* mode;
        int keptStack;
        std::vector<std::string> keys;  // the refused key among them
        std::string result;
    };
    std::vector<std::string> fullStackAndFive;
    for (int n = 1; n <= 1024; ++n) fullStackAndFive.push_back(n < 1000 ? std::to_string(n) : "1," + std::to_string(n).substr(1));
    fullStackAndFive.push_back("5");
    const GoOnCase cases[] = {
        {"a digit after ENTER and a refused square root", kModuleScientific, "RPN", 0,
         {"type 9", "key Return", "type 4", "tap (\u2212)", "key Return", "tap 2nd", "tap \u221A", "tap 2nd", "type 5",
          "type +"},
         "2: 9\n1: 1"},
        {"a digit after ENTER and a refused square root, basic", kModuleBasic, "RPN", 0,
         {"type 2", "key Return", "type 8", "tap (\u2212)", "key Return", "tap \u221A", "type 5", "type +"},
         "2: 2\n1: -3"},
        {"a sum pending over ten to the 5000th", kModuleScientific, "STD - Standard", 0,
         {"type 2+5000", "tap 10\u02E3", "key Return"}, "5,002"},
        {"a sum pending over the square root of -4", kModuleScientific, "STD - Standard", 0,
         {"type 2+4", "tap (\u2212)", "tap 2nd", "tap \u221A", "tap 2nd", "key Return"}, "-2"},
        {"a product pending over squares past the largest number", kModuleBasic, "STD - Standard", 0,
         joined(joined({"type 3*1000000000"}, times(10, "tap x\u00B2")), {"key Return"}), "3E4608"},
        {"a sum pending over the reciprocal of 0", kModuleBasic, "STD - Standard", 0,
         {"type 2+0", "tap 1/x", "key Return"}, "2"},
        // Two operators pending, the later one binding tighter: each kept
        // in its place, 1 + 2 x 0 = 1 and 8 - 6 x 0 = 8 (by hand).
        {"a sum and a product pending over the reciprocal of 0", kModuleBasic, "STD - Standard", 0,
         {"type 1+2*0", "tap 1/x", "key Return"}, "1"},
        {"a difference and a product pending over the reciprocal of 0", kModuleBasic, "STD - Standard", 0,
         {"type 8-2*3*0", "tap 1/x", "key Return"}, "8"},
        {"a typed number under pi on a full stack", kModuleScientific, "RPN", 1024,
         {"type 5", "tap TRIG", "tap \u03C0", "tap ARITH"}, rpnRows(fullStackAndFive)},
    };
    for (const GoOnCase& c : cases) {
        SCOPED_TRACE(c.name);
        emptyHome();
        writeAllModulesOn();
        if (c.keptStack > 0) keepRpnStackBeforeLaunch(c.module, c.keptStack);
        launch();
        showModule(c.module);
        chooseMode(shownMode(c.module), c.mode);
        runSteps(c.keys);
        if (HasFatalFailure()) return;
        EXPECT_EQ(shownValue(c.module), c.result);
        quitApp();
    }
}

// Mended: after π the display showed a row "0" under the stack that was
// not on it ("2: 6.2831853071795864769, 1: 0" after π ENTER +).
// 2π = 6.28318530717958647692..., shown to 20 digits.
TEST_F(RefusedKeysAppTest, RpnShowsTheStackAsItIsAfterPi) {
    struct PiCase {
        std::vector<std::string> keys;
        const char* shown;
    };
    const PiCase cases[] = {
        {{"tap \u03C0", "key Return", "type +"}, "1: 6.2831853071795864769"},
        {{"tap \u03C0"}, "1: 3.1415926535897932385"},
        {{"tap \u03C0", "type +"}, "1: 3.1415926535897932385"},
    };
    writeAllModulesOn();
    launch();
    showModule(kModuleScientific);
    chooseMode("STR", "RPN");
    for (const PiCase& c : cases) {
        // A fresh RPN page: cleared, and started again in RPN.
        runSteps({"tap AC"});
        relaunch();
        showModule(kModuleScientific);
        runSteps({"tap TRIG"});
        runSteps(c.keys);
        EXPECT_EQ(led(kModuleScientific).rpnView()->accessibilityValue(), c.shown);
        runSteps({"tap ARITH"});
    }
}

// A typed 0 is a number like any other: on a fresh input line, and after
// ENTER, it stays on the stack through a switch to another input mode and
// back, and through a restart, which is not seen: the 0 is still the number
// being typed, and ENTER enters it (ENTER copies it; 5 takes the copy's
// place). Then 5 × gives 0 (worked by hand: 0 × 5 = 0); had the 0 gone, ×
// would find one number only and be refused.
TEST_F(RefusedKeysAppTest, ATypedZeroOutlivesAModeSwitchAndARestart) {
    struct ZeroCase {
        const char* name;
        int module;
        std::vector<std::string> typed;
        const char* shown;  // the stack after "5 ×", by hand
    };
    const ZeroCase cases[] = {
        {"fresh line, scientific", kModuleScientific, {"type 0"}, "1: 0"},
        {"fresh line, basic", kModuleBasic, {"type 0"}, "1: 0"},
        {"after ENTER", kModuleScientific, {"type 9", "key Return", "type 0"}, "2: 9\n1: 0"},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeAllModulesOn();
        launch();
        showModule(c.module);
        chooseMode(shownMode(c.module), "RPN");
        runSteps({"tap AC"});
        if (HasFatalFailure()) return;
        runSteps(c.typed);
        const std::string before = displayDump();
        const std::string other = c.module == kModuleBasic ? "STD - Standard" : "STR - String";
        chooseMode("RPN", other);
        chooseMode(shortMode(other), "RPN");
        if (HasFatalFailure()) return;
        EXPECT_EQ(displayDump(), before) << "after a switch and back";
        runSteps({"type 5", "type *"});
        EXPECT_EQ(led(c.module).rpnView()->accessibilityValue(), c.shown) << "after a switch and back";

        // Again, typed before a restart instead of a switch.
        runSteps({"tap AC"});
        runSteps(c.typed);
        relaunch();
        showModule(c.module);
        EXPECT_EQ(displayDump(), before) << "after a restart";
        runSteps({"key Return", "type 5", "type *"});
        EXPECT_EQ(led(c.module).rpnView()->accessibilityValue(), c.shown) << "after a restart";
        runSteps({"tap AC"});
        quitApp();
    }
}

// A file of an earlier version keeps a number typed above a full RPN stack
// as its line and a mark, without the key state later versions keep beside
// them: the start shows the line above the full stack, still being typed, so
// "+" finds no room for it and a 7 typed then makes it 57 (as in the cases
// above, by hand).
TEST_F(RefusedKeysAppTest, AnEarlierVersionsLineAboveAFullStackIsStillBeingTyped) {
    for (const int module : {kModuleScientific, kModuleBasic}) {
        SCOPED_TRACE(module == kModuleBasic ? "basic" : "scientific");
        emptyHome();
        writeAllModulesOn();
        keepRpnStackBeforeLaunch(module, 1024);
        if (HasFatalFailure()) return;
        const std::string suffix = module == kModuleBasic ? "Basic" : "";
        LoadSettings();
        SettingsDictionary->set(module == kModuleBasic ? kSetting_InputModeBasic : kSetting_InputMode, 2);
        SettingsDictionary->set("Setting_LEDRPNInputNumbers" + suffix, std::string("5"));
        SettingsDictionary->set("Setting_LEDRPNInputAboveStack" + suffix, true);
        ASSERT_FALSE(SettingsDictionary->contains("Setting_LEDRPNKeys" + suffix));
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        launch();
        showModule(module);
        EXPECT_EQ(shownMode(module), "RPN");
        EXPECT_EQ(shownValue(module), fullStackUnder("5"));
        runSteps({"type +", "type 7"});
        EXPECT_EQ(shownValue(module), fullStackUnder("57"));
        quitApp();
    }
}

// The same line typed above a full stack, ENTER refused, and the process
// ended by a kill: the next start finds what the write after each key left
// and shows the line above the full stack, still being typed.
TEST_F(RefusedKeysAppTest, ALineAboveAFullStackOutlivesAKill) {
    for (const int module : {kModuleScientific, kModuleBasic}) {
        SCOPED_TRACE(module == kModuleBasic ? "basic" : "scientific");
        emptyHome();
        writeAllModulesOn();
        keepRpnStackBeforeLaunch(module, 1024);
        if (HasFatalFailure()) return;
        launch();
        showModule(module);
        chooseMode(shownMode(module), "RPN");
        runSteps({"type 5", "key Return"});
        if (HasFatalFailure()) return;
        ASSERT_EQ(shownValue(module), fullStackUnder("5"));
        killApp();
        launch();
        showModule(module);
        EXPECT_EQ(shownValue(module), fullStackUnder("5"));
        runSteps({"type +", "type 7"});
        EXPECT_EQ(shownValue(module), fullStackUnder("57"));
        quitApp();
    }
}
