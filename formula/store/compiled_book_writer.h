// Writers of a book's compiled files: the tree file ("<book>_fortree.dat",
// one text line per category or formula), the description and detail files
// (records one after another) and the index file (a count, then id and the
// two record positions per formula). All integers are 32-bit little-endian;
// strings are a byte count followed by the bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "store/byte_cursor.h"
#include "store/formula_records.h"

// Writes "<id> =<name>= <type>\r\n"; an id that does not end with "." gets
// one "." in front, so the stored id holds as many dots as it has parts.
void WriteTreeLine(std::FILE* stream, std::string id, std::string name, std::int32_t type);
void AppendDesRecord(std::FILE* stream, const _tag_formula_des& des);
// Writes at most the 26 parameter slots, whatever the count says.
void AppendDetailRecord(std::FILE* stream, const _tag_formula_detail& det);
void WriteIndexRecord(std::FILE* stream, std::uint32_t id, std::uint32_t posDes, std::uint32_t posDet);
// The same writers into a buffer; the compiler writes its files from these.
void WriteTreeLine(BookWriter& out, std::string id, std::string name, std::int32_t type);
void AppendDesRecord(BookWriter& out, const _tag_formula_des& des);
void AppendDetailRecord(BookWriter& out, const _tag_formula_detail& det);
void WriteIndexRecord(BookWriter& out, std::uint32_t id, std::uint32_t posDes, std::uint32_t posDet);

// Packs the first four parts of a dotted id, one byte each, the first part in
// the most significant byte; dots at both ends are ignored.
void ParseFormulaId(std::string id, std::uint32_t& packed);
