// Texts between the calculators and the desktop's clipboard: what other
// programs can read when an expression is copied, and what a paste of what
// people copy (a number from a web page, a spreadsheet cell) becomes.
#pragma once

#include <string>
#include <string_view>

// The shown expression with the display's signs written as other programs
// write them: "×" as "*", "÷" as "/" and the minus sign as "-".
std::string CopiedExpressionText(std::string_view shown);

// A pasted text as the calculator takes it: the spaces, tabs and line ends
// around it dropped, and the output mode's group separators taken out (the
// decimal mark becomes a point): " 1,234.5\n" in mode 1 is "1234.5".
std::string PastedCalculatorText(std::string_view pasted, int outputMode);

// A pasted text as the expression fields take it (the graph's inputs, the
// formula's parameters): the blanks around it dropped, and the output mode's
// group separator taken out where it parts digits in threes ("1,234.5" in
// mode 1 is "1234.5"). A point always stays: those fields copy their decimal
// mark as a point in every mode, so in mode 0 it is the decimal mark.
std::string PastedExpressionText(std::string_view pasted, int outputMode);
