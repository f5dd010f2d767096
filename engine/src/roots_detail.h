// Helpers of the polynomial root finders: coefficient slots and printf-style
// texts of any length.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace engine_detail {

// A coefficient token wrapped as "(" token ")" must fit a slot of this many
// chars, NUL included.
constexpr std::size_t kCoefficientSlotSize = 128;

// The blank-separated tokens of a coefficient text, each wrapped in
// parentheses, highest power first. At most maxSlots are kept (0: all). False
// when a token is too long for its slot.
inline bool SplitCoefficients(const char* text, std::vector<std::string>* slots, std::size_t maxSlots = 0) {
    slots->clear();
    if (text == nullptr) return true;
    const std::string s(text);
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) break;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (maxSlots == 0 || slots->size() < maxSlots) {
            if (j - i + 3 > kCoefficientSlotSize) return false;
            std::string slot;
            slot.reserve(j - i + 2);
            slot.push_back('(');
            slot.append(s, i, j - i);
            slot.push_back(')');
            slots->push_back(std::move(slot));
        }
        i = j;
    }
    return true;
}

// printf into a std::string, however long the result.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

}  // namespace engine_detail
