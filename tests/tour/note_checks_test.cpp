// The tour's check of the line that refuses a typed key, on both sides of
// its rule: over a button that takes taps it is a finding; beside it, over a
// label, hidden, or over a control of a screen behind its own it is none.
#include "note_checks.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/label.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/typing_note.h"

namespace {

class NoteChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        host.window().addSubview(screen);
        button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(264, 170, 50, 60));
        screen->addSubview(button);
        note = std::make_shared<ui::TypingNote>();
        screen->addSubview(note);
        note->setHidden(false);
    }
    size_t found() { return tour::NotesOverControls(host.window()).size(); }
    host::HeadlessHost host;
    std::shared_ptr<ui::View> screen;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::TypingNote> note;
};

TEST_F(NoteChecksTest, ANoteOverAButtonIsFoundAndOneBesideItIsNot) {
    // Just over: one point of the button's height under the line.
    note->setFrame(ui::Rect(0, 134, 320, 37));
    EXPECT_EQ(found(), 1u);
    // Just clear: its foot on the button's top edge.
    note->setFrame(ui::Rect(0, 134, 320, 36));
    EXPECT_EQ(found(), 0u);
    // Beside it, on the same band.
    note->setFrame(ui::Rect(0, 196, 264, 36));
    EXPECT_EQ(found(), 0u);
    // A button that takes no taps is no control the line hides.
    note->setFrame(ui::Rect(0, 196, 320, 36));
    EXPECT_EQ(found(), 1u);
    button->setUserInteractionEnabled(false);
    EXPECT_EQ(found(), 0u);
    button->setUserInteractionEnabled(true);
    // A hidden line hides nothing.
    note->setHidden(true);
    EXPECT_EQ(found(), 0u);
}

TEST_F(NoteChecksTest, AControlOfAScreenBehindIsNotCounted) {
    // The line on a screen laid over the first one, where the button is.
    note->removeFromSuperview();
    auto front = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    host.window().addSubview(front);
    front->addSubview(note);
    note->setFrame(ui::Rect(0, 196, 320, 36));
    EXPECT_EQ(found(), 0u);
    auto own = ui::Button::create(ui::ButtonType::Custom, ui::Rect(10, 200, 40, 40));
    front->addSubview(own);
    EXPECT_EQ(found(), 1u);
}

// A note squeezed into a column beside what it keeps clear of reads a word
// a line: found. The same words across the screen, their last word alone
// on the last line, read; and a column as wide as its words need is no
// squeeze either.
TEST_F(NoteChecksTest, ANoteOfAWordALineIsUnreadableAndOneAcrossTheScreenIsNot) {
    note->setText("Dieses Feld ist voll: Es passt keine Ziffer mehr hinein");
    note->setFrame(ui::Rect(254, 195, 66, 120));
    const auto unreadable = [&] { return tour::NotesUnreadable(host.window()); };
    ASSERT_EQ(unreadable().size(), 1u);
    EXPECT_NE(unreadable().front().detail.find("alone on a line"), std::string::npos) << unreadable().front().detail;
    note->setFrame(ui::Rect(0, 290, 320, 40));
    EXPECT_TRUE(unreadable().empty()) << unreadable().front().detail;
    // Cut short: a line the words need is not drawn.
    note->setFrame(ui::Rect(0, 300, 320, 12));
    EXPECT_EQ(unreadable().size(), 1u);
}

// An input line and a row of a list that takes taps are controls to the
// check whatever they say of themselves.
TEST_F(NoteChecksTest, AnInputLineAndAListsRowTakeTaps) {
    auto line = std::make_shared<MyLedViewLite>(ui::Rect(9, 88, 263, 38));
    EXPECT_TRUE(tour::TakesTaps(*line));
    screen->addSubview(line);
    note->setFrame(ui::Rect(0, 100, 320, 36));
    EXPECT_EQ(found(), 1u);
    auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 100), ui::TableViewStyle::Plain);
    auto row = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    row->setTableContext(table.get(), ui::TableViewStyle::Plain, ui::TableViewCellGroupPosition::Single, 0, 320,
                         ui::TableViewCellSeparatorStyle::None, ui::Color::clear());
    EXPECT_TRUE(tour::TakesTaps(*row));
    table->setAllowsSelection(false);
    EXPECT_FALSE(tour::TakesTaps(*row));
}

}  // namespace
