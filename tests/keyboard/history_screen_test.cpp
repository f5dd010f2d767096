// The history and extended memory screen over a real LED view and its
// toolbar: the row sheets in both modes, plain copies, ticks, editing,
// moving and deleting, the clear question, the selection modes, and the
// screens as pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/image.h"
#include "golden.h"
#include "host/headless_host.h"
#include "keyboard/key_codes.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/led/led_host_hooks.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "keyboard_test_support.h"
#include "shell/settings_store.h"
#include "ui/pasteboard.h"
#include "ui/window.h"

using namespace KeyCode;

namespace {

// Hosts one scientific LED view just below a 20-point strip at the top of a 320-point page. `led`
// stays null until loadView has run, so the fixture may use it only once the window has asked for
// the page's view.
class Page : public ui::ViewController {
public:
    std::shared_ptr<UILEDView> led;
    void loadView() override {
        auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 568));
        root->setBackgroundColor(ui::Color::rgb255(28, 30, 34));
        led = std::make_shared<UILEDView>(ui::Rect(0, 20, 320, 190), kLEDScientific);
        root->addSubview(led);
        setView(root);
    }
};

class HistoryScreenTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        // The hooks are shared by the whole process, so they are reset here and again in TearDown;
        // otherwise a hook set by one test would reach the next.
        LEDHostHooks::shared() = {};
    }
    // Builds a fresh host and page and may be called repeatedly in one test, as Pictures does.
    // `mode` is the input mode stored in the settings, and `tall` picks the 568-point screen over
    // the 480-point one.
    void open(int mode = 0, bool tall = true) {
        // The old page goes before the host whose window showed it, the same order as in TearDown.
        page.reset();
        host.reset();
        // Stored before the page exists, so the setting is already in place when loadView
        // constructs the LED view.
        SettingsDictionary->set(kSetting_InputMode, mode);
        host::HeadlessOptions options;
        options.height = tall ? ui::ScreenHeight::Phone568 : ui::ScreenHeight::Phone480;
        options.scale = 1;
        host = std::make_unique<host::HeadlessHost>(options);
        // These metrics are global rather than part of the host, so they must agree with the
        // host's height here and be put back in TearDown.
        foundation::setScreenMetrics({2, 320, tall ? 568.0 : 480.0});
        page = std::make_shared<Page>();
        host->window().setRootViewController(page);
        // Lets the window load and lay out the page before led() and toolbar() reach through it.
        host->advance(0.1);
    }
    void TearDown() override {
        LEDHostHooks::shared() = {};
        page.reset();
        host.reset();
        foundation::setScreenMetrics({});
        KeyboardTest::TearDown();
    }
    UILEDView& led() { return *page->led; }
    UILEDToolbarView& toolbar() { return *led().toolbarView(); }
    // Sends the codes straight to the LED view, even while a modal screen covers it. The main loop
    // is drained once, after the last code, so queued work is done before the caller checks
    // anything. Digits are their own codes: 1, 2, 3, 4 types 1234.
    void keys(std::initializer_list<int> codes) {
        for (int c : codes) led().InputCommand(c);
        drainMainLoop();
    }
    // Opens the history (tag 4) or the memory (tag 3) screen from the toolbar.
    UIHistoryCalcViewController& screen(int tag) {
        toolbar().onClickBtn(*toolbar().getButtonWithTag(tag));
        // Gives the presentation time to finish before the modal controller is compared.
        host->advance(0.6);
        EXPECT_EQ(page->modalViewController(), toolbar().historyController());
        return *toolbar().historyController();
    }
    bool screenShown() { return page->modalViewController() != nullptr; }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<Page> page;
};

TEST_F(HistoryScreenTest, HistorySheetActions) {
    open();
    SettingsDictionary->set(kSetting_OutputMode, 1);
    // Makes two history entries, 1234×1000 with result 1234000 and 2+3 with result 5.
    keys({1, 2, 3, 4, KeyMultiply, 1, 0, 0, 0, KeyEquals, 2, KeyPlus, 3, KeyEquals});
    auto& s = screen(kToolbarHistory);
    ASSERT_EQ(s.arrContent().size(), 2u);
    EXPECT_EQ(s.mode(), UIHistoryCalcViewController::kHistory);
    // Copies carry no grouping separators, and no trailing " =".
    const int big = s.plainResult(0) == "1234000" ? 0 : 1;
    // `big` avoids assuming a row order: it is 0 if row 0 holds 1234000 and 1 otherwise. If
    // neither row holds it, this check fails.
    EXPECT_EQ(s.plainResult(big), "1234000");
    s.touchRow(big);
    ASSERT_NE(s.openSheet(), nullptr);
    // The choices are indexes into this sheet: 0 uses the expression, 1 uses the result, 2 copies
    // the expression, 3 copies the result and 4 deletes the row.
    EXPECT_EQ(s.openSheet()->numberOfButtons(), 6);
    s.actionSheetChoice(3);
    EXPECT_EQ(ui::Pasteboard::general().string(), "1234000");
    // No new touchRow comes first, so the touched row must outlive the previous choice.
    s.actionSheetChoice(2);
    // Written with "*", as every copied expression is.
    EXPECT_EQ(ui::Pasteboard::general().string(), "1234*1000");
    // Use Expression takes the stored entry by its row.
    keys({KeyClear});
    s.touchRow(big);
    s.actionSheetChoice(0);
    host->advance(0.6);
    EXPECT_FALSE(screenShown());
    // The expression returns with the display's multiplication sign, unlike the "*" of the copy,
    // and without the "=" that ended the entry.
    EXPECT_EQ(led().getCurExpressionString(), "1234\u00D71000");
    // Use Result enters the plain number.
    keys({KeyClear});
    auto& again = screen(kToolbarHistory);
    // Using an expression adds no history entry, so `big` still names the same row.
    again.touchRow(big);
    again.actionSheetChoice(1);
    host->advance(0.6);
    EXPECT_FALSE(screenShown());
    EXPECT_EQ(led().getCurExpressionString(), "1234000");
    // Delete from the sheet.
    auto& third = screen(kToolbarHistory);
    third.touchRow(0);
    third.actionSheetChoice(4);
    EXPECT_EQ(third.arrContent().size(), 1u);
    // The deletion must reach the LED view's stored history as well as the rows on the screen.
    EXPECT_EQ(led().getHistory()->size(), 1u);
}

TEST_F(HistoryScreenTest, MemorySheetActionsAndMoves) {
    open();
    // Stores 1+1, 2+2 and 3+3. The expressions differ so that a moved row can be recognised, and
    // KeyClear keeps each one from continuing the last.
    for (int digit : {1, 2, 3}) {
        keys({KeyClear, digit, KeyPlus, digit});
        led().storeMemory();
    }
    auto& s = screen(kToolbarMemory);
    ASSERT_EQ(s.arrContent().size(), 3u);
    EXPECT_EQ(s.mode(), UIHistoryCalcViewController::kMemory);
    const std::string first = s.plainExpression(0);
    s.touchRow(0);
    // The memory sheet has its own numbering: 0 inserts the entry and 1 copies its expression,
    // where the history sheet copies with 2.
    EXPECT_EQ(s.openSheet()->numberOfButtons(), 4);
    s.actionSheetChoice(1);
    EXPECT_EQ(ui::Pasteboard::general().string(), first);
    // Rows move in memory only; the store follows.
    ui::TableView& table = *s.tableView();
    EXPECT_TRUE(s.canMoveRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)));
    // Row 0 goes to row 2 and the two rows between move up. The store must still hold three
    // entries, since a move neither drops nor doubles one.
    s.moveRowAtIndexPath(table, {0, 0}, ui::IndexPath::forRow(2, 0));
    EXPECT_EQ(s.plainExpression(2), first);
    EXPECT_EQ(led().getMemory().size(), 3u);
    // Store adds the current expression.
    keys({KeyClear, 9});
    // The right button stores in this mode, while in history mode the same button asks to clear.
    s.onClickItem(UIHistoryCalcViewController::kRightButton);
    EXPECT_EQ(s.arrContent().size(), 4u);
    // Use Memory inserts it (the newest entry is the first row) and closes
    // the screen.
    keys({KeyClear});
    s.touchRow(0);
    s.actionSheetChoice(0);
    host->advance(0.6);
    EXPECT_FALSE(screenShown());
    EXPECT_EQ(led().getCurExpressionString(), "9");
}

TEST_F(HistoryScreenTest, TicksEditingDeletingAndClearing) {
    open();
    keys({1, KeyEquals, 2, KeyEquals, 3, KeyEquals, 4, KeyEquals});
    auto& s = screen(kToolbarHistory);
    ASSERT_EQ(s.arrContent().size(), 4u);
    EXPECT_FALSE(s.canMoveRowAtIndexPath(*s.tableView(), ui::IndexPath::forRow(0, 0)));
    // History mode starts with nothing ticked, whereas the selection modes start with everything
    // ticked.
    EXPECT_EQ(s.ticks(), std::vector<bool>(4, false));
    // Nothing ticked: Delete does nothing.
    s.onClickItem(UIHistoryCalcViewController::kMiddleButton);
    EXPECT_EQ(s.arrContent().size(), 4u);
    // The tick box of a row's cell.
    auto cell = std::dynamic_pointer_cast<UIHistoryTableViewCell>(
        s.cellForRowAtIndexPath(*s.tableView(), ui::IndexPath::forRow(1, 0)));
    // The cell asked of the controller only shows which cell type row 1 gets. The tick is pressed
    // on the cell the table itself has on screen.
    ASSERT_NE(cell, nullptr);
    host->advance(0.1);
    if (auto* visible = dynamic_cast<UIHistoryTableViewCell*>(s.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)))) {
        visible->pressCheck();
        EXPECT_TRUE(visible->isChecked());
    }
    // Also covers the case where the table had no visible cell above: without the press, row 1
    // would still be false.
    EXPECT_EQ(s.ticks(), (std::vector<bool>{false, true, false, false}));
    // Only the ticked row goes, so four entries become three, and the ticks are rebuilt to the new
    // length with none set.
    s.onClickItem(UIHistoryCalcViewController::kMiddleButton);
    EXPECT_EQ(s.arrContent().size(), 3u);
    EXPECT_EQ(led().getHistory()->size(), 3u);
    EXPECT_EQ(s.ticks(), std::vector<bool>(3, false));
    // Edit and Done.
    s.onClickItem(UIHistoryCalcViewController::kLeftButton);
    EXPECT_TRUE(s.isEditing());
    EXPECT_TRUE(s.tableView()->isEditing());
    EXPECT_EQ(s.bottomButton(UIHistoryCalcViewController::kLeftButton)->titleForState(ui::kControlStateNormal), "Done");
    // Deletes by the table's own editing route, which takes the given row and needs no tick.
    s.commitEditingStyle(*s.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(led().getHistory()->size(), 2u);
    s.onClickItem(UIHistoryCalcViewController::kLeftButton);
    EXPECT_FALSE(s.isEditing());
    EXPECT_EQ(s.bottomButton(UIHistoryCalcViewController::kLeftButton)->titleForState(ui::kControlStateNormal), "Edit");
    // Clear all asks first; No keeps the history, Yes clears it.
    s.onClickItem(UIHistoryCalcViewController::kRightButton);
    ASSERT_NE(s.openAlert(), nullptr);
    EXPECT_EQ(s.openAlert()->message(), "Do you want to clear history?");
    // The handler is called directly, so the same alert can be answered twice: first with its
    // cancel button, then with button 1, which is Yes.
    s.clickedButtonAtIndex(*s.openAlert(), s.openAlert()->cancelButtonIndex());
    EXPECT_EQ(led().getHistory()->size(), 2u);
    s.clickedButtonAtIndex(*s.openAlert(), 1);
    EXPECT_EQ(led().getHistory()->size(), 0u);
    EXPECT_EQ(s.arrContent().size(), 0u);
}

TEST_F(HistoryScreenTest, SelectionModesTickEverythingAndSelectAllOrNothing) {
    open();
    keys({1, KeyEquals, 2, KeyEquals});
    led().storeMemory();
    // Row 1 of the mail menu opens the history selection; row 0 opens the memory selection, as
    // Pictures uses it.
    ChooseMailRowFromMore(toolbar(), *host, 1);
    host->advance(0.6);
    auto& s = *toolbar().historyController();
    EXPECT_EQ(s.mode(), UIHistoryCalcViewController::kSelectHistory);
    EXPECT_EQ(s.ticks(), std::vector<bool>(2, true));
    // In a selection mode a touch flips the row's tick instead of opening a sheet, so {true, true}
    // becomes {false, true}.
    s.touchRow(0);
    EXPECT_EQ(s.ticks(), (std::vector<bool>{false, true}));
    s.onClickItem(UIHistoryCalcViewController::kLeftButton);
    ASSERT_NE(s.openSheet(), nullptr);
    EXPECT_EQ(s.openSheet()->numberOfButtons(), 3);
    // Choice 0 ticks every row and choice 1 unticks every row, whatever the ticks were before.
    s.actionSheetChoice(0);
    EXPECT_EQ(s.ticks(), std::vector<bool>(2, true));
    s.actionSheetChoice(1);
    EXPECT_EQ(s.ticks(), std::vector<bool>(2, false));
    // The third button is gone in the selection modes.
    EXPECT_EQ(s.bottomButton(UIHistoryCalcViewController::kRightButton)->frame().width(), 0);
}

TEST_F(HistoryScreenTest, StandardModeHasNoHistoryRows) {
    open(0);
    keys({1, KeyEquals});
    led().changeToInputMode(1);
    // No value is different from an empty history: after clearing, the history has a value of size
    // 0, but standard mode has none at all.
    EXPECT_FALSE(led().getHistory().has_value());
    UIHistoryCalcViewController s;
    s.setSizeView(UIHistoryCalcViewController::kHistory);
    // A missing history is passed on as an empty array, which must give zero rows.
    s.setArrContent(led().getHistory().value_or(foundation::Array()));
    EXPECT_EQ(s.numberOfRowsInSection(*s.tableView(), 0), 0);
}

TEST_F(HistoryScreenTest, RowHeightsFollowTheExpression) {
    UIHistoryCalcViewController s;
    s.setSizeView(UIHistoryCalcViewController::kHistory);
    foundation::Array rows;
    for (const char* e : {"1+2 =", "12345678901234567890+12345678901234567890+12345678901234567890 ="}) {
        foundation::Dictionary d;
        // The rows are built by hand with the two keys the screen reads, so no calculation has to
        // produce such a long expression.
        d.set("DictHistoryItem_Expression", std::string(e));
        d.set("DictHistoryItem_Result", std::string("3"));
        rows.append(d);
    }
    s.setArrContent(rows);
    const double one = *s.heightForRowAtIndexPath(*s.tableView(), ui::IndexPath::forRow(0, 0));
    EXPECT_GE(one, 61);
    // Heights are whole points, and the short expression already needs at least 61. The second
    // row, with three 20-digit numbers, must come out taller.
    EXPECT_EQ(one, std::floor(one));
    EXPECT_GT(*s.heightForRowAtIndexPath(*s.tableView(), ui::IndexPath::forRow(1, 0)), one);
}

// ---------------------------------------------------------------- pictures

TEST_F(HistoryScreenTest, Pictures) {
    // Two skins and two screen heights make four rounds of four pictures, with names such as
    // "history_editing_Black_480".
    for (const char* skin : {"Default", "Black"}) {
        for (bool tall : {true, false}) {
            // The skin is loaded before open() so that the new page is built with it.
            useSkin(skin);
            open(0, tall);
            const std::string suffix = std::string("_") + skin + (tall ? "_568" : "_480");
            for (int i = 1; i <= 10; ++i) {
                // i % 10 keeps the first code a digit, so round 10 starts with 0. The code after
                // KeySin is i itself, which in that round is 10.
                keys({KeyClear, i % 10, KeyMultiply, 1, 1, KeySin, i, KeyCloseParen, KeyEquals});
                keys({KeyClear, i % 10, KeyPlus, 7});
                led().storeMemory();
            }
            auto& history = screen(kToolbarHistory);
            host->advance(0.5);
            testing_support::expectMatchesGolden(host->snapshot(), "history" + suffix);
            history.onClickItem(UIHistoryCalcViewController::kLeftButton);
            host->advance(0.6);
            testing_support::expectMatchesGolden(host->snapshot(), "history_editing" + suffix);
            // Leaves editing before the screen closes, undoing the press made for the picture.
            history.onClickItem(UIHistoryCalcViewController::kLeftButton);
            history.onClose();
            // The dismissal has to finish first, because screen() expects the next controller to
            // be the page's modal one.
            host->advance(0.6);
            auto& memory = screen(kToolbarMemory);
            host->advance(0.5);
            testing_support::expectMatchesGolden(host->snapshot(), "memory" + suffix);
            memory.onClose();
            host->advance(0.6);
            ChooseMailRowFromMore(toolbar(), *host, 0);
            host->advance(0.6);
            testing_support::expectMatchesGolden(host->snapshot(), "memory_select" + suffix);
            toolbar().historyController()->onClose();
            host->advance(0.6);
        }
    }
}

}  // namespace
