// Fractions, radicals, accents and over- and underbars.
#include <algorithm>

#include "layout.h"

namespace tex {
namespace {

constexpr float kNullDelimiterEms = 0.12f;  // room on either side of a fraction

}  // namespace

// Both parts are set at the origin first, since their shifts depend on their measured heights and
// depths, and are then moved into place around the axis.
Box Layout::fraction(const Node& n, const Style& outer) {
    Style style = outer;
    // The display flag raises any level to 0, but the text flag only lowers display to text: a
    // fraction already in script style stays there. This must come before the part styles are
    // derived.
    if (n.flags & kFracDisplay) style.level = 0;
    if ((n.flags & kFracText) && style.level == 0) style.level = 1;
    const bool display = style.level == 0;
    const bool rule = (n.flags & kFracNoRule) == 0;
    const std::uint32_t first = out_.size();
    Box numerator = node(n.a, style.numerator());
    Box denominator = node(n.b, style.denominator());
    const float size = em(style);
    const float axis = constant(HB_OT_MATH_CONSTANT_AXIS_HEIGHT, style);
    const float thickness = rule ? constant(HB_OT_MATH_CONSTANT_FRACTION_RULE_THICKNESS, style) : 0;

    float up = 0, down = 0;
    if (rule) {
        up = constant(display ? HB_OT_MATH_CONSTANT_FRACTION_NUMERATOR_DISPLAY_STYLE_SHIFT_UP
                              : HB_OT_MATH_CONSTANT_FRACTION_NUMERATOR_SHIFT_UP, style);
        down = constant(display ? HB_OT_MATH_CONSTANT_FRACTION_DENOMINATOR_DISPLAY_STYLE_SHIFT_DOWN
                                : HB_OT_MATH_CONSTANT_FRACTION_DENOMINATOR_SHIFT_DOWN, style);
        const float numeratorGap = constant(display ? HB_OT_MATH_CONSTANT_FRACTION_NUM_DISPLAY_STYLE_GAP_MIN
                                                    : HB_OT_MATH_CONSTANT_FRACTION_NUMERATOR_GAP_MIN, style);
        const float denominatorGap = constant(display ? HB_OT_MATH_CONSTANT_FRACTION_DENOM_DISPLAY_STYLE_GAP_MIN
                                                      : HB_OT_MATH_CONSTANT_FRACTION_DENOMINATOR_GAP_MIN, style);
        // The font's shifts are minimums, enlarged until each part clears its edge of the rule by
        // the gap. With axis 2.5, thickness 0.4, gap 0.4 and numerator depth 2, up is at least 2.5
        // + 0.2 + 0.4 + 2 = 5.1.
        up = std::max(up, axis + thickness / 2 + numeratorGap + numerator.depth);
        down = std::max(down, denominator.height + denominatorGap - axis + thickness / 2);
    } else {
        up = constant(display ? HB_OT_MATH_CONSTANT_STACK_TOP_DISPLAY_STYLE_SHIFT_UP
                              : HB_OT_MATH_CONSTANT_STACK_TOP_SHIFT_UP, style);
        down = constant(display ? HB_OT_MATH_CONSTANT_STACK_BOTTOM_DISPLAY_STYLE_SHIFT_DOWN
                                : HB_OT_MATH_CONSTANT_STACK_BOTTOM_SHIFT_DOWN, style);
        const float gapMin = constant(display ? HB_OT_MATH_CONSTANT_STACK_DISPLAY_STYLE_GAP_MIN
                                              : HB_OT_MATH_CONSTANT_STACK_GAP_MIN, style);
        // Without a rule only the distance between the parts counts. With up 6, numerator depth 2,
        // denominator height 7 and down 3 the gap is 4 - 4 = 0; for a minimum of 3 each part then
        // moves away by 1.5.
        const float gap = (up - numerator.depth) - (denominator.height - down);
        if (gap < gapMin) {
            up += (gapMin - gap) / 2;
            down += (gapMin - gap) / 2;
        }
    }
    const float pad = kNullDelimiterEms * size;
    const float width = std::max(numerator.width, denominator.width);
    out_.move(numerator, pad + (width - numerator.width) / 2, -up);
    out_.move(denominator, pad + (width - denominator.width) / 2, down);
    // The y given is the rule's upper edge, half a thickness above the axis, so the rule is
    // centred on it.
    if (rule) out_.addRule(pad, -(axis + thickness / 2), width, thickness);
    return wrap(first, width + 2 * pad, up + numerator.height, down + denominator.depth);
}

// The radicand stays on the baseline at first; the sign and the bar are fitted around it, and an
// index, if present, may push the whole to the right.
Box Layout::radical(const Node& n, const Style& style) {
    const std::uint32_t first = out_.size();
    const bool display = style.level == 0;
    const float size = em(style);
    Box body = node(n.a, style.crampedStyle());
    float gap = constant(display ? HB_OT_MATH_CONSTANT_RADICAL_DISPLAY_STYLE_VERTICAL_GAP
                                 : HB_OT_MATH_CONSTANT_RADICAL_VERTICAL_GAP, style);
    const float thickness = constant(HB_OT_MATH_CONSTANT_RADICAL_RULE_THICKNESS, style);
    const float extra = constant(HB_OT_MATH_CONSTANT_RADICAL_EXTRA_ASCENDER, style);
    const float target = body.height + body.depth + gap + thickness;

    const GlyphId surdGlyph = font_.glyphFor(0x221A);
    // A font without the root sign gets a placeholder, which is then placed by the same steps as a
    // real sign.
    Box sign = surdGlyph != 0 ? stretchVertical(surdGlyph, target, size) : missingBox(style);
    const float signTotal = sign.height + sign.depth;
    // A sign taller than needed shares its excess above and below the radicand. With body height
    // 7, depth 2, gap 1 and thickness 0.4 the target is 10.4; a sign of 12.4 widens the gap to 2
    // and reaches 3 below the baseline, 1 past the body.
    if (signTotal > target) gap += (signTotal - target) / 2;
    // The sign's top meets the bar over the radicand.
    const float top = body.height + gap + thickness;
    // Works for any split of the sign into height and depth: its upper edge ends at top above the
    // baseline.
    out_.move(sign, 0, sign.height - top);
    const float signBottom = signTotal - top;
    out_.move(body, sign.width, 0);
    out_.addRule(sign.width, -top, body.width, thickness);
    // The extra ascender is blank room above the bar; nothing is drawn in it.
    Box radicalPart = wrap(first, sign.width + body.width, top + extra, std::max(body.depth, signBottom));
    if (n.b < 0) return radicalPart;

    // The index sits in script-script style on the sign's left arm.
    const float kernBefore = constant(HB_OT_MATH_CONSTANT_RADICAL_KERN_BEFORE_DEGREE, style);
    const float kernAfter = constant(HB_OT_MATH_CONSTANT_RADICAL_KERN_AFTER_DEGREE, style);
    // The raise is a percentage of the sign's full size, measured from its bottom. At 60 percent
    // of 12.4 it is 7.44, so with the bottom at 3 the index baseline is at -4.44, above the main
    // baseline.
    const float raise =
        static_cast<float>(font_.constant(HB_OT_MATH_CONSTANT_RADICAL_DEGREE_BOTTOM_RAISE_PERCENT)) / 100.0f * signTotal;
    Box index = node(n.b, Style{3, false, style.size});
    const float indexBaseline = signBottom - raise;
    out_.move(index, kernBefore, indexBaseline);
    // A negative kern after the index lets it overlap the sign: 3 + 4 - 5.5 moves the radical by
    // 1.5. The floor at zero keeps the radical from moving left of the origin.
    const float shift = std::max(0.0f, kernBefore + index.width + kernAfter);
    out_.move(radicalPart, shift, 0);
    const float height = std::max(radicalPart.height, index.height - indexBaseline);
    const float depth = std::max(radicalPart.depth, index.depth + indexBaseline);
    // The index can end further right than a narrow radical, so both ends are compared.
    const float width = std::max(shift + radicalPart.width, kernBefore + index.width);
    return wrap(first, width, height, depth);
}

// The result keeps the width of the base, so a mark that overhangs does not change the spacing
// around it. If the mark has no glyph, the base is returned alone.
Box Layout::accent(const Node& n, const Style& style) {
    const std::uint32_t first = out_.size();
    const float size = em(style);
    Box base = node(n.a, style.crampedStyle());
    GlyphId mark = glyphFor(n.cp, style);
    if (mark == 0) return base;
    if (n.flags & kAccentWide) {
        // The widest size variant that still fits over the base.
        for (const GlyphVariant& variant : font_.variants(mark, false)) {
            // Up to 5 percent overhang is accepted. Over a base 10 wide, variants of 6, 10.4 and
            // 14 yield the one of 10.4; if even the first is too wide, the plain mark stays.
            // Stopping at the first misfit relies on variants being ordered by size.
            if (fromUnits(variant.advance, size) > base.width * 1.05f) break;
            mark = variant.glyph;
        }
    }
    const GlyphMetrics& metrics = font_.metrics(mark);
    float markAttach = fromUnits(metrics.topAccent, size);
    // A mark with neither advance nor attachment point is aligned by the middle of its ink: xMin
    // -400 and xMax -100 give -250.
    if (metrics.advance == 0 && metrics.topAccent == 0) markAttach = fromUnits(metrics.xMin + metrics.xMax, size) / 2;
    const float baseAttach = base.isChar ? base.accentX : base.width / 2;
    const float baseHeight = constant(HB_OT_MATH_CONSTANT_ACCENT_BASE_HEIGHT, style);
    // The mark's own design suits bases up to baseHeight. A base of height 7 against 4.5 lifts it
    // by 2.5, while lower bases leave it where the font puts it.
    const float lift = base.height - std::min(base.height, baseHeight);
    Box mark_box = glyph(mark, size, baseAttach - markAttach, -lift);
    Box box = wrap(first, base.width, std::max(base.height, mark_box.height), base.depth);
    // Carried over so that a subscript on the accented base is still pulled in by the italic
    // correction in scripts().
    box.italic = base.italic;
    return box;
}

// An overbar cramps its content, while an underbar leaves the style as it is. In both, the extra
// room lies beyond the rule and is only added to the box.
Box Layout::bar(const Node& n, const Style& style, bool over) {
    const std::uint32_t first = out_.size();
    if (over) {
        Box base = node(n.a, style.crampedStyle());
        const float gap = constant(HB_OT_MATH_CONSTANT_OVERBAR_VERTICAL_GAP, style);
        const float thickness = constant(HB_OT_MATH_CONSTANT_OVERBAR_RULE_THICKNESS, style);
        const float extra = constant(HB_OT_MATH_CONSTANT_OVERBAR_EXTRA_ASCENDER, style);
        out_.addRule(0, -(base.height + gap + thickness), base.width, thickness);
        return wrap(first, base.width, base.height + gap + thickness + extra, base.depth);
    }
    Box base = node(n.a, style);
    const float gap = constant(HB_OT_MATH_CONSTANT_UNDERBAR_VERTICAL_GAP, style);
    const float thickness = constant(HB_OT_MATH_CONSTANT_UNDERBAR_RULE_THICKNESS, style);
    const float extra = constant(HB_OT_MATH_CONSTANT_UNDERBAR_EXTRA_DESCENDER, style);
    // Positive y is below the baseline, so the rule's upper edge lies one gap under the base.
    out_.addRule(0, base.depth + gap, base.width, thickness);
    return wrap(first, base.width, base.height, base.depth + gap + thickness + extra);
}

}  // namespace tex
