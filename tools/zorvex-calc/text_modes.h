// The matrix, LaTeX and root modes of zorvex-calc: --matrix evaluates each
// line through Calculate mode 1 over registers filled by --set, --latex prints
// each line's LaTeX text, --roots solves each line's coefficient text.
#pragma once

#include <iosfwd>
#include <string>

#include "calc_options.h"
#include "engine/zorvex_core.h"

// Recognises --matrix, --latex, --roots and --set NAME=VALUE. Returns false
// when `option` is none of them; otherwise true, with *k moved past its value
// and *error set when the value is bad or missing.
bool ParseTextModeOption(const std::string& option, int argc, char** argv, int* k, CalcOptions* options,
                         std::string* error);

// Fills the registers named by --set. False, with a message, when the engine
// refuses one.
bool ApplyRegisterSettings(ZorvexCore& engine, const CalcOptions& options, std::string* error);

// Runs one input line in the mode chosen and prints its result to out.
void RunTextModeLine(ZorvexCore& engine, const std::string& line, const CalcOptions& options, std::ostream& out);
