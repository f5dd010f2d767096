/*
 * Builds, shortens and paints the line that tells which book and category the explorer stands in.
 * TreeView changes the shared path through setBook, resetPath and addText; when the bar is drawn,
 * accessibilityValue turns the stored names into shown ones and DisplayText cuts the result to the
 * width. A caller that rebuilds the path name by name calls setNeedsDisplay once at the end, when
 * the path is whole.
 */
#include "explorer/path_bar.h"

#include <cmath>

#include "graphics/context.h"
#include "library/module_state.h"
#include "library/shown_names.h"
#include "library/wide_string.h"

std::string ValidUtf8(std::string_view text) { return stringWithwstring(getwstring(text)); }

StatusbarView::StatusbarView(const ui::Rect& frame) : ui::View(frame) {
    formulaModuleState().PathBarBook.clear();
    setOpaque(true);
}

StatusbarView::~StatusbarView() { releaseBuf(); }

void StatusbarView::setBook(std::string_view book) {
    formulaModuleState().PathBarBook.assign(book);
    resetPath();
    setNeedsDisplay();
}

void StatusbarView::resetPath() { formulaModuleState().PathBarNodes.clear(); }

void StatusbarView::addText(std::string_view name) {
    std::vector<std::string>& nodes = formulaModuleState().PathBarNodes;
    // Callers climb from the opened category towards the root, so each name lands before its
    // child: "b" and then "a" leave {a, b}.
    nodes.insert(nodes.begin(), std::string(name));
}

void StatusbarView::editText(std::string_view name) {
    std::vector<std::string>& nodes = formulaModuleState().PathBarNodes;
    if (nodes.empty())
        nodes.emplace_back(name);
    else
        nodes.back().assign(name);
    setNeedsDisplay();
}

void StatusbarView::removeText() {
    std::vector<std::string>& nodes = formulaModuleState().PathBarNodes;
    if (nodes.empty()) return;
    nodes.pop_back();
    setNeedsDisplay();
}

const char* StatusbarView::getBook() const { return formulaModuleState().PathBarBook.c_str(); }

std::vector<std::string> StatusbarView::getArrPathNode() const { return formulaModuleState().PathBarNodes; }

std::string StatusbarView::getPathNode() const {
    const std::vector<std::string>& nodes = formulaModuleState().PathBarNodes;
    std::string joined;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) joined += '/';
        joined += nodes[i];
    }
    return joined;
}

// TreeView empties the names through here when it closes, so code that still needs the path copies
// it first, as the replace answer does.
void StatusbarView::releaseBuf() { formulaModuleState().PathBarNodes.clear(); }

namespace {

// The longest start of `text`, whole characters, that with "…" is narrower
// than `width`.
std::string shortenWithEllipsis(const std::string& text, double width, const gfx::TextMetrics& metrics,
                                const gfx::Font& font) {
    const std::u32string characters = getwstring(text);
    std::u32string kept = characters;
    while (!kept.empty()) {
        // The first cut comes before any measuring, as the caller has already found the whole text
        // too wide. Cutting whole code points keeps the UTF-8 valid.
        kept.pop_back();
        const std::string candidate = stringWithwstring(kept) + "\u2026";
        if (std::trunc(metrics.measureLine(candidate, font).width) < width) return candidate;
    }
    // Even the bare ellipsis was too wide; it is returned all the same, so the result can exceed
    // the width.
    return "\u2026";
}

}  // namespace

std::string StatusbarView::DisplayText(std::string_view book, const std::vector<std::string>& nodes, double width,
                                       const gfx::TextMetrics& metrics, const gfx::Font& font) {
    std::string full = ValidUtf8(book);
    for (const std::string& name : nodes) full += "/" + ValidUtf8(name);
    if (full.empty()) return full;
    // Whole points, as the bar has always measured: 320.4 does not fit 320.
    if (std::trunc(metrics.measureLine(full, font).width) < width) return full;
    if (nodes.empty()) return shortenWithEllipsis(full, width, metrics, font);
    const std::string shortened = ValidUtf8(book) + "/.../" + ValidUtf8(nodes.back());
    if (std::trunc(metrics.measureLine(shortened, font).width) < width) return shortened;
    return shortenWithEllipsis(shortened, width, metrics, font);
}

std::string StatusbarView::accessibilityValue() const {
    // The path is kept in stored names; the bar shows a bundled book and its
    // top-level category in the interface language. The text starts
    // kTextInset in and keeps as much room at the end.
    const FormulaModuleState& state = formulaModuleState();
    // A copy, because only the shown text is translated: the stored names still serve as the
    // destination path when the user chooses.
    std::vector<std::string> shownNodes = state.PathBarNodes;
    if (!shownNodes.empty()) shownNodes.front() = ShownCategoryName(state.PathBarBook, shownNodes.front());
    // With the inset of 3 on both sides, a bar 320 wide leaves 314 for the text.
    return DisplayText(ShownBookName(state.PathBarBook), shownNodes, bounds().size.width - 2 * kTextInset,
                       gfx::defaultTextMetrics(), TextFont());
}

void StatusbarView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    (void)dirty;
    const ui::Rect area = bounds();
    ctx.setFillColor(gfx::Color::gray());
    ctx.fillRect(area);
    const std::string text = accessibilityValue();
    if (text.empty()) return;
    const gfx::Font font = TextFont();
    // The height is cut to whole points before centring: in a bar 30 high, a line of 16.7 counts
    // as 16 and starts at 7.
    const double lineHeight = std::trunc(gfx::defaultTextMetrics().measureLine(text, font).height);
    ctx.setFillColor(gfx::Color::whiteColor());
    ctx.drawText(text, {area.origin.x + kTextInset, (area.size.height - lineHeight) * 0.5}, font);
}
