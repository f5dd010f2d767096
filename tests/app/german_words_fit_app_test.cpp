// German words that stayed English or ran to the edges of what holds them:
// the finance forms' calculate and clear keys, the statistics data
// editor's separator key and the count-down's short form. German is chosen
// before the start; each screen is opened as a finger opens it and read
// from the window's pixels: a word's white ink keeps clear of the edges of
// its key (whose plate is drawn 2 to 3 points inside it) and of the screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app_test_support.h"
#include "button_ink.h"
#include "calculators/statistic_data_editor.h"
#include "datecalc/counter_engine_view.h"
#include "datecalc/counter_page.h"
#include "datecalc/date_calculator_controller.h"
#include "finance/finance_controller.h"
#include "finance/finance_form.h"
#include "finance/loan_mort_forms.h"
#include "finance/tvm_view.h"
#include "keyboard/key_codes.h"
#include "keyboard/zr_keyboard.h"
#include "ui/accessibility_name.h"
#include "ui/label.h"

namespace {

// Points a word's ink keeps from each side of its key: 2 of the plate's
// own ground beyond its border.
constexpr double kKeyRoom = 5;
// Points a line keeps from each side of the screen.
constexpr double kScreenRoom = 4;

class GermanWordsFitAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeAllModulesOn();
        chooseLanguageBeforeLaunch("German");
        launch();
    }
    // The white ink within the window rectangle `r`, from a picture of the
    // window as it shows now; a failure when there is none.
    std::optional<button_ink::Columns> inkIn(const ui::Rect& r) {
        host->window().renderFrame();
        const auto ink = button_ink::whiteInkIn(host->snapshot(), r, scale);
        EXPECT_TRUE(ink.has_value()) << "no white ink in the rectangle at " << r.x() << "," << r.y();
        return ink;
    }
    // The word on the key of `code` keeps its room from the key's sides.
    void expectInkOnItsKey(ZRKeyboard& keyboard, int code, const std::string& what) {
        SCOPED_TRACE(what);
        const std::vector<ui::View*> keys = keyboard.keyViewHasKeyCode(code);
        ASSERT_FALSE(keys.empty());
        const ui::Rect key = keys.front()->convertRect(keys.front()->bounds(), nullptr);
        const auto ink = inkIn(key);
        if (!ink) return;
        EXPECT_GE(ink->left, key.x() + kKeyRoom) << "the word runs to the key's left edge";
        EXPECT_LE(ink->right, key.maxX() - kKeyRoom) << "the word runs to the key's right edge";
    }
};

// The names of the keys a pad shows.
std::set<std::string> KeyNames(ZRKeyboard& keyboard) {
    std::set<std::string> names;
    for (const auto& view : keyboard.subviews())
        if (dynamic_cast<ZRKeyboardNormalKey*>(view.get()) && !view->isHidden())
            names.insert(ui::AccessibilityName(*view));
    return names;
}

// Mended: the time-value, loan and mortgage forms showed "CALC" and "AC" on
// a German screen. Their calculate key says LOS (go, as a form's button
// does), and the clear key, which empties the one box in focus, says C,
// the German calculators' key for clearing an entry (AC clears all); each
// word lies whole on its key.
TEST_F(GermanWordsFitAppTest, TheFinanceFormsCalculateAndClearKeysReadInGerman) {
    for (const char* form : {"TVM", "LOAN", "MORT"}) {
        SCOPED_TRACE(form);
        showModule(kModuleFinance);
        ASSERT_TRUE(tapLabelled(form));
        host->finishAnimations();
        ZRFinanceController& finance = *pager().financeController();
        FinanceFormView* shown = std::string(form) == "TVM"    ? static_cast<FinanceFormView*>(finance.tvmView())
                                 : std::string(form) == "LOAN" ? static_cast<FinanceFormView*>(finance.loanView())
                                                               : static_cast<FinanceFormView*>(finance.mortView());
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->keyboard(), nullptr);
        const std::set<std::string> names = KeyNames(*shown->keyboard());
        EXPECT_TRUE(names.contains("LOS"));
        EXPECT_TRUE(names.contains("C"));
        EXPECT_FALSE(names.contains("CALC"));
        EXPECT_FALSE(names.contains("AC"));
        expectInkOnItsKey(*shown->keyboard(), KeyCode::KeyFormCalculate, "LOS");
        expectInkOnItsKey(*shown->keyboard(), KeyCode::KeyClear, "C");
        host->pressKey(ui::Key::Escape);  // back to the finance page
        host->finishAnimations();
        settle();
    }
}

// Mended: "Neue Zeile" filled its key edge to edge, shrunk to the key's
// width over the plate's border. Every separator's German name stays on
// the key with its room: two words on two lines, one long word shrunk.
TEST_F(GermanWordsFitAppTest, TheSeparatorsNameStaysOnItsKey) {
    showModule(kModuleStatistics);
    ASSERT_TRUE(tapLabelled("DATEN"));
    host->finishAnimations();
    ZRStatisticDataViewController* editor = pager().statisticsController()->dataEditor();
    ASSERT_NE(editor, nullptr);
    std::string shown = "Neue Zeile";
    for (const char* name : {"Neue Zeile", "Tabulator", "Leerzeichen"}) {
        if (shown != name) {
            ASSERT_TRUE(tapLabelled(shown)) << "the separator key";
            ASSERT_TRUE(tapLabelled(name));
            host->finishAnimations();
            shown = name;
        }
        ASSERT_EQ(editor->separatorLabelText(), name);
        expectInkOnItsKey(*editor->keyboard(), KeyCode::KeySpace, name);
    }
}

// Mended: the count-down's short form under "Kurzform" ran from the
// screen's left edge to its right ("6,593 Tage, 03 Std., 14 Min., 04
// Sek." for the end of 32-bit Unix time seen from 2020-01-01). It keeps
// its room from both sides.
TEST_F(GermanWordsFitAppTest, TheCountDownsShortFormKeepsClearOfTheScreensEdges) {
    showModule(kModuleDateTime);
    host->advance(1.2);
    UICounterViewCtrl* counters = pager().dateCalculatorController()->counterPage();
    ASSERT_NE(counters, nullptr);
    ui::Label& line = counters->counter(kCounterModeDown)->detailLabel();
    ASSERT_NE(line.text().find("Tage"), std::string::npos) << line.text();
    const ui::Rect at = line.convertRect(line.bounds(), nullptr);
    const auto ink = inkIn(ui::Rect(0, at.y(), 320, at.height()));
    if (!ink) return;
    EXPECT_GE(ink->left, kScreenRoom) << line.text();
    EXPECT_LE(ink->right, 320 - kScreenRoom) << line.text();
}

}  // namespace
