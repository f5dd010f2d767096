// How a constant's row of the constants list shows its name and value in
// the list's width, whole: the name on up to two lines, at the largest size
// from 17 points down at which each word fits; the value's number rounded
// to the significant digits that fit a line (the mathematical constants
// carry a hundred digits; the list delivers them all when chosen), its unit
// whole after it, on a second line when the first has no room.
//
//   ConstantCellText text = ConstantCellTextFor("speed of light in vacuum", "299792458 m s^-1", 250);
//   cell->textLabel()->setText(text.name);   // ... and text.height for the row
#pragma once

#include <string>

#include "ui/types.h"

struct ConstantCellText {
    std::string name;
    ui::Font nameFont;
    std::string value;
    ui::Font valueFont;
    double height = 0;  // the row's height for both, at least the list's 48
};

ConstantCellText ConstantCellTextFor(const std::string& name, const std::string& value, double tableWidth);

// `number` ("-1.2345e-3", "299792458") rounded half up to `digits`
// significant digits, its exponent kept; unchanged when it has no more
// digits or is not a plain decimal number.
std::string RoundedNumber(const std::string& number, int digits);
