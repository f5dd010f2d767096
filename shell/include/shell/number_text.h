// Number texts between the engine and the screen.
//
// The engine reads and writes unlocalised numbers ("-1234567.891E+12"); the
// displays show them with the separator pair of the output mode setting:
//
//   mode 0: decimal comma, group point     1.234.567,891
//   mode 1: decimal point, group comma     1,234,567.891
//   mode 2: decimal comma, group space     1 234 567,891
//   other : no separators at all
//
//   std::string shown = stringByAddingSeperator("1234.5", 1, kBaseDecimal);   // "1,234.5"
//   std::string typed = stringByRemovingSeperator("1.234,5", 0);                // "1234.5"
//   std::string fit   = stringByStandardizingZorvexResultToFitLength("3.14159", 4);  // "3.142"
//
// A number run is a stretch of digits and points; signs, letters, operators
// and spaces end it. Operations that work "run by run" leave everything
// between runs untouched. All functions are pure, never fail and return a
// new text. Texts are UTF-8; only ASCII characters take part in the rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The decimal and group separators of an output mode; false when the mode
// uses no separators.
bool OutputModeSeparators(int mode, char* decimalSeparator, char* groupSeparator);

// Removes the mode's group separators, then turns every comma into a point.
std::string stringByRemovingSeperator(std::string_view text, int mode);
// The text grouped with the mode's separators (GroupDecimalDigits); unchanged
// for a mode without separators or a base other than decimal.
std::string stringByAddingSeperator(std::string_view text, int mode, int base);
// stringByAddingSeperator applied to every number run of an expression.
std::string expressionStringByAddingSeperator(std::string_view text, int mode, int base);
// Display tokens: each stretch of one-character digit or point tokens is
// grouped and split back into one-character tokens.
std::vector<std::string> arrayByAddingSeperator(const std::vector<std::string>& tokens, int mode,
                                                int base);

// Run by run: trailing zeros after a point go, then a point left at the end.
std::string stringByRemoveMeaninglessZerosAfterDecimalSeparatorOfUnlocaledNumber(
    std::string_view text);
// One unlocalised number shortened to `length` digits, rounding half up.
std::string stringByRoundingUnlocaledNumberToLength(std::string_view text, int length);
// A result fitted to a display of `length` digits: run by run, zeros
// stripped then rounded; a complex result (any "i") gives each run half.
std::string stringByStandardizingZorvexResultToFitLength(std::string_view text, int length);
// The text as it is (the stack display's hook).
std::string stringByRemoveMeaninglessZeros(std::string_view text);

// The one rule of every copy the program makes, by Ctrl+C or by a menu's or
// a sheet's copy row: the text a screen shows (a result, a value, an
// expression, a table's lines), each of its numbers with the digits and the
// decimal mark it shows and without the mode's group marks, so that any
// program reads it back as the number shown; the display's signs written as
// other programs write them ("−" as "-", "×" as "*", "÷" as "/").
//
//   CopiedText("1.234.567,8", 0);    // "1234567,8"
//   CopiedText("−1,199.10", 1);      // "-1199.10"
//   CopiedText("Total: 1 015,02", 2) // "Total: 1015,02"
std::string CopiedText(std::string_view shown, int mode);

// Groups an unlocalised decimal number in place: group separators every
// three digits left of the decimal point, the point replaced by the decimal
// separator, an exponent part kept as it is. Texts holding letters other
// than A, e, E and z (error texts, complex results) are left alone.
void GroupDecimalDigits(std::string& ioText, char decimalSeparator, char groupSeparator,
                        int base);
