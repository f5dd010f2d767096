// Texts between the calculators and the desktop's clipboard: what other
// programs can read when an expression is copied, and what a paste of what
// people copy (a number from a web page, a spreadsheet cell) becomes.
#pragma once

#include <string>
#include <string_view>

// The shown expression with the display's signs written as other programs
// write them: "×" as "*", "÷" as "/" and the minus sign as "-".
std::string CopiedExpressionText(std::string_view shown);

// Writes a value (engine text: a point for the decimal mark) to the clipboard
// with the output mode's decimal mark, as the display shows it ("2,5*4" in
// mode 0), and remembers it: a paste of that text gives this value back in
// every output mode.
void CopyCalculatorText(std::string_view value, int outputMode);
// Remembers that `written`, put on the clipboard by a field of our own,
// stands for `value`.
void RememberCopiedText(std::string_view written, std::string_view value);

// The numbers of a text read with their marks: a group mark is dropped and
// the decimal mark becomes a point. The output mode's marks read as it
// writes them ("1.234,5" in mode 0, "1,234.5" in mode 1, "1 234,5" in mode
// 2); a mark that cannot part digits in threes is the decimal mark, point or
// comma ("1234.5" and "2,5" in every mode). Only one mark before exactly three
// digits ("1.234") is ambiguous: it is a group mark where the output mode
// groups with it and the decimal mark otherwise. Marks that fit no reading
// stay as they are, for the page to refuse.
std::string ReadNumberMarks(std::string_view text, int outputMode);

// A pasted text as the calculators and the expression fields (the graph's
// inputs, the formula's parameters) take it: the spaces, tabs and line ends
// around it dropped and its numbers read by ReadNumberMarks; the text our own
// last copy wrote gives back the value copied.
std::string PastedCalculatorText(std::string_view pasted, int outputMode);

// ReadNumberMarks applied to each word of a text whose words are parted by
// any of `separators` (the equation solver's blanks, the data editor's
// separators): a blank there parts values, never digits.
std::string ReadNumberMarksByWord(std::string_view text, int outputMode, std::string_view separators);
// A pasted text of such words as those pages take it: the text our own last
// copy wrote gives back what it stands for, any other is read word by word.
std::string PastedWordsText(std::string_view pasted, int outputMode, std::string_view separators);
