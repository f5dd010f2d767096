// The key-engine and function-of-x modes of zorvex-calc: --standard and --rpn
// feed each line's blank-separated words to the command engines, --fx/--at
// evaluates each line as a function of one variable.
#pragma once

#include <iosfwd>
#include <string>

#include "calc_options.h"
#include "engine/zorvex_core.h"

// Recognises --standard, --rpn, --fx VAR and --at X. Returns false when
// `option` is none of them; otherwise true, with *k moved past its value and
// *error set when the value is bad or missing.
bool ParseKeyModeOption(const std::string& option, int argc, char** argv, int* k, CalcOptions* options,
                        std::string* error);
// After all options: --fx and --at come together.
bool CheckKeyModeOptions(const CalcOptions& options, std::string* error);

// Runs one input line in the mode chosen and prints its result to out.
void RunKeyModeLine(ZorvexCore& engine, const std::string& line, const CalcOptions& options, std::ostream& out);
