// Where a word may break at the end of a line, by the hyphenation patterns
// of the interface language (Debian's hyphen-de and hyphen-en-us, read with
// libhyphen). Text layout asks only for words too wide for a whole line.
//
//   gfx::setHyphenationLanguage("de");
//   gfx::hyphenationPoints("Funktionsübersicht");   // after "Funk", "ti", "ons", ...
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// "de", "en" (the part before '_' is used); anything without patterns
// turns hyphenation off.
void setHyphenationLanguage(std::string_view language);
std::string hyphenationLanguage();

// Byte offsets inside `word` (UTF-8, letters only, no blanks) after which
// the language allows a break with a hyphen, in increasing order. Empty
// when the language has no patterns or the word no such point.
std::vector<size_t> hyphenationPoints(std::string_view word);

}  // namespace gfx
