// Small helpers over the number kit used by several engine sources.
#pragma once

#include <initializer_list>

#include "engine/value_types.h"

namespace engine_detail {

// 1e-64 as a QNumber: an imaginary part at most this large counts as zero.
const QNumber& RealTolerance();

QNumber QFromDouble(double d);
double DoubleFromQ(const QNumber& q);  // may store the kit's overflow code
QNumber QFromInt(long long v);

ComplexQ ComplexZero();
ComplexQ ComplexReal(const QNumber& r);
ComplexQ ComplexFromDouble(double d);

// |v| <= 1e-64.
bool IsNegligible(const QNumber& v);
// |v| < 1e-64 (the snap-to-zero test of sums).
bool IsBelowTolerance(const QNumber& v);
// Binary places below the real part at which an imaginary part is rounding
// residue: the kit holds 336 bits, and this leaves 16 bits of margin for the
// roundings a value has been through.
constexpr int kNegligibleImaginaryPlaces = 320;
// The value reads as real: its imaginary part is 0 or negligible against its
// real part at the working precision (below it by more than
// kNegligibleImaginaryPlaces binary places). A tiny imaginary part beside a
// real part that is 0 or comparably tiny is a value and is kept: sin(1E-70 i)
// is 1E-70 i, while the residue of cos(pi + i) beside -cosh 1 is not.
inline bool IsRealQ(const ComplexQ& z) {
    if (z.i.w[1] == 0) return true;   // w[1] = 0: the value 0
    if (z.r.w[1] == 0) return false;
    return static_cast<int>(z.i.w[1]) < static_cast<int>(z.r.w[1]) - kNegligibleImaginaryPlaces;
}

bool IsNegative(const QNumber& v);

// Arithmetic by value, operands in reading order (the kit takes the
// second operand first for subtraction and division).
QNumber QAdd(const QNumber& a, const QNumber& b);
QNumber QSubtract(const QNumber& a, const QNumber& b);  // a - b
QNumber QMultiply(const QNumber& a, const QNumber& b);
QNumber QDivide(const QNumber& a, const QNumber& b);  // a / b

// The engine's error for the fault the kit has stored, given the operands
// of the operation: a result past the largest number the kit holds, from
// operands that all have a value, is an overflow wherever it arises (a
// product, a power, e^x, cosh), so every path says so alike ("Overflow
// error", as a typed 1E4900 does). The kit stores the same code for the
// infinite value of a pole (ln 0, 1/0, csc 0), where an operand is 0: that,
// and any other fault, means the operands have no value there ("Invalid
// parameter(s)"). A division says a division by zero itself.
int KitFaultError(std::initializer_list<ComplexQ> operands);

// When v is a whole number: true, with v modulo 4 (0 to 3) in *quadrant.
bool WholeQuadrant(const QNumber& v, int* quadrant);

// When v lies within its rounding of a whole number other than 0: every bit
// of its fraction above the last kNegligibleImaginaryPlaces' margin (bits 320
// to 335 of the significand) is 0, or every one is 1. acsc(csc(-5)) in grads
// is -5 to the working precision, though not to the last bit.
bool NearlyWholeQ(const QNumber& v);

}  // namespace engine_detail
