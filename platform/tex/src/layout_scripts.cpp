// Superscripts and subscripts, big operators and their limits.
#include <algorithm>

#include "layout.h"

namespace tex {
namespace {

constexpr float kLimitSpacingEms = 0.1f;  // clear room above and below limits

}  // namespace

// An explicit request wins over the default, and kLimitsOn is tested before kLimitsOff. The
// default applies in display style only; elsewhere the scripts go to the side.
bool Layout::takesLimits(const Node& base, const Style& style) const {
    if (base.kind != NodeKind::kBigOp && base.kind != NodeKind::kOpName) return false;
    if (base.flags & kLimitsOn) return true;
    if (base.flags & kLimitsOff) return false;
    return (base.flags & kLimitsDefault) != 0 && style.level == 0;
}

Box Layout::bigOperator(const Node& n, const Style& style) {
    const float size = em(style);
    GlyphId id = glyphFor(n.cp, style);
    if (id == 0) return missingBox(style);
    // Display style takes the first variant that reaches the font's minimum height, or the last
    // one if none does. Other styles keep the basic glyph.
    if (style.level == 0) {
        const float minimum = constant(HB_OT_MATH_CONSTANT_DISPLAY_OPERATOR_MIN_HEIGHT, style);
        for (const GlyphVariant& variant : font_.variants(id, true)) {
            id = variant.glyph;
            if (fromUnits(variant.advance, size) >= minimum) break;
        }
    }
    // The italic correction of an operator is not part of its width: it moves
    // a superscript right of a subscript, and limits apart.
    Box box = glyph(id, size, 0, 0);
    box.italic = fromUnits(font_.metrics(id).italicCorrection, size);
    // With this cleared, scripts set beside the operator hang from its top and bottom.
    box.isChar = false;
    centreOnAxis(box, style);
    return box;
}

Box Layout::limits(Box base, int upper, int lower, const Style& style) {
    // The base was laid out by the caller, so the range has to start at its first item and not at
    // the current end of the list.
    const std::uint32_t first = base.first;
    const float size = em(style);
    Box above = node(upper, style.superscript());
    Box below = node(lower, style.subscript());
    const float italic = base.italic;
    const float baseWidth = base.width;
    const float width = std::max({baseWidth, above.width, below.width});
    out_.move(base, (width - baseWidth) / 2, 0);
    float height = base.height, depth = base.depth;
    if (upper >= 0) {
        // Two minimums hold at once: clear space under the limit and the rise of its baseline.
        // With gap 1 and rise 3, a limit of depth 0.5 gets gap 2.5 and baseline 3 above the base;
        // one of depth 2.5 gets gap 1 and baseline 3.5.
        const float gap = std::max(constant(HB_OT_MATH_CONSTANT_UPPER_LIMIT_GAP_MIN, style),
                                   constant(HB_OT_MATH_CONSTANT_UPPER_LIMIT_BASELINE_RISE_MIN, style) - above.depth);
        const float baseline = base.height + gap + above.depth;
        // Half the italic correction goes to each limit, the upper one moving right and the lower
        // one left, to follow the slant of the operator.
        out_.move(above, (width - above.width) / 2 + italic / 2, -baseline);
        height = baseline + above.height + kLimitSpacingEms * size;
    }
    if (lower >= 0) {
        // Mirrors the upper limit, but what faces the base here is the limit's height, not its
        // depth.
        const float gap = std::max(constant(HB_OT_MATH_CONSTANT_LOWER_LIMIT_GAP_MIN, style),
                                   constant(HB_OT_MATH_CONSTANT_LOWER_LIMIT_BASELINE_DROP_MIN, style) - below.height);
        const float baseline = base.depth + gap + below.height;
        out_.move(below, (width - below.width) / 2 - italic / 2, baseline);
        depth = baseline + below.depth + kLimitSpacingEms * size;
    }
    return wrap(first, width, height, depth);
}

// Lays out the base first, since its class, its box and its kind decide whether the scripts become
// limits or go to the side. The class is handed back through cls on both paths.
Box Layout::scripts(const Node& n, const Style& style, AtomClass& cls) {
    const std::uint32_t first = out_.size();
    Atom base{emptyBox(), AtomClass::kOrd};
    if (n.a >= 0) {
        // atom() takes its style by reference and may change it; the copy keeps such a change from
        // reaching the scripts.
        Style baseStyle = style;
        base = atom(n.a, baseStyle);
        if (base.cls == AtomClass::kNone) base.cls = AtomClass::kOrd;
    }
    cls = base.cls;
    if (n.a >= 0 && takesLimits(tree_.nodes[static_cast<std::size_t>(n.a)], style)) {
        return limits(base.box, n.b, n.c, style);
    }

    const Box& nucleus = base.box;
    const bool hasSup = n.b >= 0, hasSub = n.c >= 0;
    Box sup = node(n.b, style.superscript());
    Box sub = node(n.c, style.subscript());

    // Scripts of a single symbol start from the baseline; those of anything
    // taller hang from its top and bottom.
    float up = 0, down = 0;
    // These are only starting values: for a base of height 12 and a drop of 2.5, up begins at 9.5.
    // The minimums below can still increase them.
    if (!nucleus.isChar) {
        up = nucleus.height - constant(HB_OT_MATH_CONSTANT_SUPERSCRIPT_BASELINE_DROP_MAX, style);
        down = nucleus.depth + constant(HB_OT_MATH_CONSTANT_SUBSCRIPT_BASELINE_DROP_MIN, style);
    }
    if (hasSup) {
        up = std::max({up,
                       constant(style.cramped ? HB_OT_MATH_CONSTANT_SUPERSCRIPT_SHIFT_UP_CRAMPED
                                              : HB_OT_MATH_CONSTANT_SUPERSCRIPT_SHIFT_UP, style),
                       sup.depth + constant(HB_OT_MATH_CONSTANT_SUPERSCRIPT_BOTTOM_MIN, style)});
    }
    if (hasSub) {
        down = std::max(down, constant(HB_OT_MATH_CONSTANT_SUBSCRIPT_SHIFT_DOWN, style));
        // Keeps a lone subscript from rising too high. When there is a superscript too, the gap
        // between the two is checked instead.
        if (!hasSup) down = std::max(down, sub.height - constant(HB_OT_MATH_CONSTANT_SUBSCRIPT_TOP_MAX, style));
    }
    if (hasSup && hasSub) {
        const float gap = (up - sup.depth) - (sub.height - down);
        const float gapMin = constant(HB_OT_MATH_CONSTANT_SUB_SUPERSCRIPT_GAP_MIN, style);
        // A lacking gap is made up by lowering the subscript alone. With up 4, superscript depth
        // 1, subscript height 5 and down 2 the gap is 0; a minimum of 2 makes down 4.
        if (gap < gapMin) down += gapMin - gap;
        const float lift = constant(HB_OT_MATH_CONSTANT_SUPERSCRIPT_BOTTOM_MAX_WITH_SUBSCRIPT, style) - (up - sup.depth);
        // Both scripts rise together, so the gap just secured is kept. If the superscript's bottom
        // should be at 4 and is at 3, up becomes 5 and down 3, and the gap is still 2.
        if (lift > 0) {
            up += lift;
            down -= lift;
        }
    }
    const float supX = nucleus.width;
    // The subscript is pulled back under the slant: width 10 and italic 1.5 put the superscript at
    // 10 and the subscript at 8.5.
    const float subX = nucleus.width - nucleus.italic;
    out_.move(sup, supX, -up);
    out_.move(sub, subX, down);
    float width = nucleus.width;
    if (hasSup) width = std::max(width, supX + sup.width);
    if (hasSub) width = std::max(width, subX + sub.width);
    width += constant(HB_OT_MATH_CONSTANT_SPACE_AFTER_SCRIPT, style);
    float height = nucleus.height, depth = nucleus.depth;
    // Each script is checked in both directions, as a deep superscript can reach below the base
    // and a tall subscript above it.
    if (hasSup) height = std::max(height, up + sup.height), depth = std::max(depth, sup.depth - up);
    if (hasSub) depth = std::max(depth, down + sub.depth), height = std::max(height, sub.height - down);
    return wrap(first, width, height, depth);
}

}  // namespace tex
