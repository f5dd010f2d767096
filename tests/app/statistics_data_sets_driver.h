// The statistics page driven as a desktop user drives it, for its class test
// of whole data sets and for the long run (bench/app): each data set made by
// statistics_data_sets_check.py typed into the data editor (AC, then one key
// event a character, Return after each value), the editor left by its back
// control, then each of the checker's expressions worked out on the page's
// line (its pad keys tapped by their labels, the rest typed, then Return)
// and what the result line shows handed back to the checker, which works
// the statistics out on Python's statistics module and fractions.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "checker_run.h"
#include "foundation/file_system.h"
#include "key_lines.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "modules/module_controllers.h"
#include "source_tree.h"
#include "ui/event.h"

class StatisticsDataSetsAppTest : public RealPagesAppTest {
protected:
    // The checker's data sets from `command` (its arguments after the
    // script: "cpython FILE MAXVALUES" or "random SEED COUNT"), typed and
    // worked out on the page; the checker's report.
    std::string typedAndChecked(const std::string& command, int* sets = nullptr) {
        const std::string script = std::string("/usr/bin/python3 ") +
                                   testing_support::SourcePath(ZORVEX_STATISTICS_DATA_SETS_CHECKER);
        std::vector<std::string> cases;
        std::istringstream made(CheckerOutput(script + " " + command));
        for (std::string line; std::getline(made, line);)
            if (!line.empty()) cases.push_back(line);
        if (sets) *sets = static_cast<int>(cases.size());
        launchOnlyOn(kModuleStatistics);
        foundation::TemporaryFolder folder("zorvex-statistics-sets");
        const std::string shownFile = folder.str() + "/shown.txt";
        {
            std::ofstream out(shownFile);
            for (const std::string& line : cases) {
                std::vector<std::string> fields;
                std::istringstream in(line);
                for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
                if (fields.size() != 4) return "a case the checker wrote is not one: " + line;
                out << line << '\t' << shownAfter(fields[2], fields[3]) << '\n';
            }
        }
        const std::string source = command.substr(0, command.find(' '));
        return CheckerOutput(script + " check " + source + " < " + shownFile);
    }

private:
    ZRStatisticsController& page() { return *pager().statisticsController(); }

    // The values typed into the editor afresh, then each expression's
    // result line, joined by " | ".
    std::string shownAfter(const std::string& values, const std::string& expressions) {
        if (!typeValues(values)) return "(the data set was not typed: " + dumpText() + ")";
        std::string shown;
        std::istringstream list(expressions);
        for (std::string expression; std::getline(list, expression, '|');) {
            if (!shown.empty()) shown += " | ";
            shown += worked(expression);
        }
        return shown;
    }

    bool typeValues(const std::string& values) {
        tapKeyCode(page().keyboard(), KeyCode::KeyStatData);
        settle();
        if (!page().isDataEditorShown()) return false;
        tapKeyCode(page().dataEditor()->keyboard(), KeyCode::KeyClear);
        std::istringstream words(values);
        for (std::string value; words >> value;) {
            for (char c : value) host->typeText(std::string(1, c));
            host->pressKey(ui::Key::Return);
        }
        host->advance(0.05);
        ui::View* back = barBackControl();
        if (!back) return false;
        host->tap(back);
        settle();
        return !page().isDataEditorShown();
    }

    // A key of the page's pad by its label, on its face or on its second
    // face (2nd, which holds for one key).
    bool tapPadKey(const std::string& label) {
        const auto tap = [&](const std::string& name) { return TapShownLabelled(*host, name, 0.02); };
        return tap(label) || (tap("2nd") && tap(label));
    }

    // The expression's words: "[LABEL]" a pad key, any other typed; then
    // Return. The result line without its "= ".
    std::string worked(const std::string& expression) {
        host->pressKey(ui::Key::Escape);
        std::istringstream words(expression);
        for (std::string word; words >> word;) {
            if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
                if (!tapPadKey(word.substr(1, word.size() - 2))) return "(no key " + word + ")";
            } else {
                for (char c : word) host->typeText(std::string(1, c));
            }
        }
        host->pressKey(ui::Key::Return);
        host->advance(0.05);
        ui::View* display = findShownView(
            host->window(), [](ui::View& v) { return dynamic_cast<UILEDExpressionView*>(&v) != nullptr; });
        if (!display) return "(no display)";
        const std::string text = display->accessibilityValue();
        return text.rfind("= ", 0) == 0 ? text.substr(2) : text;
    }
};
