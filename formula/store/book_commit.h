// CommitBookChanges: the one way a change of the books reaches the files.
//
// A change is a book and a tree with the book's whole new content. The
// commit stages each book file, rebuilds the formula library on copies of
// the changed books (an unchanged item stays whole, an edited one keeps its
// UUID and what its record cannot hold, a relocated one keeps its UUID),
// fixes the favourites and the history by UUID, and replaces the book files,
// the library copy, the favourites, the history and the data version
// together. Memory changes only after every file did. A commit whose books
// would be written as they read now, with nothing relocated, changes
// nothing and writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/formula_dictionary.h"

class CTreeDataFormula;

struct BookChange {
    std::string book;
    const CTreeDataFormula* tree = nullptr;  // the caller's; only read
    // Written even when it holds what the book holds now (a built-in book
    // given its own file, the library brought in line with the book files
    // at start); otherwise such a change is no change.
    bool writeUnchanged = false;
};

// An item's identity: book, trace (its parent's path), name and type.
struct BookItemKey {
    std::string book;
    std::string trace;
    std::string name;
    std::uint32_t type = 0;
};

// Moves and renames: the old key of an item becomes its new key; for a
// category it covers everything below it.
struct BookRelocation {
    BookItemKey from;
    BookItemKey to;
};

enum class CommitStep { None, Refused, Library, Replace };

struct CommitResult {
    CommitStep failedStep = CommitStep::None;
    std::string reason;
    bool ok() const { return failedStep == CommitStep::None; }
};

CommitResult CommitBookChanges(const std::vector<BookChange>& changes,
                               const std::vector<BookRelocation>& relocations = {});

// Test hook: runs between the staging and the replacement of the files (a
// test ends the process there, or counts the staged writes).
void setCommitStagedHookForTesting(void (*hook)());

// The name of the notification posted after a commit; its "Books" entry
// lists the changed books.
inline constexpr const char* kFormulaLibraryDidChange = "FormulaLibraryDidChange";

// The library copy in the documents folder.
std::string DocumentsLibraryPath();
