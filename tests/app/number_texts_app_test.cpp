// The numbers the scientific page shows in its lists and notations, read from
// the screen as the user reads them: the RPN stack in fraction notation, the
// history list in each output mode, and long expressions typed key by key.
// Expected values are Python's integers and fractions (given beside each).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app_test_support.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"

namespace {

class NumberTextsAppTest : public ScientificPageAppTest {
protected:
    // The scientific page alone, in this output mode (0 Europa, 1 USA).
    void start(int outputMode) {
        LoadSettings();
        SettingsDictionary->set(kSetting_OutputMode, outputMode);
        ASSERT_TRUE(SaveSettings());
        ResetSettingsForTesting();
        writeOrder({{kModuleScientific, true}});
        launch();
        showModule(kModuleScientific);
    }
    UILEDView& led() { return *scientific().ledView(); }
    void typeKeys(std::string_view text) {
        for (char c : text) {
            if (c == '\n') host->pressKey(ui::Key::Return);
            else host->typeText(std::string(1, c));
            host->advance(0.01);
        }
        host->advance(0.1);
    }
    // A toolbar list opened by its button (showing `now`) and `row` picked.
    void pick(const std::string& now, const std::string& row) {
        ASSERT_TRUE(tapLabelled(now)) << now;
        ASSERT_TRUE(tapLabelled(row)) << row;
    }
};

}  // namespace

// The RPN stack in fraction notation shows a fraction's text as the other
// input modes do, with no group marks run over it; and a decimal the user
// typed is the exact fraction it is (Python: Fraction("1234.5") = 2469/2,
// Fraction("123456.789") = 123456789/1000, Fraction("-7.5") = -15/2).
TEST_F(NumberTextsAppTest, RpnStackInFractionNotationShowsExactFractions) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "Europa" : "USA");
        if (mode == 1) {
            TearDown();
            SetUp();
        }
        start(mode);
        // The second start is in the same home, where the picks are kept.
        if (led()._curInputMode() != 2) pick("STR", "RPN");
        if (dumpText().find("\"FRAC\"") == std::string::npos) pick("NORM", "FRAC");
        ASSERT_EQ(led()._curInputMode(), 2);
        typeKeys("1234.5\n2.5\n123456.789\n7.5");
        key(scientific(), KeyCode::KeyNegative);
        typeKeys("\n");
        const std::vector<std::string> rows = led().rpnView()->rows();
        std::string all;
        for (const auto& r : rows) all += "[" + r + "]";
        const std::vector<std::string> wanted = {"1234 1/2", "2 1/2", "123456 789/1000"};
        for (const std::string& w : wanted) EXPECT_NE(all.find("[" + w + "]"), std::string::npos) << w << " in " << all;
        EXPECT_TRUE(all.find("[-7 1/2]") != std::string::npos || all.find("[\u22127 1/2]") != std::string::npos) << all;
    }
}

// The history list shows each result whole in the Europa format, where the
// group mark is a point: 2500 * 4 = 10000, 1000 * 1000 = 1000000, 1234 * 10
// = 12340, 1234567890 * 6 = 7407407340 (Python's integers).
TEST_F(NumberTextsAppTest, HistoryListKeepsTheZerosAfterAGroupMark) {
    start(0);
    for (const char* typed : {"2500*4\n", "1000*1000\n", "1234*10\n", "1234567890*6\n"}) {
        host->pressKey(ui::Key::Escape);
        typeKeys(typed);
    }
    ASSERT_TRUE(tapLabelled("HIS"));
    host->finishAnimations();
    host->advance(0.5);
    const std::string screen = dumpText();
    for (const char* shown : {"\"10.000\"", "\"1.000.000\"", "\"12.340\"", "\"7.407.407.340\""})
        EXPECT_NE(screen.find(shown), std::string::npos) << shown << "\n" << screen;
    host->pressKey(ui::Key::Escape);
}

namespace {

// n terms joined by "+".
std::string SumText(int terms, const std::string& term) {
    std::string text = term;
    for (int k = 1; k < terms; ++k) text += "+" + term;
    return text;
}

}  // namespace

// Whatever the page takes computes: 410 terms of 1234567 (3,279 characters,
// 410 * 1234567 = 506172470), 1,025 ones and the 2,048 ones of the longest
// text the page takes (4,095 characters); the next key is refused at once with
// the reason, never "Syntax error". All but the last term is pasted with
// Ctrl+V (typing thousands of keys one by one takes minutes in a test
// build), the last term typed key by key and Return pressed.
TEST_F(NumberTextsAppTest, EveryExpressionThePageTakesComputes) {
    start(1);
    const struct {
        int terms;
        const char* term;
        const char* shown;
    } cases[] = {
        {410, "1234567", "= 506,172,470"},
        {1025, "1", "= 1,025"},
        {2048, "1", "= 2,048"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.terms) + " terms");
        host->pressKey(ui::Key::Escape);
        pasteText(SumText(c.terms - 1, c.term) + "+");
        typeKeys(std::string(c.term) + "\n");
        EXPECT_EQ(led().expressionView()->resultText(), c.shown);
    }
    // One more key than the page takes: ")", which goes on with the line
    // after "=" (an operator would start a new one from the result).
    typeKeys(")");
    EXPECT_EQ(led().expressionView()->resultText(), "Overlength expression");
}
