// The equation solver's input texts: coefficients separated by blanks, each
// a number, a fraction such as -1/2 or 1.5/2.5. The checks while typing are
// lenient (a half-typed token passes); the final check before solving is not.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace equation {

// Tokens at blanks; leading, trailing and repeated blanks count as one.
std::vector<std::string> SplitTokens(const std::string& text);
std::string JoinTokens(const std::vector<std::string>& tokens);

// While typing: a text of tokens that each pass ValidateOneParameter; at most
// five of them unless allowMany (a system row takes any number).
// A polynomial's coefficients: at most five, for X^4 down to the constant.
inline constexpr std::size_t kMaxPolynomialCoefficients = 5;
bool ValidateParameters(const std::string& text, bool allowMany);
bool ValidateOneParameter(const std::string& token);
// The longest coefficient the engine reads (its coefficient slot, with the
// parentheses a fraction is given for it).
inline constexpr std::size_t kMaxCoefficientLength = 120;

// A number written with an exponent ("6.02E23", "1e-30", "2,5E+3") written
// out in digits ("602000000000000000000000", "0.000000000000000000000000000001",
// "2500"), with the mantissa's decimal mark or else `decimalMark`; empty when
// the word is no such number. The value is the word's exactly: no double
// lies between.
std::string WrittenOut(const std::string& word, char decimalMark);

// Before solving: every token complete (no trailing "/", "." or "-").
bool FinalValidateParameters(const std::string& text, bool allowMany);
bool FinalValidateOneParameter(const std::string& token);

// Every token that ends in "." gets its "0" ("5." reads 5.0).
std::string CompleteTrailingPoints(const std::string& text);

// Wraps each fraction in parentheses, so that "1 2/3" becomes "1 (2/3)" and
// "-5/7" becomes "(-5/7)": the LaTeX writer then sees where it starts and ends.
void processFraction(std::string& text);

// A decimal value as the results show it: printf format, then trailing zeros
// and a lone point removed; "-0" becomes "0".
std::string TrimmedDecimal(double value, const char* format);

// The coefficients as the engine reads them: each fraction's parts in
// parentheses ("-1/-2" becomes "(-1)/(-2)").
std::string EngineCoefficients(const std::string& text);

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);

}  // namespace equation
