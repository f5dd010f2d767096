// The displays on their own: font steps and line breaks of the expression,
// the caret index that skips group separators, the standard line's fonts and
// bracket label, the RPN rows, and the tap-and-hold on a line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/image.h"
#include "foundation/notification_center.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "graphics/text_metrics.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_number_fit.h"
#include "keyboard/led/led_texts.h"
#include "keyboard/led/led_view.h"
#include "keyboard_test_support.h"
#include "shell/number_text.h"
#include "shell/settings_store.h"
#include "ui/scroll_view.h"

namespace {

class LEDDisplayTest : public KeyboardTest {
protected:
    void TearDown() override {
        foundation::setScreenMetrics({});
        KeyboardTest::TearDown();
    }
};

std::vector<std::string> digits(int n) {
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) items.push_back(std::string(1, char('0' + i % 10)));
    return items;
}

}  // namespace

TEST_F(LEDDisplayTest, TheExpressionTakesTheLargestFontThatHoldsItOnOneLine) {
    for (bool tall : {false, true}) {
        foundation::setScreenMetrics({2, 320, tall ? 568.0 : 480.0});
        UILEDExpressionView view(ui::Rect(0, 0, 320, tall ? 159 : 103));
        view.updateAlign(0);
        view.updateExpression(digits(7));
        EXPECT_EQ(view.lines().size(), 1u);
        EXPECT_EQ(view.currentFont().size, tall ? 35 : 30);
        // Longer: a smaller font first, then two lines in the smallest.
        view.updateExpression(digits(19));
        EXPECT_EQ(view.lines().size(), 1u);
        EXPECT_LT(view.currentFont().size, tall ? 35 : 30);
        view.updateExpression(digits(40));
        EXPECT_EQ(view.lines().size(), 2u);
        EXPECT_EQ(view.currentFont().size, tall ? 25 : 20);
        // Three lines: two show, the result row stays a third of the height.
        view.updateExpression(digits(90));
        EXPECT_GE(view.lines().size(), 3u);
        EXPECT_EQ(view.rowHeight(), std::floor((tall ? 159 : 103) / 3.0));
    }
}

TEST_F(LEDDisplayTest, FlushRightLinesKeepTheRemainderOnTheFirstLine) {
    UILEDExpressionView view(ui::Rect(0, 0, 320, 103));
    view.updateAlign(1);
    view.updateExpression(digits(40));
    ASSERT_EQ(view.lines().size(), 2u);
    EXPECT_LT(view.lines()[0].size(), view.lines()[1].size());
    EXPECT_EQ(view.lines()[1].back(), " ");  // the caret slot ends the last line
}

TEST_F(LEDDisplayTest, TheCaretIndexSkipsGroupSeparators) {
    SettingsDictionary->set(kSetting_OutputMode, 1);
    UILEDExpressionView view(ui::Rect(0, 0, 320, 103));
    view.updateAlign(0);
    view.updateExpression({"1", ",", "2", "3", "4", "+", "5"});
    view.lineTouched(0, 2);  // the "2" after the separator
    EXPECT_EQ(view.getIndexCaret(), 1);
    view.lineTouched(0, 7);  // the caret slot
    EXPECT_EQ(view.getIndexCaret(), 6);
}

TEST_F(LEDDisplayTest, ResultsAndMessagesReadDifferently) {
    UILEDExpressionView view(ui::Rect(0, 0, 320, 103));
    view.updateResult("-2.5");
    EXPECT_EQ(view.resultText(), "= -2.5");
    EXPECT_FALSE(view.resultIsMessage());
    view.updateResult("i");
    EXPECT_EQ(view.resultText(), "= i");
    view.updateResult("Syntax error");
    EXPECT_EQ(view.resultText(), "Syntax error");
    EXPECT_TRUE(view.resultIsMessage());
    view.updateResult("");
    EXPECT_EQ(view.resultText(), "");
}

TEST_F(LEDDisplayTest, TheStandardLineShrinksAndShowsOpenBrackets) {
    UILEDStandardView view(ui::Rect(0, 0, 320, 103));
    view.updateExpression(SplitCharacters("1234567"));
    EXPECT_EQ(view.currentFont().size, 30);
    // Never below the readable size: what does not fit one line (a 64-bit
    // word's binary digits) wraps onto lines of whole nibbles.
    view.updateExpression(digits(60));
    EXPECT_GE(view.currentFont().size, 18);
    view.updateNumParenthesesLeft(2);
    EXPECT_EQ(view.parenthesesText(), "(=2");
    view.updateNumParenthesesLeft(0);
    EXPECT_EQ(view.parenthesesText(), "");
}

TEST_F(LEDDisplayTest, AnEmptyStackShowsThreeNumberedRows) {
    ZorvexCore core;
    core.ClearError();
    UILEDRPNView view(ui::Rect(0, 0, 320, 103));
    view.setCalcCore(&core);
    view.updateRPNStack(true);
    EXPECT_EQ(view.rows(), (std::vector<std::string>{"", "", ""}));
    view.updateRPNInput("12345", false);
    EXPECT_EQ(view.getTopStack(), "12,345");
}

TEST_F(LEDDisplayTest, AHoldPostsOnceAndAFivePointMoveCancelsIt) {
    host::HeadlessHost host(host::HeadlessOptions{ui::ScreenHeight::Phone480, ui::InterfaceOrientation::Portrait, 1, true});
    auto view = std::make_shared<UILEDStandardView>(ui::Rect(0, 0, 320, 103));
    host.window().addSubview(view);
    int posts = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyTapAndHoldLED, [&](const foundation::Notification&) { ++posts; });
    host.touchDown({100, 30});
    host.touchMove({104, 34});
    host.advance(0.5);
    EXPECT_EQ(posts, 1);
    host.touchUp({104, 34});
    host.touchDown({100, 30});
    host.touchMove({105, 30});
    host.advance(0.5);
    host.touchUp({105, 30});
    EXPECT_EQ(posts, 1);
    host.touchDown({100, 30});
    host.advance(0.2);
    host.touchUp({100, 30});
    host.advance(0.5);
    EXPECT_EQ(posts, 1);
    // The operator line under the number takes no hold.
    host.touchDown({100, 90});
    host.advance(0.5);
    host.touchUp({100, 90});
    EXPECT_EQ(posts, 1);
}

// Long expressions scroll in whole rows by wheel and finger, and every
// layout brings the caret's line into sight.
class LEDExpressionScrollTest : public LEDDisplayTest {
protected:
    void SetUp() override {
        LEDDisplayTest::SetUp();
        host = std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{ui::ScreenHeight::Phone480, ui::InterfaceOrientation::Portrait, 1, true});
        view = std::make_shared<UILEDExpressionView>(ui::Rect(0, 0, 320, 103));
        view->updateAlign(0);
        host->window().addSubview(view);
    }
    void TearDown() override {
        view->removeFromSuperview();
        view.reset();
        host.reset();
        LEDDisplayTest::TearDown();
    }
    void layout(int items, int caret) {
        view->setIndexCaret(caret);
        view->updateExpression(digits(items));
        host->advance(0.5);
    }
    // The content rests on a whole row.
    bool onWholeRow() const {
        const double y = view->tableViewLines()->contentOffset().y;
        return std::fmod(y, view->rowHeight()) == 0;
    }
    bool wheel(double dy) {
        const bool taken = host->window().sendScrollWheel({160, 20}, {0, dy});
        host->advance(1);
        return taken;
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<UILEDExpressionView> view;
};

TEST_F(LEDExpressionScrollTest, TheCaretsLineComesIntoSight) {
    layout(110, 110);
    const int n = static_cast<int>(view->lines().size());
    ASSERT_GE(n, 4);
    EXPECT_EQ(view->firstVisibleLine(), n - 2);  // the caret at the end: the last line at the bottom
    layout(110, 0);
    EXPECT_EQ(view->firstVisibleLine(), 0);  // the caret at the start: its line at the top
    layout(110, static_cast<int>(view->lines()[0].size()) + 1);
    EXPECT_EQ(view->lineIndexHasCarret(), 1);
    EXPECT_EQ(view->firstVisibleLine(), 1);
    EXPECT_TRUE(onWholeRow());
}

TEST_F(LEDExpressionScrollTest, TheWheelMovesWholeRows) {
    layout(110, 110);
    const int n = static_cast<int>(view->lines().size());
    for (int step = 1; step <= 2; ++step) {
        EXPECT_TRUE(wheel(-ui::ScrollView::kWheelStep));
        EXPECT_EQ(view->firstVisibleLine(), n - 2 - step);
        EXPECT_TRUE(onWholeRow());
    }
    EXPECT_TRUE(wheel(ui::ScrollView::kWheelStep));
    EXPECT_EQ(view->firstVisibleLine(), n - 3);
    EXPECT_TRUE(onWholeRow());
    // Two lines fit: nothing to scroll.
    layout(40, 40);
    ASSERT_EQ(view->lines().size(), 2u);
    EXPECT_FALSE(wheel(-ui::ScrollView::kWheelStep));
    EXPECT_EQ(view->firstVisibleLine(), 0);
}

TEST_F(LEDExpressionScrollTest, AFingerDragsTheLinesAndCancelsTheHold) {
    int posts = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        this, kNotifyTapAndHoldLED, [&](const foundation::Notification&) { ++posts; });
    layout(110, 110);
    const int n = static_cast<int>(view->lines().size());
    const double row = view->rowHeight();
    host->drag({160, 5}, {160, 5 + 1.3 * row}, 0.6, 12);
    host->advance(2);
    const int top = view->firstVisibleLine();
    EXPECT_LT(top, n - 2);
    EXPECT_TRUE(onWholeRow());
    EXPECT_EQ(posts, 0);
    // A tap on a line after scrolling puts the caret on that line.
    host->tap({8, row / 2});
    EXPECT_EQ(view->lineIndexHasCarret(), top);
    EXPECT_EQ(view->carretIndexInLine(), 0);
    host->advance(1);
    EXPECT_EQ(posts, 0);
    // A finger held still on a line still asks for the menu.
    host->touchDown({100, row / 2});
    host->advance(0.5);
    host->touchUp({100, row / 2});
    EXPECT_EQ(posts, 1);
}

// Each RPN row holds its own labels: a hold on either asks for the menu,
// a hold beside them does not, and deeper entries scroll into sight.
class LEDRPNRowsTest : public LEDDisplayTest {
protected:
    void SetUp() override {
        LEDDisplayTest::SetUp();
        host = std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{ui::ScreenHeight::Phone480, ui::InterfaceOrientation::Portrait, 1, true});
        SettingsDictionary->set(kSetting_InputMode, 2);
        led = std::make_shared<UILEDView>(ui::Rect(0, 0, 320, 134), kLEDScientific);
        host->window().addSubview(led);
        CurrentModuleId = kLEDScientific;
        token = foundation::NotificationCenter::defaultCenter().addObserver(
            this, kNotifyTapAndHoldLED, [this](const foundation::Notification& n) {
                ++posts;
                module = static_cast<int>(n.userInfo.getInt("ModuleId", -1));
            });
    }
    void TearDown() override {
        led->removeFromSuperview();
        led.reset();
        host.reset();
        LEDDisplayTest::TearDown();
    }
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) led->InputCommand(c);
        drainMainLoop();
        host->advance(0.5);
    }
    ui::TableView& table() { return *led->rpnView()->tableViewRpnMode(); }
    // A point of a row's label (tag 1011 index, 1012 value) in the window.
    ui::Point inLabel(int row, int tag) {
        ui::TableViewCell* cell = table().cellForRowAtIndexPath({0, row});
        EXPECT_NE(cell, nullptr);
        ui::View* label = cell ? cell->viewWithTag(tag) : nullptr;
        EXPECT_NE(label, nullptr);
        return label ? label->convertPoint({10, label->bounds().height() / 2}, nullptr) : ui::Point{};
    }
    int hold(ui::Point p, ui::Point moveTo) {
        const int before = posts;
        host->touchDown(p);
        host->touchMove(moveTo);
        host->advance(0.5);
        host->touchUp(moveTo);
        // A tap beside it closes the menu the hold opened.
        host->tap({160, 400});
        host->advance(0.5);
        return posts - before;
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<UILEDView> led;
    foundation::ObserverToken token;
    int posts = 0;
    int module = -1;
};

TEST_F(LEDRPNRowsTest, AHoldOnARowLabelAsksForTheMenu) {
    keys({3, KeyCode::KeyRpnEnter, 5});
    struct Case {
        const char* name;
        int row, tag;
        ui::Point offset;  // where the finger moves while held
        int posts;
    } cases[] = {
        {"value label, still", 2, 1012, {0, 0}, 1},
        {"index label, still", 0, 1011, {0, 0}, 1},
        {"four points move", 1, 1012, {4, -4}, 1},
        {"five points move", 1, 1012, {5, 0}, 0},
    };
    for (const auto& c : cases) {
        const ui::Point p = inLabel(c.row, c.tag);
        EXPECT_EQ(hold(p, {p.x + c.offset.x, p.y + c.offset.y}), c.posts) << c.name;
    }
    EXPECT_EQ(module, kLEDScientific);
    // Beside the labels (the gap between them, right of the value) no row is held.
    const ui::Point row = inLabel(2, 1012);
    EXPECT_EQ(hold({38.5, row.y}, {38.5, row.y}), 0);
    EXPECT_EQ(hold({312, row.y}, {312, row.y}), 0);
}

TEST_F(LEDRPNRowsTest, DeeperEntriesScrollIntoSight) {
    const auto label = [&](int r) {
        auto* cell = table().cellForRowAtIndexPath({0, r});
        auto* l = cell ? dynamic_cast<ui::Label*>(cell->viewWithTag(1011)) : nullptr;
        return l ? l->text() : std::string("-");
    };
    // An empty stack: three rows numbered from the top down to 1.
    EXPECT_EQ(label(0) + label(1) + label(2), "321");
    keys({1, KeyCode::KeyRpnEnter, 2, KeyCode::KeyRpnEnter, 3, KeyCode::KeyRpnEnter, 4, KeyCode::KeyRpnEnter, 5,
          KeyCode::KeyRpnEnter, 6});
    ASSERT_EQ(led->rpnView()->getCountStack(), 6);
    EXPECT_EQ(table().indexPathsForVisibleRows().back().row, 5);  // the typed number, row 1, at the bottom
    EXPECT_EQ(label(5), "1");
    EXPECT_EQ(label(0), "-");  // the bottom entry is out of sight
    const ui::Point p = inLabel(4, 1012);
    host->drag(p, {p.x, p.y + 100}, 0.5, 10);
    host->advance(2);
    EXPECT_EQ(table().indexPathsForVisibleRows().front().row, 0);
    EXPECT_EQ(label(0), "6");
    EXPECT_EQ(posts, 0);  // the drag took the touch from the label
}

// A result is cut to the readable size as a measurement of every try finds
// (the model below measures each, as the page's line takes them): a text
// short enough to fit whatever its characters, which the fit takes without
// measuring, comes out the same. Results of many sizes and exponents, in the
// four number formats, at the widths of the lines that fit them and narrower.
TEST_F(LEDDisplayTest, AResultIsCutAsMeasuringEveryTryCutsIt) {
    const auto measured = [](const std::string& text) {
        return gfx::defaultTextMetrics().measureLine(text, LEDFont(kLEDReadableFontSize)).width;
    };
    const auto model = [&](const std::string& text, int maxDigits, double width, const auto& show) {
        std::string shown = show(stringByStandardizingZorvexResultToFitLength(text, maxDigits));
        for (int digits = maxDigits - 1; digits >= 1 && measured(shown) > width; --digits)
            shown = show(stringByStandardizingZorvexResultToFitLength(text, digits));
        return shown;
    };
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> digitCount(1, 22), exponent(-40, 40), digit(0, 9), coin(0, 1);
    const double widths[] = {20, 60, 120, 240, UILEDStandardView::kNumberWidth, UILEDExpressionView::kResultWidth};
    int cases = 0, shortOnes = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = coin(random) ? "-" : "";
        const int n = digitCount(random);
        for (int i = 0; i < n; ++i) {
            text += char('0' + (i == 0 ? 1 + digit(random) % 9 : digit(random)));
            if (i == 0 && n > 1) text += '.';
        }
        if (coin(random)) text += "E" + std::to_string(exponent(random));
        for (int mode : {0, 1, 2, 3}) {
            const auto show = [mode](const std::string& t) { return stringByAddingSeperator(t, mode, 148); };
            for (double width : widths) {
                SCOPED_TRACE(text + " mode " + std::to_string(mode) + " width " + std::to_string(width));
                const std::string expected = model(text, 20, width, show);
                EXPECT_EQ(LEDFitResultText(text, 20, width, show), expected);
                if (gfx::utf8Length(expected) * 1.5 * kLEDReadableFontSize <= width) ++shortOnes;
                ++cases;
            }
        }
    }
    EXPECT_GT(shortOnes, cases / 10);  // the unmeasured way was taken often
}
