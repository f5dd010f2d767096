// English left on a German screen, word by word: a word the German
// dictionary does not know and the English one does (Debian's
// hunspell-de-de and hunspell-en-us, read with libhunspell), whatever pack
// or code the text came from.
//
//   for (const Finding& f : tour::EnglishWords(host.window())) ...
#pragma once

#include <string>
#include <vector>

#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

// Is `word` (letters only, UTF-8) English and no German word?
// `abbreviated`: a stop follows it, as German abbreviations have one.
bool IsEnglishWord(const std::string& word);
bool IsEnglishWord(const std::string& word, bool abbreviated);

// One finding per English word a shown text holds: its view names the word
// ("\"Syntax\""), its detail the text it stands in. Texts are the labels',
// the buttons' titles and what custom views drew (with a DrawnTextLog
// open) of the views shown under `root`.
std::vector<Finding> EnglishWords(const ui::View& root);

// Loads the dictionaries at once: called before the tour forks its jobs.
void LoadEnglishWords();

}  // namespace tour
