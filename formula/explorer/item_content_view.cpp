/*
 * Draws one name character by character in a view that takes no touches and has no background.
 * Setting a text measures it and fits the view's height; drawing lays the characters out afresh
 * from the stored text and the current frame. Measuring, listing lines and placing characters
 * share one wrap width, which keeps the height and the drawn lines in agreement.
 */
#include "explorer/item_content_view.h"

#include <cmath>

#include "explorer/list_char_size.h"
#include "foundation/utf8.h"
#include "graphics/context.h"
#include "library/module_state.h"
#include "library/wide_string.h"

namespace {

constexpr double kWrap = ItemContentView::kWrapWidth;

std::string oneCharacter(char32_t c) { return foundation::encodeUtf8(std::u32string_view(&c, 1)); }

}  // namespace

ItemContentView::ItemContentView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setTag(kTag);
    setUserInteractionEnabled(false);
}

ui::Size ItemContentView::getSize(std::string_view text) { return ListTextSize(text, kWrap); }

double ItemContentView::RowHeight(double measuredHeight) { return ListRowHeight(measuredHeight); }

void ItemContentView::setContent(std::string_view text) {
    m_sContent.assign(text);
    // An empty text leaves the height the view already had.
    if (!m_sContent.empty()) {
        ui::Rect box = frame();
        box.size.height = RowHeight(getSize(m_sContent).height);
        setFrame(box);
    }
    setNeedsDisplay();
}

std::vector<std::string> ItemContentView::shownLines() const { return ListTextLines(m_sContent, kWrap); }

std::vector<ItemContentView::PlacedCharacter> ItemContentView::layoutCharacters() const {
    std::vector<PlacedCharacter> placed;
    const std::u32string text = getwstring(m_sContent);
    if (text.empty()) return placed;
    // Placed by the walk that measures the row, in the middle of the view.
    const double top = std::trunc((frame().size.height - getSize(m_sContent).height) * 0.5);
    // The first callback gets an index into the text, the second only a box, since a break hyphen
    // is no character of the name. Both move down by top: a frame 60 high with text 45 high gives
    // trunc(7.5) = 7.
    PlaceListCharacters(
        text, kWrap,
        [&](std::size_t i, const ui::Rect& box) {
            placed.push_back({text[i], ui::Rect(box.x(), top + box.y(), box.width(), box.height())});
        },
        [&](const ui::Rect& box) { placed.push_back({U'-', ui::Rect(box.x(), top + box.y(), box.width(), box.height())}); });
    return placed;
}

void ItemContentView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    if (m_sContent.empty()) return;
    ctx.clearRect(dirty);
    // Colour and font are read at each draw, not stored in the view.
    const FormulaModuleState& state = formulaModuleState();
    ctx.setFillColor(state.m_pTextColor);
    for (const PlacedCharacter& c : layoutCharacters()) ctx.drawText(oneCharacter(c.character), c.box.origin, state.m_pListFont);
}
