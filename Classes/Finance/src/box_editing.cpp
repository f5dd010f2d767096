/*
 * Edits a finance box's value as plain text, one key at a time, and reads or checks such text.
 * Nothing is kept between calls: the form passes the current text in and stores what comes back. A
 * refused key returns the text unchanged, and the form's key handling compares the two to notice
 * it.
 */
#include "finance/box_editing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace finance {

namespace {

int digitCount(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

}  // namespace

std::string EditBoxText(std::string_view text, std::string_view key, int maxWhole) {
    std::string t(text);
    if (key == "D") {
        if (t.empty()) return t;
        t.pop_back();
        return t.empty() ? "0" : t;
    }
    if (key == "C") return t.empty() ? t : "0";
    const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
    if (!digit && key != "." && key != "-") return t;
    // A value never starts with its point: typed first, it reads "0." as a
    // desktop field writes it (and "-0." after the sign).
    if (key == "." && (t.empty() || t == "-")) return t + "0.";
    if (t.empty()) return std::string(key);
    if (key == ".") {
        if (t.find('.') == std::string::npos) t += '.';
        return t;
    }
    if (key == "-") {
        if (t.find('-') != std::string::npos) t.erase(0, 1);
        else t.insert(t.begin(), '-');
        return t;
    }
    // A lone zero is replaced, not extended: "0" then "5" gives "5", and "-0" then "5" gives "-5".
    std::string next = t == "0" ? std::string(key) : t + std::string(key);
    if (t == "-0") next = "-" + std::string(key);
    if (digitCount(next) > kMaxBoxDigits) return t;
    if (maxWhole > 0) {
        // Only the part before the point is held to the limit: with 200, "201" is refused but
        // "200.5" passes.
        const std::string whole = next.substr(0, next.find('.'));
        if (std::atof(whole.c_str()) > maxWhole) return t;
    }
    return next;
}

bool HoldsAllDigits(std::string_view text) { return digitCount(text) >= kMaxBoxDigits; }

double BoxValue(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Text with no number at its start, such as "-", reads as 0, and so does an infinite result.
    return end == s.c_str() || !std::isfinite(v) ? 0 : v;
}

bool IsBoxText(std::string_view text) {
    // "5." and ".5" pass, "-" fails for want of a digit, and "1e5" fails at the letter.
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    return digits > 0 && digits <= kMaxBoxDigits;
}

}  // namespace finance
