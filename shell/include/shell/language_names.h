// A language as its own speakers name it ("German" shows as "Deutsch"). The
// packs, the settings and the server know a language by its English name;
// only what the user reads changes.
//
//   cell->textLabel()->setText(LanguageOwnName("German"));   // "Deutsch"
#pragma once

#include <string>

// The language's own name; a language not in the table keeps the name given.
std::string LanguageOwnName(const std::string& language);
