// One reading of a typed line on every page that reads one: the pages are
// taken from the program (every module it has, each looked at for a line
// it reads: a display or input that works out a line, or a box that takes a
// pasted number), and each is given the cases number_forms_check.py makes
// for it, typed one key event a character (a sign no desktop key types
// tapped on the pad) or pasted with Ctrl+V, and read off the screen. The
// checker's model of the line's grammar (mpmath, fractions) is the oracle,
// never another page. A module with no row below fails the test, and so
// does a page said to read no line that shows a line to type.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calculators/statistics_page.h"
#include "checker_run.h"
#include "equation/equation_solver_controller.h"
#include "finance/finance_controller.h"
#include "foundation/file_system.h"
#include "graph/draw_graph_view.h"
#include "graph/graph_controller.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "number_entry_fixture.h"
#include "pad_lines.h"
#include "shell/module_catalogue.h"
#include "source_tree.h"
#include "ui/label.h"
#include "ui/pasteboard.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace {

using value_round_trip::NumberEntryAppTest;

// A view that takes a line to work out: the calculators' display, the
// compact editor of the graph's inputs and the solver's line.
bool HoldsALine(ui::View& root) {
    if (root.isHidden()) return false;
    if (dynamic_cast<UILEDView*>(&root) || dynamic_cast<MyLedViewLite*>(&root)) return true;
    for (const auto& sub : root.subviews())
        if (HoldsALine(*sub)) return true;
    return false;
}

class LineReadingPagesAppTest : public NumberEntryAppTest {
protected:
    void padKey(ZRKeyboard* pad, int code) { TapPadKey(*host, *pad, code); }
    // The words of the line over the pad when it refuses a typed key, or "".
    std::string refusal() {
        const std::string d = host::DescribeViewTree(host->window());
        for (size_t at = d.find("TypingNote ("); at != std::string::npos; at = d.find("TypingNote (", at + 1)) {
            const std::string line = d.substr(at, d.find('\n', at) - at);
            if (line.find(") hidden") != std::string::npos) continue;
            const size_t q = line.find('"');
            if (q != std::string::npos) return UnquotedDumpText(line.substr(q));
        }
        return {};
    }
    // A line typed on a calculator display (AC first), worked with Return:
    // the result line, or the refusal's words where the pad refused a key.
    std::string typedOnDisplay(ZRKeyboard* pad, const std::string& text) {
        host->pressKey(ui::Key::Escape);
        host->advance(0.05);
        TypeLineOnPad(*host, *pad, text);
        const std::string refused = refusal();
        if (!refused.empty()) {
            host->pressKey(ui::Key::Escape);  // takes the refused key back
            host->advance(0.05);
            return refused;
        }
        typeKeys("\n");
        return result();
    }
    // A line typed into the graph's first input (the pad's clear first),
    // then DRAW: "unreadable" where the plot names the input as one it
    // cannot read, "read" where it plots it.
    std::string drawnOnGraph(const std::string& text) {
        ZRGraphController& graph = *pager().graphController();
        MyLedViewLite& input = *graph.input(0);
        host->tap(input.convertRect(input.bounds(), nullptr).center());
        host->advance(0.2);
        padKey(graph.keyboard(), KeyCode::KeyClear);
        TypeLineOnPad(*host, *graph.keyboard(), text);
        const std::string refused = refusal();
        if (!refused.empty()) {
            host->pressKey(ui::Key::Escape);
            host->advance(0.05);
            return refused;
        }
        padKey(graph.keyboard(), KeyCode::KeyDrawGraph);
        settle();
        if (!graph.plotView() || !graph.plotView()->window()) return "(no plot)";
        const std::string plot = graph.plotView() ? host::DescribeViewTree(*graph.plotView()) : std::string();
        host->pressKey(ui::Key::Escape);
        settle();
        return plot.find("cannot be read") != std::string::npos ? "unreadable" : "read";
    }
    // A number pasted as the coefficient of x into the solver's cleared
    // line, " -1" typed after it and solved: the root 1/TEXT, or the words
    // that refused the paste.
    std::string pastedIntoSolver(const std::string& text) {
        host->pressKey(ui::Key::Escape);
        host->advance(0.05);
        ui::Pasteboard::general().setString(text);
        ctrl(ui::Key::Paste);
        const std::string line = pager().equationSolverController()->editor()->accessibilityValue();
        if (line.empty()) return "refused";
        typeKeys(" -1\n");
        const std::string latex = pager().equationSolverController()->equationView()->accessibilityValue();
        const size_t at = latex.rfind('=');
        return at == std::string::npos ? latex : latex.substr(at + 1);
    }
    // A number pasted into the converter's metre row: the value the row
    // shows, or the refusal's words.
    std::string pastedIntoConverter(const std::string& text) {
        if (!tapConverterRow("m")) return "(no metre row)";
        ui::Pasteboard::general().setString(text);
        ctrl(ui::Key::Paste);
        const std::string refused = refusal();
        if (!refused.empty()) {
            host->pressKey(ui::Key::Backspace);
            host->advance(0.05);
            return refused;
        }
        for (const auto& unit : pager().unitConverterController()->converterView()->tableDataArray())
            if (unit->symbol == "m") return unit->resultvalue;
        return "(no metre row)";
    }

    // The checker's cases for `page`, each read by `read`, handed back to
    // the checker: its report.
    std::string checked(const std::string& page, const std::function<std::string(const std::string&)>& read) {
        const std::string run =
            std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_NUMBER_FORMS_CHECKER);
        std::istringstream made(CheckerOutput(run + " generate sample " + page));
        foundation::TemporaryFolder folder("zorvex-line-pages");
        const std::string shownFile = folder.str() + "/shown.txt";
        int cases = 0;
        {
            std::ofstream out(shownFile);
            for (std::string given; std::getline(made, given);) {
                if (given.empty()) continue;
                // A shown text of several lines (a refusal's words) as one.
                std::string shown = read(given.substr(given.rfind('\t') + 1));
                std::replace_if(shown.begin(), shown.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
                out << given << '\t' << shown << '\n';
                ++cases;
            }
        }
        if (cases == 0) return "the checker made no cases for " + page + ": " + made.str();
        return CheckerOutput(run + " check < " + shownFile);
    }
};

}  // namespace

TEST_F(LineReadingPagesAppTest, EveryPageThatReadsALineReadsItByTheOneRule) {
    starEveryUnitBeforeLaunch("Length");
    startIn(1);
    ZorvexMainViewController& pages = pager();
    // A display's page pad, looked up when the page shows (its controller
    // makes its views then).
    const auto display = [this](std::function<ZRKeyboard*()> pad) {
        return [this, pad](const std::string& text) { return typedOnDisplay(pad(), text); };
    };
    // How each page reads a line, by module: the page's name for the
    // checker, and how a case is given to it and read back.
    struct Reader {
        std::string page;
        std::function<void()> prepare;
        std::function<std::string(const std::string&)> read;
    };
    const std::map<int, Reader> readers = {
        {kModuleScientific, {"sci", [&] { pickInputMode("STR", "STR - String"); },
                             display([&] { return pages.scientificController()->keyboard(); })}},
        {kModuleBasic, {"basic", [&] { pickInputMode("STD", "STR - String"); },
                        display([&] { return pages.basicController()->keyboard(); })}},
        {kModuleStatistics, {"stat", [] {}, display([&] { return pages.statisticsController()->keyboard(); })}},
        {kModuleFinance, {"finance", [] {}, display([&] { return pages.financeController()->keyboard(); })}},
        {kModuleBaseConversion, {"base", [] {},
                                 display([&] { return pages.baseConversionController()->keyboard(); })}},
        {kModuleGraph, {"graph", [] {}, [this](const std::string& text) { return drawnOnGraph(text); }}},
        {kModuleEquationSolver, {"solver", [] {}, [this](const std::string& text) { return pastedIntoSolver(text); }}},
        {kModuleUnitConverter, {"converter", [this] { openConverterCategory("Length"); },
                                [this](const std::string& text) { return pastedIntoConverter(text); }}},
    };
    // The pages that read no line, and why.
    const std::map<int, const char*> readNone = {
        {kModuleDateTime, "its amounts are whole numbers typed by their digit keys"},
        {kModuleTip, "its bill is money typed by its digit keys"},
        {kModuleFormula, "its first screen is the list of books; a formula's fields are read as the graph's inputs"},
        {kModulePeriodicTable, "no pad"},
        {kModuleBiorhythm, "its dates are picked on wheels"},
    };
    for (int module = 0; module <= kLastModuleId; ++module) {
        if (!IsModuleId(module)) continue;
        SCOPED_TRACE(ModuleName(module));
        host->pressKey(ui::Key::Escape);
        settle();
        open(module);
        ui::View* page = pages.pageDisplayedAtIndex(pages.currentPageIndex());
        ASSERT_NE(page, nullptr);
        const bool holdsALine = HoldsALine(*page);
        if (readNone.contains(module)) {
            EXPECT_FALSE(holdsALine) << "a page said to read no line shows one";
            continue;
        }
        const auto reader = readers.find(module);
        ASSERT_NE(reader, readers.end()) << "a page of the program with no case here";
        reader->second.prepare();
        const std::string report = checked(reader->second.page, reader->second.read);
        std::cout << reader->second.page << ":\n" << report;
        EXPECT_NE(report.find(" disagreed 0"), std::string::npos) << report;
        EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
    }
}
