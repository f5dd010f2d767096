// A key the calculator refuses (a domain error, an overflow) changes
// nothing: on each LED page and input mode, the display (stack, input line,
// memory mark) is as it was before the key, and stays so through a switch
// to another input mode and back and through a restart. The expectation is
// the display's own dump just before the refused key. And RPN shows the
// stack as it is: no row for an input line that is empty.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"

namespace {

// A step as the window gives it: "type 9", "key Return", or "tap NAME"
// (the key or control the dump names NAME).
struct RefusedCase {
    const char* name;
    int module;
    const char* mode;  // the strip's list row: "RPN", "STD - Standard"
    std::vector<std::string> before;
    std::vector<std::string> refused;
    // After the restart, these keys give `result` (worked out by hand).
    std::vector<std::string> then;
    const char* result;
};

// By hand: 9 + (-4) = 5; 2 + (-8) = -6; 9 + (-1) = 8. The square roots of
// negative numbers and the logarithm of -1 are not real: RPN refuses them.
const std::vector<RefusedCase>& refusedCases() {
    static const std::vector<RefusedCase> table = {
        {"square root of -4", kModuleScientific, "RPN", {"type 9", "key Return", "type 4", "tap (\u2212)"},
         {"tap 2nd", "tap \u221A"}, {"type +"}, "1: 5"},
        {"square root of -8", kModuleBasic, "RPN", {"type 2", "key Return", "type 8", "tap (\u2212)"},
         {"tap \u221A"}, {"type +"}, "1: -6"},
        {"logarithm of -1", kModuleScientific, "RPN", {"type 9", "key Return", "type 1", "tap (\u2212)"},
         {"tap 2nd", "tap ln"}, {"type +"}, "1: 8"},
    };
    return table;
}

class RefusedKeysAppTest : public RealPagesAppTest {
protected:
    void runSteps(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step.starts_with("tap ")) {
                ASSERT_TRUE(tapLabelled(step.substr(4))) << step << "\n" << dumpText();
                host->advance(0.1);
            } else {
                runScriptLines({step});
            }
        }
        settle();
    }
    // The strip's input mode button (showing `current`) tapped and `row` picked.
    void chooseMode(const std::string& current, const std::string& row) {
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
            hiddenDepth = std::string::npos;
            if (line.find(") hidden") != std::string::npos && line.find(") hidden") == line.find(')')) {
                hiddenDepth = indent;
                continue;
            }
            out += line + "\n";
        }
        return out;
    }
    UILEDView& led(int module) {
        ZRScientificController* page =
            module == kModuleBasic ? pager().basicController() : pager().scientificController();
        return *page->ledView();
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
// gave nothing.
TEST_F(RefusedKeysAppTest, ARefusedKeyChangesNothingThroughAModeSwitchAndARestart) {
    for (const RefusedCase& c : refusedCases()) {
        SCOPED_TRACE(c.name);
        writeAllModulesOn();
        launch();
        showModule(c.module);
        chooseMode(shownMode(c.module), c.mode);
        if (HasFatalFailure()) return;
        runSteps(c.before);
        if (HasFatalFailure()) return;
        const std::string before = displayDump();
        runSteps(c.refused);
        if (HasFatalFailure()) return;
        EXPECT_EQ(displayDump(), before) << "after the refused key";

        const std::string other = c.module == kModuleBasic ? "STD - Standard" : "STR - String";
        chooseMode(shortMode(c.mode), other);
        chooseMode(shortMode(other), c.mode);
        if (HasFatalFailure()) return;
        EXPECT_EQ(displayDump(), before) << "after a switch to STR and back";

        relaunch();
        showModule(c.module);
        EXPECT_EQ(displayDump(), before) << "after a restart";
        runSteps(c.then);
        EXPECT_NE(led(c.module).rpnView()->accessibilityValue().find(c.result), std::string::npos)
            << led(c.module).rpnView()->accessibilityValue();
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
// back and through a restart. Then 5 × gives 0 (worked by hand: 0 × 5 = 0);
// had the 0 gone, × would find one number only and be refused.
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
        runSteps({"type 5", "type *"});
        EXPECT_EQ(led(c.module).rpnView()->accessibilityValue(), c.shown) << "after a restart";
        runSteps({"tap AC"});
        quitApp();
    }
}
