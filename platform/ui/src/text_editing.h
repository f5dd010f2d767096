// Editing UTF-8 text by character ranges, and breaking it into lines for
// the multi-line text view, keeping where each line starts in the text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/run_loop.h"
#include "graphics/font.h"
#include "graphics/text_metrics.h"
#include "ui/event.h"
#include "ui/text_input.h"

namespace ui::text_editing {

// The range cut to a text of `length` characters.
TextRange clamp(TextRange range, size_t length);
std::string substring(const std::string& text, TextRange range);
void replace(std::string& text, TextRange range, const std::string& replacement);

// ---- what the editing keys do, the same in one line and in several ----

// The caret after the left arrow: the start of a selection, else one back.
TextRange caretLeft(TextRange selection);
// The caret after the right arrow: the end of a selection, else one on.
TextRange caretRight(TextRange selection, size_t length);
// What backspace removes: the selection, else the character before the
// caret; nothing at the start.
std::optional<TextRange> backwardDeletion(TextRange selection);
// What the Delete key removes: the selection, else the character after the
// caret; nothing at the end.
std::optional<TextRange> forwardDeletion(TextRange selection, size_t length);
// Puts the selected text on the pasteboard; an empty selection leaves it.
void copySelection(const std::string& text, TextRange selection);

// Runs the edit-menu keys (copy, cut, paste, select all) on `editor`;
// false for any other key.
template <class Editor>
bool editMenuKey(Editor& editor, Key key) {
    switch (key) {
        case Key::Copy:
            editor.copy();
            return true;
        case Key::Cut:
            editor.cut();
            return true;
        case Key::Paste:
            editor.paste();
            return true;
        case Key::SelectAll:
            editor.selectAll();
            return true;
        default:
            return false;
    }
}

// The caret's blinking: shown at once, then toggled every `interval`
// seconds for as long as `owner` lives; `redraw` repaints the caret.
foundation::TimerId startCaretBlink(const std::weak_ptr<View>& owner, bool& caretOn, double interval,
                                    std::function<void()> redraw);
void stopCaretBlink(foundation::TimerId& timer, bool& caretOn);

// One line of laid-out text: characters [start, end) of the whole text,
// without the line feed that ends it.
struct Line {
    size_t start = 0;
    size_t end = 0;
};

// Paragraphs already broken into lines (relative to the paragraph) at one
// width, by their text. A text view keeps one, so that after an edit only
// the paragraphs that changed are measured again; whoever changes the font
// empties it.
struct WrapCache {
    double width = -1;
    std::unordered_map<std::string, std::vector<Line>> paragraphs;
};

// Lines within `width`: breaks at line feeds and, between words, where the
// next word would not fit; a word wider than the line breaks between
// characters. An empty text has one empty line. The cost grows with the
// text's length (times the log of a paragraph's), never with its square.
std::vector<Line> wrap(const gfx::TextMetrics& metrics, const std::string& text, const gfx::Font& font, double width,
                       WrapCache* cache = nullptr);

// The line holding character `index` (the last line for the end); works
// on any list of lines with start and end.
template <class Lines>
size_t lineOf(const Lines& lines, size_t index) {
    // Lines come in order: the ones that end before the index are passed
    // over by halving, so that a caret in a text of many thousand lines
    // costs no more than one in a short text.
    size_t low = 0, high = lines.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (lines[middle].end < index) low = middle + 1;
        else high = middle;
    }
    for (size_t i = low; i < lines.size(); ++i) {
        bool last = i + 1 == lines.size();
        if (index < lines[i].end || (index == lines[i].end && (last || lines[i + 1].start > index))) return i;
        if (index < lines[i].start) return i == 0 ? 0 : i - 1;
    }
    return lines.empty() ? 0 : lines.size() - 1;
}

}  // namespace ui::text_editing
