// The tour's check that an empty list says why, on both sides of its rule:
// a list with no rows and nothing over it is a finding; one with a hint
// laid over it, or with rows, is none; a section's header, a button's
// title or the refusal line is no hint; a list behind a screen laid over
// it, or too short to read as a page, is not judged.
#include "list_hint_checks.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/typing_note.h"

namespace {

struct Rows : ui::TableViewDataSource {
    int rows = 0;
    std::optional<std::string> header;
    int numberOfRowsInSection(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("Row " + std::to_string(path.row + 1));
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int) override { return header; }
};

class ListHintChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        screen->setBackgroundColor(ui::Color::whiteColor());
        host.window().addSubview(screen);
        list = std::make_shared<ui::TableView>(ui::Rect(0, 44, 320, 436));
        list->setDataSource(&rows);
        screen->addSubview(list);
    }
    size_t found() {
        list->reloadData();
        host.window().layoutIfNeeded();
        return tour::EmptyListsWithoutHint(host.window()).size();
    }
    std::shared_ptr<ui::Label> hint(const ui::Rect& frame, const std::string& text) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setText(text);
        screen->addSubview(label);
        return label;
    }
    Rows rows;
    host::HeadlessHost host;
    std::shared_ptr<ui::View> screen;
    std::shared_ptr<ui::TableView> list;
};

TEST_F(ListHintChecksTest, AnEmptyListWithNoWordOverItIsFound) {
    EXPECT_EQ(found(), 1u);
    const auto all = tour::EmptyListsWithoutHint(host.window());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].kind, tour::FindingKind::EmptyList);
    // One row: not empty.
    rows.rows = 1;
    EXPECT_EQ(found(), 0u);
}

TEST_F(ListHintChecksTest, AHintOverTheListTellsWhy) {
    auto words = hint(ui::Rect(20, 200, 280, 40), "No events yet. Tap + to add one.");
    EXPECT_EQ(found(), 0u);
    // Hidden, or laid above the list (on the title bar), it tells nothing.
    words->setHidden(true);
    EXPECT_EQ(found(), 1u);
    words->setHidden(false);
    words->setFrame(ui::Rect(20, 2, 280, 40));
    EXPECT_EQ(found(), 1u);
    // Inside the list, as its background's text, it tells.
    words->removeFromSuperview();
    words->setFrame(ui::Rect(20, 100, 280, 40));
    list->addSubview(words);
    EXPECT_EQ(found(), 0u);
}

TEST_F(ListHintChecksTest, AHeaderATitleOrTheRefusalLineIsNoHint) {
    rows.header = std::string("Favourites");
    EXPECT_EQ(found(), 1u);
    auto add = ui::Button::create(ui::ButtonType::RoundedRect, ui::Rect(100, 200, 120, 44));
    add->setTitle("Add", ui::kControlStateNormal);
    screen->addSubview(add);
    EXPECT_EQ(found(), 1u);
    auto note = std::make_shared<ui::TypingNote>();
    screen->addSubview(note);
    note->note("\u201C5\u201D changes nothing here");
    note->setFrame(ui::Rect(0, 300, 320, 36));
    note->setHidden(false);
    EXPECT_EQ(found(), 1u);
}

TEST_F(ListHintChecksTest, AListBehindAScreenOrTooShortIsNotJudged) {
    auto front = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    front->setBackgroundColor(ui::Color::whiteColor());
    host.window().addSubview(front);
    EXPECT_EQ(found(), 0u);
    front->removeFromSuperview();
    // Just under a row's height in sight: a strip, no page.
    list->setFrame(ui::Rect(0, 44, 320, tour::kSmallestEmptyList - 1));
    EXPECT_EQ(found(), 0u);
    list->setFrame(ui::Rect(0, 44, 320, tour::kSmallestEmptyList));
    EXPECT_EQ(found(), 1u);
}

}  // namespace
