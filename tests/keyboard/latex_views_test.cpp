// The formula pictures: the LaTeX buffers, the text an expression is drawn
// from, the placement of MIMEView for each alignment, the formula view and
// the scrolling formula panel, and what they look like.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "golden.h"
#include "host/headless_host.h"
#include "keyboard/latex/latex_views.h"
#include "keyboard/led/led_texts.h"
#include "keyboard_test_support.h"

namespace {

// ---- buffers ----

TEST(LatexBuffer, CopiesAtMost8191BytesAndNeverSplitsACharacter) {
    const std::string sqrt = "\xE2\x88\x9A";  // three bytes
    struct Case {
        const char* name;
        std::string text;
        size_t expected;
    };
    // At most 8191 bytes fit because one is kept for the closing zero. After 8190 letters one byte
    // is left, so a two- or three-byte sign is dropped whole and 8190 remain. After 8189 letters a
    // two-byte sign ends exactly at 8191 and stays. The "b" is a separate literal because a hex
    // escape would swallow it as another digit.
    const std::vector<Case> cases = {
        {"short", "x^2", 3},
        {"exactly fits", std::string(8191, 'a'), 8191},
        {"one too many", std::string(8192, 'a'), 8191},
        {"far too long", std::string(20000, 'a'), 8191},
        {"three-byte sign across the end", std::string(8190, 'a') + sqrt, 8190},
        {"two-byte sign across the end", std::string(8190, 'a') + "\xC3\x97" + "b", 8190},
        {"two-byte sign ending at the end", std::string(8189, 'a') + "\xC3\x97" + "b", 8191},
        {"four-byte sign across the end", std::string(8188, 'a') + "\xF0\x9D\x90\x80" + "b", 8188},
        {"empty", "", 0},
    };
    // The buffer starts full of 'x' and is reused by the cases, so a missing closing zero shows up
    // as a wrong strlen. The empty case comes last, over the remains of longer text.
    std::vector<char> buffer(kLatexBufferSize, 'x');
    for (const Case& c : cases) {
        const size_t n = CopyLatexText(buffer.data(), buffer.size(), c.text);
        EXPECT_EQ(n, c.expected) << c.name;
        EXPECT_EQ(std::strlen(buffer.data()), c.expected) << c.name;
        EXPECT_EQ(std::string(buffer.data()), c.text.substr(0, c.expected)) << c.name;
    }
}

// ---- LaTeX of expressions ----

TEST(FormulaLatex, LEDExpressionsGiveTheirLatex) {
    ZorvexCore core;
    struct Case {
        const char* shown;  // as the LED display shows it
        const char* latex;  // what the picture is typeset from (after the size)
    };
    // The `latex` text only has to occur somewhere in the result, so the integral and sum rows
    // check just the command. In the second row the literal is split before "2", which would
    // otherwise be read as part of the hex escape.
    const std::vector<Case> cases = {
        {"\xE2\x88\x9A(2)\xC3\xB7(1+3^2)", "\\frac{\\sqrt{2}}{\\left( 1+{3}^{2} \\right)}"},
        {"1\xC3\xB7" "2", "\\frac{1}{2}"},
        {"2^10", "{2}^{10}"},
        {"3\xE2\x88\x9A(8)", "\\sqrt[3]{8}"},
        {"\xE2\x88\xAB(sin(x)^2;x;0;pi)", "\\int"},
        {"\xE2\x88\x91(x;x;1;10)", "\\sum"},
    };
    for (const Case& c : cases) {
        const std::string engine = ConvertExpressionToEngineText(c.shown);
        const std::string latex = FormulaLatexText(core, engine, "\\normalsize");
        // The size command must come first, followed by one space.
        EXPECT_EQ(latex.rfind("\\normalsize ", 0), 0u) << c.shown;
        EXPECT_NE(latex.find(c.latex), std::string::npos) << c.shown << " -> " << engine << " -> " << latex;
    }
    // An empty expression gives a placeholder sentence, so there is still something to typeset.
    EXPECT_EQ(FormulaLatexText(core, "", "\\normalsize"), "\\normalsize Empty String!");
}

TEST(FormulaLatex, AnOverlongExpressionIsCutAndStillTypesets) {
    ZorvexCore core;
    std::string expression;
    while (expression.size() < 12000) expression += "(1+2)*";
    // The loop stops after 2000 groups of six characters, exactly 12000, and this makes 12001,
    // well past the buffer.
    expression += "3";
    const std::string latex = FormulaLatexText(core, expression, "\\large");
    EXPECT_LT(latex.size(), kLatexBufferSize);
    LatexPicture picture;
    // The cut may fall anywhere in the row of brackets, and what is left must still typeset.
    EXPECT_TRUE(picture.typeset(latex.c_str()));
}

// ---- MIMEView ----

class MIMEViewTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        host::HeadlessOptions options;
        // At scale 1 one raster pixel is one window pixel, which the pixel comparisons below rely
        // on.
        options.scale = 1;
        host = std::make_unique<host::HeadlessHost>(options);
    }
    void TearDown() override {
        host.reset();
        KeyboardTest::TearDown();
    }
    // Pixel probe: true when the window pixel is dark ink.
    static bool ink(const gfx::Image& image, int x, int y) {
        const uint32_t p = image.pixel(x, y);
        // All three colour channels must be below 128. Alpha is not looked at, so clear black
        // would count as ink; the tests that probe pixels therefore put white behind the picture.
        return ((p >> 16) & 255) < 128 && ((p >> 8) & 255) < 128 && (p & 255) < 128;
    }
    std::unique_ptr<host::HeadlessHost> host;
};

TEST_F(MIMEViewTest, AlignmentsPlaceThePicture) {
    struct Case {
        const char* name;
        bool byMode;
        int mode;        // for the second constructor
        int setTo;       // then setAlignment (-1: not called)
        int alignment;   // what the view keeps
        bool centred;
    };
    // Only alignment 1 centres. The constructor keeps 3 as given, while setAlignment ignores it
    // and leaves the earlier value.
    const std::vector<Case> cases = {
        {"plain constructor", false, 0, -1, 1, true},
        {"mode 0", true, 0, -1, 0, false},
        {"mode 1", true, 1, -1, 1, true},
        {"mode 2 draws like 0", true, 2, -1, 2, false},
        {"mode 3 taken as it comes", true, 3, -1, 3, false},
        {"setAlignment 3 is ignored", true, 1, 3, 1, true},
        {"setAlignment 2", false, 0, 2, 2, false},
        {"setAlignment 0", false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto view = c.byMode ? std::make_shared<MIMEView>(ui::Rect(0, 0, 300, 80), c.mode)
                             : std::make_shared<MIMEView>(ui::Rect(0, 0, 300, 80));
        if (c.setTo >= 0) view->setAlignment(c.setTo);
        EXPECT_EQ(view->alignment(), c.alignment) << c.name;
        // The constructor without a mode turns touches off, and the one with a mode leaves them
        // on.
        EXPECT_EQ(view->isUserInteractionEnabled(), c.byMode) << c.name;
        view->renderExpression("x+1", "\\Large");
        ASSERT_GT(view->m_bmWidth(), 0) << c.name;
        // Raster rows are whole bytes of eight pixels, so the width is a multiple of 8.
        EXPECT_EQ(view->m_bmWidth() % 8, 0) << c.name;
        const ui::Point origin = view->pictureOrigin();
        // The half is cut to a whole number: a picture 35 high in 80 points gives 22.5 and so 22.
        EXPECT_EQ(origin.y, static_cast<int>((80 - view->m_bmHeight()) * 0.5)) << c.name;
        // Pictures that are not centred start at a fixed left margin of 10.
        EXPECT_EQ(origin.x, c.centred ? static_cast<int>((300 - view->m_bmWidth()) * 0.5) : 10) << c.name;
    }
}

TEST_F(MIMEViewTest, DrawsExactlyTheRasterInkAtScaleOne) {
    auto view = std::make_shared<MIMEView>(ui::Rect(0, 0, 320, 100), 0);
    view->setBackgroundColor(ui::Color::white(1));
    host->window().addSubview(view);
    view->renderExpression("\\frac{a+b}{\\sqrt{2}}", "\\huge");
    ASSERT_GT(view->m_bmHeight(), 0);
    const gfx::Image shot = host->snapshot();
    // The view sits at the window's origin, so its picture origin can be used directly as window
    // coordinates.
    const ui::Point o = view->pictureOrigin();
    const unsigned char* bits = RasterPixels(view->m_pData());
    const int rowBytes = view->m_bmWidth() / 8;
    int checked = 0;
    for (int r = 0; r < view->m_bmHeight(); ++r)
        for (int c = 0; c < view->m_bmWidth(); ++c) {
            // One bit stands for one pixel, the lowest bit being the leftmost. Column 10 is in
            // byte 1 of its row, under mask 4.
            const bool set = bits[r * rowBytes + c / 8] & (1 << (c % 8));
            ASSERT_EQ(ink(shot, static_cast<int>(o.x) + c, static_cast<int>(o.y) + r), set) << r << "," << c;
            ++checked;
        }
    // Keeps the loops from passing on a picture with hardly any pixels.
    EXPECT_GT(checked, 100);
}

TEST_F(MIMEViewTest, BracketsAreRewrittenOnlyWithASize) {
    MIMEView sized(ui::Rect(0, 0, 300, 80));
    sized.renderExpression("(1+2)", "\\normalsize");
    LatexPicture direct;
    // Typesetting the rewritten text directly must give the same size, which shows that the size
    // argument turned plain brackets into stretching ones.
    ASSERT_TRUE(direct.typeset("\\normalsize \\left( 1+2 \\right)"));
    EXPECT_EQ(sized.m_bmWidth(), direct.width());
    EXPECT_EQ(sized.m_bmHeight(), direct.height());

    MIMEView plain(ui::Rect(0, 0, 300, 80));
    // Without a size the text goes to the typesetter as it is, brackets included.
    plain.renderExpression("(1+2)");
    LatexPicture unsized;
    ASSERT_TRUE(unsized.typeset("(1+2)"));
    EXPECT_EQ(plain.m_bmWidth(), unsized.width());
}

TEST_F(MIMEViewTest, NothingToTypesetLeavesNoPictureAndDrawsNothing) {
    auto view = std::make_shared<MIMEView>(ui::Rect(0, 0, 200, 60));
    host->window().setBackgroundColor(ui::Color::white(1));
    host->window().addSubview(view);
    view->renderExpression("x", "\\Large");
    ASSERT_GT(view->m_bmWidth(), 0);
    // Something was drawn first on purpose: the empty text must drop that picture and not leave it
    // standing.
    view->renderExpression("");
    EXPECT_EQ(view->m_pData(), nullptr);
    EXPECT_EQ(view->m_bmWidth(), 0);
    EXPECT_EQ(view->m_bmHeight(), 0);
    const gfx::Image shot = host->snapshot();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_FALSE(ink(shot, x, y));
    view->releaseData();  // twice is harmless
    EXPECT_EQ(view->m_pData(), nullptr);
}

TEST_F(MIMEViewTest, AViewShorterThanItsPictureCentresItWithANegativeTop) {
    MIMEView view(ui::Rect(0, 0, 300, 10));
    view.renderExpression("\\frac{\\frac{1}{2}}{\\frac{3}{4}}", "\\Huge");
    ASSERT_GT(view.m_bmHeight(), 10);
    EXPECT_LT(view.pictureOrigin().y, 0);
    // The cast cuts toward zero, also below it: a picture 45 high gives -17.5 and so -17, where
    // rounding down would give -18.
    EXPECT_EQ(view.pictureOrigin().y, static_cast<int>((10 - view.m_bmHeight()) * 0.5));
}

TEST_F(MIMEViewTest, AWidePictureIsDrawnWhole) {
    std::string sum = "1";
    for (int i = 0; i < 400; ++i) sum += "+1";
    auto view = std::make_shared<MIMEView>(ui::Rect(0, 0, 320, 40), 0);
    view->renderExpression(sum.c_str(), "\\normalsize");
    // The 401 ones make a row far wider than the view, and its full width must be kept.
    EXPECT_GT(view->m_bmWidth(), 2040);
    // Twenty extra points leave the left margin of 10 and as much again at the right.
    gfx::Bitmap target({static_cast<double>(view->m_bmWidth() + 20), 40}, 1);
    gfx::Context ctx(target);
    // Draws straight into the bitmap, as a window would show only the first 320 points.
    view->renderingThread(ctx);
    // Ink at both ends of the long row.
    bool left = false, right = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 10; x < 30; ++x) left = left || (target.pixel(x, y) >> 24) > 128;
        // The picture spans x from 10 to its width plus 10, so this looks at its last 30 columns.
        // Alpha is enough here because nothing is painted behind the ink.
        for (int x = view->m_bmWidth() - 20; x < view->m_bmWidth() + 10; ++x)
            right = right || (target.pixel(x, y) >> 24) > 128;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

// ---- the formula panel ----

TEST_F(MIMEViewTest, FormulaPanelFollowsTheExpressionAndScrollsToItsEnd) {
    ZorvexCore core;
    UILEDFormulaController panel;
    panel.setCalcCore(&core);
    panel.createGifFromString("", 1);
    // Empty input still gives the panel its views, with the placeholder as their text.
    EXPECT_EQ(panel.formulaView()->latexText(), "\\normalsize Empty String!");
    EXPECT_EQ(panel.contentSizeForViewInPopover().width, 320);
    EXPECT_EQ(panel.scrollView()->frame().size.width, 305);

    panel.refreshFormula("RT(2;2)/(1+3^2)");
    const int narrow = panel.formulaView()->m_bmWidth();
    // The content is the picture's width plus 50 points. This formula fits into the 305-point
    // scroll view, so the offset stays 0.
    EXPECT_EQ(panel.scrollView()->contentSize().width, narrow + 50);
    EXPECT_EQ(panel.scrollView()->contentOffset().x, 0);

    std::string wide = "RT(2;2)/(1+3^2)";
    // Adds twelve fractions, from 0/(x+0) to 11/(x+11), to push the content past 305 points.
    for (int i = 0; i < 12; ++i) wide += "+" + std::to_string(i) + "/(x+" + std::to_string(i) + ")";
    UIFormulaView* before = panel.formulaView();
    panel.refreshFormula(wide);
    EXPECT_EQ(panel.formulaView(), before);  // the same views, typeset again
    const double content = panel.scrollView()->contentSize().width;
    EXPECT_GT(content, 305);
    // The offset puts the end of the formula at the right edge: content 900 wide would be scrolled
    // by 595.
    EXPECT_EQ(panel.scrollView()->contentOffset().x, content - 305);
}

class LatexPicturesTest : public MIMEViewTest {
protected:
    void SetUp() override {
        // Calls the base fixture directly and skips MIMEViewTest::SetUp, so only one host is made,
        // at scale 2 instead of 1.
        KeyboardTest::SetUp();
        host::HeadlessOptions options;
        options.scale = 2;
        host = std::make_unique<host::HeadlessHost>(options);
    }
};

TEST_F(LatexPicturesTest, EquationAndResultAsTheSolverShowsThem) {
    auto panel = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 130));
    panel->setBackgroundColor(ui::Color::white(1));
    auto equation = std::make_shared<MIMEView>(ui::Rect(0, 0, 320, 70));
    // Mode 0 puts the result at the left margin, while the equation above it is centred.
    auto result = std::make_shared<MIMEView>(ui::Rect(0, 70, 320, 60), 0);
    panel->addSubview(equation);
    panel->addSubview(result);
    host->window().addSubview(panel);
    equation->renderExpression("{x}^{2}-\\frac{3}{2}x+\\sqrt{5}=0", "\\Large");
    result->renderExpression("x_{1}=\\frac{3+\\sqrt{9-16\\sqrt{5}}}{4}", "\\normalsize");
    testing_support::expectMatchesGolden(host->snapshot(*panel), "mimeview_equation");
}

TEST_F(LatexPicturesTest, FormulaPanelOfAnLEDExpression) {
    ZorvexCore core;
    auto panel = std::make_shared<UILEDFormulaController>();
    panel->setCalcCore(&core);
    panel->view()->setFrame({0, 0, 320, 90});
    // The text takes the same way as an LED expression, through the engine's notation before it
    // becomes LaTeX.
    panel->createGifFromString(ConvertExpressionToEngineText("\xE2\x88\xAB(sin(x)^2;x;0;pi)+3\xE2\x88\x9A(8)\xC3\xB7(1+2)"), 1);
    host->window().addSubview(panel->view());
    testing_support::expectMatchesGolden(host->snapshot(*panel->view()), "formula_panel");
}

}  // namespace
