#include <gtest/gtest.h>

#include "explorer/item_content_view.h"
#include "explorer/tree_view.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"
#include "library/start_up.h"

namespace {

// Every character 10 by 20 points in the 16-point list font.
class ItemContentViewTest : public ::testing::Test {
protected:
    ItemContentViewTest() {
        resetFormulaModuleState();
        initApplication();
    }
    ~ItemContentViewTest() override { resetFormulaModuleState(); }
    gfx::FixedTextMetrics metrics{0.625, 1.25};
    gfx::ScopedTextMetrics useMetrics{metrics};
};

std::string letters(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }

TEST_F(ItemContentViewTest, MeasuresAsTheViewWraps) {
    struct Case {
        std::string text;
        double width, height, rowHeight;
    };
    const std::vector<Case> cases = {
        {"", 0, 0, 40},
        {"ab cd", 50, 20, 40},
        // Lines as the view draws them, in rows the formula list would give
        // them: a word wider than the line breaks inside it.
        {letters(29), 0, 40, 60},
        {letters(28) + " " + letters(5), 290, 40, 60},
        {"ab " + letters(40), 30, 40, 60},
        {"abc ", 40, 20, 40},
        // Outside the size table: measured with the font, one per code point.
        {"\xC3\x89lectricit\xC3\xA9", 110, 20, 40},
        {"a\xff" "b", 30, 20, 40},
    };
    for (const Case& c : cases) {
        const ui::Size size = ItemContentView::getSize(c.text);
        EXPECT_EQ(size.width, c.width) << c.text;
        EXPECT_EQ(size.height, c.height) << c.text;
        EXPECT_EQ(TreeView::RowHeightForName(c.text), c.rowHeight) << c.text;
    }
}

// The formula list's one measure: at least 40, else 20 more, on a whole
// point, so no row below a taller one starts between pixels.
TEST_F(ItemContentViewTest, RowHeightsAreTheListsOnWholePoints) {
    const std::vector<std::pair<double, double>> cases = {{12, 40}, {20.5, 41}, {39.5, 60},
                                                          {40, 60}, {41.3, 62}, {63, 83}};
    for (const auto& [measured, row] : cases) EXPECT_EQ(ItemContentView::RowHeight(measured), row) << measured;
}

TEST_F(ItemContentViewTest, SetContentSizesTheViewAndKeepsItForAnEmptyText) {
    ItemContentView view(ui::Rect(5, 0, 283, 40));
    EXPECT_EQ(view.tag(), ItemContentView::kTag);
    view.setContent(letters(29));
    EXPECT_EQ(view.frame(), ui::Rect(5, 0, 283, 60));
    view.setContent("");
    EXPECT_EQ(view.frame(), ui::Rect(5, 0, 283, 60));
}

std::vector<ui::Rect> boxes(const ItemContentView& view) {
    std::vector<ui::Rect> result;
    for (const auto& placed : view.layoutCharacters()) result.push_back(placed.box);
    return result;
}

TEST_F(ItemContentViewTest, PlacesCharactersLineByLine) {
    ItemContentView view(ui::Rect(5, 0, 283, 40));
    view.setContent("ab cd");
    EXPECT_EQ(boxes(view), (std::vector<ui::Rect>{{0, 10, 10, 20}, {10, 10, 10, 20}, {20, 10, 10, 20},
                                                  {30, 10, 10, 20}, {40, 10, 10, 20}}));

    // 29 letters, no hyphenation language: 28 would fit a line, but the word
    // breaks with a hyphen, and 28 and the hyphen end at 290, past 283: 27
    // letters and the hyphen (280) on the first line, the last two letters
    // start the second; the two lines sit in the middle of their 60-point row.
    view.setContent(letters(29));
    std::vector<ui::Rect> placed = boxes(view);
    ASSERT_EQ(placed.size(), 30u);
    EXPECT_EQ(placed[0], ui::Rect(0, 10, 10, 20));
    EXPECT_EQ(placed[26], ui::Rect(260, 10, 10, 20));
    EXPECT_EQ(view.layoutCharacters()[27].character, U'-');
    EXPECT_EQ(placed[27], ui::Rect(270, 10, 10, 20));
    EXPECT_EQ(placed[28], ui::Rect(0, 30, 10, 20));
    EXPECT_EQ(placed[29], ui::Rect(10, 30, 10, 20));

    // 28 letters, a blank and 5 letters: the blank opens the second line.
    view.setContent(letters(28) + " " + letters(5));
    placed = boxes(view);
    EXPECT_EQ(view.frame().size.height, 60);
    EXPECT_EQ(placed[27], ui::Rect(270, 10, 10, 20));
    EXPECT_EQ(placed[28], ui::Rect(0, 30, 10, 20));
    EXPECT_EQ(placed[29], ui::Rect(10, 30, 10, 20));

    // Two letters, a blank and 40: the long word fills the first line.
    view.setContent("ab " + letters(40));
    placed = boxes(view);
    EXPECT_EQ(placed[3 + 24], ui::Rect(270, 10, 10, 20));
    EXPECT_EQ(placed[3 + 25], ui::Rect(0, 30, 10, 20));
}

}  // namespace
