// The number the user typed, pasted or stored is the number the calculator
// pages compute with: typed as the window delivers keys (one text event per
// character), read from what the page shows (its part of the dump), copied
// and pasted with Ctrl+C and Ctrl+V, in every output mode. Expected values
// are worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_view_controller.h"
#include "app/module_view.h"
#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "equation/equation_solver_controller.h"
#include "graph/graph_controller.h"
#include "host/script_runner.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "keyboard/latex/latex_views.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "number_entry_fixture.h"
#include "shell/settings_store.h"
#include "source_tree.h"
#include "ui/pasteboard.h"
#include "ui/table_view.h"
#include "ui/text_view.h"

using value_round_trip::inMode;
using value_round_trip::kModes;
using value_round_trip::Mode;
using value_round_trip::NumberEntryAppTest;
using value_round_trip::sameValue;
using value_round_trip::shownValue;

// Ctrl+C, Escape, Ctrl+V gives back the value copied, in every output mode;
// so does the display's copy and paste menu, for the result and for the
// expression.
TEST_F(NumberEntryAppTest, WhatAPageCopiesPastesBackAsTheSameValueInEveryOutputMode) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        startOverInAnEmptyHome();
        startIn(m.mode);
        open(kModuleScientific);
        // 1234567.5 + 2 = 1234569.5
        typeKeys("1234567.5+2\n");
        EXPECT_EQ(result(), inMode("1,234,569.5", m));
        ctrl(ui::Key::Copy);
        host->pressKey(ui::Key::Escape);
        ctrl(ui::Key::Paste);
        EXPECT_EQ(expression(), inMode("1,234,569.5", m));
        typeKeys("*2\n");
        EXPECT_EQ(result(), inMode("2,469,139", m));

        // The expression through the menu: 2.5 * 4 = 10.
        host->pressKey(ui::Key::Escape);
        typeKeys(std::string("2") + m.decimal + "5*4");
        displayMenu("Copy expression");
        host->pressKey(ui::Key::Escape);
        displayMenu("Paste expression");
        typeKeys("\n");
        EXPECT_EQ(result(), "10");

        // The basic page (standard input): the value back, and again with
        // the page's own copy.
        open(kModuleBasic);
        host->pressKey(ui::Key::Escape);
        typeKeys("1234567.5+2\n");
        ctrl(ui::Key::Copy);
        host->pressKey(ui::Key::Escape);
        ctrl(ui::Key::Paste);
        EXPECT_EQ(standardNumber(), inMode("1,234,569.5", m));
        typeKeys("+0.5\n");
        EXPECT_EQ(standardNumber(), inMode("1,234,570", m));
    }
}

// A pasted text in either convention: the output mode's marks read as the
// mode writes them, and a mark that cannot part digits in threes is the
// decimal mark.
TEST_F(NumberEntryAppTest, APastedNumberIsReadByItsMarks) {
    struct Case {
        const char* pasted;
        int mode;
        const char* value;  // the value pasted, plus 1, as the USA mode writes it
    };
    const Case cases[] = {
        {"1.234.569,5", 0, "1,234,570.5"}, {"1234569.5", 0, "1,234,570.5"}, {"1234569,5", 0, "1,234,570.5"},
        {"1.234", 0, "1,235"},             {"1,234.5", 1, "1,235.5"},        {"1,234", 1, "1,235"},
        {"2,5", 1, "3.5"},                 {"1234,5", 1, "1,235.5"},         {"1 234,5", 2, "1,235.5"},
        {"1.5", 2, "2.5"},                 {"12.345", 2, "13.345"},          {"-0,25", 0, "0.75"},
    };
    for (const Mode& m : kModes) {
        TearDown();
        SetUp();
        startIn(m.mode);
        open(kModuleScientific);
        for (const Case& c : cases) {
            if (c.mode != m.mode) continue;
            SCOPED_TRACE(std::string(m.name) + " " + c.pasted);
            host->pressKey(ui::Key::Escape);
            ui::Pasteboard::general().setString(c.pasted);
            ctrl(ui::Key::Paste);
            typeKeys("+1\n");
            EXPECT_EQ(result(), inMode(c.value, m));
        }
    }
}

// The decimal mark the display shows is the one the keyboard types, and the
// number pad's decimal key always is; a point is the decimal mark in every
// output mode.
TEST_F(NumberEntryAppTest, TheDecimalMarkTheDisplayShowsIsTheOneTheKeyboardTypes) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        TearDown();
        SetUp();
        startIn(m.mode);
        for (int module : {kModuleScientific, kModuleBasic}) {
            SCOPED_TRACE(module == kModuleBasic ? "basic" : "scientific");
            open(module);
            const auto answer = [&] { return module == kModuleBasic ? standardNumber() : result(); };
            // 1.5 * 2 = 3, with the mode's mark, then the point.
            host->pressKey(ui::Key::Escape);
            typeKeys(std::string("1") + m.decimal + "5*2\n");
            EXPECT_EQ(answer(), "3");
            host->pressKey(ui::Key::Escape);
            typeKeys("1.5*2\n");
            EXPECT_EQ(answer(), "3");
            // The pad's decimal key, as a German (comma) or English (point) layout names it.
            for (const char* padKey : {"key KP_Separator", "key KP_Decimal"}) {
                SCOPED_TRACE(padKey);
                host->pressKey(ui::Key::Escape);
                typeKeys("1");
                runScriptLines({padKey});
                typeKeys("25*4\n");
                EXPECT_EQ(answer(), "5");
            }
        }
    }
}

// e or E after a mantissa is the EXP key in standard and RPN input.
TEST_F(NumberEntryAppTest, ATypedExponentIsTheExpKey) {
    startIn(1);
    open(kModuleBasic);  // standard input
    struct Case {
        const char* typed;
        const char* shown;
    };
    // 6.02e23 * 2 = 1.204e24; 1.5e3 = 1500; 2.5E-3 * 4 = 0.01.
    const Case standard[] = {{"6.02e23*2\n", "1.204E24"}, {"1.5e3\n", "1,500"}, {"2.5E-3*4\n", "0.01"}};
    for (const Case& c : standard) {
        SCOPED_TRACE(c.typed);
        host->pressKey(ui::Key::Escape);
        typeKeys(c.typed);
        EXPECT_EQ(standardNumber(), c.shown);
    }
    open(kModuleScientific);
    pickInputMode("STR", "RPN");
    // 2E3 entered, then 5 typed and added: 2005.
    host->pressKey(ui::Key::Escape);
    typeKeys("2E3\n5+");
    EXPECT_EQ(rpnStack(), "1: 2,005");
}

// Mended: the RPN line showed a number being typed as a result does: the
// point of "1." and the zeros of "1.0" and "2,500.500" did not show, and a
// typed 0 was said to change nothing. Typed one key event a character, the
// line shows the keys as typed (USA marks, grouped from four whole digits),
// and no key is said to change nothing.
TEST_F(NumberEntryAppTest, TheRpnLineShowsANumberAsItIsTyped) {
    startIn(1);
    open(kModuleScientific);
    pickInputMode("STR", "RPN");
    struct Step {
        const char* key;
        const char* shown;
    };
    const std::vector<std::vector<Step>> numbers = {
        {{"1", "1: 1"}, {".", "1: 1."}, {"0", "1: 1.0"}, {"5", "1: 1.05"}},
        {{"2", "1: 2"}, {"5", "1: 25"}, {"0", "1: 250"}, {"0", "1: 2,500"}, {".", "1: 2,500."}, {"5", "1: 2,500.5"},
         {"0", "1: 2,500.50"}, {"0", "1: 2,500.500"}},
        {{".", "1: 0."}, {"0", "1: 0.0"}, {"0", "1: 0.00"}, {"7", "1: 0.007"}},
    };
    // The line over the pad, when one shows, that says a key changed nothing.
    const auto saysNothingChanged = [&] {
        std::istringstream lines(host::DescribeViewTree(host->window()));
        for (std::string line; std::getline(lines, line);)
            if (line.find("TypingNote (") != std::string::npos && line.find(") hidden") == std::string::npos &&
                line.find("changes nothing") != std::string::npos)
                return true;
        return false;
    };
    for (const auto& number : numbers) {
        host->pressKey(ui::Key::Escape);
        std::string typed;
        for (const Step& step : number) {
            typed += step.key;
            SCOPED_TRACE(typed);
            typeKeys(step.key);
            EXPECT_EQ(rpnStack(), step.shown);
            EXPECT_FALSE(saysNothingChanged());
        }
    }
}

// Function names typed one key at a time after a result, and on the
// statistics and finance pages, are kept whole.
TEST_F(NumberEntryAppTest, TypedFunctionNamesAreKeptWholeOnEveryExpressionPage) {
    startIn(1);
    open(kModuleScientific);
    // sin 30° = 0.5; then the square root of 2 * 8 = 4, typed after that result.
    typeKeys("sin(30)\n");
    EXPECT_EQ(result(), "0.5");
    typeKeys("sqrt(2*8)\n");
    EXPECT_EQ(result(), "4");
    for (int module : {kModuleStatistics, kModuleFinance}) {
        SCOPED_TRACE(module);
        open(module);
        // sqrt(16) + 1 = 5, at first and after a result.
        host->pressKey(ui::Key::Escape);
        typeKeys("sqrt(16)+1\n");
        EXPECT_EQ(result(), "5");
        typeKeys("sqrt(9)+1\n");
        EXPECT_EQ(result(), "4");
    }
}

// In hexadecimal the letters a to f are digits, typed as the pad's keys.
TEST_F(NumberEntryAppTest, HexDigitsAreTypedOnTheBaseConversionPage) {
    startIn(1);
    open(kModuleBaseConversion);
    ASSERT_TRUE(tapLabelled("DEC"));
    ASSERT_TRUE(tapLabelled("HEX"));
    // ff + 1 = 0x100; FF * A = 255 * 10 = 2550 = 0x9F6.
    host->pressKey(ui::Key::Escape);
    typeKeys("ff+1\n");
    EXPECT_EQ(result(), "0x00000100");  // a 32-bit word
    host->pressKey(ui::Key::Escape);
    typeKeys("FF*A\n");
    EXPECT_EQ(result(), "0x000009F6");
}

// and, or and xor of 32-bit words whose top bit is set, typed in hexadecimal
// with the pad's keys: the words' bits, worked by hand (FFFFFFFF and FF =
// FF, 80000000 or 1 = 80000001, F0F0F0F0 xor FFFFFFFF = 0F0F0F0F), where
// "Invalid type error" used to show for any word beyond 7FFFFFFF.
TEST_F(NumberEntryAppTest, BitwiseOperationsTakeEveryWordOfTheWordSize) {
    startIn(1);
    open(kModuleBaseConversion);
    ASSERT_TRUE(tapLabelled("DEC"));
    ASSERT_TRUE(tapLabelled("HEX"));
    ZRKeyboard* pad = pager().baseConversionController()->keyboard();
    const struct {
        const char* first;
        int operation;
        const char* second;
        const char* shown;
    } cases[] = {
        {"FFFFFFFF", KeyCode::KeyAnd, "FF", "0x000000FF"},
        {"80000000", KeyCode::KeyOr, "1", "0x80000001"},
        {"F0F0F0F0", KeyCode::KeyXor, "FFFFFFFF", "0x0F0F0F0F"},
        {"7", KeyCode::KeyAnd, "3", "0x00000003"},
    };
    for (const auto& c : cases) {
        host->pressKey(ui::Key::Escape);
        typeKeys(c.first);
        // XOR is the shifted face of the NOT key.
        if (c.operation == KeyCode::KeyXor) tapKeyCode(pad, KeyCode::KeyShift);
        tapKeyCode(pad, c.operation);
        typeKeys(c.second);
        typeKeys("\n");
        EXPECT_EQ(result(), c.shown) << c.first << " " << c.operation << " " << c.second << ": " << expression();
    }
}

// Standard input shows a restored, switched or recalled value as it shows a
// value just worked out: shortened to fit, never cut on the left.
TEST_F(NumberEntryAppTest, AStandardValueEnteredWholeIsShownAsAResultIs) {
    startIn(1);
    open(kModuleBasic);
    host->pressKey(ui::Key::Escape);
    typeKeys("1/7\n");
    const std::string fresh = standardNumber();
    // 1/7 = 0.142857142857…
    EXPECT_EQ(fresh.rfind("0.142857", 0), 0u) << fresh;
    restart();
    open(kModuleBasic);
    EXPECT_EQ(standardNumber(), fresh);
    // Over to expression input and back.
    pickInputMode("STD", "STR - String");
    pickInputMode("STR", "STD - Standard");
    EXPECT_EQ(standardNumber(), fresh);
    // 2/3 added to a cleared memory, the display cleared, and recalled.
    typeKeys("2/3\n");
    const std::string twoThirds = standardNumber();
    EXPECT_EQ(twoThirds.rfind("0.666666", 0), 0u) << twoThirds;
    ZRKeyboard* pad = pager().basicController()->keyboard();
    tapKeyCode(pad, KeyCode::KeyMemoryClear);
    tapKeyCode(pad, KeyCode::KeyMemoryPlus);
    host->pressKey(ui::Key::Escape);
    host->advance(0.1);
    tapKeyCode(pad, KeyCode::KeyMemoryRecall);
    EXPECT_EQ(standardNumber(), twoThirds);
}

// Standard and RPN input take an expression as its value, and say so when
// it has none (a formula's letters); nothing enters a silent 0.
TEST_F(NumberEntryAppTest, AnExpressionGivenToStandardOrRpnInputEntersItsValueOrSaysWhyNot) {
    startIn(1);
    open(kModuleBasic);  // standard input
    // 12 * 3 - 4 = 32, then + 1 = 33.
    host->pressKey(ui::Key::Escape);
    ui::Pasteboard::general().setString("12*3-4");
    ctrl(ui::Key::Paste);
    EXPECT_EQ(standardNumber(), "32");
    typeKeys("+1\n");
    EXPECT_EQ(standardNumber(), "33");

    open(kModuleScientific);
    pickInputMode("STR", "RPN");
    host->pressKey(ui::Key::Escape);
    ctrl(ui::Key::Paste);
    EXPECT_EQ(rpnStack(), "1: 32");

    // The parallelogram's area b*h from the constants list has no value.
    pickInputMode("RPN", "STD - Standard");
    host->pressKey(ui::Key::Escape);
    typeKeys("7");
    const size_t alertsBefore = alerts->shown().size();
    tapKeyCode(pager().scientificController()->keyboard(), KeyCode::KeyConstants, 0.6);
    ASSERT_TRUE(tapLabelled("Area Formula"));
    ASSERT_TRUE(tapLabelled("Parallelogram (base b, height h)"));
    ASSERT_EQ(alerts->shown().size(), alertsBefore + 1);
    EXPECT_NE(alerts->shown().back().message.find("b*h"), std::string::npos) << alerts->shown().back().message;
    EXPECT_EQ(standardNumber(), "7");
}

// A formula of the constants list (its letters have no value) is refused
// with a word in RPN input as in standard input, an area's and a volume's
// alike, and the 7 typed before stays as it was.
struct FormulaConstantCase {
    const char* inputMode;  // the input mode's row, as its menu lists it
    const char* section;    // the list's section
    const char* row;        // the constant's row
    const char* formula;    // the formula the word names
};
const FormulaConstantCase kFormulaConstantCases[] = {
    {"RPN", "Area Formula", "Parallelogram (base b, height h)", "b*h"},
    {"RPN", "Volume Formula", "Cube (edge a)", "a^3"},
    {"STD - Standard", "Volume Formula", "Cuboid (edges a, b, c)", "a*b*c"},
};

TEST_F(NumberEntryAppTest, AFormulaConstantIsRefusedInStandardAndRpnInput) {
    startIn(1);
    open(kModuleScientific);
    std::string modeShown = "STR";
    for (const FormulaConstantCase& c : kFormulaConstantCases) {
        SCOPED_TRACE(std::string(c.inputMode) + " " + c.row);
        const bool rpn = std::string(c.inputMode) == "RPN";
        if (modeShown != (rpn ? "RPN" : "STD")) {
            pickInputMode(modeShown.c_str(), c.inputMode);
            modeShown = rpn ? "RPN" : "STD";
            host->pressKey(ui::Key::Escape);
            typeKeys("7");
        }
        const std::string before = rpn ? rpnStack() : standardNumber();
        ASSERT_EQ(before.back(), '7') << before;
        const size_t alertsBefore = alerts->shown().size();
        tapKeyCode(pager().scientificController()->keyboard(), KeyCode::KeyConstants, 0.6);
        // The list opens where it was left: back to its sections first.
        if (!viewLabelled(c.section)) {
            ASSERT_TRUE(tapLabelled("Back")) << dumpText();
        }
        ASSERT_TRUE(tapLabelled(c.section)) << dumpText();
        ASSERT_TRUE(tapLabelled(c.row)) << dumpText();
        ASSERT_EQ(alerts->shown().size(), alertsBefore + 1);
        EXPECT_NE(alerts->shown().back().message.find(c.formula), std::string::npos) << alerts->shown().back().message;
        // The list goes once a constant is picked.
        host->finishAnimations();
        host->advance(0.3);
        ASSERT_EQ(viewLabelled(c.row), nullptr);
        EXPECT_EQ(rpn ? rpnStack() : standardNumber(), before);
    }
}

// Tab and Down move to the next graph input, Shift+Tab and Up back.
TEST_F(NumberEntryAppTest, TabAndDownMoveToTheNextGraphInput) {
    startIn(1);
    open(kModuleGraph);
    ZRGraphController* graph = pager().graphController();
    ASSERT_NE(graph, nullptr);
    host->tap(graph->input(0));
    host->advance(0.3);
    host->pressKey(ui::Key::Escape);
    typeKeys("sin(x)");
    host->pressKey(ui::Key::Tab);
    typeKeys("x^2/4");
    host->pressKey(ui::Key::Down);
    typeKeys("3");
    host->pressKey(ui::Key::Up);
    typeKeys("+1");
    EXPECT_EQ(graph->input(0)->shownText(), "sin(x)");
    EXPECT_EQ(graph->input(1)->shownText(), "x^2\u00F74+1");
    EXPECT_EQ(graph->input(2)->shownText(), "3");
}

namespace {

ui::View* findView(ui::View& root, const std::function<bool(ui::View&)>& match) {
    if (!root.isHidden() && match(root)) return &root;
    for (const auto& child : root.subviews())
        if (ui::View* found = child && !child->isHidden() ? findView(*child, match) : nullptr) return found;
    return nullptr;
}

}  // namespace

// The whole class at once: on each calculator page, in each output mode, a
// table of values is typed key by key, read back from the page, copied with
// Ctrl+C and pasted with Ctrl+V into another page, and read again after a
// quit and a restart. Every read gives the table's value.
TEST_F(NumberEntryAppTest, EveryValueRoundTripsThroughEveryCalculatorPage) {
    struct Value {
        const char* usa;      // as the USA mode writes it, "e" for the exponent
        double expected;      // the value, by hand
        // Written out without an exponent, as the equation solver's line
        // takes it; null when longer than a coefficient (120 characters).
        const char* writtenOut;
    };
    const Value values[] = {
        {"12345678", 12345678.0, "12345678"},
        {"0.1234567890123", 0.1234567890123, "0.1234567890123"},
        {"1e-30", 1e-30, "0.000000000000000000000000000001"},
        {"1e300", 1e300, nullptr},
        {"-42.5", -42.5, "-42.5"},
        {"6.02e23", 6.02e23, "602000000000000000000000"},
        // A lone mark before three digits, which a pasted text reads by
        // the number format: every copy must write the format's mark.
        {"1.234", 1.234, "1.234"},
    };
    struct Page {
        const char* name;
        int module;
        const char* inputMode;  // the strip's label for the input mode to pick, or null
        // How the page shows its value.
        enum { Expression, Standard, Rpn, GraphInput, EquationLine, DataEditor } display;
    };
    const Page pages[] = {
        {"basic (standard)", kModuleBasic, nullptr, Page::Standard},
        {"scientific (expression)", kModuleScientific, "STR - String", Page::Expression},
        {"base conversion (decimal)", kModuleBaseConversion, nullptr, Page::Expression},
        {"statistics data editor", kModuleStatistics, nullptr, Page::DataEditor},
        {"statistics", kModuleStatistics, nullptr, Page::Expression},
        {"finance", kModuleFinance, nullptr, Page::Expression},
        {"scientific (standard)", kModuleScientific, "STD - Standard", Page::Standard},
        {"scientific (RPN)", kModuleScientific, "RPN", Page::Rpn},
        {"graph input", kModuleGraph, nullptr, Page::GraphInput},
        {"equation solver line", kModuleEquationSolver, nullptr, Page::EquationLine},
    };
    const auto statistics = [&]() -> ZRStatisticsController& { return *pager().statisticsController(); };
    const auto solver = [&]() -> ZREquationSolverController& { return *pager().equationSolverController(); };
    // The data editor's text area, as the dump shows it.
    const auto dataText = [&] {
        ui::View* text = findView(host->window(), [](ui::View& v) { return dynamic_cast<ui::TextView*>(&v) != nullptr; });
        return text ? text->accessibilityValue() : std::string("(no text area)");
    };
    const auto openDataEditor = [&] {
        tapKeyCode(statistics().keyboard(), KeyCode::KeyStatData);
        settle();
        EXPECT_TRUE(statistics().isDataEditorShown());
    };
    // Escape leaves the editor, as its back control does.
    const auto leaveDataEditor = [&] {
        host->pressKey(ui::Key::Escape);
        settle();
        EXPECT_FALSE(statistics().isDataEditorShown());
    };
    // The statistics page's sum of the data, worked out: with one value,
    // the value the page computes with.
    const auto dataSum = [&] {
        host->pressKey(ui::Key::Escape);
        tapKeyCode(statistics().keyboard(), KeyCode::KeyStatSum);
        typeKeys("\n");
        return result();
    };
    // The equation -x + v = 0, whose root is v: the picture's last "= ...".
    const auto root = [&] {
        const std::string latex = solver().equationView()->accessibilityValue();
        const size_t at = latex.rfind('=');
        return at == std::string::npos ? latex : latex.substr(at + 1);
    };
    // What a page shows, as text.
    const auto read = [&](const Page& p) {
        switch (p.display) {
            case Page::Expression: return result();
            case Page::Standard: return standardNumber();
            case Page::GraphInput: return shown("MyLedViewLite");
            case Page::EquationLine: return root();
            case Page::DataEditor: {
                std::string text = dataText();
                if (!text.empty() && text.back() == '\n') text.pop_back();
                return text;
            }
            default: {
                const std::string stack = rpnStack();
                const size_t last = stack.rfind('\n');
                return last == std::string::npos ? stack : stack.substr(last + 1);
            }
        }
    };
    // The value typed as a user types it in that input: a negative value as
    // 0 minus it (RPN: 0, Enter, the digits, minus); where a minus types
    // the sign, with it.
    const auto typeValue = [&](const Page& p, const Value& v, const Mode& m) {
        std::string digits = v.usa[0] == '-' ? v.usa + 1 : v.usa;
        for (char& c : digits)
            if (c == '.') c = m.decimal;
        const std::string sign = v.usa[0] == '-' ? "-" : "";
        switch (p.display) {
            case Page::GraphInput:
                // The first input, picked by a tap and cleared by the pad's clear.
                host->tap(pager().graphController()->input(0));
                host->advance(0.3);
                tapKeyCode(pager().graphController()->keyboard(), KeyCode::KeyClear);
                typeKeys(sign + digits);
                return;
            case Page::EquationLine: {
                std::string written = v.writtenOut;
                for (char& c : written)
                    if (c == '.') c = m.decimal;
                typeKeys("-1 " + written + "\n");
                return;
            }
            case Page::DataEditor:
                // A data set of this one value, typed from a cleared editor.
                tapKeyCode(statistics().dataEditor()->keyboard(), KeyCode::KeyClear);
                typeKeys(sign + digits + "\n");
                return;
            case Page::Rpn:
                typeKeys(v.usa[0] == '-' ? "0\n" + digits + "-" : digits + "\n");
                return;
            default: typeKeys(v.usa[0] == '-' ? "0-" + digits + "\n" : digits + "\n"); return;
        }
    };
    const auto pickMode = [&](const Page& p) {
        if (!p.inputMode) return;
        const std::string now = expression() != "(none)" ? "STR" : standardNumber() != "(none)" ? "STD" : "RPN";
        if (std::string(p.inputMode).rfind(now, 0) != 0) pickInputMode(now.c_str(), p.inputMode);
    };
    // The data editor shows a point in every number format; the solver's
    // roots show twelve decimal places.
    const Mode pointMode = kModes[1];
    const auto check = [&](const std::string& what, const std::string& shownText, const Value& v, const Mode& m,
                           const Page* p = nullptr) {
        const bool editor = p && p->display == Page::DataEditor;
        const double value = shownValue(shownText, editor ? pointMode : m);
        const bool same = p && p->display == Page::EquationLine
                              ? std::fabs(value - v.expected) <= 5e-13 + 1e-12 * std::fabs(v.expected)
                              : sameValue(value, v.expected);
        EXPECT_TRUE(same) << what << ", shows " << shownText;
    };
    // The solver's line takes a value written out, when it fits a coefficient;
    // base conversion takes whole numbers (its point key rests, and a typed
    // point is refused).
    const auto takes = [&](const Page& p, const Value& v) {
        // Base conversion types whole numbers in digits: its point rests,
        // and an e is its digit key E, which rests in decimal.
        if (p.module == kModuleBaseConversion) return std::string(v.usa).find_first_of(".e") == std::string::npos;
        return p.display != Page::EquationLine || v.writtenOut;
    };
    for (const Mode& m : kModes) {
        TearDown();
        SetUp();
        startIn(m.mode);
        // Each value goes on from the restart of the one before.
        for (const Value& v : values) {
            SCOPED_TRACE(std::string(m.name) + " " + v.usa);
            for (const Page& p : pages) {
                if (!takes(p, v)) continue;
                SCOPED_TRACE(p.name);
                open(p.module);
                pickMode(p);
                if (p.display == Page::DataEditor) openDataEditor();
                else if (p.display != Page::GraphInput) host->pressKey(ui::Key::Escape);
                typeValue(p, v, m);
                check("typed", read(p), v, m, &p);
                if (p.display == Page::EquationLine) {
                    // Once solved, its copy is the root as shown, pasted
                    // back after "-1 "; so is the basic page's copy.
                    ctrl(ui::Key::Copy);
                    host->pressKey(ui::Key::Escape);
                    typeKeys("-1 ");
                    ctrl(ui::Key::Paste);
                    typeKeys("\n");
                    check("its root pasted back", root(), v, m, &p);
                    open(kModuleBasic);
                    ctrl(ui::Key::Copy);
                    open(p.module);
                    host->pressKey(ui::Key::Escape);
                    typeKeys("-1 ");
                    ctrl(ui::Key::Paste);
                    typeKeys("\n");
                    check("pasted from the basic page", root(), v, m, &p);
                    continue;
                }
                if (p.display == Page::DataEditor) {
                    // The data set copied whole; the basic page's copy pasted
                    // into a cleared editor; the page computes with it.
                    ctrl(ui::Key::SelectAll);
                    ctrl(ui::Key::Copy);
                    leaveDataEditor();
                    open(kModuleBasic);
                    host->pressKey(ui::Key::Escape);
                    ctrl(ui::Key::Paste);
                    check("copied from the editor, pasted on the basic page", standardNumber(), v, m);
                    ctrl(ui::Key::Copy);
                    open(p.module);
                    openDataEditor();
                    tapKeyCode(statistics().dataEditor()->keyboard(), KeyCode::KeyClear);
                    ctrl(ui::Key::Paste);
                    check("pasted from the basic page", read(p), v, m, &p);
                    leaveDataEditor();
                    check("summed", dataSum(), v, m);
                    continue;
                }
                // Copied, and pasted on the basic page (or, from there, the scientific page).
                ctrl(ui::Key::Copy);
                const bool fromBasic = p.module == kModuleBasic;
                open(fromBasic ? kModuleScientific : kModuleBasic);
                if (fromBasic) pickMode(pages[1]);
                host->pressKey(ui::Key::Escape);
                ctrl(ui::Key::Paste);
                check("pasted", fromBasic ? expression() : standardNumber(), v, m);
            }
            // The last input of each page is kept across a restart; the
            // scientific page's last one was RPN.
            restart();
            for (const Page& p : pages) {
                if ((p.module == kModuleScientific && p.display != Page::Rpn) || !takes(p, v)) continue;
                SCOPED_TRACE(std::string(p.name) + " after a restart");
                open(p.module);
                if (p.display == Page::DataEditor) {
                    openDataEditor();
                    check("restarted", read(p), v, m, &p);
                    leaveDataEditor();
                    continue;
                }
                // An expression page keeps its expression, the solver its
                // line: Return works it out again.
                if (p.display == Page::Expression || p.display == Page::EquationLine) typeKeys("\n");
                check("restarted", read(p), v, m, &p);
            }
        }
    }
}

// The shortest ways found to two of these faults, kept as scripts for the
// headless host (scripts/*.zs, run from a first start in output mode 0, as
// under a German locale): the pasted result and the typed exponent.
TEST_F(NumberEntryAppTest, TheScriptsThatFoundTheFaultsGiveTheValue) {
    const std::string folder = testing_support::SourcePath("tests/app/scripts") + "/";
    struct Script {
        const char* file;
        std::function<std::string()> shown;
        const char* expected;
    };
    const Script scripts[] = {
        // 1234567.5 + 2 = 1234569.5, copied and pasted back.
        {"paste-output-mode-0.zs", [&] { return expression(); }, "1.234.569,5"},
        // 6.02e23 * 2 = 1.204e24.
        {"typed-exponent-basic.zs", [&] { return standardNumber(); }, "1,204E24"},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.file);
        startOverInAnEmptyHome();
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, 0);
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        // The first start's reminder, which the script's first tap answers
        // on the window, is answered here: the recording services show it
        // on no window.
        launch();
        std::ifstream in(folder + s.file);
        ASSERT_TRUE(in) << folder + s.file;
        std::vector<std::string> lines;
        bool reminder = true;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("dump", 0) == 0) continue;  // read here instead
            if (reminder && line.rfind("tap ", 0) == 0) {
                reminder = false;
                continue;
            }
            lines.push_back(line);
        }
        runScriptLines(lines, 0);
        EXPECT_EQ(s.shown(), s.expected);
    }
}

