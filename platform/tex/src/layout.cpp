#include "layout.h"

#include <algorithm>
#include <cmath>

namespace tex {
namespace {

// TeX's spacing between neighbouring atoms, in mu (1/18 em): a negative entry
// applies only in display and text styles.
constexpr std::int8_t kAtomSpacing[8][8] = {
    //  Ord Op  Bin Rel Open Close Punct Inner
    {0, 3, -4, -5, 0, 0, 0, -3},       // Ord
    {3, 3, 0, -5, 0, 0, 0, -3},        // Op
    {-4, -4, 0, 0, -4, 0, 0, -4},      // Bin
    {-5, -5, 0, 0, -5, 0, 0, -5},      // Rel
    {0, 0, 0, 0, 0, 0, 0, 0},          // Open
    {0, 3, -4, -5, 0, 0, 0, -3},       // Close
    {-3, -3, 0, -3, -3, -3, -3, -3},   // Punct
    {-3, 3, -4, -5, -3, 0, -3, -3},    // Inner
};

constexpr float kBaselineSkipEms = 1.2f;  // distance between lines
constexpr float kLineSkipEms = 0.1f;      // least gap between lines
constexpr float kFrameSepEms = 0.3f;      // \fbox padding
constexpr float kFrameRuleEms = 0.04f;
constexpr float kMissingWidthEms = 0.55f;

bool BinBecomesOrdAfter(AtomClass previous) {
    return previous == AtomClass::kBin || previous == AtomClass::kOp || previous == AtomClass::kRel ||
           previous == AtomClass::kOpen || previous == AtomClass::kPunct;
}

bool BinBecomesOrdBefore(AtomClass next) {
    return next == AtomClass::kRel || next == AtomClass::kClose || next == AtomClass::kPunct;
}

}  // namespace

float Layout::em(const Style& style) const {
    const float base = SizeLevelEm(style.size);
    if (style.level == 2) return base * static_cast<float>(font_.constant(HB_OT_MATH_CONSTANT_SCRIPT_PERCENT_SCALE_DOWN)) / 100.0f;
    if (style.level >= 3) {
        return base * static_cast<float>(font_.constant(HB_OT_MATH_CONSTANT_SCRIPT_SCRIPT_PERCENT_SCALE_DOWN)) / 100.0f;
    }
    return base;
}

GlyphId Layout::glyphFor(std::uint32_t cp, const Style& style, std::uint32_t* shown) {
    GlyphId glyph = font_.glyphFor(cp);
    if (glyph == 0) {
        const std::uint32_t fallback = FallbackCodepoint(cp);
        if (fallback != 0) {
            cp = fallback;
            glyph = font_.glyphFor(cp);
        }
    }
    if (shown != nullptr) *shown = cp;
    if (glyph != 0 && style.level >= 2) glyph = font_.scriptGlyph(cp, glyph, style.level - 1);
    return glyph;
}

Box Layout::run() {
    Style style;
    return node(tree_.root, style);
}

Box Layout::emptyBox() const {
    Box box;
    box.first = box.last = out_.size();
    return box;
}

Box Layout::wrap(std::uint32_t first, float width, float height, float depth) {
    Box box;
    box.first = first;
    box.last = out_.size();
    box.width = width;
    box.height = height;
    box.depth = depth;
    box.accentX = width / 2;
    return box;
}

Box Layout::glyph(GlyphId glyph, float size, float x, float y) {
    const std::uint32_t first = out_.size();
    out_.addGlyph(glyph, size, x, y);
    const GlyphMetrics& metrics = font_.metrics(glyph);
    Box box = wrap(first, fromUnits(metrics.advance, size), fromUnits(metrics.yMax, size) - y,
                   -fromUnits(metrics.yMin, size) + y);
    box.isChar = true;
    box.glyph = glyph;
    box.accentX = x + fromUnits(metrics.topAccent, size);
    return box;
}

Box Layout::node(int id, Style style) {
    if (id < 0) return emptyBox();
    return atom(id, style).box;
}

Layout::Atom Layout::atom(int id, Style& style) {
    const Node& n = tree_.nodes[static_cast<std::size_t>(id)];
    switch (n.kind) {
        case NodeKind::kList: {
            Style inner = style;
            return {list(n, inner), AtomClass::kOrd};
        }
        case NodeKind::kLines: {
            Style inner = style;
            return {lines(n, inner), AtomClass::kOrd};
        }
        case NodeKind::kChar: return {character(n, style), n.cls};
        case NodeKind::kMissing: return {missingBox(style), AtomClass::kOrd};
        case NodeKind::kSpace: return {space(n, style), AtomClass::kNone};
        case NodeKind::kTextSpace: return {textSpace(style), AtomClass::kNone};
        case NodeKind::kFrac: return {fraction(n, style), AtomClass::kInner};
        case NodeKind::kSqrt: return {radical(n, style), AtomClass::kOrd};
        case NodeKind::kScripts: {
            AtomClass cls = AtomClass::kOrd;
            Box box = scripts(n, style, cls);
            return {box, cls};
        }
        case NodeKind::kBigOp: return {bigOperator(n, style), AtomClass::kOp};
        case NodeKind::kOpName: {
            Box box = node(n.a, style);
            box.isChar = false;
            return {box, n.cls};
        }
        case NodeKind::kDelimited: return {delimited(n, style), AtomClass::kInner};
        case NodeKind::kBigDelim: return {bigDelimiter(n, style), n.cls};
        case NodeKind::kAccent: return {accent(n, style), AtomClass::kOrd};
        case NodeKind::kOverline: return {bar(n, style, true), AtomClass::kOrd};
        case NodeKind::kUnderline: return {bar(n, style, false), AtomClass::kOrd};
        case NodeKind::kFramed: return {framed(n, style), AtomClass::kOrd};
        case NodeKind::kMatrix: return {matrix(n, style), AtomClass::kOrd};
        case NodeKind::kSetStyle:
        case NodeKind::kSetSize: return {emptyBox(), AtomClass::kNone};
    }
    return {emptyBox(), AtomClass::kNone};
}

Box Layout::list(const Node& listNode, Style& style) {
    const std::uint32_t first = out_.size();
    const std::size_t atomStart = atoms_.size();
    for (int child = listNode.a; child >= 0; child = tree_.nodes[static_cast<std::size_t>(child)].next) {
        const Node& n = tree_.nodes[static_cast<std::size_t>(child)];
        if (n.kind == NodeKind::kSetStyle) {
            style.level = std::clamp(static_cast<int>(n.value), 0, 3);
            style.cramped = false;
            continue;
        }
        if (n.kind == NodeKind::kSetSize) {
            style.size = std::clamp(static_cast<int>(n.value), 0, kSizeLevels - 1);
            continue;
        }
        Style atomStyle = style;
        Atom laid = atom(child, atomStyle);
        laid.em = em(style);
        laid.level = style.level;
        atoms_.push_back(laid);
    }
    const std::size_t count = atoms_.size() - atomStart;

    // A binary operator with nothing to combine on its left, or followed by a
    // relation or closing, is an ordinary symbol (the minus of "-1", "(-x)").
    AtomClass previous = AtomClass::kNone;
    std::size_t previousIndex = count;
    for (std::size_t i = 0; i < count; ++i) {
        AtomClass& cls = atoms_[atomStart + i].cls;
        if (cls == AtomClass::kNone) continue;
        if (cls == AtomClass::kBin && (previous == AtomClass::kNone || BinBecomesOrdAfter(previous))) {
            cls = AtomClass::kOrd;
        }
        if (BinBecomesOrdBefore(cls) && previousIndex < count && atoms_[atomStart + previousIndex].cls == AtomClass::kBin) {
            atoms_[atomStart + previousIndex].cls = AtomClass::kOrd;
        }
        previous = cls;
        previousIndex = i;
    }
    if (previousIndex < count && atoms_[atomStart + previousIndex].cls == AtomClass::kBin) {
        atoms_[atomStart + previousIndex].cls = AtomClass::kOrd;
    }

    float x = 0, height = 0, depth = 0;
    previous = AtomClass::kNone;
    for (std::size_t i = 0; i < count; ++i) {
        Atom& a = atoms_[atomStart + i];
        if (a.cls != AtomClass::kNone) {
            if (previous != AtomClass::kNone) {
                const int mu = kAtomSpacing[static_cast<int>(previous)][static_cast<int>(a.cls)];
                if (mu > 0 || (mu < 0 && a.level <= 1)) x += static_cast<float>(std::abs(mu)) * a.em / 18.0f;
            }
            previous = a.cls;
        }
        out_.move(a.box, x, 0);
        x += a.box.width;
        height = std::max(height, a.box.height);
        depth = std::max(depth, a.box.depth);
    }
    Box box = wrap(first, x, height, depth);
    if (count == 1) {
        // A group of one symbol keeps what scripts and accents need of it.
        const Box& only = atoms_[atomStart].box;
        box.isChar = only.isChar;
        box.italic = only.italic;
        box.glyph = only.glyph;
        box.accentX = only.accentX;
    }
    atoms_.resize(atomStart);
    return box;
}

Box Layout::lines(const Node& block, Style& style) {
    const std::uint32_t first = out_.size();
    float width = 0, height = 0, bottom = 0, previousDepth = 0;
    bool firstLine = true;
    for (int line = block.a; line >= 0; line = tree_.nodes[static_cast<std::size_t>(line)].next) {
        const float lineEm = SizeLevelEm(style.size);
        Box box = list(tree_.nodes[static_cast<std::size_t>(line)], style);
        float baseline = 0;
        if (firstLine) {
            height = box.height;
            firstLine = false;
        } else {
            const float skip = kBaselineSkipEms * lineEm;
            const float tight = previousDepth + kLineSkipEms * lineEm + box.height;
            baseline = bottom + std::max(skip, tight);
        }
        out_.move(box, 0, baseline);
        width = std::max(width, box.width);
        bottom = baseline;
        previousDepth = box.depth;
    }
    return wrap(first, width, height, bottom + previousDepth);
}

Box Layout::character(const Node& n, const Style& style) {
    const float size = em(style);
    const GlyphId id = glyphFor(n.cp, style);
    if (id == 0) return missingBox(style);
    Box box = glyph(id, size, 0, 0);
    box.height = std::max(0.0f, box.height);
    box.depth = std::max(0.0f, box.depth);
    if (!n.textMode) {
        box.italic = fromUnits(font_.metrics(id).italicCorrection, size);
        box.width += box.italic;
    }
    return box;
}

Box Layout::missingBox(const Style& style) {
    ++missing_;
    const float size = em(style);
    const std::uint32_t first = out_.size();
    const float left = 0.08f * size, right = left + 0.4f * size;
    const float top = -0.65f * size, rule = std::max(0.05f * size, 1.0f);
    out_.addRule(left, top, right - left, rule);
    out_.addRule(left, -rule, right - left, rule);
    out_.addRule(left, top, rule, -top);
    out_.addRule(right - rule, top, rule, -top);
    return wrap(first, kMissingWidthEms * size, -top, 0);
}

Box Layout::space(const Node& n, const Style& style) {
    float width = n.value * em(style);
    if (n.flags & kSpaceMu) width = n.value * em(style) / 18.0f;
    if (n.flags & kSpacePoints) width = n.value;
    return wrap(out_.size(), width, 0, 0);
}

Box Layout::textSpace(const Style& style) {
    const float size = em(style);
    const GlyphId blank = font_.glyphFor(' ');
    const float width = blank != 0 ? fromUnits(font_.metrics(blank).advance, size) : size / 3.0f;
    return wrap(out_.size(), width, 0, 0);
}

Box Layout::framed(const Node& n, const Style& style) {
    const std::uint32_t first = out_.size();
    const float size = em(style);
    const float pad = kFrameSepEms * size;
    const float rule = std::max(kFrameRuleEms * size, 1.0f);
    Box content = node(n.a, style);
    out_.move(content, pad + rule, 0);
    const float width = content.width + 2 * (pad + rule);
    const float top = -(content.height + pad + rule);
    const float bottom = content.depth + pad + rule;
    out_.addRule(0, top, width, rule);
    out_.addRule(0, bottom - rule, width, rule);
    out_.addRule(0, top, rule, bottom - top);
    out_.addRule(width - rule, top, rule, bottom - top);
    return wrap(first, width, -top, bottom);
}

}  // namespace tex
