// Command-line options of zorvex-calc.
#pragma once

#include <string>
#include <vector>

struct CalcOptions {
    int radix = 10;
    int wordSize = 64;
    int angleMode = 0;        // 0 degrees, 1 radians, 2 grads
    int notation = 135;       // display id: normal, scientific (136) or fixed (137)
    int fixDigits = 4;
    int digits = 12;
    std::vector<std::string> expressions;  // empty: read standard input
};

// Parses argv; on a bad option returns false with a message in *error.
bool ParseCalcOptions(int argc, char** argv, CalcOptions* options, std::string* error);

extern const char kCalcUsage[];
