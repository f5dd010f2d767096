// The editors' refusals in the chosen language. Each English sentence the
// checks and saves give has a key in the language packs' Formula texts; a
// sentence without one (the books' own problems, already translated) shows
// as it is.
#pragma once

#include <string>

// The sentence in the chosen language.
std::string EditorText(const std::string& english);

// A "Parameter %d: ..." sentence in the chosen language with its numbers.
std::string EditorTextWithNumbers(const char* english, int first, int second = 0);
