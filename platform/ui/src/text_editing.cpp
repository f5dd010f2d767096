/*
 * Edits UTF-8 strings by ranges counted in characters, works out where the caret and deletion keys
 * lead, blinks the caret and breaks text into lines. Ranges become byte offsets only when a string
 * is cut or changed. wrap splits the text at line feeds, gets each paragraph's lines from the
 * cache or from wrapParagraph, and shifts them to positions in the whole text. The blink flag, the
 * timer id and the wrap cache belong to the caller.
 */
#include "text_editing.h"

#include <algorithm>

#include "ui/pasteboard.h"

namespace ui::text_editing {

TextRange clamp(TextRange range, size_t length) {
    // The location is cut first, so length - location cannot wrap below zero. In a text of 10, {8,
    // 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    size_t location = std::min(range.location, length);
    return {location, std::min(range.length, length - location)};
}

std::string substring(const std::string& text, TextRange range) {
    size_t from = gfx::utf8Offset(text, range.location);
    size_t to = gfx::utf8Offset(text, range.location + range.length);
    return text.substr(from, to - from);
}

void replace(std::string& text, TextRange range, const std::string& replacement) {
    // Both offsets are taken before the string changes. The range is not clamped here;
    // TextField::replace does that before calling.
    size_t from = gfx::utf8Offset(text, range.location);
    size_t to = gfx::utf8Offset(text, range.location + range.length);
    text.replace(from, to - from, replacement);
}

TextRange caretLeft(TextRange selection) {
    size_t at = selection.location;
    // {3, 2} gives 3, {3, 0} gives 2, and {0, 0} stays at 0, where at - 1 would wrap round.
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
    // An id of 0 stands for no timer, which stopCaretBlink relies on; the caret then stays lit
    // without blinking.
    if (owner.expired()) return 0;
    // The flag lives in the owner, so the timer touches it only while the
    // owner does.
    bool* flag = &caretOn;
    return foundation::RunLoop::main().addRepeatingTimer(interval, [owner, flag, redraw = std::move(redraw)] {
        // This guards redraw too, which may hold a plain pointer to the owner, as TextField's
        // does.
        if (owner.expired()) return;
        *flag = !*flag;
        redraw();
    });
}

void stopCaretBlink(foundation::TimerId& timer, bool& caretOn) {
    if (timer) foundation::RunLoop::main().cancelTimer(timer);
    // With the id forgotten, a second stop cancels nothing.
    timer = 0;
    caretOn = false;
}

namespace {

// Characters of one paragraph as UTF-8 pieces, so widths can be measured
// for any run of them; one pass over the bytes.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the size: 0x41 is 1 byte, 0xC3 is 2, 0xE2 is 3, 0xF0 is 4. A stray
        // continuation byte such as 0x80 counts as 1, so the loop still moves on.
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A character cut off at the end of the text yields just the bytes that are there.
        length = std::min(length, text.size() - i);
        out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// The lines of one paragraph, as character ranges of the paragraph.
std::vector<Line> wrapParagraph(const gfx::TextMetrics& metrics, std::string_view paragraph, const gfx::Font& font,
                                double width) {
    const std::vector<std::string> chars = characters(paragraph);
    auto measure = [&](size_t from, size_t to) {
        std::string run;
        for (size_t i = from; i < to; ++i) run += chars[i];
        return metrics.measureLine(run, font).width;
    };
    std::vector<Line> lines;
    const size_t n = chars.size();
    size_t lineStart = 0;
    // The body runs at least once, so an empty paragraph still gives one line, {0, 0}.
    do {
        // The longest run from lineStart that fits: growing steps, then
        // halving, so a long paragraph is never measured whole per line.
        size_t fits = lineStart;
        size_t tooLong = n + 1;
        for (size_t step = 16;; step *= 2) {
            const size_t candidate = std::min(n, lineStart + step);
            if (measure(lineStart, candidate) <= width) {
                fits = candidate;
                if (candidate == n) break;
            } else {
                tooLong = candidate;
                break;
            }
        }
        size_t end = n;
        if (fits < n) {
            // fits is known to fit and tooLong is known not to. If 40 characters fit, the steps
            // try 16, 32 and 64, then the halving tries 48, 40, 44, 42 and 41 and stops at 40.
            while (tooLong - fits > 1) {
                const size_t middle = fits + (tooLong - fits) / 2;
                if (measure(lineStart, middle) <= width) fits = middle;
                else tooLong = middle;
            }
            // End after a blank when there is one; a word wider than the
            // line breaks between characters.
            size_t blank = fits;
            while (blank > lineStart && chars[blank - 1] != " ") --blank;
            // The blank stays on the line it ends: with 8 characters of "hello world" fitting, the
            // line is [0, 6). Taking at least one character keeps the loop from standing still
            // when not even one fits.
            end = blank > lineStart ? blank : std::max(fits, lineStart + 1);
        }
        lines.push_back({lineStart, end});
        lineStart = end;
    } while (lineStart < n);
    return lines;
}

}  // namespace

std::vector<Line> wrap(const gfx::TextMetrics& metrics, const std::string& text, const gfx::Font& font, double width,
                       WrapCache* cache) {
    if (cache && cache->width != width) {
        cache->paragraphs.clear();
        cache->width = width;
    }
    std::unordered_map<std::string, std::vector<Line>> kept;
    std::vector<Line> lines;
    size_t base = 0;  // characters before the paragraph
    size_t from = 0;
    while (true) {
        size_t to = text.find('\n', from);
        const bool last = to == std::string::npos;
        if (last) to = text.size();
        const std::string_view paragraph(text.data() + from, to - from);
        const std::vector<Line>* broken = nullptr;
        std::vector<Line> fresh;
        if (cache) {
            const std::string key(paragraph);
            // Repeated paragraphs must be looked up here first, because the old cache entry has
            // been moved from after its first use.
            auto found = kept.find(key);
            if (found == kept.end()) {
                auto old = cache->paragraphs.find(key);
                found = kept.emplace(key, old != cache->paragraphs.end()
                                              ? std::move(old->second)
                                              : wrapParagraph(metrics, paragraph, font, width))
                            .first;
            }
            broken = &found->second;
        } else {
            fresh = wrapParagraph(metrics, paragraph, font, width);
            broken = &fresh;
        }
        for (const Line& l : *broken) lines.push_back({base + l.start, base + l.end});
        // base counts characters while from counts bytes; the 1 is the line feed. "ab\ncd" gives
        // {0, 2} and {3, 5}, and a text ending in a line feed gets an empty last line.
        base += gfx::utf8Length(paragraph) + 1;
        if (last) break;
        from = to + 1;
    }
    // Only paragraphs of the present text are carried over, so the cache does not grow with each
    // edit.
    if (cache) cache->paragraphs = std::move(kept);
    return lines;
}

}  // namespace ui::text_editing
