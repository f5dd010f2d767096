// Texts entered into the expression (a constant, a pasted expression, a
// history entry) keep every decimal point, whatever else they hold, and the
// display shows each as the decimal mark of the output mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"

namespace {

class LEDInsertTest : public KeyboardTest {};

std::string shown(UILEDView& led) {
    std::string text;
    for (const auto& line : led.expressionView()->lines())
        for (const auto& item : line) text += item;
    return text;
}

TEST_F(LEDInsertTest, EnteredTextsKeepTheirPointsAsTheDisplayMark) {
    struct Case {
        int outputMode;
        const char* entered;
        const char* engine;
        const char* display;  // contains
    } cases[] = {
        {0, "sin(1.5)", "sin(1.5)", "sin(1,5)"},
        {2, "sin(1.5)", "sin(1.5)", "sin(1,5)"},
        {1, "sin(1.5)", "sin(1.5)", "sin(1.5)"},
        {0, "2^0.5", "2^0.5", "2^0,5"},
        {0, "[VRE]*1.25", "[VRE]*1.25", "[ans]\u00D71,25"},
        {2, "1234.5+pi", "1234.5+pi", "1 234,5+pi"},
        {0, "6.62607015E-34", "6.62607015E-34", "6,62607015E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entered) + " in output mode " + std::to_string(c.outputMode));
        SettingsDictionary->set(kSetting_OutputMode, c.outputMode);
        // Each case on an empty line: a view keeps its line in the settings
        // at each change, and a new view starts with the line kept.
        SettingsDictionary->remove("Setting_LEDCurrentExpression");
        auto led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kLEDScientific);
        led->insertNumbers(c.entered);
        EXPECT_EQ(led->convertExpressionToCalculatedByCore(led->getCurExpressionString()), c.engine);
        EXPECT_NE(shown(*led).find(c.display), std::string::npos) << shown(*led);
    }
}

}  // namespace
