// The old favourites file "FormulasFavorites.sav": favourite records one
// after another (book, level, name, type, trace, has-data flag, then the
// description and detail records when the flag is 1), little-endian 32-bit
// integers and length-prefixed strings. It is only read, once, at start-up.
#pragma once

#include <cstdio>

#include "store/byte_cursor.h"
#include "store/formula_records.h"

// Reads the next favourite record into `record`, which the caller has set to
// all zero. True when the record was read whole; then, with has-data 1,
// pFormulasDes and pFormulasDet hold new records that the caller frees.
// Every length and count is checked against its field and the bytes left in
// the file: a record that breaks a limit, is cut short or has an empty book
// or name gives false with nothing allocated.
bool ReadFavoriteRecord(FORMULA_NODE_INFO* record, std::FILE* stream);
// The same from bytes; the description and detail records are read by the
// book file's reader. On false the cursor stays where the record began.
bool ReadFavoriteRecord(FORMULA_NODE_INFO* record, ByteCursor& in);
