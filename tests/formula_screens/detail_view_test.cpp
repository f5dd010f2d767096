// The detail page: the framed formula at (20, 20), the flow of pictures and
// LaTeX pieces in rows 20 points apart, cheat sheets, which illustration names
// are pictures, where pictures are read from, and the page reported while
// scrolling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "formula_screens_test_support.h"
#include "keyboard/latex/latex_views.h"
#include "library/module_state.h"
#include "screens/detail_view.h"
#include "ui/image_view.h"
#include "ui/label.h"

namespace {

using formula_screens_test::WritePicture;

// Builds small formula items, lays each out in a real DetailView and checks the frames of the
// pieces placed in its scroll view. The fixture points the shared module state at a resource
// folder under the test's home, and picture files are written there or in the documents folder
// before the view is made, because the layout is read straight after setFormula. Expected
// positions are worked out from the measured size of the formula box, so they do not depend on the
// fonts in use. Later cases cover cheat sheets, page reports while scrolling, resizing and the
// copying of a node record.
struct Parameter {
    std::string name;
    std::string description;
};

// The parameter and image arrays are set even when they are empty, but the description is set only
// when there is text, so an item made without one has no description at all rather than an empty
// string.
QMFormulaDictionary makeItem(const char* type, const std::string& mime, const std::vector<Parameter>& parameters = {},
                             const std::vector<std::string>& images = {}, const std::string& description = "") {
    QMFormulaDictionary item;
    item.setFormulaName("Item");
    item.setFormulaType(type);
    item.setFormulaMime(mime);
    foundation::Array list;
    for (const Parameter& p : parameters) {
        FormulaParameterDictionary parameter;
        parameter.setParameterName(p.name);
        parameter.setParameterDescription(p.description);
        list.append(parameter.dictionary());
    }
    item.setFormulaParameterArray(list);
    foundation::Array names;
    for (const std::string& name : images) names.append(name);
    item.setFormulaImageArray(names);
    if (!description.empty()) item.setFormulaDescription(description);
    return item;
}

// The TeX is the same on each call, so two items from here differ only in pictures and
// description, and their formula boxes can be compared.
QMFormulaDictionary formula(const std::vector<std::string>& images = {}, const std::string& description = "") {
    return makeItem(kFormulaTypeCalculableLeaf, "V = I \\cdot R", {}, images, description);
}

// Keeps each report in order, repeats included, so a test sees how often the view reports as well
// as what.
struct RecordingReceiver : DetailViewPageReceiver {
    std::vector<int> pages;
    void setCurrentPage(int page) override { pages.push_back(page); }
};

// Each test starts in the "Optics" book; a test that needs another book changes the module state
// itself.
struct DetailPage : formula_screens_test::ScreensTest {
    DetailPage() {
        FormulaModuleState& state = formulaModuleState();
        state.m_strResourcePath = (home.path() / "Resources").string();
        state.m_strCurrentBook = "Optics";
    }

    // Reads the current book at the time of the call. A test that switches books must do so before
    // it writes its pictures, or they land in the previous book's folder.
    std::filesystem::path bookImage(const std::string& name) const {
        return home.path() / "Resources" / "Formulas" / formulaModuleState().m_strCurrentBook / "Image" / name;
    }

    // The page is 320 x 369 points, the figures behind the widths and minimum heights expected
    // below. The caller owns the view, and the pointers handed out by pieces() are valid only
    // while it lives.
    std::unique_ptr<DetailView> show(const QMFormulaDictionary& item, std::uint32_t form = 0) {
        auto view = std::make_unique<DetailView>(ui::Rect(0, 0, 320, 369));
        view->setFormula(item, form);
        return view;
    }

    // Looks only at the direct subviews of the scroll view and keeps their order, so index 0 is
    // the first piece of that type added to the page. A class derived from T matches as well.
    template <class T>
    static std::vector<T*> pieces(const DetailView& view) {
        std::vector<T*> found;
        for (const auto& sub : view.m_pScrollView()->subviews())
            if (auto* piece = dynamic_cast<T*>(sub.get())) found.push_back(piece);
        return found;
    }

    // Height of the formula box of `item` alone.
    ui::Size boxSize(const QMFormulaDictionary& item) {
        // The view ends with this function, so the size is returned by value. With no box on the
        // page, at(0) throws and the test fails instead of reading past the end.
        auto view = show(item);
        return pieces<MIMEView>(*view).at(0)->frame().size;
    }
};

TEST_F(DetailPage, AFormulaAloneIsItsBoxAtTheMargin) {
    auto view = show(formula());
    const std::vector<MIMEView*> boxes = pieces<MIMEView>(*view);
    ASSERT_EQ(boxes.size(), 1u);
    const MIMEView& box = *boxes[0];
    // Without this check a box of zero width would satisfy the frame comparison below and prove
    // nothing.
    ASSERT_GT(box.m_bmWidth(), 0);
    EXPECT_EQ(box.frame(), ui::Rect(20, 20, box.m_bmWidth(), box.m_bmHeight()));
    // The width is the box plus a margin of 20 on either side. The height is never less than the
    // page's own 369.
    EXPECT_EQ(view->m_pScrollView()->contentSize(),
              ui::Size(box.m_bmWidth() + 40, std::max(369.0, double(box.m_bmHeight()))));
    EXPECT_EQ(view->getPages(), 1);
}

TEST_F(DetailPage, OnlyDescribedParametersAreListedInTheBox) {
    // The box with no parameters is the yardstick for the cases below.
    const ui::Size bare = boxSize(formula());
    struct Case {
        const char* name;
        std::vector<Parameter> parameters;
        bool taller;
    };
    const std::vector<Case> cases = {
        {"an empty description is left out", {{"R", ""}}, false},
        {"a described parameter adds a line", {{"R", "resistance"}}, true},
        {"described and not", {{"V", "voltage"}, {"R", ""}}, true},
    };
    // A parameter that is left out must leave the whole size equal, width included. One that is
    // listed is only required to add height, since the width depends on the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::Size box = boxSize(makeItem(kFormulaTypeCalculableLeaf, "V = I \\cdot R", c.parameters));
        if (c.taller)
            EXPECT_GT(box.height, bare.height);
        else
            EXPECT_EQ(box, bare);
    }
    // Two described parameters take two lines.
    const ui::Size one = boxSize(makeItem(kFormulaTypeCalculableLeaf, "V = I \\cdot R", {{"V", "voltage"}}));
    // Compared with the box for one described parameter, not with the bare one, so a heading that
    // appears once for the whole list cannot pass for the second line.
    const ui::Size two =
        boxSize(makeItem(kFormulaTypeCalculableLeaf, "V = I \\cdot R", {{"V", "voltage"}, {"I", "current"}}));
    EXPECT_GT(two.height, one.height);
}

// A theory with no TeX has nothing to frame: no "Formula:" over an empty
// box; its description starts the page.
TEST_F(DetailPage, AFormWithoutTexShowsNoEmptyBox) {
    QMFormulaDictionary item;
    item.setFormulaType(kFormulaTypeUncalculableLeaf);
    auto view = show(item);
    EXPECT_TRUE(pieces<MIMEView>(*view).empty());
    // With neither TeX nor description there is nothing to count, so the page count is 0 and not
    // 1.
    EXPECT_EQ(view->getPages(), 0);
    item.setFormulaDescription("Notes only.");
    // Assigning the new view destroys the first one, so the pieces must be looked up again.
    view = show(item);
    EXPECT_TRUE(pieces<MIMEView>(*view).empty());
    const std::vector<ui::Label*> labels = pieces<ui::Label>(*view);
    ASSERT_EQ(labels.size(), 1u);
    // With no box above it, the description takes the place at the margin that the box would have
    // had.
    EXPECT_EQ(labels[0]->frame().origin, ui::Point(20, 20));
}

TEST_F(DetailPage, PicturesFlowInRowsTwentyPointsApart) {
    WritePicture(bookImage("p1.png"), 100, 50);
    WritePicture(bookImage("p2.png"), 100, 80);
    WritePicture(bookImage("wide.png"), 200, 40);
    WritePicture(bookImage("next.png"), 50, 30);
    auto view = show(formula({"p1.png", "p2.png", "wide.png", "next.png"}));
    // The first row starts 20 below the box, which itself starts at 20: box height + 40.
    const double top = pieces<MIMEView>(*view)[0]->m_bmHeight() + 40;
    const std::vector<ui::ImageView*> pictures = pieces<ui::ImageView>(*view);
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures[0]->frame(), ui::Rect(20, top, 100, 50));
    // The first picture ends at 20 + 100 = 120, and a gap of 20 puts the second at 140. It ends at
    // 240, so a third of width 200 would run from 260 to 460, past the page's 320.
    EXPECT_EQ(pictures[1]->frame(), ui::Rect(140, top, 100, 80));
    // Too wide to join: a new row 20 below the taller of the two.
    EXPECT_EQ(pictures[2]->frame(), ui::Rect(20, top + 100, 200, 40));
    // The piece after it starts a further row.
    EXPECT_EQ(pictures[3]->frame(), ui::Rect(20, top + 160, 50, 30));
    // The formula box counts as a page along with the four pictures.
    EXPECT_EQ(view->getPages(), 5);
    // The last row's top, its height of 30 and a margin of 20 below it.
    EXPECT_EQ(view->m_pScrollView()->contentSize().height, top + 160 + 30 + 20);
}

// A picture wider than the page is scaled down to the page's width less
// its margins, whole: 320 - 2 * 20 = 280 wide, 60 * 280 / 400 = 42 high
// (by hand); it stands alone on its row.
TEST_F(DetailPage, APictureWiderThanThePageStandsAloneOnItsRowScaledToFit) {
    WritePicture(bookImage("huge.png"), 400, 60);
    WritePicture(bookImage("small.png"), 40, 40);
    auto view = show(formula({"huge.png", "small.png"}));
    const double top = pieces<MIMEView>(*view)[0]->m_bmHeight() + 40;
    const std::vector<ui::ImageView*> pictures = pieces<ui::ImageView>(*view);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->frame(), ui::Rect(20, top, 280, 42));
    // The scaled height sets the next row: 42 + 20 = 62. Using the original height of 60 would
    // give 80.
    EXPECT_EQ(pictures[1]->frame(), ui::Rect(20, top + 62, 40, 40));
    EXPECT_LE(view->m_pScrollView()->contentSize().width, 320);
}

TEST_F(DetailPage, TheDescriptionComesBelowTheBoxAndTheRowsBelowIt) {
    WritePicture(bookImage("p1.png"), 100, 50);
    auto view = show(formula({"p1.png"}, "Current through a resistor."));
    const double boxHeight = pieces<MIMEView>(*view)[0]->m_bmHeight();
    const std::vector<ui::Label*> labels = pieces<ui::Label>(*view);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text(), "Description:\n + Current through a resistor.");
    EXPECT_EQ(labels[0]->frame().origin, ui::Point(20, boxHeight + 40));
    EXPECT_EQ(labels[0]->font().family, ui::Font::named("Courier", 17).family);
    const double labelBottom = labels[0]->frame().maxY();
    // Text can measure to a fraction of a point, and the row below the label starts at a whole
    // one, so the expected value is cut down rather than rounded.
    EXPECT_EQ(pieces<ui::ImageView>(*view).at(0)->frame().origin, ui::Point(20, std::trunc(labelBottom + 20)));
    EXPECT_EQ(view->getPages(), 2) << "the description does not count";
}

TEST_F(DetailPage, WhichIllustrationNamesArePictures) {
    struct Case {
        const char* book;
        std::vector<std::string> names;
        size_t pictures;
        size_t latex;  // besides the formula box
    };
    // An extension in mixed case makes the name LaTeX even though such a file exists. Optics_3.gif
    // yields no piece while Optics is the current book but is typeset under Math, so the outcome
    // depends on the book as well as the name.
    const std::vector<Case> cases = {
        {"Optics", {"diagram.PNG"}, 1, 0},
        {"Optics", {"diagram.Png"}, 0, 1},
        {"Optics", {"Optics_3.gif"}, 0, 0},
        {"Math", {"Optics_3.gif"}, 0, 1},
        // Missing and undecodable pictures take no room and do not count.
        {"Optics", {"absent.png", "broken.png", "diagram.PNG"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + ": " + c.names.front());
        // Set before the pictures are written, because bookImage() follows the current book.
        formulaModuleState().m_strCurrentBook = c.book;
        WritePicture(bookImage("diagram.PNG"), 60, 40);
        WritePicture(bookImage("diagram.Png"), 60, 40);
        // The file exists but its three bytes are no PNG, which separates a failed decode from a
        // missing file.
        foundation::writeFileAtomically(bookImage("broken.png").string(), std::vector<std::uint8_t>{1, 2, 3});
        auto view = show(formula(c.names));
        EXPECT_EQ(pieces<ui::ImageView>(*view).size(), c.pictures);
        EXPECT_EQ(pieces<MIMEView>(*view).size(), 1 + c.latex);
        // The 1 is the formula box. In the last case two of the three names yield nothing, so the
        // count is 1 + 1 + 0 = 2.
        EXPECT_EQ(view->getPages(), int(1 + c.pictures + c.latex));
    }
}

TEST_F(DetailPage, TheUsersOwnBookReadsPicturesFromTheDocumentsFolder) {
    WritePicture(std::filesystem::path(foundation::applicationDocumentsPath()) / "Image" / "own.png", 60, 30);
    // The three spellings must behave alike: the name of the user's book is matched whatever its
    // case.
    for (const char* book : {"User Define", "USER DEFINE", "user define"}) {
        SCOPED_TRACE(book);
        formulaModuleState().m_strCurrentBook = book;
        WritePicture(bookImage("own.png"), 10, 10);  // a same-named picture that must not be used
        auto view = show(formula({"own.png"}));
        ASSERT_EQ(pieces<ui::ImageView>(*view).size(), 1u);
        // The size tells which file was read: 60 x 30 from the documents folder, 10 x 10 from the
        // book's.
        EXPECT_EQ(pieces<ui::ImageView>(*view)[0]->frame().size, ui::Size(60, 30));
    }
}

TEST_F(DetailPage, ABuiltInBookFindsAPictureTheUserChoseInTheDocumentsFolder) {
    WritePicture(std::filesystem::path(foundation::applicationDocumentsPath()) / "Image" / "chosen.png", 60, 30);
    WritePicture(std::filesystem::path(foundation::applicationDocumentsPath()) / "Image" / "p1.png", 10, 10);
    // p1.png now exists in both folders with different sizes, while chosen.png is only in the
    // documents folder. One page therefore shows both the fallback and the order of the search.
    WritePicture(bookImage("p1.png"), 100, 50);
    auto view = show(formula({"chosen.png", "p1.png"}));
    const std::vector<ui::ImageView*> pictures = pieces<ui::ImageView>(*view);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->frame().size, ui::Size(60, 30));
    // The book's own picture wins over a namesake in the documents folder.
    EXPECT_EQ(pictures[1]->frame().size, ui::Size(100, 50));
}

TEST_F(DetailPage, ACheatSheetShowsItsPagesSideBySide) {
    auto view = show(makeItem(kFormulaTypeCheatsheetLeaf, "\"x^2\" \"y^2\""));
    const std::vector<MIMEView*> pages = pieces<MIMEView>(*view);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(view->getPages(), 2);
    EXPECT_EQ(pages[0]->frame().origin, ui::Point(20, 20));
    // The first page starts at 20 and is followed by a gap of 20, hence 40 plus its width.
    EXPECT_EQ(pages[1]->frame().origin, ui::Point(40 + pages[0]->m_bmWidth(), 20));
    EXPECT_EQ(view->m_pScrollView()->contentSize().width, 320);
}

TEST_F(DetailPage, ACheatSheetsDescriptionCountsAndItsPagesFollowIt) {
    WritePicture(bookImage("p1.png"), 100, 50);
    auto view = show(makeItem(kFormulaTypeCheatsheetLeaf, "\"x^2\" \"y^2\"", {}, {"p1.png"}, "Squares."));
    const std::vector<ui::Label*> labels = pieces<ui::Label>(*view);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->frame().origin, ui::Point(20, 20));
    // No formula box stands above the description here, so the row starts at the top margin of 20,
    // the label's height and a gap of 20, cut to a whole point.
    const double top = std::trunc(labels[0]->frame().size.height + 40);
    const std::vector<MIMEView*> pages = pieces<MIMEView>(*view);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->frame().origin, ui::Point(20, top));
    // The illustrations continue the same row.
    EXPECT_EQ(pieces<ui::ImageView>(*view).at(0)->frame().origin,
              ui::Point(60 + pages[0]->m_bmWidth() + pages[1]->m_bmWidth(), top));
    // Description, two sheet pages and one picture. On a formula's page the description is not
    // counted, so the two kinds of item differ here.
    EXPECT_EQ(view->getPages(), 4);
}

TEST(DetailPages, MakePagesFromSplitsAtQuoteBlankQuote) {
    struct Case {
        std::string text;
        std::vector<std::string> pages;
    };
    // The outermost quotes are dropped too, so a text with a single page comes back without them.
    const std::vector<Case> cases = {
        {"\"x^2\" \"y^2\"", {"x^2", "y^2"}},
        {"\"a\"", {"a"}},
        {"\"a\" \"b\" \"c+d\"", {"a", "b", "c+d"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DetailView::makePagesFrom(c.text), c.pages) << c.text;
}

TEST_F(DetailPage, OtherItemsLeaveThePageEmpty) {
    // One known type that is not a leaf and one unknown type: both leave a content size equal to
    // the page, with nothing to scroll.
    for (const char* type : {kFormulaTypeList, "Something"}) {
        auto view = show(makeItem(type, "x"));
        EXPECT_TRUE(pieces<MIMEView>(*view).empty());
        EXPECT_EQ(view->getPages(), 0);
        EXPECT_EQ(view->m_pScrollView()->contentSize(), ui::Size(320, 369));
    }
}

TEST_F(DetailPage, ScrollingReportsThePageNearestTheOffset) {
    auto view = show(formula());
    RecordingReceiver receiver;
    view->setPageReceiver(&receiver);
    // Pages are 320 wide: 320 gives page 1 and 0 gives page 0, while 128 is 0.4 of a page and goes
    // to the nearer page 0. The second 0 shows that a report is sent even when the page has not
    // changed.
    for (double offset : {320.0, 0.0, 128.0}) view->m_pScrollView()->setContentOffset({offset, 0});
    EXPECT_EQ(receiver.pages, (std::vector<int>{1, 0, 0}));
}

TEST_F(DetailPage, ANewFrameResizesOnlyTheScrollView) {
    auto view = show(formula());
    const ui::Size content = view->m_pScrollView()->contentSize();
    view->setFrame({0, 0, 320, 457});
    EXPECT_EQ(view->m_pScrollView()->frame(), ui::Rect(0, 0, 320, 457));
    // The content keeps the size it was laid out with, so a taller frame alone does not run the
    // layout again.
    EXPECT_EQ(view->m_pScrollView()->contentSize(), content);
    EXPECT_EQ(pieces<MIMEView>(*view).size(), 1u);
}

TEST_F(DetailPage, ANodeRecordIsCopiedWithItsLineBreaksAsBackslashN) {
    auto view = show(formula());
    _tag_formula_des des;
    des.m_strDescription = "one<br>two<br>";
    _tag_formula_detail det;
    // The braces zero the record, so fields not set below hold no stray values when it is copied.
    _fornode node{};
    node.pFormulasDes = &des;
    node.pFormulasDet = &det;
    CopyTextToField(node.m_szNodeName, sizeof node.m_szNodeName, "Snell's law");
    view->setNodeInfo(node);
    const _fornode& copy = view->formulaNodeInfo().m_NodeInfo;
    EXPECT_STREQ(copy.m_szNodeName, "Snell's law");
    // The copy must have a description record of its own. If it shared the sender's, rewriting the
    // line breaks would alter the sender's text, and the pointer would dangle once the sender's
    // record is gone.
    ASSERT_NE(copy.pFormulasDes, &des);
    // Each <br> becomes two characters, a backslash and an n, not a newline; the one at the end is
    // replaced as well.
    EXPECT_EQ(copy.pFormulasDes->m_strDescription, "one\\ntwo\\n");
    EXPECT_EQ(des.m_strDescription, "one<br>two<br>") << "the sender's record is untouched";
    EXPECT_FALSE(view->getFormulaInfo(nullptr));
}

}  // namespace
