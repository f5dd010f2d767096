/*
 * Decoding steps through the bytes with an index that decodeUtf8At itself advances; encoding is
 * one foundation call.
 */
#include "library/wide_string.h"

#include "foundation/utf8.h"

std::u32string getwstring(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) out.push_back(foundation::decodeUtf8At(utf8, i));
    return out;
}

std::string stringWithwstring(std::u32string_view wide) { return foundation::encodeUtf8(wide); }
