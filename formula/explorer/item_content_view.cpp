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

ui::Size measure(const std::u32string& text) {
    if (text.empty()) return {0, 0};
    int line = 0, pending = 0, widest = -1, lines = 1;
    double height = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ui::Size size = ListCharSize(text[i]);
        height = size.height;
        const auto w = static_cast<float>(size.width);
        if (text[i] == U' ' || i + 1 == text.size()) {
            if (static_cast<float>(line + pending) + w > kWrap) {
                if (line > widest) widest = line;
                ++lines;
                line = static_cast<int>(std::trunc(static_cast<float>(pending) + w));
            } else {
                line = static_cast<int>(std::trunc(static_cast<float>(line + pending) + w));
            }
            pending = 0;
        } else {
            pending = static_cast<int>(std::trunc(static_cast<float>(pending) + w));
        }
    }
    return {static_cast<double>(widest >= 0 ? widest : line), lines * height};
}

}  // namespace

ItemContentView::ItemContentView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setTag(kTag);
    setUserInteractionEnabled(false);
}

ui::Size ItemContentView::getSize(std::string_view text) { return measure(getwstring(text)); }

double ItemContentView::RowHeight(double measuredHeight) {
    return measuredHeight < kMinimumHeight ? kMinimumHeight : measuredHeight + kExtraHeight;
}

void ItemContentView::setContent(std::string_view text) {
    m_sContent.assign(text);
    if (!m_sContent.empty()) {
        ui::Rect box = frame();
        box.size.height = RowHeight(getSize(m_sContent).height);
        setFrame(box);
    }
    setNeedsDisplay();
}

std::vector<ItemContentView::PlacedCharacter> ItemContentView::layoutCharacters() const {
    std::vector<PlacedCharacter> placed;
    const std::u32string text = getwstring(m_sContent);
    if (text.empty()) return placed;
    const double top = std::trunc((frame().size.height - measure(text).height) * 0.5);
    double x = 0;
    int line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ui::Size size = ListCharSize(text[i]);
        double end = x + size.width;
        if (end > kWrap) {
            ++line;
            end = size.width;
        }
        end = std::trunc(end);
        placed.push_back({text[i], ui::Rect(end - size.width, top + line * size.height, size.width, size.height)});
        if (text[i] == U' ') {
            // The word after the blank moves whole to the next line when it
            // would pass the wrap width; the blank stays behind.
            std::size_t next = text.find(U' ', i + 1);
            next = next == std::u32string::npos ? text.size() : next + 1;
            const std::u32string word = text.substr(i + 1, next - (i + 1));
            if (!word.empty() && end + measure(word).width > kWrap) {
                ++line;
                x = 0;
                continue;
            }
        }
        x = end;
    }
    return placed;
}

void ItemContentView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    if (m_sContent.empty()) return;
    ctx.clearRect(dirty);
    const FormulaModuleState& state = formulaModuleState();
    ctx.setFillColor(state.m_pTextColor);
    for (const PlacedCharacter& c : layoutCharacters()) ctx.drawText(oneCharacter(c.character), c.box.origin, state.m_pListFont);
}
