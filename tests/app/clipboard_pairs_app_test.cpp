// What one page copies, another page (or the same one) pastes as the same
// value: a property over every pair of a page that copies and a page that
// takes a paste, in every number format (Europa, USA, France) and, on the
// base conversion page, every base (HEX, OCT, BIN, DEC). A value is typed
// one key event a character on the copying page, read as it shows there,
// copied with Ctrl+C, pasted with Ctrl+V on the other page, and read as that
// page shows it; the two must be one value. The pages come from the
// program: every module the pager shows is tried with Ctrl+C after a value
// typed and with Ctrl+V of a number, and the ones found are printed; a pair
// no value reached fails.
//
// Across bases too: a copy is read in the base it was copied in and shown
// in the base of the page that takes it (0x0000FFFF from HEX is 65535 on
// Basic, OCT 177777 is FFFF in HEX), so every pair holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "number_entry_fixture.h"
#include "equation/equation_solver_controller.h"
#include "finance/finance_controller.h"
#include "graph/graph_controller.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "finance/loan_mort_forms.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "ui/pasteboard.h"

using value_round_trip::kModes;
using value_round_trip::Mode;
using value_round_trip::NumberEntryAppTest;
using value_round_trip::sameValue;
using value_round_trip::shownValue;

namespace {

// A side of a pair: a page (and base) a value is typed into and read from.
struct Side {
    std::string name;
    int module;
    int base;  // 16, 8, 2 or 10 on the base conversion page; 0 elsewhere
    bool copies = true;  // false: a page that takes a paste and copies nothing (the tip page)
};

// A value shown by the base conversion page in `base`: its digits without
// the base's prefix ("0x00000BEE" is 3054).
double baseValue(std::string text, int base) {
    for (const char* prefix : {"0x", "0o", "0b"})
        if (text.rfind(prefix, 0) == 0) text = text.substr(2);
    std::string digits;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) digits += c;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(digits.c_str(), &end, base);
    return end && *end == '\0' && !digits.empty() ? static_cast<double>(v) : std::nan("");
}

std::string inBase(unsigned long long v, int base) {
    if (v == 0) return "0";
    std::string out;
    for (; v; v /= static_cast<unsigned>(base)) out.insert(out.begin(), "0123456789abcdef"[v % static_cast<unsigned>(base)]);
    return out;
}

// The pages whose display works an expression with Return.
bool workedWithReturn(int module) {
    return module == kModuleScientific || module == kModuleBasic || module == kModuleBaseConversion ||
           module == kModuleStatistics;
}

class ClipboardPairsAppTest : public NumberEntryAppTest {
protected:
    const char* baseName(int base) { return base == 16 ? "HEX" : base == 8 ? "OCT" : base == 2 ? "BIN" : "DEC"; }
    // The base the page's toolbar shows picked.
    void pickBase(int base) {
        ASSERT_TRUE(tapLabelled(baseName(shownBase_))) << dumpText();
        ASSERT_TRUE(tapLabelled(baseName(base))) << dumpText();
        shownBase_ = base;
    }
    void openSide(const Side& s) {
        host->pressKey(ui::Key::Escape);
        settle();
        open(s.module);
        if (s.module == kModuleBaseConversion) pickBase(s.base);
        if (s.module == kModuleUnitConverter && !pager().unitConverterController()->showsConverterView())
            openConverterCategory("Length");
        if (s.module == kModuleFinance) {
            ASSERT_TRUE(AppTest::tapLabelled("LOAN")) << dumpText();
            host->advance(0.5);
        }
        focus(s);
    }
    // The place a value goes: the display, the metre's row, the loan amount,
    // the graph's first input (cleared by the pad's clear), the solver's line.
    void focus(const Side& s) {
        if (s.module == kModuleGraph) {
            ASSERT_TRUE(host->tap(pager().graphController()->input(0)));
            host->advance(0.3);
            tapKeyCode(pager().graphController()->keyboard(), KeyCode::KeyClear);
        }
        if (s.module == kModuleEquationSolver) host->pressKey(ui::Key::Escape);
        if (s.module == kModuleUnitConverter) {
            ASSERT_TRUE(tapConverterRow("m")) << dump();
        }
        if (s.module == kModuleFinance) {
            ASSERT_TRUE(host->tap(pager().financeController()->loanView()->box(LoanCalcView::kAmount)));
        }
        if (workedWithReturn(s.module)) host->pressKey(ui::Key::Escape);
    }
    // Typed: on the calculator pages as an expression worked with Return
    // (a negative one as 0 minus it); on the solver's line as the equation
    // -x + v = 0, whose root is v; in the graph's input with its sign;
    // elsewhere as the pad takes it.
    void typeValue(const Side& s, const std::string& digits, bool negative) {
        if (workedWithReturn(s.module)) {
            typeKeys((negative ? "0-" : "") + digits + "\n");
        } else if (s.module == kModuleEquationSolver) {
            typeKeys("-1 " + std::string(negative ? "-" : "") + digits + "\n");
        } else if (s.module == kModuleGraph) {
            typeKeys((negative ? "-" : "") + digits);
        } else {
            typeKeys(digits);
            if (negative) AppTest::tapLabelled("(\u2212)");
        }
    }
    std::string read(const Side& s) {
        switch (s.module) {
            case kModuleScientific:
            case kModuleStatistics:
            case kModuleBaseConversion: return result();
            case kModuleGraph: return pager().graphController()->input(0)->accessibilityValue();
            case kModuleEquationSolver: {
                // The root: the picture's last "= ...".
                const std::string latex = pager().equationSolverController()->equationView()->accessibilityValue();
                const size_t at = latex.rfind('=');
                return at == std::string::npos ? latex : latex.substr(at + 1);
            }
            case kModuleBasic: return standardNumber();
            case kModuleUnitConverter:
                for (const auto& unit : pager().unitConverterController()->converterView()->tableDataArray())
                    if (unit->symbol == "m") return unit->resultvalue;
                return "(no row)";
            case kModuleFinance: return pager().financeController()->loanView()->box(LoanCalcView::kAmount)->getText();
            case kModuleTip: return pager().tipCalcController()->tipView()->billLabel()->text();
        }
        return "(no reader)";
    }
    // Before a paste the solver's line holds "-1 ", so that the pasted value
    // is the root; after it the calculator pages and the solver work the
    // line with Return.
    void beforePaste(const Side& s) {
        if (s.module == kModuleEquationSolver) typeKeys("-1 ");
    }
    void afterPaste(const Side& s) {
        if (workedWithReturn(s.module) || s.module == kModuleEquationSolver) typeKeys("\n");
    }
    double valueOf(const Side& s, const std::string& text, const Mode& m) {
        return s.base ? baseValue(text, s.base) : shownValue(text, m);
    }
    int shownBase_ = 10;
};

TEST_F(ClipboardPairsAppTest, EveryCopyPastesBackAsTheSameValueOnEveryPageThatTakesIt) {
    const std::vector<Side> sides = {
        {"scientific", kModuleScientific, 0}, {"basic", kModuleBasic, 0},
        {"base HEX", kModuleBaseConversion, 16}, {"base OCT", kModuleBaseConversion, 8},
        {"base BIN", kModuleBaseConversion, 2}, {"base DEC", kModuleBaseConversion, 10},
        {"unit converter", kModuleUnitConverter, 0}, {"finance loan", kModuleFinance, 0},
        {"equation solver", kModuleEquationSolver, 0}, {"statistics", kModuleStatistics, 0},
        {"graph", kModuleGraph, 0}, {"tip", kModuleTip, 0, false},
    };
    // The tip's bill takes an amount: no sign, two decimals at most.
    const auto takes = [](const Side& to, const char* decimal, bool negative) {
        if (to.module != kModuleTip) return true;
        const char* point = decimal ? std::strchr(decimal, '.') : nullptr;
        return !negative && (!point || std::strlen(point + 1) <= 2);
    };
    // Whole numbers every page and base holds, and decimals and negative
    // values for the pages of decimal numbers.
    struct Value {
        unsigned long long whole;
        const char* decimal;  // USA marks; nullptr: the whole number
        bool negative;
    };
    const Value values[] = {{3054, nullptr, false}, {65535, nullptr, false}, {0, "1234567.5", false},
                            {0, "0.0625", true}, {0, "98765.4321", false}};
    std::map<std::string, int> pairs;
    std::vector<std::string> discovered;
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        startOverInAnEmptyHome();
        starEveryUnitBeforeLaunch("Length");
        startIn(m.mode);
        shownBase_ = 10;
        // Which pages copy and take a paste: every module tried.
        if (m.mode == kModes[0].mode) {
            for (int module = kModuleScientific; module <= kModuleBiorhythm; ++module) {
                if (module == kModuleNone) continue;
                host->pressKey(ui::Key::Escape);
                settle();
                open(module);
                host->pressKey(ui::Key::Escape);
                typeKeys("7");
                ui::Pasteboard::general().setString("(nothing copied)");
                ctrl(ui::Key::Copy);
                const bool copies = ui::Pasteboard::general().string().value_or("") != "(nothing copied)";
                const std::string before = dump();
                // Below a thousand: no group mark parts it on any page.
                ui::Pasteboard::general().setString("987");
                ctrl(ui::Key::Paste);
                const bool takes = dump() != before && dump().find("987") != std::string::npos;
                if (!copies && !takes) continue;
                bool driven = false;
                for (const Side& s : sides) driven = driven || s.module == module;
                discovered.push_back(std::to_string(module) + (copies ? " copies" : "") + (takes ? " takes" : ""));
                EXPECT_TRUE(driven) << "module " << module << " copies or takes a paste but is in no pair";
            }
        }
        for (const Side& from : sides) {
            if (!from.copies) continue;
            for (const Value& v : values) {
                if (from.base && v.decimal) continue;
                const std::string typed = v.decimal ? std::string(v.decimal) : std::to_string(v.whole);
                SCOPED_TRACE(from.name + " " + typed);
                openSide(from);
                std::string keys = from.base ? inBase(v.whole, from.base) : typed;
                if (!from.base && m.decimal == ',')
                    for (char& c : keys)
                        if (c == '.') c = ',';
                typeValue(from, keys, v.negative);
                const std::string shownThere = read(from);
                const double value = valueOf(from, shownThere, m);
                const double expected = (v.decimal ? std::strtod(v.decimal, nullptr) : static_cast<double>(v.whole)) *
                                        (v.negative ? -1 : 1);
                EXPECT_TRUE(sameValue(value, expected)) << from.name << " shows " << shownThere;
                ctrl(ui::Key::Copy);
                const std::string copied = ui::Pasteboard::general().string().value_or("(nothing)");
                for (const Side& to : sides) {
                    if ((to.base && (v.decimal || v.negative)) || !takes(to, v.decimal, v.negative)) continue;
                    SCOPED_TRACE(to.name + " pastes " + copied);
                    ui::Pasteboard::general().setString(copied);
                    openSide(to);
                    beforePaste(to);
                    ctrl(ui::Key::Paste);
                    afterPaste(to);
                    const std::string shownHere = read(to);
                    const bool same = sameValue(valueOf(to, shownHere, m), expected);
                    ++pairs[from.name + " -> " + to.name];
                    EXPECT_TRUE(same) << from.name << " copied " << copied << " (" << shownThere << "), " << to.name
                                      << " shows " << shownHere;
                }
            }
        }
    }
    std::cout << "pages found copying or taking a paste:";
    for (const std::string& d : discovered) std::cout << " [" << d << "]";
    std::cout << "\n";
    for (const Side& from : sides)
        for (const Side& to : sides) {
            if (!from.copies) continue;
            const std::string pair = from.name + " -> " + to.name;
            std::cout << "pair " << pair << " " << pairs[pair] << "\n";
            EXPECT_GT(pairs[pair], 0) << "no value went through " << pair;
        }
}

}  // namespace

namespace {

// One copy and paste across bases: typed on one side, copied, pasted on the
// other; what the other side then shows.
struct AcrossCase {
    Side from;
    const char* typed;  // keys as the side takes them ("0-5" a negative)
    Side to;
    const char* shows;  // read on `to` after the paste (and Return, when `worked`)
    bool worked;        // false: a refusal, read before any Return
};

// Expected texts by hand, checked with Python: int("ffff", 16) == 65535,
// int("1010", 2) == 10, int("177777", 8) == 0xFFFF, 2**32 - 5 ==
// 0xFFFFFFFB; a 32-bit word shows 8 hex digits and 11 octal ones.
TEST_F(ClipboardPairsAppTest, ACopyIsReadInTheBaseItWasCopiedIn) {
    const Side sci{"scientific", kModuleScientific, 0}, basic{"basic", kModuleBasic, 0},
        hex{"base HEX", kModuleBaseConversion, 16}, oct{"base OCT", kModuleBaseConversion, 8},
        bin{"base BIN", kModuleBaseConversion, 2}, dec{"base DEC", kModuleBaseConversion, 10};
    const AcrossCase cases[] = {
        {dec, "65535", hex, "0x0000FFFF", true},
        {hex, "ffff", basic, "65,535", true},
        {hex, "ffff", sci, "65,535", true},
        {bin, "1010", basic, "10", true},
        {oct, "177777", hex, "0x0000FFFF", true},
        {hex, "bee", oct, "00000005756", true},
        {basic, "0-5", hex, "0xFFFFFFFB", true},
        // What the word cannot hold is refused with a word, never entered
        // as another number.
        {sci, "2.5", hex, "Not a whole number", false},
        {sci, "2.5", dec, "Not a whole number", false},
        {sci, "4294967296", hex, "Too large for the word size", false},
        {sci, "0-2147483649", bin, "Too large for the word size", false},
    };
    startOverInAnEmptyHome();
    startIn(1);
    for (const AcrossCase& c : cases) {
        SCOPED_TRACE(c.from.name + " " + c.typed + " -> " + c.to.name);
        openSide(c.from);
        typeKeys(std::string(c.typed) + "\n");
        ctrl(ui::Key::Copy);
        openSide(c.to);
        ctrl(ui::Key::Paste);
        if (c.worked) afterPaste(c.to);
        EXPECT_EQ(read(c.to), c.shows) << "copied " << ui::Pasteboard::general().string().value_or("(nothing)");
    }
}

// Text from another program: a "0x" number is hexadecimal on every page
// (0x1F is 31, octal 37, by hand); any other text is read in the page's
// own base as if typed ("1010" in BIN is ten).
TEST_F(ClipboardPairsAppTest, OutsideTextWithAHexMarkIsHexOnEveryPage) {
    const struct {
        Side to;
        const char* text;
        const char* shows;
    } cases[] = {
        {{"basic", kModuleBasic, 0}, "0x1F", "31"},
        {{"scientific", kModuleScientific, 0}, "0x1F*2", "62"},
        {{"base OCT", kModuleBaseConversion, 8}, "0x1F", "00000000037"},
        {{"base DEC", kModuleBaseConversion, 10}, "0x1F", "31"},
        {{"base HEX", kModuleBaseConversion, 16}, "0x1F", "0x0000001F"},
        {{"base BIN", kModuleBaseConversion, 2}, "1010", "00000000000000000000000000001010"},
    };
    startOverInAnEmptyHome();
    startIn(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.name + " pastes " + c.text);
        openSide(c.to);
        ui::Pasteboard::general().setString(c.text);
        ctrl(ui::Key::Paste);
        afterPaste(c.to);
        EXPECT_EQ(read(c.to), c.shows);
    }
}

}  // namespace
