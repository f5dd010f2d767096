// Node lists: vectors of node records whose entries own their description
// and detail records. Sorting, emptying, a node's children and the name
// search below a node.
#pragma once

#include <cstdint>
#include <vector>

#include "store/formula_records.h"

class CTreeNode;

// Categories, then calculable formulas, then formulas that cannot be
// calculated, then cheat sheets; within one type by name, ignoring ASCII case.
bool CompareNodeByTypeAndName(const _fornode& a, const _fornode& b);
// By the dotted id as text, ignoring ASCII case (so 1.10 sorts before 1.9).
bool CompareNodeById(const _fornode& a, const _fornode& b);
// By book ignoring ASCII case, then, for books that are byte-equal, by name.
bool CompareSearchResults(const BookSearchResult& a, const BookSearchResult& b);

// Frees every entry's description and detail and empties the list; returns
// how many entries it held.
std::uint32_t ClearNodeList(std::vector<_fornode>& list);
// The node's named children, each with its own record copies, sorted.
void GetChildList(std::vector<_fornode>& list, const CTreeNode* node);
// The named nodes below `start` (the open book's root when null) whose name
// holds `text`, ignoring ASCII case, in post-order; sorted when `top`.
void SearchNodeList(std::vector<_fornode>& list, const CTreeNode* start, const char* text, bool top);
