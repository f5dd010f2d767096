// UTF-8 from code points. A value that is no character (a surrogate,
// or past U+10FFFF) becomes U+FFFD, so the text written is always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace foundation {

std::string encodeUtf8(std::u32string_view text);
// Appends one code point.
void appendUtf8(std::string& out, char32_t c);

}  // namespace foundation
