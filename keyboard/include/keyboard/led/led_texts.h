// The texts of the LED calculator that need no view and no engine: the
// expression as the engine reads it, the exponent forms, the check of an
// entered number, and the bit operations of the base conversion page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/led/engine_text.h"

// Signs the expression shows (UTF-8).
inline constexpr const char* kSignMultiply = "\xC3\x97";  // U+00D7
inline constexpr const char* kSignDivide = "\xC3\xB7";    // U+00F7
inline constexpr const char* kSignMinus = "\xE2\x88\x92"; // U+2212
inline constexpr const char* kSignRoot = "\xE2\x88\x9A";  // U+221A
inline constexpr const char* kSignIntegral = "\xE2\x88\xAB";
inline constexpr const char* kSignDerivative = "\xCE\xB4";
inline constexpr const char* kSignEvaluate = "\xC6\x92";
inline constexpr const char* kSignProduct = "\xE2\x88\x8F";
inline constexpr const char* kSignSum = "\xE2\x88\x91";
inline constexpr const char* kSignPercentChange = "\xE2\x88\x86%";

// e and pi/2 as the keys enter them in standard and RPN mode: 105
// significant digits, more than the engine's 336-bit numbers hold, so that
// ln(e) is 1 exactly. Computed with mpmath (mp.dps = 120).
inline constexpr const char* kTextEulerNumber =
    "2.71828182845904523536028747135266249775724709369995957496696762772407663035354759457138217852516642742747";
inline constexpr const char* kTextHalfPi =
    "1.57079632679489661923132169163975144209858469968755291048747229615390820314310449931401741267105853399107";

// A number with more digits than a display line holds (a mathematical
// constant from the list, at the engine's full precision) goes into an
// expression as one item, in brackets so that it multiplies as a bracket
// does ("2(3.14159…)"). The caret steps over it and Backspace takes it
// whole; it is drawn with its first digits and "…", and the engine reads
// every digit.
inline constexpr std::size_t kLongNumberDigits = 20;
inline constexpr std::size_t kShownLongNumberDigits = 10;
// True when `number` has more than kLongNumberDigits digits.
bool IsLongNumber(std::string_view number);
// "(" number ")".
std::string LongNumberItem(std::string_view number);
bool IsLongNumberItem(std::string_view item);
// A long number item as drawn: its sign, first kShownLongNumberDigits
// digits (with the point among them), "…" and its exponent, in brackets,
// the point written as `decimalMark`. Any other item comes back as it is.
std::string ShownExpressionItem(const std::string& item, char decimalMark = '.');

// "1.5e-7" <-> "1.5exp(-7)"; both leave a hexadecimal text alone.
std::string EToExp(std::string_view text, bool hexadecimal);
std::string ExpToE(std::string_view text, bool hexadecimal);

// True when the text is one number of the radix: a sign ("-" or U+2212),
// digits (after "0x" in hexadecimal), at most one point, and in decimal an
// exponent "e" or "E" with its own sign. Texts entered as numbers (a paste,
// a history result) must pass.
bool IsSingleNumberText(std::string_view text, int radix);

// A result text (shown as "= text") rather than a message: its first
// character after white space is a digit, a minus or the imaginary unit.
bool IsResultText(std::string_view text);

// Bit operations on a text of binary digits, padded on the left to the word
// size first.
std::string OneComplement(std::string_view bits, int wordSize);
std::string TwoComplement(std::string_view bits, int wordSize);
std::string WordFlip(std::string_view bits, int wordSize);
std::string ByteFlip(std::string_view bits, int wordSize);

// UTF-8 helpers.
std::string ToUtf8(std::u32string_view text);
// One item per character.
std::vector<std::string> SplitCharacters(std::string_view utf8);
