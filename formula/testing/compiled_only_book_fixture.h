// A test fixture maker, not a save path: writes the current book in the old
// compiled-only form (the four compiled files older versions wrote, with no
// book file), so that tests, benchmarks and fuzzing can check that such books
// still open. Only they link this (library zorvex_formula_fixture_writer); the
// application changes books only through CommitBookChanges.
#pragma once

#include <string>

// Whether the documents folder lies inside the system's temporary folder
// ($TMPDIR, else /tmp). The writers below refuse any other folder, so that a
// fixture can never land among a real user's books.
bool CompiledOnlyBookFixtureFolderAllowed();

// Compiles the raw book text into the current book's compiled files: afresh,
// or, with `append` and an index present, after the records already there.
// A documents folder outside the temporary folder gives false before anything
// is read or written. The whole text is parsed first; a damaged text (a record
// cut short, a record without its own id, a formula without its own type of
// 0, 1 or 3, an id of more than 4 parts or a part over 255, a repeated formula
// id, more than 26 parameters, unpaired quotes, an over-long value, a name the
// tree list's reader would not give back as written) or damaged existing
// files give false and leave every file as it was. The files are then written
// atomically one by one: descriptions, details, index, tree, so that an
// interruption leaves only unreferenced records at the ends of the first two.
bool WriteCompiledOnlyBookFixture(const std::string& rawTextPath, int append);
// The same on text in memory.
bool WriteCompiledOnlyBookFixtureText(const std::string& text, int append);
