// The scientific page answering fnRoot, picked from its function list and
// typed on its keys: every digit the display shows is right (the root used
// to show 1.4142133… from a search that stopped at 1e-6).
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "qlib/qlib.h"

using namespace KeyCode;

namespace {

// sqrt 2 to 60 digits (closed form).
constexpr char kRootOfTwo[] = "1.41421356237309504880168872420969807856967187537694807317668";

using LEDCalculusTest = ScientificPageAppTest;

QNumber FromText(const std::string& text) {
    QNumber q;
    asctoq(text.c_str(), &q);
    return q;
}

}  // namespace

TEST_F(LEDCalculusTest, TheRootOfTwoShowsNoFalseDigit) {
    writeAllModulesOn();
    launch();
    ZRScientificController& sci = scientific();
    UILEDView& led = *sci.ledView();
    key(sci, KeyFunctionList);
    ASSERT_NE(sci.functionList(), nullptr);
    sci.functionList()->selectRow(3);  // "Root"
    host->advance(0.5);
    for (int code : {KeyVariableX, KeyPower, 2, KeyMinus, 2, KeySemicolon, KeyVariableX, KeySemicolon, 0,
                     KeySemicolon, 2, KeyCloseParen, KeyEquals}) {
        key(sci, code);
    }
    const std::string shown = led.expressionView()->resultText();
    ASSERT_EQ(shown.rfind("= 1.41421356", 0), 0u) << shown;
    const std::string digits = shown.substr(2);
    const int places = static_cast<int>(digits.size()) - 2;  // after "1."
    EXPECT_GE(places, 15) << shown;  // the display keeps its digits
    // Right to half a unit in the last place shown.
    QNumber distance;
    const QNumber value = FromText(digits);
    const QNumber truth = FromText(kRootOfTwo);
    qsub(&truth, &value, &distance);
    qabsolute(&distance);
    const QNumber halfUnit = FromText("5E-" + std::to_string(places + 1));
    EXPECT_LE(qcompare(&distance, &halfUnit), 0) << shown;
}
