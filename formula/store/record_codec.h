// The description and detail records as the book file, the compiled files
// and the old favourites file all store them. One reader serves the three,
// so a limit checked for one file holds for all.
#pragma once

#include "store/byte_cursor.h"
#include "store/formula_records.h"

enum class EmptyImageNames { Keep, Drop };

// Each reader fills a record the caller made empty and returns false, at the
// first field beyond the limits or past the end, with the cursor left inside
// the damaged record. Every ".PNG" of an image name becomes ".png".
bool ReadDesRecord(ByteCursor& in, _tag_formula_des& des, EmptyImageNames images = EmptyImageNames::Keep);
bool ReadDetailRecord(ByteCursor& in, _tag_formula_detail& det);

// Whether a record can be stored so that the readers take it back: strings
// of at most 4,095 bytes and at most 26 parameters.
bool DesRecordFits(const _tag_formula_des& des);
bool DetailRecordFits(const _tag_formula_detail& det);

void WriteDesRecord(BookWriter& out, const _tag_formula_des& des);
// The book file stores aliases lower-cased; the compiled detail file keeps
// them as they are.
enum class AliasCase { AsIs, Lower };
void WriteDetailRecord(BookWriter& out, const _tag_formula_detail& det, AliasCase aliases);
