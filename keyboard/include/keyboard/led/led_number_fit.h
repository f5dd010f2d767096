// A result as a display line shows it: no trailing zeros, at most the
// digits of the length setting, and no more digits than fit the line at a
// readable type size. A longer text would be drawn in type too small to read.
//
//   std::string shown = LEDFitResultText("6.62607015000000000000E-34", 20, 304,
//       [](const std::string& t) { return stringByAddingSeperator(t, 1, 148); });
//   // "6.62607015E-34"
#pragma once

#include <functional>
#include <string>

// The smallest type size of a number on the LED displays.
inline constexpr double kLEDReadableFontSize = 18;

// The text (unlocalised, as the engine writes it) with its zeros stripped,
// rounded to at most `maxDigits` digits and then to fewer until its shown
// form, `show(text)`, is at most `width` points wide in the LED face at the
// readable size. Returns the shown form. Texts that are no result (messages)
// come back shown as they are.
std::string LEDFitResultText(const std::string& text, int maxDigits, double width,
                             const std::function<std::string(const std::string&)>& show);

// The width of a text in the LED face at the readable size.
double LEDReadableTextWidth(const std::string& text);
