// Storing one formula of the user's own book by way of the raw book text:
// the records are written to "User Define_RawData.txt" in the documents
// folder (CR LF lines) and appended to the book's compiled files by the
// raw-text compiler. No book file is written. No screen offers these; they
// are model operations.
//
//   saveEditFormula  the formula with the categories of its path that the
//                    book lacks, each with a dotted id that continues the
//                    ids of its depth;
//   saveNewFormula   the formula alone at the top, its id the book's
//                    formula count + 1.
//
// The compiler cannot escape a quote or a line break inside a field, so a
// formula holding one is refused (false, nothing written).
#pragma once

#include <string>
#include <vector>

#include "editors/form_records.h"
#include "store/formula_records.h"

// The raw text of the formula record alone, with its id.
std::string RawFormulaRecord(const WizardRecords& records, const std::string& id, const std::string& name);
// Whether every text of the records can stand in a raw-text field.
bool RawTextCanHold(const WizardRecords& records);

// The ids and the text saveEditFormula writes for `records` against the
// book's tree list `entries` (id, name and type of each); false when a text
// cannot be held.
bool BuildRawEditText(const WizardRecords& records, const std::vector<_fornode>& entries, std::string& text);

bool saveEditFormula(const WizardRecords& records);
bool saveNewFormula(const WizardRecords& records);
