#include "shell/number_text.h"

#include <algorithm>
#include <utility>

#include "engine/zorvex_core.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isRunChar(char c) { return isDigit(c) || c == '.'; }

// The separator pairs of the output modes, as a table.
struct SeparatorPair {
    char decimalSeparator;
    char groupSeparator;
};
constexpr SeparatorPair kOutputModes[] = {{',', '.'}, {'.', ','}, {',', ' '}};

// A number run that follows "E", "E+" or "E-" right after a digit or point is
// an exponent: grouping it would show 1E+1,000 for 1E+1000.
template <class Units, class CharAt>
bool isExponentRun(const Units& units, std::size_t start, CharAt charAt) {
    std::size_t k = start;
    if (k > 0 && (charAt(units[k - 1]) == '+' || charAt(units[k - 1]) == '-')) --k;
    if (k < 2) return false;
    char e = charAt(units[k - 1]);
    return (e == 'E' || e == 'e') && isRunChar(charAt(units[k - 2]));
}

}  // namespace

bool OutputModeSeparators(int mode, char* decimalSeparator, char* groupSeparator) {
    if (mode < 0 || mode >= static_cast<int>(std::size(kOutputModes))) return false;
    *decimalSeparator = kOutputModes[mode].decimalSeparator;
    *groupSeparator = kOutputModes[mode].groupSeparator;
    return true;
}

std::string CopiedText(std::string_view shown, int mode) {
    char decimal = 0, group = 0;
    const bool grouped = OutputModeSeparators(mode, &decimal, &group);
    static const std::pair<std::string_view, char> kSigns[] = {
        {"\u2212", '-'}, {"\u00D7", '*'}, {"\u00F7", '/'}};
    const auto digitsAt = [&](std::size_t i) {
        std::size_t n = 0;
        while (i + n < shown.size() && isDigit(shown[i + n])) ++n;
        return n;
    };
    std::string out;
    out.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size();) {
        bool sign = false;
        for (const auto& [text, plain] : kSigns)
            if (shown.substr(i, text.size()) == text) {
                out += plain;
                i += text.size();
                sign = true;
                break;
            }
        if (sign) continue;
        const std::size_t lead = isDigit(shown[i]) && (i == 0 || !isRunChar(shown[i - 1])) ? digitsAt(i) : 0;
        if (!grouped || lead == 0 || lead > 3) {
            out += shown[i++];
            continue;
        }
        // A run grouped in threes by the mode's mark ("1.234.567" in mode
        // 0) is written without its marks; any other run stays as it is.
        std::size_t end = i + lead;
        std::string digits(shown.substr(i, lead));
        while (end + 4 <= shown.size() && shown[end] == group && digitsAt(end + 1) == 3) {
            digits += shown.substr(end + 1, 3);
            end += 4;
        }
        out += digits;
        i = end;
    }
    return out;
}

std::string stringByRemovingSeperator(std::string_view text, int mode) {
    char decimal = 0, group = 0;
    const bool hasSeparators = OutputModeSeparators(mode, &decimal, &group);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (hasSeparators && c == group) continue;
        out += c == ',' ? '.' : c;
    }
    return out;
}

void GroupDecimalDigits(std::string& ioText, char decimalSeparator, char groupSeparator,
                        int base) {
    if (base != kBaseDecimal || ioText.empty()) return;
    for (char c : ioText)
        if (c >= 'B' && c <= 'y' && c != 'e' && c != 'E') return;

    const std::size_t exponentStart = ioText.find_first_of("eE");
    const std::string exponent =
        exponentStart == std::string::npos ? std::string() : ioText.substr(exponentStart);
    std::string mantissa = ioText.substr(0, exponentStart);
    std::replace(mantissa.begin(), mantissa.end(), '.', 'z');

    // Old group separators stand three digits apart: drop each one and keep
    // the three characters after it as they are.
    std::string t;
    t.reserve(mantissa.size() * 2);
    for (std::size_t k = 0; k < mantissa.size();) {
        if (mantissa[k] == groupSeparator) {
            ++k;
            const std::size_t stop = std::min(k + 3, mantissa.size());
            t.append(mantissa, k, stop - k);
            k = stop;
        } else {
            t += mantissa[k++];
        }
    }

    // Grouping ends after the last digit before the decimal marker.
    const std::size_t marker = t.rfind('z');
    std::size_t end = marker == std::string::npos ? t.size() : marker;
    std::size_t q = end;
    while (q > 1 && !isDigit(t[q - 1])) --q;
    if (q >= 1 && isDigit(t[q - 1])) end = q;

    for (std::size_t d = end; d > 3;) {
        const std::size_t p = d - 3;
        const char before = t[p - 1];
        // A sign is never followed by a separator: "-1,234", not "-,123".
        if (before != groupSeparator && before != '-' && before != '+' && before != 'e' &&
            before != 'E')
            t.insert(p, 1, groupSeparator);
        d = p;
    }
    std::replace(t.begin(), t.end(), 'z', decimalSeparator);

    std::size_t lead = t.find_first_not_of(' ');
    if (lead == std::string::npos) lead = t.size();
    if (lead < t.size() && t[lead] == groupSeparator) {
        ++lead;
        while (lead < t.size() && t[lead] == ' ') ++lead;
    }
    ioText = t.substr(lead) + exponent;
}

std::string stringByAddingSeperator(std::string_view text, int mode, int base) {
    std::string copy(text);
    char decimal = 0, group = 0;
    if (OutputModeSeparators(mode, &decimal, &group)) GroupDecimalDigits(copy, decimal, group, base);
    return copy;
}

std::string expressionStringByAddingSeperator(std::string_view text, int mode, int base) {
    std::string out;
    out.reserve(text.size() + text.size() / 3);
    const auto self = [](char c) { return c; };
    for (std::size_t k = 0; k < text.size();) {
        if (!isRunChar(text[k])) {
            out += text[k++];
            continue;
        }
        std::size_t stop = k;
        while (stop < text.size() && isRunChar(text[stop])) ++stop;
        const std::string_view run = text.substr(k, stop - k);
        if (isExponentRun(text, k, self))
            out += run;
        else
            out += stringByAddingSeperator(run, mode, base);
        k = stop;
    }
    return out;
}

std::vector<std::string> arrayByAddingSeperator(const std::vector<std::string>& tokens, int mode,
                                                int base) {
    const auto isRunToken = [](const std::string& s) { return s.size() == 1 && isRunChar(s[0]); };
    const auto firstChar = [](const std::string& s) { return s.size() == 1 ? s[0] : '\0'; };
    std::vector<std::string> out;
    out.reserve(tokens.size() + tokens.size() / 3);
    for (std::size_t k = 0; k < tokens.size();) {
        if (!isRunToken(tokens[k])) {
            out.push_back(tokens[k++]);
            continue;
        }
        std::string run;
        std::size_t stop = k;
        while (stop < tokens.size() && isRunToken(tokens[stop])) run += tokens[stop++][0];
        const std::string grouped =
            isExponentRun(tokens, k, firstChar) ? run : stringByAddingSeperator(run, mode, base);
        for (char c : grouped) out.emplace_back(1, c);
        k = stop;
    }
    return out;
}

namespace {

std::string withoutMeaninglessZeros(std::string run) {
    if (run.find('.') == std::string::npos) return run;
    while (!run.empty() && run.back() == '0') run.pop_back();
    if (!run.empty() && run.back() == '.') run.pop_back();
    return run;
}

// Applies `change` to every number run, keeping the text between runs.
template <class Change>
std::string mapRuns(std::string_view text, Change change) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        if (!isRunChar(text[k])) {
            out += text[k++];
            continue;
        }
        std::size_t stop = k;
        while (stop < text.size() && isRunChar(text[stop])) ++stop;
        out += change(std::string(text.substr(k, stop - k)));
        k = stop;
    }
    return out;
}

}  // namespace

std::string stringByRemoveMeaninglessZerosAfterDecimalSeparatorOfUnlocaledNumber(
    std::string_view text) {
    return mapRuns(text, withoutMeaninglessZeros);
}

std::string stringByRoundingUnlocaledNumberToLength(std::string_view text, int length) {
    const std::size_t digits = std::count_if(text.begin(), text.end(), isDigit);
    const std::size_t limit = static_cast<std::size_t>(std::max(length, 0));
    if (text.empty() || digits <= limit) return std::string(text);

    // A leading sign takes no part in the count or the carry.
    std::string_view sign;
    std::string_view s = text;
    if (s[0] == '+' || s[0] == '-') {
        sign = s.substr(0, 1);
        s.remove_prefix(1);
    }
    const std::size_t point = s.find('.');
    // An integer longer than the display is kept whole: cutting it would
    // change its magnitude.
    if (point == std::string_view::npos) return std::string(text);

    // Within the display: L digits and the point. An integer part longer than
    // the display is kept whole and rounded at its last digit.
    const std::size_t keep = point >= limit ? point : limit + 1;
    const std::size_t next = point >= limit ? point + 1 : keep;
    std::string kept(s.substr(0, keep));
    if (next < s.size() && isDigit(s[next]) && s[next] >= '5') {
        bool carry = true;
        for (std::size_t k = kept.size(); carry && k-- > 0;) {
            if (kept[k] == '.') continue;
            if (!isDigit(kept[k])) break;
            if (kept[k] == '9') {
                kept[k] = '0';
            } else {
                ++kept[k];
                carry = false;
            }
        }
        if (carry) kept.insert(kept.begin(), '1');
    }
    if (!kept.empty() && kept.back() == '.') kept.pop_back();
    return std::string(sign) + kept;
}

std::string stringByStandardizingZorvexResultToFitLength(std::string_view text, int length) {
    const int perRun = text.find('i') != std::string_view::npos ? length / 2 : length;
    // Zeros go before the rounding, so they take no digit of the length,
    // and again after it: rounding 0.98803162409286178998 to 20 digits ends
    // in zeros of its own.
    return mapRuns(text, [perRun](std::string run) {
        return withoutMeaninglessZeros(stringByRoundingUnlocaledNumberToLength(
            withoutMeaninglessZeros(std::move(run)), perRun));
    });
}

std::string stringByRemoveMeaninglessZeros(std::string_view text) { return std::string(text); }
