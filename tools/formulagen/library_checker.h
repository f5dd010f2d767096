// Checks the library tree read from the sources before anything is written:
// identifiers, names, aliases, formulas, TeX commands, check values and the
// reasons given for parameters without a formula.
#pragma once

#include <string>
#include <vector>

#include "source_reader.h"

struct LibraryReport {
    int books = 0;
    int calculable = 0;
    int uncalculable = 0;
    int cheatsheets = 0;
    std::vector<std::string> bookLines;   // "<book>: n formulas"
    std::vector<std::string> exceptions;  // "<book> / <formula> / <parameter>: reason"
    std::vector<std::string> problems;
};

LibraryReport CheckLibrary(const FormulaSource& source);

// The letter commands (\name) of a TeX text.
std::vector<std::string> TexCommandsOf(const std::string& tex);
