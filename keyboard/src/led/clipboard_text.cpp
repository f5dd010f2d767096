#include "keyboard/led/clipboard_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/led/led_texts.h"
#include "shell/language_manager.h"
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
// copy was written in, and is read in the base it was copied from ("1010"
// copied in BIN is ten, not a thousand and ten).
struct LastCopy {
    std::string written;
    std::string value;
    int radix = 10;
};

LastCopy& lastCopy() {
    static LastCopy copy;
    return copy;
}

const LastCopy* ownNote(std::string_view pasted) {
    const LastCopy& last = lastCopy();
    if (last.written.empty() || withoutBlanksAround(pasted) != withoutBlanksAround(last.written)) return nullptr;
    return &last;
}

std::optional<std::string> ownCopy(std::string_view pasted) {
    if (const LastCopy* note = ownNote(pasted)) return note->value;
    return std::nullopt;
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

void CopyCalculatorText(std::string_view value, int outputMode, int radix) {
    char decimal = '.', group = ',';
    OutputModeSeparators(outputMode, &decimal, &group);
    std::string shown(value);
    for (char& c : shown)
        if (c == '.') c = decimal;
    const std::string written = CopiedText(shown, outputMode);
    ui::Pasteboard::general().setString(written);
    lastCopy() = {written, std::string(value), radix};
}

void CopyShownText(std::string_view shown, int outputMode, int radix) {
    const std::string written = CopiedText(shown, outputMode);
    if (written.empty()) return;
    // The value: the decimal mark a point again, where the numbers of a
    // decimal page have one.
    char decimal = '.', group = ',';
    OutputModeSeparators(outputMode, &decimal, &group);
    std::string value = written;
    for (size_t i = 1; radix == 10 && i + 1 < value.size(); ++i)
        if (value[i] == decimal && isAsciiDigit(value[i - 1]) && isAsciiDigit(value[i + 1])) value[i] = '.';
    ui::Pasteboard::general().setString(written);
    lastCopy() = {written, value, radix};
}

void RememberCopiedText(std::string_view written, std::string_view value) {
    lastCopy() = {std::string(written), std::string(value), 10};
}

std::string CopiedExpressionText(std::string_view shown) {
    std::string text(shown);
    replaceAllText(text, kSignMultiply, "*");
    replaceAllText(text, kSignDivide, "/");
    replaceAllText(text, kSignMinus, "-");
    return text;
}

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string digitsIn(unsigned long long v, int radix) {
    if (v == 0) return "0";
    std::string out;
    for (; v; v /= static_cast<unsigned>(radix)) out.insert(out.begin(), "0123456789ABCDEF"[v % static_cast<unsigned>(radix)]);
    return out;
}

// A whole number written in one base: its size and sign.
struct Whole {
    unsigned long long magnitude = 0;
    bool negative = false;
};

enum class WholeRead { kWhole, kFraction, kNotANumber, kTooLarge };

// `text` as one whole number in `radix` (a "0x" mark allowed in 16, a minus
// in front), up to 64 bits.
WholeRead readWhole(std::string_view text, int radix, Whole* out) {
    text = withoutBlanksAround(text);
    Whole w;
    if (!text.empty() && text.front() == '-') {
        w.negative = true;
        text.remove_prefix(1);
    } else if (text.rfind(kSignMinus, 0) == 0) {
        w.negative = true;
        text.remove_prefix(std::string_view(kSignMinus).size());
    }
    if (radix == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty()) return WholeRead::kNotANumber;
    bool tooLarge = false;
    for (char c : text) {
        const int d = digitValue(c);
        if (d < 0 || d >= radix) {
            // A decimal number with a point or an exponent is a value, but
            // not a whole one.
            if (radix != 10) return WholeRead::kNotANumber;
            const std::string plain(text);
            char* end = nullptr;
            std::strtod(plain.c_str(), &end);
            const bool number = !plain.empty() && end == plain.c_str() + plain.size() &&
                                plain.find_first_not_of("0123456789.eE+-") == std::string::npos;
            return number ? WholeRead::kFraction : WholeRead::kNotANumber;
        }
        if (w.magnitude > (~0ULL - static_cast<unsigned>(d)) / static_cast<unsigned>(radix)) tooLarge = true;
        else w.magnitude = w.magnitude * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    }
    if (tooLarge) return WholeRead::kTooLarge;
    *out = w;
    return WholeRead::kWhole;
}

// A whole number as the receiving page types it: its digits in the page's
// base, a negative one on the base conversion page as the word's two's
// complement pattern (what "0-5" shows there). What the word cannot hold is
// refused.
PastedNumber enterWhole(const Whole& w, PasteTarget target) {
    if (target.wordBits <= 0 || target.wordBits > 64)
        return {(w.negative && w.magnitude ? "-" : "") + digitsIn(w.magnitude, target.radix), {}};
    const int bits = target.wordBits;
    const unsigned long long highest = bits == 64 ? ~0ULL : (1ULL << bits) - 1;  // the word all ones
    const unsigned long long half = 1ULL << (bits - 1);
    if (!w.negative || w.magnitude == 0) {
        if (w.magnitude > highest) return {{}, kPasteTooLargeForTheWord};
        return {digitsIn(w.magnitude, target.radix), {}};
    }
    if (w.magnitude > half) return {{}, kPasteTooLargeForTheWord};
    if (target.radix == 10) return {"-" + digitsIn(w.magnitude, 10), {}};
    return {digitsIn((highest - w.magnitude + 1) & highest, target.radix), {}};
}

// One number of one base entered in another, or the words why not.
PastedNumber converted(std::string_view text, int fromRadix, PasteTarget target) {
    Whole w;
    switch (readWhole(text, fromRadix, &w)) {
        case WholeRead::kWhole: return enterWhole(w, target);
        case WholeRead::kFraction: return {{}, kPasteNotAWholeNumber};
        case WholeRead::kTooLarge: return {{}, kPasteTooLargeForTheWord};
        case WholeRead::kNotANumber: break;
    }
    return {{}, kPasteNotOneNumber};
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.'; }

// Every "0x" number of a text from outside (the mark is the same in every
// program) entered in the receiving page's base; in HEX the mark is left out
// and the digits kept. Where no name or number runs into it: "log0x1" is no
// mark.
PastedNumber hexMarksEntered(const std::string& text, PasteTarget target) {
    PastedNumber out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool mark = text[i] == '0' && i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                          digitValue(text[i + 2]) >= 0 && (i == 0 || !isNameChar(text[i - 1]));
        if (!mark) {
            out.text += text[i];
            continue;
        }
        size_t end = i + 2;
        while (end < text.size() && digitValue(text[end]) >= 0) ++end;
        if (target.radix == 16) {
            out.text += text.substr(i + 2, end - i - 2);
        } else {
            const PastedNumber number = converted(std::string_view(text).substr(i, end - i), 16, target);
            if (!number.refusal.empty()) return number;
            out.text += number.text;
        }
        i = end - 1;
    }
    return out;
}

// A decimal number on the base conversion page must be whole.
PastedNumber checkedForTheWord(PastedNumber read, PasteTarget target) {
    if (!read.refusal.empty() || target.wordBits <= 0 || target.radix != 10) return read;
    Whole w;
    if (readWhole(read.text, 10, &w) == WholeRead::kFraction) return {{}, kPasteNotAWholeNumber};
    return read;
}

}  // namespace

PastedNumber ReadPastedNumber(std::string_view pasted, int outputMode, PasteTarget target) {
    if (const LastCopy* note = ownNote(pasted)) {
        if (note->radix == target.radix) {
            // A number still has to fit the word it lands in (a copy made
            // with 32 bits pasted after a change to 8); an expression is
            // the page's own to work.
            Whole w;
            if (target.wordBits > 0 && readWhole(note->value, note->radix, &w) == WholeRead::kWhole)
                return enterWhole(w, target);
            return checkedForTheWord(hexMarksEntered(note->value, target), target);
        }
        // Engine text of a decimal copy may carry "," between groups.
        const std::string value = note->radix == 10 ? ReadNumberMarks(note->value, 1) : note->value;
        return converted(value, note->radix, target);
    }
    return checkedForTheWord(hexMarksEntered(ReadNumberMarks(withoutBlanksAround(pasted), outputMode), target), target);
}

std::string PastedCalculatorText(std::string_view pasted, int outputMode) {
    PastedNumber read = ReadPastedNumber(pasted, outputMode, PasteTarget{});
    // What no number can be made of is left for the page to refuse as typed.
    if (!read.refusal.empty()) return std::string(withoutBlanksAround(pasted));
    return read.text;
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
    if (const LastCopy* note = ownNote(pasted); note && note->radix != 10) return PastedCalculatorText(pasted, outputMode);
    if (auto own = ownCopy(pasted)) return *own;
    const PastedNumber read = hexMarksEntered(ReadNumberMarksByWord(pasted, outputMode, separators), PasteTarget{});
    return read.refusal.empty() ? read.text : ReadNumberMarksByWord(pasted, outputMode, separators);
}

std::string PasteRefusalWords(std::string_view pasted, bool number) {
    std::string words = number ? LanguageManager::shared().getText(
                                     "kTyped_PasteNoRoom", "Keyboard", "\u201C%@\u201D does not fit in this box: nothing was pasted")
                               : LanguageManager::shared().getText("kTyped_PasteNoNumber", "Keyboard",
                                                                   "\u201C%@\u201D is no number: nothing was pasted");
    pasted = withoutBlanksAround(pasted);
    const std::string named = pasted.size() > 24 ? std::string(pasted.substr(0, 23)) + "\u2026" : std::string(pasted);
    if (const size_t at = words.find("%@"); at != std::string::npos) words.replace(at, 2, named);
    return words;
}

PastedLine FirstPastedLine(std::string_view text) {
    PastedLine out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = withoutBlanksAround(text.substr(start, end - start));
        if (!line.empty() && out.lines++ == 0) out.text = std::string(line);
        start = end + 1;
    }
    return out;
}

std::string FirstLinePastedWords(int lines) {
    std::string words = LanguageManager::shared().getText("kTyped_PasteFirstLine", "Keyboard",
                                                          "The paste holds %@ lines: its first was pasted");
    if (const size_t at = words.find("%@"); at != std::string::npos) words.replace(at, 2, std::to_string(lines));
    return words;
}
