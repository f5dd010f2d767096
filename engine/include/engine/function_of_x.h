// The compiled form of an expression in one free variable, kept by the engine
// so that the plotter and the solvers tokenize an expression only once however
// many points they evaluate it at.
#pragma once

#include <string>
#include <vector>

#include "engine/function_tables.h"
#include "engine/value_types.h"

// One postfix step, resolved once at compile time.
struct CompiledStep {
    enum Kind : unsigned char {
        kFunction,   // call entry on the operands
        kOpen,       // "(": a new operand group begins
        kClose,      // ")": the group ends
        kConstant,   // push value
        kVariable,   // push the variable's value
        kUnknown,    // a token that is no operand (a register name, say): error -1
    };
    Kind kind;
    const ComplexFunctionEntry* entry;
    ComplexD value;
};

// What a compiled program was made from: the cache is valid only for the same
// text, variable name and radix, compared by contents (a caller may reuse its
// buffer with new contents).
struct CompiledFunction {
    std::string source;
    std::string variableName;
    bool hasVariable = false;
    int radix = 0;
    bool valid = false;
    std::vector<CompiledStep> steps;
};
