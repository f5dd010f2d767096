// Texts between the calculators and the desktop's clipboard: what other
// programs can read when an expression is copied, and what a paste of what
// people copy (a number from a web page, a spreadsheet cell) becomes.
#pragma once

#include <string>
#include <string_view>

// The shown expression with the display's signs written as other programs
// write them: "×" as "*", "÷" as "/" and the minus sign as "-".
std::string CopiedExpressionText(std::string_view shown);

// Copies a text as a screen shows it (a result, an expression, a value, a
// table) by the one rule of every copy (CopiedText: the number format's
// decimal mark, no group marks), remembering the value it stands for and
// the base (16, 10, 8 or 2) it is written in, as CopyCalculatorText does.
// An empty text copies nothing.
void CopyShownText(std::string_view shown, int outputMode, int radix = 10);

// Writes a value (engine text: a point for the decimal mark) to the clipboard
// with the output mode's decimal mark, as the display shows it ("2,5*4" in
// mode 0), and remembers it and the base (16, 10, 8 or 2) it is written in:
// a paste of that text gives this value back in every output mode and on a
// page of every base.
void CopyCalculatorText(std::string_view value, int outputMode, int radix = 10);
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

// Where a paste lands: the page's base and, on the base conversion page, its
// word size in bits (0 on the pages of decimal numbers, which hold any value).
struct PasteTarget {
    int radix = 10;
    int wordBits = 0;
};

// What a paste enters on a page: the text to insert, or, when the page
// cannot hold the value, the words that say why (the text then empty).
struct PastedNumber {
    std::string text;
    std::string refusal;
};

// The refusals, keyed by their English text as the display's messages are.
inline constexpr const char* kPasteNotAWholeNumber = "Not a whole number";
inline constexpr const char* kPasteTooLargeForTheWord = "Too large for the word size";
inline constexpr const char* kPasteNotOneNumber = "Only a number pastes into another base";

// The one reading of a paste on every page. The text our own last copy put
// on the clipboard is read in the base it was copied from and entered in the
// target's base ("0x0000FFFF" copied in HEX is 65535 on a decimal page, BIN
// "1010" is 10, 65535 from a decimal page is FFFF in HEX). Text from outside
// is read with its marks (ReadNumberMarks) in the target's own base, as if
// typed, except a "0x" number, which is hexadecimal on every page. A
// fraction, or a value beyond the word, on the base conversion page, and an
// expression copied in another base, are refused.
PastedNumber ReadPastedNumber(std::string_view pasted, int outputMode, PasteTarget target);

// A pasted text as the calculators and the expression fields (the graph's
// inputs, the formula's parameters) take it: the spaces, tabs and line ends
// around it dropped and its numbers read by ReadNumberMarks; the text our own
// last copy wrote gives back the value copied (ReadPastedNumber on a
// decimal page); a text it refuses comes back as pasted, for the page to
// refuse as it refuses a typed one.
std::string PastedCalculatorText(std::string_view pasted, int outputMode);

// The first line of a pasted text that holds anything, and how many such
// lines it has. A line of the calculators or an expression field holds one:
// of a text of several (the equation solver copies its roots one a line) it
// takes the first, and says so (FirstLinePastedWords).
struct PastedLine {
    std::string text;
    int lines = 0;
};
PastedLine FirstPastedLine(std::string_view text);
// The words that say a paste of `lines` lines gave only its first, in the
// language in force.
std::string FirstLinePastedWords(int lines);

// The words that refuse a paste, in the language in force, naming what was
// pasted: no number can be made of it ("“abc” is no number: nothing was
// pasted"), or (`number`) the place cannot hold the number it is.
std::string PasteRefusalWords(std::string_view pasted, bool number);

// ReadNumberMarks applied to each word of a text whose words are parted by
// any of `separators` (the equation solver's blanks, the data editor's
// separators): a blank there parts values, never digits.
std::string ReadNumberMarksByWord(std::string_view text, int outputMode, std::string_view separators);
// A pasted text of such words as those pages take it: the text our own last
// copy wrote gives back what it stands for, any other is read word by word.
std::string PastedWordsText(std::string_view pasted, int outputMode, std::string_view separators);
