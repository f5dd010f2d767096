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
// Between pages of decimal numbers, and from a base back to a page in the
// same base, the value must come back. A text of one base pasted in
// another (an octal copy's digits read as decimal ones, a hexadecimal
// "0x" text on a decimal page) is counted and printed, not yet held to:
// what such a paste means is still open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "number_entry_fixture.h"
#include "finance/finance_controller.h"
#include "finance/loan_mort_forms.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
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
    // The place a value goes: the display, the metre's row, the loan amount.
    void focus(const Side& s) {
        if (s.module == kModuleUnitConverter) {
            ASSERT_TRUE(tapConverterRow("m")) << dump();
        }
        if (s.module == kModuleFinance) {
            ASSERT_TRUE(host->tap(pager().financeController()->loanView()->box(LoanCalcView::kAmount)));
        }
        if (s.module == kModuleScientific || s.module == kModuleBasic || s.module == kModuleBaseConversion)
            host->pressKey(ui::Key::Escape);
    }
    // Typed: on the calculator pages as an expression worked with Return
    // (a negative one as 0 minus it), elsewhere as the pad takes it.
    void typeValue(const Side& s, const std::string& digits, bool negative) {
        const bool calculator =
            s.module == kModuleScientific || s.module == kModuleBasic || s.module == kModuleBaseConversion;
        if (calculator) {
            typeKeys((negative ? "0-" : "") + digits + "\n");
        } else {
            typeKeys(digits);
            if (negative) AppTest::tapLabelled("(\u2212)");
        }
    }
    std::string read(const Side& s) {
        switch (s.module) {
            case kModuleScientific:
            case kModuleBaseConversion: return result();
            case kModuleBasic: return standardNumber();
            case kModuleUnitConverter:
                for (const auto& unit : pager().unitConverterController()->converterView()->tableDataArray())
                    if (unit->symbol == "m") return unit->resultvalue;
                return "(no row)";
            case kModuleFinance: return pager().financeController()->loanView()->box(LoanCalcView::kAmount)->getText();
        }
        return "(no reader)";
    }
    // After a paste the calculator pages work the pasted text with Return.
    void afterPaste(const Side& s) {
        if (s.module == kModuleScientific || s.module == kModuleBasic || s.module == kModuleBaseConversion)
            typeKeys("\n");
    }
    double valueOf(const Side& s, const std::string& text, const Mode& m) {
        return s.base ? baseValue(text, s.base) : shownValue(text, m);
    }
    int shownBase_ = 10;
};

// Pages of decimal numbers among themselves, and a base page to itself.
bool settled(const Side& from, const Side& to) {
    const bool fromDecimal = from.base == 0 || from.base == 10;
    const bool toDecimal = to.base == 0 || to.base == 10;
    return (fromDecimal && toDecimal) || from.name == to.name;
}

TEST_F(ClipboardPairsAppTest, EveryCopyPastesBackAsTheSameValueOnEveryPageThatTakesIt) {
    const std::vector<Side> sides = {
        {"scientific", kModuleScientific, 0}, {"basic", kModuleBasic, 0},
        {"base HEX", kModuleBaseConversion, 16}, {"base OCT", kModuleBaseConversion, 8},
        {"base BIN", kModuleBaseConversion, 2}, {"base DEC", kModuleBaseConversion, 10},
        {"unit converter", kModuleUnitConverter, 0}, {"finance loan", kModuleFinance, 0},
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
    std::map<std::string, int> pairs, differing;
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
                ui::Pasteboard::general().setString("4321");
                ctrl(ui::Key::Paste);
                const bool takes = dump() != before && dump().find("4321") != std::string::npos;
                if (!copies && !takes) continue;
                bool driven = false;
                for (const Side& s : sides) driven = driven || s.module == module;
                discovered.push_back(std::to_string(module) + (copies ? " copies" : "") + (takes ? " takes" : "") +
                                     (driven ? "" : ", in no pair yet"));
            }
        }
        for (const Side& from : sides) {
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
                    if (to.base && (v.decimal || v.negative)) continue;
                    SCOPED_TRACE(to.name + " pastes " + copied);
                    ui::Pasteboard::general().setString(copied);
                    openSide(to);
                    ctrl(ui::Key::Paste);
                    afterPaste(to);
                    const std::string shownHere = read(to);
                    const bool same = sameValue(valueOf(to, shownHere, m), expected);
                    const std::string pair = from.name + " -> " + to.name;
                    ++pairs[pair];
                    if (!settled(from, to)) {
                        if (!same) ++differing[pair];
                        continue;
                    }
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
            const std::string pair = from.name + " -> " + to.name;
            std::cout << "pair " << pair << " " << pairs[pair]
                      << (settled(from, to) ? "" : " (open: " + std::to_string(differing[pair]) + " not the same value)")
                      << "\n";
            EXPECT_GT(pairs[pair], 0) << "no value went through " << pair;
        }
}

}  // namespace
