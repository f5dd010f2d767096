// Delimiters that grow with what they enclose: size variants of the font and,
// beyond the largest, assemblies of top, bottom, middle and extender parts.
#include <algorithm>
#include <cmath>

#include "layout.h"

namespace tex {
namespace {

constexpr float kDelimiterFactor = 0.901f;    // cover at least this much of the content
constexpr float kDelimiterShortfallEms = 0.5f;  // or fall short by at most this
// Width left empty where a delimiter is absent, which delimiter() recognises by code point 0.
constexpr float kDelimiterNullEms = 0.12f;
// More repeats than this would only come from absurd input.
constexpr int kMaxExtenderRepeats = 4096;

}  // namespace

// y grows downwards, so a positive shift lowers the box. With height 10, depth 0 and axis 2.5 the
// shift is 2.5, giving height 7.5 and depth 2.5: the middle now lies on the axis and the total is
// unchanged.
void Layout::centreOnAxis(Box& box, const Style& style) {
    const float axis = constant(HB_OT_MATH_CONSTANT_AXIS_HEIGHT, style);
    const float shift = (box.height - box.depth) / 2 - axis;
    out_.move(box, 0, shift);
    box.height -= shift;
    box.depth += shift;
}

// Returns the first variant that reaches size. If none does and the font has no assembly, the last
// variant stands in, or the base glyph when there are no variants, so the result may be shorter
// than asked.
Box Layout::stretchVertical(GlyphId base, float size, float em) {
    GlyphId chosen = base;
    for (const GlyphVariant& variant : font_.variants(base, true)) {
        chosen = variant.glyph;
        if (fromUnits(variant.advance, em) >= size) return glyph(chosen, em, 0, 0);
    }
    const std::span<const GlyphPart> parts = font_.assembly(base, true);
    if (parts.empty()) return glyph(chosen, em, 0, 0);

    const float target = size * static_cast<float>(font_.unitsPerEm()) / em;
    const float minOverlap = static_cast<float>(font_.minConnectorOverlap(true));
    float fixedAdvance = 0, extenderAdvance = 0;
    int fixedCount = 0, extenderCount = 0;
    for (const GlyphPart& part : parts) {
        if (part.extender) {
            extenderAdvance += static_cast<float>(part.fullAdvance);
            ++extenderCount;
        } else {
            fixedAdvance += static_cast<float>(part.fullAdvance);
            ++fixedCount;
        }
    }
    int repeats = 0;
    // Length in font units with n copies of every extender, each join losing the minimum overlap;
    // this is the longest that n copies can reach.
    const auto stretched = [&](int n) {
        const int count = fixedCount + n * extenderCount;
        return fixedAdvance + static_cast<float>(n) * extenderAdvance - static_cast<float>(count - 1) * minOverlap;
    };
    // A repeat must add more than its joins take away, or the loop would only stop at its cap.
    // With fixed parts totalling 2000 in two pieces, one extender of 500, overlap 100 and target
    // 2500, the lengths run 1900, 2300, 2700, so two repeats are used.
    if (extenderCount > 0 && extenderAdvance > minOverlap * static_cast<float>(extenderCount)) {
        while (repeats < kMaxExtenderRepeats && stretched(repeats) < target) ++repeats;
    }
    const int count = fixedCount + repeats * extenderCount;
    // Spread the surplus over the joins, within what the connectors allow.
    float maxOverlap = 1e9f;
    const GlyphPart* previous = nullptr;
    for (const GlyphPart& part : parts) {
        if (previous != nullptr) {
            maxOverlap = std::min(maxOverlap, static_cast<float>(std::min(previous->endConnector, part.startConnector)));
        }
        previous = &part;
    }
    float overlap = minOverlap;
    if (count > 1) {
        const float total = fixedAdvance + static_cast<float>(repeats) * extenderAdvance;
        // In that example the surplus is 3000 - 2500 over three joins, about 167 each, which lands
        // on the target if the connectors allow it. The inner max keeps the upper bound from
        // dropping below the lower one, as std::clamp requires.
        overlap = std::clamp((total - target) / static_cast<float>(count - 1), minOverlap, std::max(minOverlap, maxOverlap));
    }

    const std::uint32_t first = out_.size();
    float position = 0, width = 0;
    for (const GlyphPart& part : parts) {
        const int copies = part.extender ? repeats : 1;
        for (int i = 0; i < copies; ++i) {
            // Parts are stacked upwards from the baseline in the order of the list, hence the
            // negated position.
            out_.addGlyph(part.glyph, em, 0, -fromUnits(position, em));
            position += static_cast<float>(part.fullAdvance) - overlap;
            width = std::max(width, fromUnits(font_.metrics(part.glyph).advance, em));
        }
    }
    // The loop also took an overlap off after the last part, where there is no join, so it is
    // added back.
    const float height = fromUnits(position + overlap, em);
    return wrap(first, width, height, 0);
}

Box Layout::delimiter(std::uint32_t cp, float size, const Style& style) {
    const float fontSize = em(style);
    if (cp == 0) return wrap(out_.size(), kDelimiterNullEms * fontSize, 0, 0);
    // The glyph is looked up as for text style whatever the level, while fontSize still follows
    // the caller's style.
    const GlyphId id = glyphFor(cp, Style{1, false, style.size});
    if (id == 0) return missingBox(style);
    Box box = stretchVertical(id, size, fontSize);
    // Makes scripts() hang scripts from the top and bottom of the delimiter instead of treating it
    // as a single symbol.
    box.isChar = false;
    centreOnAxis(box, style);
    return box;
}

Box Layout::delimited(const Node& n, const Style& style) {
    const std::uint32_t first = out_.size();
    Box body = node(n.a, style);
    const float axis = constant(HB_OT_MATH_CONSTANT_AXIS_HEIGHT, style);
    // Delimiters are centred on the axis, so they must cover the side of the body that reaches
    // further from it, taken twice.
    const float reach = std::max(body.height - axis, body.depth + axis);
    // The factor decides for small content and the shortfall for large. At 10 units per em, a
    // doubled reach of 20 gives max(18.02, 15) = 18.02, and one of 100 gives max(90.1, 95) = 95.
    const float size = std::max(2 * reach * kDelimiterFactor, 2 * reach - kDelimiterShortfallEms * em(style));
    Box left = delimiter(n.cp, size, style);
    out_.move(body, left.width, 0);
    Box right = delimiter(n.cp2, size, style);
    out_.move(right, left.width + body.width, 0);
    return wrap(first, left.width + body.width + right.width, std::max({left.height, body.height, right.height}),
                std::max({left.depth, body.depth, right.depth}));
}

// The node's value is the wanted size in ems; no enclosed content is measured.
Box Layout::bigDelimiter(const Node& n, const Style& style) {
    return delimiter(n.cp, n.value * em(style), style);
}

}  // namespace tex
