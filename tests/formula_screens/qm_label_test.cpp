// The shrink-to-fit label: the fit table, refits on a new size, and top
// alignment. The metrics make a character half the font size wide and a line
// 0.6 of it high, so a 20-point box holds two lines from 16 points down;
// "abcd" words wrap five to a 190-point line at 14 and 15 points, six at 12
// and 13.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula_screens_test_support.h"
#include "screens/qm_label.h"

namespace {

// The words are joined by single spaces with none at the end, so n four-letter words make 5n - 1
// characters: 24 for five, 29 for six.
std::string words(int count, const std::string& word = "abcd") {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + word;
    return text;
}

struct ShrinkLabel : formula_screens_test::ScreensTest {
    ShrinkLabel() : ScreensTest(0.5, 0.6) {}

    // As the calculate page sets up a parameter's description.
    static std::unique_ptr<QMLabel> describedLabel(double minimum = 12) {
        // Every setting goes in before any text, because setText runs the fit. The 15-point font
        // set here is the size that fits start from.
        auto label = std::make_unique<QMLabel>(ui::Rect(10, 5, 190, 20));
        label->setNumberOfLines(2);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumFontSize(minimum);
        label->setFont(ui::Font::system(15));
        return label;
    }
};

TEST_F(ShrinkLabel, FitTable) {
    struct Case {
        const char* name;
        std::string text;
        double minimum;
        double size;
    };
    // The expected sizes follow steps of one point down from 15. Twelve words need three lines at
    // 14, but at 13 six words take 29 * 6.5 = 188.5 of the 190 points, so two lines do. The
    // 28-letter word is 196 wide at 14 and 182 at 13; the 32-letter one is still 192 at 12, where
    // the minimum ends the search. With a minimum of 12.5, the step from 13 lands on 12.
    const std::vector<Case> cases = {
        {"fits at the starting size", words(10), 12, 15},
        {"three lines at 15 and 14, two at 13", words(12), 12, 13},
        {"fits at no size: the minimum", words(14), 12, 12},
        {"a minimum between whole sizes: one step below it", words(14), 12.5, 12},
        {"a long word shrinks the font below what the height needs", "abcdefghijklmnopqrstuvwxyzab", 12, 13},
        {"a long word stops at the minimum", "abcdefghijklmnopqrstuvwxyzabcdef", 12, 12},
        {"a long word after short ones", "ab " + std::string("abcdefghijklmnopqrstuvwxyzab"), 12, 13},
        {"empty text keeps the starting size", "", 12, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = describedLabel(c.minimum);
        label->setText(c.text);
        EXPECT_EQ(label->font().size, c.size);
        EXPECT_EQ(label->font().family, ui::Font::system(15).family);
        EXPECT_EQ(label->originalSize(), ui::Size(190, 20));
    }
}

TEST_F(ShrinkLabel, EveryFitStartsFromTheFirstFontSize) {
    auto label = describedLabel();
    label->setText(words(14));
    ASSERT_EQ(label->font().size, 12);
    // The font stands at 12 here, so a fit that started from the current font could not get back
    // to 15.
    label->setText(words(10));
    EXPECT_EQ(label->font().size, 15) << "a shorter text grows back";
    EXPECT_EQ(label->originalPointSize(), 15);
}

TEST_F(ShrinkLabel, OnlyANewSizeRefits) {
    auto label = describedLabel();
    label->setText(words(12));
    ASSERT_EQ(label->font().size, 13);
    // A font set after the text is left alone, and 30 does not become the new starting size: the
    // resize below returns to 15.
    label->setFont(ui::Font::system(30));
    label->setFrame({40, 40, 190, 20});
    EXPECT_EQ(label->font().size, 30) << "moving without resizing does not refit";
    // Ten words take 49 * 7.5 = 367.5 of the 400 points, so twelve make two lines, 18 high.
    label->setFrame({40, 40, 400, 20});
    EXPECT_EQ(label->font().size, 15) << "a wider label fits the text at the starting size";
    EXPECT_EQ(label->originalSize(), ui::Size(400, 20));
}

TEST_F(ShrinkLabel, WithoutShrinkingOrWithOneLineTheTextIsOnlyShown) {
    auto oneLine = describedLabel();
    oneLine->setNumberOfLines(1);
    auto noShrink = describedLabel();
    noShrink->setAdjustsFontSizeToFitWidth(false);
    // With both settings on, fourteen words would end at 12, so 15 shows that no fit ran. The
    // original size is recorded all the same.
    for (QMLabel* label : {oneLine.get(), noShrink.get()}) {
        label->setText(words(14));
        EXPECT_EQ(label->font().size, 15);
        EXPECT_EQ(label->text(), words(14));
        EXPECT_EQ(label->originalSize(), ui::Size(190, 20));
    }
}

TEST_F(ShrinkLabel, TopAlignmentTakesTheTextsHeight) {
    auto label = std::make_unique<QMLabel>(ui::Rect(10, 5, 190, 100));
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    label->setFont(ui::Font::system(15));
    label->setAlignTextOnTop(false);  // switches it on all the same
    EXPECT_TRUE(label->alignTextOnTop());
    EXPECT_EQ(label->frame(), ui::Rect(10, 5, 190, 100)) << "no text yet: nothing to align";
    label->setText(words(10));  // two lines of 9 points
    // Only the height changes; the origin and width stay.
    EXPECT_EQ(label->frame(), ui::Rect(10, 5, 190, 18));
}

}  // namespace
