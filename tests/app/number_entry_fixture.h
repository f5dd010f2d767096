// The value round trip's start, keys and reads: a start in an output mode,
// keys typed as the window delivers them, Ctrl+C and Ctrl+V, a quit and a
// restart in the same home, and what a page shows read from its part of the
// dump. Shared by the calculator pages' round trip and the other pages'.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app_test_support.h"
#include "app/main_view_controller.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "host/script_runner.h"
#include "shell/settings_store.h"
#include "typed_text.h"
#include "ui/table_view.h"
#include "ui/view.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"

namespace value_round_trip {

// One output mode's separators, for writing the expected texts.
struct Mode {
    int mode;
    const char* name;
    char decimal;
    const char* group;
};
inline constexpr Mode kModes[] = {{0, "Europa", ',', "."}, {1, "USA", '.', ","}, {2, "France", ',', " "}};

// A number written by hand with "." and "," for the decimal and group marks,
// in the marks of an output mode.
inline std::string inMode(std::string_view usa, const Mode& m) {
    std::string out;
    for (char c : usa) {
        if (c == '.') out += m.decimal;
        else if (c == ',') out += m.group;
        else out += c;
    }
    return out;
}

class NumberEntryAppTest : public RealPagesAppTest {
protected:
    // A start with every module on and this output mode chosen.
    void startIn(int outputMode) {
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, outputMode);
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        writeAllModulesOn();
        launch();
    }
    // Quit (the app goes to the background and ends) and start again in
    // the same home. `killed`: the process ends as a kill ends it, so the
    // next start finds only what the disk held at that moment (the disk
    // worker's writes done), nothing the quit writes.
    void restart(bool killed = false) {
        const auto end = [this] {
            host->enterBackground();
            host->advance(0.2);
            TearDown();
        };
        if (killed) {
            endAsAKill(end);
        } else {
            end();
            foundation::finishBackgroundSaves();
        }
        SetUp();
        launch();
    }
    void open(int module) {
        pager().displayModule(module);
        settle();
    }
    // The converter's row of the unit with that symbol scrolled into sight
    // and tapped by its label, as a finger makes it the input row.
    bool tapConverterRow(const std::string& symbol) {
        UnitConverterView* view = pager().unitConverterController()->converterView();
        if (!view || !view->tableView()) return false;
        const auto& rows = view->tableDataArray();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r]->symbol != symbol) continue;
            view->tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<int>(r), 0),
                                                      ui::TableViewScrollPosition::Middle, false);
            host->advance(0.1);
            return tapLabelled(symbol + " " + rows[r]->shownName);
        }
        return false;
    }
    // Every unit of the converter's category of that name made a favourite
    // in the working unit database, before the start, as a user who starred
    // them all in an earlier session has them.
    void starEveryUnitBeforeLaunch(const std::string& category) {
        foundation::createDirectories(foundation::appDataPath());
        foundation::createDirectories(foundation::applicationDocumentsPath());
        UnitConverterDB db(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
        ASSERT_TRUE(db.isOpen());
        auto rows = db.db().prepare(
            "SELECT u.id AS id, u.cateid AS cateid FROM units u JOIN categories c ON c.id = u.cateid "
            "WHERE c.name = '" + category + "' ORDER BY u.id;");
        while (rows.step()) db.addFavoriteUnit(rows.integer("id"), rows.integer("cateid"));
        ASSERT_TRUE(db.commitTransaction());
    }
    // The unit converter's category of that name opened from its list, the
    // row scrolled into sight first, as a finger scrolls the list to it.
    void openConverterCategory(const std::string& name) {
        ZRUnitConverterController& page = *pager().unitConverterController();
        int row = -1;
        for (std::size_t r = 0; r < page.tableDataArray().size(); ++r)
            if (page.tableDataArray().at(r).asDictionary()->getString("name") == name) row = static_cast<int>(r);
        ASSERT_GE(row, 0) << name;
        page.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle,
                                                 false);
        host->advance(0.1);
        tapTableRow(*page.tableView(), row);
        host->finishAnimations();
        settle();
    }
    // Typed as the window delivers keys: one text per character; a line end
    // is the Return key.
    void typeKeys(std::string_view text) { TypeKeysOneByOne(*host, text); }
    void ctrl(ui::Key key) {
        host->pressKey(key, ui::kModControl);
        host->advance(0.1);
    }
    // The current page's part of the dump.
    std::string dump() {
        ui::View* v = pager().pageDisplayedAtIndex(pager().currentPageIndex());
        return v ? host::DescribeViewTree(*v) : std::string("(no page)");
    }
    // What the dump says a view of this class shows: its label when `label`,
    // else its value; "(none)" when no such view is in the page.
    std::string shown(const std::string& viewClass, bool label = false) { return ShownInDump(dump(), viewClass, label); }
    // The expression display's result line without its "= ".
    std::string result() {
        const std::string r = shown("UILEDExpressionView");
        return r.rfind("= ", 0) == 0 ? r.substr(2) : r;
    }
    std::string expression() { return shown("UILEDExpressionView", true); }
    std::string standardNumber() { return shown("UILEDStandardView"); }
    std::string rpnStack() { return shown("UILEDRPNView"); }
    // Taps the visible view whose accessibility label is `label`, as a finger does.
    bool tapLabelled(const std::string& label) {
        // Laid out as the window draws it: a list shows its rows.
        std::function<void(ui::View&)> layout = [&](ui::View& v) {
            v.layoutIfNeeded();
            for (const auto& sub : v.subviews()) layout(*sub);
        };
        layout(host->window());
        std::function<ui::View*(ui::View&)> find = [&](ui::View& v) -> ui::View* {
            if (v.isHidden()) return nullptr;
            for (auto it = v.subviews().rbegin(); it != v.subviews().rend(); ++it)
                if (ui::View* hit = find(**it)) return hit;
            return v.accessibilityLabel() == label ? &v : nullptr;
        };
        ui::View* hit = find(host->window());
        if (!hit) return false;
        host->tap(hit);
        host->finishAnimations();
        host->advance(0.3);
        return true;
    }
    // The calculator's input mode picked from the strip's list, as a finger does.
    void pickInputMode(const char* shownNow, const char* row) {
        ASSERT_TRUE(tapLabelled(shownNow)) << shownNow;
        ASSERT_TRUE(tapLabelled(row)) << row;
    }
    // The display held, then a row of its copy and paste menu tapped.
    void displayMenu(const char* row) {
        host->longPress({160, 60}, 0.8);
        host->finishAnimations();
        host->advance(0.3);
        ASSERT_TRUE(tapLabelled(row)) << row;
    }
};


// A shown number as a value: the output mode's group marks out, its decimal
// mark a point, the display's minus sign a hyphen; a picture's
// "\cdot10^{k}" an exponent.
inline double shownValue(std::string text, const Mode& m) {
    const size_t colon = text.find(": ");  // an RPN row
    if (colon != std::string::npos) text = text.substr(colon + 2);
    for (const char* power : {"\\cdot10^{", "\\cdot 10^{", "\u00D710^{"})
        if (const size_t at = text.find(power); at != std::string::npos) {
            std::string exponent = text.substr(at + std::strlen(power));
            if (!exponent.empty() && exponent.back() == '}') exponent.pop_back();
            text = text.substr(0, at) + "E" + exponent;
        }
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "{,}") == 0) {  // a picture's decimal comma
            if (m.decimal == ',') plain += '.';
            i += 2;
        } else if (text.compare(i, 3, "\u2212") == 0) {
            plain += '-';
            i += 2;
        } else if (text[i] == m.group[0]) {
            continue;
        } else {
            plain += text[i] == m.decimal ? '.' : text[i];
        }
    }
    char* end = nullptr;
    const double v = std::strtod(plain.c_str(), &end);
    return end && *end == '\0' && !plain.empty() ? v : std::nan("");
}

inline bool sameValue(double shown, double expected) {
    return std::fabs(shown - expected) <= 1e-12 * std::fabs(expected) || shown == expected;
}

}  // namespace value_round_trip
