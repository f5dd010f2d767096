// Base conversion and bit operations as the user meets them on the page:
// keys tapped where the keyboard shows them, text typed one key event per
// character, choices made on the toolbar, and what the screen shows read
// back (the drawn text checked for digits cut off). Expected values are
// Python's integers, worked by hand or by the checker the class test runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app_test_support.h"
#include "base_bits_driver.h"
#include "checker_run.h"
#include "foundation/file_system.h"
#include "host/script_runner.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "screen_checks.h"
#include "shell/settings_store.h"
#include "source_tree.h"
#include "ui/drawn_text_log.h"

namespace {

class BaseConversionAppTest : public RealPagesAppTest {
protected:
    // The page alone, launched with this word size saved (0: the first
    // start's). The toolbar's list offers 8, 16 and 32 bits; a 64-bit word
    // is the engine's own and the page keeps it when the setting holds it.
    void start(int wordSizeCode = 0) {
        if (wordSizeCode != 0) {
            LoadSettings();
            SettingsDictionary->set(kSetting_BitWidth, wordSizeCode);
            ASSERT_TRUE(SaveSettings());
            ResetSettingsForTesting();
        }
        writeOrder({{kModuleBaseConversion, true}});
        launch();
        showModule(kModuleBaseConversion);
    }
    ZRBaseConversionController& page() { return *pager().baseConversionController(); }
    UILEDView& led() { return *page().ledView(); }
    // Typed as the window delivers keys: one text event per character; a
    // line end is the Return key.
    void typeKeys(std::string_view text) {
        for (char c : text) {
            if (c == '\n') host->pressKey(ui::Key::Return);
            else host->typeText(std::string(1, c));
            host->advance(0.02);
        }
        host->advance(0.1);
    }
    // A toolbar list opened by its button (showing `now`) and `row` picked.
    void pick(const std::string& now, const std::string& row) {
        ASSERT_TRUE(tapLabelled(now)) << now;
        ASSERT_TRUE(tapLabelled(row)) << row;
    }
    std::string result() {
        const std::string r = led().expressionView()->resultText();
        return r.rfind("= ", 0) == 0 ? r.substr(2) : r;
    }
    std::string standardNumber() { return led().standardView()->numberText(); }
    // Every text of the LED display cut or shortened on screen, the texts it
    // draws itself included.
    std::vector<std::string> cutTexts() {
        ui::DrawnTextLog drawn;
        std::vector<ui::View*> views{&led()};
        for (std::size_t i = 0; i < views.size(); ++i) {
            views[i]->setNeedsDisplay();
            for (const auto& sub : views[i]->subviews()) views.push_back(sub.get());
        }
        const gfx::Image frame = host->snapshot();
        std::vector<std::string> cut;
        for (const tour::Finding& f : tour::CheckScreen(led(), frame))
            if (f.kind == tour::FindingKind::CutText) cut.push_back(f.view + " " + f.detail);
        return cut;
    }
};

}  // namespace

// NOT is the two's-complement pattern of the value in the word: -1 is all
// ones, so not(-1) = 0; not(-812) = 811 (~x = -x - 1 for every x); not(1) and
// not(0) are the word's ones less one and all its ones. Python: (~x) & (2**w - 1).
TEST_F(BaseConversionAppTest, NotIsThePatternOfTheValueInTheWord) {
    struct Case {
        int wordSizeCode;
        const char* argument;
        const char* shown;
    } cases[] = {
        {142, "1", "4,294,967,294"},  // (~1) & 0xFFFFFFFF
        {142, "0", "4,294,967,295"},
        {142, "0-1", "0"},
        {142, "0-812", "811"},
        // 64-bit words: every digit exact (~1 & (2**64 - 1) = 18446744073709551614)
        {143, "1", "1.8446744073709551614E19"},
        {143, "0", "1.8446744073709551615E19"},
        {143, "0-1", "0"},
        {143, "0-812", "811"},
    };
    int startedWith = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("not(") + c.argument + ") in word " + std::to_string(c.wordSizeCode));
        if (c.wordSizeCode != startedWith) {
            if (startedWith != 0) {
                TearDown();
                SetUp();
            }
            start(c.wordSizeCode);
            startedWith = c.wordSizeCode;
            SettingsDictionary->set(kSetting_OutputMode, 1);
        }
        host->pressKey(ui::Key::Escape);
        tapKeyCode(page().keyboard(), KeyCode::KeyNot);
        typeKeys(std::string(c.argument) + ")\n");
        std::string shown = result();
        // The exponent form's mantissa may carry zeros after its last digit.
        if (const size_t e = shown.find('E'); e != std::string::npos) {
            size_t end = e;
            while (end > 0 && shown[end - 1] == '0') --end;
            shown = shown.substr(0, end) + shown.substr(e);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// Fault: a bit operation on the value of NOT or CPL was refused as "Invalid
// type error": the value went back into the line as 2.54 x 10^2, which is not
// quite 254 in the kit, and AND takes whole numbers only. By hand, in a byte:
// not(1) = 254 = 11111110, -100 = ...10011100, so -100 AND 254 = 10011100 =
// 156; 5 AND 254 = 4; 436 NAND 254 = ~(10110100 & 11111110) in the byte =
// ~10110100 = 01001011 = 75; 1 OR cpl(12) = 1 | 244 = 245.
TEST_F(BaseConversionAppTest, BitOperationsTakeTheValueOfNotAndCpl) {
    start(140);  // a byte
    SettingsDictionary->set(kSetting_OutputMode, 1);
    struct Case {
        const char* before;
        int operation;
        int function;
        const char* argument;
        const char* shown;
    } cases[] = {
        {"(0-100)", KeyCode::KeyAnd, KeyCode::KeyNot, "1", "156"},
        {"5", KeyCode::KeyAnd, KeyCode::KeyNot, "1", "4"},
        {"436", KeyCode::KeyNand, KeyCode::KeyNot, "1", "75"},
        {"1", KeyCode::KeyOr, KeyCode::KeyCpl, "12", "245"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        host->pressKey(ui::Key::Escape);
        typeKeys(c.before);
        for (int code : {c.operation, c.function}) {
            // NAND and CPL sit on the keys' second faces.
            if (code == KeyCode::KeyNand || code == KeyCode::KeyCpl) tapKeyCode(page().keyboard(), KeyCode::KeyShift);
            tapKeyCode(page().keyboard(), code);
        }
        typeKeys(std::string(c.argument) + ")\n");
        EXPECT_EQ(result(), c.shown);
    }
}

// Standard input in binary: every digit of the word is on screen, the first
// one too (2147483648 is 1 and 31 zeros; 0 - 1 is 32 ones in a 32-bit word,
// 64 in a 64-bit one).
TEST_F(BaseConversionAppTest, EveryBinaryDigitOfAStandardValueIsOnScreen) {
    struct Case {
        int wordSizeCode;
        const char* typedInDecimal;
        std::string digits;
    } cases[] = {
        {142, "2147483648", "1" + std::string(31, '0')},
        {142, "0-1", std::string(32, '1')},
        {143, "0-1", std::string(64, '1')},
        {143, "9223372036854775808", "1" + std::string(63, '0')},
    };
    int startedWith = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typedInDecimal) + " in word " + std::to_string(c.wordSizeCode));
        if (c.wordSizeCode != startedWith) {
            if (startedWith != 0) {
                TearDown();
                SetUp();
            }
            start(c.wordSizeCode);
            startedWith = c.wordSizeCode;
            // Standard input; the page keeps the mode picked at the last
            // start in the same home, so MODE is tapped only from expression input.
            if (led()._curInputMode() == 0) {
                ASSERT_TRUE(tapLabelled("MODE"));
            }
            ASSERT_EQ(led()._curInputMode(), 1);
        }
        host->pressKey(ui::Key::Escape);
        typeKeys(std::string(c.typedInDecimal) + "\n");
        pick("DEC", "BIN");
        EXPECT_EQ(standardNumber(), c.digits);
        const std::vector<std::string> cut = cutTexts();
        EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
        writeSnapshotFile("base-conversion-binary-" + std::to_string(c.wordSizeCode) + ".png");
        pick("BIN", "DEC");
    }
}

// Expression input: a result line shows every digit of the word too, in
// every radix (0 - 1 is the word's ones: 2**64 - 1 = 18446744073709551615 =
// 0xFFFFFFFFFFFFFFFF = 1777777777777777777777 in octal).
TEST_F(BaseConversionAppTest, EveryDigitOfAResultIsOnScreen) {
    struct Case {
        const char* radix;
        const char* shown;
    } cases[] = {
        {"BIN", "1111111111111111111111111111111111111111111111111111111111111111"},
        {"OCT", "1777777777777777777777"},
        {"HEX", "0xFFFFFFFFFFFFFFFF"},
    };
    start(143);
    std::string radix = "DEC";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radix);
        pick(radix, c.radix);
        radix = c.radix;
        host->pressKey(ui::Key::Escape);
        typeKeys("0-1\n");
        EXPECT_EQ(result(), c.shown);
        const std::vector<std::string> cut = cutTexts();
        EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
        writeSnapshotFile(std::string("base-conversion-result-") + c.radix + ".png");
    }
}

// A class of cases rather than a few: random values (edges, full words,
// negative decimals, numbers beyond the word) in every word size and radix,
// through every bit operation and the plain conversion, made by
// base_bits_check.py from a fixed seed, typed on the page key by key, and
// what the page shows handed back to the same script, which works each one
// out with Python's integers. The 64-bit cases run on a page started with
// that word size, the others on the toolbar's choices.
TEST_F(BaseConversionAppTest, RandomBitOperationsAgreeWithPythonsIntegers) {
    const std::string script =
        std::string("/usr/bin/python3 ") + testing_support::SourcePath(ZORVEX_BASE_BITS_CHECKER);
    constexpr int kCases = 60;
    const std::vector<BaseBitsCase> cases =
        ParseBaseBitsCases(CheckerOutput(script + " generate 20261213 " + std::to_string(kCases)));
    ASSERT_EQ(cases.size(), static_cast<size_t>(kCases));
    foundation::TemporaryFolder folder("zorvex-base-bits");
    const std::string shownFile = folder.str() + "/shown.txt";
    std::ofstream out(shownFile);
    bool started64 = false;
    start();
    for (const BaseBitsCase& c : cases) {
        if (c.word == 64 && !started64) {
            TearDown();
            SetUp();
            start(143);
            started64 = true;
        }
        BaseBitsDriver driver(*host, page());
        ASSERT_TRUE(driver.canRun(c)) << c.line;
        out << c.line << '\t' << driver.shown(c) << '\n';
    }
    out.close();
    const std::string report = CheckerOutput(script + " check < " + shownFile);
    RecordProperty("checker", report);
    if (std::getenv("ZORVEX_SHOW_CASES")) std::cout << CheckerOutput("cat " + shownFile) << report;
    EXPECT_NE(report.find("checked " + std::to_string(kCases) + " disagreed 0"), std::string::npos) << report;
    // Every branch of the generator (shifts by the word's width, bit
    // operations of two negative numbers) was reached.
    EXPECT_EQ(report.find("EMPTY"), std::string::npos) << report;
}

// A hexadecimal result copied pastes back: 1A * 2 = 0x00000034 (by hand,
// 26 * 2 = 52), copied with Ctrl+C as "0x00000034", pasted with Ctrl+V and
// worked again is the same value, as binary and octal results already were
// (it gave "Syntax error").
TEST_F(BaseConversionAppTest, AHexadecimalResultCopiedPastesBack) {
    start();
    pick("DEC", "HEX");
    host->pressKey(ui::Key::Escape);
    typeKeys("1a*2\n");
    const std::string first = result();
    ASSERT_NE(first.find("34"), std::string::npos) << first;
    host->pressKey(ui::Key::Copy, ui::kModControl);
    host->advance(0.1);
    host->pressKey(ui::Key::Escape);
    host->pressKey(ui::Key::Paste, ui::kModControl);
    host->advance(0.1);
    typeKeys("\n");
    EXPECT_EQ(result(), first);
}

// Mended: A to F typed where the radix has no such key went into the line
// ("8d", then Return: "Syntax error"). Each is refused with the resting
// key's words, as a tap on the faded key does nothing: the line keeps what
// was typed before it, Return is held back with it, and Backspace takes the
// refused letter back, after which the line works out as typed (by hand:
// 8 + 1 = 9 in decimal, 7 + 1 = 10 in octal, 1 + 1 = 10 in binary, shown
// as the 32-bit word's 11 octal and 32 binary digits). A name
// typed letter by letter still goes on with its letters (7 mod 3 = 1).
TEST_F(BaseConversionAppTest, ADigitTheRadixLacksIsRefusedWithAWord) {
    start();
    SettingsDictionary->set(kSetting_OutputMode, 1);
    struct Case {
        const char* radix;
        const char* before;
        const char* letter;
        const char* words;
        const char* after;
        std::string shown;
    } cases[] = {
        {"DEC", "8", "d", "The D key does nothing here", "+1\n", "9"},
        {"DEC", "8", "E", "The E key does nothing here", "+1\n", "9"},
        {"OCT", "7", "a", "The A key does nothing here", "+1\n", "00000000010"},
        {"BIN", "1", "f", "The F key does nothing here", "+1\n", std::string(30, '0') + "10"},
        {"DEC", "", "c", "The C key does nothing here", "7 mod 3\n", "1"},
    };
    std::string radix = "DEC";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radix) + " " + c.before + c.letter);
        if (radix != c.radix) {
            pick(radix, c.radix);
            radix = c.radix;
        }
        host->pressKey(ui::Key::Escape);
        typeKeys(std::string(c.before) + c.letter + "\n");
        const std::string dump = dumpText();
        EXPECT_NE(dump.find(c.words), std::string::npos) << "no refusal said";
        EXPECT_EQ(led().expressionView()->resultText(), "") << "Return was not held back";
        host->pressKey(ui::Key::Backspace);
        typeKeys(c.after);
        EXPECT_EQ(result(), c.shown);
    }
    // A sign the pad has no key for is refused too, never worked out.
    pick(radix, "DEC");
    for (const char* sign : {"^", "!", "%", ";"}) {
        SCOPED_TRACE(sign);
        host->pressKey(ui::Key::Escape);
        typeKeys(std::string("8") + sign);
        EXPECT_NE(dumpText().find("is no key of this page"), std::string::npos);
    }
}

// Fault: a change of radix rewrote the expression in the engine's spelling
// and emptied its result: 12 × 3 = 36, DEC → OCT showed 14*3 and no result.
// The numbers change radix and nothing else: the operators stay as typed,
// and the result stays in view in the new radix, every digit of the 32-bit
// word shown as the page shows a result. By hand: 12 = 0o14 and 36 = 0o44;
// 20 − 5 = 15 = 0x14 − 0x5 = 0xF; 255 = 0b11111111; 8 − 9 = -1, whose word
// is 0xFFFFFFFF. After the change, as after "=", the next digit starts a new
// line: 1 = 1.
TEST_F(BaseConversionAppTest, ARadixChangeKeepsTheOperatorsAndTheResult) {
    const std::string bin1 = std::string(31, '0') + "1";
    struct Case {
        const char* typed;
        const char* to;
        const char* line;
        std::string shown;
        std::string one;  // the result of 1 = in the new radix
    } cases[] = {
        {"12*3", "OCT", "14\u00D73", "00000000044", "00000000001"},
        {"20-5", "HEX", "14\u22125", "0x0000000F", "0x00000001"},
        {"255+0", "BIN", "11111111+0", std::string(24, '0') + "11111111", bin1},
        {"8-9", "HEX", "8\u22129", "0xFFFFFFFF", "0x00000001"},
    };
    start(142);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.to);
        host->pressKey(ui::Key::Escape);
        typeKeys(std::string(c.typed) + "\n");
        pick("DEC", c.to);
        EXPECT_EQ(led().expressionView()->accessibilityLabel(), c.line);
        EXPECT_EQ(result(), c.shown);
        typeKeys("1\n");
        EXPECT_EQ(led().expressionView()->accessibilityLabel(), "1");
        EXPECT_EQ(result(), c.one);
        pick(c.to, "DEC");
    }
}

// The shifts and mod bind looser than × and ÷ and tighter than + and −, as
// the operator groups rank them: 2 SHL 1×3 is 2 SHL 3 = 16, not
// (2 SHL 1)×3 = 12; 7 mod 4×2 is 7 mod 8 = 7, not 6; 1+1 SHL 2 is 1+4 = 5,
// not 8. Worked by hand; each is tapped with the pad key that bears the
// operator's face.
TEST_F(BaseConversionAppTest, ShiftsAndModBindBetweenTimesAndPlus) {
    struct Case {
        const char* before;
        const char* face;
        const char* after;
        const char* value;
    } cases[] = {
        {"2", "SHL", "1*3", "16"},
        {"7", "mod", "4*2", "7"},
        {"1+1", "SHL", "2", "5"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.face + " " + c.after);
        host->pressKey(ui::Key::Escape);
        typeKeys(c.before);
        ASSERT_TRUE(tapLabelled(c.face)) << c.face;
        typeKeys(std::string(c.after) + "\n");
        EXPECT_EQ(result(), c.value);
    }
}
