// Exact values of the coefficients the solver's user types, and the texts
// the solver shows for exact values: decimals whose every digit is the
// value's own, and fractions only where they are the value.
//
//   mpq_class x;
//   equation::ExactCoefficient("-1.5/2.5", &x);   // -3/5
//   equation::ShownDecimal(x);                     // "-0.6"
#pragma once

#include <gmpxx.h>

#include <string>

class ZorvexCore;

namespace equation {

// A typed coefficient ("-12.50", "1.5/2.5", "-1/-2") exactly; false for
// anything else or a zero denominator.
bool ExactCoefficient(const std::string& token, mpq_class* value);

// The value of a coefficient: exactly when it is written out in digits,
// else the engine's extended-precision value (60 significant digits) of the
// expression. False when the engine cannot evaluate it to a real number.
bool CoefficientValue(ZorvexCore& core, const std::string& engineText, const std::string& token, mpq_class* value);

// The decimal places shown for a number of this size: twelve, fewer from
// 100 on (fifteen significant digits), more below 1 (twelve significant
// digits, at most 330 places). `magnitude` > 0.
long ShownPlaces(const mpq_class& magnitude);

// value rounded to its shown places, halves away from zero.
mpq_class ShownValue(const mpq_class& value);

// The text of an exact number with `places` decimals (trailing zeros and a
// bare point left out, never "-0").
std::string DecimalText(const mpq_class& exactAtPlaces, long places);

// value as the solver shows it: DecimalText of ShownValue.
std::string ShownDecimal(const mpq_class& value);

// An exact form is shown only while it stays readable.
inline constexpr size_t kLongestExactNumber = 15;

// value as a fraction "n/d" (or a whole number "n"), or "" when a part has
// more than kLongestExactNumber digits.
std::string FractionText(const mpq_class& value);

// The same as a mixed number "w n/d" ("-2 1/3"), as the system results
// write it.
std::string MixedFractionText(const mpq_class& value);

}  // namespace equation
