// The pages driven as a desktop user types: one key event a character, the
// page read back from the dump (what the screen shows), and the refusal line
// the pad shows over its keys when it refuses a typed key.
#pragma once

#include <string>
#include <string_view>

#include "app_test_support.h"
#include "app/main_view_controller.h"
#include "equation/equation_solver_controller.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/latex/latex_views.h"
#include "host/script_runner.h"
#include "shell/settings_store.h"
#include "typed_text.h"

class TypedKeysFixture : public RealPagesAppTest {
protected:
    // A start with every module on and this output mode (0 Europa, 1 USA,
    // 2 France) chosen.
    void startIn(int outputMode) {
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, outputMode);
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        writeAllModulesOn();
        launch();
    }
    void open(int module) {
        pager().displayModule(module);
        settle();
    }
    // One key event a character; a line end is the Return key.
    void typeKeys(std::string_view text) { TypeKeysOneByOne(*host, text); }
    // The page on screen, as the dump shows it.
    std::string pageDump() {
        ui::View* v = pager().pageDisplayedAtIndex(pager().currentPageIndex());
        return v ? host::DescribeViewTree(*v) : std::string("(no page)");
    }
    // The value (or with `label`, the name) the dump gives the first shown
    // view of this class on the page; "(none)" when there is none.
    std::string shown(const std::string& viewClass, bool label = false) {
        return ShownInDump(pageDump(), viewClass, label);
    }
    std::string result() {
        const std::string r = shown("UILEDExpressionView");
        return r.rfind("= ", 0) == 0 ? r.substr(2) : r;
    }
    std::string expression() { return shown("UILEDExpressionView", true); }
    std::string standardNumber() { return shown("UILEDStandardView"); }
    // The solver's line and its picture of the equation and roots (LaTeX),
    // as the dump shows them.
    std::string solverLine() { return pager().equationSolverController()->editor()->accessibilityValue(); }
    std::string solverRoots() { return pager().equationSolverController()->equationView()->accessibilityValue(); }
    // The words of the line over the pad that says why a typed key was not
    // taken (or changes nothing), anywhere on the window; "" when none shows.
    std::string typingLine() {
        const std::string d = host::DescribeViewTree(host->window());
        const std::string mark = "TypingNote (";
        for (size_t at = d.find(mark); at != std::string::npos; at = d.find(mark, at + 1)) {
            const std::string line = d.substr(at, d.find('\n', at) - at);
            if (line.find(") hidden") != std::string::npos) continue;
            const size_t q = line.find('"');
            return q == std::string::npos ? std::string() : UnquotedDumpText(line.substr(q));
        }
        return {};
    }
    // A refusal: the line shows, and holds back the keys after it.
    bool refusalShown() { return typingLine().find("Backspace takes it back") != std::string::npos; }
    // The calculator's input mode picked from the strip's list, as a finger
    // does, unless it is in force.
    void pickInputMode(const std::string& row) {
        const std::string now = expression() != "(none)" ? "STR" : standardNumber() != "(none)" ? "STD" : "RPN";
        if (row.rfind(now, 0) == 0) return;
        ASSERT_TRUE(tapLabelled(now)) << now;
        ASSERT_TRUE(tapLabelled(row)) << row;
    }
};
