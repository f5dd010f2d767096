// The one rule for the names of items side by side in a category, used by
// every check that refuses a name (a new formula, a rename, a move, an
// import): two sibling categories, or two sibling formulas whatever their
// types (calculable, theory, cheat sheet: two rows "Circle" that only the
// icon's colour tells apart), are namesakes when their names read alike,
// letter case folded as Unicode folds it ("Ohm" and "ohm", "Über" and
// "über"), compared as stored and as shown ("Trigonometry" and
// "Trigonometrie" in a bundled book on German screens). An item itself is
// always found by its exact stored path; records that an older file holds
// in clash stay reachable that way.
//
//   if (SiblingNamesClash("Mathematics", "/", true, "Trigonometry", typed)) refuse(...);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whether items of these node types fall under one name rule: a category
// with a category, a formula with a formula of any type.
bool SiblingKindsMeet(std::uint32_t a, std::uint32_t b);

// Whether names `a` and `b` read alike once letter case is folded.
bool NamesReadAlike(std::string_view a, std::string_view b);

// Whether two stored names (or traces) are those of one item: exactly as
// stored, byte for byte. Every lookup of an item by its place uses this, so
// "Qe/F" and "qe/F" side by side are two items, each reached by its own row.
bool SameStoredName(std::string_view a, std::string_view b);

// Whether two stored names of siblings at `trace` in `book` clash: alike as
// stored, or alike as the screen shows them (a category at a bundled book's
// top level shows the language pack's name).
bool SiblingNamesClash(std::string_view book, std::string_view trace, bool category, std::string_view a,
                       std::string_view b);

// The sentence that refuses a name because `sibling` already stands there,
// naming it as the screen shows it.
std::string NameTakenBySentence(std::string_view book, std::string_view trace, bool category, std::string_view sibling);
