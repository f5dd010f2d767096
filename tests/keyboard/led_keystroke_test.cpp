// The core of the LED calculator: one table maps a page, an input mode,
// settings and a key script to what the displays show and whether the error
// tone sounded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/background_saves.h"
#include "foundation/image.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

// Key script words: digits, or names for the other keys.
int codeOf(const std::string& word) {
    // Digits are absent here because they are handled after the search. The entries hB to hE are
    // offsets from KeyHexA, so they rely on the codes for those hex digits being consecutive; hF
    // has its own constant. Names are case sensitive: "E" enters an exponent, while "ex" is the
    // power of e.
    static const std::pair<const char*, int> names[] = {
        {"+", KeyPlus}, {"-", KeyMinus}, {"*", KeyMultiply}, {"/", KeyDivide}, {"=", KeyEquals}, {".", KeyPoint},
        {"(", KeyOpenParen}, {")", KeyCloseParen}, {"%", KeyPercent}, {"neg", KeyNegative}, {"sin", KeySin},
        {"cos", KeyCos}, {"sqrt", KeySquareRoot}, {"root", KeyRoot}, {"pi", KeyPi}, {"x2", KeySquare}, {"^", KeyPower},
        {"!", KeyFactorial}, {"ans", KeyAnswer}, {"i", KeyImaginary}, {"M+", KeyMemoryPlus}, {"M-", KeyMemoryMinus},
        {"MR", KeyMemoryRecall}, {"MC", KeyMemoryClear}, {"AC", KeyClear}, {"del", KeyDelete}, {"left", KeyCaretLeft},
        {"right", KeyCaretRight}, {"enter", KeyRpnEnter}, {"swap", KeyRpnSwap}, {"drop", KeyRpnDrop}, {"1/x", KeyReciprocal},
        {"10x", KeyTenPower}, {"ex", KeyEPower}, {"ln", KeyLn}, {"rad", KeyAngleRadians}, {"deg", KeyAngleDegrees},
        {"sci", KeyNotationScientific}, {"fix", KeyNotationFixed}, {"frac", KeyNotationFraction},
        {"norm", KeyNotationNormal}, {"mod", KeyMod}, {"E", KeyExp}, {"hex", KeyRadixHex}, {"dec", KeyRadixDec},
        {"bin", KeyRadixBin}, {"byte", KeyWordSize8}, {"FF", KeyDigitsFF}, {"hA", KeyHexA}, {"hB", KeyHexA + 1},
        {"hC", KeyHexA + 2}, {"hD", KeyHexA + 3}, {"hE", KeyHexA + 4}, {"hF", KeyHexF}};
    // Comparing a std::string with a const char* compares the characters, not the pointers, and
    // the whole word has to match.
    for (const auto& [name, code] : names)
        if (word == name) return code;
    // A digit key's code is its own value, so "7" gives 7. The length check makes "12" an unknown
    // key: a script has to spell it "1 2".
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') return word[0] - '0';
    // ADD_FAILURE marks the test as failed but does not stop it, so the -1 below still goes on to
    // InputCommand as a key code.
    ADD_FAILURE() << "unknown key " << word;
    return -1;
}

// Splits a script at single spaces: "2 +" gives "2" and "+". An empty script gives no words. A
// leading or doubled space yields an empty word, which codeOf reports as unknown; one trailing
// space does no harm, since the loop ends there.
std::vector<std::string> words(const std::string& script) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < script.size()) {
        const size_t q = script.find(' ', p);
        out.push_back(script.substr(p, q == std::string::npos ? std::string::npos : q - p));
        // Without this break, npos + 1 would wrap round to 0 and the loop would split the script
        // again from its start, without end.
        if (q == std::string::npos) break;
        p = q + 1;
    }
    return out;
}

// Joins the lines with no mark between them, so an expected text does not depend on where the
// display wraps. Just one trailing space is dropped, and spaces that group digits stay, as in "1
// 234,5".
std::string joinedLines(const UILEDExpressionView& view) {
    std::string text;
    for (const auto& line : view.lines())
        for (const auto& item : line) text += item;
    // The trailing caret slot is not part of the expression.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Brackets keep empty rows countable: a lone 8 reads "[][][8]". Rows out of sight are left out, so
// "1 enter 2 enter 3 enter 4 enter" reads "[3][4][4]", the last enter having copied the 4.
std::string joinedRows(const UILEDRPNView& view) {
    std::string text;
    for (const auto& row : view.visibleRows()) text += "[" + row + "]";
    return text;
}

// One row of the table, filled by position, so the order of the fields matters. The mode is 0 for
// the expression, 1 for the standard line and 2 for RPN, as shows() tells them apart.
struct Scenario {
    const char* name;
    int page;
    int mode;
    int outputMode;
    const char* keys;
    const char* shows;  // expression: line + " | " + result; standard: number + " | " + operator + " | " + brackets; RPN: rows
    // The exact number of tones over the whole script, so a 0 also checks that the keys stay
    // silent.
    int errorTones;
};

class LEDKeystrokeTest : public KeyboardTest {
protected:
    // The settings go in before the view is built, so that it starts in the scenario's modes. The
    // input mode is kept under a different key for the basic page, the base conversion page and
    // the rest, and setting the wrong one would leave the page in another mode.
    std::shared_ptr<UILEDView> make(int page, int mode, int outputMode) {
        SettingsDictionary->set(kSetting_OutputMode, outputMode);
        SettingsDictionary->set(page == kLEDBasic              ? kSetting_InputModeBasic
                                : page == kLEDBaseConversion ? "Setting_InputModeBaseConversion"
                                                             : kSetting_InputMode,
                                mode);
        return std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), page);
    }
    void press(UILEDView& led, const std::string& script) {
        for (const auto& w : words(script)) led.InputCommand(codeOf(w));
        // Drained once after the last key, so that work the keys left on the main loop is done
        // before the displays are read.
        drainMainLoop();
    }
    // Asks the view for its mode rather than trusting the scenario. The separators stay even when
    // a part is empty: an expression without a result ends in " | ", and a standard line with no
    // operator or open bracket reads "8 |  | ".
    std::string shows(UILEDView& led) {
        if (led._curInputMode() == 0)
            return joinedLines(*led.expressionView()) + " | " + led.expressionView()->resultText();
        if (led._curInputMode() == 1)
            return led.standardView()->numberText() + " | " + led.standardView()->operatorText() + " | " +
                   led.standardView()->parenthesesText();
        return joinedRows(*led.rpnView());
    }
};

}  // namespace

TEST_F(LEDKeystrokeTest, KeyScriptsShowWhatTheUserExpects) {
    // String literals are split after some byte escapes, as in "1\xC3\xB7" "0", because a hex
    // escape would otherwise swallow a following digit or letter A to F. In "mixed", the 2 before
    // the root sign is the root's index, not a factor: 0.5 * 2 + 4 / 4 = 2. In "standard add and
    // repeat", the second equals adds the 3 again: 5, then 8.
    const Scenario scenarios[] = {
        {"sin", 0, 0, 1, "sin 3 0", "sin(30 | ", 0},
        {"sin result", 0, 0, 1, "sin 3 0 =", "sin(30 | = 0.5", 0},
        {"percent of a sum", 0, 0, 1, "1 0 0 + 1 0 % =", "100+10% | = 110", 0},
        {"a digit after a result starts anew", 0, 0, 1, "2 + 3 = 4", "4 | ", 0},
        {"grouping in output mode 0", 0, 0, 0, "1 2 3 4 5 6 7 =", "1.234.567 | = 1.234.567", 0},
        {"grouping in output mode 1", 0, 0, 1, "1 2 3 4 5 6 7 =", "1,234,567 | = 1,234,567", 0},
        {"grouping in output mode 2", 0, 0, 2, "1 2 3 4 . 5 =", "1 234,5 | = 1 234,5", 0},
        {"division by zero", 0, 0, 1, "1 / 0 =", "1\xC3\xB7" "0 | Division error", 1},
        {"empty expression", 0, 0, 1, "=", " | Empty expression", 1},
        {"products shown side by side", 0, 0, 1, "2 pi =", "2pi | = 6.2831853071795864769", 0},
        {"bracket products", 0, 0, 1, "( 2 ) ( 3 ) =", "(2)(3) | = 6", 0},
        {"digit before a bracket", 0, 0, 1, "3 ( 1 + 1 ) =", "3(1+1) | = 6", 0},
        {"digit before a function", 0, 0, 1, "2 sin 3 0 ) =", "2sin(30) | = 1", 0},
        {"mixed", 0, 0, 1, "sin 3 0 ) * 2 + sqrt 1 6 ) / 4 =",
         "sin(30)\xC3\x97" "2+2\xE2\x88\x9A(16)\xC3\xB7" "4 | = 2", 0},
        {"delete at the end", 0, 0, 1, "1 2 3 del", "12 | ", 0},
        {"delete under the caret", 0, 0, 1, "1 2 3 left left del", "13 | ", 0},
        {"insert at the caret", 0, 0, 1, "1 3 left 2 =", "123 | = 123", 0},
        // An operator after a result goes on from it, as [ans], the last result.
        {"answer", 0, 0, 1, "2 + 3 = * ans =", "[ans]\xC3\x97[ans] | = 25", 0},
        {"answer alone", 0, 0, 1, "2 + 3 = AC ans * 2 =", "[ans]\xC3\x97" "2 | = 10", 0},
        {"complex", 0, 0, 1, "3 - i =", "3\xE2\x88\x92i | = 3-i", 0},
        {"imaginary unit squared", 0, 0, 1, "i x2 =", "i^2 | = -1", 0},
        {"fraction", 0, 0, 1, "frac 0 . 7 5 =", "0.75 | = 3/4", 0},
        {"fixed", 0, 0, 1, "fix 2 / 3 =", "2\xC3\xB7" "3 | = 0.6667", 0},
        {"standard add and repeat", 0, 1, 1, "2 + 3 = =", "8 |  | ", 0},
        {"standard operator indicator", 0, 1, 1, "2 +", "2 | + | ", 0},
        {"standard brackets", 0, 1, 1, "2 * ( 1 +", "1 | + | (=1", 0},
        {"standard bracket result", 0, 1, 1, "( 2 + 3 ) =", "5 |  | ", 0},
        {"standard memory", 0, 1, 1, "5 M+ 3 M+ MR", "8 |  | ", 0},
        // A complex value is no engine error: the message shows without the tone.
        {"standard sqrt of a negative", 0, 1, 1, "4 neg sqrt", "Invalid parameter(s) |  | ", 0},
        {"standard clear", 0, 1, 1, "2 + ( 3 AC", "0 |  | ", 0},
        {"standard delete", 0, 1, 1, "1 2 del 7", "7 |  | ", 0},
        {"standard reciprocal", 0, 1, 1, "4 1/x", "0.25 |  | ", 0},
        {"standard grouping", 0, 1, 0, "1 2 3 4 . 5", "1.234,5 |  | ", 0},
        {"RPN add", 0, 2, 1, "3 enter 5 +", "[][][8]", 0},
        {"RPN typing", 0, 2, 1, "3 enter 5", "[][3][5]", 0},
        {"RPN sqrt of a negative", 0, 2, 1, "4 neg sqrt", "[][][-4]", 1},
        {"RPN swap and divide", 0, 2, 1, "8 enter 2 swap /", "[][][0.25]", 0},
        {"RPN power", 0, 2, 1, "2 enter 3 ^", "[][][8]", 0},
        {"RPN exponent sign", 0, 2, 1, "1 . 5 E 3 neg", "[][][1.5E-3]", 0},
        {"RPN four entries", 0, 2, 1, "1 enter 2 enter 3 enter 4 enter", "[3][4][4]", 0},
        {"RPN drop on empty", 0, 2, 1, "drop", "[][][0]", 1},
        {"basic page standard", 9, 1, 1, "7 * 6 =", "42 |  | ", 0},
        {"basic page expression", 9, 0, 1, "7 * 6 =", "7\xC3\x97" "6 | = 42", 0},
        {"basic page RPN", 9, 2, 1, "7 enter 6 *", "[][][42]", 0},
        // A new radix rewrites the expression's numbers only: the operators
        // stay as typed, and the result (10 x 2 - 4 / 2 = 18 = 0x12) stays in
        // view in the new radix, every digit of the 32-bit word shown.
        {"radix change keeps the operators and the result", 1, 0, 1, "1 0 * 2 - 4 / 2 = hex",
         "A\xC3\x97" "2\xE2\x88\x92" "4\xC3\xB7" "2 | = 0x00000012", 0},
        {"radix change before equals", 1, 0, 1, "hex hF hF + 1 dec =", "255+1 | = 256", 0},
        // 0x1FF in a byte is 0xFF; the operator stays as typed.
        {"word size masks the numbers", 1, 0, 1, "hex 1 hF hF * 2 byte", "FF\xC3\x97" "2 | ", 0},
        // The double-digit keys are digits of the current radix.
        {"standard FF key after clear", 1, 1, 0, "hex AC FF", "0x000000FF |  | ", 0},
        {"standard hex digits after clear", 1, 1, 1, "hex AC hF hF", "0x000000FF |  | ", 0},
    };
    for (const Scenario& s : scenarios) {
        // Names the scenario in failures raised further down too, such as an unknown key in
        // codeOf.
        SCOPED_TRACE(s.name);
        // The files first: the pages write their input after every key, so
        // the last scenario's settings are on disk (once the worker has
        // written them: then they go).
        foundation::finishBackgroundSaves();
        // Both the files and the settings in memory have to go before LoadSettings, or the last
        // scenario's input and modes would carry over into this one.
        foundation::removeItem(foundation::appDataPath());
        ResetSettingsForTesting();
        LoadSettings();
        auto led = make(s.page, s.mode, s.outputMode);
        // Cleared after the view is built and before the first key, so that the count below covers
        // the script alone.
        clearSounds();
        press(*led, s.keys);
        // EXPECT rather than ASSERT: after a wrong display the tones are still checked and the
        // remaining scenarios still run.
        EXPECT_EQ(shows(*led), s.shows) << s.name;
        EXPECT_EQ(errorSounds(), s.errorTones) << s.name;
    }
}
