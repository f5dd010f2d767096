/*
 * Reads coefficient texts as exact GMP fractions and writes such fractions back as decimals, plain
 * fractions or mixed numbers. A coefficient is parsed directly where it is a decimal or a quotient
 * of two; otherwise the engine evaluates it and its scientific text is parsed. For decimals,
 * ShownPlaces sets the number of places, ShownValue rounds to them and DecimalText writes the
 * digits, so the latter two must work with the same places.
 */
#include "equation/exact_numbers.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/zorvex_core.h"

namespace equation {

namespace {

constexpr int kEngineDigits = 60;  // significant digits taken from the engine
constexpr long kMostPlaces = 330;

mpz_class PowerOfTen(unsigned long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

// 10^exponent for any sign of exponent.
mpq_class TenTo(long exponent) {
    if (exponent >= 0) return mpq_class(PowerOfTen(static_cast<unsigned long>(exponent)));
    return mpq_class(mpz_class(1), PowerOfTen(static_cast<unsigned long>(-exponent)));
}

// "-12.50" exactly.
bool DecimalValue(std::string_view text, mpq_class* out) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::string digits;
    unsigned long decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.') {
            if (point) return false;
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (point) ++decimals;
        } else {
            return false;
        }
    }
    if (digits.empty()) return false;
    // "12.50" arrives as 1250 with two decimals, so 1250/100. GMP expects fractions in lowest
    // terms, hence the reduction to 25/2.
    mpq_class value(mpz_class(digits, 10), PowerOfTen(decimals));
    value.canonicalize();
    *out = negative ? mpq_class(-value) : value;
    return true;
}

// The engine's scientific text " 6.5063E2" / "-1.5E-7" exactly.
bool ScientificValue(const std::string& text, mpq_class* out) {
    // Only a minus before the E makes the value negative; one after it belongs to the exponent.
    const size_t e = text.find('E');
    if (e == std::string::npos) return false;
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    if (digits.empty()) return false;
    const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
    // Counts on a single digit before the point: "6.5063E2" gives 65063 times 10^(2-4), which is
    // 650.63.
    mpq_class value = mpq_class(mpz_class(digits, 10)) * TenTo(exponent - static_cast<long>(digits.size() - 1));
    value.canonicalize();
    *out = text.find('-') < e ? mpq_class(-value) : value;
    return true;
}

// floor(log10(x)) of x > 0.
long DecimalMagnitude(const mpq_class& x) {
    // Digit counts only give an estimate, which the loops correct: 1/3 starts at 0 and goes down
    // to -1. With x = 0 the first loop would never end.
    long m = static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), 10)) -
             static_cast<long>(mpz_sizeinbase(x.get_den_mpz_t(), 10));
    while (x < TenTo(m)) --m;
    while (x >= TenTo(m + 1)) ++m;
    return m;
}

}  // namespace

// Either side of the slash may be a signed decimal: "0.5/-2" is -1/4. On failure value stays
// untouched.
bool ExactCoefficient(const std::string& token, mpq_class* value) {
    const size_t slash = token.find('/');
    if (slash == std::string::npos) return DecimalValue(token, value);
    mpq_class numerator, denominator;
    if (!DecimalValue(std::string_view(token).substr(0, slash), &numerator) ||
        !DecimalValue(std::string_view(token).substr(slash + 1), &denominator) || denominator == 0)
        return false;
    *value = numerator / denominator;
    return true;
}

// The engine is asked only when the token cannot be read exactly. A result with an imaginary part
// is refused, and ClearError follows the evaluation whether or not it succeeded.
bool CoefficientValue(ZorvexCore& core, const std::string& engineText, const std::string& token, mpq_class* value) {
    if (ExactCoefficient(token, value)) return true;
    core.ClearError();
    ComplexQ result{};
    const bool ok = core.EvaluateClamped(engineText.c_str(), &result) && qiszero(&result.i);
    core.ClearError();
    if (!ok) return false;
    char text[kEngineDigits + 20];
    qtoasc(&result.r, text, kEngineDigits - 1);
    return ScientificValue(text, value);
}

// From 1 upwards this gives up to 15 significant digits but at most 12 places: 123456.7 has m = 5
// and gets 9. Below 1 it keeps 12 significant digits: 0.00123 has m = -3 and gets 14 places, up to
// the cap.
long ShownPlaces(const mpq_class& magnitude) {
    const long m = DecimalMagnitude(magnitude);
    return m >= 0 ? std::clamp(14 - m, 0L, 12L) : std::min(11 - m, kMostPlaces);
}

mpq_class ShownValue(const mpq_class& value) {
    if (value == 0) return value;
    const mpq_class size = abs(value);
    const long places = ShownPlaces(size);
    // Adding a half and rounding down rounds to nearest; as the sign was taken off first, halves
    // go away from zero on both sides.
    const mpq_class scaled = size * TenTo(places) + mpq_class(1, 2);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    mpq_class shown = mpq_class(whole) / TenTo(places);
    shown.canonicalize();
    return value < 0 ? mpq_class(-shown) : shown;
}

// The value must already be exact at this many places, since further digits are simply cut off.
// With 3 places, -0.05 scales to "50", is padded to "0050", gets its point as "0.050" and ends as
// "-0.05".
std::string DecimalText(const mpq_class& exactAtPlaces, long places) {
    const mpq_class scaled = abs(exactAtPlaces) * TenTo(places);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    std::string text = whole.get_str();
    // Zeros are trimmed only behind a point, so a whole number such as 100 keeps its own.
    if (places > 0) {
        if (text.size() <= static_cast<size_t>(places)) text.insert(0, static_cast<size_t>(places) + 1 - text.size(), '0');
        text.insert(text.size() - static_cast<size_t>(places), ".");
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // Returned before the sign is added, so a negative value that rounded to nothing does not read
    // "-0".
    if (text == "0") return text;
    return exactAtPlaces < 0 ? "-" + text : text;
}

std::string ShownDecimal(const mpq_class& value) {
    // Zero has no decimal magnitude, so it must not reach ShownPlaces.
    if (value == 0) return "0";
    return DecimalText(ShownValue(value), ShownPlaces(abs(value)));
}

// Empty when either number has more than kLongestExactNumber digits, the minus not counted.
std::string FractionText(const mpq_class& value) {
    const std::string numerator = value.get_num().get_str();
    const std::string denominator = value.get_den().get_str();
    if (numerator.size() - (value < 0 ? 1 : 0) > kLongestExactNumber || denominator.size() > kLongestExactNumber)
        return "";
    return value.get_den() == 1 ? numerator : numerator + "/" + denominator;
}

// -7/2 splits into 3 and rest 1 and reads "-3 1/2"; 3/4 has no whole part and stays "3/4".
std::string MixedFractionText(const mpq_class& value) {
    if (FractionText(value).empty()) return "";
    if (value.get_den() == 1) return value.get_num().get_str();
    const mpz_class size = abs(value.get_num());
    const mpz_class whole = size / value.get_den();
    const mpz_class rest = size % value.get_den();
    std::string text = value < 0 ? "-" : "";
    if (whole != 0) text += whole.get_str() + " ";
    return text + rest.get_str() + "/" + value.get_den().get_str();
}

}  // namespace equation
