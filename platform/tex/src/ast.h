// The parsed form of a LaTeX math text: a tree of nodes kept in one array and
// linked by index, built by the parser and read by the layout.
#pragma once

#include <cstdint>
#include <vector>

namespace tex {

// TeX's atom classes; they choose the spacing between neighbours in a formula.
enum class AtomClass : std::uint8_t { kOrd, kOp, kBin, kRel, kOpen, kClose, kPunct, kInner, kNone };

enum class NodeKind : std::uint8_t {
    kList,       // a: first child; children are linked by `next`
    kLines,      // a: first line (a kList); lines are linked by `next`
    kChar,       // codepoint `cp`; `textMode` chars get no math spacing
    kMissing,    // a hollow box standing for input that cannot be shown
    kSpace,      // `value` wide; in mu when `flags & kSpaceMu`, in points when
                 // `flags & kSpacePoints`, in ems otherwise
    kTextSpace,  // an interword blank of text
    kFrac,       // a: numerator, b: denominator; flags: kFracNoRule, kFracDisplay, kFracText
    kSqrt,       // a: radicand, b: index or -1
    kScripts,    // a: base (or -1), b: superscript (or -1), c: subscript (or -1)
    kBigOp,      // codepoint `cp`; flags: kLimitsOn / kLimitsOff
    kOpName,     // a: the upright name (a kList); flags as kBigOp
    kDelimited,  // a: body; cp: left delimiter, cp2: right delimiter (0 = none)
    kBigDelim,   // cp: delimiter, value: height in ems
    kAccent,     // a: base; cp: accent; flags: kAccentWide
    kOverline,   // a: base
    kUnderline,  // a: base
    kFramed,     // a: content, drawn in a thin frame
    kMatrix,     // a: first row (a kList whose children are the cells);
                 // aux: column alignments, 2 bits a column (0 centre, 1 left,
                 // 2 right); value: column gap in ems
    kSetStyle,   // value: the math style for the rest of the list (0 display .. 3)
    kSetSize,    // value: the size level for the rest of the list
};

enum NodeFlags : std::uint8_t {
    kSpaceMu = 1,
    kSpacePoints = 2,
    kFracNoRule = 1,
    kFracDisplay = 2,
    kFracText = 4,
    kLimitsOn = 1,
    kLimitsOff = 2,
    kLimitsDefault = 4,  // limits above and below in display style only
    kAccentWide = 1,
};

struct Node {
    NodeKind kind = NodeKind::kList;
    AtomClass cls = AtomClass::kOrd;
    std::uint8_t flags = 0;
    bool textMode = false;
    std::uint32_t cp = 0;
    std::uint32_t cp2 = 0;
    std::uint32_t aux = 0;
    float value = 0;
    int a = -1, b = -1, c = -1;
    int next = -1;
};

struct Tree {
    std::vector<Node> nodes;
    int root = -1;
};

}  // namespace tex
