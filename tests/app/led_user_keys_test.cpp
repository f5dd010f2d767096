// The scientific, basic and base conversion pages driven as a user drives
// them: keys tapped on the skinned keyboard (or pressed as the desktop
// keyboard would where the key is on another keyboard page), choices made on
// the toolbar, and what the display views then show. Expected texts are
// written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "graphics/text_metrics.h"
#include "graph/graph_controller.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/binary_number_view.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard/lists/constant_list_controller.h"
#include "keyboard/zr_keyboard.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

class LEDUserKeysTest : public ScientificPageAppTest {
protected:
    // A key as the user gives it: tapped where the keyboard shows it, else
    // pressed as the desktop keyboard would.
    using ScientificPageAppTest::key;
    void key(ZRKeyboard& keyboard, int code) {
        auto keys = keyboard.keyViewHasKeyCode(code);
        if (!keys.empty() && keys.front()->isUserInteractionEnabled() && host->tap(keys.front())) {
            host->advance(0.05);
            return;
        }
        keyboard.pressCode(code);
        host->advance(0.05);
    }
    void keys(ZRKeyboard& keyboard, std::initializer_list<int> codes) {
        for (int code : codes) key(keyboard, code);
    }
    void pickFromList(UILEDToolbarView& strip, int list, int row) {
        strip.openList(list);
        ASSERT_NE(strip.openListController(), nullptr);
        strip.openListController()->selectRow(row);
        host->advance(0.5);
    }
    std::string angleShown(UILEDToolbarView& strip) {
        ui::Button* b = strip.getButtonWithTag(kToolbarAngle);
        return b ? b->titleForState(ui::kControlStateNormal) : std::string("(no angle button)");
    }
    // The integral of x from 0 to 2, chosen from the function list.
    void integrate(ZRScientificController& sci) {
        key(*sci.keyboard(), KeyClear);
        key(*sci.keyboard(), KeyFunctionList);
        ASSERT_NE(sci.functionList(), nullptr);
        sci.functionList()->selectRow(1);  // Integration
        host->advance(0.5);
        keys(*sci.keyboard(), {KeyVariableX, KeySemicolon, KeyVariableX, KeySemicolon, 0, KeySemicolon, 2,
                               KeyCloseParen, KeyEquals});
    }
    // A row of the constants list, opened from its key: the group, then the constant.
    void chooseConstant(ZRScientificController& sci, const std::string& group, const std::string& name) {
        key(*sci.keyboard(), KeyConstants);
        host->advance(0.5);
        ASSERT_NE(sci.keyboard()->constantListController(), nullptr);
        // The list opens where it was left: from its top level here.
        sci.keyboard()->constantListController()->navController().popToRootViewControllerAnimated(false);
        for (const std::string& row : {group, name}) {
            auto& nav = sci.keyboard()->constantListController()->navController();
            auto* list = static_cast<ConstantListController*>(nav.topViewController());
            int index = -1;
            for (size_t i = 0; i < list->rows().size(); ++i)
                if (list->rows()[i].name == row) index = static_cast<int>(i);
            ASSERT_GE(index, 0) << row;
            list->selectRow(index);
            host->advance(0.6);
        }
    }
    // The keys of a plain decimal number.
    void typeNumber(ZRKeyboard& keyboard, const std::string& number) {
        for (char c : number) key(keyboard, c == '.' ? KeyPoint : c - '0');
    }
    // The text the current input mode shows for its current number.
    static std::string shownNumber(UILEDView& led) {
        switch (led._curInputMode()) {
            case 0: return led.expressionView()->resultText();
            case 1: return led.standardView()->numberText();
            default: return led.rpnView()->rows().back();
        }
    }
};

}  // namespace

// Calculus works in radians inside; the user's DEG stays, in every input mode.
TEST_F(LEDUserKeysTest, CalculusLeavesTheAngleModeOfTheUser) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    pickFromList(strip, 1, 0);  // DEG
    struct Case {
        int mode;
        std::vector<int> sin30;
        std::string shown;
    } cases[] = {
        {0, {KeyClear, KeySin, 3, 0, KeyCloseParen, KeyEquals}, "= 0.5"},
        {1, {KeyClear, 3, 0, KeySin}, "0.5"},
        {2, {KeyClear, 3, 0, KeySin}, "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input mode " + std::to_string(c.mode));
        pickFromList(strip, 0, 0);
        integrate(sci);
        EXPECT_EQ(led.expressionView()->resultText(), "= 2");
        EXPECT_EQ(angleShown(strip), "DEG");
        EXPECT_EQ(SettingsDictionary->getInt(kSetting_ModeTrigonom), 144);
        pickFromList(strip, 0, c.mode);
        for (int code : c.sin30) key(*sci.keyboard(), code);
        EXPECT_EQ(shownNumber(led), c.shown);
        EXPECT_EQ(angleShown(strip), "DEG");
    }
    // Complex trigonometry works in radians for its own duration only: the
    // user's DEG stays.
    pickFromList(strip, 0, 0);
    keys(*sci.keyboard(), {KeyClear, KeyAsin, 2, KeyCloseParen, KeyEquals});
    EXPECT_EQ(angleShown(strip), "DEG");
    EXPECT_EQ(SettingsDictionary->getInt(kSetting_ModeTrigonom), 144);
}

// An integral is bounded by the evaluations it may spend, not by how fast
// the machine runs them: an integrand of eight sines costs a sanitizer
// build well over a quarter second of processor time, and still gives its
// value. Expected by hand: the integral of sin(kx) over [0, pi] is 2/k for
// odd k and 0 for even k, so the sum is 2(1 + 1/3 + 1/5 + 1/7) = 352/105.
TEST_F(LEDUserKeysTest, ACostlyIntegrandGivesItsValueHoweverSlowTheMachine) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    key(*sci.keyboard(), KeyClear);
    key(*sci.keyboard(), KeyFunctionList);
    ASSERT_NE(sci.functionList(), nullptr);
    sci.functionList()->selectRow(1);  // Integration
    host->advance(0.5);
    for (int k = 1; k <= 8; ++k) {
        if (k > 1) key(*sci.keyboard(), KeyPlus);
        key(*sci.keyboard(), KeySin);
        if (k > 1) keys(*sci.keyboard(), {k, KeyMultiply});
        keys(*sci.keyboard(), {KeyVariableX, KeyCloseParen});
    }
    keys(*sci.keyboard(), {KeySemicolon, KeyVariableX, KeySemicolon, 0, KeySemicolon, KeyPi, KeyCloseParen, KeyEquals});
    EXPECT_EQ(led.expressionView()->resultText(), "= 3.352380952380952381");
}

// The RPN history reads as the user worked: the entry below, then the top.
TEST_F(LEDUserKeysTest, RpnHistoryRowsReadInTheOrderOfTyping) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    pickFromList(strip, 0, 2);
    ZRKeyboard& kb = *sci.keyboard();
    keys(kb, {1, 2, KeyRpnEnter, 4, KeyDivide});
    keys(kb, {5, KeyRpnEnter, 3, KeyMinus});
    keys(kb, {2, KeyRpnEnter, 1, 0, KeyPower});
    keys(kb, {1, 7, KeyRpnEnter, 5, KeyMod});
    keys(kb, {7, KeyRpnEnter, 8, KeyPlus});
    keys(kb, {6, KeyRpnEnter, 7, KeyMultiply});
    ASSERT_TRUE(host->tap(strip.getButtonWithTag(kToolbarHistory)));
    host->advance(0.5);
    auto* screen = dynamic_cast<UIHistoryCalcViewController*>(pager().modalViewController());
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<std::string, std::string>> rows;
    for (size_t i = 0; i < screen->arrContent().size(); ++i) {
        std::string expression = screen->plainExpression(static_cast<int>(i));
        while (!expression.empty() && expression.back() == '\n') expression.pop_back();  // the row's line end
        rows.emplace_back(expression, screen->plainResult(static_cast<int>(i)));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"12/4", "3"}, {"5-3", "2"}, {"2^10", "1024"}, {"17MOD5", "2"}, {"7+8", "15"}, {"6*7", "42"}};
    EXPECT_EQ(rows.size(), expected.size());
    for (const auto& row : expected)
        EXPECT_TRUE(std::find(rows.begin(), rows.end(), row) != rows.end()) << row.first << " -> " << row.second;
}

// e^x and the e key give the engine's e: ln of it is 1, not 0.99999…
TEST_F(LEDUserKeysTest, TheKeysOfEGiveLnOne) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    ZRKeyboard& kb = *sci.keyboard();
    struct Case {
        int mode;
        std::vector<int> codes;
        std::string shown;
    } cases[] = {
        {1, {KeyClear, 1, KeyEPower, KeyLn}, "1"},
        {1, {KeyClear, KeyConstE, KeyLn}, "1"},
        {2, {KeyClear, 1, KeyEPower, KeyLn}, "1"},
        {2, {KeyClear, KeyConstE, KeyLn}, "1"},
        {0, {KeyClear, KeyLn, KeyConstE, KeyCloseParen, KeyEquals}, "= 1"},
        {0, {KeyClear, KeyLn, KeyEPower, 1, KeyCloseParen, KeyEquals}, "= 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input mode " + std::to_string(c.mode) + ", case ending " + std::to_string(c.codes.back()));
        pickFromList(strip, 0, c.mode);
        for (int code : c.codes) key(kb, code);
        EXPECT_EQ(shownNumber(led), c.shown);
    }
}

// A mathematical constant from the list is the engine's full-precision
// number: less its first 20 digits, typed, what is left shows in every
// input mode (with 20 digits it was 0). The differences are computed with
// mpmath (dps 130) and rounded to the 20 digits the display shows.
TEST_F(LEDUserKeysTest, ConstantsFromTheListCarryTheFullPrecision) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    ZRKeyboard& kb = *sci.keyboard();
    struct Case {
        const char* name;
        const char* typed;
        const char* difference;
    } cases[] = {
        {"pi", "3.1415926535897932385", "-3.7356616720497115803E-20"},
        {"Euler's number e", "2.7182818284590452354", "-3.9712528647337502243E-20"},
        {"square root of 2", "1.4142135623730950488", "1.6887242096980785697E-21"},
        {"Euler-Mascheroni constant", "0.57721566490153286061", "-3.4879099175975689578E-21"},
    };
    for (int mode : {0, 1, 2}) {
        pickFromList(strip, 0, mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("input mode ") + std::to_string(mode) + ", " + c.name);
            key(kb, KeyClear);
            chooseConstant(sci, "Mathematical Constants", c.name);
            key(kb, mode == 2 ? KeyRpnEnter : KeyMinus);
            typeNumber(kb, c.typed);
            key(kb, mode == 2 ? KeyMinus : KeyEquals);
            EXPECT_EQ(shownNumber(led), (mode == 0 ? "= " : "") + std::string(c.difference));
        }
    }
}

// In an expression the long constant is one item, drawn short: its
// neighbours multiply it, and Backspace takes it whole.
TEST_F(LEDUserKeysTest, AConstantFromTheListIsOneShortItemOfTheExpression) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    pickFromList(*led.toolbarView(), 0, 0);
    ZRKeyboard& kb = *sci.keyboard();
    key(kb, KeyClear);
    key(kb, 2);
    chooseConstant(sci, "Mathematical Constants", "pi");
    key(kb, 2);
    std::string line;
    for (const auto& l : led.expressionView()->lines())
        for (const auto& item : l) line += item;
    EXPECT_EQ(line, "2(3.141592653\xE2\x80\xA6)2 ");
    // 2 × pi × 2 = 4pi, 12.566370614359172954 to 20 digits (mpmath).
    key(kb, KeyEquals);
    EXPECT_EQ(shownNumber(led), "= 12.566370614359172954");
    // Left steps over the last 2 only; Backspace then takes the constant whole.
    host->pressKey(ui::Key::Left);
    host->advance(0.1);
    host->pressKey(ui::Key::Backspace);
    host->advance(0.1);
    EXPECT_EQ(led.getCurExpressionString(), "22");
}

// The computer's editing keys on the scientific page: in an expression
// Backspace takes the item left of the caret, Delete the one under the
// caret block, Home/End and Up/Down move the caret; in standard and RPN
// mode Backspace takes the last character typed and the others change
// nothing.
// Texts worked by hand (output mode groups thousands with ",").
TEST_F(LEDUserKeysTest, TheComputersEditingKeysWorkAtTheCaret) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    using ui::Key;
    // A typed text, or a key when the text is empty.
    struct Step {
        std::string text;
        Key key = Key::None;
    };
    auto run = [this](const std::vector<Step>& steps) {
        host->pressKey(Key::Escape);
        host->advance(0.1);
        for (const Step& step : steps) {
            if (step.text.empty()) host->pressKey(step.key);
            else host->typeText(step.text);
            host->advance(0.1);
        }
    };
    auto expression = [&led] {
        std::string text;
        for (const auto& line : led.expressionView()->lines())
            for (const auto& item : line) text += item;
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    struct Case {
        int mode;
        std::vector<Step> steps;
        std::string shown;
    } cases[] = {
        // 1234|5 -> 123|45 -> Backspace takes the 3 -> the 0 goes where it was.
        {0, {{"12345"}, {"", Key::Left}, {"", Key::Left}, {"", Key::Backspace}, {"0"}}, "12,045"},
        // The caret block on the 4: Delete takes it, the 0 goes before the 5.
        {0, {{"12345"}, {"", Key::Left}, {"", Key::Left}, {"", Key::Delete}, {"0"}}, "12,305"},
        {0, {{"12345"}, {"", Key::Backspace}, {"", Key::Backspace}}, "123"},
        {0, {{"12345"}, {"", Key::Home}, {"9"}, {"", Key::End}, {"8"}}, "9,123,458"},
        // One line: Up goes to the start, Down to the end.
        {0, {{"12345"}, {"", Key::Up}, {"9"}, {"", Key::Down}, {"8"}}, "9,123,458"},
        // Nothing left of the start, nothing under the caret at the end.
        {0, {{"12"}, {"", Key::Home}, {"", Key::Backspace}, {"", Key::End}, {"", Key::Delete}}, "12"},
        // Standard mode: Backspace takes the last character of the number
        // being typed; after a result it is the pad's delete key (0).
        {1, {{"12345"}, {"", Key::Backspace}}, "1,234"},
        {1, {{"12345"}, {"", Key::Backspace}, {"6"}}, "12,346"},
        {1, {{"1.5"}, {"", Key::Backspace}, {"", Key::Backspace}, {"2"}}, "12"},
        {1, {{"1.5"}, {"", Key::Backspace}, {"2"}}, "1.2"},
        {1, {{"2+3="}, {"", Key::Backspace}}, "0"},
        {1, {{"12345"}, {"", Key::Delete}, {"", Key::Home}, {"", Key::End}, {"", Key::Up}, {"", Key::Down}, {"6"}},
         "123,456"},
        {2, {{"12345"}, {"", Key::Backspace}}, "1,234"},
        {2, {{"12345"}, {"", Key::Delete}, {"", Key::Home}, {"", Key::End}, {"", Key::Up}, {"", Key::Down}, {"6"}},
         "123,456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input mode " + std::to_string(c.mode) + ", expecting " + c.shown);
        pickFromList(strip, 0, c.mode);
        run(c.steps);
        EXPECT_EQ(c.mode == 0 ? expression() : shownNumber(led), c.shown);
    }

    // An expression on several lines: Up and Down move the caret a line.
    pickFromList(strip, 0, 0);
    run({{"1+2+3+4+5+6+7+8+9+1+2+3+4+5+6+7+8+9+1+2+3+4+5+6+7+8+9"}});
    UILEDExpressionView& display = *led.expressionView();
    ASSERT_GE(display.lines().size(), 2u);
    const int last = display.lineIndexHasCarret();
    run({});  // Escape clears; type it again and move
    run({{"1+2+3+4+5+6+7+8+9+1+2+3+4+5+6+7+8+9+1+2+3+4+5+6+7+8+9"}, {"", Key::Up}});
    EXPECT_EQ(display.lineIndexHasCarret(), last - 1);
    host->pressKey(Key::Down);
    host->advance(0.1);
    EXPECT_EQ(display.lineIndexHasCarret(), last);
}

// Entering RPN mode and leaving it without typing adds no "0" to the stack.
TEST_F(LEDUserKeysTest, AnUntouchedRpnInputLineIsNotPushed) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    pickFromList(strip, 0, 2);
    pickFromList(strip, 0, 0);  // leaving RPN mode stores its stack
    sci.saveData();             // as the application does when it goes away
    pickFromList(strip, 0, 2);
    keys(*sci.keyboard(), {2, KeyRpnEnter, 3, KeyPlus});
    EXPECT_EQ(led.rpnView()->rows(), (std::vector<std::string>{"", "", "5"}));
}

// The base conversion page opens in expression mode at first start, and its
// toolbar shows the expression-mode row.
TEST_F(LEDUserKeysTest, BaseConversionToolbarAtFirstStartFitsExpressionMode) {
    writeAllModulesOn();
    launch();
    ASSERT_FALSE(SettingsDictionary->contains("Setting_InputModeBaseConversion"));
    pager().displayModule(kModuleBaseConversion);
    settle();
    ZRBaseConversionController* base = pager().baseConversionController();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->ledView()->_curInputMode(), 0);
    UILEDToolbarView& strip = *base->ledView()->toolbarView();
    EXPECT_EQ(strip.getButtonWithTag(kToolbarBinary), nullptr);
    EXPECT_NE(strip.getButtonWithTag(kToolbarAlignment), nullptr);
}

// History -> Use Expression: the chosen expression without the old result,
// and the next key adds to it.
TEST_F(LEDUserKeysTest, UseExpressionClearsTheResultLine) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    ZRKeyboard& kb = *sci.keyboard();
    keys(kb, {KeyClear, 7, KeyMultiply, 1, KeyEquals, KeyClear, 2, KeyPlus, 3, KeyEquals});
    EXPECT_EQ(led.expressionView()->resultText(), "= 5");
    ASSERT_TRUE(host->tap(strip.getButtonWithTag(kToolbarHistory)));
    host->advance(0.5);
    auto* screen = dynamic_cast<UIHistoryCalcViewController*>(pager().modalViewController());
    ASSERT_NE(screen, nullptr);
    int row = -1;
    for (size_t i = 0; i < screen->arrContent().size(); ++i)
        if (screen->plainExpression(static_cast<int>(i)) == "7\u00D71") row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    screen->touchRow(row);
    ui::ActionSheet* sheet = screen->openSheet();
    ASSERT_NE(sheet, nullptr);
    host->advance(0.5);
    ASSERT_TRUE(host->tap(sheet->buttonView(sheet->firstOtherButtonIndex())));  // Use Expression
    host->advance(0.8);
    EXPECT_EQ(led.getCurExpressionString(), "7\u00D71");
    EXPECT_EQ(led.expressionView()->resultText(), "");
    keys(kb, {2, KeyEquals});
    EXPECT_EQ(led.getCurExpressionString(), "7\u00D712");
    EXPECT_EQ(led.expressionView()->resultText(), "= 84");
}

// Holding a digit: the first repeat after 0.4 s, then one every 0.1 s.
TEST_F(LEDUserKeysTest, AHeldDigitRepeatsAtItsInterval) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    key(*sci.keyboard(), KeyClear);
    auto five = sci.keyboard()->keyViewHasKeyCode(5);
    ASSERT_FALSE(five.empty());
    const ui::Point p = five.front()->convertRect(five.front()->bounds(), nullptr).center();
    host->touchDown(p);
    host->advance(1.0);
    host->touchUp(p);
    host->advance(0.3);
    EXPECT_EQ(led.getCurExpressionString(), "5555555");  // at 0.4, 0.5, ... 1.0 s
}

// Numbers across magnitudes in NORM, SCI and FIX:4, in each input mode:
// shown whole, without trailing zeros in a mantissa, at a readable size.
TEST_F(LEDUserKeysTest, NumberTextsAreWholeShortAndReadable) {
    writeAllModulesOn();
    launch();
    SettingsDictionary->set(kSetting_OutputMode, 1);
    SettingsDictionary->set(kSetting_DecimalDigitsInFix, 4);
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    UILEDToolbarView& strip = *led.toolbarView();
    struct Value {
        const char* entered;
        const char* norm;
        const char* sci;
        const char* fix;
    } values[] = {
        {"1E-30", "1E-30", "1E-30", "1E-30"},
        {"6.62607015E-34", "6.62607015E-34", "6.62607015E-34", "6.62607015E-34"},  // Planck, CODATA 2018
        {"123.456", "123.456", "1.23456E2", "123.4560"},
        {"1234567890123", "1.234567890123E12", "1.234567890123E12", "1.234567890123E12"},
        {"999999998000000001", "9.99999998000000001E17", "9.99999998000000001E17", "9.99999998000000001E17"},
        {"18446744073709551616", "1.8446744073709551616E19", "1.8446744073709551616E19",
         "1.8446744073709551616E19"},  // 2^64
        {"1E30", "1E30", "1E30", "1E30"},
    };
    // The widths each mode's line gives a number, and what stands before it.
    struct Mode {
        int mode;
        double width;
        const char* prefix;
    } modes[] = {{0, 294, "= "}, {1, 304, ""}, {2, 264, ""}};
    const ui::Font readable = LEDFont(18);
    for (const Mode& m : modes) {
        pickFromList(strip, 0, m.mode);
        for (int notation = 0; notation < 3; ++notation) {
            pickFromList(strip, 2, notation);
            for (const Value& v : values) {
                const std::string expected = std::string(m.prefix) +
                                             (notation == 0 ? v.norm : notation == 1 ? v.sci : v.fix);
                SCOPED_TRACE("mode " + std::to_string(m.mode) + " notation " + std::to_string(notation) + " " +
                             v.entered);
                key(*sci.keyboard(), KeyClear);
                led.insertNumbers(v.entered);
                if (m.mode == 0) key(*sci.keyboard(), KeyEquals);
                host->advance(0.05);
                const std::string shown = shownNumber(led);
                EXPECT_EQ(shown, expected);
                EXPECT_LE(gfx::defaultTextMetrics().measureLine(shown, readable).width, m.width) << shown;
                if (m.mode == 1) {
                    EXPECT_GE(led.standardView()->currentFont().size, 18);
                }
            }
        }
    }
    // Typed in standard mode, the same text as entered whole.
    pickFromList(strip, 2, 0);
    pickFromList(strip, 0, 1);
    keys(*sci.keyboard(), {KeyClear, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3});
    EXPECT_EQ(led.standardView()->numberText(), "1.234567890123E12");
    // Decimals being typed keep the zeros the user typed.
    keys(*sci.keyboard(), {KeyClear, 1, KeyPoint, 0, 0});
    EXPECT_EQ(led.standardView()->numberText(), "1.00");
    keys(*sci.keyboard(), {KeyClear});
    led.insertNumbers("18446744073709551616");
    host->advance(0.05);
    writeSnapshotFile("standard-2pow64-480.png");
}

// Rounded results lose the zeros the rounding leaves: sin(30) in RAD.
TEST_F(LEDUserKeysTest, RoundedResultsHaveNoTrailingZeros) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    pickFromList(*led.toolbarView(), 1, 1);  // RAD
    keys(*sci.keyboard(), {KeyClear, KeySin, 3, 0, KeyCloseParen, KeyEquals});
    // sin(30 rad) = -0.98803162409286178998774890729446 (mpmath); rounded
    // to 20 digits it ends ...617900, and those zeros go.
    EXPECT_EQ(led.expressionView()->resultText(), "= -0.98803162409286179");
}

namespace {

struct UserKeysScreenCase {
    ui::ScreenHeight height;
    const char* suffix;
};

class LEDUserKeysScreenTest : public LEDUserKeysTest, public ::testing::WithParamInterface<UserKeysScreenCase> {
protected:
    void SetUp() override {
        LEDUserKeysTest::SetUp();
        screen = GetParam().height;
        scale = 2;
    }
    std::string name(const std::string& what) const { return what + "-" + GetParam().suffix + ".png"; }
};

}  // namespace

// The binary strip shows all eight groups and the bit number 0 in the width
// its popover gives it.
TEST_P(LEDUserKeysScreenTest, TheBinaryStripFitsItsPopover) {
    writeAllModulesOn();
    launch();
    SettingsDictionary->set("Setting_InputModeBaseConversion", 1);
    pager().displayModule(kModuleBaseConversion);
    settle();
    ZRBaseConversionController* base = pager().baseConversionController();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->ledView()->_curInputMode(), 1);
    UILEDToolbarView& strip = *base->ledView()->toolbarView();
    keys(*base->keyboard(), {KeyClear, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ui::Button* binary = strip.getButtonWithTag(kToolbarBinary);
    ASSERT_NE(binary, nullptr);
    ASSERT_TRUE(host->tap(binary));
    host->advance(0.6);
    UILEDBinaryNumberView* bits = strip.binaryStrip();
    ASSERT_NE(bits, nullptr);
    ASSERT_NE(bits->window(), nullptr);
    // 123456789 = 0000 0111 0101 1011 1100 1101 0001 0101 in binary.
    EXPECT_EQ(bits->digits(), "00000111010110111100110100010101");
    const double width = bits->bounds().width();
    EXPECT_GT(width, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(bits->cell(i).x(), 0) << "group " << i;
        EXPECT_LE(bits->cell(i).maxX(), width + 0.001) << "group " << i;
    }
    EXPECT_NEAR(bits->cell(0).maxX(), width, 0.001);
    writeSnapshotFile(name("binary-strip"));
}

// After an edit inside a grouped number the caret block sits on the digit
// at the caret, not on a group separator.
TEST_P(LEDUserKeysScreenTest, TheCaretStaysOnItsDigitInAGroupedNumber) {
    writeAllModulesOn();
    launch();
    SettingsDictionary->set(kSetting_OutputMode, 1);
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    ZRKeyboard& kb = *sci.keyboard();
    keys(kb, {KeyClear, 1, 2, 3, 4, 5, 6, 7});
    UILEDExpressionView& display = *led.expressionView();
    ASSERT_EQ(display.lines().size(), 1u);
    EXPECT_EQ(display.lines()[0], (std::vector<std::string>{"1", ",", "2", "3", "4", ",", "5", "6", "7", " "}));
    // Tap the 5 on the display.
    UILEDExpressionLineView* line = display.lineViewForLine(0);
    ASSERT_NE(line, nullptr);
    const ui::Rect five = line->itemRects()[6];
    host->tap(line->convertRect(five, nullptr).center());
    host->advance(0.1);
    EXPECT_EQ(led.getIndexCaret(), 4);
    key(kb, 0);
    EXPECT_EQ(led.getCurExpressionString(), "12340567");
    const auto& shown = display.lines()[static_cast<size_t>(display.lineIndexHasCarret())];
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", ",", "3", "4", "0", ",", "5", "6", "7", " "}));
    EXPECT_EQ(shown[static_cast<size_t>(display.carretIndexInLine())], "5");
    writeSnapshotFile(name("caret-in-grouped-number"));
}

// In output mode 0 the compact editor of the graph page draws the decimal
// comma.
TEST_P(LEDUserKeysScreenTest, TheCompactEditorDrawsTheDecimalComma) {
    writeAllModulesOn();
    launch();
    SettingsDictionary->set(kSetting_OutputMode, 0);
    pager().displayModule(kModuleGraph);
    settle();
    ZRGraphController* graph = pager().graphController();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->input(0), nullptr);
    ASSERT_TRUE(host->tap(graph->input(0)));
    host->advance(0.3);
    ASSERT_EQ(graph->selectedInput(), graph->input(0));
    keys(*graph->keyboard(), {KeyClear, 1, 2, 3, 4, KeyPoint, 5});
    const std::string shown = graph->input(0)->shownText();
    EXPECT_EQ(shown.find("\u00B8"), std::string::npos) << shown;
    EXPECT_EQ(shown, "1234,5");
    writeSnapshotFile(name("compact-editor-decimal-comma"));
}

// A constant from the list stands short in the expression, whole inside
// its line, with the output mode's decimal mark (a comma in mode 0).
TEST_P(LEDUserKeysScreenTest, AListConstantStandsShortAndWholeInItsLine) {
    writeAllModulesOn();
    launch();
    SettingsDictionary->set(kSetting_OutputMode, 0);
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    pickFromList(*led.toolbarView(), 0, 0);
    ZRKeyboard& kb = *sci.keyboard();
    keys(kb, {KeyClear, 2, KeyMultiply});
    chooseConstant(sci, "Mathematical Constants", "golden ratio");
    UILEDExpressionView& display = *led.expressionView();
    ASSERT_EQ(display.lines().size(), 1u);
    EXPECT_EQ(display.lines()[0], (std::vector<std::string>{"2", "\u00D7", "(1,618033988\u2026)", " "}));
    UILEDExpressionLineView* line = display.lineViewForLine(0);
    ASSERT_NE(line, nullptr);
    const ui::Rect item = line->itemRects()[2];
    EXPECT_GE(item.x(), 0);
    EXPECT_LE(item.maxX(), line->bounds().width() + 0.001);
    writeSnapshotFile(name("list-constant-in-expression"));
}

INSTANTIATE_TEST_SUITE_P(Screens, LEDUserKeysScreenTest,
                         ::testing::Values(UserKeysScreenCase{ui::ScreenHeight::Phone480, "480"},
                                           UserKeysScreenCase{ui::ScreenHeight::Phone568, "568"}),
                         [](const ::testing::TestParamInfo<UserKeysScreenCase>& info) {
                             return std::string(info.param.suffix);
                         });
