// UTF-8 to and from code points. A value that is no character (a surrogate,
// or past U+10FFFF) becomes U+FFFD, so the text written is always valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

std::string encodeUtf8(std::u32string_view text);
// Appends one code point.
void appendUtf8(std::string& out, char32_t c);

// The code point of the sequence at `i`, moving `i` past it. A byte that
// starts no valid sequence (a stray continuation, an overlong form, a
// surrogate, a value past U+10FFFF or a sequence cut short) gives U+FFFD and
// moves `i` by one byte. `i` must be below the text's size.
char32_t decodeUtf8At(std::string_view text, std::size_t& i);

}  // namespace foundation
