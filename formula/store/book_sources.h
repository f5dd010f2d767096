// Where a book is read from: the first of (1) its book file in the documents
// folder, (2) its compiled files in the documents folder, (3) the bundle's
// compiled files under <resources>/Formulas/Books, which are read-only. A
// built-in book thus follows the bundle until its first change. Loading
// never writes a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/byte_cursor.h"
#include "store/formula_records.h"

class CTreeDataFormula;

enum class BookSource { None, BookFile, DocumentsCompiled, BundledCompiled };

// The source that holds the book now.
BookSource FindBookSource(std::string_view book);
std::string BundledBooksFolder();

// The whole book as a tree; the tree takes the book's name and, after
// damage, the damage mark with the intact part of the book.
ReadReport ReadBookTree(std::string_view book, CTreeDataFormula& tree);
// The whole book in book-file form: pre-order, with levels by depth.
ReadReport ReadBookNodes(std::string_view book, std::vector<_fornode>& list, bool categoriesOnly);

// Loads m_strCurrentBook into a new open-book tree, writing nothing.
ReadStatus OpenCurrentBook();

// Builds the open book's tree from m_vecBookNodes: non-zero when the list
// came from the book file (placed by levels), zero when it came from the
// compiled tree file (placed by ids, with the compiled records). Writes
// nothing.
void LoadCompiledBook(int bookFileFlag);
