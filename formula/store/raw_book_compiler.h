// The raw book text of the user's own book ("User Define_RawData.txt"): its
// reader (the old compiled form is written only by the test fixture maker
// testing/compiled_only_book_fixture, which the application does not link).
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

bool SplitKeyValue(const std::string& line, std::string& key, std::string& value);
// The five quoted fields of a "Para" value; false unless all five are there.
bool ParseParameterLine(const std::string& value, _tag_formula_parameter& parameter);
// Every quoted field; false (with the fields before it) at an unpaired quote.
bool ParseQuotedList(const std::string& text, std::vector<std::string>& list);
int CheckFileExists(const std::string& path);

std::string RawBookTextPath();
