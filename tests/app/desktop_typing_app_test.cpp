// The computer's keyboard on the pages, as a desktop user types: the page on
// screen takes the keys from launch on, every page with a number pad takes
// its pad's keys, and nothing reaches a page that something covers (Escape
// closes what is in front instead). Expected results are worked by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app_test_support.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/settings_store.h"
#include "ui/pasteboard.h"
#include "ui/popover_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace {

class DesktopTypingAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
    }
    void typeLine(const std::string& text) {
        host->typeText(text);
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
    }
    // The answer the display shows: the result line of an expression display
    // without its "= ", else the number of the standard display.
    static std::string result(UILEDView* led) {
        if (!led) return "(no display)";
        if (led->expressionView()) {
            const std::string shown = led->expressionView()->resultText();
            return shown.rfind("= ", 0) == 0 ? shown.substr(2) : shown;
        }
        if (led->standardView()) return led->standardView()->numberText();
        return "(no display)";
    }
};

}  // namespace

TEST_F(DesktopTypingAppTest, ThePageShownAtLaunchTakesTypedKeys) {
    // With the start-up reminder answered, and with it still waiting.
    for (bool dismissReminder : {true, false}) {
        SCOPED_TRACE(dismissReminder ? "reminder answered" : "reminder waiting");
        TearDown();
        SetUp();
        writeAllModulesOn();
        launch({}, dismissReminder);
        ASSERT_EQ(CurrentModuleId, kModuleBasic);
        typeLine("7*6");
        EXPECT_EQ(result(pager().basicController()->ledView()), "42");
    }
}

TEST_F(DesktopTypingAppTest, APageReachedBySwipeTakesTypedKeys) {
    launch();  // the first start's pages: Basic, and Scientific next
    swipe(true);
    settle();
    ASSERT_EQ(CurrentModuleId, kModuleScientific);
    typeLine("2+3*4");
    EXPECT_EQ(result(pager().scientificController()->ledView()), "14");
    swipe(false);
    settle();
    ASSERT_EQ(CurrentModuleId, kModuleBasic);
    typeLine("9-4");
    EXPECT_EQ(result(pager().basicController()->ledView()), "5");
}

TEST_F(DesktopTypingAppTest, EveryPageWithAPadTakesItsKeys) {
    writeAllModulesOn();
    launch();
    struct Case {
        int module;
        std::function<UILEDView*(ZorvexMainViewController&)> display;
    };
    const Case cases[] = {
        {kModuleBaseConversion, [](auto& p) { return p.baseConversionController()->ledView(); }},
        {kModuleFinance, [](auto& p) { return p.financeController()->ledView(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("module " + std::to_string(c.module));
        pager().displayModule(c.module);
        settle();
        typeLine("12+3");
        EXPECT_EQ(result(c.display(pager())), "15");
    }

    // The tip page: 100 at 15 % for 3 people; Escape is the pad's clear.
    pager().displayModule(kModuleTip);
    settle();
    ZRTipCalcView& tip = *pager().tipCalcController()->tipView();
    tip.picker()->selectRow(15, 0, false);
    tip.didSelectRow(*tip.picker(), 15, 0);
    tip.picker()->selectRow(2, 1, false);
    tip.didSelectRow(*tip.picker(), 2, 1);
    host->typeText("100");
    EXPECT_EQ(tip.totalLabel()->text(), "115.00");
    EXPECT_EQ(tip.totalPerPersonLabel()->text(), "38.33");
    host->pressKey(ui::Key::Escape);
    EXPECT_EQ(tip.totalLabel()->text(), "0.00");
}

TEST_F(DesktopTypingAppTest, KeysGoToWhatIsInFrontAndEscapeClosesIt) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    ZRScientificController& sci = *pager().scientificController();
    UILEDView* led = sci.ledView();
    ASSERT_NE(led, nullptr);
    struct Cover {
        const char* name;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    UILEDToolbarView* strip = led->toolbarView();
    const Cover covers[] = {
        {"input-mode list", [&] { strip->openList(0); },
         [&] { return strip->popover() && strip->popover()->isPopoverVisible(); }},
        {"history screen", [&] { host->tap(strip->getButtonWithTag(kToolbarHistory)); },
         [&] { return pager().modalViewController() != nullptr; }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        host->pressKey(ui::Key::Escape);  // a clear calculator
        host->typeText("5");
        cover.open();
        host->advance(0.6);
        ASSERT_TRUE(cover.isOpen());
        // Digits and Backspace go nowhere; Escape closes the cover only.
        host->typeText("9");
        host->pressKey(ui::Key::Backspace);
        host->pressKey(ui::Key::Escape);
        host->advance(0.6);
        EXPECT_FALSE(cover.isOpen());
        typeLine("+1");
        EXPECT_EQ(result(led), "6");
    }
}

TEST_F(DesktopTypingAppTest, TypedFunctionNamesEnterTheFunction) {
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    UILEDView* led = pager().scientificController()->ledView();
    ASSERT_NE(led->expressionView(), nullptr);
    // The page counts angles in degrees at first: sin 30° = 1/2, and the
    // square root of 2 * 8 = 4.
    const std::pair<const char*, const char*> cases[] = {{"sin(30)", "0.5"}, {"sqrt(2*8)", "4"}, {"2*pi/pi", "2"}};
    for (const auto& [typed, shown] : cases) {
        host->pressKey(ui::Key::Escape);
        typeLine(typed);
        EXPECT_EQ(result(led), shown) << typed;
    }
}

TEST_F(DesktopTypingAppTest, CtrlCCopiesAResultThatCtrlVPastesIntoAnotherPage) {
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    typeLine("2+3*4");
    host->pressKey(ui::Key::Copy, ui::kModControl);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "14");

    pager().displayModule(kModuleBasic);
    settle();
    host->pressKey(ui::Key::Escape);
    host->pressKey(ui::Key::Paste, ui::kModControl);
    host->advance(0.1);
    EXPECT_EQ(result(pager().basicController()->ledView()), "14");

    // What people copy: blanks around it and the output mode's separators.
    pager().displayModule(kModuleScientific);
    settle();
    host->pressKey(ui::Key::Escape);
    ui::Pasteboard::general().setString(" 1,234.5\n");
    host->pressKey(ui::Key::Paste, ui::kModControl);
    typeLine("*2");
    EXPECT_EQ(result(pager().scientificController()->ledView()), "2,469");
}

TEST_F(DesktopTypingAppTest, TheUnitConvertersPadTakesTypedKeysAndRefusesAPasteThatIsNoNumber) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleUnitConverter);
    settle();
    ZRUnitConverterController* converter = pager().unitConverterController();
    ASSERT_NE(converter, nullptr);
    for (std::size_t row = 0; row < converter->tableDataArray().size(); ++row)
        if (converter->tableDataArray().at(row).asDictionary()->getString("name") == "Length")
            converter->chooseRow(static_cast<int>(row));
    host->finishAnimations();
    settle();
    // The first converter opens the favourites picker over the page: two
    // units picked, then Escape closes it, as its Done does.
    UnitConverterView* view = converter->converterView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->addFavoritesView(), nullptr);
    view->addFavoritesView()->touchRow(0);
    view->addFavoritesView()->touchRow(1);
    host->typeText("9");  // the picker is in front: the pad hears nothing
    host->pressKey(ui::Key::Escape);
    settle();
    EXPECT_TRUE(!view->addFavoritesView() || !view->addFavoritesView()->window());
    view->selectRow(0);  // the row a tap picks for typing
    ASSERT_TRUE(view->selectedUnit());
    host->typeText("12");
    host->advance(0.2);
    EXPECT_EQ(view->selectedUnit()->resultvalue, "12");
    // Not a number: refused, the value stays.
    ui::Pasteboard::general().setString("hello world");
    host->pressKey(ui::Key::Paste, ui::kModControl);
    EXPECT_EQ(view->selectedUnit()->resultvalue, "12");
    ui::Pasteboard::general().setString(" 1,234.5\n");
    host->pressKey(ui::Key::Paste, ui::kModControl);
    EXPECT_EQ(view->selectedUnit()->resultvalue, "1,234.5");
}

TEST_F(DesktopTypingAppTest, ASpaceSeparatesTheEquationSolversCoefficients) {
    writeAllModulesOn();
    launch();
    pager().displayModule(kModuleEquationSolver);
    settle();
    ZREquationSolverController* solver = pager().equationSolverController();
    ASSERT_NE(solver, nullptr);
    host->typeText("1 -3 2");
    host->advance(0.2);
    ASSERT_NE(solver->editor(), nullptr);
    std::string shown = solver->editor()->GetRawInputString();
    for (size_t p = shown.find("\u2212"); p != std::string::npos; p = shown.find("\u2212")) shown.replace(p, 3, "-");
    EXPECT_EQ(shown, "1 -3 2");
}
