// The tour's checks of what a screen draws, each on both sides of its rule:
// a placeholder left in a text, a number broken by a line end or an added
// hyphen, a label drawing fewer lines than its text needs, a button's
// title past its picture's plate, a list ending in a sliver of a row, a
// page's text cut through its letters by the page's foot at rest.
#include "drawn_checks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/headless_host.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scroll_view.h"
#include "ui/table_view.h"

namespace {

int countOf(const std::vector<tour::Finding>& all, tour::FindingKind kind) {
    int n = 0;
    for (const auto& f : all) n += f.kind == kind ? 1 : 0;
    return n;
}

TEST(DrawnChecksTest, APlaceholderLeftInATextIsFoundAndAPercentSignIsNot) {
    struct Case {
        const char* text;
        const char* found;
    };
    const Case cases[] = {
        {"without an exponent (%@, not 1e-3)", "%@"},
        {"%d rows", "%d"},
        {"named %s", "%s"},
        {"step %1 of 4", "%1"},
        {"row {0}", "{0}"},
        {"%u left", "%u"},
        // Just outside: a percent sign after a figure or before a blank, a
        // doubled one, braces around no number.
        {"Tax (5%)", ""},
        {"50 % off", ""},
        {"15%off", ""},
        {"100 %%", ""},
        {"{a} and {}", ""},
        {"0.001, not 1e-3", ""},
        {"{X}^{2}-3X+2=0", ""},           // a formula's groups
        {"\\frac{1}{7}+2", ""},
        {"r\\hspace{1}(\\mathrm{m})", ""},
        {"(row {1})", "{1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(tour::PlaceholderIn(c.text), c.found) << c.text;
}

TEST(DrawnChecksTest, ABreakInsideANumberOrAHyphenAddedToAnExpressionIsFound) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        bool found;
    };
    const Case cases[] = {
        {"333,333,333", {"333,333,33", "3"}, true},
        {"333,333,333", {"333,333,", "333"}, false},
        {"333,333,333", {"333,333", ",333"}, true},  // a group's mark sent to the next line
        {"0.25 kg", {"0", ".25 kg"}, true},
        {"1+18+19+20", {"1+18+1-", "9+20"}, true},
        {"1+26+27", {"1+26+-", "27"}, true},
        {"1+18+19+20", {"1+18+", "19+20"}, false},
        {"12345", {"123", "45"}, true},
        {"12345", {"12345"}, false},
        {"x 2-3", {"x 2-", "3"}, false},  // the text's own minus
        {"Funktions\u00FCbersicht", {"Funktions-", "\u00FCbersicht"}, false},  // a word, no number
        {"in 2 rows", {"in 2", "rows"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!tour::BrokenNumber(c.text, c.lines).empty(), c.found) << c.text << " as " << c.lines.front();
}

class DrawnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ground = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
        host.window().addSubview(ground);
    }
    host::HeadlessHost host;
    std::shared_ptr<ui::View> ground;
};

TEST_F(DrawnScreenTest, ALabelDrawingFewerLinesThanItsTextNeedsIsFound) {
    const std::string text = "Backspace takes it back, Escape clears the whole line";
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 10, 120, 20));
    label->setFont(ui::Font::system(12));
    label->setNumberOfLines(0);
    label->setText(text);
    ground->addSubview(label);
    // The lines the text needs at the width, each as tall as the font's line.
    label->setFrame(ui::Rect(10, 10, 120, 1000));
    const auto all = label->displayLayout().block;
    const size_t needed = all.lines.size();
    ASSERT_GT(needed, 2u);
    // Just inside: the frame holds every line; just outside: one line less.
    label->setFrame(ui::Rect(10, 10, 120, std::ceil(needed * all.lineHeight)));
    EXPECT_EQ(tour::LinesShort(*label), "");
    label->setFrame(ui::Rect(10, 10, 120, std::ceil((needed - 1) * all.lineHeight)));
    EXPECT_NE(tour::LinesShort(*label), "");
    // A line limit cuts as a short frame does.
    label->setFrame(ui::Rect(10, 10, 120, 1000));
    label->setNumberOfLines(static_cast<int>(needed));
    EXPECT_EQ(tour::LinesShort(*label), "");
    label->setNumberOfLines(static_cast<int>(needed) - 1);
    EXPECT_NE(tour::LinesShort(*label), "");
    EXPECT_EQ(countOf(tour::CheckDrawing(host.window()), tour::FindingKind::CutText), 1);
    // A text that may shorten by design is not counted.
    label->setTextMayShorten(true);
    EXPECT_EQ(countOf(tour::CheckDrawing(host.window()), tour::FindingKind::CutText), 0);
}

// A pill 100 x 30 points: opaque but for its rounded ends, 15-point
// half-discs.
gfx::Image pill() {
    std::vector<uint32_t> pixels(100 * 30, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            const double cx = x < 15 ? 15 : x > 84 ? 84 : x + 0.5, cy = 15;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= 15 * 15) pixels[static_cast<size_t>(y * 100 + x)] = 0xFF3366CCu;
        }
    return gfx::Image::adoptPixels(std::move(pixels), 100, 30);
}

TEST_F(DrawnScreenTest, AButtonsTitlePastItsPlatesRoundedEndsIsFound) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {20, 20, 100, 30});
    button->setBackgroundImage(pill(), ui::kControlStateNormal);
    button->titleLabel()->setFont(ui::Font::system(12));
    ground->addSubview(button);
    button->setTitle("Edit", ui::kControlStateNormal);
    button->layoutIfNeeded();
    EXPECT_EQ(tour::TitleOffPlate(*button), "");
    EXPECT_EQ(countOf(tour::CheckDrawing(host.window()), tour::FindingKind::OffPlate), 0);
    button->setTitle("Bearbeiten | Hinzuf\u00FCgen", ui::kControlStateNormal);
    button->layoutIfNeeded();
    EXPECT_NE(tour::TitleOffPlate(*button), "");
    EXPECT_EQ(countOf(tour::CheckDrawing(host.window()), tour::FindingKind::OffPlate), 1);
}

TEST(DrawnChecksTest, APagesFootThroughALinesLettersIsACut) {
    // Three lines of 20 points from 100: lines end at 120, 140 and 160.
    EXPECT_EQ(tour::LineCutAt(100, 20, 3, 101.5), "");  // the first line's top: the text waits below
    EXPECT_NE(tour::LineCutAt(100, 20, 3, 101.6), "");
    EXPECT_NE(tour::LineCutAt(100, 20, 3, 111), "");
    EXPECT_NE(tour::LineCutAt(100, 20, 3, 118.4), "");
    EXPECT_EQ(tour::LineCutAt(100, 20, 3, 118.5), "");  // between lines, within the slack
    EXPECT_EQ(tour::LineCutAt(100, 20, 3, 121.5), "");
    EXPECT_NE(tour::LineCutAt(100, 20, 3, 130), "");
    EXPECT_EQ(tour::LineCutAt(100, 20, 3, 160), "");  // past the text
    EXPECT_EQ(tour::LineCutAt(100, 20, 3, 90), "");   // above it
    EXPECT_NE(tour::LineCutAt(100, 20, 3, 150).find("line 3 of 3"), std::string::npos);
}

TEST_F(DrawnScreenTest, APagesTextCutByThePagesFootAtRestIsFound) {
    // A page of 200 points that scrolls to 400, its text of several lines
    // placed from `top`: wholly in sight, wholly below the foot, or cut.
    const std::string text = "First line of the example\nSecond line\nThird line\nFourth line";
    auto page = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, 320, 200));
    page->setContentSize({320, 400});
    ground->addSubview(page);
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, 300, 100));
    label->setFont(ui::Font::system(14));
    label->setNumberOfLines(0);
    label->setText(text);
    page->addSubview(label);
    const double lines = label->displayLayout().block.lines.size();
    const double line = label->displayLayout().block.lineHeight;
    ASSERT_EQ(lines, 4);
    label->setFrame({10, 0, 300, lines * line});
    for (const auto& [top, found] : {std::pair{20.0, 0}, std::pair{200.0, 0}, std::pair{200.0 - line * 2, 0},
                                     std::pair{200.0 - line / 2, 1}, std::pair{200.0 - line * 1.5, 1}}) {
        SCOPED_TRACE(top);
        label->setFrame({10, top, 300, lines * line});
        host.window().renderFrame();
        EXPECT_EQ(countOf(tour::CheckDrawing(host.window()), tour::FindingKind::CutText), found);
    }
    // A page that does not scroll cuts nothing it could bring into sight:
    // that is an off-screen text, another check's.
    page->setContentSize({320, 200});
    label->setFrame({10, 200 - line / 2, 300, lines * line});
    host.window().renderFrame();
    EXPECT_EQ(countOf(tour::CheckDrawing(host.window()), tour::FindingKind::CutText), 0);
}

TEST(DrawnChecksTest, ARowShowingUnderAThirdOfItsHeightIsASliver) {
    // 44-point rows: a third is 14.67 points.
    EXPECT_NE(tour::SliverAt(14.6, 44), "");
    EXPECT_EQ(tour::SliverAt(14.7, 44), "");
    EXPECT_EQ(tour::SliverAt(1.4, 44), "");  // a row's edge: rounding
    EXPECT_NE(tour::SliverAt(2, 44), "");
}

TEST_F(DrawnScreenTest, AListEndingInASliverOfARowIsFound) {
    struct Rows : ui::TableViewDataSource {
        int numberOfRowsInSection(ui::TableView&, int) override { return 12; }
        std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
            auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
            cell->textLabel()->setText("Row " + std::to_string(path.row + 1));
            return cell;
        }
    } rows;
    // 38-point rows (a third: 12.67): 200 points end 10 points into the
    // sixth row, 203 points 13 points into it, 190 points after the fifth.
    // Twelve rows are 456 points: 466 show 10 points of an empty row under
    // them, 469 show 13: over a third, the list's empty room.
    for (const auto& [height, found] : {std::pair{200.0, 1}, std::pair{203.0, 0}, std::pair{190.0, 0},
                                        std::pair{466.0, 1}, std::pair{469.0, 0}, std::pair{456.0, 0}}) {
        SCOPED_TRACE(height);
        auto list = std::make_shared<ui::TableView>(ui::Rect(0, 0, 200, height));
        list->setRowHeight(38);
        list->setDataSource(&rows);
        ground->addSubview(list);
        list->reloadData();
        host.window().renderFrame();
        EXPECT_EQ(countOf(tour::CheckDrawing(host.window()), tour::FindingKind::Sliver), found);
        list->removeFromSuperview();
        list->setDataSource(nullptr);
    }
}

}  // namespace
