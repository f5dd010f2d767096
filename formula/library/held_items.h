// What a category or a list holds, counted by kind, and how a question or
// a hint says it: "7 formulas and 1 cheat sheet", never "8 formulas" for a
// category that holds a cheat sheet among them. Every question that counts
// what it deletes, replaces or empties says it through HeldItemsText.
//
//   HeldItems held;
//   for (each item below the category) held.add(item's node type);
//   HeldItemsText(held);   // "7 formulas and 1 cheat sheet"
#pragma once

#include <cstdint>
#include <string>

struct HeldItems {
    int formulas = 0;     // calculable formulas
    int theories = 0;     // formulas that are not calculated
    int cheatSheets = 0;
    int categories = 0;

    // One item of this FormulaNodeType (the records' kFormulaNode* codes).
    void add(std::uint32_t nodeType);
    int total() const { return formulas + theories + cheatSheets + categories; }
};

// The counts in the language in force, kinds with none left out, the last
// two joined by "and" ("1 formula", "2 formulas, 1 theory and 3 cheat
// sheets"); empty when nothing is held.
std::string HeldItemsText(const HeldItems& held);
