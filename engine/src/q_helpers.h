// Small helpers over the number kit used by several engine sources.
#pragma once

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
// The imaginary part passes the real test.
inline bool IsRealQ(const ComplexQ& z) { return IsNegligible(z.i); }

bool IsNegative(const QNumber& v);

// Arithmetic by value, operands in reading order (the kit takes the
// second operand first for subtraction and division).
QNumber QAdd(const QNumber& a, const QNumber& b);
QNumber QSubtract(const QNumber& a, const QNumber& b);  // a - b
QNumber QMultiply(const QNumber& a, const QNumber& b);
QNumber QDivide(const QNumber& a, const QNumber& b);  // a / b

// When v is a whole number: true, with v modulo 4 (0 to 3) in *quadrant.
bool WholeQuadrant(const QNumber& v, int* quadrant);

}  // namespace engine_detail
