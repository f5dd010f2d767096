#include "screens/formula_content_view.h"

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

// The widths of both measures: words end at a blank or at the last
// character; a word that would carry the line past the wrap width starts a
// new line. Widths are kept as whole points. (The lines are counted by
// placeCharacters below, as they are drawn.)
struct WrapMeasure {
    double widestLine = -1;
    double lineWidth = 0;
    double lastHeight = 0;
};

WrapMeasure measureWrapped(std::string_view text) {
    WrapMeasure m;
    const std::u32string chars = getwstring(text);
    double wordWidth = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const ui::Size size = ListCharSize(chars[i]);
        m.lastHeight = size.height;
        if (chars[i] == U' ' || i + 1 == chars.size()) {
            if (m.lineWidth + wordWidth + size.width > kWrap) {
                m.widestLine = std::max(m.widestLine, m.lineWidth);
                m.lineWidth = std::trunc(wordWidth + size.width);
            } else {
                m.lineWidth = std::trunc(m.lineWidth + wordWidth + size.width);
            }
            wordWidth = 0;
        } else {
            wordWidth = std::trunc(wordWidth + size.width);
        }
    }
    return m;
}

// Places the characters as they are drawn: a character that would end past
// the wrap width starts the next line (so a word wider than a whole line
// breaks inside, on as many lines as it needs), and after a blank, a word
// that would cross the line's end starts the next line. `place` gets each
// character's index, its box and its line; the number of lines is returned,
// so the row's height is measured by the very walk that draws it.
template <class Place>
int placeCharacters(const std::u32string& chars, Place&& place) {
    double x = 0;
    int line = 0;
    for (size_t j = 0; j < chars.size(); ++j) {
        const ui::Size size = ListCharSize(chars[j]);
        x += size.width;
        if (x > kWrap) {
            x = size.width;
            ++line;
        }
        x = std::trunc(x);
        place(j, ui::Rect{x - size.width, line * size.height, size.width, size.height});
        if (chars[j] == U' ') {
            size_t end = chars.find(U' ', j + 1);
            end = end == std::u32string::npos ? chars.size() : end + 1;
            const std::u32string next = chars.substr(j + 1, end - (j + 1));
            const WrapMeasure word = measureWrapped(stringWithwstring(next));
            const double wordWidth = word.widestLine >= 0 ? word.widestLine : word.lineWidth;
            if (!next.empty() && x + wordWidth > kWrap) {
                x = 0;
                ++line;
            }
        }
    }
    return chars.empty() ? 0 : line + 1;
}

int drawnLines(std::string_view text) {
    return placeCharacters(getwstring(text), [](size_t, const ui::Rect&) {});
}

}  // namespace

FormulaContentView::FormulaContentView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setTag(kTag);
}

ui::Size FormulaContentView::getSize(std::string_view text) {
    if (text.empty()) return {0, 0};
    const WrapMeasure m = measureWrapped(text);
    return {m.widestLine >= 0 ? m.widestLine : m.lineWidth, drawnLines(text) * m.lastHeight};
}

ui::Size FormulaContentView::getSize2(std::string_view text) {
    if (text.empty()) return {kWrap, 0};
    const WrapMeasure m = measureWrapped(text);
    return {m.widestLine >= 0 ? m.widestLine : kWrap, drawnLines(text) * m.lastHeight};
}

void FormulaContentView::setContent(std::optional<std::string_view> content,
                                    std::optional<std::string_view> highlight) {
    if (!content) return;
    highlightRanges_.clear();
    content_ = std::string(*content);
    if (highlight && !highlight->empty() && !content_.empty()) {
        const std::u32string haystack = folded(getwstring(content_));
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

void FormulaContentView::draw(gfx::Context& ctx, const ui::Rect&) {
    if (content_.empty()) return;
    const FormulaModuleState& state = formulaModuleState();
    const std::u32string chars = getwstring(content_);
    const double top = std::trunc((bounds().size.height - getSize(content_).height) / 2);
    placeCharacters(chars, [&](size_t j, const ui::Rect& at) {
        const ui::Rect box{at.x(), top + at.y(), at.width(), at.height()};
        for (const FormulaTextRange& range : highlightRanges_) {
            if (range.location <= j && j < static_cast<size_t>(range.location) + range.length) {
                ctx.setFillColor(state.m_pMatchColor);
                ctx.fillRect(box);
            }
        }
        ctx.setFillColor(state.m_pTextColor);
        ctx.drawText(oneCharacter(chars[j]), box.origin, state.m_pListFont);
    });
}
