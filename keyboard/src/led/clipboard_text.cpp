#include "keyboard/led/clipboard_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/led/led_texts.h"
#include "shell/number_text.h"
#include "ui/pasteboard.h"

namespace {

void replaceAllText(std::string& text, std::string_view from, std::string_view to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view withoutBlanksAround(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What the calculators wrote to the clipboard last, and the value it stands
// for: a paste of that very text takes the value, whatever output mode the
// copy was written in.
struct LastCopy {
    std::string written;
    std::string value;
};

LastCopy& lastCopy() {
    static LastCopy copy;
    return copy;
}

std::optional<std::string> ownCopy(std::string_view pasted) {
    const LastCopy& last = lastCopy();
    if (last.written.empty() || withoutBlanksAround(pasted) != withoutBlanksAround(last.written)) return std::nullopt;
    return last.value;
}

bool isMark(char c) { return c == '.' || c == ','; }

// One number of a pasted text: digit groups and the marks between them.
struct Run {
    std::vector<std::string_view> groups;
    std::string marks;
};

// The number's text with its group marks taken out and its decimal mark a
// point, or nullopt when the marks cannot be read either way.
std::optional<std::string> readRun(const Run& run, char decimal, char group, bool exponentFollows) {
    std::string out(run.groups.front());
    const size_t n = run.marks.size();
    if (n == 0) return out;
    const auto threes = [&](size_t upTo) {
        // groups[0] has one to three digits, each later group up to `upTo` three
        if (run.groups[0].empty() || run.groups[0].size() > 3) return false;
        for (size_t k = 1; k <= upTo; ++k)
            if (run.groups[k].size() != 3) return false;
        return true;
    };
    const char last = run.marks.back();
    const bool sameMarks = run.marks.find_first_not_of(run.marks.front()) == std::string::npos;
    bool lastIsDecimal = false;
    if (sameMarks && n == 1) {
        // "1.234" alone is read as the output mode writes it; any other single
        // mark cannot part digits in threes and is the decimal mark.
        const bool grouping = last == group && threes(1) && !exponentFollows;
        if (last == ' ' && !grouping) return std::nullopt;
        lastIsDecimal = !grouping;
    } else if (sameMarks) {
        if (last == ' ' && group != ' ') return std::nullopt;
        if (!threes(n)) return std::nullopt;
    } else {
        // Group marks, then one decimal mark of the other kind.
        if (last == ' ' || run.marks.substr(0, n - 1).find_first_not_of(run.marks.front()) != std::string::npos)
            return std::nullopt;
        if (run.marks.front() == ' ' && group != ' ') return std::nullopt;
        if (!threes(n - 1)) return std::nullopt;
        lastIsDecimal = true;
    }
    (void)decimal;
    for (size_t k = 1; k < run.groups.size(); ++k) {
        if (k == n && lastIsDecimal) out += '.';
        out += run.groups[k];
    }
    return out;
}

}  // namespace

std::string ReadNumberMarks(std::string_view text, int outputMode) {
    char decimal = '.', group = ',';
    OutputModeSeparators(outputMode, &decimal, &group);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const bool starts = isAsciiDigit(text[i]) || (isMark(text[i]) && i + 1 < text.size() && isAsciiDigit(text[i + 1]));
        // Letters and digits of a name ("log2", "0x1F") are no number of their own.
        const bool inWord = i > 0 && ((text[i - 1] >= 'a' && text[i - 1] <= 'z') ||
                                      (text[i - 1] >= 'A' && text[i - 1] <= 'Z' && text[i - 1] != 'E'));
        if (!starts || inWord) {
            out += text[i++];
            continue;
        }
        Run run;
        size_t j = i;
        size_t groupStart = j;
        while (j < text.size() && isAsciiDigit(text[j])) ++j;
        run.groups.push_back(text.substr(groupStart, j - groupStart));
        while (j + 1 < text.size() && (isMark(text[j]) || (text[j] == ' ' && group == ' ')) && isAsciiDigit(text[j + 1])) {
            // A blank parts digits only before a group of three.
            if (text[j] == ' ' && (j + 4 > text.size() || !isAsciiDigit(text[j + 2]) || !isAsciiDigit(text[j + 3]) ||
                                   (j + 4 < text.size() && isAsciiDigit(text[j + 4]))))
                break;
            run.marks += text[j];
            groupStart = ++j;
            while (j < text.size() && isAsciiDigit(text[j])) ++j;
            run.groups.push_back(text.substr(groupStart, j - groupStart));
        }
        const bool exponentFollows = j < text.size() && (text[j] == 'e' || text[j] == 'E');
        if (auto read = readRun(run, decimal, group, exponentFollows)) out += *read;
        else out += text.substr(i, j - i);
        i = j;
    }
    return out;
}

void CopyCalculatorText(std::string_view value, int outputMode) {
    char decimal = '.', group = ',';
    OutputModeSeparators(outputMode, &decimal, &group);
    std::string written(value);
    for (char& c : written)
        if (c == '.') c = decimal;
    ui::Pasteboard::general().setString(written);
    lastCopy() = {written, std::string(value)};
}

void RememberCopiedText(std::string_view written, std::string_view value) {
    lastCopy() = {std::string(written), std::string(value)};
}

std::string CopiedExpressionText(std::string_view shown) {
    std::string text(shown);
    replaceAllText(text, kSignMultiply, "*");
    replaceAllText(text, kSignDivide, "/");
    replaceAllText(text, kSignMinus, "-");
    return text;
}

std::string PastedCalculatorText(std::string_view pasted, int outputMode) {
    if (auto own = ownCopy(pasted)) return *own;
    return ReadNumberMarks(withoutBlanksAround(pasted), outputMode);
}

std::string ReadNumberMarksByWord(std::string_view text, int outputMode, std::string_view separators) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        out += ReadNumberMarks(text.substr(start, end - start), outputMode);
        if (end < text.size()) out += text[end];
        start = end + 1;
    }
    return out;
}

std::string PastedWordsText(std::string_view pasted, int outputMode, std::string_view separators) {
    if (auto own = ownCopy(pasted)) return *own;
    return ReadNumberMarksByWord(pasted, outputMode, separators);
}
