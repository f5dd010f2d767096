/*
 * Turns one library item into views on a scroll view and reports which page is scrolled to.
 * Setting an item or a node record runs the layout, which picks the formula or the cheat sheet
 * path by the item's type. Both paths place the description by hand and hand over to a shared row
 * filler for the remaining pieces. A single flow record travels through these steps by reference,
 * carrying the open row and the content extent, which becomes the scroll view's content size at
 * the end. LaTeX pieces must be rendered before they are placed, since their size comes from the
 * rendered bitmap.
 */
#include "screens/detail_view.h"

#include <cmath>
#include <limits>

#include "shell/language_manager.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/image.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "keyboard/latex/latex_views.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "ui/image_loading.h"
#include "ui/image_view.h"
#include "ui/label.h"

// The row being filled and the content extent built so far.
struct DetailView::Flow {
    double bounds = 0;     // B: the width a row may use
    double width = 0;      // W
    double height = 0;     // H
    // Top edge of the open row, in the scroll view's content coordinates.
    double rowTop = 0;     // f
    // Each piece is counted together with the gap before it, so the next piece starts at this
    // value plus one more gap.
    double usedWidth = 0;  // u: 0 for an empty row
    // Height of the tallest piece in the open row. It goes back to 0 together with usedWidth when
    // a row is closed.
    double rowHeight = 0;  // A
};

namespace {

// Equal to the margin on purpose of the row arithmetic: in an empty row, usedWidth + kGap is then
// the left margin itself.
constexpr double kGap = DetailView::kMargin;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return ToLowerString(a) == ToLowerString(b);
}

bool endsWith(std::string_view text, std::string_view tail) {
    // The length is compared first because the subtraction is unsigned: for a shorter text it
    // would wrap round and substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

ui::Font descriptionFont() {
    return ui::Font::named(DetailView::kDescriptionFontName, DetailView::kDescriptionFontSize);
}

std::string descriptionText(const std::string& description) {
    return LanguageManager::shared().getText("kDescription", "Formula", "Description:") + "\n + " + description;
}

ui::Size measureDescription(const std::string& text, double width) {
    // A quarter of the largest double stands for "no height limit" and leaves room for sums on it
    // without reaching infinity.
    const ui::Size unlimited{width, std::numeric_limits<double>::max() / 4};
    return gfx::measureText(gfx::defaultTextMetrics(), text, descriptionFont(), unlimited,
                            gfx::LineBreakMode::WordWrap);
}

// The frame is expected to come from measureDescription, so font and wrap mode here must stay the
// same as there; otherwise the lines break differently from the measured ones and no longer fit
// the frame.
std::shared_ptr<ui::Label> descriptionLabel(const std::string& text, const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(descriptionFont());
    label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    label->setNumberOfLines(0);
    label->setTextAlignment(gfx::TextAlignment::Left);
    label->setText(text);
    return label;
}

// The framed formula under its heading in the user's language, then one
// line per described parameter.
std::string formulaBoxLatex(const QMFormulaDictionary& item, std::uint32_t form) {
    // The \text group opened here stays open over the framed formula and the parameter lines; its
    // closing brace is the one appended after the loop.
    std::string latex =
        "\\text{" + LanguageManager::shared().getText("kFormulaBoxHeading", "Formula", "Formula:") + "\\\\";
    latex += "\\fbox{" + item.formulaMimeForForm(form).value_or("") + "}\\\\\\hspace{50}\\\\";
    for (const foundation::Value& value : item.formulaParameterArrayForForm(form).value_or(foundation::Array{})) {
        const foundation::Dictionary* dict = value.asDictionary();
        // Entries that are not dictionaries, and parameters without a description, add no line.
        if (dict == nullptr) continue;
        const FormulaParameterDictionary parameter(*dict);
        const std::string description = parameter.parameterDescription().value_or("");
        if (description.empty()) continue;
        latex += " + " + parameter.parameterName().value_or("") + " : " + description + "\\\\";
    }
    latex += "}\\\\";
    return latex;
}

// Renders at once but leaves the frame empty, so the caller has to set it from bitmapSize. A null
// size leaves the choice to the view's own default.
std::shared_ptr<MIMEView> latexPiece(const std::string& latex, const char* size) {
    auto view = std::make_shared<MIMEView>(ui::Rect());
    if (size != nullptr)
        view->renderExpression(latex.c_str(), size);
    else
        view->renderExpression(latex.c_str());
    return view;
}

ui::Size bitmapSize(const MIMEView& view) { return {double(view.m_bmWidth()), double(view.m_bmHeight())}; }

// The piece typeset at the first size, or at the first smaller one at which
// it fits `width`, else at the smallest: the page never cuts a line.
std::shared_ptr<MIMEView> fittedLatexPiece(const std::string& latex, const char* first, double width) {
    // Each try renders a new view and drops the one before it. When even the last size is too
    // wide, that piece is returned all the same, and placePiece gives it a row of its own.
    auto piece = latexPiece(latex, first);
    if (bitmapSize(*piece).width <= width) return piece;
    for (const char* size : {"\\normalsize", "\\small", "\\footnotesize", "\\scriptsize", "\\tiny"}) {
        piece = latexPiece(latex, size);
        if (bitmapSize(*piece).width <= width) break;
    }
    return piece;
}

}  // namespace

DetailView::DetailView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color(0.9, 0.9, 0.9, 1));
    // Both records belong to this view until the destructor releases them.
    formulaNodeInfo_.m_NodeInfo.pFormulasDes = new _tag_formula_des();
    formulaNodeInfo_.m_NodeInfo.pFormulasDet = new _tag_formula_detail();
    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, frame.size.width, frame.size.height));
    scrollView_->setContentSize(bounds().size);
    scrollView_->setScrollsToTop(false);
    scrollView_->setDelegate(this);
    scrollView_->setBackgroundColor(std::nullopt);
    scrollView_->setOpaque(false);
    scrollView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    addSubview(scrollView_);
}

DetailView::~DetailView() {
    // The scroll view is shared and may outlive this object, while its delegate is this very view,
    // so the link is cut first.
    if (scrollView_) scrollView_->setDelegate(nullptr);
    DeleteFormulaDes(&formulaNodeInfo_.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&formulaNodeInfo_.m_NodeInfo.pFormulasDet);
}

void DetailView::setFormula(const QMFormulaDictionary& item, std::uint32_t form) {
    // Item and form must both be stored before the layout runs, as it reads them from the members.
    formulaInfo_ = item;
    curForm_ = form;
    loadAllPages();
}

std::vector<std::string> DetailView::makePagesFrom(const std::string& text) {
    std::string copy = text;
    std::vector<std::string> pages;
    SplitString(copy, "\" \"", pages);
    return pages;
}

void DetailView::setNodeInfo(_fornode node) {
    CopyNodeRecord(&formulaNodeInfo_.m_NodeInfo, node);
    if (_tag_formula_des* des = formulaNodeInfo_.m_NodeInfo.pFormulasDes)
        des->m_strDescription = ReplaceAll(des->m_strDescription, "<br>", "\\n");
    loadAllPages();
}

bool DetailView::getFormulaInfo(_fornode*) const { return false; }

void DetailView::loadAllPages() {
    // Reset ahead of the early returns, so a view without an item, or with an item of another
    // type, reports 0 pages.
    m_nPageCount = 0;
    if (!formulaInfo_) return;
    const std::string type = formulaInfo_->formulaType().value_or("");
    Flow flow;
    flow.bounds = bounds().size.width;
    if (type == kFormulaTypeUncalculableLeaf || type == kFormulaTypeCalculableLeaf)
        layoutFormula(flow);
    else if (type == kFormulaTypeCheatsheetLeaf)
        layoutCheatSheet(flow);
    else
        return;
    scrollView_->setContentSize({flow.width, flow.height});
}

void DetailView::layoutFormula(Flow& flow) {
    // The content starts out as tall as the page; a short box and description do not shrink it.
    flow.height = bounds().size.height;
    // A theory with no TeX has no formula to frame: the page starts with its
    // description instead of "Formula:" over an empty box.
    const bool hasTex = !TrimCopy(formulaInfo_->formulaMimeForForm(curForm_).value_or(""), " \t\r\n").empty();
    double y = kMargin;
    if (hasTex) {
        // The box keeps a margin on both sides: on a page 320 wide it may take 280.
        auto box = fittedLatexPiece(formulaBoxLatex(*formulaInfo_, curForm_), kLatexSize, flow.bounds - 2 * kMargin);
        const ui::Size boxSize = bitmapSize(*box);
        box->setFrame({kMargin, kMargin, boxSize.width, boxSize.height});
        scrollView_->addSubview(box);
        ++m_nPageCount;
        flow.height = std::max(flow.height, boxSize.height);
        flow.width = boxSize.width + 2 * kMargin;
        // Margin above the box and margin below it: a box 60 high puts the description at 100.
        y = boxSize.height + 2 * kMargin;
    }
    flow.rowTop = y;

    std::string description = formulaInfo_->formulaDescription().value_or("");
    // Nothing at all to show: the page says so rather than stay blank.
    const bool nothing = !hasTex && TrimCopy(description, " \t\r\n").empty() &&
                         formulaInfo_->formulaImageArrayForForm(curForm_).value_or(foundation::Array{}).empty();
    // The message takes the description's place and is shown without the "Description:" heading.
    if (nothing)
        description = LanguageManager::shared().getText(
            "kFormulaNoContent", "Formula",
            "This formula has no content yet: edit it to give it a formula in TeX, a description or a picture.");
    if (!description.empty()) {
        const std::string text = nothing ? description : descriptionText(description);
        const ui::Size size = measureDescription(text, frame().size.width - 2 * kMargin);
        auto label = descriptionLabel(text, {kMargin, y, size.width, size.height});
        label->setBackgroundColor(std::nullopt);
        label->setOpaque(false);
        scrollView_->addSubview(label);
        flow.height = std::max(flow.height, y + size.height);
        flow.width = std::max(flow.width, size.width + kMargin);
        // Rows start on whole points: with y = 100 and a text 45.5 high, 165.5 becomes 165.
        // Without a description the row top set from y above stays.
        flow.rowTop = std::trunc(y + size.height + kGap);
    }
    flowIllustrations(flow);
}

void DetailView::layoutCheatSheet(Flow& flow) {
    // Starting from the full page width, the content is at least as wide as the page even when the
    // snippets are narrow.
    flow.width = flow.bounds;
    flow.height = bounds().size.height;
    const std::vector<std::string> pages = CheatSheetSnippets(formulaInfo_->formulaMimeForForm(curForm_).value_or(""));
    flow.rowTop = kMargin;
    const std::string description = formulaInfo_->formulaDescription().value_or("");
    if (!description.empty()) {
        const std::string text = descriptionText(description);
        // Measured within the margins on both sides, as a formula's
        // description is: the card never runs past the page's right edge.
        const ui::Size size = measureDescription(text, frame().size.width - 2 * kMargin);
        // The label keeps the label's own white background: the cheat sheet's
        // text reads as a card above its formulas.
        scrollView_->addSubview(descriptionLabel(text, {kMargin, kMargin, size.width, size.height}));
        ++m_nPageCount;
        flow.width = std::max(flow.width, size.width + kMargin);
        flow.height = std::max(flow.height, size.height + kMargin);
        // One margin above the card and one below it, so the first snippet row starts clear of it.
        flow.rowTop = std::trunc(size.height + 2 * kMargin);
    }
    for (const std::string& page : pages) {
        auto piece = fittedLatexPiece(page, nullptr, flow.bounds - 2 * kMargin);
        const ui::Size size = bitmapSize(*piece);
        placePiece(flow, piece, size);
        ++m_nPageCount;
    }
    flowIllustrations(flow);
}

void DetailView::placePiece(Flow& flow, std::shared_ptr<ui::View> piece, ui::Size size) {
    const double x = flow.usedWidth + kGap;
    // With bounds of 320, pieces 100 wide go to x = 20 and x = 140, leaving usedWidth at 240. A
    // third would start at 260 and end at 360, so it takes the other branch.
    if (x + size.width <= flow.bounds) {
        // Beside the pieces before it.
        piece->setFrame({x, flow.rowTop, size.width, size.height});
        flow.rowHeight = std::max(flow.rowHeight, size.height);
        flow.width = std::max(flow.width, x + size.width);
        // Assigned rather than compared with the old height: the bottom of the open row replaces
        // the page height the layout began with.
        flow.height = flow.rowTop + flow.rowHeight + kGap;
        flow.usedWidth += size.width + kGap;
    } else {
        // Too wide to join: alone at the left, on this row when it is still
        // empty, else on a new one; the next piece starts a further row.
        const double top = flow.usedWidth == 0 ? flow.rowTop : std::trunc(flow.rowTop + flow.rowHeight + kGap);
        piece->setFrame({kMargin, top, size.width, size.height});
        flow.width = std::max(flow.width, size.width + kGap);
        flow.rowTop = std::trunc(top + size.height + kGap);
        flow.height = flow.rowTop;
        // Clearing height and width together marks the row as empty, which the next call relies on
        // to choose its top.
        flow.rowHeight = 0;
        flow.usedWidth = 0;
    }
    scrollView_->addSubview(std::move(piece));
}

std::string DetailView::picturePath(const std::string& name) const {
    const FormulaModuleState& state = formulaModuleState();
    const std::string documents = foundation::applicationDocumentsPath() + "/Image/" + name;
    // The user's own book has no bundled folder to look in, so the documents path is returned
    // without checking that the file exists.
    if (equalsIgnoringCase(state.m_strCurrentBook, kUserDefineBook)) return documents;
    // A picture the user chose while editing a built-in formula was copied
    // into the documents folder; the book's own pictures come first.
    const std::string bundled = state.m_strResourcePath + "/Formulas/" + state.m_strCurrentBook + "/Image/" + name;
    // When neither file exists the bundled path is returned; the caller then skips the picture
    // because its image is null.
    if (!foundation::fileExists(bundled) && foundation::fileExists(documents)) return documents;
    return bundled;
}

void DetailView::flowIllustrations(Flow& flow) {
    const std::string& book = formulaModuleState().m_strCurrentBook;
    for (const foundation::Value& value : formulaInfo_->formulaImageArrayForForm(curForm_).value_or(foundation::Array{})) {
        const std::string* name = value.asString();
        if (name == nullptr) continue;
        // The ending is tested before the book prefix, so a name that holds the prefix but ends in
        // .png is still shown as a picture.
        if (endsWith(*name, ".png") || endsWith(*name, ".PNG")) {
            const ui::Image picture = ui::imageFrom(foundation::Image::imageWithPath(picturePath(*name)));
            if (picture.isNull()) continue;
            auto view = std::make_shared<ui::ImageView>(picture);
            // A picture wider than the page is shown whole, scaled down.
            ui::Size size = view->bounds().size;
            const double room = flow.bounds - 2 * kMargin;
            if (size.width > room && size.width > 0) {
                // For a page 320 wide the room is 280, so a picture of 560 by 300 becomes 280 by
                // 150.
                size = {room, std::floor(size.height * room / size.width)};
                view->setContentMode(ui::ContentMode::ScaleAspectFit);
            }
            placePiece(flow, view, size);
            ++m_nPageCount;
        } else if (name->find(book + "_") != std::string::npos) {
            continue;
        } else {
            auto piece = fittedLatexPiece(*name, kLatexSize, flow.bounds - 2 * kMargin);
            const ui::Size size = bitmapSize(*piece);
            placePiece(flow, piece, size);
            ++m_nPageCount;
        }
    }
}

void DetailView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double w = scrollView.frame().size.width;
    // The width is a divisor below, so a view without width reports nothing.
    if (w <= 0 || pageReceiver_ == nullptr) return;
    // Rounds to the nearest page, counted from 0. With a width of 320, an offset of 159 gives page
    // 0 and 160 gives page 1; pulled more than half a page past the left edge, the result is
    // negative.
    const int index = static_cast<int>(std::floor((scrollView.contentOffset().x - w / 2) / w)) + 1;
    pageReceiver_->setCurrentPage(index);
}
