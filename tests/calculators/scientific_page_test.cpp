// The scientific and basic pages: which keyboard each shows, and where each
// key goes (the page itself, a function list, or the LED calculator).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculator_page_support.h"
#include "calculators/scientific_page.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard_info.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/strip_parts_cache.h"
#include "modules/module_controller.h"
#include "shell/settings_store.h"

using namespace KeyCode;

namespace {

// Stands where the pager holds a page: answers the menu action, as the pager
// does, and counts it.
class MenuCatcher : public ui::View {
public:
    using ui::View::View;
    bool handleAction(std::string_view action, ui::Control* sender) override {
        if (action == kPressMenuAction) {
            ++menuActions;
            return true;
        }
        return ui::View::handleAction(action, sender);
    }
    int menuActions = 0;
};

class ScientificPageTest : public CalculatorPageTest {
protected:
    // `askedAhead`: as the pager does with the page it opens on, asked to
    // begin ahead before its view is built.
    std::shared_ptr<ZRScientificController> makePage(bool basic, int inputMode, bool askedAhead = false) {
        SettingsDictionary->set(basic ? kSetting_InputModeBasic : kSetting_InputMode, inputMode);
        forgetKeptLEDInput();  // each page made here starts fresh
        auto page = std::make_shared<ZRScientificController>();
        page->setBasicMode(basic);
        if (askedAhead) {
            const std::size_t begun = StripPartsCache::shared().cutsBegunAhead();
            page->prepareAhead();
            EXPECT_GT(StripPartsCache::shared().cutsBegunAhead(), begun) << "asked ahead, the page cut nothing";
            EXPECT_FALSE(page->isViewLoaded());
        }
        // In a slot like the pager's, so pop-ups anchor beside the page.
        slot = std::make_shared<MenuCatcher>(ui::Rect(0, 20, 320, page->view()->frame().height()));
        host->window().addSubview(slot);
        slot->addSubview(page->view());
        settle(0.1);
        return page;
    }
    void dropPage() {
        if (slot) slot->removeFromSuperview();
        slot.reset();
    }
    void tapAll(ZRScientificController& page, std::initializer_list<int> codes) {
        for (int code : codes) tapKey(page.keyboard(), code);
    }
    // Whether the keyboard holds that record of the table: same strip, same
    // keys in the same order.
    static bool showsRecord(const ZRKeyboard& keyboard, int record) {
        const KeyboardInfo& shown = keyboard.keyboardInfo();
        const KeyboardInfo& wanted = KeyboardTable[record];
        if (std::string(shown.images.path) != wanted.images.path || shown.count != wanted.count) return false;
        for (int i = 0; i < wanted.count; ++i)
            if (shown.keys[i].normalCode != wanted.keys[i].normalCode || shown.keys[i].imageIdx != wanted.keys[i].imageIdx)
                return false;
        return true;
    }
    std::shared_ptr<MenuCatcher> slot;
};

TEST_F(ScientificPageTest, RecordFollowsPageModeKeyPageAndScreen) {
    struct Case {
        bool basic;
        int mode;
        bool tall;
        std::vector<int> keys;  // sent to the page after it is built
        int record;
    };
    const Case cases[] = {
        {false, 0, false, {}, 0},
        {false, 0, true, {}, 1},
        {false, 0, false, {KeyTrigPage}, 2},
        {false, 1, false, {}, 4},
        {false, 1, true, {KeyTrigPage}, 7},
        {false, 2, false, {}, 8},
        {false, 2, true, {KeyTrigPage}, 11},
        {false, 2, true, {KeyTrigPage, KeyArithmeticPage}, 9},
        {true, 0, false, {}, 25},
        {true, 1, false, {}, 27},
        {true, 2, true, {}, 30},
        // The key page means nothing to the basic keyboards.
        {true, 1, false, {KeyTrigPage}, 27},
        {true, 0, true, {KeyTrigPage}, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.basic ? "basic" : "scientific") << " mode " << c.mode
                                        << (c.tall ? " tall" : " short") << " keys " << c.keys.size());
        makeHost(c.tall);
        auto page = makePage(c.basic, c.mode);
        for (int code : c.keys) page->didPressKey(page->keyboard(), code);
        EXPECT_EQ(page->keyboardRecord(), c.record);
        EXPECT_TRUE(showsRecord(*page->keyboard(), c.record));
        EXPECT_EQ(page->ledView()->_curModule(), c.basic ? kModuleBasic : kModuleScientific);
        dropPage();
    }
}

// Each page, in each input mode its keyboard has a record for, begins
// cutting its keys' pictures ahead while it builds its display, or when the
// pager asks it ahead of its view; its first layout takes every cut it began
// (none is cut twice or left running) and shows the keys of its record.
TEST_F(ScientificPageTest, APageCutsItsKeysAheadAndItsLayoutTakesEveryCut) {
    for (bool askedAhead : {false, true})
        for (bool basic : {false, true})
            for (int mode = 0; mode <= 2; ++mode) {
                SCOPED_TRACE(testing::Message() << (basic ? "basic" : "scientific") << " mode " << mode
                                                << (askedAhead ? " asked ahead" : ""));
                StripPartsCache::shared().clear();
                const std::size_t begun = StripPartsCache::shared().cutsBegunAhead();
                auto page = makePage(basic, mode, askedAhead);
                EXPECT_GT(StripPartsCache::shared().cutsBegunAhead(), begun) << "the page cut nothing ahead";
                EXPECT_EQ(StripPartsCache::shared().cutsUnderWay(), 0u) << "a cut begun ahead was not taken";
                EXPECT_GT(StripPartsCache::shared().bytes(), 0u);
                EXPECT_TRUE(showsRecord(*page->keyboard(), page->keyboardRecord()));
                dropPage();
            }
}

TEST_F(ScientificPageTest, UnknownInputModeKeepsTheKeysButLaysThemOutAgain) {
    auto page = makePage(false, 1);
    page->didPressKey(page->keyboard(), KeyTrigPage);
    ASSERT_EQ(page->keyboardRecord(), 6);
    SettingsDictionary->set(kSetting_InputMode, 3);
    // A key moved out of place comes back with the new layout.
    ui::View* key = page->keyboard()->keyViewHasKeyCode(KeySin).front();
    const ui::Rect laidOut = key->frame();
    key->setFrame(ui::Rect(0, 0, 1, 1));
    page->refreshKeyboard();
    EXPECT_EQ(page->keyboardRecord(), 6);
    EXPECT_TRUE(showsRecord(*page->keyboard(), 6));
    EXPECT_EQ(page->keyboard()->keyViewHasKeyCode(KeySin).front()->frame(), laidOut);
}

TEST_F(ScientificPageTest, MenuKeyGoesUpToThePagerAndNeverToTheCalculator) {
    auto page = makePage(true, 0);
    tapAll(*page, {7, KeyMenu});
    EXPECT_EQ(slot->menuActions, 1);
    EXPECT_EQ(page->ledView()->getCurExpressionString(), "7");
}

TEST_F(ScientificPageTest, OtherKeysReachTheCalculatorUnchanged) {
    auto page = makePage(true, 0);
    tapAll(*page, {2, KeyPlus, 3, KeyEquals});
    EXPECT_EQ(page->ledView()->expressionView()->resultText(), "= 5");

    // The same codes through the page and straight into a calculator of its
    // own give the same expression and result.
    const std::vector<int> codes = {KeyClear, KeyOpenParen, 1, KeyPoint, 5, KeyCloseParen, KeySquare, KeyMinus,
                                    KeyAnswer, KeyMultiply, 4, KeyPercent, KeyDelete, KeyEquals};
    // The page has written what it shows by now: the reference starts empty.
    forgetKeptLEDInput();
    UILEDView reference(ui::Rect(0, 0, 320, 134), kModuleBasic);
    for (int code : {2, KeyPlus, 3, KeyEquals}) reference.InputCommand(code);
    for (int code : codes) {
        page->didPressKey(page->keyboard(), code);
        reference.InputCommand(code);
        EXPECT_EQ(page->ledView()->getCurExpressionString(), reference.getCurExpressionString()) << "code " << code;
    }
    EXPECT_EQ(page->ledView()->expressionView()->resultText(), reference.expressionView()->resultText());
}

TEST_F(ScientificPageTest, FunctionListFollowsTheInputModeOnEachPress) {
    auto page = makePage(false, 0);
    tapKey(page->keyboard(), KeyFunctionList);
    ZRListController* first = page->functionList();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texts().size(), 12u);
    EXPECT_EQ(first->texts()[2], "Evaluation");
    EXPECT_EQ(first->texts()[6], "Fibonacci");
    ASSERT_TRUE(first->popoverController()->isPopoverVisible());
    // Twelve rows of 38 points want 460; the screen leaves the pop-up less,
    // and it ends after its last whole row (the list scrolls to the rest).
    const ui::Size shown = first->popoverController()->popoverContentSize();
    EXPECT_EQ(shown.width, 250);
    EXPECT_LE(shown.height, 460);
    EXPECT_GE(shown.height, 38 * 10);
    EXPECT_EQ(std::fmod(shown.height, 38), 0) << shown.height;
    expectPopoverAtKey(*first->popoverController(), *page->keyboard(), KeyFunctionList);
    first->popoverController()->dismissPopoverAnimated(false);

    // RPN, picked while the page stays: the next press lists 5 functions.
    page->ledView()->changeToInputMode(2);
    page->refreshKeyboard();
    ASSERT_EQ(page->keyboardRecord(), 8);
    tapKey(page->keyboard(), KeyFunctionList);
    ZRListController* rpn = page->functionList();
    ASSERT_NE(rpn, nullptr);
    EXPECT_EQ(rpn->texts(), (std::vector<std::string>{"GCD  - (a,b)", "LCM \u2013 [a,b]", "ABS - |x|", "ncr", "npr"}));
    EXPECT_EQ(rpn->popoverController()->popoverContentSize(), ui::Size(250, 190));

    // A chosen row is its key: "ABS" on the entered number.
    tapAll(*page, {KeyRpnEnter, KeyMinus});  // 0 - 0 keeps a value to work on
    page->didPressKey(page->keyboard(), 9);
    page->didPressKey(page->keyboard(), KeyNegative);
    rpn->selectRow(2);
    settle();
    EXPECT_FALSE(rpn->popoverController()->isPopoverVisible());
    EXPECT_EQ(page->ledView()->rpnView()->rows().back(), "9");
}

TEST_F(ScientificPageTest, StackListIsMadeOnceAndItsRowsAreStackKeys) {
    auto page = makePage(false, 2);
    for (int code : {3, KeyRpnEnter, 5}) page->didPressKey(page->keyboard(), code);
    tapKey(page->keyboard(), KeyRpnList);
    ZRListController* list = page->functionListRPN();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->texts(), (std::vector<std::string>{"Drop", "Swap", "Roll", "Over", "Pick", "Last", "Keep", "Depth"}));
    EXPECT_EQ(list->popoverController()->popoverContentSize(), ui::Size(250, 8 * 38));  // eight whole rows
    expectPopoverAtKey(*list->popoverController(), *page->keyboard(), KeyRpnList);
    list->selectRow(1);  // Swap
    settle();
    const auto& rows = page->ledView()->rpnView()->rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back(), "3");
    EXPECT_EQ(rows[rows.size() - 2], "5");
    tapKey(page->keyboard(), KeyRpnList);
    EXPECT_EQ(page->functionListRPN(), list);
    EXPECT_TRUE(list->popoverController()->isPopoverVisible());
}

TEST_F(ScientificPageTest, Snapshots) {
    for (bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "568" : "480");
        makeHost(tall);
        const std::string suffix = tall ? "568.png" : "480.png";
        auto sci = makePage(false, 0);
        tapAll(*sci, {KeyTrigPage, KeySin, 3, 0, KeyCloseParen, KeyPlus, 2, KeyEquals});
        EXPECT_EQ(sci->ledView()->expressionView()->resultText(), "= 2.5");
        settle();
        writeSnapshot("scientific_trig_page_" + suffix);
        tapKey(sci->keyboard(), KeyArithmeticPage);
        settle();
        writeSnapshot("scientific_" + suffix);
        tapKey(sci->keyboard(), KeyFunctionList);
        settle();
        writeSnapshot("scientific_function_list_" + suffix);
        sci->functionList()->popoverController()->dismissPopoverAnimated(false);
        dropPage();

        auto basic = makePage(true, 1);
        tapAll(*basic, {1, 2, KeyMultiply, 3, KeyEquals});
        EXPECT_EQ(basic->ledView()->standardView()->numberText(), "36");
        settle();
        writeSnapshot("basic_standard_" + suffix);
        dropPage();
    }
}

}  // namespace
