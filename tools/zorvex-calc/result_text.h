// The one-line text zorvex-calc prints for an evaluation.
#pragma once

#include <string>

#include "calc_options.h"
#include "engine/zorvex_core.h"

// "error CODE: TEXT" when the engine reports an error; otherwise the real
// part's display text, followed for a complex value by a blank, the imaginary
// part's text and "i".
std::string ResultText(ZorvexCore& engine, const ComplexQ& value, const CalcOptions& options);
