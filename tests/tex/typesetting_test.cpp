// What the typeset pictures look like, measured: sizes, fractions, growing
// delimiters, line breaks, text, and the LaTeX the engine writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster_test_support.h"

namespace {

// A skip in SetUp keeps the test body from running, so without a font the tests are reported as
// skipped and do not fail on measurements.
class Typesetting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MathFontAvailable()) GTEST_SKIP() << "no OpenType math font installed";
    }
};

TEST_F(Typesetting, SizesGrowFromTinyToHuge) {
    const char* sizes[] = {"\\tiny", "\\small", "\\normalsize", "\\large", "\\Large", "\\LARGE", "\\huge", "\\Huge"};
    Rendered previous;
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        const Rendered rendered = Render(std::string(size) + " x+1");
        ASSERT_TRUE(rendered.ok());
        // A default Rendered already counts as ok, so its height of 0 is what marks the first
        // pass, where there is no smaller size to compare with.
        if (previous.ok() && previous.height > 0) {
            EXPECT_GT(rendered.inkHeight(), previous.inkHeight());
            EXPECT_GT(rendered.inkWidth(), previous.inkWidth());
        }
        previous = rendered;
    }
}

TEST_F(Typesetting, NormalSizeIsTheDefaultAndFitsACalculatorLine) {
    const Rendered plain = Render("{(1+x)}^{2}+\\frac{1}{2}\\sqrt{3}");
    const Rendered normal = Render("\\normalsize {(1+x)}^{2}+\\frac{1}{2}\\sqrt{3}");
    ASSERT_TRUE(normal.ok());
    // Comparing the whole bitmaps proves that the directive changes nothing, neither glyph size
    // nor placement.
    EXPECT_EQ(plain.bits, normal.bits);
    // The width limit is on the raster, margins included, while the height limits below are on the
    // ink alone.
    EXPECT_LT(normal.width, 160);
    EXPECT_GT(normal.inkHeight(), 14);
    EXPECT_LT(normal.inkHeight(), 40);
}

TEST_F(Typesetting, AFractionIsTallerThanItsLine) {
    const Rendered line = Render("\\normalsize 12");
    const Rendered fraction = Render("\\normalsize \\frac{1}{2}");
    const Rendered nested = Render("\\normalsize \\frac{\\frac{1}{2}}{3}");
    const Rendered display = Render("\\normalsize \\displaystyle\\frac{1}{2}");
    // Success has to be checked before measuring: a failed render keeps its extents at -1, and
    // inkHeight() then gives -1 + 1 + 1 = 1, which looks like a real height.
    ASSERT_TRUE(line.ok() && fraction.ok() && nested.ok() && display.ok());
    // Integer arithmetic rounds the bound down: a line with 10 rows of ink gives 50 / 4 = 12, so
    // the fraction needs at least 13.
    EXPECT_GT(fraction.inkHeight(), line.inkHeight() * 5 / 4);
    EXPECT_GT(nested.inkHeight(), fraction.inkHeight());
    EXPECT_GT(display.inkHeight(), fraction.inkHeight());
}

// The height of the ink in the leftmost columns: the left delimiter.
int LeftColumnHeight(const Rendered& rendered) {
    int top = -1, bottom = -1;
    // Five columns from the first inked one, so ink starting at column 3 is read through column 7.
    // The width check keeps the scan inside the raster when the ink starts near its right edge.
    for (int x = rendered.left; x < rendered.left + 5 && x < rendered.width; ++x) {
        for (int y = 0; y < rendered.height; ++y) {
            if (!rendered.pixel(x, y)) continue;
            // Columns are the outer loop here, so a later column can reach higher or lower than an
            // earlier one; both ends need a comparison, unlike the row-by-row scan in Render.
            if (top < 0 || y < top) top = y;
            bottom = std::max(bottom, y);
        }
    }
    return bottom - top + 1;
}

TEST_F(Typesetting, LeftAndRightDelimitersGrowWithTheirContent) {
    for (const char* bracket : {"( \\right)", "[ \\right]", "| \\right|"}) {
        SCOPED_TRACE(bracket);
        // The first character of each entry is the opening delimiter and the rest is the closing
        // part: "( \right)" becomes "\left( " before the content and " \right)" after it.
        const std::string open = std::string("\\normalsize \\left") + bracket[0] + " ";
        const std::string close = std::string(bracket + 1);
        const Rendered small = Render(open + "1" + close);
        const Rendered tall = Render(open + "\\frac{\\frac{1}{2}}{3}" + close);
        const Rendered matrix = Render(open + "\\begin{matrix} 1 & 2 \\\\ 3 & 4 \\\\ 5 & 6 \\end{matrix}" + close);
        ASSERT_TRUE(small.ok() && tall.ok() && matrix.ok());
        // The contents go from one digit to a nested fraction to three matrix rows, and each step
        // must lengthen the delimiter, so one fixed larger size would not pass.
        EXPECT_GT(LeftColumnHeight(tall), LeftColumnHeight(small));
        EXPECT_GT(LeftColumnHeight(matrix), LeftColumnHeight(tall));
        // The delimiter spans most of its content (TeX lets it fall a little
        // short), and its curved ends lie beyond the columns measured.
        const Rendered alone = Render("\\normalsize \\begin{matrix} 1 & 2 \\\\ 3 & 4 \\\\ 5 & 6 \\end{matrix}");
        // Measured against the same matrix without delimiters: if its ink is 50 rows high, the
        // bound is 150 / 4 = 37.
        EXPECT_GE(LeftColumnHeight(matrix), alone.inkHeight() * 3 / 4);
    }
}

TEST_F(Typesetting, ALineBreakAddsALine) {
    const Rendered one = Render("\\normalsize a+b");
    const Rendered two = Render("\\normalsize a+b\\\\c+d");
    const Rendered three = Render("\\normalsize a+b\\\\c+d\\\\e");
    const Rendered trailing = Render("\\normalsize a+b\\\\c+d\\\\");
    ASSERT_TRUE(one.ok() && two.ok() && three.ok() && trailing.ok());
    // The strict bound demands room between the lines: if one line inks 12 rows, two must ink at
    // least 25.
    EXPECT_GT(two.inkHeight(), 2 * one.inkHeight());
    // The third line is a lone e, lower than the b above it, so the space between lines must also
    // make up for the height it lacks.
    EXPECT_GT(three.inkHeight(), two.inkHeight() + one.inkHeight());
    EXPECT_EQ(trailing.bits, two.bits);  // a trailing break adds nothing
}

TEST_F(Typesetting, BlanksCountOnlyInsideText) {
    EXPECT_EQ(Render("x + 1 = y").bits, Render("x+1=y").bits);
    const Rendered spaced = Render("\\text{a b}");
    const Rendered tight = Render("\\text{ab}");
    ASSERT_TRUE(spaced.ok() && tight.ok());
    EXPECT_GT(spaced.inkWidth(), tight.inkWidth() + 2);
}

TEST_F(Typesetting, TextIsUprightAndMathLettersAreItalic) {
    const Rendered upright = Render("\\text{d}");
    const Rendered italic = Render("d");
    ASSERT_TRUE(upright.ok() && italic.ok());
    EXPECT_NE(upright.bits, italic.bits);
    // Both commands must lead to the same upright glyph at the same place, as the bitmaps are
    // compared whole.
    EXPECT_EQ(Render("\\mathrm{d}").bits, upright.bits);
}

TEST_F(Typesetting, PercentIsACharacterNotAComment) {
    // One percent sign is escaped and one is bare. If the bare one started a comment, the +1 after
    // it would be lost.
    const Rendered percent = Render("50\\%+50%+1");
    const Rendered plain = Render("50+50+1");
    ASSERT_TRUE(percent.ok() && plain.ok());
    EXPECT_EQ(percent.missing, 0);
    // No placeholder was drawn, so the extra columns come from the two percent signs themselves.
    EXPECT_GT(percent.inkWidth(), plain.inkWidth() + 10);
}

TEST_F(Typesetting, DisplayStyleSetsLimitsAboveAndBelow) {
    const Rendered inline_ = Render("\\normalsize \\sum_{k=1}^{10}k");
    const Rendered display = Render("\\normalsize \\displaystyle\\sum_{k=1}^{10}k");
    ASSERT_TRUE(inline_.ok() && display.ok());
    EXPECT_GT(display.inkHeight(), inline_.inkHeight() + 8);
    // Limits stacked over and under the sign add height, not width. Up to 7 extra columns are
    // accepted, since display style may also draw a larger sign.
    EXPECT_LT(display.inkWidth(), inline_.inkWidth() + 8);
}

TEST_F(Typesetting, HorizontalSpaceIsInPoints) {
    const Rendered narrow = Render("\\normalsize a\\hspace{10}b");
    const Rendered wide = Render("\\normalsize a\\hspace{50}b");
    const Rendered wideLarge = Render("\\large a\\hspace{50}b");
    ASSERT_TRUE(narrow.ok() && wide.ok() && wideLarge.ok());
    // Subtracting cancels the two letters and leaves 50 - 10 = 40 points of space, expected as 40
    // columns at this size, with one column of leeway for rounding.
    EXPECT_NEAR(wide.inkWidth() - narrow.inkWidth(), 40, 1);
    // \hspace1 before a differential is one point.
    EXPECT_NEAR(Render("\\normalsize x\\hspace1dx").inkWidth() - Render("\\normalsize xdx").inkWidth(), 1, 1);
}

TEST_F(Typesetting, UnknownCommandsAndBytesDegradeToBoxes) {
    struct Case {
        const char* text;
        int boxes;
    };
    // The literals are split before the b because a hex escape takes every hex digit that follows,
    // and b is one: "\xffb" would be a single escape.
    const Case cases[] = {
        {"\\foo x", 1},
        {"x+\\unknown{y}", 1},
        {"a\xff" "b", 1},             // not UTF-8
        {"a\xe2\x88" "b", 2},         // cut-off sequence: a box a byte
        {"a\x01\x02" "b", 0},         // control characters are dropped
        {"∆x+µ", 0},                 // UTF-8 text with look-alikes in the font
        {"\\ ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Rendered rendered = Render(c.text);
        // A text that expects boxes must render. One that expects none may also be refused, and
        // then there is no count to compare.
        ASSERT_TRUE(rendered.ok() || c.boxes == 0);
        if (rendered.ok()) {
            EXPECT_EQ(rendered.missing, c.boxes);
        }
    }
}

TEST_F(Typesetting, UnbalancedInputFromTypingStillRenders) {
    // Each text breaks off or goes astray at a different construct: an unclosed or stray
    // delimiter, an open group, a missing exponent or root index, half a matrix, a lone backslash
    // at the end.
    for (const char* text : {"\\normalsize sin\\left( 1+2", "\\normalsize 1+2 \\right)", "\\normalsize \\frac{1}{",
                             "\\normalsize x^", "\\normalsize }}x{{", "\\normalsize \\sqrt[3", "\\normalsize x+\\left",
                             "\\normalsize \\begin{matrix} 1 & 2", "\\normalsize \\end{matrix} x", "\\normalsize x\\"}) {
        SCOPED_TRACE(text);
        const Rendered rendered = Render(text);
        EXPECT_TRUE(rendered.ok());
        // The unfinished part must not show as a placeholder box, which is reserved for what
        // cannot be drawn, such as the unknown commands in the test above.
        EXPECT_EQ(rendered.missing, 0);
    }
}

// The LaTeX the engine writes for expressions, special functions, registers
// and the placeholders shown while a call is being typed, as the views pass
// it on: a size directive, a blank, and the brackets rewritten.
TEST_F(Typesetting, EngineLatexRendersWithoutPlaceholderBoxes) {
    // Names such as gcd and Min come as plain letters, and signs such as <=, *, ; and ? stand as
    // typed, so each needs a glyph in the font. Matrices end their last row with a break too, and
    // the last two texts put breaks and a framed box inside \text, or follow it with a fraction
    // and no braces.
    const std::vector<std::string> texts = {
        "{x}^{2}",
        "{2}^{{3}}^{2}",
        "{2}^{}-1",
        "{2}^{3}+1",
        "{\\left( 1+x \\right)}^{\\left( \\frac{1}{2} \\right)}",
        "1+\\frac{2}{3}",
        "\\frac{1}{{2}^{3}}",
        "\\frac{\\left( a+b \\right)}{\\left( c+d \\right)}",
        "\\frac{\\frac{1}{2}}{3}",
        "\\sqrt{x}",
        "\\sqrt[3]{x}",
        "\\int_{0}^{1}{\\left(x^2\\right)}\\hspace1dx",
        "\\left(x^2\\right)^{'}_{x=3}",
        "\\left(x^2\\right)_{x=3}",
        "\\left(x^2-2=0\\right)_{0<=x<=2}",
        "\\displaystyle\\sum_{k=1}^{10}{\\left(k^2\\right)}",
        "\\displaystyle\\sum_{k=1,\\Delta=2}^{10}{\\left(k^2\\right)}",
        "\\displaystyle\\prod_{k=1}^{10}{\\left(k\\right)}",
        "3+\\int\\left(?\\right)",
        "\\sqrt[\\left(?\\right)]{\\left(?\\right)}",
        "\\left(?\\right)^{'}",
        "\\left(?\\right)",
        "gcd\\left(?\\right)",
        "lcm\\left(?\\right)",
        "fib\\left(?\\right)",
        "ran\\left(?\\right)",
        "\\sum\\left(?\\right)",
        "\\prod\\left(?\\right)",
        "C\\left(?\\right)",
        "P\\left(?\\right)",
        "\\displaystyle\\sum_{n=1}^{N}{X[n]}",
        "\\displaystyle\\sum_{n=1}^{N}{X[n]^2}",
        "\\displaystyle\\frac{\\sum_{n=1}^{N}{X[n]}}{N}",
        "\\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left( \\sum_{n=1}^{N}{X[n]} \\right)^2}{n^2}}",
        "\\displaystyle\\sqrt{\\frac{n*\\sum_{n=1}^{N}{X[n]^2}-\\left( \\sum_{n=1}^{N}{X[n]} \\right)^2}{n*\\left( n-1 \\right)}}",
        "\\displaystyle Min\\left( X \\right)",
        "\\displaystyle Max\\left( X \\right)",
        "\\displaystyle\\frac{\\sum_{n=1}^{N}{\\left|X[n]-\\bar X\\right|}}{n}",
        "\\displaystyle Median\\left( X \\right)",
        "\\displaystyle Md\\left( X \\right)",
        "\\displaystyle\\sum_{n=1}^{N}{\\left(X[n]-\\bar X\\right)^2}",
        "\\displaystyle\\sqrt[n]{\\prod_{n=1}^{N}{X[n]}}",
        "C^{5}_3",
        "P^{10}_42",
        "gcd\\left( 4;6 \\right)",
        "\\left( 1+2 \\right)",
        "sqrt(",
        "\\left[\\begin{matrix} 1 & 2.5 \\\\ 3 & 4 \\\\ \\end{matrix}\\right]",
        "2*-0+\\left[\\begin{matrix} 1 & 0 & -2 \\\\ 0.5 & 3 & 4 \\\\ 7 & 8 & 9 \\\\ \\end{matrix}\\right]",
        "sin\\left( 30 \\right)+cos\\left( \\pi \\right)!-5%+7;8",
        "\\text{Formula:\\\\\\fbox{F=m*a}\\\\\\hspace{50}\\\\ + F : force\\\\ + m : mass\\\\}\\\\",
        "\\text\\frac{1}{C} = \\sum_{i=1}^n \\frac{1}{C_i}",
    };
    for (const char* size : {"\\normalsize ", "\\large ", "\\Huge "}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(size + text);
            const Rendered rendered = Render(size + text);
            // ASSERT leaves the test at the first text that fails to render, while the two checks
            // after it record a failure and let the loop go on.
            ASSERT_TRUE(rendered.ok());
            EXPECT_EQ(rendered.missing, 0);
            // Render and pixel() take width / 8 as the bytes in a row. A width of 20 would give 2
            // bytes, room for 16 columns, and column 16 would be read from the next row.
            EXPECT_EQ(rendered.width % 8, 0);
        }
    }
}

}  // namespace
