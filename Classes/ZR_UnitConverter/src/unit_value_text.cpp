#include "unitconverter/unit_value_text.h"

#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/url_loader.h"

namespace {

std::string printed(const char* format, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string fixed(double value, int digits) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%0.*f", digits, value);
    return buffer;
}

// The text between `open` and `close` after the first `open`, or nullopt.
bool bracketPart(const std::string& text, char open, char close, std::size_t* at, std::string* part) {
    const std::size_t a = text.find(open);
    if (a == std::string::npos) return false;
    const std::size_t b = text.find(close, a + 1);
    if (b == std::string::npos) return false;
    *at = a;
    *part = text.substr(a + 1, b - a - 1);
    return true;
}

std::string withoutPunctuation(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '.' && c != '/' && c != ' ' && c != ',') out += c;
    return out;
}

std::string replacedIgnoringCase(std::string text, std::string_view key, const std::string& value) {
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    const std::string k = lower(std::string(key));
    std::size_t from = 0;
    while (true) {
        const std::size_t at = lower(text).find(k, from);
        if (at == std::string::npos) break;
        text.replace(at, k.size(), value);
        from = at + value.size();
    }
    return text;
}

// The fewest significant digits a converted value shows.
constexpr int kLeastSignificantDigits = 4;

}  // namespace

void TrimZero(std::string& text, std::optional<double> exact) {
    if (text.find('.') == std::string::npos) return;
    if (text.find_first_of("eE") != std::string::npos) return;
    while (text.size() >= 2 && text[text.size() - 1] == '0' && text[text.size() - 2] == '0') text.pop_back();
    if (text.size() < 14) return;
    // Too long for the row: round to twelve characters rather than cut, so
    // the last digit shown is the nearest one. Rounded from the value itself
    // where it is known: the text is already rounded once, and rounding its
    // last 5 again went a digit off (691.9904926849796 written with ten
    // decimals, 691.9904926850, showed 691.99049269).
    const double value = exact.value_or(std::strtod(text.c_str(), nullptr));
    const std::size_t whole = text.find('.');
    const int decimals = 12 - static_cast<int>(whole) - 1;
    text = fixed(value, decimals > 0 ? decimals : 0);
    while (text.size() >= 2 && text[text.size() - 1] == '0' && text[text.size() - 2] == '0' &&
           text.find('.') != std::string::npos)
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}

// How many significant digits a fixed text shows: from its first non-zero
// digit to its end, trailing zeros included ("0.0038" two, "1.5000" five).
static int significantDigits(const std::string& text) {
    const std::size_t first = text.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    int count = 0;
    for (std::size_t i = first; i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') ++count;
    return count;
}

std::string ConvertedValueText(double value, int digits, bool inputRow) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return "0";
    // Tiny values are still values: 1 eV in kWh is 4.45e-26, not nothing.
    if (magnitude >= 1e12 || magnitude < 1e-12) return printed("%0.12e", value);
    const int decimals = inputRow ? 4 : (digits < 0 ? 0 : (digits > 30 ? 30 : digits));
    std::string text = fixed(value, decimals);
    // A value below the decimals' reach is not zero: it shows in
    // exponent form, as values too large for the row do.
    if (text.find_first_of("123456789") == std::string::npos) return printed("%0.12e", value);
    // The decimals alone would leave one or two digits of a value below one
    // (a US gallon as "0.0038" m3): it keeps at least four, without the
    // zeros that end an exact one ("0.0015").
    if (magnitude < 1 && significantDigits(text) < kLeastSignificantDigits) {
        const int wanted = kLeastSignificantDigits - 1 - static_cast<int>(std::floor(std::log10(magnitude)));
        text = fixed(value, wanted);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }
    if (!inputRow) TrimZero(text, value);
    return text;
}

std::string CurrencyValueText(double value, bool inputRow) {
    const double magnitude = std::fabs(value);
    if (magnitude > 1e-10 && magnitude < 1e10) {
        if (inputRow) return printed("%.4f", value);
        std::string text = printed("%0.4f", value);
        if (text.find_first_of("123456789") == std::string::npos) return printed("%0.10e", value);
        TrimZero(text, value);
        return text;
    }
    if (magnitude < 1e-12) return "0";
    return printed("%0.10e", value);
}

double LeadingNumber(std::string_view text) {
    const std::string copy(text);
    const char* start = copy.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !std::isfinite(value)) return 0;
    return value;
}

std::string SymbolShownForUnit(const std::string& symbol, const std::string& name) {
    std::size_t at = 0, nameAt = 0;
    std::string part, namePart;
    if (!bracketPart(symbol, '(', ')', &at, &part) && !bracketPart(symbol, '[', ']', &at, &part)) return symbol;
    if (!bracketPart(name, '[', ']', &nameAt, &namePart)) return symbol;
    if (withoutPunctuation(part) != withoutPunctuation(namePart)) return symbol;
    return symbol.substr(0, at);
}

std::string CurrencyDateFromFirstLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) return "";
    const std::size_t blank = line.find(' ');
    std::string_view date = blank == std::string_view::npos ? line : line.substr(blank + 1);
    return "(" + std::string(date) + ")";
}

std::string QuoteAddress(std::string_view templ, std::string_view from, std::string_view to,
                         std::string_view value) {
    std::string url(templ);
    url = replacedIgnoringCase(url, "$from$", foundation::escapeQueryValue(from));
    url = replacedIgnoringCase(url, "$to$", foundation::escapeQueryValue(to));
    url = replacedIgnoringCase(url, "$value$", foundation::escapeQueryValue(value));
    return url;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.empty()) return false;
    icu::UnicodeString haystack = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::UnicodeString wanted = icu::UnicodeString::fromUTF8(icu::StringPiece(needle.data(), static_cast<int32_t>(needle.size())));
    haystack.foldCase();
    wanted.foldCase();
    return haystack.indexOf(wanted) >= 0;
}
