// Turns a node tree into boxes and drawing items, following TeX's rules for
// math lists with the sizes and gaps of the font's MATH table.
#pragma once

#include <vector>

#include "ast.h"
#include "box.h"
#include "math_font.h"
#include "symbols.h"

namespace tex {

// Math styles: display, text, script, script-script; cramped styles raise
// superscripts less.
struct Style {
    int level = 1;
    bool cramped = false;
    int size = kNormalSizeLevel;

    Style superscript() const { return {level <= 1 ? 2 : 3, cramped, size}; }
    Style subscript() const { return {level <= 1 ? 2 : 3, true, size}; }
    Style numerator() const { return {level == 0 ? 1 : level == 1 ? 2 : 3, cramped, size}; }
    Style denominator() const { return {level == 0 ? 1 : level == 1 ? 2 : 3, true, size}; }
    Style crampedStyle() const { return {level, true, size}; }
};

class Layout {
public:
    Layout(MathFont& font, const Tree& tree, DrawList& out) : font_(font), tree_(tree), out_(out) {}

    // Lays out the whole tree in text style at \normalsize.
    Box run();
    // Characters and commands drawn as placeholder boxes.
    int missingCount() const { return missing_; }

private:
    struct Atom {
        Box box;
        AtomClass cls = AtomClass::kOrd;
        float em = 0;   // of the style the atom was set in
        int level = 1;
    };

    // Dispatch and lists (layout.cpp).
    Atom atom(int id, Style& style);
    Box node(int id, Style style);
    Box list(const Node& list, Style& style);
    Box lines(const Node& block, Style& style);
    Box emptyBox() const;
    Box glyph(GlyphId glyph, float em, float x, float y);
    Box character(const Node& node, const Style& style);
    Box missingBox(const Style& style);
    Box space(const Node& node, const Style& style);
    Box textSpace(const Style& style);
    Box framed(const Node& node, const Style& style);
    Box wrap(std::uint32_t first, float width, float height, float depth);

    // Fractions, radicals, accents and bars (layout_fraction.cpp).
    Box fraction(const Node& node, const Style& style);
    Box radical(const Node& node, const Style& style);
    Box accent(const Node& node, const Style& style);
    Box bar(const Node& node, const Style& style, bool over);

    // Scripts, big operators and limits (layout_scripts.cpp).
    Box scripts(const Node& node, const Style& style, AtomClass& cls);
    Box bigOperator(const Node& node, const Style& style);
    Box limits(Box base, int upper, int lower, const Style& style);
    bool takesLimits(const Node& base, const Style& style) const;

    // Stretchy delimiters (layout_delimiters.cpp).
    Box delimited(const Node& node, const Style& style);
    Box bigDelimiter(const Node& node, const Style& style);
    Box delimiter(std::uint32_t cp, float size, const Style& style);
    Box stretchVertical(GlyphId glyph, float size, float em);
    void centreOnAxis(Box& box, const Style& style);

    // Matrices (layout_matrix.cpp).
    Box matrix(const Node& node, const Style& style);

    // Font helpers.
    float em(const Style& style) const;
    float fromUnits(float units, float em) const { return units * em / static_cast<float>(font_.unitsPerEm()); }
    float constant(hb_ot_math_constant_t which, const Style& style) const {
        return fromUnits(font_.constant(which), em(style));
    }
    GlyphId glyphFor(std::uint32_t cp, const Style& style, std::uint32_t* shown = nullptr);

    MathFont& font_;
    const Tree& tree_;
    DrawList& out_;
    int missing_ = 0;
    std::vector<Atom> atoms_;  // atoms of the lists being laid out, innermost last
};

}  // namespace tex
