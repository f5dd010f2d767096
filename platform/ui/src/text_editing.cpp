#include "text_editing.h"

#include <algorithm>

#include "ui/pasteboard.h"

namespace ui::text_editing {

TextRange clamp(TextRange range, size_t length) {
    size_t location = std::min(range.location, length);
    return {location, std::min(range.length, length - location)};
}

std::string substring(const std::string& text, TextRange range) {
    size_t from = gfx::utf8Offset(text, range.location);
    size_t to = gfx::utf8Offset(text, range.location + range.length);
    return text.substr(from, to - from);
}

void replace(std::string& text, TextRange range, const std::string& replacement) {
    size_t from = gfx::utf8Offset(text, range.location);
    size_t to = gfx::utf8Offset(text, range.location + range.length);
    text.replace(from, to - from, replacement);
}

TextRange caretLeft(TextRange selection) {
    size_t at = selection.location;
    return {selection.length > 0 ? at : (at > 0 ? at - 1 : 0), 0};
}

TextRange caretRight(TextRange selection, size_t length) {
    return {selection.length > 0 ? selection.end() : std::min(length, selection.location + 1), 0};
}

std::optional<TextRange> backwardDeletion(TextRange selection) {
    if (selection.length > 0) return selection;
    if (selection.location > 0) return TextRange{selection.location - 1, 1};
    return std::nullopt;
}

std::optional<TextRange> forwardDeletion(TextRange selection, size_t length) {
    if (selection.length > 0) return selection;
    if (selection.location < length) return TextRange{selection.location, 1};
    return std::nullopt;
}

void copySelection(const std::string& text, TextRange selection) {
    if (selection.length == 0) return;
    Pasteboard::general().setString(substring(text, selection));
}

foundation::TimerId startCaretBlink(const std::weak_ptr<View>& owner, bool& caretOn, double interval,
                                    std::function<void()> redraw) {
    caretOn = true;
    if (owner.expired()) return 0;
    // The flag lives in the owner, so the timer touches it only while the
    // owner does.
    bool* flag = &caretOn;
    return foundation::RunLoop::main().addRepeatingTimer(interval, [owner, flag, redraw = std::move(redraw)] {
        if (owner.expired()) return;
        *flag = !*flag;
        redraw();
    });
}

void stopCaretBlink(foundation::TimerId& timer, bool& caretOn) {
    if (timer) foundation::RunLoop::main().cancelTimer(timer);
    timer = 0;
    caretOn = false;
}

namespace {

// Characters of one paragraph as UTF-8 pieces, so widths can be measured
// for any run of them.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    size_t n = gfx::utf8Length(text);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        size_t a = gfx::utf8Offset(text, i), b = gfx::utf8Offset(text, i + 1);
        out.push_back(text.substr(a, b - a));
    }
    return out;
}

}  // namespace

std::vector<Line> wrap(const gfx::TextMetrics& metrics, const std::string& text, const gfx::Font& font, double width) {
    std::vector<std::string> chars = characters(text);
    std::vector<Line> lines;
    auto measure = [&](size_t from, size_t to) {
        std::string run;
        for (size_t i = from; i < to; ++i) run += chars[i];
        return metrics.measureLine(run, font).width;
    };
    size_t start = 0;
    const size_t n = chars.size();
    while (true) {
        size_t paragraphEnd = start;
        while (paragraphEnd < n && chars[paragraphEnd] != "\n") ++paragraphEnd;
        // Break the paragraph [start, paragraphEnd) into lines.
        size_t lineStart = start;
        do {
            size_t end = paragraphEnd;
            if (measure(lineStart, end) > width) {
                // The longest run that fits, ending after a blank when there is one.
                size_t fit = lineStart;
                while (fit < paragraphEnd && measure(lineStart, fit + 1) <= width) ++fit;
                size_t blank = fit;
                while (blank > lineStart && chars[blank - 1] != " ") --blank;
                end = blank > lineStart ? blank : std::max(fit, lineStart + 1);
            }
            lines.push_back({lineStart, end});
            lineStart = end;
        } while (lineStart < paragraphEnd);
        if (paragraphEnd >= n) break;
        start = paragraphEnd + 1;  // past the line feed
        if (start == n) {
            lines.push_back({n, n});  // the empty line after a final line feed
            break;
        }
    }
    if (lines.empty()) lines.push_back({0, 0});
    return lines;
}

}  // namespace ui::text_editing
