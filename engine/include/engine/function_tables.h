// The engine's three function tables: every operator and function name the
// engine knows, bound to a member operation of ZorvexCore. Lookups compare names
// byte for byte, first match wins.
#pragma once

#include "engine/value_types.h"

class ZorvexCore;

// One row: a static name and the member operation it calls. The operation takes
// the operand array, the number of values in it and the index of the first
// operand of the current parenthesised group; see ZorvexCore for the convention.
// A null operation marks a row whose operation is not available yet: its name
// still takes part in the lookup.
template <typename Operand>
struct CoreFunctionEntry {
    const char* name;
    int (ZorvexCore::*operation)(Operand* operands, int* count, int first);
};

using QFunctionEntry = CoreFunctionEntry<ComplexQ>;
using ComplexFunctionEntry = CoreFunctionEntry<ComplexD>;
using MatrixOperatorEntry = CoreFunctionEntry<REG>;

constexpr int kQFunctionRows = 55;
constexpr int kComplexFunctionRows = 53;
constexpr int kMatrixOperatorRows = 13;

extern const QFunctionEntry QFunctionTable[kQFunctionRows];
extern const ComplexFunctionEntry ComplexFunctionTable[kComplexFunctionRows];
extern const MatrixOperatorEntry MatrixOperatorTable[kMatrixOperatorRows];

// The words the tokenizer takes besides numbers, register names and the
// variable name, in upper case (INV twice).
constexpr int kTokenizerWordCount = 54;
extern const char* const TokenizerWords[kTokenizerWordCount];

// The percent-change operator: the increment sign U+2206 in UTF-8, then "%".
inline constexpr char kPercentChangeName[] = "\xE2\x88\x86%";
