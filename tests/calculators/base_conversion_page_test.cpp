// The base conversion page: the keyboard of the input mode, and the radix
// rule on the keys (disabled) and in the key handler (dropped).
#include <gtest/gtest.h>

#include <set>

#include "calculator_page_support.h"
#include "calculators/base_conversion_page.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_host_hooks.h"
#include "keyboard/led/led_toolbar.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

class BaseConversionPageTest : public CalculatorPageTest {
protected:
    std::shared_ptr<ZRBaseConversionController> makePage() {
        auto page = std::make_shared<ZRBaseConversionController>();
        show(*page);
        return page;
    }
    static bool enabled(ZRKeyboard& keyboard, int code) {
        auto keys = keyboard.keyViewHasKeyCode(code);
        return !keys.empty() && keys.front()->isUserInteractionEnabled();
    }
};

TEST_F(BaseConversionPageTest, EachRadixDisablesAndDropsWhatItLacks) {
    struct Case {
        int radix;
        std::set<int> disabled;  // of the codes 0..15, 22, 23
    };
    const Case cases[] = {
        {KeyRadixBin, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 22, 23}},
        {KeyRadixOct, {8, 9, 10, 11, 12, 13, 14, 15, 22, 23}},
        {KeyRadixDec, {10, 11, 12, 13, 14, 15, 22}},
        {KeyRadixHex, {22, 23}},
    };
    auto page = makePage();
    ASSERT_EQ(page->keyboardRecord(), 18);  // no stored input mode: string input
    ZRKeyboard& keyboard = *page->keyboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radix);
        // As the toolbar's radix pop-up sends it.
        page->didPressKey(page->m_pKeyboard(), c.radix);
        EXPECT_EQ(page->ledView()->GetBase(), c.radix);
        std::vector<int> codes = {KeyPoint, KeyNegative};
        for (int code = 0; code <= 15; ++code) codes.push_back(code);
        for (int code : codes) {
            if (keyboard.keyViewHasKeyCode(code).empty()) continue;
            EXPECT_EQ(enabled(keyboard, code), !c.disabled.count(code)) << "code " << code;
        }
        // Forbidden digits and the point outside decimal never reach the calculator.
        for (int code : codes) {
            if (code == KeyNegative) continue;
            page->ledView()->InputCommand(KeyClear);
            page->didPressKey(&keyboard, code);
            const bool reached = !page->ledView()->curExpression().empty();
            // The point is disabled everywhere, yet typed it still works in decimal.
            const bool expected = code == KeyPoint ? c.radix == KeyRadixDec : !c.disabled.count(code);
            EXPECT_EQ(reached, expected) << "code " << code;
        }
    }
    // "FF" (a standard-input key) passes in hexadecimal only.
    page->didPressKey(&keyboard, KeyInputMode);
    for (int radix : {KeyRadixBin, KeyRadixOct, KeyRadixDec, KeyRadixHex}) {
        page->didPressKey(page->m_pKeyboard(), radix);
        page->ledView()->InputCommand(KeyClear);
        const std::string cleared = page->ledView()->standardInputNumbers();
        page->didPressKey(page->m_pKeyboard(), KeyDigitsFF);
        EXPECT_EQ(page->ledView()->standardInputNumbers() != cleared, radix == KeyRadixHex) << radix;
        EXPECT_EQ(enabled(*page->keyboard(), KeyDigitsFF) || page->keyboard()->keyViewHasKeyCode(KeyDigitsFF).empty(),
                  radix == KeyRadixHex || page->keyboard()->keyViewHasKeyCode(KeyDigitsFF).empty());
    }
}

TEST_F(BaseConversionPageTest, ModeKeySwitchesKeyboardsAndTappedDigitsType) {
    auto page = makePage();
    page->didPressKey(nullptr, KeyRadixHex);
    for (int code : {KeyHexA, 1, KeyHexF}) tapKey(page->keyboard(), code);
    EXPECT_EQ(page->ledView()->getCurExpressionString(), "A1F");
    // Held, so a button built later cannot take its address.
    const std::shared_ptr<ui::View> stringModeButton =
        page->ledView()->toolbarView()->getButtonWithTag(page->ledView()->toolbarView()->buttonTags().front())
            ->shared_from_this();
    tapKey(page->keyboard(), KeyInputMode);
    EXPECT_EQ(page->keyboardRecord(), 20);
    EXPECT_EQ(page->ledView()->_curInputMode(), 1);
    EXPECT_EQ(SettingsDictionary->getInt("Setting_InputModeBaseConversion"), 1);
    // The toolbar is built again for the new mode, with the buttons a
    // calculator started in that mode has.
    UILEDToolbarView* toolbar = page->ledView()->toolbarView();
    EXPECT_NE(toolbar->getButtonWithTag(toolbar->buttonTags().front()), stringModeButton.get());
    EXPECT_EQ(toolbar->buttonTags(),
              UILEDView(ui::Rect(0, 0, 320, 134), kModuleBaseConversion).toolbarView()->buttonTags());
    // The new keyboard follows the radix rule at once.
    page->didPressKey(nullptr, KeyRadixBin);
    EXPECT_FALSE(enabled(*page->keyboard(), 2));
    EXPECT_TRUE(enabled(*page->keyboard(), 1));
    tapKey(page->keyboard(), KeyInputMode);
    EXPECT_EQ(page->keyboardRecord(), 18);
    EXPECT_EQ(page->ledView()->_curInputMode(), 0);

    // A stored mode of 2 or more keeps the keyboard, still under the rule.
    SettingsDictionary->set("Setting_InputModeBaseConversion", 2);
    page->refreshKeyboard();
    EXPECT_EQ(page->keyboardRecord(), 18);
    EXPECT_FALSE(enabled(*page->keyboard(), 2));
}

TEST_F(BaseConversionPageTest, Snapshots) {
    for (bool tall : {false, true}) {
        makeHost(tall);
        auto page = makePage();
        EXPECT_EQ(page->keyboardRecord(), tall ? 19 : 18);
        // Radixes picked on the toolbar, as a user does, so its title follows.
        LEDHostHooks::shared().baseConversionKey = [&page](int code) { page->didPressKey(page->keyboard(), code); };
        UILEDToolbarView* strip = page->ledView()->toolbarView();
        strip->openList(14);
        strip->openListController()->selectRow(0);  // hexadecimal
        for (int code : {KeyHexF, KeyHexF, KeyMultiply, 2, KeyEquals}) page->didPressKey(nullptr, code);
        settle();
        writeSnapshot(std::string("base_conversion_hex_") + (tall ? "568" : "480") + ".png");
        strip->openList(14);
        strip->openListController()->selectRow(3);  // binary
        settle();
        LEDHostHooks::shared().baseConversionKey = nullptr;
        writeSnapshot(std::string("base_conversion_bin_") + (tall ? "568" : "480") + ".png");
        page->view()->removeFromSuperview();
    }
}

}  // namespace

namespace {

TEST_F(BaseConversionPageTest, RadixWordSizeAndInputSurviveANewPage) {
    auto page = makePage();
    page->didPressKey(page->m_pKeyboard(), KeyRadixHex);
    page->didPressKey(page->m_pKeyboard(), KeyWordSize16);
    for (int code : {KeyHexA, 1, KeyHexF}) tapKey(page->keyboard(), code);
    page->saveData();
    page->view()->removeFromSuperview();
    page.reset();
    ResetSettingsForTesting();
    LoadSettings();

    auto again = makePage();
    EXPECT_EQ(again->ledView()->GetBase(), KeyRadixHex);
    EXPECT_EQ(again->ledView()->GetBitWidth(), KeyWordSize16);
    EXPECT_EQ(again->ledView()->getCurExpressionString(), "A1F");
    // The restored radix rules the keyboard from the first layout on.
    EXPECT_TRUE(again->keyboard()->keyViewHasKeyCode(KeyHexA).front()->isUserInteractionEnabled());
    EXPECT_FALSE(again->keyboard()->keyViewHasKeyCode(KeyNegative).front()->isUserInteractionEnabled());
}

}  // namespace
