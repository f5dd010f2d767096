// Reads the formula books' YAML sources into the library tree of formula
// items, keeping beside it what the items do not hold: each formula's check
// values, the reasons why a parameter has no formula, and the figure texts of
// PNG images.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "library/formula_dictionary.h"

struct FormulaSourceNotes {
    // uuid -> alias -> value text
    std::map<std::string, std::map<std::string, std::string>> checks;
    // uuid -> alias -> reason the parameter has no formula
    std::map<std::string, std::map<std::string, std::string>> noFormulaReasons;
    // PNG name -> {book, figure text}
    std::map<std::string, std::pair<std::string, std::string>> figures;
};

struct FormulaSource {
    QMFormulaDictionary root;
    FormulaSourceNotes notes;
    std::vector<std::string> problems;
};

// `folder` holds library.yaml, which names the root's UUID and the book files
// in their order.
FormulaSource ReadFormulaSource(const std::string& folder);
