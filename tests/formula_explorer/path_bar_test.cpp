#include <gtest/gtest.h>

#include <algorithm>

#include "explorer/path_bar.h"
#include "host/headless_host.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"

namespace {

// Measures every text at one given width, so the shortening rule can be
// tried at fractions of a point.
class StubMetrics final : public gfx::TextMetrics {
public:
    double width = 0;
    gfx::Size measureLine(std::string_view utf8, const gfx::Font& font) const override {
        (void)font;
        return {utf8.find("/.../") != std::string_view::npos ? 50.0 : width, 16};
    }
    gfx::FontMetrics fontMetrics(const gfx::Font& font) const override {
        (void)font;
        return {12, 4, 16};
    }
};

class PathBarTest : public ::testing::Test {
protected:
    PathBarTest() { resetFormulaModuleState(); }
    ~PathBarTest() override { resetFormulaModuleState(); }
    FormulaModuleState& state() { return formulaModuleState(); }
};

TEST_F(PathBarTest, TheSharedPathFollowsEachOperation) {
    StatusbarView bar(ui::Rect(0, 450, 320, 30));
    EXPECT_STREQ(bar.getBook(), "");
    bar.addText("b");
    bar.addText("a");
    EXPECT_EQ(bar.getArrPathNode(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bar.getPathNode(), "a/b");
    bar.editText("x");
    EXPECT_EQ(bar.getArrPathNode(), (std::vector<std::string>{"a", "x"}));
    bar.removeText();
    EXPECT_EQ(bar.getPathNode(), "a");
    bar.removeText();
    bar.removeText();  // nothing left to drop: nothing happens
    EXPECT_TRUE(bar.getArrPathNode().empty());
    bar.editText("only");
    EXPECT_EQ(bar.getArrPathNode(), (std::vector<std::string>{"only"}));

    bar.setBook("Math");
    EXPECT_STREQ(bar.getBook(), "Math");
    EXPECT_TRUE(bar.getArrPathNode().empty());
    EXPECT_EQ(bar.getPathNode(), "");

    // The copy handed out is the caller's own.
    bar.addText("a");
    std::vector<std::string> copy = bar.getArrPathNode();
    copy.push_back("changed");
    EXPECT_EQ(state().PathBarNodes, (std::vector<std::string>{"a"}));
}

TEST_F(PathBarTest, BarsShareTheBookAndTheNames) {
    auto first = std::make_unique<StatusbarView>(ui::Rect(0, 0, 320, 30));
    first->setBook("Math");
    first->addText("a");
    // A new bar starts without a book; the names stay.
    StatusbarView second(ui::Rect(0, 0, 320, 30));
    EXPECT_STREQ(first->getBook(), "");
    EXPECT_EQ(second.getArrPathNode(), (std::vector<std::string>{"a"}));
    second.setBook("Optics");
    second.addText("Lenses");
    // Destroying one bar empties the names of all; the book stays.
    first.reset();
    EXPECT_TRUE(second.getArrPathNode().empty());
    EXPECT_STREQ(second.getBook(), "Optics");
}

TEST_F(PathBarTest, DisplayTextShortensWhatDoesNotFit) {
    StubMetrics metrics;
    const gfx::Font font = StatusbarView::TextFont();
    struct Case {
        std::string book;
        std::vector<std::string> nodes;
        double measured;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", {}, 10, ""},
        {"B", {}, 10, "B"},
        {"B", {"a", "b"}, 100, "B/a/b"},
        {"", {"a"}, 10, "/a"},
        // Whole points decide: 320.4 is 320, not less than the bar.
        {"B", {"a", "b"}, 320.4, "B/.../b"},
        {"B", {"a", "b"}, 319.6, "B/a/b"},
        {"", {"a", "b"}, 400, "/.../b"},
        // Invalid bytes show as the replacement character.
        {"B\xff", {"\xc3"}, 10, "B\xEF\xBF\xBD/\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        metrics.width = c.measured;
        EXPECT_EQ(StatusbarView::DisplayText(c.book, c.nodes, 320, metrics, font), c.shown) << c.book << " " << c.measured;
    }
}

TEST_F(PathBarTest, ABookNameAloneTooWideEndsInAnEllipsis) {
    gfx::FixedTextMetrics metrics(10.0 / 13, 1.2);  // 10 points a character at 13 points
    const std::string book(40, 'w');
    const std::string shown = StatusbarView::DisplayText(book, {}, 320, metrics, StatusbarView::TextFont());
    EXPECT_EQ(shown, std::string(30, 'w') + "\u2026");
}

TEST_F(PathBarTest, AShortenedPathStillTooWideEndsInAnEllipsis) {
    gfx::FixedTextMetrics metrics(10.0 / 13, 1.2);  // 10 points a character at 13 points
    // "Electric Engineering/.../Inductors in series and parallel" is 57
    // characters, 570 points: the longest start that with "…" (one more
    // character) stays under 320 is 30 characters, 310 points with it.
    const std::string shown = StatusbarView::DisplayText(
        "Electric Engineering", {"Capacitors", "Inductors in series and parallel"}, 320, metrics,
        StatusbarView::TextFont());
    EXPECT_EQ(shown, "Electric Engineering/.../Induc\u2026");
}

// Drawn with the real font on the headless host, the white text of a long
// path ends inside the bar, kTextInset (3) points before its right edge.
TEST_F(PathBarTest, ALongPathIsDrawnInsideTheBar) {
    host::HeadlessHost host{host::HeadlessOptions{.scale = 1}};
    auto bar = std::make_shared<StatusbarView>(ui::Rect(0, 0, 320, 30));
    host.window().addSubview(bar);
    bar->setBook("Electric Engineering");
    bar->addText("Inductors in series and parallel with a long name");
    bar->addText("Capacitors");
    host.runPending();
    const gfx::Image picture = host.snapshot(*bar);
    int rightmost = -1;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x)
            if ((picture.pixel(x, y) & 0xFF) > 0xC0) rightmost = std::max(rightmost, x);
    ASSERT_GE(rightmost, 0) << "no text drawn";
    EXPECT_LT(rightmost, 320 - 3);
}

}  // namespace
