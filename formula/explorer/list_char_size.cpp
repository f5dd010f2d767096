#include "explorer/list_char_size.h"

#include <cstddef>
#include <string_view>

#include "foundation/utf8.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"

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

}  // namespace

ui::Size ListCharSize(char32_t c) {
    const FormulaModuleState& state = formulaModuleState();
    const int index = charSizeIndex(c);
    if (index >= 0 && static_cast<std::size_t>(index) < state.m_vecCharSizes.size())
        return state.m_vecCharSizes[static_cast<std::size_t>(index)];
    return gfx::defaultTextMetrics().measureLine(foundation::encodeUtf8(std::u32string_view(&c, 1)), state.m_pListFont);
}
