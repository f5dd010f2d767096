// The equation solver's input texts: coefficients separated by blanks, each
// a number, a fraction such as -1/2 or 1.5/2.5. The checks while typing are
// lenient (a half-typed token passes); the final check before solving is not.
#pragma once

#include <string>
#include <vector>

namespace equation {

// Tokens at blanks; leading, trailing and repeated blanks count as one.
std::vector<std::string> SplitTokens(const std::string& text);
std::string JoinTokens(const std::vector<std::string>& tokens);

// While typing: a text of tokens that each pass ValidateOneParameter; at most
// five of them unless allowMany (a system row takes any number).
bool ValidateParameters(const std::string& text, bool allowMany);
bool ValidateOneParameter(const std::string& token);
// Whether a digit may still extend the last token (at most five characters).
bool isOkInputLed(const std::string& text);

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

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);

}  // namespace equation
