// The raw book text of the user's own book ("User Define_RawData.txt") and
// its compiler into the current book's four compiled files.
//
// A formula record starts at a "***" line and ends at its "Image=" line; a
// category record starts at "*" and ends at its "ForName=" line. Keys are
// matched ignoring case; the first "=" divides key and value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/formula_records.h"

// One record of the text: a category (id and name) or a formula (id, type,
// name and its description and detail records).
struct RawBookRecord {
    bool category = false;
    std::string id;  // without end dots
    std::string name;
    std::uint32_t type = kFormulaNodeCategory;
    std::unique_ptr<_tag_formula_des> des;
    std::unique_ptr<_tag_formula_detail> det;
};

// The records of the text, in text order; false for a damaged text (as the
// compiler below refuses it).
bool ParseRawBookText(const std::string& text, std::vector<RawBookRecord>& records);

// Compiles the text into the current book's compiled files: afresh, or,
// with `append` and an index present, after the records already there. The
// whole text is parsed first; a damaged text (a record cut short, a record
// without its own id, a formula without its own type of 0, 1 or 3, an id of
// more than 4 parts or a part over 255, a repeated formula id, more than 26
// parameters, unpaired quotes, an over-long value, a name the tree list's
// reader would not give back as written) or damaged existing files give false and leave every file as it was. The files are then written
// atomically one by one: descriptions, details, index, tree, so that an
// interruption leaves only unreferenced records at the ends of the first two.
bool CompileRawBook(const std::string& rawTextPath, int append);
// The same on text in memory (tests, fuzzing).
bool CompileRawBookText(const std::string& text, int append);

bool SplitKeyValue(const std::string& line, std::string& key, std::string& value);
// The five quoted fields of a "Para" value; false unless all five are there.
bool ParseParameterLine(const std::string& value, _tag_formula_parameter& parameter);
// Every quoted field; false (with the fields before it) at an unpaired quote.
bool ParseQuotedList(const std::string& text, std::vector<std::string>& list);
int CheckFileExists(const std::string& path);

std::string RawBookTextPath();
