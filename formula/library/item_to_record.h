// The book record of a library item: a node record whose description and
// detail mirror form 0. Legacy records hold one form, plain parameters and no
// precision, so a "ValueList" or "CheckBox" parameter is written with its
// first entry's value and no formula. The library file stays the richer
// source; converting the record back (FormulaEngine::dictionaryForNode)
// gives the simpler item.
#pragma once

#include <cstdint>
#include <string_view>

#include "library/formula_dictionary.h"
#include "store/formula_records.h"

// The FormulaNodeType of an item's "Type" text (unknown texts are categories).
std::uint32_t FormulaNodeTypeForType(const std::optional<std::string>& type);

// Fills `record` (which the caller has zero-filled) with the item's name,
// type, `trace` and `level`; a formula or cheat sheet also gets a new
// description and detail record with id `packedId`, owned by the caller.
void FormulaItemToRecord(const QMFormulaDictionary& item, std::string_view trace, std::int32_t level,
                         std::uint32_t packedId, _fornode& record);
