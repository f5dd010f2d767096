// Where a word may break at a line's end, for the tour's broken-word check:
// the language's own hyphenation file (Debian's hyphen-de, hyphen-en-us) as
// libhyphen loads it from disk, whole and in the file's own encoding, apart
// from the application's reading of the same patterns, so a fault in that
// reading shows as a break the language does not allow.
//
//   tour::IsBreakPoint("de", "Funktionsübersicht", 12)   // false: "Funktionsübe-rsicht"
#pragma once

#include <cstddef>
#include <string>

namespace tour {

// Does `language` ("de", "en"; the part before '_') allow a hyphen after
// the first `letters` characters (not bytes) of `word` (UTF-8)? A language
// without a hyphenation file allows none.
bool IsBreakPoint(const std::string& language, const std::string& word, size_t letters);

// Loads the hyphenation files at once (a few seconds for German): called
// before the tour forks its jobs, so they share the loaded patterns.
void LoadBreakPoints();

}  // namespace tour
