// Long input pasted with Ctrl+V as a desktop user pastes it: an expression
// of thousands of characters on the scientific page, one longer than an
// expression may be (refused at once with a word), and a data set of 20,000
// values in the statistics data editor. Results are worked by hand; what
// the screen shows is read as the dump shows it. No time is measured here
// (bench/app/long_input_bench does).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app_test_support.h"
#include "calculators/statistic_data_editor.h"
#include "calculators/statistics_page.h"
#include "foundation/background_saves.h"
#include "foundation/file_system.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "modules/module_controllers.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/pasteboard.h"

using namespace KeyCode;

namespace {

class LongInputAppTest : public RealPagesAppTest {
protected:
    void paste(const std::string& text) { pasteText(text, 0.2); }
    // The expression display as the dump shows it: label and value.
    ui::View* expressionDisplay() {
        return findShownView(host->window(),
                             [](ui::View& view) { return dynamic_cast<UILEDExpressionView*>(&view) != nullptr; });
    }
    std::string shownExpression() {
        ui::View* v = expressionDisplay();
        return v ? v->accessibilityLabel() : "(no display)";
    }
    std::string shownResult() {
        ui::View* v = expressionDisplay();
        return v ? v->accessibilityValue() : "(no display)";
    }
    // `count` terms of 1234567 joined by "+": 8·count - 1 characters.
    static std::string sumOfTerms(int count) {
        std::string terms = "1234567";
        for (int i = 1; i < count; ++i) terms += "+1234567";
        return terms;
    }
    // Return presses "=": the digits of the result shown.
    std::string resultDigitsAfterReturn() {
        host->pressKey(ui::Key::Return);
        host->advance(0.3);
        return digitsOf(shownResult());
    }
};

TEST_F(LongInputAppTest, AnExpressionOfThousandsOfCharactersAndOneTooLong) {
    launchOnlyOn(kModuleScientific);
    // 1234567+1234567+... with 375 terms: 2,999 characters (the engine's
    // value stack bounds the number of terms, not their length); the sum
    // 375·1234567 = 462962625, by hand.
    const std::string terms = sumOfTerms(375);
    ASSERT_EQ(terms.size(), 2999u);
    paste(terms);
    EXPECT_EQ(resultDigitsAfterReturn(), "462962625") << shownResult();
    // 5,000 characters are more than an expression holds: refused at once,
    // with a word, and the expression is left as it was.
    host->pressKey(ui::Key::Escape);
    host->advance(0.1);
    std::string twos = "2";
    while (twos.size() < 5000) twos += "+2";
    paste(twos);
    EXPECT_NE(shownResult().find("Overlength"), std::string::npos) << shownResult();
    EXPECT_EQ(shownExpression().find("2+2"), std::string::npos);
}

// Typed one key at a time, the expression stops at what the engine reads
// (4,096 bytes with its end): the key past that is refused at once, with
// the word "=" would give, and the expression keeps what it had. A paste
// that would pass it together with what is there is refused the same way.
TEST_F(LongInputAppTest, AKeyPastTheLongestExpressionIsRefusedAtOnce) {
    launchOnlyOn(kModuleScientific);
    const auto digitsShown = [&] { return digitsOf(shownExpression()); };
    // 1234567 and 510 times "+1234567": 4,087 characters.
    const std::string terms = sumOfTerms(511);
    ASSERT_EQ(terms.size(), 4087u);
    paste(terms);
    // Eight keys more make 4,095, the longest: taken.
    for (char c : std::string("+7654321")) host->typeText(std::string(1, c));
    host->advance(0.1);
    EXPECT_TRUE(digitsShown().ends_with("12345677654321")) << digitsShown().substr(digitsShown().size() - 20);
    EXPECT_EQ(shownResult().find("Overlength"), std::string::npos) << shownResult();
    // The next one is not, and says so at once.
    host->typeText("9");
    host->advance(0.1);
    EXPECT_TRUE(digitsShown().ends_with("12345677654321")) << digitsShown().substr(digitsShown().size() - 20);
    EXPECT_NE(shownResult().find("Overlength"), std::string::npos) << shownResult();
    // One key back, the word goes with the next key; a typed name finds
    // room for its first letter only, and that is refused at the second.
    host->pressKey(ui::Key::Backspace);
    host->advance(0.1);
    EXPECT_TRUE(digitsShown().ends_with("1234567765432")) << digitsShown().substr(digitsShown().size() - 20);
    EXPECT_EQ(shownResult().find("Overlength"), std::string::npos) << shownResult();
    for (char c : std::string("+sin")) host->typeText(std::string(1, c));
    host->advance(0.1);
    EXPECT_NE(shownResult().find("Overlength"), std::string::npos) << shownResult();
    EXPECT_EQ(shownExpression().find("+s"), std::string::npos) << shownExpression().substr(shownExpression().size() - 20);

    // 2,999 characters, then 1,500 more in a second paste: the second is
    // refused, the first is worked out: 375·1234567 = 462962625, by hand.
    host->pressKey(ui::Key::Escape);
    host->advance(0.1);
    paste(sumOfTerms(375));
    paste("+" + std::string(1499, '1'));
    EXPECT_NE(shownResult().find("Overlength"), std::string::npos) << shownResult();
    EXPECT_EQ(resultDigitsAfterReturn(), "462962625") << shownResult();
}

TEST_F(LongInputAppTest, ADataSetOf20000Values) {
    launchOnlyOn(kModuleStatistics);
    ZRStatisticsController& page = *pager().statisticsController();
    tapKeyCode(page.keyboard(), KeyStatData);
    settle();
    ASSERT_TRUE(page.isDataEditorShown());
    std::string values;
    for (int i = 1; i <= 20000; ++i) values += std::to_string(i) + "\n";
    paste(values);
    ui::View* count = findShownView(host->window(), [](ui::View& v) {
        return dynamic_cast<ui::Label*>(&v) && v.accessibilityLabel().rfind("n: ", 0) == 0;
    });
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->accessibilityLabel(), "n: 20000");
    // A key typed at the end still lands there.
    host->typeText("7");
    host->typeText("\n");
    host->advance(0.1);
    EXPECT_EQ(count->accessibilityLabel(), "n: 20001");
    // Left by its back control.
    ui::View* back = barBackControl();
    ASSERT_NE(back, nullptr);
    host->tap(back);
    settle();
    ASSERT_FALSE(page.isDataEditorShown());
    // The data reach the disk through the disk worker: what it was handed is
    // written before the file is read, however busy the machine.
    foundation::finishBackgroundSaves();
    const std::string file = foundation::readFileText(home.str() + "/Documents/zorvex-statistic-data.dat").value_or("");
    ASSERT_EQ(file.substr(0, 7), "20001\r\n");
    EXPECT_TRUE(file.ends_with(" 19999 20000 7 \r\n"));
    // Σx = 20000·20001/2 + 7 = 200010007, by hand.
    tapKeyCode(page.keyboard(), KeyStatSum);
    EXPECT_EQ(resultDigitsAfterReturn(), "200010007") << shownResult();
}

}  // namespace
