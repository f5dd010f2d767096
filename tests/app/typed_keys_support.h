// The pages driven as a desktop user types: one key event a character, the
// page read back from the dump (what the screen shows), and the refusal line
// the pad shows over its keys when it refuses a typed key.
#pragma once

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app_test_support.h"
#include "app/main_view_controller.h"
#include "equation/equation_solver_controller.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/latex/latex_views.h"
#include "host/script_runner.h"
#include "shell/settings_store.h"
#include "source_tree.h"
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
    // A tap on `view` as the window host delivers one that waited behind a
    // typed key: it handles every event it finds waiting before the run
    // loop turns, so the key is still on its way when the finger lifts.
    void tapBeforeTheLoopTurns(const ui::View& view) {
        host->window().renderFrame();
        const ui::Point p = view.convertRect(view.bounds(), nullptr).center();
        host->window().sendTouch(0, ui::TouchPhase::Began, p, host->now());
        host->window().sendTouch(0, ui::TouchPhase::Ended, p, host->now());
        host->advance(0.05);
        host->finishAnimations();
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

// ---- the faces of a pad and the typed keys that stand for them ----

// A typed key: a text typed as one key event, or a desktop key.
struct FaceTypedKey {
    std::string text;
    std::optional<ui::Key> key;
    std::string name() const {
        if (!key) return "\"" + text + "\"";
        switch (*key) {
            case ui::Key::Return: return "Return";
            case ui::Key::Backspace: return "Backspace";
            case ui::Key::Escape: return "Escape";
            case ui::Key::Delete: return "Delete";
            default: return "a key";
        }
    }
};

// A row of a face table: a face, the typed keys that stand for it, and the
// pages it holds for.
struct FaceTableRow {
    std::string face;
    std::vector<FaceTypedKey> typed;
    std::set<std::string> pages;
};

// The rows of the face table under the heading `section` of
// docs/keyboard.md (| face | typed keys | pages |): faces and typed texts in
// backticks, a range "`0` to `9`" pairing each face with the same place of
// the typed range, the words Return, Backspace, Escape and Delete (outside
// brackets) for those keys, "none" for a face no key is typed for, the
// pages parted by commas.
// `decimalComma`: the comma typed counts where a decimal comma shows.
inline std::vector<FaceTableRow> ReadFaceTable(const std::string& section, bool decimalComma) {
    std::ifstream doc(testing_support::SourcePath("docs/keyboard.md"));
    const auto backticked = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t at = text.find('`'); at != std::string::npos;) {
            const size_t end = text.find('`', at + 1);
            if (end == std::string::npos) break;
            out.push_back(text.substr(at + 1, end - at - 1));
            at = text.find('`', end + 1);
        }
        return out;
    };
    const auto range = [](const std::string& from, const std::string& to) {
        std::vector<std::string> out;
        if (from.size() == 1 && to.size() == 1)
            for (char c = from[0]; c <= to[0]; ++c) out.emplace_back(1, c);
        return out;
    };
    std::vector<FaceTableRow> rows;
    bool inSection = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("#", 0) == 0) {
            inSection = line == section;
            continue;
        }
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        std::string cell;
        for (size_t i = 1; i < line.size(); ++i) {
            if (line[i] != '|') {
                cell += line[i];
                continue;
            }
            cells.push_back(cell);
            cell.clear();
        }
        if (cells.size() < 3) continue;
        std::set<std::string> pages;
        std::istringstream named(cells[2]);
        for (std::string page; std::getline(named, page, ',');) {
            const size_t a = page.find_first_not_of(' '), b = page.find_last_not_of(' ');
            if (a != std::string::npos) pages.insert(page.substr(a, b - a + 1));
        }
        const std::vector<std::string> faces = backticked(cells[0]);
        const std::vector<std::string> texts = backticked(cells[1]);
        std::vector<FaceTypedKey> keys;
        const bool none = cells[1].find("none") != std::string::npos;
        if (!none) {
            // Keys named outside brackets: the words in brackets say what
            // a key does instead.
            std::string named;
            int depth = 0;
            for (char c : cells[1]) {
                depth += c == '(' ? 1 : c == ')' ? -1 : 0;
                if (depth == 0 && c != ')') named += c;
            }
            static const std::pair<const char*, ui::Key> kWords[] = {{"Return", ui::Key::Return},
                                                                     {"Backspace", ui::Key::Backspace},
                                                                     {"Escape", ui::Key::Escape},
                                                                     {"Delete", ui::Key::Delete}};
            for (const auto& [word, key] : kWords)
                if (named.find(word) != std::string::npos) keys.push_back({"", key});
        }
        if (cells[0].find(" to ") != std::string::npos && faces.size() == 2) {
            const std::vector<std::string> each = range(faces[0], faces[1]);
            const std::vector<std::string> typedEach =
                texts.size() >= 2 ? range(texts[0], texts[1]) : std::vector<std::string>();
            for (size_t i = 0; i < each.size(); ++i) {
                FaceTableRow row{each[i], {}, pages};
                if (i < typedEach.size()) row.typed.push_back({typedEach[i], std::nullopt});
                rows.push_back(row);
            }
            continue;
        }
        for (const std::string& face : faces) {
            FaceTableRow row{face, keys, pages};
            if (!none)
                for (const std::string& t : texts)
                    if (t != "," || decimalComma) row.typed.push_back({t, std::nullopt});
            rows.push_back(row);
        }
    }
    return rows;
}

// A dump without the line over the pad that says why a typed key was
// refused or changed nothing (a tap shows none), nor what it holds, nor the
// top bars' titles, whose place the line takes where a screen has no band
// free for it.
inline std::string WithoutTypingNote(const std::string& dump) {
    std::istringstream lines(dump);
    std::string out, line;
    size_t skipDepth = std::string::npos, barDepth = std::string::npos;
    while (std::getline(lines, line)) {
        const size_t depth = line.find_first_not_of(' ');
        if (skipDepth != std::string::npos && depth > skipDepth) continue;
        skipDepth = std::string::npos;
        if (barDepth != std::string::npos && depth <= barDepth) barDepth = std::string::npos;
        if (line.find("ui::TypingNote") != std::string::npos) {
            skipDepth = depth;
            continue;
        }
        if (line.find("ui::NavigationBar (") != std::string::npos) barDepth = depth;
        if (barDepth != std::string::npos && depth > barDepth && line.find("ui::Label (") != std::string::npos) continue;
        out += line + "\n";
    }
    return out;
}
