// Breaking text into lines within a width, and shortening a line with an
// ellipsis. Works on any TextMetrics, so what is measured is exactly what is
// drawn, and tests can check the decisions with fixed-width metrics.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "graphics/font.h"
#include "graphics/geometry.h"
#include "graphics/text_metrics.h"

namespace gfx {

// Numbered as the screens' layout tables number them (4 = tail truncation).
enum class LineBreakMode {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5,
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextBlock {
    std::vector<std::string> lines;
    std::vector<double> lineWidths;
    double lineHeight = 0;
    double ascent = 0;
    // Width of the widest line and height of all lines, rounded up to whole points.
    Size size;
};

inline constexpr std::string_view kEllipsis = "\u2026";

// Lays `text` out within `constraint`. Lines break at blanks (or anywhere for
// CharacterWrap); a word wider than the width breaks between characters.
// Explicit line feeds start new lines. When the lines do not fit in the
// height (or exceed `maxLines`, 0 = no limit), the last line that fits takes
// the rest of the text, shortened by the break mode: an ellipsis for the
// truncating modes, cut off for the others. At least one line is kept.
TextBlock layoutText(const TextMetrics& metrics, std::string_view text, const Font& font, Size constraint,
                     LineBreakMode mode, int maxLines = 0);

// One line shortened with an ellipsis at the head, middle or tail so that it
// fits `width`; unchanged when it already fits. Other modes return the text.
std::string truncateLine(const TextMetrics& metrics, std::string_view line, const Font& font, double width,
                         LineBreakMode mode);

// The size `text` takes within `constraint` (the size of layoutText's block).
Size measureText(const TextMetrics& metrics, std::string_view text, const Font& font, Size constraint,
                 LineBreakMode mode);

}  // namespace gfx
