// The typing rules of the finance forms' number boxes, on the box's text in
// internal form (no grouping, "." as the decimal point, an optional leading
// "-"). Plain text in, plain text out, so the rules are tested without
// views.
#pragma once

#include <string>
#include <string_view>

namespace finance {

// A box holds at most this many digits, so every value it shows is finite
// and exact in a double.
inline constexpr int kMaxBoxDigits = 15;

// What a pad key types into a box: "D" deletes the last character, "C"
// clears, "." and "-" (the sign toggle) and the digits "0" to "9".
// `maxWhole`, when above 0, refuses a digit that would make the whole part
// larger than it (the mortgage's length in years). Returns the new text,
// which is `text` itself when the key changes nothing.
std::string EditBoxText(std::string_view text, std::string_view key, int maxWhole = 0);

// Whether the text holds kMaxBoxDigits digits: a digit more does not fit.
bool HoldsAllDigits(std::string_view text);

// The double value of an internal text; anything unreadable is 0.
double BoxValue(std::string_view text);

// Whether a stored text can stand in a box: an optional "-", digits (at
// least one, at most kMaxBoxDigits) and at most one ".".
bool IsBoxText(std::string_view text);

}  // namespace finance
