// Conversions between UTF-8 text and wide strings of 32-bit characters, for
// code that indexes text by character rather than by byte.
#pragma once

#include <string>
#include <string_view>

// The characters of `utf8`; a malformed sequence becomes U+FFFD.
std::u32string getwstring(std::string_view utf8);
// The UTF-8 form of `wide`; a value that is no character becomes U+FFFD.
std::string stringWithwstring(std::u32string_view wide);
