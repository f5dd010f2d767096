#include "screens/formula_content_view.h"

#include <algorithm>
#include <cmath>

#include "explorer/list_char_size.h"
#include "foundation/utf8.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "library/wide_string.h"

namespace {

constexpr double kWrap = FormulaContentView::kFormulaWrapWidth;

std::string oneCharacter(char32_t c) { return foundation::encodeUtf8(std::u32string_view(&c, 1)); }

// The search marks fold case as the search does (ICU's simple folding, one
// code point to one), so a match keeps the length of the search text.
std::u32string folded(std::u32string text) { return FoldCaseText(std::move(text)); }

}  // namespace

FormulaContentView::FormulaContentView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setTag(kTag);
}

ui::Size FormulaContentView::getSize(std::string_view text) { return ListTextSize(text, kWrap); }

ui::Size FormulaContentView::getSize2(std::string_view text) {
    if (text.empty()) return {kWrap, 0};
    const ui::Size size = ListTextSize(text, kWrap);
    return {ListTextWrapsAtBlank(text, kWrap) ? size.width : kWrap, size.height};
}

void FormulaContentView::setContent(std::optional<std::string_view> content,
                                    std::optional<std::string_view> highlight, std::size_t markedBytes) {
    if (!content) return;
    highlightRanges_.clear();
    content_ = std::string(*content);
    if (highlight && !highlight->empty() && !content_.empty()) {
        // The marked part ends on a character's first byte.
        const std::size_t marked = std::min(markedBytes, content_.size());
        const std::u32string haystack = folded(getwstring(content_.substr(0, marked)));
        const std::u32string needle = folded(getwstring(*highlight));
        // Each search restarts one character after the last match, so
        // overlapping matches ("aa" in "aaa") are all marked.
        for (size_t at = haystack.find(needle); at != std::u32string::npos; at = haystack.find(needle, at + 1))
            highlightRanges_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(needle.size())});
    }
    if (!content_.empty()) {
        const double h = getSize(content_).height;
        ui::Rect f = frame();
        f.size.height = heightForTextHeight(h);
        setFrame(f);
    }
    setNeedsDisplay();
}

std::vector<std::string> FormulaContentView::shownLines() const { return ListTextLines(content_, kWrap); }

void FormulaContentView::draw(gfx::Context& ctx, const ui::Rect&) {
    if (content_.empty()) return;
    const FormulaModuleState& state = formulaModuleState();
    const std::u32string chars = getwstring(content_);
    const double top = std::trunc((bounds().size.height - getSize(content_).height) / 2);
    PlaceListCharacters(chars, kWrap, [&](std::size_t j, const ui::Rect& at) {
        const ui::Rect box{at.x(), top + at.y(), at.width(), at.height()};
        for (const FormulaTextRange& range : highlightRanges_) {
            if (range.location <= j && j < static_cast<size_t>(range.location) + range.length) {
                ctx.setFillColor(state.m_pMatchColor);
                ctx.fillRect(box);
            }
        }
        ctx.setFillColor(state.m_pTextColor);
        ctx.drawText(oneCharacter(chars[j]), box.origin, state.m_pListFont);
    }, [&](const ui::Rect& at) {
        // Where a word breaks at a line's end.
        ctx.setFillColor(state.m_pTextColor);
        ctx.drawText("-", {at.x(), top + at.y()}, state.m_pListFont);
    });
}
