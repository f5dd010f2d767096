// Formula names as wrapped, marked text: the two measures, the marks of a
// search, the row heights, and where drawing puts each character. Under the
// fixture's metrics every character is 8 points wide and 20 high. The wrap
// stops 266 points after the name's start (the name starts 10 in; the 32-point
// type icon sits 10 from the right edge, 2 clear of the row's content:
// 320 - 10 - 10 - 32 - 2), so a line holds 33
// characters (264 points) and a 34th (272) goes to the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formula_screens_test_support.h"
#include "host/headless_host.h"
#include "library/module_state.h"
#include "screens/formula_content_view.h"

namespace {

using formula_screens_test::ScreensTest;

std::string repeat(char c, int count) { return std::string(static_cast<size_t>(count), c); }

// Two words of 20 letters: the second does not fit beside the first.
const std::string kTwoLines = repeat('a', 20) + " " + repeat('b', 20);
// One word of 40 letters, wider than a line.
const std::string kLongWord = repeat('a', 40);
// Three words of 20 letters: one per line.
const std::string kThreeLines = repeat('a', 20) + " " + repeat('b', 20) + " " + repeat('c', 20);

using ContentViewMeasure = ScreensTest;

TEST_F(ContentViewMeasure, BothMeasures) {
    struct Case {
        const char* name;
        std::string text;
        ui::Size ruleA;
        ui::Size ruleB;
    };
    const std::vector<Case> cases = {
        {"empty", "", {0, 0}, {266, 0}},
        {"one line", "abc", {24, 20}, {266, 20}},
        {"blank at the end counts in the line", "ab ", {24, 20}, {266, 20}},
        {"a full line of 33 characters", repeat('a', 33), {264, 20}, {266, 20}},
        // 30 letters and the blank are 248 wide; three more would end at 272.
        {"a 34th character wraps its word", repeat('a', 30) + " " + repeat('b', 3), {248, 40}, {248, 40}},
        // The first line (20 letters and the blank) is the widest broken-off
        // line; the last line never counts.
        {"two lines", kTwoLines, {168, 40}, {168, 40}},
        // The word is broken off an empty first line, which is 0 wide.
        {"one word wider than a line", kLongWord, {0, 40}, {0, 40}},
        // 80 letters break inside the word as they are drawn: 33, 33 and 14.
        {"one word wider than two lines", repeat('a', 80), {0, 60}, {0, 60}},
        {"three lines", kThreeLines, {168, 60}, {168, 60}},
        // An accented letter is one code point, measured on its own.
        {"code points outside the table", "\xC3\xA9t\xC3\xA9/", {32, 20}, {266, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormulaContentView::getSize(c.text), c.ruleA);
        EXPECT_EQ(FormulaContentView::getSize2(c.text), c.ruleB);
    }
}

TEST_F(ContentViewMeasure, TableCharactersComeFromTheModuleTable) {
    // A table entry wins over the text measure: 'a' made 5 wide, 'é' still 8.
    formulaModuleState().m_vecCharSizes[0] = {5, 20};
    EXPECT_EQ(FormulaContentView::getSize("aa").width, 10);
    EXPECT_EQ(FormulaContentView::getSize("a\xC3\xA9").width, 13);
}

TEST_F(ContentViewMeasure, WidthsAreKeptWhole) {
    // Each sum is truncated as it is kept: 5, then 10, then the line 15
    // (not 16.8).
    formulaModuleState().m_vecCharSizes[0] = {5.6, 20};
    EXPECT_EQ(FormulaContentView::getSize("aaa").width, 15);
}

TEST_F(ContentViewMeasure, MarksEveryMatchIgnoringCase) {
    struct Case {
        const char* content;
        std::optional<std::string_view> search;
        std::vector<FormulaTextRange> ranges;
    };
    const std::vector<Case> cases = {
        {"abab", "ab", {{0, 2}, {2, 2}}},
        {"aaa", "aa", {{0, 2}, {1, 2}}},
        {"ab", "AB", {{0, 2}}},
        {"Ohm's law", "LAW", {{6, 3}}},
        // Positions count code points: "Å" is two bytes, one character.
        {"\xC3\x85ngstr\xC3\xB6m unit", "\xC3\xA5ng", {{0, 3}}},
        {"\xC3\x85ngstr\xC3\xB6m unit", "unit", {{9, 4}}},
        {"abab", "x", {}},
        {"abab", "", {}},
        {"abab", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " / " + std::string(c.search.value_or("(none)")));
        FormulaContentView view(ui::Rect(0, 0, 283, 40));
        view.setContent(std::string_view(c.content), c.search);
        EXPECT_EQ(view.m_arrHighlightRange(), c.ranges);
        EXPECT_EQ(view.m_sContent(), c.content);
    }
}

TEST_F(ContentViewMeasure, RowHeightFollowsTheText) {
    struct Case {
        const char* name;
        std::string text;
        double height;
    };
    const std::vector<Case> cases = {
        {"one line stays at the minimum", "Ohm's law", 40},
        {"two lines measure 40: h + 20", kTwoLines, 60},
        {"three lines", kThreeLines, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaContentView view(ui::Rect(10, 5, 283, 10));
        view.setContent(c.text);
        EXPECT_EQ(view.frame(), ui::Rect(10, 5, 283, c.height));
    }
}

TEST_F(ContentViewMeasure, ATwoLineTextAlwaysGetsItsPadding) {
    // Lines 19.95 high: two measure 39.9, just under the minimum; in a
    // 40-point row the second line would sit on the separator.
    formulaModuleState().m_vecCharSizes.assign(71, {8, 19.95});
    FormulaContentView view(ui::Rect(0, 0, 283, 0));
    view.setContent(std::string_view("ab cd"));
    EXPECT_EQ(view.frame().size.height, 40);
    view.setContent(kTwoLines);
    // 39.9 + 20 = 59.9, taken up to the whole point 60 so that the rows
    // below start on whole points.
    EXPECT_DOUBLE_EQ(view.frame().size.height, 60);
}

TEST_F(ContentViewMeasure, NoTextKeepsEverythingAndAnEmptyTextClearsTheMarks) {
    FormulaContentView view(ui::Rect(0, 0, 283, 10));
    EXPECT_EQ(view.tag(), FormulaContentView::kTag);
    view.setContent(std::string_view("abab"), std::string_view("ab"));
    view.setContent(std::nullopt, std::string_view("b"));
    EXPECT_EQ(view.m_sContent(), "abab");
    EXPECT_EQ(view.m_arrHighlightRange().size(), 2u);
    view.setFrame({0, 0, 283, 70});
    view.setContent(std::string_view(""), std::string_view("ab"));
    EXPECT_EQ(view.m_sContent(), "");
    EXPECT_TRUE(view.m_arrHighlightRange().empty());
    EXPECT_EQ(view.frame().size.height, 70) << "an empty text leaves the frame";
}

// Drawing: the amber box behind a marked character shows where drawing put it.
struct ContentViewDrawing : ScreensTest {
    host::HeadlessHost host{host::HeadlessOptions{.scale = 1}};

    // True when the pixel one point inside the top left of the character box
    // at (x, y) is the mark's amber.
    static bool markedAt(const gfx::Image& picture, int x, int y) {
        return picture.pixel(x + 1, y + 1) == 0xFFFFB800u;
    }

    gfx::Image draw(const std::string& content, const std::string& search) {
        auto view = std::make_shared<FormulaContentView>(ui::Rect(0, 0, 300, 40));
        view->setContent(content, search);
        host.window().addSubview(view);
        host.runPending();
        return host.snapshot(*view);
    }
};

TEST_F(ContentViewDrawing, CharactersAndMarksGoWhereTheWrapPutsThem) {
    struct Case {
        const char* name;
        std::string content;
        std::string search;
        ui::Point marked;    // a marked character's box
        ui::Point unmarked;  // a box that must stay clear
    };
    // One line of 20 high in a 40-high row starts at y 10; two lines in a
    // 60-high row also start at y 10.
    const std::vector<Case> cases = {
        {"one line", "xabx", "ab", {8, 10}, {0, 10}},
        {"the word that would cross the line's end wraps whole", kTwoLines, "b", {0, 30}, {168, 10}},
        // 33 letters end at 264; the "b" would end at 272, past the wrap, and
        // so would the 33 letters with the 8-point hyphen the break takes: 32
        // letters and the hyphen end at 264, and the second line starts with
        // the 33rd letter, the "b" beside it.
        {"a word wider than a line breaks with a hyphen after what fits with it", repeat('a', 33) + "b" + repeat('a', 6),
         "b", {8, 30}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gfx::Image picture = draw(c.content, c.search);
        EXPECT_TRUE(markedAt(picture, int(c.marked.x), int(c.marked.y)));
        EXPECT_FALSE(markedAt(picture, int(c.unmarked.x), int(c.unmarked.y)));
    }
}

}  // namespace
