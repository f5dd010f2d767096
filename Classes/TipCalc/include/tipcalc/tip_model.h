// The tip calculator's arithmetic and the bill pad's typing rules, without
// views.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tipcalc {

struct TipResult {
    double total = 0;           // bill + tip (+ tax)
    double tip = 0;             // on the amount before tax
    double tax = 0;             // bill x rate, when the tax option is on
    double tipPerPerson = 0;
    double totalPerPerson = 0;
    // The same amounts in whole cents, each rounded half up from its exact
    // decimal value: what the page shows.
    long long totalCents = 0;
    long long tipCents = 0;
    long long taxCents = 0;
    long long tipPerPersonCents = 0;
    long long totalPerPersonCents = 0;
};

// people is at least 1; with the tax option the bill is the amount before
// tax. The bill is read to the cent and the rate as its shortest decimal
// text ("1.02"), so every amount is an exact decimal before it is rounded.
TipResult CalcTip(double bill, int percent, int people, bool taxOn, double taxRate);

// Whole cents as money text: "41854.37", "-0.05".
std::string CentsText(long long cents);

// The pad's key codes.
inline constexpr int kTipKeyPoint = 22;
inline constexpr int kTipKeyClear = 17;
// The twelve pad keys, left to right and top to bottom.
inline constexpr int kTipPadCodes[12] = {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, kTipKeyPoint, kTipKeyClear};

// A shown text reaches this many characters (separators counted) and only
// clear is taken.
inline constexpr size_t kTipTextLimit = 13;

// One pad key on a shown text (with the output mode's separators): the new
// text in internal form, or nothing when the key is ignored (a digit on a
// full text, a third decimal, a second point).
std::optional<std::string> EditTipText(std::string_view shown, int key, int outputMode);

// A bill kept as typed ("123.4"), its keys replayed on a cleared pad as
// they were typed: the same text when the pad makes it so, else nothing
// (a damaged settings file).
std::optional<std::string> ReplayTipText(std::string_view typed, int outputMode);

// The stored wheel rows, clamped to the wheels: percent 0..50, people 0..29.
int ClampPercentRow(long long row);
int ClampPeopleRow(long long row);

}  // namespace tipcalc
