// The book file "<book>_formula.dat" in the documents folder: the book's
// records in pre-order, each its level, name, type and has-data flag, then,
// with data, its description and detail records. No header, no count.
//
// Readers parse bytes and report what they found; writers fill a BookWriter.
// Nothing here writes a file: book files reach the disk only through
// CommitBookChanges.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/byte_cursor.h"
#include "store/formula_records.h"

class CTreeDataFormula;
class CTreeNode;

// <documents>/<book>_<suffix>.
std::string BookFilePathFor(std::string_view book, std::string_view suffix = "formula.dat");
// The current book's book file.
std::string GetBookFilePath();
int FileExists(const std::string& path);

// The writers refuse (false, nothing appended) a record beyond the limits: a
// name of 0 or over 255 bytes, a type outside 0-3, a string over 4,095 bytes
// or more than 26 parameters. Aliases are written lower-cased.
bool WriteFormulaDes(const _tag_formula_des& des, BookWriter& out);
bool WriteFormulaDetail(const _tag_formula_detail& det, BookWriter& out);
bool WriteNodeRecord(const _fornode& record, BookWriter& out);
// Every node but the root in pre-order, each with its depth as its level.
bool WriteTree(const CTreeDataFormula& tree, BookWriter& out);

// Appends the records from the cursor to its end. A record beyond the limits
// or cut short is damage: the list keeps only the whole records before it.
// With categoriesOnly, records with data and non-categories are dropped.
ReadReport ReadNodeRecords(std::vector<_fornode>& list, ByteCursor& in, bool categoriesOnly);
ReadReport ReadNodeRecords(std::vector<_fornode>& list, std::span<const std::uint8_t> bytes, bool categoriesOnly);
// 1 when the file was read (appending to the list), 0 when it could not be
// opened; `report` tells damage apart.
int ReadBookFile(std::vector<_fornode>& list, const std::string& path, bool categoriesOnly,
                 ReadReport* report = nullptr);
// Empties the list, then reads the current book's file; false without one.
bool LoadBookNodeList(std::vector<_fornode>& list, ReadReport* report = nullptr);

// Reads a whole file, telling a missing file from an unreadable one.
ReadReport ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
