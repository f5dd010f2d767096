// Hyphenation patterns in a form that loads at once. libhyphen builds its
// state machine from a pattern file by hashing every prefix of every
// pattern: for the German file (a list of 69 000 compounds before its
// syllable patterns) that takes seconds, a pause at the first German line
// break. The build runs that load once (tools/hyphengen) and writes the
// machine it built, state by state, with the size and hash of the pattern
// file it came from; the application reads it back into the same machine.
// A compiled file that does not match the pattern file on the machine (a
// newer hyphen-de) is passed over and the pattern file loaded as before, so
// the breaks are always those of the patterns installed.
//
//   gfx::WriteCompiledPatterns("/usr/share/hyphen/hyph_de_DE.dic", "resources/data/hyphenation/hyph_de_DE.bin", error);
//   gfx::setCompiledPatternFolder(resourcePath() + "/data/hyphenation");
#pragma once

#include <string>

namespace gfx {

// Where hyphenationPoints looks for hyph_<name>.bin beside each pattern
// file's name; empty (the default) loads the pattern files only.
void setCompiledPatternFolder(const std::string& folder);

// Drops the patterns loaded so far: the next word loads them again, from
// the folder then set (benchmarks and tests compare the two loads).
void forgetLoadedPatterns();

// Loads `patternFile` as hyphenationPoints does and writes its compiled form
// to `outFile` (atomically). False with `error` set when either fails.
bool WriteCompiledPatterns(const std::string& patternFile, const std::string& outFile, std::string& error);

}  // namespace gfx
