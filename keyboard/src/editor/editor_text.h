// UTF-8 <-> UTF-16 for the compact editor, whose display text and limits
// count UTF-16 units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::u16string EditorUtf16(std::string_view utf8);
std::string EditorUtf8(std::u16string_view utf16);
// One text per character (a surrogate pair stays one character).
std::vector<std::u16string> EditorCharacters(std::u16string_view text);
