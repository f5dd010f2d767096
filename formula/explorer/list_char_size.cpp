#include "explorer/list_char_size.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "foundation/utf8.h"
#include "graphics/hyphenation.h"
#include "graphics/text_metrics.h"
#include "library/module_state.h"
#include "library/wide_string.h"

namespace {

// The character's place in the module's size table, or -1.
int charSizeIndex(char32_t c) {
    if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a');
    if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 26;
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0') + 52;
    static constexpr std::u32string_view kPunctuation = U" -+_&.()'";
    const std::size_t at = kPunctuation.find(c);
    return at == std::u32string_view::npos ? -1 : 62 + static_cast<int>(at);
}

constexpr double kMinimumRowHeight = 40;
constexpr double kRowPadding = 20;

// The widths of the measure: words end at a blank or at the last character;
// a word that would carry the line past the wrap width starts a new line.
// Widths are kept as whole points. (The lines are counted by the placing
// walk, as they are drawn.)
struct WrapMeasure {
    double widestLine = -1;
    double lineWidth = 0;
    double lastHeight = 0;
};

WrapMeasure measureWrapped(const std::u32string& chars, double wrap) {
    WrapMeasure m;
    double wordWidth = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const ui::Size size = ListCharSize(chars[i]);
        m.lastHeight = size.height;
        if (chars[i] == U' ' || i + 1 == chars.size()) {
            if (m.lineWidth + wordWidth + size.width > wrap) {
                m.widestLine = std::max(m.widestLine, m.lineWidth);
                m.lineWidth = std::trunc(wordWidth + size.width);
            } else {
                m.lineWidth = std::trunc(m.lineWidth + wordWidth + size.width);
            }
            wordWidth = 0;
        } else {
            wordWidth = std::trunc(wordWidth + size.width);
        }
    }
    return m;
}


// Where a word that does not fit its line breaks, at or before `overflow`
// (the first character that would end past the wrap width), on the line
// that starts at `lineBegin`; `ends` holds the x after each of the line's
// characters. The screens' other texts break a word so (gfx::layoutText):
// after a hyphen of its own, else at a hyphenation point of the interface
// language with a hyphen added, else after as many characters as fit with a
// hyphen.
struct WordBreak {
    std::size_t at = 0;
    bool hyphen = false;
};

bool isLetter(char32_t c) { return c >= 0x80 || (c < 0x80 && std::isalpha(static_cast<int>(c))); }

WordBreak breakInsideWord(const std::u32string& chars, std::size_t lineBegin, std::size_t overflow,
                          const std::vector<double>& ends, double wrap) {
    std::size_t wordBegin = overflow;
    while (wordBegin > 0 && chars[wordBegin - 1] != U' ') --wordBegin;
    std::size_t wordEnd = overflow;
    while (wordEnd < chars.size() && chars[wordEnd] != U' ') ++wordEnd;
    const std::size_t first = std::max(wordBegin, lineBegin);
    // The x at which the line's part of the word ends when cut before `at`.
    const auto endBefore = [&](std::size_t at) { return ends[at - 1 - lineBegin]; };
    // After a hyphen the word holds.
    for (std::size_t at = overflow; at > first; --at)
        if (chars[at - 1] == U'-' && at < wordEnd) return {at, false};
    const double hyphen = ListCharSize(U'-').width;
    // The word's letters, quotes and punctuation around them aside.
    std::size_t lead = wordBegin, tail = wordEnd;
    while (lead < tail && !isLetter(chars[lead])) ++lead;
    while (tail > lead && !isLetter(chars[tail - 1])) --tail;
    const std::u32string letters = chars.substr(lead, tail - lead);
    const std::string utf8 = foundation::encodeUtf8(letters);
    const std::vector<std::size_t> points = gfx::hyphenationPoints(utf8);
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const std::size_t at = lead + getwstring(std::string_view(utf8).substr(0, *it)).size();
        if (at > first && at <= overflow && endBefore(at) + hyphen <= wrap) return {at, true};
    }
    for (std::size_t at = overflow; at >= first + 2; --at)
        if (endBefore(at) + hyphen <= wrap) return {at, true};
    // Not two characters of it fit: a word that started after a blank starts
    // the next line; one that started the line is cut where it ran out.
    return {first, false};
}

}  // namespace

ui::Size ListCharSize(char32_t c) {
    const FormulaModuleState& state = formulaModuleState();
    const int index = charSizeIndex(c);
    if (index >= 0 && static_cast<std::size_t>(index) < state.m_vecCharSizes.size())
        return state.m_vecCharSizes[static_cast<std::size_t>(index)];
    return gfx::defaultTextMetrics().measureLine(foundation::encodeUtf8(std::u32string_view(&c, 1)), state.m_pListFont);
}

std::vector<ListLine> ListLines(const std::u32string& chars, double wrap) {
    std::vector<ListLine> lines;
    std::size_t begin = 0;
    double x = 0;
    std::vector<double> ends;  // x after each character of the current line
    for (std::size_t j = 0; j < chars.size(); ++j) {
        const double width = ListCharSize(chars[j]).width;
        if (x + width > wrap && j > begin) {
            ListLine line{begin, j, false};
            if (chars[j] != U' ' && chars[j - 1] != U' ') {
                const WordBreak cut = breakInsideWord(chars, begin, j, ends, wrap);
                if (cut.at > begin) line = {begin, cut.at, cut.hyphen};
            }
            lines.push_back(line);
            begin = line.end;
            x = 0;
            ends.clear();
            j = begin - 1;  // the next line starts with the rest of the word
            continue;
        }
        x = std::trunc(x + width);
        ends.push_back(x);
        if (chars[j] == U' ') {
            std::size_t wordEnd = chars.find(U' ', j + 1);
            wordEnd = wordEnd == std::u32string::npos ? chars.size() : wordEnd + 1;
            const std::u32string next = chars.substr(j + 1, wordEnd - (j + 1));
            const WrapMeasure word = measureWrapped(next, wrap);
            const double wordWidth = word.widestLine >= 0 ? word.widestLine : word.lineWidth;
            if (!next.empty() && x + wordWidth > wrap) {
                lines.push_back({begin, j + 1, false});
                begin = j + 1;
                x = 0;
                ends.clear();
            }
        }
    }
    if (begin < chars.size()) lines.push_back({begin, chars.size(), false});
    return lines;
}

int PlaceListCharacters(const std::u32string& chars, double wrap,
                        const std::function<void(std::size_t, const ui::Rect&)>& place,
                        const std::function<void(const ui::Rect&)>& placeHyphen) {
    const std::vector<ListLine> lines = ListLines(chars, wrap);
    if (!place && !placeHyphen) return static_cast<int>(lines.size());
    for (std::size_t row = 0; row < lines.size(); ++row) {
        double x = 0;
        for (std::size_t j = lines[row].begin; j < lines[row].end; ++j) {
            const ui::Size size = ListCharSize(chars[j]);
            x = std::trunc(x + size.width);
            if (place) place(j, ui::Rect{x - size.width, static_cast<double>(row) * size.height, size.width, size.height});
        }
        if (lines[row].hyphen && placeHyphen) {
            const ui::Size size = ListCharSize(U'-');
            placeHyphen(ui::Rect{x, static_cast<double>(row) * size.height, size.width, size.height});
        }
    }
    return static_cast<int>(lines.size());
}

std::vector<std::string> ListTextLines(std::string_view text, double wrap) {
    const std::u32string chars = getwstring(text);
    std::vector<std::string> shown;
    for (const ListLine& line : ListLines(chars, wrap))
        shown.push_back(foundation::encodeUtf8(std::u32string_view(chars).substr(line.begin, line.end - line.begin)) +
                        (line.hyphen ? "-" : ""));
    return shown;
}

ui::Size ListTextSize(std::string_view text, double wrap) {
    if (text.empty()) return {0, 0};
    const std::u32string chars = getwstring(text);
    const WrapMeasure m = measureWrapped(chars, wrap);
    return {m.widestLine >= 0 ? m.widestLine : m.lineWidth, PlaceListCharacters(chars, wrap, {}) * m.lastHeight};
}

bool ListTextWrapsAtBlank(std::string_view text, double wrap) {
    return !text.empty() && measureWrapped(getwstring(text), wrap).widestLine >= 0;
}

double ListRowHeight(double textHeight) {
    return std::max(kMinimumRowHeight, std::ceil(textHeight + kRowPadding));
}
