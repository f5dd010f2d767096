// The texts the converter shows for numbers and names, kept apart from the
// views so they can be checked on their own: converted values in their
// fixed or exponent forms, the trimming of trailing zeros, the symbol shown
// for a unit, the rate file's date, the quote addresses and the
// case-insensitive filters.
//
//   ConvertedValueText(1.5, 4, false)  -> "1.50"
//   SymbolShownForUnit("xx(a.b)", "Name [ab]") -> "xx"
//   CurrencyDateFromFirstLine("Rates 31 January 2025\n") -> "(31 January 2025)"
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Trailing zeros after a point go while the last two characters are "0"
// (so 2.0000 ends as 2.0 and 1.5000 as 1.50); a text with an exponent is left
// alone. A text still 14 or more characters long is rounded to at most 12
// characters, without a trailing point: from `exact`, the value the text was
// written from, when given.
void TrimZero(std::string& text, std::optional<double> exact = std::nullopt);

// A value converted for a listed unit: "0" only for zero; fixed with
// `digits` decimals then trimmed from 1e-12 to below 1e12 (four decimals
// untrimmed for the input row), with more decimals where those would show
// fewer than four significant digits, unless they would show it as zero;
// else "%0.12e".
std::string ConvertedValueText(double value, int digits, bool inputRow);
// The same for the rate-file currency and the quotes: fixed with 4 decimals
// between 1e-10 and 1e10 (unless they would show it as zero), "0" below
// 1e-12, else "%0.10e".
std::string CurrencyValueText(double value, bool inputRow);
// The leading decimal number of a text (after blanks), or 0.
double LeadingNumber(std::string_view text);

// The symbol label: a symbol whose "(...)" (or else "[...]") part equals the
// name's "[...]" part, once ".", "/", " " and "," are dropped from both,
// shows only its text before the bracket.
std::string SymbolShownForUnit(const std::string& symbol, const std::string& name);

// The shown date of a rate file's first line: the part after the first
// blank (the whole line without one), without its line end, in "(...)".
// Empty when the line is empty.
std::string CurrencyDateFromFirstLine(std::string_view line);

// A quote address: every "$from$", "$to$" and "$value$" (any case) replaced
// by the URL-escaped values.
std::string QuoteAddress(std::string_view templ, std::string_view from, std::string_view to,
                         std::string_view value);

// Whether `text` holds `needle`, both folded to lower case with ICU.
bool ContainsIgnoringCase(std::string_view text, std::string_view needle);
