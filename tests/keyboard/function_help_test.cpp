// The function syntax help (which call is open, which parameter is bold,
// where the pop-up goes, and the expression display showing it under the
// caret) and the binary digits strip (groups, padding, bit numbers, colours).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/image.h"
#include "golden.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/binary_number_view.h"
#include "keyboard/led/function_help_view.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

// ---- syntax help ----

TEST(FunctionHelp, FindsTheOpenCallAndItsParameter) {
    // The three parts are the entry text cut around the bold parameter, so joined they give the
    // entry again. When the caret is past the last parameter, the first part holds the whole entry
    // and the other two are empty.
    struct Case {
        const char* text;  // up to and with the caret item
        const char* entry;  // "" : hidden
        std::vector<std::string> parts;
    };
    // The parameter is found by counting the semicolons that belong to the open call. In
    // "sin(gcd(2;3);" the gcd call is closed and its semicolon no longer counts; the last one
    // moves sin past its single parameter, so nothing is bold. For NPV four semicolons reach the
    // "..." entry and a fifth runs past it.
    const std::vector<Case> cases = {
        {"ncr(5;", "ncr(n; k)", {"ncr(n; ", "k", ")"}},
        {"ncr(5", "ncr(n; k)", {"ncr(", "n", "; k)"}},
        {"ncr(5;2)", "", {}},
        {"sin(gcd(2;3);", "sin(x)", {"sin(x)", "", ""}},
        {"2sin(", "sin(x)", {"sin(", "x", ")"}},
        {"-sin(", "sin(x)", {"sin(", "x", ")"}},
        {"asinh(", "asinh(x)", {"asinh(", "x", ")"}},
        {"  gcd(4;  ", "gcd(number1; number2)", {"gcd(number1; ", "number2", ")"}},
        {"abs(ncr(3;", "ncr(n; k)", {"ncr(n; ", "k", ")"}},
        // a call missing from the table is skipped and its ";" counts for the enclosing one
        {"gcd(abs(2;", "gcd(number1; number2)", {"gcd(number1; ", "number2", ")"}},
        {"gcd(abs(2);", "gcd(number1; number2)", {"gcd(number1; ", "number2", ")"}},
        {"NPV(1;2;3;4;", "NPV(rate; value1; value2; value3; ...)", {"NPV(rate; value1; value2; value3; ", "...", ")"}},
        {"NPV(1;2;3;4;5;", "NPV(rate; value1; value2; value3; ...)", {"NPV(rate; value1; value2; value3; ...)", "", ""}},
        {"\xE2\x88\xAB(x;x;", "\xE2\x88\xAB(expression; variable; lower; upper)",
         {"\xE2\x88\xAB(expression; variable; ", "lower", "; upper)"}},
        {"3\xE2\x88\x9A(", "\xE2\x88\x9A(x)", {"\xE2\x88\x9A(", "x", ")"}},
        {"db(1;2;3;", "db(cost; salvage; life; period; month=12)", {"db(cost; salvage; life; ", "period", "; month=12)"}},
        {"IRR(", "IRR(values; guess)", {"IRR(", "values", "; guess)"}},
        {"orth(", "orth(symmetric matrix)", {"orth(", "symmetric matrix", ")"}},
        {"PoissonPDF(1;", "PoissonPDF(k; lambda)", {"PoissonPDF(k; ", "lambda", ")"}},
        {"abs(", "", {}},
        {"", "", {}},
        {"1+2", "", {}},
    };
    // One view serves all rows, so each show() must replace what the row before left, and a row
    // without an entry must hide a pop-up that was visible.
    auto help = std::make_shared<UIVisualFunctionHelpView>();
    for (const Case& c : cases) {
        help->show(c.text, {40, 30});
        EXPECT_EQ(help->m_sCurFuncDetail(), c.entry) << c.text;
        EXPECT_EQ(help->isHidden(), std::string(c.entry).empty()) << c.text;
        // A hidden row lists no parts and its parts are not compared, so this test says nothing
        // about what parts() returns while the view is hidden.
        if (!c.parts.empty()) {
            EXPECT_EQ(help->parts(), c.parts) << c.text;
        }
    }
}

// The point given to show() is where the pop-up hangs: x is taken over as long as the entry fits,
// and the top lies 2 points below y, here 30 + 2 = 32.
TEST(FunctionHelp, SitsUnderTheCaretAndNeverPassesTheRightEdge) {
    auto help = std::make_shared<UIVisualFunctionHelpView>();
    help->show("gcd(", {40, 30});
    EXPECT_EQ(help->frame().x(), 40);
    EXPECT_EQ(help->frame().y(), 32);
    EXPECT_EQ(help->frame().height(), 28);
    // near the right edge: an entry of 21 characters ends at 304
    help->show("gcd(", {250, 30});
    EXPECT_DOUBLE_EQ(help->frame().maxX(), UIVisualFunctionHelpView::kRightEdge);
    EXPECT_LT(help->frame().x(), 250);
    // wider than the line: cut to 304 points and starting at 8
    help->show("\xE2\x88\x91(", {100, 30});
    // For an entry this wide the left limit decides, wherever the caret is: starting at 8 with a
    // width of 304, the frame ends at 312.
    EXPECT_EQ(help->frame().x(), 8);
    EXPECT_EQ(help->frame().width(), 304);
    // never left of 8
    help->show("sin(", {2, 30});
    EXPECT_EQ(help->frame().x(), 8);
}

// Runs the help inside a real scientific page on a headless host. Each test starts with the tall
// page that SetUp opens; open() can be called again to swap it for a fresh one.
class FunctionHelpDisplayTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        open(true);
    }
    // Replaces the host and the whole view tree. The old views are released before their host, and
    // the screen metrics and the input mode are set before the new page is constructed, so that it
    // starts from them. The host options and the metrics must name the same scale and height.
    void open(bool tall) {
        led.reset();
        root.reset();
        host.reset();
        host::HeadlessOptions options;
        options.height = tall ? ui::ScreenHeight::Phone568 : ui::ScreenHeight::Phone480;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
        foundation::setScreenMetrics({2, 320, tall ? 568.0 : 480.0});
        SettingsDictionary->set(kSetting_InputMode, 0);
        forgetKeptLEDInput();  // each picture is of a fresh page
        root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, tall ? 260 : 200));
        root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
        led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, tall ? 190 : 134), kLEDScientific);
        root->addSubview(led);
        host->window().addSubview(root);
    }
    // Undoes SetUp in reverse: views first, then the host, then the screen metrics back to their
    // default value, so that later tests don't inherit this screen, and the base fixture last.
    void TearDown() override {
        led.reset();
        root.reset();
        host.reset();
        foundation::setScreenMetrics({});
        KeyboardTest::TearDown();
    }
    // Sends the codes in order; 0 to 9 are the digit keys. The main loop is drained and the host's
    // clock moved on half a second before returning, so the checks that follow see the settled
    // display.
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) led->InputCommand(c);
        drainMainLoop();
        host->advance(0.5);
    }
    // The pointer belongs to the current page and is dead once open() has replaced it, so ask for
    // it again instead of keeping it.
    UIVisualFunctionHelpView* help() { return led->expressionView()->functionHelpView(); }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<UILEDView> led;
};

TEST_F(FunctionHelpDisplayTest, FollowsTheCaretThroughACall) {
    ASSERT_NE(help(), nullptr);
    EXPECT_TRUE(help()->isHidden());
    // This one key enters the name together with its opening bracket, so the call is open and its
    // first parameter current before any digit is typed.
    keys({KeyNcr});
    EXPECT_FALSE(help()->isHidden());
    EXPECT_EQ(help()->m_sCurFuncDetail(), "ncr(n; k)");
    EXPECT_EQ(help()->m_iParameterInd(), 0);
    keys({5, KeySemicolon});
    EXPECT_EQ(help()->m_iParameterInd(), 1);
    // the pop-up hangs under the caret item, inside the line
    const ui::Rect f = help()->frame();
    EXPECT_GE(f.x(), 8);
    EXPECT_LE(f.maxX(), 304);
    EXPECT_GT(f.y(), 0);
    keys({2, KeyCloseParen});
    EXPECT_TRUE(help()->isHidden());
    // the caret moved back inside the call shows it again
    keys({KeyCaretLeft, KeyCaretLeft});
    EXPECT_FALSE(help()->isHidden());
    // Two steps left from the end pass the ")" and the 2. The text up to the caret is then
    // "ncr(5;", whose one semicolon gives parameter 1.
    EXPECT_EQ(help()->m_iParameterInd(), 1);
    // "=" closes it
    keys({KeyEquals});
    EXPECT_TRUE(help()->isHidden());
}

// The setting is tried at both moments: before a key is pressed, and while a call already stands
// open in the line.
TEST_F(FunctionHelpDisplayTest, TheSettingSwitchesItOff) {
    SettingsDictionary->set(kSetting_EnableVisualFunctionHelp, false);
    keys({KeySin});
    EXPECT_TRUE(help()->isHidden());
    SettingsDictionary->set(kSetting_EnableVisualFunctionHelp, true);
    // Writing the setting is followed by this call so that the open page takes it up. The help
    // then appears for the sin( already typed, with no further key.
    led->updateLEDSettingChanges();
    host->advance(0.5);
    EXPECT_FALSE(help()->isHidden());
    SettingsDictionary->set(kSetting_EnableVisualFunctionHelp, false);
    led->updateLEDSettingChanges();
    EXPECT_TRUE(help()->isHidden());
}

// The skin is chosen before open(), so each page is built under the skin it is pictured in. Tall
// pictures carry the plain name, such as function_help_Black, and short ones end in _480.
TEST_F(FunctionHelpDisplayTest, Pictures) {
    for (const char* skin : {"Default", "Black"}) {
        useSkin(skin);
        for (bool tall : {true, false}) {
            open(tall);
            keys({2, KeyPlus, KeyNcr, 1, 0, KeySemicolon});
            // Stops here if the help is missing, before a picture without it is compared.
            ASSERT_FALSE(help()->isHidden());
            testing_support::expectMatchesGolden(host->snapshot(*root), std::string("function_help_") + skin +
                                                                            (tall ? "" : "_480"));
        }
    }
}

// ---- binary strip ----

TEST(BinaryStrip, GroupsPaddingAndBitNumbers) {
    struct Case {
        const char* digits;
        int bits;
        std::vector<std::string> groups;  // from the right
    };
    // Digits are padded with zeros on the left to the width, then cut into fours from the right:
    // "101" at 8 bits becomes 00000101, giving 0101 and 0000. No more than eight groups are shown,
    // so at 64 bits only the lowest 32 appear, and the 40-digit row loses its top two groups.
    const std::vector<Case> cases = {
        {"101", 8, {"0101", "0000"}},
        {"1", 32, {"0001", "0000", "0000", "0000", "0000", "0000", "0000", "0000"}},
        {"1", 64, {"0001", "0000", "0000", "0000", "0000", "0000", "0000", "0000"}},
        {"1111000011110000111100001111000010101010", 64,
         {"1010", "1010", "0000", "1111", "0000", "1111", "0000", "1111"}},
        {"11", 16, {"0011", "0000", "0000", "0000"}},
        {"110011", 0, {"0011"}},  // not a multiple of 4: the leading digits go, the lowest stay
    };
    UILEDBinaryNumberView strip;
    EXPECT_EQ(strip.frame().size.width, 300);
    // Eight cells share the 300 points, 37.5 each. Cell 0 is the rightmost, like group 0, and the
    // index grows to the left.
    EXPECT_EQ(strip.cell(0).x(), 300 - 37.5);
    EXPECT_EQ(strip.cell(7).x(), 0);
    EXPECT_EQ(strip.cell(3).height(), 20);
    for (const Case& c : cases) {
        strip.updateBinaryNumber(c.digits, c.bits);
        // The count must match before the loop below, which indexes the expected groups by the
        // strip's own count.
        ASSERT_EQ(strip.groups(), static_cast<int>(c.groups.size())) << c.digits;
        for (int i = 0; i < strip.groups(); ++i) EXPECT_EQ(strip.group(i), c.groups[static_cast<size_t>(i)]) << c.digits;
        // The width is reported as it was given, even when it is 64 and half of the bits are not
        // shown, or 0.
        EXPECT_EQ(strip.bitWidth(), c.bits);
    }
    std::vector<std::string> numbers;
    for (int i = 0; i < 8; ++i) numbers.push_back(UILEDBinaryNumberView::bitNumberOfGroup(i));
    // Group 0 is labelled with its lowest bit, 0. Odd groups carry their highest bit, 4 * i + 3,
    // so group 3 gives 15; the other even groups have no label.
    EXPECT_EQ(numbers, (std::vector<std::string>{"0", "7", "", "15", "", "23", "", "31"}));
}

class BinaryStripPictureTest : public KeyboardTest {};

TEST_F(BinaryStripPictureTest, TheBaseConversionPageFeedsTheStripInStandardMode) {
    // The settings must be in place before the page is constructed, as the mode is checked
    // straight after.
    SettingsDictionary->set("Setting_InputModeBaseConversion", 1);
    SettingsDictionary->set(kSetting_Base, 148);
    SettingsDictionary->set(kSetting_BitWidth, 140);  // 8 bits
    auto led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kLEDBaseConversion);
    ASSERT_EQ(led->_curInputMode(), 1);
    auto strip = std::make_shared<UILEDBinaryNumberView>();
    led->toolbarView()->setBinaryStrip(strip);
    for (int k : {1, 3}) led->InputCommand(k);
    drainMainLoop();
    // Keys 1 and 3 make 13, binary 1101. The strip gets it padded to the 8 bits of the setting,
    // while the page's own value below stays without leading zeros.
    EXPECT_EQ(strip->digits(), "00001101");
    EXPECT_EQ(strip->bitWidth(), 8);
    EXPECT_EQ(led->binaryDigitsOfCurrentValue().value_or(""), "1101");
    // the scientific page has no strip to feed
    auto scientific = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kLEDScientific);
    auto other = std::make_shared<UILEDBinaryNumberView>();
    scientific->toolbarView()->setBinaryStrip(other);
    scientific->InputCommand(5);
    EXPECT_EQ(other->groups(), 0);
}

TEST_F(BinaryStripPictureTest, PictureAndSkinColours) {
    host::HeadlessOptions options;
    options.scale = 2;
    auto host = std::make_unique<host::HeadlessHost>(options);
    auto strip = std::make_shared<UILEDBinaryNumberView>();
    host->window().addSubview(strip);
    // These 28 digits are four short of the width, so the picture also covers a padded group of
    // zeros at the left.
    strip->updateBinaryNumber("1011001110001111000001011010", 32);
    testing_support::expectMatchesGolden(host->snapshot(*strip), "binary_strip_Default");
    useSkin("Black");
    // The digits haven't changed, so the strip is marked for redrawing by hand to pick up the new
    // skin.
    strip->setNeedsDisplay();
    testing_support::expectMatchesGolden(host->snapshot(*strip), "binary_strip_Black");

    // a new skin colour shows at the next redraw
    SkinDictionary->set(COLOR_TEXTKEY, foundation::Dictionary{{"LEDBinaryNumber_color_draw_binary",
                                                               foundation::Array{255, 0, 0}}});
    strip->setNeedsDisplay();
    const gfx::Image shot = host->snapshot(*strip);
    bool red = false;
    for (int y = 0; y < shot.pixelHeight() / 2 && !red; ++y)
        for (int x = 0; x < shot.pixelWidth() && !red; ++x) {
            // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in the lowest eight.
            // The limits leave room for blended edges: one nearly pure red pixel is enough.
            const uint32_t p = shot.pixel(x, y);
            red = ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60 && (p & 255) < 60;
        }
    EXPECT_TRUE(red);
    strip.reset();
    host.reset();
}

}  // namespace
