// Readers of a book's compiled files: the tree file "<book>_fortree.dat"
// (one text line per entry: "<stored id> =<name>= <type>"), the index file
// "<book>_indexfor.dat" (a count, then packed id and the two record
// positions per formula) and the description and detail files, whose
// records start where the index says.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/byte_cursor.h"
#include "store/formula_records.h"

class CTreeDataFormula;

// The current book's compiled files in the documents folder.
std::string GetTreeFilePath();
std::string GetDesFilePath();
std::string GetDetailFilePath();
std::string GetIndexFilePath();

// The number of "." in the whole text: the level of a stored id.
std::int32_t CountIdDots(std::string_view id);
// A stored id: 1-4 decimal parts of 0-255, dots at either end ignored. Gives
// the parts without the end dots ("3.2" for ".3.2").
bool ParseStoredId(std::string_view stored, std::string& bare);

// Tree-file lines: each ends at LF and is trimmed; empty lines are skipped;
// the first and the last "=" divide it. A line over 255 bytes, fewer than two
// "=", a bad or repeated id or a type outside 0-3 is damage; the list keeps
// the entries before it. Each entry holds its id, name, type and its level
// (the id's number of dots).
ReadReport ReadTreeLines(std::span<const std::uint8_t> bytes, std::vector<_fornode>& list);
// Empties the list (as plain data) and reads the file; 1 when it opened.
std::int32_t ReadTreeListById(std::vector<_fornode>& list, const std::string& path, std::int32_t sort);
std::int32_t ReadTreeListByTypeAndName(std::vector<_fornode>& list, const std::string& path, std::int32_t sort);

// The index: its size must be 4 + 12 x count, and no packed id may stand
// twice (a category would otherwise take a formula's records).
ReadReport ReadFormulaIndex(std::span<const std::uint8_t> bytes, std::vector<_tag_formula_pos>& records);
// The current book's index file; 1 when it opened.
std::int32_t ReadFormulaIndex(std::vector<_tag_formula_pos>& records, ReadReport* report = nullptr);
// Per call: reads the index afresh; the last record with the id wins.
bool FindFormulaPos(std::string id, _tag_formula_pos& pos);
// A record at a position of the current book's file; false when the file
// does not open, another id starts there, or the record is damaged.
bool ReadDesAt(std::uint32_t id, std::uint32_t position, _tag_formula_des* des);
bool ReadDetailAt(std::uint32_t id, std::uint32_t position, _tag_formula_detail* det);
bool ReadDesAt(std::span<const std::uint8_t> file, std::uint32_t id, std::uint32_t position, _tag_formula_des* des);
bool ReadDetailAt(std::span<const std::uint8_t> file, std::uint32_t id, std::uint32_t position,
                  _tag_formula_detail* det);
// The records of m_vecBookNodes[m_nCurrentNode] into m_pCurrentDes/Det.
std::int32_t LoadCurrentFormula();

// The four files of one book, read whole.
struct CompiledBookFiles {
    std::vector<std::uint8_t> tree, des, detail, index;
};
// `base` is "<folder>/<book>": Missing when the tree file is missing, Damaged
// when another of the four is.
ReadReport ReadCompiledBookFiles(const std::string& base, CompiledBookFiles& files);
// Builds the tree: each entry goes under the entry whose id is its own
// without the last part (a missing parent is damage, and the entry goes to
// the top level); formulas get their records, categories never do. The
// index and each record are read once. Writes nothing.
ReadReport BuildCompiledTree(const CompiledBookFiles& files, CTreeDataFormula& tree);
