#include "tipcalc/tip_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/number_text.h"
#include "shell/setting_codes.h"

namespace tipcalc {

namespace {

using Wide = __int128;

// A non-negative decimal as digits over a power of ten.
struct Decimal {
    Wide digits = 0;
    int places = 0;  // value = digits / 10^places
};

Wide PowerOfTen(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// The rate as the shortest text that reads back as it ("1.02", "7.25"): the
// number the user typed, not the binary value nearest to it. Nothing for a
// rate outside what a tip's arithmetic meets (negative, huge, not finite).
std::optional<Decimal> RateDecimal(double rate) {
    if (!std::isfinite(rate) || rate < 0 || rate > 1e12) return std::nullopt;
    char text[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, rate);
        if (std::strtod(text, nullptr) == rate) break;
    }
    Decimal d;
    int exponent = 0;
    const char* e = std::strchr(text, 'e');
    if (e != nullptr) exponent = std::atoi(e + 1);
    int fraction = 0;
    bool afterPoint = false;
    for (const char* c = text; c != e && *c != '\0'; ++c) {
        if (*c == '.') {
            afterPoint = true;
        } else if (*c >= '0' && *c <= '9') {
            d.digits = d.digits * 10 + (*c - '0');
            if (afterPoint) ++fraction;
        }
    }
    const int places = fraction - exponent;
    if (places < 0) {
        d.digits *= PowerOfTen(-places);
        d.places = 0;
    } else {
        d.places = places;
    }
    if (d.places > 18) return std::nullopt;
    return d;
}

// numerator / denominator (both >= 0, denominator > 0) to the nearest whole
// number, a half rounded up.
long long HalfUp(Wide numerator, Wide denominator) {
    return static_cast<long long>((2 * numerator + denominator) / (2 * denominator));
}

double Ratio(Wide numerator, Wide denominator) {
    return static_cast<double>(static_cast<long double>(numerator) / static_cast<long double>(denominator));
}

// The doubles of the first computation, kept for a rate the decimal one
// does not take.
TipResult BinaryTip(double bill, double p, double n, bool taxOn, double taxRate) {
    TipResult r;
    r.tip = bill * p / 100;
    if (taxOn) {
        r.tax = bill * taxRate / 100;
        r.total = bill * (taxRate / 100 + 1) + bill * p / 100;
    } else {
        r.total = bill * (p / 100 + 1);
    }
    r.tipPerPerson = r.tip / n;
    r.totalPerPerson = r.total / n;
    auto cents = [](double v) { return std::llround(v * 100); };
    r.totalCents = cents(r.total);
    r.tipCents = cents(r.tip);
    r.taxCents = cents(r.tax);
    r.tipPerPersonCents = cents(r.tipPerPerson);
    r.totalPerPersonCents = cents(r.totalPerPerson);
    return r;
}

}  // namespace

TipResult CalcTip(double bill, int percent, int people, bool taxOn, double taxRate) {
    const int n = std::max(people, 1);
    const std::optional<Decimal> rate = taxOn ? RateDecimal(taxRate) : Decimal{};
    // The pad takes two decimals at most, so the bill is whole cents.
    if (!rate || !std::isfinite(bill) || bill < 0 || bill > 1e13)
        return BinaryTip(bill, percent, n, taxOn, taxRate);
    const Wide cents = static_cast<Wide>(std::llround(bill * 100));
    // Every amount in cents over one denominator: 100 * 10^places.
    const Wide scale = PowerOfTen(rate->places);
    const Wide denominator = 100 * scale;
    const Wide tip = cents * percent * scale;
    const Wide tax = cents * rate->digits;
    const Wide total = cents * denominator + tip + tax;
    TipResult r;
    r.tip = Ratio(tip, denominator * 100);
    r.tax = Ratio(tax, denominator * 100);
    r.total = Ratio(total, denominator * 100);
    r.tipPerPerson = Ratio(tip, denominator * 100 * n);
    r.totalPerPerson = Ratio(total, denominator * 100 * n);
    r.tipCents = HalfUp(tip, denominator);
    r.taxCents = HalfUp(tax, denominator);
    r.totalCents = HalfUp(total, denominator);
    r.tipPerPersonCents = HalfUp(tip, denominator * n);
    r.totalPerPersonCents = HalfUp(total, denominator * n);
    return r;
}

std::string CentsText(long long cents) {
    const bool negative = cents < 0;
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(cents)
                                                  : static_cast<unsigned long long>(cents);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", negative ? "-" : "", magnitude / 100, magnitude % 100);
    return buffer;
}

std::optional<std::string> EditTipText(std::string_view shown, int key, int outputMode) {
    if (shown.size() >= kTipTextLimit && key != kTipKeyClear) return std::nullopt;
    std::string t = stringByRemovingSeperator(shown, outputMode);
    const size_t point = t.find('.');
    if (point != std::string::npos && t.size() - point - 1 >= 2 && key != kTipKeyClear) return std::nullopt;
    if (std::atof(t.c_str()) == 0) {
        if (key == kTipKeyPoint) return std::string("0.");
        if (point == std::string::npos) t.clear();
    }
    if (key >= 0 && key <= 9) t += static_cast<char>('0' + key);
    else if (key == kTipKeyClear) t = "0";
    else if (key == kTipKeyPoint) {
        if (t.find('.') == std::string::npos) t += '.';
    } else {
        return std::nullopt;
    }
    if (t.empty()) t = "0";
    return t;
}

std::optional<std::string> ReplayTipText(std::string_view typed, int outputMode) {
    if (typed.empty()) return std::nullopt;
    std::string t = "0";
    for (char c : typed) {
        const int key = c >= '0' && c <= '9' ? c - '0' : c == '.' ? kTipKeyPoint : -1;
        if (key < 0) return std::nullopt;
        auto next = EditTipText(stringByAddingSeperator(t, outputMode, SettingCode::kBaseDecimal), key, outputMode);
        if (!next) return std::nullopt;
        t = *next;
    }
    // A key the pad passes over (a second point, a leading zero) leaves a
    // text the pad never shows.
    if (t != typed) return std::nullopt;
    return t;
}

int ClampPercentRow(long long row) { return static_cast<int>(std::clamp<long long>(row, 0, 50)); }
int ClampPeopleRow(long long row) { return static_cast<int>(std::clamp<long long>(row, 0, 29)); }

}  // namespace tipcalc
