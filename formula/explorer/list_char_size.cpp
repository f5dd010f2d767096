#include "explorer/list_char_size.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "foundation/utf8.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"
#include "library/wide_string.h"

namespace {

// The character's place in the module's size table, or -1.
int charSizeIndex(char32_t c) {
    if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a');
    if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 26;
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0') + 52;
    static constexpr std::u32string_view kPunctuation = U" -+_&.()'";
    const std::size_t at = kPunctuation.find(c);
    return at == std::u32string_view::npos ? -1 : 62 + static_cast<int>(at);
}

constexpr double kMinimumRowHeight = 40;
constexpr double kRowPadding = 20;

// The widths of the measure: words end at a blank or at the last character;
// a word that would carry the line past the wrap width starts a new line.
// Widths are kept as whole points. (The lines are counted by the placing
// walk, as they are drawn.)
struct WrapMeasure {
    double widestLine = -1;
    double lineWidth = 0;
    double lastHeight = 0;
};

WrapMeasure measureWrapped(const std::u32string& chars, double wrap) {
    WrapMeasure m;
    double wordWidth = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const ui::Size size = ListCharSize(chars[i]);
        m.lastHeight = size.height;
        if (chars[i] == U' ' || i + 1 == chars.size()) {
            if (m.lineWidth + wordWidth + size.width > wrap) {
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

}  // namespace

ui::Size ListCharSize(char32_t c) {
    const FormulaModuleState& state = formulaModuleState();
    const int index = charSizeIndex(c);
    if (index >= 0 && static_cast<std::size_t>(index) < state.m_vecCharSizes.size())
        return state.m_vecCharSizes[static_cast<std::size_t>(index)];
    return gfx::defaultTextMetrics().measureLine(foundation::encodeUtf8(std::u32string_view(&c, 1)), state.m_pListFont);
}

int PlaceListCharacters(const std::u32string& chars, double wrap,
                        const std::function<void(std::size_t, const ui::Rect&)>& place) {
    double x = 0;
    int line = 0;
    for (std::size_t j = 0; j < chars.size(); ++j) {
        const ui::Size size = ListCharSize(chars[j]);
        x += size.width;
        if (x > wrap) {
            x = size.width;
            ++line;
        }
        x = std::trunc(x);
        if (place) place(j, ui::Rect{x - size.width, line * size.height, size.width, size.height});
        if (chars[j] == U' ') {
            std::size_t end = chars.find(U' ', j + 1);
            end = end == std::u32string::npos ? chars.size() : end + 1;
            const std::u32string next = chars.substr(j + 1, end - (j + 1));
            const WrapMeasure word = measureWrapped(next, wrap);
            const double wordWidth = word.widestLine >= 0 ? word.widestLine : word.lineWidth;
            if (!next.empty() && x + wordWidth > wrap) {
                x = 0;
                ++line;
            }
        }
    }
    return chars.empty() ? 0 : line + 1;
}

ui::Size ListTextSize(std::string_view text, double wrap) {
    if (text.empty()) return {0, 0};
    const std::u32string chars = getwstring(text);
    const WrapMeasure m = measureWrapped(chars, wrap);
    return {m.widestLine >= 0 ? m.widestLine : m.lineWidth, PlaceListCharacters(chars, wrap, {}) * m.lastHeight};
}

bool ListTextWrapsAtBlank(std::string_view text, double wrap) {
    return !text.empty() && measureWrapped(getwstring(text), wrap).widestLine >= 0;
}

double ListRowHeight(double textHeight) {
    return std::max(kMinimumRowHeight, std::ceil(textHeight + kRowPadding));
}
