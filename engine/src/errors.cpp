// Error codes: the engine's sticky code, the kit's process-wide code seen
// through it, and the message texts.
#include "engine/errors.h"

#include "engine/zorvex_core.h"

// Turns numeric error codes into message texts and merges two sources of failure into one answer.
// Callers read the state through GetError, which prefers the engine's own m_nError and falls back
// on the number kit's code shifted into the same negative range; ErrorText then looks the result
// up here. ClearError resets both sources together. The order of the entries is the mapping, so a
// text inserted or removed in the middle shifts the codes of its neighbours.
const char* const ErrorMessageTable[kErrorMessageCount] = {
    "Unknown error",                    // -64
    "Domain error",                     // -63
    "Singularity error",                // -62
    "Overflow error",                   // -61
    "Underflow error",                  // -60
    "Total loss of precision error",    // -59
    "Partial loss of precision error",  // -58
    "Absolute error",                   // -57
    "Invalid parameter(s)",             // -56
    "Infinite result",                  // -55
    "Complex's not been supported",     // -54
    "Invalid type error",               // -53
    "Invalid macro",                    // -52
    "Invalid parameters",               // -51
    "Invalid parameters",               // -50
    "No list available",                // -49
    "Linear independent error",         // -48
    "Eigenvector error",                // -47
    "Matrix subtraction error",         // -46
    "Matrix transformation error",      // -45
    "Det evaluation error",             // -44
    "Rank calculation error",           // -43
    "Non-symetric Matrix",              // -42
    "Sumation(Product) step error",     // -41
    "Radix conversion error",           // -40
    "Matrix inversion error",           // -39
    "Matrix multiplication error",      // -38
    "Fibonacci index error",            // -37
    "MOD error",                        // -36
    "LCM error",                        // -35
    "ArcCsch error",                    // -34
    "ArcSech error",                    // -33
    "ArcCsc error",                     // -32
    "ArcSec error",                     // -31
    "Csch error",                       // -30
    "Sech error",                       // -29
    "Csc error",                        // -28
    "Sec error",                        // -27
    "Cotanh error",                     // -26
    "Tanh error",                       // -25
    "Cosh error",                       // -24
    "Sinh error",                       // -23
    "Cotan error",                      // -22
    "Tan error",                        // -21
    "Cos error",                        // -20
    "Sin error",                        // -19
    "Arccot error",                     // -18
    "Arctan error",                     // -17
    "Arccoth error",                    // -16
    "Arctanh error",                    // -15
    "Arccosh error",                    // -14
    "Arcsinh error",                    // -13
    "Root not found",                   // -12
    "Invalid type error",               // -11
    "Matrix addition error",            // -10
    "Integration error",                // -9
    "Syntax error",                     // -8
    "Out of range error",               // -7
    "Logarit error",                    // -6
    "Division error",                   // -5
    "(Square) root error",              // -4
    "Arcsin error",                     // -3
    "Arccos error",                     // -2
    "Syntax error",                     // -1
};

const char* ErrorText(int code) {
    if (code == 0) return "";
    // The lowest code sits at index 0, so with 64 entries -5 gives index 59, "Division error". The
    // range test keeps the index inside the table.
    if (code >= -kErrorMessageCount && code <= -1) return ErrorMessageTable[code + kErrorMessageCount];
    // This code has no table entry, so its text is given here, before the fallback to the unknown
    // error.
    if (code == kErrEmptyDataSet) return "The data set is empty";
    return ErrorMessageTable[0];
}

int ZorvexCore::GetError() const {
    // The engine's code wins even when the kit has also recorded a fault.
    if (m_nError != 0) return m_nError;
    // The kit's code is only read, not copied into m_nError, so a later qclearerror makes this
    // error disappear.
    int kitCode = qerrorcode();
    if (kitCode == 0) return 0;
    // The kit's codes 1..63 map onto -63..-1; anything else is unknown.
    if (kitCode >= 1 && kitCode < kErrorMessageCount) return kitCode - kErrorMessageCount;
    // Shifting would go wrong here: a kit code of 64 would become 0 and pass for no error.
    return kErrUnknown;
}

// Both codes have to go: with the kit's left set, GetError would still report a failure and
// EvaluateExpression would return zero at once.
void ZorvexCore::ClearError() {
    m_nError = 0;
    qclearerror();
}
