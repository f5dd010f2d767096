// The LED pages as a user sees them, compared with goldens: each input mode
// with real content, the basic page, shift mode and the open menu, at both
// screen heights, in the Default skin and one more. Pixel probes check that
// the caret, a digit, an operator and a function name carry their skin colours.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/image.h"
#include "golden.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "keyboard/zr_keyboard.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

class Forward : public ZRKeyboardDelegate {
public:
    UILEDView* led = nullptr;
    void didPressKey(ZRKeyboard*, int code) override { led->InputCommand(code); }
};

class LEDPicturesTest : public KeyboardTest {
protected:
    void show(bool tall, int page, int mode, int record) {
        led.reset();
        keyboard.reset();
        host.reset();
        SettingsDictionary->set(page == kLEDBasic ? kSetting_InputModeBasic : kSetting_InputMode, mode);
        host::HeadlessOptions options;
        options.height = tall ? ui::ScreenHeight::Phone568 : ui::ScreenHeight::Phone480;
        options.scale = 1;
        host = std::make_unique<host::HeadlessHost>(options);
        foundation::setScreenMetrics({2, 320, tall ? 568.0 : 480.0});
        const double h = tall ? 548 : 460;
        auto root = std::make_shared<ui::View>(ui::Rect(0, 20, 320, h));
        root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
        forgetKeptLEDInput();  // each picture is of a fresh page
        led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, tall ? 190 : 134), page);
        keyboard = std::make_shared<ZRKeyboard>(ui::Rect(0, tall ? 192 : 135, 320, tall ? 350 : 325));
        forward.led = led.get();
        keyboard->setDelegate(&forward);
        keyboard->setKeys(&KeyboardTable[record]);
        keyboard->clearCachedImages();
        keyboard->layoutUI();
        root->addSubview(led);
        root->addSubview(keyboard);
        host->window().addSubview(root);
    }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) led->InputCommand(c);
        drainMainLoop();
        host->advance(0.3);
    }
    void TearDown() override {
        led.reset();
        keyboard.reset();
        host.reset();
        foundation::setScreenMetrics({});
        KeyboardTest::TearDown();
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<UILEDView> led;
    std::shared_ptr<ZRKeyboard> keyboard;
    Forward forward;
};

bool near(uint32_t argb, ui::Color c) {
    const int r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    return std::abs(r - c.r * 255) < 40 && std::abs(g - c.g * 255) < 40 && std::abs(b - c.b * 255) < 40;
}

// Whether some pixel of the window rectangle has about that colour.
bool hasColor(const gfx::Image& frame, const ui::Rect& r, ui::Color c) {
    const double s = frame.scale();
    for (int y = int(r.y() * s); y < int(r.maxY() * s); ++y)
        for (int x = int(r.x() * s); x < int(r.maxX() * s); ++x)
            if (near(frame.pixel(x, y), c)) return true;
    return false;
}

const char* const kPictureSkins[] = {"Default", "Black"};

}  // namespace

TEST_F(LEDPicturesTest, EachModeWithRealContent) {
    for (const char* skin : kPictureSkins) {
        useSkin(skin);
        for (bool tall : {false, true}) {
            const std::string suffix = std::string("_") + skin + (tall ? "_568" : "_480");
            // Expression mode: two lines with the caret inside.
            show(tall, kLEDScientific, 0, tall ? 1 : 0);
            keys({KeySin, 3, 0, KeyCloseParen, KeyMultiply, 2, KeyPlus, KeySquareRoot, 1, 6, KeyCloseParen, KeyDivide, 4,
                  KeyPlus, KeyLn, 1, 2, 3, 4, 5, KeyCloseParen, KeyMinus, 9, 8, 7, 6, KeyEquals});
            // A touch moves the caret inside the second line; the result stays.
            led->expressionView()->lineTouched(1, 2);
            host->advance(0.3);
            testing_support::expectMatchesGolden(host->snapshot(), "led_expression" + suffix);
            // Standard mode: an operator with two open brackets.
            show(tall, kLEDScientific, 1, tall ? 5 : 4);
            keys({1, 2, KeyMultiply, KeyOpenParen, KeyOpenParen, 3, KeyPlus, 4, 5, 6, 7, KeyMultiply});
            testing_support::expectMatchesGolden(host->snapshot(), "led_standard" + suffix);
            // RPN: four entries and a number being typed.
            show(tall, kLEDScientific, 2, tall ? 9 : 8);
            keys({1, 2, KeyRpnEnter, 3, 4, KeyRpnEnter, 5, 6, KeyRpnEnter, 7, 8, KeyRpnEnter, 9, KeyPoint, 5});
            testing_support::expectMatchesGolden(host->snapshot(), "led_rpn" + suffix);
            // The basic page with M shown.
            show(tall, kLEDBasic, 1, tall ? 28 : 27);
            keys({7, KeyMemoryPlus, 8});
            testing_support::expectMatchesGolden(host->snapshot(), "led_basic" + suffix);
        }
    }
}

TEST_F(LEDPicturesTest, ShiftModeAndTheOpenMenu) {
    show(true, kLEDScientific, 0, 3);
    keyboard->pressCode(KeyShift);
    host->runPending();
    testing_support::expectMatchesGolden(host->snapshot(), "led_shift_Default_568");
    keys({1, 2, KeyPlus, 3});
    CurrentModuleId = kLEDScientific;
    PostTapAndHoldLED();
    host->advance(0.5);
    testing_support::expectMatchesGolden(host->snapshot(), "led_menu_Default_568");
}

TEST_F(LEDPicturesTest, SkinColoursReachTheExpression) {
    for (const char* skin : kPictureSkins) {
        useSkin(skin);
        show(false, kLEDScientific, 0, 0);
        keys({KeySin, 3, KeyPlus, 4, KeyCaretLeft});
        const gfx::Image frame = host->snapshot();
        auto* expression = led->expressionView();
        UILEDExpressionLineView* line = expression->lineViewForLine(0);
        ASSERT_NE(line, nullptr);
        const auto rects = line->itemRects();
        ASSERT_EQ(line->items().size(), 5u);  // sin( 3 + 4 and the caret slot
        auto window = [&](int i) { return line->convertRect(rects[static_cast<size_t>(i)], nullptr); };
        auto color = [](const char* key, int r, int g, int b) {
            return GetSkinColor(SkinDictionary, key, ui::Color::rgb255(r, g, b));
        };
        EXPECT_TRUE(hasColor(frame, window(0), color("LEDExpressionLine_colorExpItem_Function", 128, 0, 0))) << skin;
        EXPECT_TRUE(hasColor(frame, window(1), color("LEDExpressionLine_colorExpItem_Number", 40, 40, 40))) << skin;
        EXPECT_TRUE(hasColor(frame, window(2), color("LEDExpressionLine_colorExpItem_Operator", 0, 80, 160))) << skin;
        // The caret stands on the 4.
        const ui::Rect caret = window(3);
        const uint32_t centre = frame.pixel(int(caret.x() + 1), int(caret.midY()));
        EXPECT_TRUE(near(centre, color("LEDExpressionLine_colorExpItem_Caret", 128, 0, 255))) << skin;
    }
}

