// Writes the generated files: the scrambled library formulas.data, each
// book's four compiled files, and (for the tests) the check values.
#pragma once

#include <string>

#include "source_reader.h"

bool WriteLibraryFile(const FormulaSource& source, const std::string& path);
// Writes "<book>_fortree.dat", "_fordes.dat", "_fordetail.dat" and
// "_indexfor.dat" of every book into `folder`. Ids are dotted positions in
// the book; each record's trace is "/" + the categories between the book and
// the item + "/".
bool WriteCompiledBooks(const FormulaSource& source, const std::string& folder);
// A plain property list {uuid: {alias: value}} of the check values, with the
// figures {png: {Book, Figure}} under the key "Figures".
bool WriteCheckValues(const FormulaSource& source, const std::string& path);
// Writes a compiled book for one category tree (the book's own item).
bool WriteCompiledBook(const QMFormulaDictionary& book, const std::string& folder);
