#include "explorer/item_content_view.h"

#include <cmath>

#include "foundation/utf8.h"
#include "graphics/context.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"
#include "library/wide_string.h"

namespace {

constexpr double kWrap = ItemContentView::kWrapWidth;

// The character's place in the module's size table, or -1.
int charSizeIndex(char32_t c) {
    if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a');
    if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 26;
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0') + 52;
    static constexpr std::u32string_view kPunctuation = U" -+_&.()'";
    const std::size_t at = kPunctuation.find(c);
    return at == std::u32string_view::npos ? -1 : 62 + static_cast<int>(at);
}

std::string oneCharacter(char32_t c) { return foundation::encodeUtf8(std::u32string_view(&c, 1)); }

// The table's size for the frequent characters; any other is measured in
// the list font each time it is met.
ui::Size charSize(char32_t c) {
    const FormulaModuleState& state = formulaModuleState();
    const int index = charSizeIndex(c);
    if (index >= 0 && static_cast<std::size_t>(index) < state.m_vecCharSizes.size())
        return state.m_vecCharSizes[static_cast<std::size_t>(index)];
    return gfx::defaultTextMetrics().measureLine(oneCharacter(c), state.m_pListFont);
}

ui::Size measure(const std::u32string& text) {
    if (text.empty()) return {0, 0};
    int line = 0, pending = 0, widest = -1, lines = 1;
    double height = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const ui::Size size = charSize(text[i]);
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
        const ui::Size size = charSize(text[i]);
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
