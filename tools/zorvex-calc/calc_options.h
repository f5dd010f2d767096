// Command-line options of zorvex-calc.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qlib/qlib.h"

// What each input line is: an expression, key words of the standard or RPN
// engine, a function of one variable, a matrix expression, a text to write as
// LaTeX, or a coefficient text to solve.
enum class CalcMode { kExpression, kStandard, kRpn, kFunction, kMatrix, kLatex, kRoots };

struct CalcOptions {
    int radix = 10;
    // The calculator pages (all but base conversion, whose toolbar picks the
    // word) work whole numbers in 32-bit words: the harness reads a line as
    // they do unless --word says otherwise.
    int wordSize = 32;
    int angleMode = 0;        // 0 degrees, 1 radians, 2 grads
    int notation = 135;       // display id: normal, scientific (136) or fixed (137)
    int fixDigits = 4;
    int digits = 12;
    std::vector<std::string> expressions;  // empty: read standard input
    bool hasList = false;     // --list: the statistics data list
    std::vector<QNumber> list;  // the decimals as typed
    CalcMode mode = CalcMode::kExpression;  // --standard, --rpn, --fx
    std::string fxVariable;   // --fx VAR
    double fxAt = 0;          // --at X
    bool hasAt = false;
    // --set NAME=VALUE, in order: register name and value text.
    std::vector<std::pair<std::string, std::string>> registerSettings;
    bool printNames = false;  // --names: the engine's keyword tables, nothing evaluated
};

// Parses argv; on a bad option returns false with a message in *error.
bool ParseCalcOptions(int argc, char** argv, CalcOptions* options, std::string* error);

extern const char kCalcUsage[];
