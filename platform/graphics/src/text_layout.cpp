#include "graphics/text_layout.h"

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
        return breakWithHyphen(pos, end, hyphen);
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
