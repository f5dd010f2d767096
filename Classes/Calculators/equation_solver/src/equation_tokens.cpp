/*
 * Splits coefficient text at blanks and joins it again, checks its tokens at two levels of
 * strictness, and rewrites number texts for reading or display. Both checks run through
 * CheckTokens, which applies one token test to each piece. The lenient test lets unfinished tokens
 * such as "1/" or "-" pass, while the final one refuses them. The remaining functions work on
 * plain strings and keep no state between calls.
 */
#include "equation/equation_tokens.h"

#include <algorithm>
#include <cstdio>

namespace equation {

// Only the blank separates, and a run of blanks yields no empty tokens; a tab would stay inside
// its token.
std::vector<std::string> SplitTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        if (c == ' ') {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

std::string JoinTokens(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& token : tokens) {
        if (!out.empty()) out += ' ';
        out += token;
    }
    return out;
}

namespace {

bool HasRepeatedBlank(const std::string& text) { return text.find("  ") != std::string::npos; }

// Two decimal points only in a fraction of decimals such as 1.5/2.5: the text
// after the first point up to and including the second must hold the "/".
bool PointsAreSeparated(const std::string& token) {
    size_t first = token.find('.');
    if (first == std::string::npos) return true;
    size_t second = token.find('.', first + 1);
    if (second == std::string::npos) return true;
    // The piece keeps the second point, so at least three characters means a digit beside the
    // slash: "1.5/2.5" gives "5/2." and passes, while "1./.5" gives "/." and fails.
    std::string between = token.substr(first + 1, second - first);
    return between.size() >= 3 && between.find('/') != std::string::npos;
}

// A minus sign starts the token or the denominator.
bool MinusIsPlaced(const std::string& token) {
    size_t minus = token.find('-');
    if (minus == std::string::npos || minus == 0) return true;
    return token[minus - 1] == '/';
}

// Empty text and doubled blanks fail before any splitting, so the only text that reaches the
// no-token case is a single blank; blankPasses decides that one. The limit on the number of tokens
// holds only when allowMany is false.
bool CheckTokens(const std::string& text, bool allowMany, bool (*check)(const std::string&), bool blankPasses) {
    if (text.empty() || HasRepeatedBlank(text)) return false;
    std::vector<std::string> tokens = SplitTokens(text);
    if (tokens.empty()) return blankPasses;
    if (!allowMany && tokens.size() > kMaxPolynomialCoefficients) return false;
    return std::all_of(tokens.begin(), tokens.end(), check);
}

}  // namespace

// Accepts what can still grow into a number: "1/", "-", "5." and ".5" all pass here. Which
// characters a token holds is not checked.
bool ValidateOneParameter(const std::string& token) {
    if (token.empty() || token.front() == '/') return false;
    if (token.find("..") != std::string::npos || token.find("-/") != std::string::npos ||
        token.find("--") != std::string::npos)
        return false;
    if (!PointsAreSeparated(token)) return false;
    if (std::count(token.begin(), token.end(), '/') > 1) return false;
    return MinusIsPlaced(token);
}

bool ValidateParameters(const std::string& text, bool allowMany) {
    return CheckTokens(text, allowMany, ValidateOneParameter, false);
}

// Stricter at both ends than ValidateOneParameter: a token may not start with a point, nor end in
// a slash, point or minus, so ".5", "5." and "1/-" fail.
bool FinalValidateOneParameter(const std::string& token) {
    if (token.empty()) return false;
    char first = token.front();
    char last = token.back();
    if (first == '/' || first == '.') return false;
    if (last == '/' || last == '.' || last == '-') return false;
    if (token.find("..") != std::string::npos || token.find("--") != std::string::npos) return false;
    if (!PointsAreSeparated(token)) return false;
    if (std::count(token.begin(), token.end(), '/') > 1) return false;
    return MinusIsPlaced(token);
}

bool FinalValidateParameters(const std::string& text, bool allowMany) {
    return CheckTokens(text, allowMany, FinalValidateOneParameter, true);
}

// Turns scientific notation into plain decimals by moving the mark through a string of digits, so
// no precision is lost. "1.5e-3" has digits "15" with the mark after 1; the exponent moves it to
// -2, three zeros go in front, and "0.0015" results. Text of another form returns an empty string.
std::string WrittenOut(const std::string& word, char decimalMark) {
    size_t i = 0;
    std::string sign;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) sign = word[i++] == '-' ? "-" : "";
    std::string digits;
    long point = -1;  // digits before the mark
    // The caller's mark is used only when the word has none of its own: "15e-1" takes decimalMark,
    // "1,5e-1" keeps its comma.
    char mark = decimalMark;
    for (; i < word.size() && word[i] != 'e' && word[i] != 'E'; ++i) {
        const char c = word[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if ((c == '.' || c == ',') && point < 0) {
            point = static_cast<long>(digits.size());
            mark = c;
        } else {
            return {};
        }
    }
    // A word without an "e" ends the loop at its own end and is refused here too.
    if (digits.empty() || i + 1 >= word.size()) return {};
    ++i;  // the "e"
    bool negative = false;
    if (word[i] == '-' || word[i] == '+') negative = word[i++] == '-';
    // Four exponent digits at most, which bounds both the sum below and the number of zeros added.
    if (i >= word.size() || word.size() - i > 4) return {};
    long exponent = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return {};
        exponent = exponent * 10 + (word[i] - '0');
    }
    if (point < 0) point = static_cast<long>(digits.size());
    point += negative ? -exponent : exponent;
    if (point <= 0) {
        // One zero more than the shift needs, so that a digit stands before the mark.
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    } else if (point > static_cast<long>(digits.size())) {
        // "2.5e3" needs four digits before the mark but has two, so two zeros follow: 2500.
        digits.append(static_cast<size_t>(point) - digits.size(), '0');
    }
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    std::string fraction = digits.substr(static_cast<size_t>(point));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const size_t lead = whole.find_first_not_of('0');
    whole = lead == std::string::npos ? "0" : whole.substr(lead);
    return sign + whole + (fraction.empty() ? "" : std::string(1, mark) + fraction);
}

// "1. 2.5" becomes "1.0 2.5"; a point before a slash, as in "1./2", does not end its token and
// stays as it is.
std::string CompleteTrailingPoints(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        bool endsToken = i + 1 == text.size() || text[i + 1] == ' ';
        if (text[i] == '.' && endsToken) out += '0';
    }
    return out;
}

// Puts parentheses around each token with a slash: "1/2 3" becomes "(1/2) 3". A slash at the very
// start has no numerator and is skipped.
void processFraction(std::string& text) {
    size_t pos = 0;
    while ((pos = text.find('/', pos)) != std::string::npos) {
        if (pos == 0) {
            pos += 1;
            continue;
        }
        size_t blankLeft = text.rfind(' ', pos);
        size_t open = blankLeft == std::string::npos ? 0 : blankLeft + 1;
        text.insert(open, "(");
        // The inserted parenthesis has pushed the slash one place on; pos follows it, and the step
        // at the end of the loop moves past it so it is not found again.
        pos += 1;
        size_t blankRight = text.find(' ', pos);
        size_t close = blankRight == std::string::npos ? text.size() : blankRight;
        text.insert(close, ")");
        pos += 1;
    }
}

// The format must take one double and print it without an exponent, whose closing zeros would be
// trimmed as well. Output beyond the buffer is cut off.
std::string TrimmedDecimal(double value, const char* format) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::string text = buffer;
    // Without a point the zeros belong to the number: "100" must not become "1".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        while (!text.empty() && text.back() == '.') text.pop_back();
    }
    // A tiny negative value printed as "-0.000" has been trimmed to "-0" by now.
    if (text == "-0") text = "0";
    return text;
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
    // An empty pattern matches everywhere, and the loop would never end.
    if (pattern.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string::npos) {
        text.replace(pos, pattern.size(), replacement);
        // Continues behind the inserted text, so a replacement that contains the pattern is not
        // replaced again.
        pos += replacement.size();
    }
}

}  // namespace equation
