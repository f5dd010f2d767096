// Value types shared by every part of the calculation engine and by the views
// that read engine registers directly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qlib/qlib.h"

// Capacities of the engine's fixed work areas.
constexpr int kWorkTextSize = 4096;       // expression texts, NUL included
// The tokenized and postfix forms of an expression: a blank between every two
// tokens, and a radix word or "2e" written out longer, make them up to about
// three times the text; every text the work size takes fits.
constexpr int kTokenTextSize = 4 * kWorkTextSize;
// Operands (and open parentheses) held at once: as many as a text of the
// work size can hold, one character and one operator each ("1^1^1...").
constexpr int kMaxOperands = kWorkTextSize / 2 + 1;
constexpr int kStackCapacity = 1024;      // entries of the value stack
constexpr int kRegisterCount = 30;
constexpr int kUndoLevels = 16;
constexpr int kFunctionNameSize = 128;    // the pending function name, NUL included
constexpr int kFormatTextSize = 128;      // smallest output text of the formatters
constexpr int kExactTextCount = 9;        // work texts of the exact root formulas

// The code in a register's nType.
enum ValueType : std::uint8_t {
    kValueReal = 0,
    kValueMatrix = 1,
    kValueComplex = 2,
};

// Matrix part of a register: m rows by n columns of doubles, row-major. The
// register owns pData (C allocator) while its nType is kValueMatrix.
struct non_scalar {
    std::uint16_t m;
    std::uint16_t n;
    double* pData;
};

// One engine register. A zero-filled REG is the real value 0.
struct REG {
    std::uint8_t nType;
    QNumber dblVal;
    QNumber imgVal;
    non_scalar nsVal;
};

// A complex value in double precision: real part x, imaginary part y.
struct ComplexD {
    double x;
    double y;
};

// Node of a pending-operator list (head = most recently pushed). The node owns
// its text, which may be null.
struct stack {
    char* text;
    stack* next;
};
using PendingNode = stack;
