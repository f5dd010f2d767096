// The calculator pages' expression line typed as a desktop user types it,
// for the class tests of how a line is read (every function the program
// offers, blanks between tokens, every number form before "%") and for their
// long runs (bench/app): text typed one key event a character, a sign the
// desktop keyboard has no key for (the root, the calculus signs, the percent
// change, the answer) tapped on the pad, Return, and the result line as the
// display shows it. The cases and their checks are the Python checkers'
// (function_table_check.py, blank_tokens_check.py, percent_forms_check.py),
// worked on mpmath and fractions at run time.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/statistics_page.h"
#include "checker_run.h"
#include "engine/function_tables.h"
#include "engine/special_functions.h"
#include "engine_results_driver.h"
#include "foundation/file_system.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/lists/function_list_controller.h"
#include "pad_lines.h"
#include "ui/event.h"

class TypedLinesAppTest : public EngineResultsAppTest {
  protected:
    // Every name the program offers: each name of the engine's keyword
    // tables, and each name or sign that a key of any pad or a row of a
    // function list puts on the expression line (read off the line after
    // the key).
    std::set<std::string> programNames() {
        std::set<std::string> names;
        for (const QFunctionEntry& row : QFunctionTable) names.insert(row.name);
        for (const ComplexFunctionEntry& row : ComplexFunctionTable) names.insert(row.name);
        for (const MatrixOperatorEntry& row : MatrixOperatorTable) names.insert(row.name);
        for (const char* name : SpecialFunctionNames) names.insert(name);
        for (const char* name : TokenizerWords) names.insert(name);
        std::set<int> codes;
        for (int record = 0; record < kKeyboardTableCount; ++record) {
            const KeyboardInfo& pad = KeyboardTable[record];
            for (int k = 0; k < pad.count; ++k) {
                const KeyInfo& key = pad.keys[k];
                codes.insert(key.normalCode);
                codes.insert(key.shiftCode);
                for (int o = 0; o < key.optionCount && o < kMaxOptions; ++o)
                    codes.insert(key.options[o]);
            }
        }
        for (const FunctionList& list :
             {ScientificFunctionList(0), ScientificFunctionList(1), ScientificFunctionList(2),
              ScientificStackList(), StatisticsDistributionList()})
            for (const FunctionListRow& row : list.rows) codes.insert(row.code);
        for (int code : codes) {
            if (changesTheCalculator(code)) continue;
            led().InputCommand(KeyCode::KeyClear);
            led().InputCommand(code);
            for (const std::string& name : NamesOnTheLine(led().getCurExpressionString()))
                names.insert(name);
        }
        led().InputCommand(KeyCode::KeyClear);
        return names;
    }

    // A line typed on the page the head names ("sci", "stat", "sci RAD",
    // "sci GRAD"; DEG unless named) and the result line it shows. The
    // statistics page holds the checker's data set (typed into its data
    // editor the first time, and again when the checker names another).
    std::string typedOn(const std::string& head, const std::string& text) {
        const bool statistics = head.rfind("stat", 0) == 0;
        // GRAD first: its name holds RAD's.
        const std::string angle = head.find("GRAD") != std::string::npos  ? "GRA"
                                  : head.find("RAD") != std::string::npos ? "RAD"
                                                                          : "DEG";
        ZRKeyboard* pad = nullptr;
        UILEDView* line = nullptr;
        if (statistics) {
            ZRStatisticsController& page = *pager().statisticsController();
            if (!statisticsShown_) {
                showModule(kModuleStatistics);
                statisticsShown_ = true;
            }
            if (!dataTyped_) {
                if (!typeStatisticsData(page)) return "(the data set was not typed)";
                dataTyped_ = true;
            }
            pad = page.keyboard();
            line = page.ledView();
        } else {
            if (statisticsShown_) {
                showModule(kModuleScientific);
                statisticsShown_ = false;
            }
            const std::vector<std::string> angles = {"DEG", "RAD", "GRA"};
            for (size_t row = 0; row < angles.size(); ++row)
                if (angles[row] == angle && angleShown() != angle) pick(1, static_cast<int>(row));
            if (angleShown() != angle) return "(the toolbar shows no " + angle + ")";
            pad = sci_->keyboard();
            line = &led();
        }
        TapPadKey(*host, *pad, KeyCode::KeyClear);
        TypeLineOnPad(*host, *pad, text);
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
        return line->expressionView()->resultText();
    }

    // The checker's cases (`script generate WHICH`, standard input from
    // `input` when given), each text field from the third on typed on the
    // page its first field names and what the line showed added to its
    // line; then the checker's report of them. A "DATA" line gives the
    // statistics page's data set, "NO CASES" a name the checker has no
    // case for (reported before the checker's report).
    std::string typedAndChecked(const char* script, const std::string& which,
                                const std::string& input = "") {
        const std::string run =
            std::string("/usr/bin/python3 ") + testing_support::SourcePath(script);
        foundation::TemporaryFolder folder("zorvex-typed-lines");
        std::string generate = run + " generate " + which;
        if (!input.empty()) {
            const std::string inputFile = folder.str() + "/input.txt";
            std::ofstream(inputFile) << input;
            generate += " < " + inputFile;
        }
        std::istringstream made(CheckerOutput(generate));
        const std::string shownFile = folder.str() + "/shown.txt";
        std::string refused;
        int cases = 0;
        {
            std::ofstream out(shownFile);
            for (std::string given; std::getline(made, given);) {
                if (given.empty()) continue;
                if (given.rfind("DATA\t", 0) == 0) {
                    std::istringstream values(given.substr(5));
                    std::vector<std::string> data;
                    for (std::string value; values >> value;) data.push_back(value);
                    holdData(data);
                    continue;
                }
                if (given.rfind("NO CASES\t", 0) == 0) {
                    refused += "a function with no cases: " + given.substr(9) + "\n";
                    continue;
                }
                std::vector<std::string> fields;
                std::istringstream in(given);
                for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
                if (fields.size() < 3) return "not a case: " + given + "\n" + made.str();
                out << given;
                for (size_t k = 2; k < fields.size(); ++k)
                    out << '\t' << typedOn(fields[0], Unescaped(fields[k]));
                out << '\n';
                ++cases;
            }
        }
        casesTyped_ = cases;
        return refused + CheckerOutput(run + " check < " + shownFile);
    }
    int casesTyped() const { return casesTyped_; }

    // The data set the statistics cases from here on run on: typed into the
    // page's data editor before the next of them.
    void holdData(const std::vector<std::string>& data) {
        if (data == statisticsData_) return;
        statisticsData_ = data;
        dataTyped_ = false;
    }

  private:
    // The settings the calculator's own keys change (memory, notation,
    // angle, radix, word size, input mode): not pressed to read names.
    static bool changesTheCalculator(int code) {
        using namespace KeyCode;
        return isConsumedByKeyboard(code) || code == KeyMemoryStore || code == KeyMemoryRecall ||
               code == KeyMemoryClear || code == KeyMemoryPlus || code == KeyMemoryMinus ||
               (code >= KeyNotationNormal && code <= KeyRadixBin) || code == KeyInputMode;
    }

    // The names and signs in a line: runs of letters, the root and
    // calculus signs, the operators, the percent change and the answer.
    static std::vector<std::string> NamesOnTheLine(const std::string& text) {
        static const std::vector<std::string> kSigns = {"\xE2\x88\x86%",
                                                        "\xE2\x88\x9A",
                                                        "\xE2\x88\xAB",
                                                        "\xCE\xB4",
                                                        "\xC6\x92",
                                                        "\xE2\x88\x8F",
                                                        "\xE2\x88\x91",
                                                        "\xC3\x97",
                                                        "\xC3\xB7",
                                                        "\xE2\x88\x92",
                                                        "[ans]",
                                                        "+",
                                                        "-",
                                                        "*",
                                                        "/",
                                                        "^",
                                                        "!",
                                                        "%"};
        std::vector<std::string> names;
        for (size_t i = 0; i < text.size();) {
            const auto isLetter = [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            };
            if (isLetter(text[i])) {
                size_t end = i;
                while (end < text.size() && isLetter(text[end])) ++end;
                names.push_back(text.substr(i, end - i));
                i = end;
                continue;
            }
            bool sign = false;
            for (const std::string& s : kSigns) {
                if (text.compare(i, s.size(), s) == 0) {
                    names.push_back(s);
                    i += s.size();
                    sign = true;
                    break;
                }
            }
            if (!sign) ++i;
        }
        return names;
    }

    static std::string Unescaped(const std::string& field) {
        std::string out;
        for (size_t i = 0; i < field.size(); ++i) {
            if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
                out += '\n';
                ++i;
            } else {
                out += field[i];
            }
        }
        return out;
    }

    // The data set of the statistics cases (the checker's "DATA" line),
    // typed into the statistics
    // page's data editor (AC first, Return after each value), which is then
    // left by its back control.
    bool typeStatisticsData(ZRStatisticsController& page) {
        tapKeyCode(page.keyboard(), KeyCode::KeyStatData);
        settle();
        if (!page.isDataEditorShown()) return false;
        tapKeyCode(page.dataEditor()->keyboard(), KeyCode::KeyClear);
        for (const std::string& value : statisticsData_) {
            host->typeText(value);
            host->pressKey(ui::Key::Return);
        }
        host->advance(0.05);
        ui::View* back = barBackControl();
        if (!back) return false;
        host->tap(back);
        settle();
        return !page.isDataEditorShown();
    }

    std::vector<std::string> statisticsData_;
    bool statisticsShown_ = false;
    bool dataTyped_ = false;
    int casesTyped_ = 0;
};
