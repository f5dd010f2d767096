// Changes of one item of a book, each read from whichever source holds the
// book and committed whole through CommitBookChanges. A read that is not Ok,
// or no matching record, changes nothing and gives 0.
//
// Records are found by book, name, type and the trace derived from the
// levels before them (the book file stores no trace), ignoring ASCII case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/formula_records.h"

class CTreeDataFormula;

// The traces of a pre-order list of records with levels.
std::vector<std::string> DeriveTraces(const std::vector<_fornode>& list);

// Commits the tree as the book's whole content; refuses an empty name and a
// damaged tree.
bool SaveBookTree(const CTreeDataFormula& tree, std::string_view book);
// The open book's tree to its own book.
bool SaveBookTree();
// Writes the book's unchanged content as its book file (when it has none);
// refuses a damaged source.
bool EnsureBookFile(std::string_view book);

// Whether the item's path picks its record byte for byte: true when a record
// of its type has exactly its trace and name, so that a namesake or a
// category differing only in letter case is another item's. Else (a key
// written by an older version in other letter case) names and traces match
// when they read alike (library/sibling_names.h).
bool NameMatchesExactly(const std::vector<_fornode>& list, const std::vector<std::string>& traces, const _fornode& item);
bool SameItemName(std::string_view stored, std::string_view wanted, bool exact);
bool SameItemTrace(std::string_view stored, std::string_view wanted, bool exact);

// Removes a formula (matched by name, type and trace) or a category with
// everything below it. 1 when the book was committed without it.
int RemoveItemFromBook(FORMULA_NODE_INFO item);
// The names of the categories enclosing the node, outermost first, inserted
// before what the result holds: the first record of the node's name, level
// and type, and of its trace when the node has one. 1 when the book was read.
int GetFormulaCategoryPath(FORMULA_NODE_INFO node, std::vector<std::string>* result);
// Writes the new node in place of every record matching the old one (level,
// type, name, trace) and commits, with the rename as a relocation.
int UpdateNodeInBook(FORMULA_NODE_INFO oldNode, FORMULA_NODE_INFO newNode);

enum class LocateResult { Found, NotFound, Ambiguous };
// Finds the one record of the item's book, name, type and trace, and gives
// the item fresh copies of its description and detail (freeing any it held).
LocateResult LocateBookRecord(FORMULA_NODE_INFO& item);
