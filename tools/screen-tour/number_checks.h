// The tour's check that every number a screen shows, and every number a
// copy puts on the clipboard, is written in the number format the user
// chose on the settings page:
//
//   number format  a shown number whose marks the format does not write: a
//                  decimal mark of another format ("39.95" in Europa), group
//                  marks of another format or not in threes ("1,5" in USA,
//                  "1.234,5" in France), or a pad's decimal key whose face
//                  is not the format's decimal mark
//   copy format    a copied number written with another decimal mark or with
//                  group marks (a copy is the number as shown, its groups
//                  left out, so that any program reads it back)
//   copy unshown   a copy of one number that the screen shows nowhere (more
//                  digits than the display gives, an error's words)
//
// The formats are the settings page's three (its "Number format" choices,
// in order), by hand: Europa writes 1.234,5, USA 1,234.5, France 1 234,5.
//
// A number is a run of digits with single marks (point, comma, and in
// France a blank before three digits) between them. Runs that belong to a
// name ("log2", "X1"), to a time ("00:02.35") or that read as a date or a
// version ("5.1.2024", "1.2.3": several marks, groups not in threes) are no
// number of the format.
//
//   tour::NumberFormat europa = tour::NumberFormatOfMode(0);
//   auto found = tour::NumbersOutOfFormat(window, europa);
//   auto copied = tour::CopiedNumbersOutOfFormat(clipboard, tour::ShownNumbers(window, europa), europa);
#pragma once

#include <set>
#include <string>
#include <vector>

#include "screen_checks.h"
#include "ui/view.h"

namespace tour {

struct NumberFormat {
    std::string name;       // as the settings page names it
    char decimal = '.';     // the decimal mark
    bool groupsWithBlank = false;
    char group = ',';       // the group mark where it is not a blank
};

// The settings page's choice `mode` (0 Europa, 1 USA, 2 France).
NumberFormat NumberFormatOfMode(int mode);

// A number found in a text: its text as shown, and whether the format writes
// it so ("" when it does, else why not).
struct ShownNumber {
    std::string text;
    std::string wrong;
    bool grouped = false;  // it holds group marks
    std::string value;     // the digits with a point for the decimal mark
};

// Every number of `text` (names, times, dates and versions left out).
std::vector<ShownNumber> NumbersIn(const std::string& text, const NumberFormat& format);

// The texts every shown view under `root` shows: its accessibility label
// and value (what the dump gives) and what it drew while a
// ui::DrawnTextLog was open.
std::vector<std::string> TextsWithNumbers(const ui::View& root);

// Numbers the format does not write, anywhere on the screen, and decimal
// keys (a button named "." or ",") whose face is not the format's mark.
std::vector<Finding> NumbersOutOfFormat(const ui::View& root, const NumberFormat& format);

// The values (ShownNumber::value) of every number the screen shows.
std::set<std::string> ShownValues(const ui::View& root, const NumberFormat& format);

// A copy's numbers: written with the format's decimal mark and no group
// marks; a copy of one number must be one the screen shows (`shown`).
std::vector<Finding> CopiedNumbersOutOfFormat(const std::string& copied, const std::set<std::string>& shown,
                                              const NumberFormat& format, const std::string& how);

}  // namespace tour
