// The user's book written the way older versions wrote it: the raw book
// text compiled into the current book's four compiled files. Only tests,
// benchmarks and fuzzing link this (library zorvex_formula_legacy_writer);
// the application changes books only through CommitBookChanges.
#pragma once

#include <string>

// Compiles the text into the current book's compiled files: afresh, or,
// with `append` and an index present, after the records already there. The
// whole text is parsed first; a damaged text (a record cut short, a record
// without its own id, a formula without its own type of 0, 1 or 3, an id of
// more than 4 parts or a part over 255, a repeated formula id, more than 26
// parameters, unpaired quotes, an over-long value, a name the tree list's
// reader would not give back as written) or damaged existing files give false and leave every file as it was. The files are then written
// atomically one by one: descriptions, details, index, tree, so that an
// interruption leaves only unreferenced records at the ends of the first two.
bool CompileRawBook(const std::string& rawTextPath, int append);
// The same on text in memory (tests, fuzzing).
bool CompileRawBookText(const std::string& text, int append);
