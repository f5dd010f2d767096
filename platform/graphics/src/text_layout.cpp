#include "graphics/text_layout.h"

#include "graphics/hyphenation.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

namespace gfx {

namespace {

struct Span {
    size_t begin = 0;
    size_t end = 0;
    bool hyphen = false;  // the line ends inside a word: a hyphen marks the break
};

bool isTruncating(LineBreakMode mode) {
    return mode == LineBreakMode::HeadTruncation || mode == LineBreakMode::TailTruncation ||
           mode == LineBreakMode::MiddleTruncation;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

class LineBreaker {
public:
    LineBreaker(const TextMetrics& metrics, std::string_view text, const Font& font, double width, bool anyChar)
        : metrics_(metrics), text_(text), font_(font), width_(width), anyChar_(anyChar) {}

    double widthOf(size_t begin, size_t end) const {
        return metrics_.measureLine(trimRight(text_.substr(begin, end - begin)), font_).width;
    }
    bool fits(size_t begin, size_t end) const { return widthOf(begin, end) <= width_ + 1e-9; }

    // Lines of the paragraph text_[begin, end).
    void breakParagraph(size_t begin, size_t end, std::vector<Span>& out) const {
        size_t pos = begin;
        bool first = true;
        if (begin == end) {
            out.push_back({begin, end});
            return;
        }
        while (pos < end) {
            if (!first)
                while (pos < end && text_[pos] == ' ') ++pos;
            if (pos >= end) break;
            first = false;
            bool hyphen = false;
            size_t lineEnd = anyChar_ ? breakAnywhere(pos, end) : breakAtWords(pos, end, hyphen);
            out.push_back({pos, lineEnd, hyphen});
            pos = lineEnd;
        }
    }

private:
    // Longest run of whole words from `pos` that fits; a first word that is
    // too wide on its own is broken between characters, with a hyphen.
    size_t breakAtWords(size_t pos, size_t end, bool& hyphen) const {
        if (fits(pos, end)) return end;
        size_t accepted = pos;
        size_t cursor = pos;
        while (cursor < end) {
            size_t wordEnd = cursor;
            while (wordEnd < end && text_[wordEnd] == ' ') ++wordEnd;
            while (wordEnd < end && text_[wordEnd] != ' ') ++wordEnd;
            if (!fits(pos, wordEnd)) break;
            accepted = wordEnd;
            cursor = wordEnd;
        }
        if (accepted > pos) return accepted;
        return breakLongWord(pos, end, hyphen);
    }

    // A word wider than the line. Where the text itself offers a break (after
    // a hyphen or a slash, and in an address or a path after any of its
    // separators) the line ends there, adding nothing: a path read off the
    // screen stays the path. Other words break at a hyphenation point of the
    // interface language; only a word with none that fits is cut where the
    // characters run out. The line may start with blanks (an address set in
    // by a mail's body) or inside an address an earlier line broke: the
    // whole word tells whether it is an address, so that no piece of an
    // address is ever hyphenated.
    size_t breakLongWord(size_t pos, size_t end, bool& hyphen) const {
        size_t wordStart = pos;
        while (wordStart < end && text_[wordStart] == ' ') ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < end && text_[wordEnd] != ' ') ++wordEnd;
        size_t wholeStart = pos;
        while (wholeStart > 0 && text_[wholeStart - 1] != ' ' && text_[wholeStart - 1] != '\n') --wholeStart;
        const bool address = isAddressOrPath(text_.substr(wholeStart, wordEnd - wholeStart));
        // A word with a digit in it is a number or an expression: it breaks
        // between its items (after a sign, a bracket, a digit group's
        // mark) and never takes a hyphen, which would read as a minus.
        const bool numeric = !address && holdsDigit(text_.substr(wholeStart, wordEnd - wholeStart));
        const std::string_view word = text_.substr(pos, wordEnd - pos);
        size_t best = 0;
        for (size_t i = 0; i + 1 < word.size(); ++i) {
            const char c = word[i];
            const bool offered =
                c == '-' || c == '/' || (address && isAddressSeparator(c)) || (numeric && endsAnItem(word, i));
            if (!offered) continue;
            if (!fits(pos, pos + i + 1)) break;
            best = i + 1;
        }
        if (best > 0) return pos + best;
        if (address || numeric) return breakAnywhere(pos, end);
        if (size_t cut = breakAtHyphenationPoint(pos, word); cut > pos) {
            hyphen = true;
            return cut;
        }
        return breakWithHyphen(pos, end, hyphen);
    }

    static bool holdsDigit(std::string_view word) {
        for (char c : word)
            if (c >= '0' && c <= '9') return true;
        return false;
    }

    // Does byte `i` of `word` end an item of a number or expression: an
    // ASCII sign, bracket or mark, or the last byte of a Unicode sign (the
    // middle dot, times and division signs, U+2000 to U+2BFF: the minus,
    // the narrow space that groups digits, the arrows and operators)?
    static bool endsAnItem(std::string_view word, size_t i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c < 0x80) return c != ' ' && !std::isalnum(c);
        if ((c & 0xC0) != 0x80 || (i + 1 < word.size() && (static_cast<unsigned char>(word[i + 1]) & 0xC0) == 0x80))
            return false;  // not the last byte of its character
        size_t lead = i;
        while (lead > 0 && (static_cast<unsigned char>(word[lead]) & 0xC0) == 0x80) --lead;
        const unsigned char l = static_cast<unsigned char>(word[lead]);
        if (i - lead == 1 && l == 0xC2) return c == 0xB7;               // U+00B7
        if (i - lead == 1 && l == 0xC3) return c == 0x97 || c == 0xB7;  // U+00D7, U+00F7
        return i - lead == 2 && (l == 0xE2);                             // U+2000..U+2FFF
    }

    static bool isAddressSeparator(char c) {
        return c == '/' || c == '\\' || c == '.' || c == '-' || c == '_' || c == '@' || c == ':' || c == '?' ||
               c == '&' || c == '=' || c == '#';
    }

    // A web or mail address, or a file's path: it holds a slash, a
    // backslash or an at sign, or a dot between letters ("menuOptions.plist").
    static bool isAddressOrPath(std::string_view word) {
        if (word.find_first_of("/\\@") != std::string_view::npos) return true;
        for (size_t i = 1; i + 1 < word.size(); ++i)
            if (word[i] == '.' && std::isalnum(static_cast<unsigned char>(word[i - 1])) &&
                std::isalpha(static_cast<unsigned char>(word[i + 1])))
                return true;
        return false;
    }

    // The last hyphenation point of the word's letters (quotes and
    // punctuation around it aside) whose first part fits with its hyphen;
    // `pos` when none does.
    size_t breakAtHyphenationPoint(size_t pos, std::string_view word) const {
        size_t lead = 0, tail = word.size();
        auto isLetterByte = [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return u >= 0x80 || std::isalpha(u);
        };
        while (lead < tail && !isLetterByte(word[lead])) ++lead;
        while (tail > lead && !isLetterByte(word[tail - 1])) --tail;
        const std::vector<size_t> points = hyphenationPoints(word.substr(lead, tail - lead));
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            std::string piece(text_.substr(pos, lead + *it));
            piece += '-';
            if (metrics_.measureLine(piece, font_).width <= width_ + 1e-9) return pos + lead + *it;
        }
        return pos;
    }

    // A word wider than the line: as many characters as fit with a hyphen
    // after them (two at least, or the hyphen would stand nearly alone).
    size_t breakWithHyphen(size_t pos, size_t end, bool& hyphen) const {
        std::string_view rest = text_.substr(pos, end - pos);
        size_t count = utf8Length(rest);
        auto fitsHyphenated = [&](size_t chars) {
            std::string piece(text_.substr(pos, utf8Offset(rest, chars)));
            piece += '-';
            return metrics_.measureLine(piece, font_).width <= width_ + 1e-9;
        };
        size_t lo = 0, hi = count;
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            if (fitsHyphenated(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        if (lo < 2 || lo >= count) return breakAnywhere(pos, end);
        const size_t cut = pos + utf8Offset(rest, lo);
        hyphen = text_[cut - 1] != ' ' && text_[cut - 1] != '-' && text_[cut] != ' ';
        return cut;
    }

    // Longest run of characters from `pos` that fits, at least one.
    size_t breakAnywhere(size_t pos, size_t end) const {
        std::string_view rest = text_.substr(pos, end - pos);
        size_t count = utf8Length(rest);
        size_t lo = 1, hi = count;  // lo always accepted
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            if (fits(pos, pos + utf8Offset(rest, mid)))
                lo = mid;
            else
                hi = mid - 1;
        }
        return pos + utf8Offset(rest, lo);
    }

    const TextMetrics& metrics_;
    std::string_view text_;
    const Font& font_;
    double width_;
    bool anyChar_;
};

std::string joinLines(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

}  // namespace

std::string truncateLine(const TextMetrics& metrics, std::string_view line, const Font& font, double width,
                         LineBreakMode mode) {
    if (!isTruncating(mode) || metrics.measureLine(line, font).width <= width + 1e-9) return std::string(line);
    const size_t count = utf8Length(line);
    auto candidate = [&](size_t keep) {
        std::string s;
        switch (mode) {
            case LineBreakMode::HeadTruncation:
                s = std::string(kEllipsis) + std::string(line.substr(utf8Offset(line, count - keep)));
                break;
            case LineBreakMode::MiddleTruncation: {
                size_t head = (keep + 1) / 2, tail = keep - head;
                s = std::string(trimRight(line.substr(0, utf8Offset(line, head)))) + std::string(kEllipsis) +
                    std::string(line.substr(utf8Offset(line, count - tail)));
                break;
            }
            default:
                s = std::string(trimRight(line.substr(0, utf8Offset(line, keep)))) + std::string(kEllipsis);
                break;
        }
        return s;
    };
    // Largest number of kept characters whose shortened text fits.
    size_t lo = 0, hi = count;
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (metrics.measureLine(candidate(mid), font).width <= width + 1e-9)
            lo = mid;
        else
            hi = mid - 1;
    }
    return candidate(lo);
}

TextBlock layoutText(const TextMetrics& metrics, std::string_view text, const Font& font, Size constraint,
                     LineBreakMode mode, int maxLines) {
    TextBlock block;
    FontMetrics fm = metrics.fontMetrics(font);
    block.lineHeight = fm.lineHeight;
    block.ascent = fm.ascent;

    const double inf = std::numeric_limits<double>::infinity();
    double width = constraint.width > 0 ? constraint.width : inf;
    size_t limit = maxLines > 0 ? static_cast<size_t>(maxLines) : SIZE_MAX;
    if (constraint.height > 0 && std::isfinite(constraint.height) && fm.lineHeight > 0) {
        double fitting = std::floor(constraint.height / fm.lineHeight + 1e-9);
        limit = std::min(limit, static_cast<size_t>(std::max(1.0, std::min(fitting, 1e9))));
    }

    std::vector<Span> spans;
    LineBreaker breaker(metrics, text, font, width, mode == LineBreakMode::CharacterWrap);
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t paraEnd = (end > start && text[end - 1] == '\r') ? end - 1 : end;
        if (std::isinf(width))
            spans.push_back({start, paraEnd});
        else
            breaker.breakParagraph(start, paraEnd, spans);
        if (nl == std::string_view::npos || spans.size() > limit) break;
        start = nl + 1;
    }

    bool overflow = spans.size() > limit;
    if (overflow) spans.resize(limit);
    for (size_t i = 0; i < spans.size(); ++i) {
        std::string_view piece = text.substr(spans[i].begin, spans[i].end - spans[i].begin);
        std::string line;
        bool last = i + 1 == spans.size();
        if (last && overflow && (isTruncating(mode) || mode == LineBreakMode::Clip)) {
            // The last line that fits carries the rest of the text.
            std::string rest = joinLines(text.substr(spans[i].begin));
            line = mode == LineBreakMode::Clip ? rest : truncateLine(metrics, rest, font, width, mode);
        } else {
            line = std::string(std::isinf(width) ? piece : trimRight(piece));
            if (spans[i].hyphen) line += '-';
            if (isTruncating(mode) && std::isfinite(width)) line = truncateLine(metrics, line, font, width, mode);
        }
        double w = metrics.measureLine(line, font).width;
        block.lines.push_back(std::move(line));
        block.lineWidths.push_back(std::isfinite(width) && mode != LineBreakMode::Clip ? std::min(w, width) : w);
    }

    double widest = 0;
    for (double w : block.lineWidths) widest = std::max(widest, w);
    if (std::isfinite(width)) widest = std::min(widest, width);
    block.size = Size(std::ceil(widest - 1e-9), std::ceil(block.lines.size() * fm.lineHeight - 1e-9));
    return block;
}

Size measureText(const TextMetrics& metrics, std::string_view text, const Font& font, Size constraint,
                 LineBreakMode mode) {
    return layoutText(metrics, text, font, constraint, mode).size;
}

}  // namespace gfx
