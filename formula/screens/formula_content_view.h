// The name of a formula library item as wrapped text, with each occurrence of
// a search text marked by an amber box behind its characters.
//
//   auto row = std::make_shared<FormulaContentView>(ui::Rect(10, 0, FormulaContentView::kFormulaWrapWidth, 40));
//   row->setContent(item.formulaName().value_or(""), searchText);
//   double rowHeight = FormulaContentView::getSize(name).height;
//
// Lists with many rows measure every name, so characters are sized from the
// module's table of the 71 characters names mostly use (FormulaModuleState's
// m_vecCharSizes); any other code point is measured on its own in the list
// font. Texts are walked by UTF-8 code points. Every line wraps at
// kFormulaWrapWidth, whatever the view's own width, so a measure taken before
// a row exists agrees with what the row draws; a word too wide for what is
// left of its line breaks with a hyphen, where the interface language's
// hyphenation allows (ListLines).
#pragma once

#include <cmath>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/list_char_size.h"
#include "ui/view.h"

struct FormulaTextRange {
    std::uint32_t location = 0;  // in code points of the content
    std::uint32_t length = 0;
    bool operator==(const FormulaTextRange&) const = default;
};

class FormulaContentView : public ui::View {
public:
    // Owners find the view again among a reused row's subviews by this tag.
    static constexpr int kTag = 7282;
    // A list row: the name starts 10 points in; the row's 32-point type icon
    // sits 10 points from the right edge and the table keeps 2 points beside
    // it, so the name stops there: 320 - 10 - 32 - 2 - 10.
    static constexpr double kFormulaWrapWidth = 266;
    // The height of a row (and of the view) for a text of that height: the
    // one measure of every list of the module (ListRowHeight).
    static double heightForTextHeight(double textHeight) { return ListRowHeight(textHeight); }

    explicit FormulaContentView(const ui::Rect& frame = ui::Rect());

    // Shows `content` with every case-blind match of `highlight` within its
    // first `markedBytes` bytes marked (matches may overlap) and sets the
    // view's height from the text. No content (nullopt) changes nothing.
    void setContent(std::optional<std::string_view> content,
                    std::optional<std::string_view> highlight = std::nullopt,
                    std::size_t markedBytes = std::string_view::npos);

    // The size of `text` wrapped at kFormulaWrapWidth: the widest line that
    // was broken off, or the only line's width; lines times the height of the
    // last character. The last line never counts towards the width.
    static ui::Size getSize(std::string_view text);
    // The same wrap, but the width of an unbroken text is the wrap width.
    static ui::Size getSize2(std::string_view text);

    const std::string& m_sContent() const { return content_; }
    std::string accessibilityValue() const override { return content_; }
    // The name's lines as drawn, a hyphen where a word breaks.
    std::vector<std::string> shownLines() const override;
    const std::vector<FormulaTextRange>& m_arrHighlightRange() const { return highlightRanges_; }

    void draw(gfx::Context& ctx, const ui::Rect& dirty) override;

private:
    std::string content_;
    std::vector<FormulaTextRange> highlightRanges_;
};
