// Editing UTF-8 text by character ranges, and breaking it into lines for
// the multi-line text view, keeping where each line starts in the text.
#pragma once

#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/text_metrics.h"
#include "ui/text_input.h"

namespace ui::text_editing {

// The range cut to a text of `length` characters.
TextRange clamp(TextRange range, size_t length);
std::string substring(const std::string& text, TextRange range);
void replace(std::string& text, TextRange range, const std::string& replacement);

// One line of laid-out text: characters [start, end) of the whole text,
// without the line feed that ends it.
struct Line {
    size_t start = 0;
    size_t end = 0;
};

// Lines within `width`: breaks at line feeds and, between words, where the
// next word would not fit; a word wider than the line breaks between
// characters. An empty text has one empty line.
std::vector<Line> wrap(const gfx::TextMetrics& metrics, const std::string& text, const gfx::Font& font, double width);

// The line holding character `index` (the last line for the end); works
// on any list of lines with start and end.
template <class Lines>
size_t lineOf(const Lines& lines, size_t index) {
    for (size_t i = 0; i < lines.size(); ++i) {
        bool last = i + 1 == lines.size();
        if (index < lines[i].end || (index == lines[i].end && (last || lines[i + 1].start > index))) return i;
        if (index < lines[i].start) return i == 0 ? 0 : i - 1;
    }
    return lines.empty() ? 0 : lines.size() - 1;
}

}  // namespace ui::text_editing
