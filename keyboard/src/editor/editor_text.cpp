/*
 * Converts between UTF-8 and UTF-16 by way of whole code points, and splits UTF-16 into
 * characters. Malformed values become U+FFFD where they are caught, so a conversion does not fail.
 */
#include "editor_text.h"

#include "keyboard/led/led_texts.h"

std::u16string EditorUtf16(std::string_view utf8) {
    std::u16string out;
    for (char32_t c : ToUtf32(utf8)) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // U+1D11E leaves 0xD11E: the upper ten bits (0x34) give 0xD834, the lower ten (0x11E)
            // give 0xDD1E.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return out;
}

std::string EditorUtf8(std::u16string_view utf16) {
    std::u32string wide;
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            wide.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // The low half was used up with the high one; without this step it would come out
            // again as U+FFFD.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            wide.push_back(0xFFFD);  // a lone half of a pair
        } else {
            wide.push_back(c);
        }
    }
    return ToUtf8(wide);
}

std::vector<std::u16string> EditorCharacters(std::u16string_view text) {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        // A half without its partner still becomes a text of its own, so the pieces joined give
        // the input back.
        out.emplace_back(text.substr(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    return out;
}
